// The styles of the settings pages' controls, shared by the Japanese
// templates (settings_pages.rc) and the English ones (settings_pages_en.rc),
// so that the two languages cannot drift apart in how their controls behave.
#pragma once

#define PAGE_STYLE DS_SETFONT | DS_SHELLFONT | WS_CHILD | WS_DISABLED | WS_CAPTION

// The spin controls attach themselves to the edit just before them in the
// template, take its place at its right edge, and write plain digits into it
// so that any value they reach passes the page's range check.
#define SPIN_STYLE UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS

#define FIRST_RADIO BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
#define NEXT_RADIO BS_AUTORADIOBUTTON
// A check box after a radio group also ends the group, so it starts one.
#define CHECK_BOX BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP
