/*
 * Keeps an ordered list of sections under one set of options, and answers what the area shows and
 * how high it can get. Changes to the list or to the area's group number end in renumberSections,
 * which copies the area's key into the sections, so their keys need no care elsewhere. Heights are
 * bounds: where a formula decides, the minimum and the maximum assume opposite outcomes. Loading
 * needs the pair first, since report and field manager are reached through it or the stream's
 * document.
 */
#include "model/areas/RDArea.h"

#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/SectionKinds.h"
#include "support/collections/ArchivedLists.h"
#include "support/collections/Collections.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

// Holds only the area's own items. Key, options and sections follow as records of their own, up to
// the closing record with tag 139.
constexpr RecordType areaRecord = layoutRecord(138, LengthWidth::dword);

/// The height of sections that follow each other, where a run of underlaying ones lies beneath the run after it.
class StackedHeight
{
public:
    // Takes the sections from top to bottom. Underlaying 300, then flowing 200 and 50, make
    // max(300, 250) = 300; another underlaying 100 begins a new pair of runs, and the total is
    // 400.
    void add(Twips height, bool underlays)
    {
        if (!underlays) {
            m_flowRun += height;
            return;
        }
        // An underlaying section after flowing ones ends the current pair of runs: the higher run
        // is added and both start again from 0. Underlaying sections in a row do not get here, as
        // no flow lies between them.
        if (m_flowRun != 0)
            m_total += std::max(std::exchange(m_underlayRun, 0), std::exchange(m_flowRun, 0));
        // Neighbouring underlaying sections start at the same place, so the tallest counts and not
        // their sum.
        m_underlayRun = std::max<std::int64_t>(m_underlayRun, height);
    }

    // The last pair of runs is still open and is added here without being changed. The sum is kept
    // in 64 bits and limited to what a length can hold only at the end.
    Twips total() const { return saturatedLength(m_total + std::max(m_underlayRun, m_flowRun)); }

private:
    std::int64_t m_total = 0;
    std::int64_t m_underlayRun = 0;
    std::int64_t m_flowRun = 0;
};

// Gives 0 when there are no sections or all are always suppressed. A section that a formula may
// suppress still counts.
Twips tallestShown(const RDArea::Sections& sections)
{
    Twips tallest = 0;
    for (const auto& section : sections) {
        if (!section->getSectionOptions().isAlwaysSuppressed())
            tallest = std::max(tallest, section->getHeight());
    }
    return tallest;
}

} // namespace

RDArea::RDArea(const RDAreaKey& key, RDAreaPair& pair)
    : m_key(key), m_pair(&pair), m_options(key.kind, key.isHeader, false)
{
    // Now rather than on demand, so that the names are numbered in the order of making.
    uniqueName().get();
}

RDArea::~RDArea()
{
    // Done here and not left to the members' own destruction, so that the sections go while the
    // whole area, its XML tag included, still exists.
    deleteAll(m_sections);
}

// Place

void RDArea::setGroupNumber(std::uint16_t number)
{
    // Each section's key contains a copy of the area's, which would otherwise keep the old number.
    m_key.groupNumber = number;
    renumberSections();
}

RDReportDefinition* RDArea::getReportDefinition() const
{
    return m_pair ? m_pair->getReportDefinition() : nullptr;
}

ObjectDocument* RDArea::getDocument() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->getDocument() : nullptr;
}

bool RDArea::isMultiColumn() const
{
    return m_pair && m_pair->isMultiColumn();
}

// Sections

RDSection* RDArea::getSection(std::size_t index) const
{
    return index < m_sections.size() ? m_sections[index].get() : nullptr;
}

int RDArea::indexOfSection(const RDSection* section) const
{
    return indexOfObject(m_sections, section);
}

RDSection* RDArea::getNonUnderlaySection(std::size_t index) const
{
    for (const auto& section : m_sections) {
        // The index counts down only at sections that do not underlay, because && skips the second
        // test for the others. With A underlaying, then B and C, index 1 passes A uncounted, takes
        // B as 0 and gives C.
        if (!section->getSectionOptions().underlaySection && index-- == 0)
            return section.get();
    }
    return nullptr;
}

RDSection& RDArea::addSection(std::unique_ptr<RDSection> section)
{
    // Any index the section brought along is replaced by the one past the last.
    section->setSectionIndex(static_cast<std::uint16_t>(m_sections.size()));
    return insertSection(std::move(section));
}

RDSection& RDArea::insertSection(std::unique_ptr<RDSection> section)
{
    // Read before the section is moved into the list. The sections behind it shift by one place,
    // which renumberSections then writes into their keys.
    const std::uint16_t index = section->getSectionIndex();
    RDSection& inserted = *insertAt(m_sections, index, std::move(section));
    renumberSections();
    return inserted;
}

std::unique_ptr<RDSection> RDArea::removeSection(const RDSection& section, LoneSection lone)
{
    std::unique_ptr<RDSection> removed = takeObject(m_sections, &section);
    renumberSections();
    // Applies only when this call really took a section out and exactly one is left: going from
    // two sections to one moves the breaks, going from three to two does not.
    if (removed && m_sections.size() == 1 && lone == LoneSection::givesBreaks)
        takePageBreaksOf(*m_sections.front());
    return removed;
}

void RDArea::renumberSections()
{
    std::uint16_t index = 0;
    for (const auto& section : m_sections) {
        // The owner is set along with the key, so a section that comes from another area belongs
        // to this one as soon as it is inserted.
        section->m_area = this;
        section->m_key = {m_key, index++};
    }
}

void RDArea::takePageBreaksOf(RDSection& section)
{
    // A copy, which goes back to the section only if an option was taken from it.
    RDSectionOptions options = section.getSectionOptions();
    bool isTaken = false;
    for (const FormatPropertyId property : {FormatPropertyId::newPageBefore, FormatPropertyId::newPageAfter,
                                            FormatPropertyId::resetPageNAfter, FormatPropertyId::printAtBottomOfPage}) {
        // The area keeps a break of its own where the section has none to give.
        if (options.asksFor(property)) {
            m_options.takeOptionFrom(options, property);
            isTaken = true;
        }
    }
    // The read-only switch is taken over even when no break was, and replaces the area's own value
    // in both directions.
    m_options.readOnly = options.readOnly;
    // Given its options again, the section would make its formulas anew, after all the report's others.
    if (isTaken)
        section.setSectionOptions(options);
}

RDReportObject* RDArea::findObject(const ObjectTest& fits) const
{
    for (const auto& section : m_sections) {
        if (RDReportObject* object = section->findObject(fits))
            return object;
    }
    return nullptr;
}

void RDArea::collectFieldReferences(FieldCollector& collector, bool includeSections) const
{
    m_options.collectFieldReferences(collector);
    if (!includeSections)
        return;
    for (const auto& section : m_sections)
        section->collectFieldReferences(collector);
}

// Options

void RDArea::setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property)
{
    m_options.setConditionFormula(formula, property);
}

bool RDArea::decidesBreakBefore(const RDSection& first) const
{
    constexpr FormatPropertyId breakBefore = FormatPropertyId::newPageBefore;
    // The area's formula must be active, while for the section having a formula at all is enough
    // to rule the area's out.
    return m_options.hasActiveFormula(breakBefore) && !first.getSectionOptions().hasFormula(breakBefore);
}

RDFormulaFieldDefinition* RDArea::getConditionFormula(FormatPropertyId property) const
{
    return m_options.getConditionFormula(property);
}

bool RDArea::isSuppressed() const
{
    const auto isAlwaysSuppressed = [](const auto& section) {
        return section->getSectionOptions().isAlwaysSuppressed();
    };
    // An area without sections counts as suppressed, since all_of is true for an empty list. The
    // footer of the details is such an area.
    return m_options.isAlwaysSuppressed() || std::ranges::all_of(m_sections, isAlwaysSuppressed);
}

bool RDArea::isShownNotHidden() const
{
    // An active formula leaves the outcome open until there is a record, so the answer is then
    // false even if the switch says shown. This is therefore not the opposite of being always
    // hidden.
    return m_options.showArea && !m_options.hasActiveFormula(FormatPropertyId::showArea);
}

/// Such a page footer shows one of its sections at a time, and so needs only the room of the tallest.
bool RDArea::reservesMinimumHeight() const
{
    return m_key.kind == AreaPairKind::page && !m_key.isHeader && m_options.reserveMinimumPageFooter;
}

Twips RDArea::getMinimumHeight() const
{
    // If a formula may suppress the area, nothing is certain to print, and the lower bound is 0.
    if (!m_options.visible || m_options.hasActiveSuppressFormula())
        return 0;
    if (reservesMinimumHeight())
        return tallestShown(m_sections);

    StackedHeight height;
    for (const auto& section : m_sections) {
        const RDSectionOptions& options = section->getSectionOptions();
        // Underlaying can only make the stack shorter, so a section that merely may underlay is
        // taken to do so. With such a section of 200 above a plain one of 300, this gives 300,
        // while getMaximumHeight can give 500.
        const bool mayUnderlay = options.underlaySection || options.hasFormula(FormatPropertyId::underlaySection);
        // A section whose visibility a formula decides may be missing, so it adds nothing to the
        // minimum.
        if (options.visible && !options.hasFormula(FormatPropertyId::sectionVisibility))
            height.add(section->getHeight(), mayUnderlay);
    }
    return height.total();
}

Twips RDArea::getMaximumHeight() const
{
    if (m_options.isAlwaysSuppressed())
        return 0;
    if (reservesMinimumHeight())
        return tallestShown(m_sections);

    StackedHeight height;
    for (const auto& section : m_sections) {
        const RDSectionOptions& options = section->getSectionOptions();
        // The reverse of the minimum: a section that a formula could still make flow is counted as
        // flowing, and below it only one that is certain to be suppressed is left out.
        const bool mustUnderlay =
            options.underlaySection && !options.hasActiveFormula(FormatPropertyId::underlaySection);
        if (!options.isAlwaysSuppressed())
            height.add(section->getHeight(), mustUnderlay);
    }
    return height.total();
}

// Names

std::wstring RDArea::getDisplayName() const
{
    // With several sections, or none, the name comes from the table of kinds, with the group
    // number counted from 1.
    if (m_sections.size() == 1)
        return m_sections.front()->getDisplayName();
    const SectionKind* kind = findSectionKind(m_key);
    return kind ? formatMessageText(kind->areaName, m_key.groupNumber + 1, L"") : std::wstring();
}

std::wstring RDArea::getBaseName() const
{
    // The footer of the details gets its name here, before the table is asked.
    if (m_key.kind == AreaPairKind::detail && !m_key.isHeader)
        return L"DetailFooter";
    const SectionKind* kind = findSectionKind(m_key);
    return std::wstring(kind ? kind->areaBaseName : L"Area");
}

void RDArea::assignXmlTagName()
{
    // The report is used without a test, so the area must already belong to a pair that has one.
    nameXmlTag(m_xmlTag, *getReportDefinition(), getDisplayName(), L"FormattedArea");
    if (m_key.kind == AreaPairKind::page)
        m_xmlTag.setSkipped(true);
}

// Stored forms

Status RDArea::writeRecords(CSRecordStream& stream) const
{
    // The section count comes before the sections because readRecords needs it to know how many to
    // read. Any change of order here must be made there too.
    RETURN_IF_ERROR(stream.writeRecord(
        areaRecord, m_extraValue, [&] { return stream.writeCount<std::uint16_t>(m_sections.size()); },
        [&] { return writeNameItems(stream); }, [&] { return m_xmlTag.writeRecords(stream); }, m_xmlOption));
    RETURN_IF_ERROR(m_key.writeRecords(stream));
    RETURN_IF_ERROR(m_options.writeRecords(stream));
    for (const auto& section : m_sections)
        RETURN_IF_ERROR(section->writeRecords(stream));
    return stream.writeRecord(closingRecordOf(areaRecord.tag));
}

Status RDArea::readArea(CSRecordStream& stream, RDAreaPair& pair, std::unique_ptr<RDArea>& area)
{
    area.reset();
    auto loaded = std::make_unique<RDArea>();
    // The pair is set before reading, so that sections read into the area can already reach the
    // report through it. `area` stays null unless everything was read.
    loaded->m_pair = &pair;
    RETURN_IF_ERROR(loaded->readRecords(stream));
    area = std::move(loaded);
    return Status::ok;
}

Status RDArea::readRecords(CSRecordStream& stream)
{
    std::uint16_t sectionCount = 0;
    // The items in ifMore are read only if the record goes on after the count; otherwise they keep
    // their defaults.
    RETURN_IF_ERROR(stream.readRecord(
        areaRecord, m_extraValue, sectionCount,
        ifMore([&] { return readNameItems(stream); }, [&] { return m_xmlTag.readRecords(stream); }, m_xmlOption)));

    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    RETURN_IF_ERROR(m_key.readRecords(stream));
    RETURN_IF_ERROR(m_options.readRecords(stream, *fields));
    // Each pass adds one section or returns, so the loop ends. insertSection puts each at its
    // stored index, and renumbering then closes any doubt about the keys.
    while (m_sections.size() < sectionCount) {
        std::unique_ptr<RDSection> section;
        RETURN_IF_ERROR(RDSection::readSection(stream, *this, section));
        insertSection(std::move(section));
    }
    return stream.readRecord(closingRecordOf(areaRecord.tag));
}

Status RDArea::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(RDNamedObjectWithProxy::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RETURN_IF_ERROR(m_options.serialize(archive));
    RETURN_IF_ERROR(archive.readObject(m_pair));
    RETURN_IF_ERROR(m_key.load(archive));

    const Status status = serializeObjects(archive, m_sections);
    // Comes before the status is looked at, so that a failed load leaves no null entry either: the
    // other methods use the entries without testing them.
    std::erase(m_sections, nullptr);
    RETURN_IF_ERROR(status);
    // Must come before renumberSections, which overwrites the loaded keys with the area's; after
    // it the comparison could no longer tell a section of the wrong kind.
    for (const auto& section : m_sections) {
        if (findSectionKind(section->getKey()) != findSectionKind(m_key))
            return reportInvalidLayout();
    }
    renumberSections();
    return archive.read(m_extraValue);
}

Status RDArea::writeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(m_extraValue));
    RETURN_IF_ERROR(m_options.storeToArchive(archive));
    RETURN_IF_ERROR(m_xmlTag.store(archive));
    RETURN_IF_ERROR(archive.write(m_xmlOption));
    // The name too, so that an area made again from its copy answers to the name it had.
    return writeName(archive);
}

Status RDArea::readFromArchive(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.read(m_extraValue));
    // The formulas are found through the report's field manager, so the area must be back in its
    // pair before its snapshot is loaded.
    RETURN_IF_ERROR(m_options.loadFromArchive(archive, *getReportDefinition()->getFieldManager()));
    RETURN_IF_ERROR(m_xmlTag.load(archive));
    RETURN_IF_ERROR(archive.read(m_xmlOption));
    return readName(archive);
}

} // namespace zentyr
