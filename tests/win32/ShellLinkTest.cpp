// The start-up shortcut writer against the system's own link object: what is
// saved reads back through a second link object, and the seam in front of
// CoCreateInstance counts and fails its creation.

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "win32/platform/Win32Text.h"
#include "win32/services/ShellLink.h"

namespace {

// Counts calls to the three creation functions below. They have CoCreateInstance's signature,
// which leaves no parameter for test data, so the count is a global; SetUp puts it back to 0
// before each test.
int gCreations = 0;

// Passes everything on to the system, so the link object is the real one. The count goes up before
// the call and so covers attempts, whether they succeed or not.
HRESULT STDAPICALLTYPE countingCreate(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    ++gCreations;
    return CoCreateInstance(clsid, outer, context, iid, out);
}

// Acts like CoCreateInstance for a class that is not registered: the output pointer is cleared and
// an error is returned, as COM requires of a failing creation.
HRESULT STDAPICALLTYPE failingCreate(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    ++gCreations;
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// A link object without a file interface: it answers IShellLinkW and nothing
// else, and counts its references so the test sees it released.
class LinkWithoutFile : public IShellLinkW {
public:
    // Starts at 1 for the reference that createLinkWithoutFile hands to its caller. The test reads
    // it directly, as the object lives on the test's stack.
    ULONG references = 1;

    // A request for IPersistFile ends in E_NOINTERFACE with a null pointer. The two accepted
    // interfaces share one pointer, since IShellLinkW derives from IUnknown, and each successful
    // query adds a reference that the caller must release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellLinkW)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Does not delete the object at 0, because it was not allocated with new and the test still
    // reads the count afterwards. The count is unsigned, so one release too many would show as
    // 4294967295 and not as 0.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // The remaining methods exist because the interface's pure virtual functions must all be
    // defined before the class can be instantiated. Each refuses its call.
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDList(LPITEMIDLIST*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR) override { return E_NOTIMPL; }
};

// The object that createLinkWithoutFile gives out. It has to be set before a link uses that
// function, and it points into the stack of the one test that sets it.
LinkWithoutFile* gLinkWithoutFile = nullptr;

// Succeeds without calling AddRef: the object's first reference passes to the caller, as it does
// with a real creation. The cast matters because a void pointer must carry the address of the
// interface that was asked for.
HRESULT STDAPICALLTYPE createLinkWithoutFile(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    ++gCreations;
    *out = static_cast<IShellLinkW*>(gLinkWithoutFile);
    return S_OK;
}

// True for a folder as well as a file.
bool exists(const std::string& path) {
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Replaces a file that is already there. It returns void because the fatal assertion needs that,
// and the assertion leaves only this helper, not the test that called it.
void writeFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// With loaded false the texts are all empty. With loaded true an empty text means that the
// shortcut has none or that its getter failed.
struct ReadBack {
    bool loaded = false;
    std::string target;
    std::string workingFolder;
    std::string arguments;
    std::string description;
};

// Opens a saved shortcut with a fresh link object of the system's.
ReadBack readLink(const std::string& path) {
    ReadBack result;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // Calls the system directly and not through one of the counting functions, so reading a
    // shortcut back never changes gCreations.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.put())))
        return result;
    // A file that is not a shortcut fails here and comes back with loaded still false, which the
    // overwriting test uses to show that its planted file was no shortcut.
    if (FAILED(file->Load(WideFromUtf8(path).c_str(), STGM_READ))) return result;
    result.loaded = true;
    wchar_t buffer[MAX_PATH] = {};
    // SLGP_RAWPATH asks for the path as it is stored, without expanding environment variables.
    // GetPath can return S_FALSE when there is no path; SUCCEEDED accepts that, and the zeroed
    // buffer then gives an empty target.
    if (SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH))) result.target = Utf8FromWide(buffer);
    // The one buffer serves all four texts, so it is emptied before each use; a getter that
    // succeeds without writing cannot then repeat the text before it.
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH))) result.workingFolder = Utf8FromWide(buffer);
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetArguments(buffer, MAX_PATH))) result.arguments = Utf8FromWide(buffer);
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetDescription(buffer, MAX_PATH))) result.description = Utf8FromWide(buffer);
    return result;
}

class ShellLinkTest : public testing::Test {
protected:
    void SetUp() override {
        // CoInitialize returns S_FALSE when the thread is already initialised. That counts as
        // success and still has to be matched by the CoUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        gCreations = 0;
        target_ = folder_ + "corvel.exe";
        // The file is never run, so two bytes will do, but it has to exist: ILCreateFromPathW
        // makes an item list from this path in the first test.
        writeFile(target_, "MZ");
    }
    void TearDown() override { CoUninitialize(); }

    // Names of the files in the test's folder other than the target, each
    // followed by a semicolon. The file names are listed in UTF-16, since a
    // name the test could not convert is a name the test did not expect.
    std::wstring otherFiles() const {
        // Directories are listed too. An empty result means that the folder holds nothing but the
        // target, which is how a test sees that a failed save left no file behind.
        std::wstring names;
        const std::wstring folder = WideFromUtf8(folder_);
        WIN32_FIND_DATAW found;
        // The pattern is joined without a separator, so folder_ has to end with one, as it does
        // wherever a file name is appended to it.
        HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L".." && name != L"corvel.exe") names += name + L";";
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return names;
    }
    // Takes the joined list apart again. For "a.lnk;b.lnk;" the first name is characters 0 to 4
    // with its semicolon at 5, the next starts at 6 and ends at 11, and the search from 12 finds
    // nothing and stops. The list is complete before the first deletion, so deleting does not
    // disturb the search of the folder.
    void removeOtherFiles() const {
        const std::wstring folder = WideFromUtf8(folder_);
        const std::wstring names = otherFiles();
        for (std::size_t start = 0, end; (end = names.find(L';', start)) != std::wstring::npos; start = end + 1)
            DeleteFileW((folder + names.substr(start, end - start)).c_str());
    }

    ShellLinkProperties startupProperties() const { return StartupShortcutProperties(folder_); }

    // The test's own folder, with everything the test makes in it, goes
    // with the test.
    const TempFolder scratch_{"corvella-link"};
    // Members are initialised in the order they are declared, so scratch_ has to stay above this
    // line. They are destroyed in reverse, which lets the folder outlive the strings.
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
            properties.itemList.adopt(ILCreateFromPathW(WideFromUtf8(target_).c_str()));
            ASSERT_TRUE(properties.itemList);
            // A different path on purpose: if the target still reads back as target_, the item
            // list was used in preference to the path.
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
    // Plants an ordinary file where the second shortcut goes, and the next line proves that it
    // does not load. A good read at the end can then only come from the overwriting.
    writeFile(second, "not a shortcut");
    ASSERT_FALSE(readLink(second).loaded);
    {
        ShellLink link(countingCreate);
        ASSERT_TRUE(link.SetProperties(startupProperties()));
        ASSERT_TRUE(link.SaveLink(first));
        ASSERT_TRUE(link.SaveLink(second));
    }
    // One for SetProperties and both saves together. It was counted through countingCreate, and
    // the link is already destroyed here, so its whole life is covered.
    EXPECT_EQ(1, gCreations);
    EXPECT_EQ(target_, readLink(first).target);
    EXPECT_EQ(target_, readLink(second).target);
}

TEST_F(ShellLinkTest, NamesInAnyScriptSaveAndPathsThatAreNotUtf8FailAndWriteNothing) {
    // An empty saved name marks a path that must be refused; it decides the expected result and
    // the expected folder contents alike.
    const struct {
        const char* what;
        std::string name;
        std::wstring saved;  // the file's name as the system lists it
    } cases[] = {
        {"Latin, Cyrillic and CJK", u8"Café Москва 日本", L"Café Москва 日本.lnk"},
        {"a character outside the BMP", u8"emoji😀", L"emoji😀.lnk"},
        {"a lead byte without its continuation", "c\xC3", L""},
        {"an overlong slash", "d\xC0\xAF", L""},
        {"a surrogate spelt in UTF-8", "e\xED\xA0\x80", L""},
    };
    // The refused names are wrong in three ways. After 0xC3 comes the dot of ".lnk", 0x2E, which
    // is not a continuation byte. 0xC0 0xAF would decode to 0x2F, a slash, in two bytes where one
    // is enough. 0xED 0xA0 0x80 would decode to 0xD800, a lone surrogate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellLink link;
        ASSERT_TRUE(link.SetProperties(startupProperties()));
        const std::string path = folder_ + c.name + ".lnk";
        EXPECT_EQ(!c.saved.empty(), link.SaveLink(path));
        // Comparing the whole folder also catches a file saved under an altered name, which a
        // check for the expected path alone would miss.
        EXPECT_EQ(c.saved.empty() ? L"" : c.saved + L";", otherFiles());
        if (!c.saved.empty()) {
            EXPECT_EQ(target_, readLink(path).target);
        }
        // The next case compares the complete listing, so this case's file must be gone first.
        removeOtherFiles();
    }
}

TEST_F(ShellLinkTest, TextsInAnyScriptReadBackWhole) {
    // The working folder, the arguments and the description are kept as
    // UTF-16 texts in the file. (Wine's link object keeps the target as an
    // item list of names in the ANSI code page, so the target is not asked
    // for here.)
    const std::wstring folder = WideFromUtf8(folder_) + L"Łódź 한국어 😀";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ShellLinkProperties properties = startupProperties();
    // The folder was created without a trailing backslash; the property gets one, and it has to
    // read back with it.
    properties.workingFolder = Utf8FromWide(folder) + "\\";
    properties.arguments = u8"\"Москва.ini\"";
    properties.description = u8"日本語 😀";
    ShellLink link;
    ASSERT_TRUE(link.SetProperties(properties));
    const std::string path = folder_ + "corvel.lnk";
    ASSERT_TRUE(link.SaveLink(path));
    const ReadBack back = readLink(path);
    ASSERT_TRUE(back.loaded);
    EXPECT_EQ(properties.workingFolder, back.workingFolder);
    EXPECT_EQ(properties.arguments, back.arguments);
    EXPECT_EQ(properties.description, back.description);
}

TEST_F(ShellLinkTest, WithoutTheLinkObjectNothingIsSaved) {
    const std::string path = folder_ + "corvel.lnk";
    {
        ShellLink link(failingCreate);
        // The first call already needs the link object, so the single failing creation happens
        // here.
        EXPECT_FALSE(link.SetProperties(startupProperties()));
        EXPECT_FALSE(link.SaveLink(path));
        EXPECT_FALSE(link.Create());
    }
    // Three calls but one attempt: after a failed creation, neither SaveLink nor the explicit
    // Create tries again.
    EXPECT_EQ(1, gCreations);
    EXPECT_FALSE(exists(path));
}

TEST_F(ShellLinkTest, ALinkObjectWithoutAFileInterfaceIsAFailureAndIsReleased) {
    LinkWithoutFile object;
    gLinkWithoutFile = &object;
    const std::string path = folder_ + "corvel.lnk";
    {
        ShellLink link(createLinkWithoutFile);
        // Fails although the creation itself returned S_OK, because the object then refuses the
        // file interface that saving needs.
        EXPECT_FALSE(link.Create());
        EXPECT_FALSE(link.SaveLink(path));
        // While the link exists, the object must not have been released below its first reference.
        EXPECT_GE(object.references, 1u);
    }
    gLinkWithoutFile = nullptr;
    // The link's destructor has run at the end of the block, so the handed-over reference and any
    // added by a query must have been given back exactly once each.
    EXPECT_EQ(0u, object.references);
    EXPECT_FALSE(exists(path));
}

TEST_F(ShellLinkTest, StartupShortcutLivesInTheStartupFolder) {
    std::string folder;
    ASSERT_TRUE(StartupFolder(folder));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(WideFromUtf8(folder).c_str()));
    std::string path;
    ASSERT_TRUE(StartupShortcutPath(path));
    // StartupFolder gives the folder without a trailing backslash, so one is added here.
    // StartupShortcutProperties below is given a folder that ends with one and puts the file name
    // straight after it.
    EXPECT_EQ(folder + "\\corvel.lnk", path);

    const ShellLinkProperties properties = StartupShortcutProperties("C:\\Programs\\Corvella\\");
    EXPECT_EQ("C:\\Programs\\Corvella\\corvel.exe", properties.targetPath);
    EXPECT_EQ("C:\\Programs\\Corvella\\", properties.workingFolder);
    EXPECT_EQ(SW_SHOW, properties.showCommand);
}

}  // namespace
