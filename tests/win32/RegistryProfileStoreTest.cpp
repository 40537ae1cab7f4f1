// RegistryProfileStore against the registry itself: what the store writes is
// read back with the registry functions, so that the stored types and sizes
// are the ones other programs and older versions expect.

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "win32/platform/Win32Text.h"
#include "win32/settings/RegistryProfileStore.h"

namespace {

const char kParent[] = "Software\\CorvellaTest";

// Each test works in a key of its own under HKEY_CURRENT_USER, which does not
// exist before the test and is deleted after it.
class RegistryStore : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        subKey_ = std::string(kParent) + "\\" + info->name() + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(GetTickCount());
        ASSERT_FALSE(keyExists()) << subKey_;
    }

    void TearDown() override {
        store_.reset();
        RegDeleteKeyW(HKEY_CURRENT_USER, wideKey().c_str());
        // Fails, as it should, while another test still has a key in it.
        RegDeleteKeyW(HKEY_CURRENT_USER, WideFromUtf8(kParent).c_str());
    }

    RegistryProfileStore& store() {
        if (!store_) store_ = std::make_unique<RegistryProfileStore>(HKEY_CURRENT_USER, subKey_);
        return *store_;
    }

    std::wstring wideKey() const { return WideFromUtf8(subKey_); }

    bool keyExists() const {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, wideKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    // The value as the registry holds it: its type and its bytes.
    struct Stored {
        LONG status = ERROR_FILE_NOT_FOUND;
        DWORD type = REG_NONE;
        std::vector<unsigned char> data;
    };

    Stored stored(const std::string& name) const {
        Stored s;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, wideKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return s;
        DWORD size = 0;
        const std::wstring wideName = WideFromUtf8(name);
        s.status = RegQueryValueExW(key, wideName.c_str(), nullptr, &s.type, nullptr, &size);
        if (s.status == ERROR_SUCCESS) {
            s.data.resize(size);
            s.status = RegQueryValueExW(key, wideName.c_str(), nullptr, &s.type, s.data.data(), &size);
            s.data.resize(size);
        }
        RegCloseKey(key);
        return s;
    }

    // Writes a value behind the store's back, as another program could.
    void storeRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, wideKey().c_str(), 0, KEY_SET_VALUE, &key));
        EXPECT_EQ(ERROR_SUCCESS,
                  RegSetValueExW(key, WideFromUtf8(name).c_str(), 0, type, static_cast<const BYTE*>(data), size));
        RegCloseKey(key);
    }

    std::string subKey_;
    std::unique_ptr<RegistryProfileStore> store_;
};

TEST_F(RegistryStore, CreatesTheKeyAndOpensItAgain) {
    ASSERT_TRUE(store().isOpen());
    EXPECT_TRUE(keyExists());
    ASSERT_TRUE(store().WriteString("szTempPath", "C:\\TEMP\\"));

    RegistryProfileStore again(HKEY_CURRENT_USER, subKey_);
    ASSERT_TRUE(again.isOpen());
    EXPECT_EQ("C:\\TEMP\\", again.GetString("szTempPath", "none"));
}

TEST_F(RegistryStore, StringsAreNulTerminatedUtf16RegSz) {
    const struct {
        std::string utf8;
        std::wstring stored;
    } values[] = {
        {"", L""},
        {"C:\\pics\\", L"C:\\pics\\"},
        {u8"C:\\日本語\\Łódź\\", L"C:\\日本語\\Łódź\\"},
        {u8"emoji😀", L"emoji😀"},
        {std::string(5000, 'w'), std::wstring(5000, L'w')},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.utf8.substr(0, 40));
        ASSERT_TRUE(store().WriteString("value", v.utf8));
        Stored s = stored("value");
        ASSERT_EQ(ERROR_SUCCESS, s.status);
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), s.type);
        ASSERT_EQ((v.stored.size() + 1) * sizeof(wchar_t), s.data.size());
        std::wstring raw(s.data.size() / sizeof(wchar_t), L'x');
        std::memcpy(&raw[0], s.data.data(), s.data.size());
        EXPECT_EQ(L'\0', raw.back());
        EXPECT_TRUE(v.stored == raw.substr(0, raw.size() - 1));
        EXPECT_EQ(v.utf8, store().GetString("value", "none"));
        // The name of a value is UTF-8 too.
        const std::string name = u8"名前" + std::to_string(v.stored.size());
        ASSERT_TRUE(store().WriteString(name, v.utf8));
        EXPECT_EQ(v.utf8, store().GetString(name, "none"));
    }
    // The store has no groups: a group change sees the same values.
    store().setGroup("other");
    EXPECT_EQ(values[4].utf8, store().GetString("value", "none"));
}

TEST_F(RegistryStore, NullStringRemovesTheValue) {
    ASSERT_TRUE(store().WriteString("szFileWhenEnd", "C:\\end.bmp"));
    ASSERT_EQ(ERROR_SUCCESS, stored("szFileWhenEnd").status);
    EXPECT_TRUE(store().WriteString("szFileWhenEnd", nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, stored("szFileWhenEnd").status);
    EXPECT_EQ("default", store().GetString("szFileWhenEnd", "default"));
    // Removing what is not there is no failure.
    EXPECT_TRUE(store().WriteString("szFileWhenEnd", nullptr));
}

TEST_F(RegistryStore, IntsAreFourByteDwords) {
    for (int v : {0, 1, -1, 600000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(store().WriteInt("nIndex", v));
        Stored s = stored("nIndex");
        ASSERT_EQ(ERROR_SUCCESS, s.status);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), s.type);
        ASSERT_EQ(4u, s.data.size());
        DWORD raw;
        std::memcpy(&raw, s.data.data(), 4);
        EXPECT_EQ(static_cast<DWORD>(v), raw);
        EXPECT_EQ(v, store().GetInt("nIndex", 12345));
    }
}

TEST_F(RegistryStore, ValuesOfAnotherTypeReadAsTheDefault) {
    ASSERT_TRUE(store().isOpen());
    ASSERT_TRUE(store().WriteString("text", "5"));
    ASSERT_TRUE(store().WriteInt("number", 5));
    const unsigned char bytes[4] = {5, 0, 0, 0};
    storeRaw("binary", REG_BINARY, bytes, sizeof bytes);
    const unsigned char shortNumber[2] = {5, 0};
    storeRaw("short", REG_DWORD, shortNumber, sizeof shortNumber);

    EXPECT_EQ(-3, store().GetInt("text", -3));
    EXPECT_EQ(-3, store().GetInt("binary", -3));
    EXPECT_EQ(-3, store().GetInt("short", -3));
    EXPECT_EQ(-3, store().GetInt("missing", -3));
    EXPECT_EQ("def", store().GetString("number", "def"));
    EXPECT_EQ("def", store().GetString("binary", "def"));
    EXPECT_EQ("def", store().GetString("missing", "def"));
}

TEST_F(RegistryStore, StringWrittenWithoutItsNulReadsWhole) {
    ASSERT_TRUE(store().isOpen());
    const wchar_t text[] = L"C:\\pics\\日";
    storeRaw("bare", REG_SZ, text, sizeof text - sizeof(wchar_t));
    EXPECT_EQ(u8"C:\\pics\\日", store().GetString("bare", "def"));
}

TEST(RegistryStoreUnopened, FailsEveryOperation) {
    // A handle that names no key: the store cannot open anything under it.
    RegistryProfileStore store(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)), "Software\\CorvellaTest");
    ASSERT_FALSE(store.isOpen());
    EXPECT_FALSE(store.WriteString("k", "v"));
    EXPECT_FALSE(store.WriteInt("k", 1));
    EXPECT_EQ("def", store.GetString("k", "def"));
    EXPECT_EQ(7, store.GetInt("k", 7));
}

}  // namespace
