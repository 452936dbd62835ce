// How paths are written on the system the program runs on, for the code that builds or
// splits paths as text. Free of Qt, so pure libraries use it too.
#pragma once

#include <string_view>

namespace kavo::files {

#ifdef _WIN32
// The separator the program puts into the paths it builds.
inline constexpr char kNativeSeparator = '\\';
// The separators a typed or chosen path may use.
inline constexpr std::string_view kTypedPathSeparators = "\\";
// Whether two paths that differ only in letter case name the same file.
inline constexpr bool kPathsIgnoreCase = true;
#else
inline constexpr char kNativeSeparator = '/';
// A path typed as on Windows still splits at its "\".
inline constexpr std::string_view kTypedPathSeparators = "\\/";
inline constexpr bool kPathsIgnoreCase = false;
#endif

}  // namespace kavo::files
