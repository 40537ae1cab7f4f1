#pragma once
// What the list pages do with their list views: the view only shows the
// page's model, row for row, and reports which rows are selected.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/text/UiText.h"

// Inserts a row with the first column's text at the given place; false when
// the view refused it.
bool InsertListRow(HWND view, std::size_t row, const std::wstring& text);
void SetListCell(HWND view, std::size_t row, int column, const std::wstring& text);
void SelectListRow(HWND view, std::size_t row);
std::vector<std::size_t> SelectedListRows(HWND view);
// The width is in pixels at 96 DPI; the column gets as many more as the
// list's DPI asks for, as the list itself has grown with its dialog.
void AddListColumn(HWND view, int column, const wchar_t* caption, int width);

// A refill empties the view without drawing it; its end selects the given
// row (none when negative) and draws the view once.
void BeginListRefill(HWND view);
void EndListRefill(HWND view, int selected);

// A Yes/No question owned by the page; true for Yes.
bool AskYesNo(HWND owner, UiText question);
