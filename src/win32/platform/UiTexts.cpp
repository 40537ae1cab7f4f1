#include "win32/platform/UiTexts.h"

#include "core/services/ShowMessage.h"
#include "resource.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Text.h"

UINT ResourceIdOf(UiText id) {
    static const UINT ids[] = {
#define CORVELLA_UI_TEXT_ID(name) IDS_##name,
        CORVELLA_UI_TEXTS(CORVELLA_UI_TEXT_ID)
#undef CORVELLA_UI_TEXT_ID
    };
    static_assert(sizeof ids / sizeof ids[0] == kUiTextCount, "every text has a string");
    return ids[static_cast<std::size_t>(id)];
}

std::wstring UiTextW(UiText id, const std::vector<std::string>& values) {
    // The message box's port has the words; TextOf puts the values in.
    return WideFromUtf8(TextOf(MessageBoxPorts(), id, values));
}

std::wstring FileFilter(const std::vector<std::pair<UiText, std::wstring>>& kinds) {
    std::wstring filter;
    for (const auto& kind : kinds) {
        filter += UiTextW(kind.first);
        filter += L'\0';
        filter += kind.second;
        filter += L'\0';
    }
    // The list ends with an empty name; the string's own terminator is the
    // second zero.
    return filter;
}
