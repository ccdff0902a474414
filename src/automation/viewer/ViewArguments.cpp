#include "automation/viewer/ViewArguments.h"

#include "export/job/PrintExportJob.h"
#include "support/com/VariantArguments.h"

#include <oleauto.h>

#include <cwchar>
#include <string>

namespace zentyr {
namespace {

/// The pieces of a text between its separators; empty pieces are skipped.
std::vector<std::wstring_view> splitText(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> pieces;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::wstring_view piece = text.substr(0, end);
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == std::wstring_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return pieces;
}

/// A decimal number as the C library reads it: what is no number reads as 0.
std::int32_t decimalOf(std::wstring_view text)
{
    const std::wstring copy(text);
    return static_cast<std::int32_t>(std::wcstol(copy.c_str(), nullptr, 10));
}

} // namespace

HRESULT readGroupPath(const VARIANT& argument, std::vector<std::int32_t>& path)
{
    return PrintExportJob::checkOptionalIntegerArray(argument, path, false);
}

HRESULT groupPathToVariant(const std::vector<std::int32_t>& path, VARIANT& result)
{
    VariantInit(&result);
    if (path.empty())
        return S_OK;
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(path.size()));
    if (!array)
        return E_OUTOFMEMORY;
    std::copy(path.begin(), path.end(), static_cast<LONG*>(array->pvData));
    result.vt = VT_ARRAY | VT_I4;
    result.parray = array;
    return S_OK;
}

HRESULT readDrillDownLevel(const VARIANT& argument, std::uint16_t& level)
{
    level = 0;
    if (isAbsentVariant(argument))
        return S_OK;
    if (!isIntegerVariant(argument))
        return DISP_E_TYPEMISMATCH;
    level = static_cast<std::uint16_t>(getIntegerFromVariant(argument) & 0xFFFF);
    return S_OK;
}

std::vector<std::int32_t> parseViewContext(std::wstring_view text)
{
    std::vector<std::int32_t> path;
    for (const std::wstring_view piece : splitText(text, L'-'))
        path.push_back(decimalOf(piece));
    return path;
}

HRESULT parseSubreportContext(std::wstring_view text, DSPageRequest& view)
{
    if (text.empty())
        return S_OK;
    // lead : name [: containing group path] : containing page : x-y
    constexpr std::size_t fewestFields = 4;
    const std::vector<std::wstring_view> fields = splitText(text, L':');
    if (fields.size() < fewestFields)
        return E_INVALIDARG;
    const bool hasGroupPath = fields.size() > fewestFields;
    const std::wstring_view page = fields[hasGroupPath ? 3 : 2];
    const std::vector<std::wstring_view> point = splitText(fields[hasGroupPath ? 4 : 3], L'-');
    if (point.size() < 2)
        return E_INVALIDARG;
    view.reportName = fields[1];
    view.containingGroupPath = hasGroupPath ? parseViewContext(fields[2]) : std::vector<std::int32_t>();
    view.containingPageNumber = decimalOf(page);
    view.xOffset = decimalOf(point[0]);
    view.yOffset = decimalOf(point[1]);
    return S_OK;
}

HRESULT parseViewRequest(std::wstring_view viewContext, std::wstring_view subreportContext, DSPageRequest& view)
{
    view.groupPath = parseViewContext(viewContext);
    return parseSubreportContext(subreportContext, view);
}

} // namespace zentyr
