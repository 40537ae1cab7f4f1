#pragma once
// The folder list page: the wallpaper sources, edited as a list of paths,
// each marked where it takes its subfolders. The
// page's model holds the paths as the settings hold them; the list view only
// shows them, so a path whose name the control cannot spell still goes back
// with its own bytes.

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/catalogue/PathListModel.h"
#include "core/catalogue/WallpaperSource.h"
#include "core/text/UiText.h"
#include "win32/framework/PropertyPage.h"
#include "win32/settings_window/PageContext.h"


// Puts every dropped path that names an existing folder at the top of model,
// in the order of the drop. A path longer than the page's buffer of 260
// bytes is passed over whole: cut short, it could name another folder that
// exists. Returns the number of folders added.
std::size_t AddDroppedFolders(HDROP drop, PathListModel& model);

// The page's items from the settings' sources and back, mark and all.
std::vector<PathListModel::Item> FolderListItems(const std::vector<WallpaperSource>& sources);
std::vector<WallpaperSource> WallpaperSourcesOf(const PathListModel& model);
// What a row shows: the path, followed by the mark of a source that takes
// its subfolders.
std::wstring FolderRowText(const PathListModel::Item& item);

class FolderListPage : public PropertyPage {
public:
    explicit FolderListPage(const PageContext& context);

protected:
    BOOL OnInitDialog() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    HWND list() const;
    // Shows the model's items, with the given rows selected.
    void refill(const std::vector<std::size_t>& selected = {});
    std::vector<std::size_t> selectedRows() const;
    void markChanged();

    void showMenu();
    void addFolder(bool withSubfolders);
    void move(bool down);
    void deleteSelected();
    void deleteDuplicates();
    void deleteAll();
    void sort(PathListModel::SortDirection direction);
    bool allWithSubfolders(const std::vector<std::size_t>& rows) const;
    void toggleSubfolders();
    void exportList();
    void importList(bool replace);

    bool ask(UiText question);
    // A file dialog for list files; the chosen path in UTF-8.
    bool chooseListFile(bool save, std::string& path);

    PageContext context_;
    PathListModel model_;
    std::string lastFolder_;
};
