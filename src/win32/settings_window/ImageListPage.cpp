#include "win32/settings_window/ImageListPage.h"

#include <exception>

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/platform/UiTexts.h"

namespace {

// The ban column is wide enough for its mark, in dialog units so that it
// grows with the page's font; the picture takes the rest.
constexpr int kBanColumnUnits = 40;

void insertColumn(HWND list, int at, int width, UiText heading) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    const std::wstring text = UiTextW(heading);
    column.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_INSERTCOLUMNW, at, reinterpret_cast<LPARAM>(&column));
}

void setBanText(HWND list, int row, const std::string& utf8) {
    std::wstring text = WideFromUtf8(utf8);
    LVITEMW item = {};
    item.iSubItem = 1;
    item.pszText = &text[0];
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

ImageListPage::ImageListPage(const PageContext& context, std::function<void(int)> changeTo)
    : PropertyPage(IDD_PAGE_IMAGE_LIST), context_(context), changeTo_(std::move(changeTo)) {}

BOOL ImageListPage::OnInitDialog() {
    HWND list = GetDlgItem(hwnd(), IDC_IMAGE_LIST_FILES);
    try {
        RECT client = {};
        GetClientRect(list, &client);
        const int width = client.right - client.left;
        RECT ban = {0, 0, kBanColumnUnits, 0};
        MapDialogRect(hwnd(), &ban);
        const int banWidth = ban.right;
        insertColumn(list, 0, width > banWidth ? width - banWidth : width, UiText::PictureColumn);
        insertColumn(list, 1, banWidth, UiText::BannedColumn);
        rows_ = std::make_unique<PictureListRows>(context_.session);
        for (std::size_t i = 0; i < rows_->size(); ++i) {
            std::wstring text = WideFromUtf8(rows_->path(i));
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = &text[0];
            const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            if (row >= 0 && rows_->banned(i)) setBanText(list, row, rows_->banText(context_.ports, i));
        }
    } catch (const std::exception&) {
        // The text keeps the page's old name, as users have always seen it.
        ShowMessage(context_.ports, UiText::PictureListNotShown);
    }
    enableLift();
    return TRUE;
}

int ImageListPage::selectedRow() const {
    HWND list = GetDlgItem(hwnd(), IDC_IMAGE_LIST_FILES);
    const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return rows_ && row >= 0 && row < static_cast<int>(rows_->size()) ? row : -1;
}

void ImageListPage::enableLift() {
    const int row = selectedRow();
    EnableWindow(GetDlgItem(hwnd(), IDC_IMAGE_LIST_LIFT_BAN), row >= 0 && rows_->banned(static_cast<std::size_t>(row)));
}

void ImageListPage::liftBan() {
    const int row = selectedRow();
    if (row < 0) return;
    rows_->liftBan(static_cast<std::size_t>(row), context_.session, context_.ports);
    setBanText(GetDlgItem(hwnd(), IDC_IMAGE_LIST_FILES), row, rows_->banText(context_.ports, static_cast<std::size_t>(row)));
    enableLift();
}

void ImageListPage::OnCommand(int id, int code) {
    if (id == IDC_IMAGE_LIST_LIFT_BAN && code == BN_CLICKED) liftBan();
}

bool ImageListPage::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.idFrom != IDC_IMAGE_LIST_FILES) return false;
    if (header.code == LVN_ITEMCHANGED) {
        enableLift();
        result = 0;
        return true;
    }
    if (header.code != LVN_ITEMACTIVATE) return false;
    result = 0;
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    if (!rows_ || row < 0 || row >= static_cast<int>(rows_->size())) return true;
    const int index = rows_->indexInList(static_cast<std::size_t>(row), context_.session);
    if (index >= 0) changeTo_(index);
    return true;
}
