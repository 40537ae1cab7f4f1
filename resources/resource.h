// Resource and command identifiers. Plain definitions only, so that the
// resource compiler, the Win32 front end and the portable command handling
// share one list.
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
