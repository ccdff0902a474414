// The forms in which a cube's connection text stays in memory and in report files. In memory and in the files of
// this version it is scrambled (the logon text form of support/strings/LogonText.h, which begins with "z"); files of
// version 10 kept some enciphered instead (AES-128 in CFB mode over the UTF-16 code units), and older ones packed the
// bytes of an 8-bit text, sometimes within a connection text of their own ("URI=" ...).
//
// The cipher's key and initial value are the installation's settings "CubeStringKey" and "CubeStringVector", 16
// bytes each; texts can be read only with the values that they were written with.
#pragma once

#include "support/Status.h"

#include <string>
#include <string_view>

namespace zentyr {

class CSRecordStream;

std::wstring scrambleCubeString(std::wstring_view plain);
std::wstring unscrambleCubeString(std::wstring_view scrambled);

/// The enciphered form of a text, of as many code units; StreamError::cipherFailed when the system refuses the key.
Status encipherCubeString(std::wstring_view plain, std::wstring& enciphered);
/// The plain text of an enciphered one; StreamError::cipherFailed when the system refuses the key.
Status decipherCubeString(std::wstring_view enciphered, std::wstring& plain);

/// The major version of the report file that the stream reads, or this version's where it reads no report.
std::uint16_t fileMajorVersionOf(const CSRecordStream& stream);

/// The scrambled form of a connection text as a report file of this major version holds it, for a cube of this name.
Status convertStoredCubeString(std::wstring_view stored, std::uint16_t fileMajorVersion, std::wstring_view cubeName,
                               std::wstring& scrambled);

} // namespace zentyr
