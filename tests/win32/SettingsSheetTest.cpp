// The settings sheet's count of existing sheets: which sheet is the open one,
// what a second sheet does, and that a sheet that fails while it is being
// made leaves the count as it was.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Fakes.h"
#include "win32/settings_window/SettingsSheet.h"

namespace {

struct SheetRig : testing::Test {
    FakeApp f;
    std::unique_ptr<SettingsSheet> make(const std::function<void(int)>& pageAdded = nullptr) {
        return std::make_unique<SettingsSheet>(PageContext{f.settings, f.session, f.ports}, 0, nullptr, [] {}, [](int) {}, pageAdded);
    }
};

TEST_F(SheetRig, CountAndOpenSheetThroughTheLifeOfSheets) {
    ASSERT_EQ(0, SettingsSheet::OpenCount());
    auto first = make();
    auto second = make();
    struct Step {
        const char* what;
        std::function<void()> act;
        int count;
        SettingsSheet* open;
    } steps[] = {
        {"two sheets, the first is the open one", [] {}, 2, first.get()},
        // A second sheet is not shown; it answers OK without a window.
        {"the second sheet's DoModal", [&] { EXPECT_TRUE(second->DoModal()); }, 2, first.get()},
        {"the second sheet goes", [&] { second.reset(); }, 1, first.get()},
        {"a sheet that fails half-way", [&] {
             auto failAtFive = [](int page) {
                 if (page == 5) throw std::runtime_error("no memory");
             };
             EXPECT_THROW(make(failAtFive), std::runtime_error);
         }, 1, first.get()},
        {"the open sheet goes", [&] { first.reset(); }, 0, nullptr},
        {"a new sheet becomes the open one", [&] { second = make(); }, 1, nullptr},
    };
    for (Step& s : steps) {
        s.act();
        EXPECT_EQ(s.count, SettingsSheet::OpenCount()) << s.what;
        if (s.open || SettingsSheet::OpenCount() == 0) {
            EXPECT_EQ(s.open, SettingsSheet::OpenSheet()) << s.what;
        }
    }
    EXPECT_EQ(second.get(), SettingsSheet::OpenSheet());
    second.reset();
    EXPECT_EQ(0, SettingsSheet::OpenCount());
    EXPECT_EQ(std::vector<std::string>{"SettingsNotOpened"}, f.messages.shown);
}

}  // namespace
