/*
 * Serves two collections with one class: all sections of a report, or those of one area when an
 * area was given. Lookups turn an index into a position from 1, which sectionAt then reads from
 * the matching list. Text is tried as a name first, then as a code or as letters, depending on the
 * case of its first character. Add and Delete refuse a busy document, change the report definition
 * and then record the change in the document's history. An area that has gone, or a document
 * without a report, gives E_POINTER, or noCount for the count.
 */
#include "automation/collections/CMSections.h"

#include "automation/AutomationMessages.h"
#include "automation/collections/ReportLayout.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr std::int32_t notFound = -1;
/// An insertion place that appends.
constexpr std::int32_t atEnd = -1;

std::int32_t positionOf(const std::vector<RDSection*>& sections, const RDSection* section)
{
    const auto found = std::ranges::find(sections, section);
    return found == sections.end() ? notFound : static_cast<std::int32_t>(found - sections.begin()) + 1;
}

std::vector<RDSection*> sectionsOf(const RDArea& area)
{
    std::vector<RDSection*> sections;
    for (const std::unique_ptr<RDSection>& section : area.sections())
        sections.push_back(section.get());
    return sections;
}

/// The first whose name equals the text; case counts unless `flags` say otherwise.
std::int32_t positionOfName(const std::vector<RDSection*>& sections, std::wstring_view name, DWORD flags)
{
    for (std::size_t index = 0; index < sections.size(); ++index) {
        if (compareStringsEx(flags, sections[index]->getName(), name) == CSTR_EQUAL)
            return static_cast<std::int32_t>(index) + 1;
    }
    return notFound;
}

} // namespace

CMSections::CMSections(RDReportDocument& document, IArea* area)
    : Collection(&document), m_document(&document), m_area(area)
{}

RDArea* CMSections::area() const
{
    return getProxiedObject<RDArea>(m_area.get());
}

std::int32_t CMSections::getCount() const
{
    if (isAreaCollection()) {
        const RDArea* owner = area();
        return owner ? static_cast<std::int32_t>(owner->getSectionCount()) : noCount;
    }
    const RDReportDefinition* report = m_document->getReportDefinition();
    return report ? static_cast<std::int32_t>(report->sectionOrder().size()) : noCount;
}

RDSection* CMSections::sectionAt(std::int32_t position) const
{
    // Position 1 is index 0. A position must have passed findPosition or a test against getCount()
    // first, as 0 would wrap round to a huge index.
    const auto index = static_cast<std::size_t>(position) - 1;
    return isAreaCollection() ? area()->getSection(index) : m_document->getReportDefinition()->getSectionAt(index);
}

ComPtr<IDispatch> CMSections::getItem(std::int32_t position) const
{
    return sectionAt(position)->getProxyDispatch();
}

HRESULT CMSections::findPosition(const VARIANT& index, std::int32_t& position) const
{
    const RDReportDefinition* report = m_document->getReportDefinition();
    const RDArea* owner = area();
    // Only the owner of this kind of collection has to exist: the area for an area's, the report
    // for the report's.
    if (isAreaCollection() ? !owner : !report)
        return E_POINTER;

    if (isIntegerVariant(index)) {
        position = getIntegerFromVariant(index);
    } else if (isStringVariant(index)) {
        const std::wstring text = getStringFromVariant(index);
        if (text.empty())
            return DISP_E_BADINDEX;
        const std::vector<RDSection*> sections = owner ? sectionsOf(*owner) : report->sectionOrder();
        // A name wins over a code or letters of the same text. The report's collection compares
        // names with case, an area's without.
        position = positionOfName(sections, text, owner ? NORM_IGNORECASE : 0);
        // "GH1b" starts with a capital and is read as a code; "b" goes to the branch below and is
        // read as letters.
        if (position == notFound && !isLowerCaseLetter(text.front())) {
            // Within an area, a code names one of its own sections or none: never another area's.
            const RDSection* coded = findSectionByCodeName(owner ? *owner->getReportDefinition() : *report, text);
            // A code that names no section gives null, which is not in the list, so the position
            // stays notFound and fails the range test at the end.
            position = positionOf(sections, coded);
        } else if (position == notFound) {
            if (!owner)
                return DISP_E_BADINDEX;
            // "b" gives 2. Text with anything but a to z gives -1, again refused at the end.
            position = sectionLettersToNumber(text);
        }
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return position >= 1 && position <= getCount() ? S_OK : DISP_E_BADINDEX;
}

HRESULT CMSections::get_Item(VARIANT index, ISection** result)
{
    return call(result, [&] {
        std::int32_t position = 0;
        RETURN_IF_FAILED(findPosition(index, position));
        return sectionAt(position)->queryProxyInterface(__uuidof(ISection), reinterpret_cast<void**>(result));
    });
}

HRESULT CMSections::get_Parent(IDispatch** parent)
{
    return call(parent, [&]() -> HRESULT {
        if (isAreaCollection())
            return area() ? m_area->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(parent)) : E_POINTER;
        CMReport* report = m_document->getReportDefinition() ? CMReport::of(*m_document) : nullptr;
        return report ? report->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(parent)) : E_POINTER;
    });
}

// The place is the number of sections that stay before the new one. With three sections, 0 puts it
// first, 3 or -1 or no index puts it last, and 4 is refused.
HRESULT CMSections::readInsertionPlace(const VARIANT& index, const RDArea& owner, std::size_t& place) const
{
    const auto count = static_cast<std::int32_t>(owner.getSectionCount());
    std::int32_t position = count;
    if (isAbsentVariant(index)) {
        position = count;
    } else if (isIntegerVariant(index)) {
        position = getIntegerFromVariant(index);
        if (position == atEnd)
            position = count;
        else if (position < 0 || position > count)
            return E_INVALIDARG;
    } else if (isStringVariant(index)) {
        const std::wstring text = getStringFromVariant(index);
        // A name matches without case and puts the new section after the one it names. Text that
        // is empty, or neither a name nor lower-case at its start, leaves the position at the
        // count and so appends.
        const std::int32_t named = text.empty() ? notFound : positionOfName(sectionsOf(owner), text, NORM_IGNORECASE);
        if (named != notFound) {
            position = named;
        } else if (!text.empty() && isLowerCaseLetter(text.front())) {
            // In an area of three, "b" gives place 2 and "d" gives 4, an error. Text such as "b2"
            // gives notFound and appends.
            const int after = sectionLettersToNumber(text);
            if (after > count)
                return E_INVALIDARG;
            position = after == notFound ? count : after;
        }
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    place = static_cast<std::size_t>(position);
    return S_OK;
}

HRESULT CMSections::Add(VARIANT index, ISection** result)
{
    return call(result, [&]() -> HRESULT {
        if (m_document->isBusy())
            return E_ACCESSDENIED;
        RDReportDefinition* report = m_document->getReportDefinition();
        if (!isAreaCollection())
            return report ? E_INVALIDARG : E_POINTER;
        RDArea* owner = area();
        if (!owner)
            return E_POINTER;
        std::size_t place = 0;
        RETURN_IF_FAILED(readInsertionPlace(index, *owner, place));

        std::unique_ptr<RDSection> made = RDSection::create(*owner, static_cast<std::uint16_t>(place));
        if (!made)
            return E_OUTOFMEMORY;
        // The report takes ownership here; the reference serves for the proxy and, if that fails,
        // for taking the section out again.
        RDSection& section = owner->getReportDefinition()->insertSection(std::move(made));
        const HRESULT proxied = section.queryProxyInterface(__uuidof(ISection), reinterpret_cast<void**>(result));
        if (FAILED(proxied)) {
            // A section that nobody can reach does not stay.
            owner->getReportDefinition()->deleteSection(section, true);
            return proxied;
        }
        const HRESULT recorded = recordChangeInHistory(*m_document, __uuidof(ISections));
        // No result goes out with an error: the temporary takes over the reference in result and
        // releases it at once, leaving null.
        if (FAILED(recorded))
            ComPtr<ISection>::adopt(std::exchange(*result, nullptr));
        return recorded;
    });
}

HRESULT CMSections::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        if (m_document->isBusy())
            return E_ACCESSDENIED;
        const RDReportDefinition* report = m_document->getReportDefinition();
        if (isAreaCollection() ? !area() : !report)
            return E_POINTER;
        std::int32_t position = 0;
        // Every lookup error becomes E_INVALIDARG here, where Item passes it on as it is.
        if (FAILED(findPosition(index, position)))
            return E_INVALIDARG;
        RDSection& section = *sectionAt(position);
        // The count is that of the section's own area, also when the index came from the report's
        // collection.
        if (section.getArea()->getSectionCount() == 1)
            return AutomationText::invalidSection;
        section.getReportDefinition()->deleteSection(section, true);
        return recordChangeInHistory(*m_document, __uuidof(ISections));
    });
}

} // namespace zentyr
