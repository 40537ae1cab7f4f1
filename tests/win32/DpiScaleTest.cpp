// Sizes at a DPI: the small icon's side at the scalings Windows offers, both
// where the system answers for a DPI and where the program scales the system
// DPI's answer itself (Windows before 10); and the tray's icons, which must
// come at that side from an image drawn for it. This executable links
// resources/corvella.rc.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resource.h"
#include "win32/platform/DpiScale.h"
#include "win32/shell/TrayIcons.h"

namespace {

HINSTANCE self() { return GetModuleHandleW(nullptr); }

// The scalings of 100, 125, 150 and 200 % and the side of a small icon at
// each.
const struct {
    UINT dpi;
    int smallIcon;
} kScalings[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};

TEST(DpiScale, SmallIconsGrowWithTheDpiWithOrWithoutTheSystemsAnswerForADpi) {
    for (const auto& s : kScalings) {
        SCOPED_TRACE(std::to_string(s.dpi) + " DPI");
        EXPECT_EQ(s.smallIcon, SmallIconSize(s.dpi));
        EXPECT_EQ(s.smallIcon, ScaledSystemMetric(SM_CXSMICON, s.dpi));
        EXPECT_EQ(s.smallIcon, ScaledSystemMetric(SM_CYSMICON, s.dpi));
    }
}

// The width of the image of an icon resource that the system picks for a
// side: the image's own size, not the one it would be stretched to.
int widthOfImagePicked(int groupId, int side) {
    HRSRC group = FindResourceW(self(), MAKEINTRESOURCEW(groupId), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    if (!group) return 0;
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(self(), group)));
    if (!directory) return 0;
    const int imageId = LookupIconIdFromDirectoryEx(directory, TRUE, side, side, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceW(self(), MAKEINTRESOURCEW(imageId), MAKEINTRESOURCEW(3) /* RT_ICON */);
    if (!image || SizeofResource(self(), image) < 24) return 0;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(self(), image)));
    if (!bytes) return 0;
    // An image is a PNG file (width big-endian at byte 16) or a
    // BITMAPINFOHEADER.
    if (bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
    return reinterpret_cast<const BITMAPINFOHEADER*>(bytes)->biWidth;
}

int widthOf(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST(TrayIcons, LoadAtTheSmallIconSizeOfEachDpiFromAnImageOfThatSize) {
    TrayIcons icons;
    for (const auto& s : kScalings) {
        SCOPED_TRACE(std::to_string(s.dpi) + " DPI");
        for (int id : {IDI_TRAY_NORMAL, IDI_TRAY_PAUSED}) EXPECT_EQ(s.smallIcon, widthOfImagePicked(id, s.smallIcon)) << id;

        const HICON before = icons.normal();
        TrayIcons::Pair previous;
        ASSERT_TRUE(icons.load(s.dpi, previous));
        EXPECT_EQ(s.dpi, icons.dpi());
        EXPECT_EQ(s.smallIcon, widthOf(icons.normal()));
        EXPECT_EQ(s.smallIcon, widthOf(icons.paused()));
        EXPECT_NE(icons.normal(), icons.paused());
        // The icons shown until now are handed back, to go once the new
        // ones have replaced them.
        EXPECT_EQ(before, previous.normal);
        TrayIcons::destroy(previous);
    }
}

}  // namespace
