#pragma once
// The path separator of the build: Windows builds use '\\', native ones '/'.

namespace path_sep {
#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif
}  // namespace path_sep
