#include "support/streams/CipherSettings.h"

#include "support/system/Profile.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace zentyr {

namespace {

/// A value of the installation: 32 hexadecimal digits. Reports in the field depend on the defaults, which never change.
struct CipherSetting
{
    const wchar_t* name;
    const wchar_t* defaultValue;
};

constexpr CipherSetting streamKeySetting{L"StreamKey", L"7AC4E86C1E270874A56CF35D5F9095BA"};
constexpr CipherSetting blockListSetting{L"BlockListVector", L"8E4B4B7DF60C967AA2508751FA3E700E"};
constexpr CipherSetting spillFileSetting{L"SpillFileVector", L"58FB533CCBBA67A24BF9B6B9C84CC4E0"};

CipherKey readSetting(const CipherSetting& setting)
{
    constexpr std::size_t digitsPerByte = 2;
    constexpr int hexadecimal = 16;

    CipherKey bytes{};
    std::wstring digits = getInstallationSetting(setting.name);
    const auto isDigit = [](wchar_t character) { return character < 0x80 && std::iswxdigit(character); };
    if (digits.size() != bytes.size() * digitsPerByte || !std::ranges::all_of(digits, isDigit))
        digits = setting.defaultValue;

    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::wstring pair = digits.substr(i * digitsPerByte, digitsPerByte);
        bytes[i] = static_cast<std::uint8_t>(std::stoi(pair, nullptr, hexadecimal));
    }
    return bytes;
}

} // namespace

const CipherKey& installationStreamKey()
{
    static const CipherKey key = readSetting(streamKeySetting);
    return key;
}

const CipherIV& blockListIV()
{
    static const CipherIV iv = readSetting(blockListSetting);
    return iv;
}

const CipherIV& spillFileIV()
{
    static const CipherIV iv = readSetting(spillFileSetting);
    return iv;
}

} // namespace zentyr
