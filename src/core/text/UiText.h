#pragma once
// Every text the program shows the user, by name. The words themselves live
// in the resources, in Japanese and in English, one string each (the front
// end maps a name to its string); the core names what it wants to say and
// gives the values that go into it. In a text, %1 to %9 stand for the values
// in the order given, so that a language may put them where it needs them.

#define CORVELLA_UI_TEXTS(X)                                                                          \
    /* The shell and its commands. */                                                                \
    X(ProgramName)                                                                                   \
    X(Welcome)                                                                                       \
    X(TrayIconNotAdded)                                                                              \
    X(TimerNotStarted)                                                                               \
    X(NoUsableWallpapers)                                                                            \
    X(CloseSettingsDialogFirst)                                                                      \
    X(IconClickFailed)          /* %1 the click, %2 what failed, %3 the system's error */            \
    X(IconClickFailedSystem)    /* %1 the click, %2 the system's error */                            \
    X(WallpaperNotCleared)                                                                           \
    X(CloseDialogFirst)                                                                              \
    X(FileListUpdated)          /* %1 folders, %2 files */                                           \
    X(NotASettingsFile)         /* %1 path */                                                        \
    X(CloseSettingsWindowFirst)                                                                      \
    X(CannotOpenNamedFile)      /* %1 path */                                                        \
    X(SettingsNotSaved)         /* %1 path, %2 the system's error */                                 \
    X(SettingsPlaceNotRecorded) /* %1 path, %2 the system's error */                                 \
    /* The change. */                                                                                \
    X(TooltipLabel)                                                                                  \
    X(TooltipNoWallpaper)                                                                            \
    X(ChangeFailed)             /* %1 picture, %2 what failed, %3 the system's error */              \
    X(ChangeFailedSystem)       /* %1 picture, %2 the system's error */                              \
    X(ProgramNotStarted)        /* %1 program */                                                     \
    X(WallpaperFolderTooLong)   /* %1 the folder, %2 the folder taken instead */                     \
    X(PictureNotResized)                                                                             \
    X(BitmapNotWritten)         /* %1 what failed, %2 the system's error */                          \
    X(BitmapNotWrittenSystem)   /* %1 the system's error */                                          \
    X(NoMemoryForPicture)                                                                            \
    X(BitmapNotSaved)                                                                                \
    X(CannotOpenPath)           /* %1 path */                                                        \
    /* The settings sheet. */                                                                        \
    X(SettingsCaption)                                                                               \
    X(SettingsNotOpened)                                                                             \
    X(EveryHourAt)              /* %1 minute */                                                      \
    X(EveryDayAt)               /* %1 hour, %2 minute, %3 minute in two digits */                    \
    X(ChangeToFile)             /* %1 path */                                                        \
    X(AutomaticChange)                                                                               \
    X(TimeColumn)                                                                                    \
    X(TargetColumn)                                                                                  \
    X(FolderColumn)                                                                                  \
    X(WithSubfoldersMark)       /* follows a folder that is scanned with its subfolders */           \
    X(PictureColumn)                                                                                 \
    X(RowNotInserted)                                                                                \
    X(TimedChangeNotAdded)                                                                           \
    X(PictureListNotShown)                                                                           \
    X(RemoveSelectedItems)                                                                           \
    X(RemoveDuplicateItems)                                                                          \
    X(RemoveAllItems)                                                                                \
    X(ReplaceAllItems)                                                                               \
    X(SelectOneItem)                                                                                 \
    X(CannotOpenFile)                                                                                \
    X(WholeNumberRange)         /* %1 lowest, %2 highest */                                          \
    X(SelectFolder)                                                                                  \
    X(SelectFolderWithSubfolders)                                                                    \
    X(SelectFolderOnly)                                                                              \
    X(BrowseForFolder)                                                                               \
    X(StartupFolderMissing)                                                                          \
    X(ShortcutNotCreated)       /* %1 folder */                                                      \
    X(FileNotDeleted)           /* %1 path, %2 the system's error */                                 \
    X(VersionLine)              /* %1 version */                                                     \
    /* File dialogs: the names of the kinds of file. */                                              \
    X(PictureFilesKind)                                                                              \
    X(ProgramFilesKind)                                                                              \
    X(WaveFilesKind)                                                                                 \
    X(SettingsFilesKind)                                                                             \
    X(FolderListFilesKind)                                                                           \
    X(AllFilesKind)                                                                                  \
    /* Failures no other text covers. */                                                             \
    X(UnexpectedError)          /* %1 where, %2 message number, %3 what failed */                    \
    X(UnexpectedErrorBare)      /* %1 where, %2 message number */                                    \
    X(UnknownException)                                                                              \
    /* Pictures never shown again. */                                                                \
    X(BanNotWritten)            /* %1 the ban file, %2 the system's error */                         \
    X(EveryPictureBanned)       /* %1 the ban file */                                                \
    X(BannedColumn)                                                                                  \
    X(BannedMark)               /* in that column, beside a banned picture */                        \
    X(BanNotLifted)             /* %1 the ban file, %2 the system's error */

enum class UiText {
#define CORVELLA_UI_TEXT_ENUM(name) name,
    CORVELLA_UI_TEXTS(CORVELLA_UI_TEXT_ENUM)
#undef CORVELLA_UI_TEXT_ENUM
};

constexpr int kUiTextCount = 0
#define CORVELLA_UI_TEXT_COUNT(name) +1
    CORVELLA_UI_TEXTS(CORVELLA_UI_TEXT_COUNT)
#undef CORVELLA_UI_TEXT_COUNT
    ;

// The name as written in the list above ("Welcome").
const char* UiTextName(UiText text);
