// The form in which the user names and passwords of some connections stay in report files.
//
// It keeps them from a casual glance and no more: the bytes are masked with a table, then written six bits to a
// character from "0" to "o".
//
//     "z"  count  bytes      the current form; `count` is three bytes, the most significant first
//          count  bytes      the older form, which masks from another place in the table
//     the bytes themselves   the oldest form, masked as the older one
//
// The table is the installation's setting "LogonTextTable", 128 bytes. Texts can be read only with the table that they
// were written with.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// An empty text stays empty. Throws std::length_error for one whose size the count cannot hold.
std::wstring encodeLogonText(std::wstring_view text);

std::wstring decodeLogonText(std::wstring_view logonText);

/// For a text that was 8-bit when it was encoded.
std::string decodeLogonTextAnsi(std::wstring_view logonText);

} // namespace zentyr
