#include "win32/platform/SystemPath.h"

#include <vector>

#include "win32/platform/Win32Text.h"

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The components of path from start on, with "." dropped, ".." taking the
// one before it away and empty ones (repeated separators) left out.
std::vector<std::wstring> components(const std::wstring& path, std::size_t start) {
    std::vector<std::wstring> parts;
    std::size_t at = start;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const std::wstring part = path.substr(at, end - at);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    return parts;
}

}  // namespace

std::wstring LongPathForm(const std::wstring& path) {
    if (path.size() <= kLongestPlainPath) return path;
    // \\?\ and \\.\ paths are the system's own forms already.
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.') &&
        path[3] == L'\\')
        return path;
    const bool trailingSeparator = isSeparator(path.back());
    std::wstring root;
    std::vector<std::wstring> parts;
    if (isDriveLetter(path[0]) && path[1] == L':' && isSeparator(path[2])) {
        root = std::wstring(L"\\\\?\\") + path[0] + L":";
        parts = components(path, 3);
    } else if (isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        // The server and the share are the root: ".." goes no higher.
        std::size_t at = 2, end = at;
        std::wstring server, share;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        server = path.substr(at, end - at);
        at = end;
        while (at < path.size() && isSeparator(path[at])) ++at;
        end = at;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        share = path.substr(at, end - at);
        if (share.empty()) return path;
        root = L"\\\\?\\UNC\\" + server + L"\\" + share;
        parts = components(path, end);
    } else {
        return path;
    }
    // As the system does with a path that does not end in a separator, the
    // last name loses the dots and spaces it ends in: the file the plain
    // path names is the one without them.
    if (!trailingSeparator && !parts.empty()) {
        std::wstring& last = parts.back();
        const std::size_t kept = last.find_last_not_of(L". ");
        if (kept == std::wstring::npos) parts.pop_back();
        else last.erase(kept + 1);
    }
    std::wstring out = root;
    for (const std::wstring& part : parts) out += L"\\" + part;
    if (trailingSeparator || parts.empty()) out += L"\\";
    return out;
}

std::wstring SystemPath(const std::string& utf8) { return LongPathForm(WideFromUtf8(utf8)); }
