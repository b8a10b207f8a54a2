#pragma once

#include <string>
#include <string_view>

namespace brennix {

// The core speaks UTF-8, Windows UTF-16: texts cross here, never through the ANSI code page.
// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// A path for the wide file functions: UTF-16 with backslashes. Nothing else is changed, so a
// UNC path (\\server\share\...) stays one.
std::wstring NativePath(std::string_view path);

// The first units of a UTF-16 text that fit a fixed field of `units` characters (without its
// terminating zero), never ending on the first half of a surrogate pair.
std::wstring_view CutToUnits(std::wstring_view text, std::size_t units);

} // namespace brennix
