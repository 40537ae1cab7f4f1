// The start-up shortcut writer against the system's own link object: what is
// saved reads back through a second link object, and the seam in front of
// CoCreateInstance counts and fails its creation.

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "win32/services/ShellLink.h"

namespace {

int gCreations = 0;

HRESULT STDAPICALLTYPE countingCreate(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    ++gCreations;
    return CoCreateInstance(clsid, outer, context, iid, out);
}

HRESULT STDAPICALLTYPE failingCreate(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    ++gCreations;
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// A link object without a file interface: it answers IShellLinkA and nothing
// else, and counts its references so the test sees it released.
class LinkWithoutFile : public IShellLinkA {
public:
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellLinkA)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetPath(LPSTR, int, WIN32_FIND_DATAA*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDList(LPITEMIDLIST*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetArguments(LPSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPSTR, int, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPath(LPCSTR) override { return E_NOTIMPL; }
};

LinkWithoutFile* gLinkWithoutFile = nullptr;

HRESULT STDAPICALLTYPE createLinkWithoutFile(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    ++gCreations;
    *out = static_cast<IShellLinkA*>(gLinkWithoutFile);
    return S_OK;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    while (times-- > 0) out += text;
    return out;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void writeFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

struct ReadBack {
    bool loaded = false;
    std::string target;
    std::string workingFolder;
};

// Opens a saved shortcut with a fresh link object of the system's.
ReadBack readLink(const std::string& path) {
    ReadBack result;
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.put())))
        return result;
    std::wstring wide(path.begin(), path.end());
    if (FAILED(file->Load(wide.c_str(), STGM_READ))) return result;
    result.loaded = true;
    char buffer[MAX_PATH] = {};
    if (SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH))) result.target = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH))) result.workingFolder = buffer;
    return result;
}

class ShellLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        gCreations = 0;
        target_ = folder_ + "corvel.exe";
        writeFile(target_, "MZ");
    }
    void TearDown() override { CoUninitialize(); }

    // Names of the files in the test's folder other than the target, each
    // followed by a semicolon. The file names are listed in UTF-16, since a
    // name the test could not convert is a name the test did not expect.
    std::wstring otherFiles() const {
        std::wstring names;
        const std::wstring folder(folder_.begin(), folder_.end());
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && name != L"corvel.exe") names += name + L";";
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return names;
    }
    void removeOtherFiles() const {
        const std::wstring folder(folder_.begin(), folder_.end());
        const std::wstring names = otherFiles();
        for (std::size_t start = 0, end; (end = names.find(L';', start)) != std::wstring::npos; start = end + 1)
            DeleteFileW((folder + names.substr(start, end - start)).c_str());
    }

    ShellLinkProperties startupProperties() const { return StartupShortcutProperties(folder_); }

    // The test's own folder, with everything the test makes in it, goes
    // with the test.
    const TempFolder scratch_{"corvella-link"};
    const std::string folder_ = scratch_.path();
    std::string target_;
};

TEST_F(ShellLinkTest, SavedShortcutPointsAtTheTargetAndStartsInTheWorkingFolder) {
    // The target is given once as a path and once as an item list; both must
    // read back as the same file.
    for (bool byItemList : {false, true}) {
        SCOPED_TRACE(byItemList ? "item list" : "path");
        ShellLinkProperties properties = startupProperties();
        if (byItemList) {
            properties.itemList.adopt(ILCreateFromPathA(target_.c_str()));
            ASSERT_TRUE(properties.itemList);
            properties.targetPath = "C:\\not-used.exe";
        }
        ShellLink link;
        ASSERT_TRUE(link.SetProperties(properties));
        const std::string path = folder_ + (byItemList ? "by-list.lnk" : "by-path.lnk");
        ASSERT_TRUE(link.SaveLink(path));
        const ReadBack back = readLink(path);
        ASSERT_TRUE(back.loaded);
        EXPECT_EQ(target_, back.target);
        EXPECT_EQ(folder_, back.workingFolder);
    }
}

TEST_F(ShellLinkTest, SavingTwiceMakesTheLinkObjectOnceAndOverwritesAnExistingFile) {
    const std::string first = folder_ + "first.lnk";
    const std::string second = folder_ + "second.lnk";
    writeFile(second, "not a shortcut");
    ASSERT_FALSE(readLink(second).loaded);
    {
        ShellLink link(countingCreate);
        ASSERT_TRUE(link.SetProperties(startupProperties()));
        ASSERT_TRUE(link.SaveLink(first));
        ASSERT_TRUE(link.SaveLink(second));
    }
    EXPECT_EQ(1, gCreations);
    EXPECT_EQ(target_, readLink(first).target);
    EXPECT_EQ(target_, readLink(second).target);
}

TEST_F(ShellLinkTest, PathsThatDoNotConvertOrDoNotFitFailAndWriteNothing) {
    const std::size_t base = folder_.size() + 4;  // the folder and ".lnk"
    ASSERT_LT(base, 250u);
    const struct {
        const char* what;
        std::string name;
        bool saves;
    } cases[] = {
        {"259 characters fit", std::string(259 - base, 'a'), true},
        {"260 characters do not fit", std::string(260 - base, 'b'), false},
        // Ten double-byte characters make the path 269 bytes long but only
        // 259 characters.
        {"double-byte characters count as one", std::string(249 - base, 'a') + repeat("\x88\x9f", 10), true},
        {"a lead byte without its trail byte", "c\x81", false},
        {"a lead byte before a space", "d\x81 e", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellLink link(CoCreateInstance, 932);
        ASSERT_TRUE(link.SetProperties(startupProperties()));
        EXPECT_EQ(c.saves, link.SaveLink(folder_ + c.name + ".lnk"));
        EXPECT_EQ(c.saves, !otherFiles().empty());
        removeOtherFiles();
    }
}

TEST_F(ShellLinkTest, WithoutTheLinkObjectNothingIsSaved) {
    const std::string path = folder_ + "corvel.lnk";
    {
        ShellLink link(failingCreate);
        EXPECT_FALSE(link.SetProperties(startupProperties()));
        EXPECT_FALSE(link.SaveLink(path));
        EXPECT_FALSE(link.Create());
    }
    EXPECT_EQ(1, gCreations);
    EXPECT_FALSE(exists(path));
}

TEST_F(ShellLinkTest, ALinkObjectWithoutAFileInterfaceIsAFailureAndIsReleased) {
    LinkWithoutFile object;
    gLinkWithoutFile = &object;
    const std::string path = folder_ + "corvel.lnk";
    {
        ShellLink link(createLinkWithoutFile);
        EXPECT_FALSE(link.Create());
        EXPECT_FALSE(link.SaveLink(path));
        EXPECT_GE(object.references, 1u);
    }
    gLinkWithoutFile = nullptr;
    EXPECT_EQ(0u, object.references);
    EXPECT_FALSE(exists(path));
}

TEST_F(ShellLinkTest, StartupShortcutLivesInTheStartupFolder) {
    std::string folder;
    ASSERT_TRUE(StartupFolder(folder));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.c_str()));
    std::string path;
    ASSERT_TRUE(StartupShortcutPath(path));
    EXPECT_EQ(folder + "\\corvel.lnk", path);

    const ShellLinkProperties properties = StartupShortcutProperties("C:\\Programs\\Corvella\\");
    EXPECT_EQ("C:\\Programs\\Corvella\\corvel.exe", properties.targetPath);
    EXPECT_EQ("C:\\Programs\\Corvella\\", properties.workingFolder);
    EXPECT_EQ(SW_SHOW, properties.showCommand);
}

}  // namespace
