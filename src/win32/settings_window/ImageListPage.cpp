#include "win32/settings_window/ImageListPage.h"

#include <exception>

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/platform/UiTexts.h"

ImageListPage::ImageListPage(const PageContext& context, std::function<void(int)> changeTo)
    : PropertyPage(IDD_PAGE_IMAGE_LIST), context_(context), changeTo_(std::move(changeTo)) {}

BOOL ImageListPage::OnInitDialog() {
    HWND list = GetDlgItem(hwnd(), IDC_IMAGE_LIST_FILES);
    try {
        RECT client = {};
        GetClientRect(list, &client);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = client.right - client.left;
        const std::wstring heading = UiTextW(UiText::PictureColumn);
        column.pszText = const_cast<wchar_t*>(heading.c_str());
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        rows_ = context_.session.wallpapers;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            std::wstring text = WideFromUtf8(rows_[i]);
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = &text[0];
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    } catch (const std::exception&) {
        // The text keeps the page's old name, as users have always seen it.
        ShowMessage(context_.ports, UiText::PictureListNotShown);
    }
    return TRUE;
}

bool ImageListPage::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.idFrom != IDC_IMAGE_LIST_FILES || header.code != LVN_ITEMACTIVATE) return false;
    result = 0;
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return true;
    // The list may have been scanned again since the rows were filled, and
    // a row number would then name another picture: the row's own path is
    // looked up instead.
    const std::vector<std::string>& list = context_.session.wallpapers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == rows_[static_cast<std::size_t>(row)]) {
            changeTo_(static_cast<int>(i));
            break;
        }
    }
    return true;
}
