#pragma once
// An INI file held in memory, read and written with the rules of the Windows
// private-profile functions.
//
// The document holds the text it was given; IniProfileStore gives it the
// file's text as UTF-8 (see stored_text::Utf8FromFile) and writes back what
// serialize() makes, so a file is written as UTF-8. Names and values are
// taken apart at ASCII bytes only, which never occur inside the sequence of
// another character.
//
// The file is parsed once and every lookup works on the parsed form, so that
// reading a settings file with thousands of entries stays linear. Lines are
// kept as they stand; a write changes only the line of the key it writes, or
// appends a key to the end of its group, or a group to the end of the file.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    // The longest value a read returns, in UTF-16 units, as with a buffer of
    // 4096 characters.
    static constexpr std::size_t kMaxValue = 4095;

    static IniDocument parse(const std::string& bytes);
    std::string serialize() const;

    // The value of key in group as GetPrivateProfileString gives it with a
    // buffer of bufferSize characters (quotes removed, cut to bufferSize - 1
    // UTF-16 units where a character starts), or false when the key is
    // missing or has no '='.
    bool getString(const std::string& group, const std::string& key, std::string& value,
                   std::size_t bufferSize = kMaxValue + 1) const;

    // GetPrivateProfileIntA: the leading number of the value (decimal, or with
    // a 0x, 0o or 0b prefix), wrapping on overflow; def when the value is
    // missing or empty.
    int getInt(const std::string& group, const std::string& key, int def) const;

    // WritePrivateProfileStringA with a value: replace, or append.
    //
    // A line break inside the value, the key or the group name is refused:
    // nothing is written and the result is false. Written as it stands, the
    // text after the break would be read back as lines of their own, so a
    // crafted path could add keys and groups to the settings file. (Blanks
    // before the value, breaks among them, are dropped as the system drops
    // them.) A refused value is not replaced by another text either, since an
    // altered path may name some other folder that exists.
    bool setString(const std::string& group, const std::string& key, const std::string& value);
    // WritePrivateProfileStringA without a value: remove the key.
    void removeKey(const std::string& group, const std::string& key);

    bool empty() const { return groups_.size() == 1 && groups_[0].lines.empty(); }

    // The names of the groups that have a header, in file order.
    std::vector<std::string> groupNames() const;

private:
    struct Line {
        std::string raw;    // the line as it stands in the file
        std::string name;   // trimmed key name, cut at a NUL
        std::string value;  // trimmed value, cut at a NUL
        bool hasValue = false;
        bool blank = false;
    };
    struct Group {
        bool hasHeader = false;
        std::string headerRaw;
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> index;  // folded key name -> first line
    };

    const Line* findLine(const std::string& group, const std::string& key) const;
    Group* findGroup(const std::string& name);
    const Group* findGroup(const std::string& name) const;
    void addLine(Group& g, Line line, std::size_t at);
    void reindex(Group& g);

    std::vector<Group> groups_{Group{}};  // groups_[0] holds the lines before the first header
    std::unordered_map<std::string, std::size_t> groupIndex_;
};
