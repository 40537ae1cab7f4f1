#include "win32/services/FileDialog.h"
#include "win32/settings_window/FolderListPage.h"

#include <commctrl.h>
#include <commdlg.h>

#include <memory>

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32FileSystem.h"
#include "win32/platform/Win32Text.h"
#include "win32/services/FolderPicker.h"
#include "win32/settings_window/ListRows.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/UiTexts.h"

namespace {

// The file system the page's commands use: the one of the ports the sheet
// was given, or the system's own where they have none.
FileSystem& fileSystemOf(const PageContext& context) {
    if (context.ports.fileSystem) return *context.ports.fileSystem;
    // Built when first needed and kept until the program ends, so the returned reference stays
    // valid.
    static Win32FileSystem system;
    return system;
}

}  // namespace

std::vector<PathListModel::Item> FolderListItems(const std::vector<WallpaperSource>& sources) {
    std::vector<PathListModel::Item> items;
    items.reserve(sources.size());
    for (const WallpaperSource& s : sources) items.push_back(PathListModel::Item{s.folder, s.withSubfolders});
    return items;
}

std::vector<WallpaperSource> WallpaperSourcesOf(const PathListModel& model) {
    std::vector<WallpaperSource> sources;
    sources.reserve(model.size());
    for (const PathListModel::Item& item : model.items()) sources.push_back(WallpaperSource{item.path, item.withSubfolders});
    return sources;
}

std::wstring FolderRowText(const PathListModel::Item& item) {
    std::wstring text = WideFromUtf8(item.path);
    if (item.withSubfolders) text += UiTextW(UiText::WithSubfoldersMark);
    return text;
}

std::size_t AddDroppedFolders(HDROP drop, PathListModel& model) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::size_t added = 0;
    for (UINT i = 0; i < count; ++i) {
        // The length without its NUL comes first, so that a path of any
        // length is taken whole.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring wide(length + 1, L'\0');
        if (DragQueryFileW(drop, i, &wide[0], length + 1) != length) continue;
        wide.resize(length);
        const std::string path = Utf8FromWide(wide);
        const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        model.addToTop(path);
        ++added;
    }
    return added;
}

FolderListPage::FolderListPage(const PageContext& context) : PropertyPage(IDD_PAGE_FOLDERS), context_(context) {}

HWND FolderListPage::list() const { return GetDlgItem(hwnd(), IDC_FOLDERS_LIST); }

BOOL FolderListPage::OnInitDialog() {
    model_ = PathListModel::FromItems(FolderListItems(context_.settings.wallpaperSources));
    HWND view = list();
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    RECT r = {};
    GetWindowRect(view, &r);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    const std::wstring heading = UiTextW(UiText::FolderColumn);
    column.pszText = const_cast<wchar_t*>(heading.c_str());
    column.cx = r.right;
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    refill();
    DragAcceptFiles(hwnd(), TRUE);
    return TRUE;
}

bool FolderListPage::OnApply() {
    // Once changed, every apply of this showing writes the list back.
    if (model_.changed()) {
        context_.settings.wallpaperSources = WallpaperSourcesOf(model_);
        context_.session.rebuildWallpaperList(context_.settings.wallpaperSources, fileSystemOf(context_));
    }
    return true;
}

void FolderListPage::refill(const std::vector<std::size_t>& selected) {
    HWND view = list();
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < model_.size(); ++i) InsertListRow(view, i, FolderRowText(model_.items()[i]));
    for (std::size_t row : selected) SelectListRow(view, row);
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

std::vector<std::size_t> FolderListPage::selectedRows() const { return SelectedListRows(list()); }

// Two marks are needed: the model's makes OnApply write the list back, and SetModified tells the
// property sheet that there is something to apply.
void FolderListPage::markChanged() {
    model_.markChanged();
    SetModified(true);
}

bool FolderListPage::ask(UiText question) { return AskYesNo(hwnd(), question); }

void FolderListPage::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
        case IDC_FOLDERS_DOWN: move(true); break;
        case IDC_FOLDERS_UP: move(false); break;
        case IDC_FOLDERS_MENU: showMenu(); break;
        case ID_FOLDER_ADD: addFolder(false); break;
        case ID_FOLDER_ADD_TREE: addFolder(true); break;
        case ID_FOLDER_DELETE_SELECTED: deleteSelected(); break;
        case ID_FOLDER_DELETE_DUPLICATES: deleteDuplicates(); break;
        case ID_FOLDER_DELETE_ALL: deleteAll(); break;
        case ID_FOLDER_EXPORT: exportList(); break;
        case ID_FOLDER_IMPORT_ADD: importList(false); break;
        case ID_FOLDER_IMPORT_REPLACE: importList(true); break;
        case ID_FOLDER_SORT_ASCENDING: sort(PathListModel::SortDirection::Ascending); break;
        case ID_FOLDER_SORT_DESCENDING: sort(PathListModel::SortDirection::Descending); break;
        case ID_FOLDER_WITH_SUBFOLDERS: toggleSubfolders(); break;
        default: break;
    }
}

bool FolderListPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            AddDroppedFolders(drop, model_);
            // Frees the memory behind the drop handle, so the names must have been read by now.
            DragFinish(drop);
            refill();
            // A drop counts as a change even when it brought no folder.
            markChanged();
            result = 0;
            return true;
        }
        case WM_KEYDOWN:
            if (wParam == VK_DELETE) {
                deleteSelected();
                markChanged();
            }
            return false;
        case WM_NOTIFY: {
            // The focused list view gets the keys itself and reports them.
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            // The order of the tests matters: lParam points to an NMLVKEYDOWN only when the code
            // is LVN_KEYDOWN, so the key may be read only after the header has been checked.
            if (header->idFrom == IDC_FOLDERS_LIST && header->code == LVN_KEYDOWN &&
                reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE) {
                deleteSelected();
                markChanged();
            }
            return false;
        }
        default: return false;
    }
}

void FolderListPage::showMenu() {
    POINT at = {};
    GetCursorPos(&at);
    struct Menu {
        HMENU h;
        ~Menu() {
            if (h) DestroyMenu(h);
        }
    } menu{LoadMenuIn(IDR_FOLDER_MENU)};
    HMENU popup = menu.h ? GetSubMenu(menu.h, 0) : nullptr;
    if (!popup) return;
    const bool any = !model_.empty();
    auto enable = [&](UINT id, bool on) { EnableMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(ID_FOLDER_DELETE_SELECTED, !selectedRows().empty());
    enable(ID_FOLDER_DELETE_DUPLICATES, any);
    enable(ID_FOLDER_DELETE_ALL, any);
    enable(ID_FOLDER_EXPORT, any);
    enable(ID_FOLDER_SORT_ASCENDING, any);
    enable(ID_FOLDER_SORT_DESCENDING, any);
    const std::vector<std::size_t> rows = selectedRows();
    enable(ID_FOLDER_WITH_SUBFOLDERS, !rows.empty());
    CheckMenuItem(popup, ID_FOLDER_WITH_SUBFOLDERS,
                  MF_BYCOMMAND | (!rows.empty() && allWithSubfolders(rows) ? MF_CHECKED : MF_UNCHECKED));
    SetForegroundWindow(hwnd());
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
}

void FolderListPage::addFolder(bool withSubfolders) {
    FolderPicker picker(hwnd());
    if (!picker.Browse(UiTextW(withSubfolders ? UiText::SelectFolderWithSubfolders : UiText::SelectFolderOnly), lastFolder_)) return;
    lastFolder_ = picker.selectedPath;
    // One source stands for the whole tree, so that folders made in it
    // later are found by the next scan.
    model_.addToTop(picker.selectedPath, withSubfolders);
    refill();
    markChanged();
}

bool FolderListPage::allWithSubfolders(const std::vector<std::size_t>& rows) const {
    for (std::size_t row : rows)
        if (row < model_.size() && !model_.withSubfolders(row)) return false;
    return true;
}

void FolderListPage::toggleSubfolders() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty()) return;
    // Like a check box: the mark goes when every selected item has it, and
    // is set on all of them otherwise.
    model_.setWithSubfolders(rows, !allWithSubfolders(rows));
    refill(rows);
    markChanged();
}

void FolderListPage::move(bool down) {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1) {
        ShowMessage(context_.ports, UiText::SelectOneItem);
        return;
    }
    const std::size_t row = rows.front();
    // When the model reports that nothing moved, the view is not refilled and the page is not
    // marked.
    if (!(down ? model_.moveDown(row) : model_.moveUp(row))) return;
    // The selection follows the item, so the button can be pressed repeatedly: row 3 moved down is
    // selected as row 4, moved up as row 2.
    refill({down ? row + 1 : row - 1});
    markChanged();
}

void FolderListPage::deleteSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty()) return;
    if (!ask(UiText::RemoveSelectedItems)) return;
    // The rows go to the model in one call, because removing them one at a time would shift the
    // later numbers: with 1 gone, row 3 would be row 2.
    model_.removeAt(rows);
    refill();
    markChanged();
}

void FolderListPage::deleteDuplicates() {
    if (!ask(UiText::RemoveDuplicateItems)) return;
    model_.removeDuplicates();
    refill();
    markChanged();
}

void FolderListPage::deleteAll() {
    if (!ask(UiText::RemoveAllItems)) return;
    model_.removeAll();
    refill();
    markChanged();
}

// Runs without a question, unlike the removals, as no item is lost. The old selection is dropped,
// since its row numbers no longer fit the new order.
void FolderListPage::sort(PathListModel::SortDirection direction) {
    model_.sort(direction);
    refill();
    markChanged();
}

bool FolderListPage::chooseListFile(bool save, std::string& path) {
    FileDialogOptions options;
    options.owner = hwnd();
    const std::wstring filter = FileFilter({{UiText::FolderListFilesKind, L"*.lst"}, {UiText::AllFilesKind, L"*.*"}});
    options.filter = filter.c_str();
    options.defaultExtension = L"lst";
    // Export creates the file it is given, so it must not ask for one that
    // exists already.
    options.flags = save ? 0 : OFN_READONLY | OFN_HIDEREADONLY;
    options.save = save;
    return ChooseFile(options, path);
}

void FolderListPage::exportList() {
    std::string path;
    if (!chooseListFile(true, path)) return;
    // The page is not changed by writing its list out.
    if (!model_.exportListFile(fileSystemOf(context_), path)) ShowMessage(context_.ports, UiText::CannotOpenFile);
}

void FolderListPage::importList(bool replace) {
    // Asked before the file dialog, so that a No spares the user choosing a file. Adding from a
    // file drops no item and needs no question.
    if (replace && !ask(UiText::ReplaceAllItems)) return;
    std::string path;
    if (!chooseListFile(false, path)) return;
    // The model reads the file before it lets go of any item, so a file that
    // cannot be read leaves the list as it was.
    FileSystem& fs = fileSystemOf(context_);
    const bool read = replace ? model_.replaceFromListFile(fs, path) : model_.addFromListFile(fs, path);
    if (!read) {
        ShowMessage(context_.ports, UiText::CannotOpenFile);
        return;
    }
    refill();
    markChanged();
}
