#include "parameters/PickListFile.h"

#include "parameters/CPickList.h"
#include "support/files/CSFile.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <ranges>

namespace zentyr {
namespace {

constexpr wchar_t byteOrderMark = 0xFEFF;
constexpr wchar_t swappedByteOrderMark = 0xFFFE;

constexpr std::wstring_view optionMark = L"%%%%";
constexpr std::wstring_view sortKey = L"Sort";
constexpr std::wstring_view descriptionKey = L"ShowDescOnly";

/// By PickListOrder.
constexpr std::wstring_view sortCodes[] = {L"", L"aa", L"ad", L"na", L"nd", L"da", L"dd", L""};

/// Those that a file has set so far.
struct FileOptions
{
    PickListOrder order = PickListOrder::none;
    bool showsDescriptionOnly = false;
    bool arePending = false; ///< until the next entry
};

std::wstring decode(std::string_view bytes)
{
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    if (text.starts_with(swappedByteOrderMark)) {
        for (wchar_t& character : text)
            character = static_cast<wchar_t>(MAKEWORD(HIBYTE(character), LOBYTE(character)));
    }
    if (text.starts_with(byteOrderMark))
        return text.substr(1);

    text.clear();
    for (const unsigned char byte : bytes)
        text += static_cast<wchar_t>(byte);
    return text;
}

void takeOption(std::wstring_view key, std::wstring_view value, FileOptions& options)
{
    options.arePending = true;
    if (equalsNoCase(key, descriptionKey)) {
        constexpr int decimal = 10;
        options.showsDescriptionOnly = std::wcstol(std::wstring(value).c_str(), nullptr, decimal) != 0;
    } else if (equalsNoCase(key, sortKey)) {
        const auto code = std::ranges::find_if(sortCodes, [&](auto known) { return equalsNoCase(known, value); });
        options.order =
            code == std::end(sortCodes) ? PickListOrder::none : static_cast<PickListOrder>(code - sortCodes);
    }
}

void takeLine(std::wstring_view line, FileOptions& options, CPickList& list)
{
    const std::wstring_view first = left(line, line.find(L'\t'));
    const std::wstring_view second = first.size() == line.size() ? L"" : mid(line, line.rfind(L'\t') + 1);
    if (first.starts_with(optionMark)) {
        const std::wstring_view key = first.substr(optionMark.size());
        return takeOption(left(key, key.find(L':')), second, options);
    }
    if (first.empty() && second.empty())
        return;

    if (std::exchange(options.arePending, false)) {
        list.setShowDescriptionOnly(options.showsDescriptionOnly);
        list.setSortOrder(options.order);
    }
    auto entry = CPromptValueData::fromText(list.getValueType(), std::wstring(first), std::wstring(second));
    if (normalizeValueText(entry.valueType, entry.text))
        list.addEntry(std::move(entry));
}

std::wstring lineOf(std::wstring_view first, std::wstring_view second, bool alwaysWithTab = false)
{
    std::wstring line(first);
    if (alwaysWithTab || !second.empty())
        line.append(L"\t").append(second);
    return line + L"\r\n";
}

std::wstring optionLine(std::wstring_view key, std::wstring_view value)
{
    return lineOf(std::wstring(optionMark).append(key), value, true);
}

} // namespace

Status readPickListFile(const std::wstring& path, CPickList& list)
{
    CSFile file;
    RETURN_IF_ERROR(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    std::string bytes(file.getLength(), '\0');
    if (!bytes.empty())
        RETURN_IF_ERROR(file.readExactly(bytes.data(), bytes.size()));

    FileOptions options;
    const std::wstring text = decode(bytes);
    for (const auto piece : std::views::split(text, L'\n')) {
        const std::wstring_view line(piece.begin(), piece.end());
        takeLine(left(line, line.find(L'\r')), options, list);
    }
    return Status::ok;
}

Status writePickListFile(const std::wstring& path, const CPickList& list)
{
    std::wstring text(1, byteOrderMark);
    if (list.getSortOrder() != PickListOrder::none)
        text += optionLine(sortKey, sortCodes[static_cast<std::size_t>(list.getSortOrder())]);
    text += optionLine(descriptionKey, list.getShowDescriptionOnly() ? L"1" : L"0");
    for (const CPromptValueData& entry : list.entries())
        text += lineOf(entry.text, entry.description);

    CSFile file;
    RETURN_IF_ERROR(file.openFile(path, OpenFlags::write | OpenFlags::create | OpenFlags::shareDenyNone));
    RETURN_IF_ERROR(file.write(text.data(), text.size() * sizeof(wchar_t)));
    return file.close();
}

} // namespace zentyr
