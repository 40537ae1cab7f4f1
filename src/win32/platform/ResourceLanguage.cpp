/*
 * Finds the program's resources by explicit language. Dialogs and menus go through
 * FindResourceBytes and strings through LoadTextIn; both turn to the other of the two languages
 * when the first has nothing. The setting is held as a pointer, so InterfaceLanguage sees its
 * current value at each call.
 */
#include "win32/platform/ResourceLanguage.h"

namespace {

// The kinds of resource by number: the RT_ macros follow the build's
// character set, and this build is not a Unicode one.
const LPCWSTR kMenuType = MAKEINTRESOURCEW(4);
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);
const LPCWSTR kStringType = MAKEINTRESOURCEW(6);

// Not owned: the integer pointed to must outlive its use here.
const int* g_setting = nullptr;

const void* findIn(LPCWSTR type, UINT id, LANGID language, DWORD* size) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return nullptr;
    if (size) *size = SizeofResource(module, found);
    return LockResource(loaded);
}

std::wstring textOfBlock(UINT id, LANGID language) {
    // Strings are stored sixteen to a block, each counted by a leading word.
    DWORD size = 0;
    // Block numbers start at 1: id 35 lies in block 35 / 16 + 1 = 3, behind the first 35 % 16 = 3
    // strings.
    const auto* p = static_cast<const WCHAR*>(findIn(kStringType, id / 16 + 1, language, &size));
    if (!p) return std::wstring();
    const WCHAR* end = p + size / sizeof(WCHAR);
    for (UINT k = 0; k < id % 16; ++k) {
        if (p >= end) return std::wstring();
        p += 1 + *p;
    }
    // An id without a string has a zero count in its block, so it comes back empty, just as a
    // missing block does.
    if (p >= end || p + 1 + *p > end) return std::wstring();
    return std::wstring(p + 1, *p);
}

}  // namespace

LANGID LanguageForSetting(int setting, LANGID userInterface) {
    if (setting == 1) return kJapanese;
    if (setting == 2) return kEnglish;
    return PRIMARYLANGID(userInterface) == LANG_JAPANESE ? kJapanese : kEnglish;
}

void FollowLanguageSetting(const int* setting) { g_setting = setting; }

LANGID InterfaceLanguage() { return LanguageForSetting(g_setting ? *g_setting : 0, GetUserDefaultUILanguage()); }

const void* FindResourceBytes(LPCWSTR type, UINT id, LANGID language, DWORD* size) {
    if (const void* bytes = findIn(type, id, language, size)) return bytes;
    return findIn(type, id, language == kJapanese ? kEnglish : kJapanese, size);
}

const DLGTEMPLATE* DialogTemplate(UINT id, LANGID language) {
    return static_cast<const DLGTEMPLATE*>(FindResourceBytes(kDialogType, id, language));
}

HMENU LoadMenuIn(UINT id, LANGID language) {
    const void* bytes = FindResourceBytes(kMenuType, id, language);
    return bytes ? LoadMenuIndirectW(bytes) : nullptr;
}

std::wstring LoadTextIn(UINT id, LANGID language) {
    std::wstring text = textOfBlock(id, language);
    // An empty text counts as missing, so a string left blank in one language shows the other's.
    return text.empty() ? textOfBlock(id, language == kJapanese ? kEnglish : kJapanese) : text;
}
