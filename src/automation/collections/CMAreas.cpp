/*
 * Gives hosts the areas of a report by position or by code. A position indexes the list that
 * areasInOrder builds afresh for the call, while a code is matched straight against the report's
 * area pairs, so the two ways share no lookup. The document may have no report definition: the
 * count is then noCount, and Item and Parent answer E_POINTER. Codes are compared with their case,
 * and the whole text has to fit except after a group's prefix.
 */
#include "automation/collections/CMAreas.h"

#include "automation/collections/ReportLayout.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/com/VariantArguments.h"

#include <cwchar>

namespace zentyr {
namespace {

RDArea* areaOf(RDAreaPair* pair, bool header)
{
    return pair ? pair->getArea(header) : nullptr;
}

/// A group's header or footer: what follows "GH" or "GF" is read as a number as the C library reads one, and nothing
/// at all means the outermost group.
RDArea* groupAreaOfCode(const RDReportDefinition& report, std::wstring_view code)
{
    const bool header = code.starts_with(L"GH");
    if (!header && !code.starts_with(L"GF"))
        return nullptr;
    const std::wstring rest(code.substr(2));
    // "GH2" gives level 2 and the pair at index 1. Reading stops at the first character that is no
    // digit, so "GH2b" is also level 2, while "GHx" gives 0 and is refused below.
    const long level = rest.empty() ? 1 : std::wcstol(rest.c_str(), nullptr, 10);
    if (level < 1 || level > report.getGroupCount())
        return nullptr;
    return areaOf(report.getGroupAreaPair(static_cast<std::size_t>(level) - 1), header);
}

RDArea* areaOfCode(const RDReportDefinition& report, std::wstring_view code)
{
    const bool isMain = !report.isSubreport();
    if (code == L"RH" || code == L"RF")
        return areaOf(report.getReportAreaPair(), code == L"RH");
    if (code == L"PH" || code == L"PF")
        return isMain ? areaOf(report.getPageAreaPair(), code == L"PH") : nullptr;
    // Only the bare letter: "Da" goes on to the group codes and ends as null.
    if (code == L"D")
        return areaOf(report.getDetailArea(), true);
    return groupAreaOfCode(report, code);
}

} // namespace

CMAreas::CMAreas(RDReportDocument& document) : Collection(&document), m_document(&document) {}

std::int32_t CMAreas::getCount() const
{
    const RDReportDefinition* report = m_document->getReportDefinition();
    return report ? static_cast<std::int32_t>(areasInOrder(*report).size()) : noCount;
}

ComPtr<IDispatch> CMAreas::getItem(std::int32_t position) const
{
    // The caller has to keep the position within 1 to getCount(), and the document must have a
    // report.
    const std::vector<RDArea*> areas = areasInOrder(*m_document->getReportDefinition());
    return areas[static_cast<std::size_t>(position) - 1]->getProxyDispatch();
}

HRESULT CMAreas::findArea(const VARIANT& index, RDArea*& area) const
{
    const RDReportDefinition* report = m_document->getReportDefinition();
    if (!report)
        return E_POINTER;
    if (isIntegerVariant(index)) {
        std::int32_t position = 0;
        RETURN_IF_FAILED(readPosition(index, position));
        area = areasInOrder(*report)[static_cast<std::size_t>(position) - 1];
        return S_OK;
    }
    if (!isStringVariant(index))
        return DISP_E_TYPEMISMATCH;
    area = areaOfCode(*report, getStringFromVariant(index));
    return area ? S_OK : DISP_E_BADINDEX;
}

HRESULT CMAreas::get_Item(VARIANT index, IArea** result)
{
    return call(result, [&] {
        RDArea* area = nullptr;
        RETURN_IF_FAILED(findArea(index, area));
        return area->queryProxyInterface(__uuidof(IArea), reinterpret_cast<void**>(result));
    });
}

HRESULT CMAreas::get_Parent(IReport** report)
{
    return call(report, [&]() -> HRESULT {
        CMReport* owner = m_document->getReportDefinition() ? CMReport::of(*m_document) : nullptr;
        return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
    });
}

} // namespace zentyr
