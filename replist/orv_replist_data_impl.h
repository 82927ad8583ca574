// What the container's source files share inside: conversions between the ANSI cells and UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::rldetail {

// Appends the ANSI text as UTF-8; runs of ASCII are copied as they are.
void AppendUtf8(std::string& out, std::string_view ansi);
std::string Utf8Of(std::string_view ansi);
// The ANSI bytes of a UTF-8 text, at most Max of them.
std::string AnsiOf(std::string_view utf8, size_t Max);
// A cell: the ANSI bytes of a UTF-8 text, at most 255 of them.
std::string ShortOf(std::string_view utf8);
// The name of a new column: "C-" and its number.
std::string ColumnName(int k);

}  // namespace orv::rldetail
