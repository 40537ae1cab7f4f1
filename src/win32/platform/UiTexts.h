#pragma once
// The interface's texts (core/text/UiText.h) from the string table, in the
// language the interface speaks. Each name has the string IDS_ + its name.

#include <windows.h>

#include <string>
#include <vector>

#include "core/text/UiText.h"

UINT ResourceIdOf(UiText id);
// The text with the values (UTF-8) put in, as TextOf gives it.
std::wstring UiTextW(UiText id, const std::vector<std::string>& values = {});
// A file dialog's filter: each kind's name followed by its patterns.
std::wstring FileFilter(const std::vector<std::pair<UiText, std::wstring>>& kinds);
