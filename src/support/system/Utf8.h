// Conversion between UTF-16 and the UTF-8 of stored strings.
//
// Both directions are lenient, so that every string survives being stored: an unpaired surrogate is encoded like any
// other unit, and continuation bytes are not checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

enum class ConversionResult { ok = 0, sourceExhausted = 1, targetExhausted = 2 };

/// Both advance `source` and `target` past the whole characters that they converted.
ConversionResult convertUTF8toUTF16(const std::uint8_t*& source, const std::uint8_t* sourceEnd, wchar_t*& target,
                                    wchar_t* targetEnd);
ConversionResult convertUTF16toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, std::uint8_t*& target,
                                    std::uint8_t* targetEnd);

std::string toUtf8(std::wstring_view text);

/// The same bytes, made in a buffer that the caller keeps, so that converting many texts allocates only when one is
/// longer than all before it. The view lasts until the buffer's next use.
std::string_view toUtf8(std::wstring_view text, std::string& buffer);

/// A sequence that the end of `bytes` cuts short is dropped.
std::wstring fromUtf8(std::string_view bytes);

} // namespace zentyr
