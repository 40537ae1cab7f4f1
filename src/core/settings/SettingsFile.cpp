// Reading and writing the settings file and the settings-file pointer.

#include <cstdio>
#include <cstring>

#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/settings/IniProfileStore.h"
#include "core/settings/PictoraApp.h"

namespace {

// The integers and flags of the group "app" in the order the writer produces
// them, with the value a missing key takes. nIndex and nTurn belong to the
// order state and have no member.
struct IntSetting {
    const char* key;
    int CPictoraApp::*member;
    int def;
};

const IntSetting kAppInts[] = {
    {"nIndex", nullptr, -1},
    {"nTimeSpan", &CPictoraApp::nTimeSpan, 600000},
    {"nMethod", &CPictoraApp::nMethod, 0},
    {"nTurn", nullptr, 0},
    {"nShikii", &CPictoraApp::nShikii, 30},
    {"nDisableCPUUsage", &CPictoraApp::nDisableCPUUsage, 80},
    {"nStartupPauseMethod", &CPictoraApp::nStartupPauseMethod, 0},
    {"nResizeMethod", &CPictoraApp::nResizeMethod, 1},
    {"nSlideShowInterval", &CPictoraApp::nSlideShowInterval, 3000},
    {"nTileStartPoint", &CPictoraApp::nTileStartPoint, 0},
    {"bGraphFlipLR", &CPictoraApp::bGraphFlipLR, 0},
    {"bGraphFlipUD", &CPictoraApp::bGraphFlipUD, 0},
    {"bGraphWhiteAndBlack", &CPictoraApp::bGraphWhiteAndBlack, 0},
    {"bPanicChangeAndStop", &CPictoraApp::bPanicChangeAndStop, 1},
    {"bPanicChangeAndBlackOut", &CPictoraApp::bPanicChangeAndBlackOut, 1},
    {"bChangeWhenEnd", &CPictoraApp::bChangeWhenEnd, 0},
    {"bAutoChangeWhenEnd", &CPictoraApp::bAutoChangeWhenEnd, 1},
    {"bChangeWhenStart", &CPictoraApp::bChangeWhenStart, 0},
    {"bAutoChangeWhenStart", &CPictoraApp::bAutoChangeWhenStart, 1},
    {"bGraphSepiaColor", &CPictoraApp::bGraphSepiaColor, 0},
    {"bGraphNegative", &CPictoraApp::bGraphNegative, 0},
    {"bGraphDitherType1", &CPictoraApp::bGraphDitherType1, 0},
    {"bGraphDitherType2", &CPictoraApp::bGraphDitherType2, 0},
    {"bGraphModifyBitDepth", &CPictoraApp::bGraphModifyBitDepth, 0},
    {"bDisableSecondExe", &CPictoraApp::bDisableSecondExe, 0},
    {"bGraphBlur", &CPictoraApp::bGraphBlur, 0},
    {"bChangeAndExecute", &CPictoraApp::bChangeAndExecute, 0},
    {"bChangeAndPlaySound", &CPictoraApp::bChangeAndPlaySound, 0},
    {"bDisableInPaticularRunning", &CPictoraApp::bDisableInPaticularRunning, 0},
    {"bDisableWhenScreenSaver", &CPictoraApp::bDisableWhenScreenSaver, 0},
    {"bPaused", &CPictoraApp::bPaused, 0},
    {"bPreserveAspect", &CPictoraApp::bPreserveAspect, 0},
    {"bDisableCPUUsage", &CPictoraApp::bDisableCPUUsage, 0},
    {"bCenterTile", &CPictoraApp::bCenterTile, 0},
    {"bClockChange", &CPictoraApp::bClockChange, 0},
    {"bTransIcon", &CPictoraApp::bTransIcon, 0},
    {"bSlideShowFullScreen", &CPictoraApp::bSlideShowFullScreen, 0},
    {"bSlideShowFitToGraph", &CPictoraApp::bSlideShowFitToGraph, 0},
    {"bEnableAutoChange", &CPictoraApp::bEnableAutoChange, 1},
};

struct StringSetting {
    const char* key;
    std::string CPictoraApp::*member;
    const char* def;
};

const StringSetting kAppStrings[] = {
    {"szPanicWallPaperFile", &CPictoraApp::szPanicWallPaperFile, ""},
    {"szFileWhenEnd", &CPictoraApp::szFileWhenEnd, ""},
    {"szFileWhenStart", &CPictoraApp::szFileWhenStart, ""},
    {"szChangeAndExecutePath", &CPictoraApp::szChangeAndExecutePath, ""},
    {"szChangeAndPlaySound", &CPictoraApp::szChangeAndPlaySound, ""},
    {"szChangeAndExecuteCommandLine", &CPictoraApp::szChangeAndExecuteCommandLine, ""},
    {"szTempPath", &CPictoraApp::szTempPath, "Empty"},
};

const char kNoString[] = "There is no string";

// A size read from a damaged file must not make the reader build millions of
// entries; a day has only 1440 distinct minutes to change at.
constexpr int kMaxTimedChanges = 10000;

std::string numbered(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

void readList(ProfileStore& store, const char* group, std::vector<std::string>& list) {
    store.setGroup(group);
    for (int n = 0;; ++n) {
        std::string value = store.GetString(numbered("%d", n), kNoString);
        if (value == kNoString) break;
        list.push_back(std::move(value));
    }
}

// An entry the store refuses is left out and the next one takes its number:
// the reader stops at the first missing number, so a gap would lose every
// entry after it.
void writeList(ProfileStore& store, const char* group, const std::vector<std::string>& list) {
    store.setGroup(group);
    int n = 0;
    for (const std::string& item : list)
        if (store.WriteString(numbered("%d", n), item)) ++n;
}

}  // namespace

CPictoraApp::CPictoraApp(const Ports& ports) : ports_(ports) {}

void CPictoraApp::ReadSettings(ProfileStore& store) {
    readList(store, "FilePath", SourceList);

    store.setGroup("HotKey");
    for (int slot = 0; slot < 7; ++slot) {
        HotKeyBinding& b = HotKeys[slot];
        b.key = static_cast<std::uint16_t>(store.GetInt(numbered("LOWORD%d", slot), b.key));
        b.modifiers = static_cast<std::uint16_t>(store.GetInt(numbered("HIWORD%d", slot), b.modifiers));
    }

    readList(store, "Invalid soft", InvalidSoftList);

    store.setGroup("TimeChange");
    int count = store.GetInt("size", -1);
    if (count > kMaxTimedChanges) count = kMaxTimedChanges;
    for (int i = 0; i < count; ++i) {
        store.setGroup(numbered("Clock%d", i));
        TimedChangeList.emplace_back(store);
    }

    store.setGroup("app");
    int index = -1, turn = 0;
    for (const IntSetting& s : kAppInts) {
        int value = store.GetInt(s.key, s.def);
        if (s.member) this->*s.member = value;
        else if (std::strcmp(s.key, "nIndex") == 0) index = value;
        else turn = value;
    }
    for (const StringSetting& s : kAppStrings) this->*s.member = store.GetString(s.key, s.def);

    if (nTimeSpan < 0) nTimeSpan = 600000;
    if (nShikii < 0 || nShikii > 100) nShikii = 30;
    if (szTempPath == "Empty") szTempPath = ports_.desktop->tempFolder();

    if (nStartupPauseMethod == 1) bPaused = 0;
    else if (nStartupPauseMethod == 2) bPaused = 1;

    auto state = std::make_shared<OrderState>(WallpaperList);
    state->setOrder(turn);
    orderState = state;
    state->index = index;
    state->order().indexChanged();

    RebuildWallpaperList();
}

void CPictoraApp::WriteSettings(ProfileStore& store) const {
    store.setGroup("Software");
    store.WriteInt("version", 195);

    writeList(store, "FilePath", SourceList);

    store.setGroup("HotKey");
    for (int slot = 0; slot < 7; ++slot) {
        store.WriteInt(numbered("LOWORD%d", slot), HotKeys[slot].key);
        store.WriteInt(numbered("HIWORD%d", slot), HotKeys[slot].modifiers);
    }

    writeList(store, "Invalid soft", InvalidSoftList);

    store.setGroup("TimeChange");
    store.WriteInt("size", static_cast<int>(TimedChangeList.size()));
    for (std::size_t i = 0; i < TimedChangeList.size(); ++i) {
        store.setGroup(numbered("Clock%d", static_cast<int>(i)));
        TimedChangeList[i].Write(store);
    }

    store.setGroup("app");
    for (const IntSetting& s : kAppInts) {
        int value;
        if (s.member) value = this->*s.member;
        else if (std::strcmp(s.key, "nIndex") == 0) value = orderState ? orderState->index : -1;
        else value = orderState ? orderState->order().kind() : 0;
        store.WriteInt(s.key, value);
    }
    for (const StringSetting& s : kAppStrings) store.WriteString(s.key, this->*s.member);
}

void CPictoraApp::LoadIniFilePath() {
    IniProfileStore store(*ports_.fileSystem, exeFolder + "public.dat", "public");
    szIniFilePath = store.GetString("szDefaultIniFileName", exeFolder + "default.ini");
}

bool CPictoraApp::SaveIniFilePath() {
    IniProfileStore store(*ports_.fileSystem, exeFolder + "public.dat", "public");
    return store.WriteString("szDefaultIniFileName", szIniFilePath) && store.commit();
}

bool CPictoraApp::MayAdoptSettingsFile(const std::string& path) const {
    std::string bytes;
    if (!ports_.fileSystem->readFile(path, bytes)) return true;
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    // Group names are compared as the profile functions compare them,
    // without regard to the case of ASCII letters.
    auto fold = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    static const char* const kGroups[] = {"software", "filepath", "hotkey", "invalid soft", "timechange", "app"};
    for (const std::string& name : IniDocument::parse(bytes).groupNames()) {
        const std::string folded = fold(name);
        for (const char* g : kGroups)
            if (folded == g) return true;
        // The timed changes are numbered groups: Clock0, Clock1 and so on.
        if (folded.size() > 5 && folded.compare(0, 5, "clock") == 0 &&
            folded.find_first_not_of("0123456789", 5) == std::string::npos)
            return true;
    }
    return false;
}

bool CPictoraApp::ReadSettingsFile(const std::string& path) {
    IniProfileStore store(*ports_.fileSystem, path, "");
    ReadSettings(store);
    return store.loaded();
}

bool CPictoraApp::WriteSettingsFile(const std::string& path) const {
    IniProfileStore store(*ports_.fileSystem, path, "", IniProfileStore::Start::Empty);
    WriteSettings(store);
    return store.commit();
}
