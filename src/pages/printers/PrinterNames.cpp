/*
 * Translates a printer's names between the comma-separated entries of the Windows profile, the
 * PrinterNames structure and the DEVNAMES block of the common dialogs. The profile lookups fetch
 * an entry and leave the work to parsers that take plain text. The block is written and read with
 * one layout: a header of offsets, then the names, each ending in a null.
 */
#include "pages/printers/PrinterNames.h"

#include "support/strings/Strings.h"
#include "support/system/Profile.h"

#include <commdlg.h>

#include <ranges>
#include <vector>

namespace zentyr {

namespace {

constexpr wchar_t itemSeparator = L',';
constexpr std::size_t devNamesHeaderLength = sizeof(DEVNAMES) / sizeof(wchar_t);

std::wstring defaultEntry()
{
    return getWinIniString(L"windows", L"device");
}

} // namespace

// "Office,winspool,Ne00:" gives the device Office, the driver winspool and the port Ne00:. A third
// comma would stay in the port.
std::optional<PrinterNames> parseDeviceEntry(std::wstring_view entry)
{
    const std::size_t first = entry.find(itemSeparator);
    const std::size_t second = first == entry.npos ? first : entry.find(itemSeparator, first + 1);
    if (second == entry.npos)
        return std::nullopt;
    return PrinterNames{.driver = std::wstring(trimLeft(entry.substr(first + 1, second - first - 1))),
                        .device = std::wstring(trimLeft(entry.substr(0, first))),
                        .port = std::wstring(trimLeft(entry.substr(second + 1)))};
}

bool hasDefaultPrinterEntry()
{
    return !defaultEntry().empty();
}

std::optional<PrinterNames> getDefaultPrinterNames()
{
    return parseDeviceEntry(defaultEntry());
}

// With "winspool,Ne00:,LPT1:" a port lpt1: is kept as it is, while COM1: is replaced by Ne00:, the
// first in the list. Blank items are skipped, and the names stay untouched when the result is
// false.
bool applyDevicesEntry(std::wstring_view entry, PrinterNames& names)
{
    if (entry.empty())
        return true;

    std::vector<std::wstring_view> items;
    for (const auto item : std::views::split(entry, itemSeparator)) {
        if (const std::wstring_view text = trimLeft({item.begin(), item.end()}); !text.empty())
            items.push_back(text);
    }
    if (items.size() < 2)
        return false;

    names.driver = items.front();
    const auto ports = std::span(items).subspan(1);
    if (std::ranges::none_of(ports, [&](std::wstring_view port) { return equalsNoCase(port, names.port); }))
        names.port = ports.front();
    return true;
}

bool lookupDevicesEntry(PrinterNames& names)
{
    return names.device.empty() || applyDevicesEntry(getWinIniString(L"devices", names.device.c_str()), names);
}

GlobalMemory makeDevNamesBlock(const PrinterNames& names, bool isDefault)
{
    // The offsets count characters from the start of the block.
    std::wstring image(devNamesHeaderLength, L'\0');
    const auto append = [&](const std::wstring& name) {
        const auto offset = static_cast<WORD>(image.size());
        image.append(name.c_str(), name.size() + 1);
        return offset;
    };
    // Braces fix the order of evaluation, so the names are appended as listed. The header takes
    // four characters, so winspool, Office and Ne00: start at 4, 13 and 20.
    const DEVNAMES header{append(names.driver), append(names.device), append(names.port),
                          static_cast<WORD>(isDefault ? DN_DEFAULTPRN : 0)};
    // Beyond 65535 characters an offset above may have been cut to fit a WORD and point to the
    // wrong place, so no block is made.
    if (names.device.empty() || image.size() > std::numeric_limits<WORD>::max())
        return {};
    std::memcpy(image.data(), &header, sizeof header);

    // A dialog may put the name of a file port in place of ours.
    constexpr std::size_t spareLength = 16;
    GlobalMemory handle(GlobalAlloc(GHND, (image.size() + spareLength) * sizeof(wchar_t)));
    const LockedGlobal<wchar_t> block(handle.get());
    if (!block)
        throw std::bad_alloc();
    std::ranges::copy(image, block.get());
    return handle;
}

std::optional<PrinterNames> readDevNamesBlock(HGLOBAL handle, bool& isDefault)
{
    const LockedGlobal<wchar_t> block(handle);
    const std::wstring_view image(block.get(), block.span().size());
    if (image.size() < devNamesHeaderLength)
        return std::nullopt;

    DEVNAMES header;
    std::memcpy(&header, image.data(), sizeof header);
    const auto nameAt = [&](WORD offset) {
        const std::wstring_view rest = mid(image, offset);
        return std::wstring(rest.substr(0, rest.find(L'\0')));
    };
    // Written only once the block has proved long enough; makeChosenPrinter relies on its own
    // value staying otherwise.
    isDefault = (header.wDefault & DN_DEFAULTPRN) != 0;
    return PrinterNames{nameAt(header.wDriverOffset), nameAt(header.wDeviceOffset), nameAt(header.wOutputOffset)};
}

} // namespace zentyr
