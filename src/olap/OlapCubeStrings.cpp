/*
 * Converts cube connection texts between their plain, scrambled and enciphered forms, and brings
 * texts from report files into the scrambled one. convertStoredCubeString picks the path by the
 * file's major version and by the look of the text; whichever path a text takes, it passes through
 * plain text unless it is scrambled already. The cipher's key and initial value are looked up
 * afresh for each text, so a changed setting acts from the next text on.
 */
#include "olap/OlapCubeStrings.h"

#include "document/RDReportDocument.h"
#include "support/streams/CSRecordStream.h"

#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCfbStream.h"
#include "support/strings/LogonText.h"
#include "support/system/Profile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

using CipherBytes = std::array<std::uint8_t, 16>;

constexpr wchar_t cipherKeySetting[] = L"CubeStringKey";
constexpr wchar_t cipherVectorSetting[] = L"CubeStringVector";

// clang-format off
constexpr CipherBytes defaultCipherKey = {
    0x3A, 0x91, 0x5C, 0x07, 0xE2, 0x48, 0xB6, 0x1D, 0x70, 0xCF, 0x25, 0x9E, 0x63, 0x04, 0xDA, 0x8B};
constexpr CipherBytes defaultCipherVector = {
    0xC4, 0x17, 0x6E, 0xA9, 0x32, 0xF0, 0x5B, 0x88, 0x0D, 0x76, 0xE1, 0x4A, 0x9F, 0x23, 0xB5, 0x6C};
// clang-format on

/// From version 10 on, a scrambled text is kept as it stands and any other is enciphered.
constexpr std::uint16_t firstVersionWithScrambledTexts = 10;
constexpr wchar_t scrambledMark = L'z';
constexpr std::wstring_view uriProperty = L"URI=";
// The semicolon is part of the pattern, so only a property that follows another is found.
constexpr std::wstring_view userProperty = L";USR=";

CipherBytes readCipherSetting(const wchar_t* name, const CipherBytes& fallback)
{
    CipherBytes bytes = fallback;
    const auto setting = SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readValue(name);
    // A setting of another type or length is passed over without an error, and the built-in bytes
    // stand. The copy thus cannot run past the 16 bytes.
    if (setting && setting->type == REG_BINARY && setting->bytes.size() == bytes.size())
        std::ranges::copy(setting->bytes, bytes.begin());
    return bytes;
}

std::wstring widened(const std::string& narrow)
{
    return std::wstring(narrow.begin(), narrow.end());
}

/// The text that an older file packed from 8-bit characters.
std::wstring unpackOlder(std::wstring_view packed)
{
    return widened(decodeLogonTextAnsi(packed));
}

/// An older file's own connection text: the value of its URI property, without the user's name that follows it.
std::wstring unpackOlderConnectionText(std::wstring_view stored, std::size_t uriAt, std::wstring_view cubeName)
{
    // In URI="abc";USR="bob" the value starts at 5, after the 4 characters of URI= and the quote.
    // Dropping the last quote leaves abc";USR="bob; the user's part is found at 4, and cutting at
    // 3 also takes the quote before it, which gives abc.
    const std::size_t valueAt = uriAt + uriProperty.size() + 1; // past the opening quote
    std::wstring_view value;
    if (stored.size() > valueAt + 1)
        value = stored.substr(valueAt, stored.size() - 1 - valueAt); // and the closing one
    // Position 0 is left out because the subtraction below would wrap round.
    if (const std::size_t user = value.find(userProperty); user != std::wstring_view::npos && user > 0)
        value = value.substr(0, user - 1);
    std::wstring plain = unpackOlder(value);
    // The cube's name goes behind a "#", where sameConnectionText looks for it; a text that
    // already has one keeps its own.
    if (!cubeName.empty() && plain.find(L'#') == std::wstring::npos)
        plain += L'#' + std::wstring(cubeName);
    return plain;
}

} // namespace

std::wstring scrambleCubeString(std::wstring_view plain)
{
    return encodeLogonText(plain);
}

std::wstring unscrambleCubeString(std::wstring_view scrambled)
{
    return decodeLogonText(scrambled);
}

namespace {

/// The cipher over the text's UTF-16 code units, each unit in place: the result has as many units, zero ones too.
Status runCubeStringCipher(std::wstring_view text, std::wstring& result, bool encrypt)
{
    const CipherBytes key = readCipherSetting(cipherKeySetting, defaultCipherKey);
    const CSBlockCipher::Block vector = readCipherSetting(cipherVectorSetting, defaultCipherVector);

    // The cipher works on a copy, so the result may be the very string that the text views, and it
    // stays as it was when the cipher fails.
    std::vector<std::byte> bytes(text.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), bytes.size());
    CSAesCipher cipher(key);
    CSCfbStream stream(cipher, vector);
    RETURN_IF_ERROR(encrypt ? stream.encrypt(bytes) : stream.decrypt(bytes));
    // Sized by count and not by a terminator, since enciphered text can hold zero units anywhere.
    result.assign(text.size(), L'\0');
    std::memcpy(result.data(), bytes.data(), bytes.size());
    return Status::ok;
}

} // namespace

Status encipherCubeString(std::wstring_view plain, std::wstring& enciphered)
{
    return runCubeStringCipher(plain, enciphered, true);
}

Status decipherCubeString(std::wstring_view enciphered, std::wstring& plain)
{
    return runCubeStringCipher(enciphered, plain, false);
}

std::uint16_t fileMajorVersionOf(const CSRecordStream& stream)
{
    const auto* document = stream.documentAs<RDReportDocument>();
    return document ? document->getFileVersion().major : currentFileVersion.major;
}

Status convertStoredCubeString(std::wstring_view stored, std::uint16_t fileMajorVersion, std::wstring_view cubeName,
                               std::wstring& scrambled)
{
    if (fileMajorVersion >= firstVersionWithScrambledTexts) {
        // An empty text has no first character to test, so it goes through the cipher path like
        // any unmarked one.
        if (!stored.empty() && stored.front() == scrambledMark) {
            scrambled = stored;
            return Status::ok;
        }
        std::wstring plain;
        RETURN_IF_ERROR(decipherCubeString(stored, plain));
        scrambled = scrambleCubeString(plain);
        return Status::ok;
    }
    // Before version 10 a text is either packed as a whole or has only its URI value packed, and
    // the presence of URI= tells the two apart.
    const std::size_t uriAt = stored.find(uriProperty);
    scrambled = scrambleCubeString(
        uriAt == std::wstring_view::npos ? unpackOlder(stored) : unpackOlderConnectionText(stored, uriAt, cubeName));
    return Status::ok;
}

} // namespace zentyr
