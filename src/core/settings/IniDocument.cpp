#include "core/settings/IniDocument.h"

#include <cstdint>

#include "core/text/Utf8Text.h"

namespace {

// The blanks the private-profile functions drop around names and values;
// 0x1A is the old end-of-file mark.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x1A;
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Names and values are C strings to the Windows functions: a NUL ends them.
std::string cutAtNul(std::string s) {
    std::size_t z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    return s;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Names are found without regard to the case of ASCII letters, as the
// profile functions find them.
std::string fold(const std::string& name) { return utf8_text::asciiLower(name); }

}  // namespace

IniDocument IniDocument::parse(const std::string& bytes) {
    IniDocument doc;
    Group* current = &doc.groups_[0];
    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        Line line;
        line.raw = bytes.substr(pos, end - pos);
        // One line break is "\r\n", "\n" or "\r"; further breaks make blank lines.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
        pos = end + 1;

        std::string text = trim(line.raw);
        if (text.empty()) {
            line.blank = true;
            current->lines.push_back(std::move(line));
            continue;
        }
        if (text[0] == '[') {
            std::size_t close = text.rfind(']');
            if (close != std::string::npos && close > 0) {
                Group g;
                g.hasHeader = true;
                g.headerRaw = std::move(line.raw);
                // The system drops blanks just inside the brackets as well,
                // so "[ app ]" names the group app.
                g.name = cutAtNul(trim(text.substr(1, close - 1)));
                doc.groups_.push_back(std::move(g));
                current = &doc.groups_.back();
                continue;
            }
        }
        std::size_t eq = text.find('=');
        if (eq == std::string::npos) {
            line.name = cutAtNul(text);
        } else {
            line.name = cutAtNul(trim(text.substr(0, eq)));
            line.value = cutAtNul(trim(text.substr(eq + 1)));
            line.hasValue = true;
        }
        current->lines.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < doc.groups_.size(); ++i) {
        doc.reindex(doc.groups_[i]);
        doc.groupIndex_.emplace(fold(doc.groups_[i].name), i);
    }
    return doc;
}

std::string IniDocument::serialize() const {
    std::string out;
    for (const Group& g : groups_) {
        if (g.hasHeader) out += g.headerRaw + "\r\n";
        for (const Line& l : g.lines) out += l.raw + "\r\n";
    }
    return out;
}

void IniDocument::reindex(Group& g) {
    g.index.clear();
    for (std::size_t i = 0; i < g.lines.size(); ++i)
        if (!g.lines[i].blank) g.index.emplace(fold(g.lines[i].name), i);
}

const IniDocument::Group* IniDocument::findGroup(const std::string& name) const {
    auto it = groupIndex_.find(fold(trim(name)));
    return it == groupIndex_.end() ? nullptr : &groups_[it->second];
}

IniDocument::Group* IniDocument::findGroup(const std::string& name) {
    return const_cast<Group*>(static_cast<const IniDocument*>(this)->findGroup(name));
}

std::vector<std::string> IniDocument::groupNames() const {
    std::vector<std::string> names;
    for (const Group& g : groups_)
        if (g.hasHeader) names.push_back(g.name);
    return names;
}

const IniDocument::Line* IniDocument::findLine(const std::string& group, const std::string& key) const {
    const Group* g = findGroup(group);
    if (!g) return nullptr;
    auto it = g->index.find(fold(trim(key)));
    return it == g->index.end() ? nullptr : &g->lines[it->second];
}

bool IniDocument::getString(const std::string& group, const std::string& key, std::string& value,
                            std::size_t bufferSize) const {
    const Line* l = findLine(group, key);
    if (!l || !l->hasValue || bufferSize == 0) return false;
    // A value in one pair of matching quotes is given without them. When the
    // buffer is too short the closing quote is cut off first, and where the
    // text fills the buffer exactly its last character goes in its place; the
    // Windows functions behave the same. The buffer is counted in UTF-16
    // units, as the wide function counts it, so that every value that fitted
    // when the file was in a double-byte code page (no character there takes
    // fewer bytes than units) still fits. A cut never splits a character, and
    // the character given up for the quote goes whole.
    const std::string& v = l->value;
    std::size_t start = 0;
    bool quoted = v.size() > 1 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
    if (quoted) start = 1;
    const std::string inner = v.substr(start);
    const std::size_t rest = utf8_text::utf16Length(inner);
    value = utf8_text::cutToUtf16Units(inner, bufferSize - 1);
    if (quoted && bufferSize >= rest && !value.empty()) value = utf8_text::withoutLastChar(value);
    return true;
}

int IniDocument::getInt(const std::string& group, const std::string& key, int def) const {
    std::string s;
    // The Windows function reads the value through a buffer of 30 characters.
    if (!getString(group, key, s, 30) || s.empty()) return def;
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0') {
        if (s[i + 1] == 'x') base = 16;
        else if (s[i + 1] == 'o') base = 8;
        else if (s[i + 1] == 'b') base = 2;
        if (base != 10) i += 2;
    }
    std::uint32_t total = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = unsigned(c - '0');
        else if (c >= 'A' && c <= 'Z') digit = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'z') digit = unsigned(c - 'a' + 10);
        else break;
        if (digit >= base) break;
        total = total * base + digit;  // wraps modulo 2^32 like the system's parser
    }
    if (minus) total = 0u - total;
    return static_cast<int>(total);
}

void IniDocument::addLine(Group& g, Line line, std::size_t at) {
    // Only blank lines, which the index does not hold, can follow the new one.
    g.lines.insert(g.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    g.index.emplace(fold(g.lines[at].name), at);
}

bool IniDocument::setString(const std::string& group, const std::string& key, const std::string& value) {
    std::string v = value;
    std::size_t lead = 0;
    while (lead < v.size() && isBlank(v[lead])) ++lead;
    v.erase(0, lead);
    std::string k = trim(key);
    if (hasLineBreak(v) || hasLineBreak(k) || hasLineBreak(trim(group))) return false;

    Group* g = findGroup(group);
    if (!g) {
        Group ng;
        ng.hasHeader = true;
        ng.name = trim(group);
        ng.headerRaw = "[" + ng.name + "]";
        groups_.push_back(std::move(ng));
        groupIndex_.emplace(fold(groups_.back().name), groups_.size() - 1);
        g = &groups_.back();
    }
    auto it = g->index.find(fold(k));
    if (it != g->index.end()) {
        Line& l = g->lines[it->second];
        if (l.hasValue && l.value == v) return true;
        l.raw = l.name + "=" + v;
        l.value = trim(cutAtNul(v));
        l.hasValue = true;
        return true;
    }
    Line l;
    l.name = k;
    l.value = trim(cutAtNul(v));
    l.hasValue = true;
    l.raw = k + "=" + v;
    // A new key goes after the group's last entry, before any blank lines
    // that separate the group from the next one.
    std::size_t at = g->lines.size();
    while (at > 0 && g->lines[at - 1].blank) --at;
    addLine(*g, std::move(l), at);
    return true;
}

void IniDocument::removeKey(const std::string& group, const std::string& key) {
    Group* g = findGroup(group);
    if (!g) return;
    auto it = g->index.find(fold(trim(key)));
    if (it == g->index.end()) return;
    g->lines.erase(g->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex(*g);
}
