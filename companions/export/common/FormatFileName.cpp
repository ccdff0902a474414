/*
 * Derives file names by cutting text alone, without touching the disk: D:\out\orders.xml with
 * extension xsd gives orders.xsd.
 */
#include "companions/export/common/FormatFileName.h"

#include "support/files/PlainFileName.h"

namespace zentyr {
std::wstring_view fileNamePart(std::wstring_view path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring ownFileName(const DestinationFormatEntry* entry)
{
    // The size is checked before the texts are read, since a shorter entry may not hold them.
    if (!entry || entry->size < sizeof(DestinationFormatEntry) || !entry->texts[ownFileNameText])
        return {};
    const std::wstring name = entry->texts[ownFileNameText];
    return isPlainFileName(name) ? name : std::wstring();
}

std::wstring besideName(std::wstring_view mainFile, std::wstring_view extension)
{
    const std::wstring_view name = fileNamePart(mainFile);
    const std::size_t dot = name.find_last_of(L'.');
    // A leading dot starts no extension: .orders stays whole, while a.b.xml gives a.b.
    const std::wstring_view stem = dot == std::wstring_view::npos || dot == 0 ? name : name.substr(0, dot);
    if (stem.empty() || extension.empty())
        return {};
    return std::wstring(stem) + L"." + std::wstring(extension);
}

} // namespace zentyr
