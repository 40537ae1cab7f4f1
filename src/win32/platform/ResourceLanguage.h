#pragma once
// The language the interface speaks, and the program's resources in it.
// Resources are looked up in that language explicitly, because the loader's
// own choice follows the thread's language, which the program cannot steer
// everywhere (SetThreadUILanguage changes nothing under some systems). A
// resource missing in the language is taken in the other one.

#include <windows.h>

#include <string>

constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The setting (0 follow the user's Windows interface language, 1 Japanese,
// 2 English) with the user's interface language: Japanese for Japanese,
// English for any other.
LANGID LanguageForSetting(int setting, LANGID userInterface);

// The setting the language is read from each time a window or a message box
// opens, so that a change takes effect with the next one. Without one the
// user's interface language decides.
void FollowLanguageSetting(const int* setting);
LANGID InterfaceLanguage();

// A resource's bytes in the given language, or in the other language when it
// has none; null when neither has it.
const void* FindResourceBytes(LPCWSTR type, UINT id, LANGID language, DWORD* size = nullptr);

// A dialog template, a menu and a string of the string table in the
// interface's language (or the given one).
const DLGTEMPLATE* DialogTemplate(UINT id, LANGID language = InterfaceLanguage());
HMENU LoadMenuIn(UINT id, LANGID language = InterfaceLanguage());
std::wstring LoadTextIn(UINT id, LANGID language = InterfaceLanguage());
