#pragma once
// The pictures never to be shown again: full paths kept in a text file of
// their own beside the settings file ("banned.txt"), one a line, which a
// person may edit. The file is UTF-8 (a byte-order mark is taken and never
// written; a file that is not UTF-8 is read in the legacy code page, as the
// list files are); lines end in CR LF or LF; blank lines are passed over and
// blanks and tabs around a path are dropped. The program writes the file
// whole, each path followed by CR LF.
//
// Paths are compared as the file system compares names: on Windows without
// regard to case (utf8_text::equalIgnoringCase, which folds every letter
// once the platform has installed its comparison), elsewhere byte for byte.
// No other spelling is recognised: the path must be the one the list shows.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class FileSystem;

class BanList {
public:
    enum class Matching { Exact, CaseBlind };
#ifdef _WIN32
    static constexpr Matching kPlatformMatching = Matching::CaseBlind;
#else
    static constexpr Matching kPlatformMatching = Matching::Exact;
#endif

    explicit BanList(Matching matching = kPlatformMatching) : matching_(matching) {}

    // Replaces the bans by those of the file. A missing file holds none;
    // false when a file is there but cannot be read or is not text (it holds
    // a NUL byte), and the list is then empty.
    bool read(const std::string& path, FileSystem& fs);
    // Writes every ban to path in one step (FileSystem::replaceFile), so the
    // file always holds either the old or the new list.
    bool write(const std::string& path, FileSystem& fs) const;

    bool contains(const std::string& path) const;
    // False when the path is banned already, is empty or cannot be kept on
    // one line.
    bool add(const std::string& path);
    // Lifts every ban that names the path; false when none did.
    bool lift(const std::string& path);
    void clear();

    // The bans in the order of the file, later additions at the end.
    const std::vector<std::string>& paths() const { return paths_; }
    Matching matching() const { return matching_; }

private:
    // The key a path is filed under. Case-blind names are filed by their
    // length in UTF-16 units, which the system's ordinal comparison keeps,
    // and compared one by one within it; exact names by themselves.
    std::string keyOf(const std::string& path) const;
    bool same(const std::string& a, const std::string& b) const;
    void reindex();

    Matching matching_;
    std::vector<std::string> paths_;
    // Key to the places in paths_ filed under it.
    std::unordered_map<std::string, std::vector<std::size_t>> index_;
};

// The name of the ban file, which lies in the settings file's folder.
constexpr char kBanFileName[] = "banned.txt";
// The ban file that goes with the settings file at settingsPath.
std::string BanFilePath(const std::string& settingsPath);
