#pragma once
// The image list page: every picture of the wallpaper list, one row each,
// with a mark beside the banned ones; activating a row changes the wallpaper
// to that picture at once, and the button lifts the ban of the selected one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_window/PictureListRows.h"
#include "win32/framework/PropertyPage.h"
#include "win32/settings_window/PageContext.h"


class ImageListPage : public PropertyPage {
public:
    // changeTo makes the list entry at an index the current one and changes
    // to it.
    ImageListPage(const PageContext& context, std::function<void(int)> changeTo);

protected:
    BOOL OnInitDialog() override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    void OnCommand(int id, int code) override;

private:
    // The selected row, or -1.
    int selectedRow() const;
    // The lift button is enabled while a banned picture is selected.
    void enableLift();
    void liftBan();

    PageContext context_;
    std::function<void(int)> changeTo_;
    // The rows as the list held them when the page was filled.
    std::unique_ptr<PictureListRows> rows_;
};
