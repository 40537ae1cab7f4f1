// The settings table as a whole: each row is read and written through the
// same key and member, no two rows share either, and the ranges the pages
// use are the table's.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "Fakes.h"
#include "core/settings/IniDocument.h"
#include "core/settings/SettingsTable.h"
#include "core/settings_window/PageBinding.h"

namespace {

TEST(SettingsTable, KeysAndMembersAreEachUsedOnce) {
    // Member pointers have no order, so they are compared pair by pair.
    const std::vector<SettingRow>& table = SettingsTable();
    std::set<std::string> keys;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const SettingRow& row = table[i];
        EXPECT_TRUE(keys.insert(std::string(row.group) + "/" + row.key).second) << row.key;
        if (row.kind == SettingRow::Kind::Custom) {
            EXPECT_TRUE(row.read && row.write) << row.key;
        } else if (row.kind == SettingRow::Kind::Stored) {
            EXPECT_TRUE(row.stored) << row.key;
        } else {
            EXPECT_TRUE((row.get && row.set) || row.text) << row.key;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (row.kind == SettingRow::Kind::Integer && table[j].kind == SettingRow::Kind::Integer) {
                // One accessor is made for each member.
                EXPECT_FALSE(row.get == table[j].get) << row.key << " and " << table[j].key;
            }
            if (row.kind == SettingRow::Kind::Text && table[j].kind == SettingRow::Kind::Text) {
                EXPECT_FALSE(row.text == table[j].text) << row.key << " and " << table[j].key;
            }
        }
    }
}

// Every number and text of the group app set to a value of its own comes
// back from the written file unchanged: a row that read into one member and
// wrote another, or two rows on one member, would fail here. The session's
// numbers (the order, paused) have tests of their own.
TEST(SettingsTable, EveryValueSurvivesAReadAndAWrite) {
    std::string ini = "[app]\r\n";
    int n = 0;
    for (const SettingRow& row : SettingsTable()) {
        if (row.kind == SettingRow::Kind::Integer) {
            // Inside the row's range, and for the wide ranges distinct.
            const long long span = static_cast<long long>(row.max) - row.min + 1;
            const int value = static_cast<int>(row.min + (1 + n) % span);
            ini += std::string(row.key) + "=" + std::to_string(value) + "\r\n";
        } else if (row.kind == SettingRow::Kind::Text) {
            ini += std::string(row.key) + "=text" + std::to_string(n) + "\r\n";
        }
        ++n;
    }
    FakeApp f;
    f.read(ini);
    const IniDocument in = IniDocument::parse(ini);
    const IniDocument out = IniDocument::parse(f.written());
    for (const SettingRow& row : SettingsTable()) {
        if (row.kind != SettingRow::Kind::Integer && row.kind != SettingRow::Kind::Text) continue;
        std::string expected, got;
        ASSERT_TRUE(in.getString("app", row.key, expected)) << row.key;
        ASSERT_TRUE(out.getString("app", row.key, got)) << row.key;
        EXPECT_EQ(expected, got) << row.key;
    }
}

TEST(SettingsTable, OutOfRangeValuesAreReplacedOnlyWhereTheRowSaysSo) {
    for (const SettingRow& row : SettingsTable()) {
        if (row.kind != SettingRow::Kind::Integer || row.max == INT_MAX) continue;
        FakeApp f;
        f.read(std::string("[app]\r\n") + row.key + "=" + std::to_string(row.max + 1) + "\r\n");
        // A flag keeps only that the number was not 0.
        const int expected = row.flag ? 1 : row.replacesOutOfRange ? row.replacement : row.max + 1;
        EXPECT_EQ(expected, row.get(f.settings)) << row.key;
    }
}

TEST(SettingsTable, PageNumbersTakeTheirRangeFromTheTable) {
    const Binding threshold = Integer(1, &AppSettings::sizeThresholdPercent);
    EXPECT_EQ(0, threshold.min);
    EXPECT_EQ(100, threshold.max);
    const Binding cpu = Integer(1, &AppSettings::cpuLimitPercent, 2);
    EXPECT_EQ(1, cpu.min);
    EXPECT_EQ(100, cpu.max);
    EXPECT_EQ(2, cpu.spin);
    // A member the table does not hold is a fault of the page table.
    EXPECT_THROW(Integer(1, nullptr), std::logic_error);
}

}  // namespace
