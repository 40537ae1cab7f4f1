#pragma once
// The form of a path that a file-system call of the system is given. The
// program holds paths in UTF-8 and the calls take UTF-16; a path longer than
// the system's plain limit is refused unless it is in the \\?\ form, which
// the system takes literally: no '/' for '\', no "." or ".." resolved. So a
// long absolute path is put into that form here, once, with its separators
// and its "." and ".." components dealt with the way the system would have
// dealt with them itself.

#include <cstddef>
#include <string>

// The longest path, in UTF-16 units without the terminating zero, that the
// system's calls take as it is.
constexpr std::size_t kLongestPlainPath = 259;

// The path for the system: path as it is while it is no longer than
// kLongestPlainPath, and also when it is relative (to a folder or to a
// drive's current folder: the system alone knows what it is then) or already
// in a \\?\ or \\.\ form. A longer drive path becomes \\?\C:\..., a longer
// UNC path \\?\UNC\server\share\..., with '\' for every '/', "." components
// dropped, ".." taking the component before it away (never the drive or the
// share), repeated separators made one, and the dots and spaces that end the
// last name dropped where the path does not end in a separator. A trailing
// separator stays.
std::wstring LongPathForm(const std::wstring& path);

// LongPathForm of the UTF-16 of a UTF-8 path: what every file-system call of
// the Windows front end is given.
std::wstring SystemPath(const std::string& utf8);
