// Resource, command and control identifiers. Plain definitions only, so that
// the resource compiler, the Win32 front end, the settings pages' tables and
// the tests share one list. Every number stays as it is: programs that drive
// this one from outside send and look for them.
#pragma once

// The program's own resources.
#define IDR_MAINFRAME 128       // application icon and the title string
#define IDR_TRAY_MENU 130       // the tray icon's popup menu
#define IDI_TRAY_PAUSED 144     // tray icon while paused
#define IDD_WALLPAPER_VIEW 145  // the full-screen wallpaper viewer
#define IDI_TRAY_NORMAL 152     // tray icon while running

// Commands of the tray menu.
#define ID_NEXT_DIRECTORY 154
#define ID_PREVIOUS_DIRECTORY 155
#define ID_RANDOM_DIRECTORY 156
#define ID_SHOW_SETTINGS 32771
#define ID_UPDATE_FILE_LIST 32772
#define ID_PAUSE 32773
#define ID_CLEAR_WALLPAPER 32774
#define ID_NEXT_WALLPAPER 32775
#define ID_PREVIOUS_WALLPAPER 32776
#define ID_RANDOM_WALLPAPER 32777
#define ID_VIEW_WALLPAPER 32780
#define ID_START_SLIDESHOW 32781
#define ID_EXIT 32796
#define ID_NEVER_SHOW_AGAIN 32798
// The items of the submenus that name each monitor's picture, made as the
// tray menu opens: a block of ids for each command acting on a picture
// (win32/shell/ShellCommandMap.h numbers them).
#define ID_PICTURE_CHOICE_FIRST 33024
#define ID_PICTURE_CHOICE_LAST 33535
#define ID_OPEN_SETTINGS_FILE 57601
#define ID_SAVE_SETTINGS_FILE 57604
#define ID_ABOUT 57664

// Pages of the settings sheet, in tab order.
#define IDD_PAGE_FOLDERS 137
#define IDD_PAGE_BASIC 131
#define IDD_PAGE_SETTINGS2 107
#define IDD_PAGE_SETTINGS3 147
#define IDD_TIMED_CHANGE 148    // the editor of one timed change, opened from settings 3
#define IDD_PAGE_RESIZE 150
#define IDD_PAGE_IMAGE 135
#define IDD_PAGE_HOTKEYS 136
#define IDD_PAGE_PANIC 132
#define IDD_PAGE_STARTUP 133
#define IDD_PAGE_SHUTDOWN 134
#define IDD_PAGE_SLIDESHOW 141
#define IDD_PAGE_IMAGE_LIST 151
#define IDD_PAGE_INFORMATION 146

// The folder list page's menu and its commands.
#define IDR_FOLDER_MENU 151
#define ID_FOLDER_ADD 32784
#define ID_FOLDER_ADD_TREE 32785
#define ID_FOLDER_DELETE_SELECTED 32787
#define ID_FOLDER_DELETE_DUPLICATES 32788
#define ID_FOLDER_EXPORT 32789
#define ID_FOLDER_IMPORT_ADD 32790
#define ID_FOLDER_IMPORT_REPLACE 32791
#define ID_FOLDER_DELETE_ALL 32792
#define ID_FOLDER_SORT_ASCENDING 32794
#define ID_FOLDER_SORT_DESCENDING 32795
#define ID_FOLDER_WITH_SUBFOLDERS 32797

// The controls of the settings pages. Pages are separate dialogs, so one
// number names different controls on different pages; each page's controls
// carry its name.

// The folder list page.
#define IDC_FOLDERS_LIST 1018
#define IDC_FOLDERS_DOWN 1015
#define IDC_FOLDERS_UP 1016
#define IDC_FOLDERS_MENU 1048

// The basic page: the automatic change and its interval, the change style,
// the change order and the background around a picture that leaves some of
// the screen free.
#define IDC_BASIC_AUTO_CHANGE 1052
#define IDC_BASIC_MINUTES 1001
#define IDC_BASIC_MINUTES_SPIN 1019
#define IDC_BASIC_SECONDS 1025
#define IDC_BASIC_SECONDS_SPIN 1038
#define IDC_BASIC_STYLE_TILE 1002
#define IDC_BASIC_STYLE_CENTRE 1003
#define IDC_BASIC_STYLE_FIT 1004
#define IDC_BASIC_STYLE_TILE_OR_CENTRE 1005  // decided by the picture's size
#define IDC_BASIC_STYLE_TILE_OR_FIT 1007     // decided by the picture's size
#define IDC_BASIC_STYLE_FILL 1060            // covers the screen, cropped
#define IDC_BASIC_STYLE_FIT_ONCE 1061        // the whole picture, once
#define IDC_BASIC_SIZE_THRESHOLD 1006
#define IDC_BASIC_ORDER_ASCENDING 1009
#define IDC_BASIC_ORDER_REVERSE 1010
#define IDC_BASIC_ORDER_SHUFFLE 1012
#define IDC_BASIC_ORDER_SHUFFLE_FOLDERS 1013
#define IDC_BASIC_BACKGROUND_BLACK 1062
#define IDC_BASIC_BACKGROUND_COLOUR 1063
#define IDC_BASIC_BACKGROUND_BLURRED 1064
#define IDC_BASIC_BACKGROUND_SWATCH 1065     // shows the chosen colour
#define IDC_BASIC_BACKGROUND_PICK 1066       // opens the colour dialog

// Settings 2: what follows a change, and what holds one back.
#define IDC_SETTINGS2_SINGLE_INSTANCE 1011
#define IDC_SETTINGS2_RUN_PROGRAM 1012
#define IDC_SETTINGS2_PROGRAM_PATH 1001
#define IDC_SETTINGS2_PROGRAM_BROWSE 1028
#define IDC_SETTINGS2_COMMAND_LINE 1051
#define IDC_SETTINGS2_PLAY_SOUND 1013
#define IDC_SETTINGS2_SOUND_PATH 1006
#define IDC_SETTINGS2_SOUND_BROWSE 1014
#define IDC_SETTINGS2_SCREEN_SAVER 1030
#define IDC_SETTINGS2_EXCLUDE_PROGRAMS 1020
#define IDC_SETTINGS2_EXCLUDED_LIST 1018
#define IDC_SETTINGS2_EXCLUDED_ADD 1029
#define IDC_SETTINGS2_EXCLUDED_DELETE 1019

// Settings 3: the processor limit, the icon labels and the timed changes.
#define IDC_SETTINGS3_CPU_LIMIT 1039
#define IDC_SETTINGS3_CPU_PERCENT 1040
#define IDC_SETTINGS3_TRANSPARENT_LABELS 1045
#define IDC_SETTINGS3_TIMED_CHANGES 1044
#define IDC_SETTINGS3_TIMED_LIST 1018
#define IDC_SETTINGS3_TIMED_ADD 1029
#define IDC_SETTINGS3_TIMED_DELETE 1012

// The timed-change editor: when it runs and what it changes to.
#define IDC_TIMED_EVERY_HOUR 1002
#define IDC_TIMED_EVERY_DAY 1003
#define IDC_TIMED_HOURLY_MINUTE 1001
#define IDC_TIMED_DAILY_HOUR 1006
#define IDC_TIMED_DAILY_MINUTE 1025
#define IDC_TIMED_AUTOMATIC 1004
#define IDC_TIMED_NAMED_FILE 1005
#define IDC_TIMED_FILE 1008
#define IDC_TIMED_BROWSE 1010

// Settings 4: the resampling method, the tiles' base point, and what the
// monitors show when there are several.
#define IDC_RESIZE_NEAREST 1046
#define IDC_RESIZE_BILINEAR 1047
#define IDC_RESIZE_BILINEAR_AREA 1059
#define IDC_RESIZE_BICUBIC_AREA 1056
#define IDC_RESIZE_BASE_TOP_LEFT 1053
#define IDC_RESIZE_BASE_TOP 1054
#define IDC_RESIZE_BASE_TOP_RIGHT 1055
#define IDC_RESIZE_BASE_LEFT 1014
#define IDC_RESIZE_BASE_CENTRE 1015
#define IDC_RESIZE_BASE_RIGHT 1016
#define IDC_RESIZE_BASE_BOTTOM_LEFT 1017
#define IDC_RESIZE_BASE_BOTTOM 1018
#define IDC_RESIZE_BASE_BOTTOM_RIGHT 1019
#define IDC_RESIZE_KEEP_ASPECT 1013
#define IDC_RESIZE_MONITOR_SAME 1060       // one picture, the same on every monitor
#define IDC_RESIZE_MONITOR_EACH 1061       // a picture for each monitor
#define IDC_RESIZE_MONITOR_SPAN 1062       // one picture across all monitors
#define IDC_RESIZE_MATCH_ORIENTATION 1063  // enabled only with a picture for each monitor
#define IDC_INFORMATION_LANGUAGE_SYSTEM 1064   // the interface follows Windows' language
#define IDC_INFORMATION_LANGUAGE_JAPANESE 1065
#define IDC_INFORMATION_LANGUAGE_ENGLISH 1066
#define IDC_INFORMATION_VERSION 1067           // filled in with the program's version

// The image processing page: the effects and the folder of the temporary
// files.
#define IDC_IMAGE_FLIP_HORIZONTAL 1011
#define IDC_IMAGE_FLIP_VERTICAL 1012
#define IDC_IMAGE_GREY 1013
#define IDC_IMAGE_SEPIA 1020
#define IDC_IMAGE_NEGATIVE 1021
#define IDC_IMAGE_DITHER1 1022
#define IDC_IMAGE_DITHER2 1023
#define IDC_IMAGE_BLUR 1024
#define IDC_IMAGE_TEMP_FOLDER 1001
#define IDC_IMAGE_TEMP_BROWSE 1010

// The hotkey page, one control per hotkey slot, in the slots' order; the
// command table (core/shell/ShellCommands.h) pairs each with its slot.
#define IDC_HOTKEYS_PANIC 1013
#define IDC_HOTKEYS_PAUSE 1014
#define IDC_HOTKEYS_NEXT 1015
#define IDC_HOTKEYS_PREVIOUS 1016
#define IDC_HOTKEYS_RANDOM 1017
#define IDC_HOTKEYS_SETTINGS 1018
#define IDC_HOTKEYS_VIEWER 1032
#define IDC_HOTKEYS_NEVER_SHOW 1040
#define IDC_HOTKEYS_FAVOURITE 1041
#define IDC_HOTKEYS_RECYCLE_BIN 1042

// The panic change page.
#define IDC_PANIC_FILE 1001
#define IDC_PANIC_BROWSE 1010
#define IDC_PANIC_PAUSE 1011
#define IDC_PANIC_BLACK_OUT 1012

// The start-up page: the change at start-up and the pause state it starts
// in (as it was left, always paused, always running).
#define IDC_STARTUP_CHANGE 1011
#define IDC_STARTUP_AUTOMATIC 1002
#define IDC_STARTUP_NAMED_FILE 1003
#define IDC_STARTUP_FILE 1001
#define IDC_STARTUP_BROWSE 1010
#define IDC_STARTUP_PAUSE_AS_LEFT 1041
#define IDC_STARTUP_PAUSE_ON 1042
#define IDC_STARTUP_PAUSE_OFF 1006

// The shutdown page.
#define IDC_SHUTDOWN_CHANGE 1011
#define IDC_SHUTDOWN_AUTOMATIC 1002
#define IDC_SHUTDOWN_NAMED_FILE 1003
#define IDC_SHUTDOWN_FILE 1001
#define IDC_SHUTDOWN_BROWSE 1010

// The slideshow page.
#define IDC_SLIDESHOW_INTERVAL 1001
#define IDC_SLIDESHOW_FULL_SCREEN 1011
#define IDC_SLIDESHOW_FIT_WINDOW 1012

// The image list page.
#define IDC_IMAGE_LIST_FILES 1058
#define IDC_IMAGE_LIST_LIFT_BAN 1068        // lifts the ban of the selected picture

// The information page.
#define IDC_INFORMATION_WEB 1034
#define IDC_INFORMATION_MAIL 1035
#define IDC_INFORMATION_START_WITH_WINDOWS 1037

// The interface's texts: IDS_ followed by the name in core/text/UiText.h, in
// the order of that list.
#define IDS_ProgramName 2000
#define IDS_Welcome 2001
#define IDS_TrayIconNotAdded 2002
#define IDS_TimerNotStarted 2003
#define IDS_NoUsableWallpapers 2004
#define IDS_CloseSettingsDialogFirst 2005
#define IDS_IconClickFailed 2006
#define IDS_IconClickFailedSystem 2007
#define IDS_WallpaperNotCleared 2008
#define IDS_CloseDialogFirst 2009
#define IDS_FileListUpdated 2010
#define IDS_NotASettingsFile 2011
#define IDS_CloseSettingsWindowFirst 2012
#define IDS_CannotOpenNamedFile 2013
#define IDS_SettingsNotSaved 2014
#define IDS_SettingsPlaceNotRecorded 2015
#define IDS_TooltipLabel 2016
#define IDS_TooltipNoWallpaper 2017
#define IDS_ChangeFailed 2018
#define IDS_ChangeFailedSystem 2019
#define IDS_ProgramNotStarted 2020
#define IDS_PictureNotResized 2021
#define IDS_BitmapNotWritten 2022
#define IDS_BitmapNotWrittenSystem 2023
#define IDS_NoMemoryForPicture 2024
#define IDS_BitmapNotSaved 2025
#define IDS_CannotOpenPath 2026
#define IDS_SettingsCaption 2027
#define IDS_SettingsNotOpened 2028
#define IDS_EveryHourAt 2029
#define IDS_EveryDayAt 2030
#define IDS_ChangeToFile 2031
#define IDS_AutomaticChange 2032
#define IDS_TimeColumn 2033
#define IDS_TargetColumn 2034
#define IDS_FolderColumn 2035
#define IDS_PictureColumn 2036
#define IDS_RowNotInserted 2037
#define IDS_TimedChangeNotAdded 2038
#define IDS_PictureListNotShown 2039
#define IDS_RemoveSelectedItems 2040
#define IDS_RemoveDuplicateItems 2041
#define IDS_RemoveAllItems 2042
#define IDS_ReplaceAllItems 2043
#define IDS_SelectOneItem 2044
#define IDS_CannotOpenFile 2045
#define IDS_WholeNumberRange 2046
#define IDS_SelectFolder 2047
#define IDS_SelectFolderWithSubfolders 2048
#define IDS_SelectFolderOnly 2049
#define IDS_BrowseForFolder 2050
#define IDS_StartupFolderMissing 2051
#define IDS_ShortcutNotCreated 2052
#define IDS_FileNotDeleted 2053
#define IDS_VersionLine 2054
#define IDS_PictureFilesKind 2055
#define IDS_ProgramFilesKind 2056
#define IDS_WaveFilesKind 2057
#define IDS_SettingsFilesKind 2058
#define IDS_FolderListFilesKind 2059
#define IDS_AllFilesKind 2060
#define IDS_UnexpectedError 2062
#define IDS_UnexpectedErrorBare 2063
#define IDS_UnknownException 2064
#define IDS_WallpaperFolderTooLong 2065
#define IDS_WithSubfoldersMark 2066
#define IDS_BanNotWritten 2067
#define IDS_EveryPictureBanned 2068
#define IDS_BannedColumn 2069
#define IDS_BannedMark 2070
#define IDS_BanNotLifted 2071
