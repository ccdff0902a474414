#include "model/areas/SectionKinds.h"

#include "model/areas/AreaMessages.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr SectionKind sectionKinds[] = {
    {AreaPairKind::report, true, 141, &RDReportHeaderSection::classRecord, L"ReportHeaderSection", L"ReportHeaderArea",
     AreaText::reportHeaderSection, AreaText::reportHeaderShort, AreaText::reportHeaderArea},
    {AreaPairKind::report, false, 143, &RDReportFooterSection::classRecord, L"ReportFooterSection", L"ReportFooterArea",
     AreaText::reportFooterSection, AreaText::reportFooterShort, AreaText::reportFooterArea},
    {AreaPairKind::page, true, 145, &RDPageHeaderSection::classRecord, L"PageHeaderSection", L"PageHeaderArea",
     AreaText::pageHeaderSection, AreaText::pageHeaderShort, AreaText::pageHeaderArea},
    {AreaPairKind::page, false, 147, &RDPageFooterSection::classRecord, L"PageFooterSection", L"PageFooterArea",
     AreaText::pageFooterSection, AreaText::pageFooterShort, AreaText::pageFooterArea},
    {AreaPairKind::detail, true, 149, &RDDetailSection::classRecord, L"DetailSection", L"DetailArea",
     AreaText::detailSection, AreaText::detailShort, AreaText::detailArea},
    {AreaPairKind::group, true, 151, &RDGroupHeaderSection::classRecord, L"GroupHeaderSection", L"GroupHeaderArea",
     AreaText::groupHeaderSection, AreaText::groupHeaderShort, AreaText::groupHeaderSection},
    {AreaPairKind::group, false, 153, &RDGroupFooterSection::classRecord, L"GroupFooterSection", L"GroupFooterArea",
     AreaText::groupFooterSection, AreaText::groupFooterShort, AreaText::groupFooterSection},
};

template <class Test>
const SectionKind* findKind(Test fits)
{
    const SectionKind* found = std::ranges::find_if(sectionKinds, fits);
    return found == std::end(sectionKinds) ? nullptr : found;
}

} // namespace

const SectionKind* findSectionKind(const RDAreaKey& key)
{
    const bool isHeader = key.isHeader || key.kind == AreaPairKind::detail;
    return findKind([&](const SectionKind& kind) { return kind.pairKind == key.kind && kind.isHeader == isHeader; });
}

const SectionKind* findSectionKind(std::uint16_t recordTag)
{
    return findKind([&](const SectionKind& kind) { return kind.recordTag == recordTag; });
}

} // namespace zentyr
