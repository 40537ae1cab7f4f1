#pragma once
// The image list page: every picture of the wallpaper list, one row each;
// activating a row changes the wallpaper to that picture at once.

#include <functional>
#include <string>
#include <vector>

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

private:
    PageContext context_;
    std::function<void(int)> changeTo_;
    // The path of each row as the list held it when the page was filled.
    std::vector<std::string> rows_;
};
