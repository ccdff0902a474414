/*
 * Builds the header and footer of one level, passes sections on to the area they belong to, and
 * stores both areas with the pair's key. Most methods use both areas without testing them, so a
 * pair must be complete, by createAreas or by a successful load, before it is used. The details
 * are the exception throughout: their footer exists but has no sections, so requests go to the
 * header. The derived kinds add names and their own stored items through hooks that the common
 * reading and writing call at fixed points.
 */
#include "model/areas/RDAreaPair.h"

#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/areas/LayoutStorage.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

struct PairRecord
{
    AreaPairKind kind;
    std::uint16_t tag;
    const RuntimeClass* runtimeClass;
};

// Looked up by kind when writing and by tag when reading. The tags are two apart because the
// number after each belongs to its closing record: 130 opens a report pair and 131 closes it.
constexpr PairRecord pairRecords[] = {
    {AreaPairKind::report, 130, &RDReportAreaPair::classRecord},
    {AreaPairKind::page, 132, &RDPageAreaPair::classRecord},
    {AreaPairKind::detail, 134, &RDDetailArea::classRecord},
    {AreaPairKind::group, 136, &RDGroupAreaPair::classRecord},
};

} // namespace

RDAreaPair::RDAreaPair(const RDAreaPairKey& key, RDReportDefinition& report) : m_key(key), m_report(&report)
{
    // The areas must exist before the sections, which are created for a given area.
    createAreas();
    m_header->addSection(RDSection::create(*m_header, 0));
    if (key.kind != AreaPairKind::detail)
        m_footer->addSection(RDSection::create(*m_footer, 0));
}

RDAreaPair::~RDAreaPair()
{
    // Dependents are told while both areas still exist, and only then are the areas destroyed, the
    // header first.
    notifyDependents(Notice::senderDestroyed);
    m_header.reset();
    m_footer.reset();
}

void RDAreaPair::createAreas()
{
    // Makes only the area that is missing, so an existing one and its sections stay as they are.
    if (!m_header)
        m_header = std::make_unique<RDArea>(RDAreaKey{m_key, true}, *this);
    if (!m_footer)
        m_footer = std::make_unique<RDArea>(RDAreaKey{m_key, false}, *this);
}

// Areas and sections

std::unique_ptr<RDSection> RDAreaPair::createSection(bool header, std::uint16_t index) const
{
    // For the details the header is taken whatever was asked: createSection(false, 0) makes a
    // section for the header.
    RDArea* area = getArea(header || m_key.kind == AreaPairKind::detail);
    return area ? RDSection::create(*area, index) : nullptr;
}

RDSection& RDAreaPair::addSection(std::unique_ptr<RDSection> section)
{
    // The section's own key chooses the area, so its header flag must be right before it is passed
    // in.
    RDArea* area = getArea(section->isHeader());
    return area->addSection(std::move(section));
}

RDSection& RDAreaPair::insertSection(std::unique_ptr<RDSection> section)
{
    RDArea* area = getArea(section->isHeader());
    return area->insertSection(std::move(section));
}

std::unique_ptr<RDSection> RDAreaPair::removeSection(const RDSection& section)
{
    // Uses the default of RDArea::removeSection, so a section left alone gives its page breaks to
    // the area.
    return getArea(section.isHeader())->removeSection(section);
}

const RDSection* RDAreaPair::getFirstSection() const
{
    // Tests for missing areas, unlike the searches below, and goes on to the footer when the
    // header has no sections.
    for (const RDArea* area : {m_header.get(), m_footer.get()}) {
        if (area && area->getSectionCount() > 0)
            return area->getSection(0);
    }
    return nullptr;
}

RDReportObject* RDAreaPair::findObject(const ObjectTest& fits) const
{
    RDReportObject* object = m_header->findObject(fits);
    return object ? object : m_footer->findObject(fits);
}

void RDAreaPair::collectFieldReferences(FieldCollector& collector, bool includeSections) const
{
    m_header->collectFieldReferences(collector, includeSections);
    m_footer->collectFieldReferences(collector, includeSections);
}

bool RDAreaPair::holdsForAreas(bool (RDArea::*test)() const) const
{
    // For the details only the header is asked, as their footer has no sections that could answer.
    // std::invoke calls the member through the owning pointer.
    return std::invoke(test, m_header) && (m_key.kind == AreaPairKind::detail || std::invoke(test, m_footer));
}

bool RDAreaPair::isHiddenForDrillDown() const
{
    // The pair as a whole must not show, yet at least one area must be hidden rather than
    // suppressed. If both areas are suppressed, the answer is false, as there is nothing to drill
    // down to.
    return isHiddenOrSuppressed() && (m_header->isHiddenWithContent() || m_footer->isHiddenWithContent());
}

void RDAreaPair::assignXmlTagName()
{
    nameXmlTag(m_xmlTag, *m_report, getDisplayName(), L"FormattedAreaPair");
    if (m_key.kind == AreaPairKind::page)
        m_xmlTag.setSkipped(true);
}

// Stored forms

Status RDAreaPair::writeRecords(CSRecordStream& stream) const
{
    // A kind that is not in the table ends with notSupported before anything is written.
    const PairRecord* record = std::ranges::find(pairRecords, m_key.kind, &PairRecord::kind);
    if (record == std::end(pairRecords))
        return Status::notSupported;

    RETURN_IF_ERROR(stream.writeRecord(
        layoutRecord(record->tag), [&] { return writeKindItems(stream); },
        [&] { return m_xmlTag.writeRecords(stream); }));
    RETURN_IF_ERROR(m_key.writeRecords(stream));
    RETURN_IF_ERROR(m_header->writeRecords(stream));
    RETURN_IF_ERROR(m_footer->writeRecords(stream));
    RETURN_IF_ERROR(writeKindRecords(stream));
    return stream.writeRecord(closingRecordOf(record->tag));
}

Status RDAreaPair::readAreaPair(CSRecordStream& stream, std::unique_ptr<RDAreaPair>& pair)
{
    pair.reset();
    RecordHeader header;
    RETURN_IF_ERROR(stream.readRecordHeader(header));
    const PairRecord* record = std::ranges::find(pairRecords, header.tag, &PairRecord::tag);
    if (record == std::end(pairRecords))
        return Status::notSupported;

    // The tag alone decides the class. The record opened by readRecordHeader is still open here;
    // readRecords reads its items and closes it.
    auto loaded = objectCast<RDAreaPair>(record->runtimeClass->createObject());
    RETURN_IF_ERROR(loaded->readRecords(stream));
    RETURN_IF_ERROR(stream.readRecord(closingRecordOf(record->tag)));
    // Handed over only after the closing record was read, so after any failure `pair` is null.
    pair = std::move(loaded);
    return Status::ok;
}

/// From inside the kind's record up to its closing record.
Status RDAreaPair::readRecords(CSRecordStream& stream)
{
    // Taken before the key is read over it: until then the key holds the kind that the object was
    // made with, and checkLoadedAreas compares the two.
    const AreaPairKind kind = m_key.kind;
    RETURN_IF_ERROR(readKindItems(stream));
    RETURN_IF_ERROR(stream.read(ifMore([&] { return m_xmlTag.readRecords(stream); })));
    RETURN_IF_ERROR(stream.closeRecord());

    // The report is not in the stream but comes from its document. It is set before the areas are
    // read, as they reach it through this pair.
    RETURN_IF_ERROR(reportOf(stream.getDocument(), m_report));
    RETURN_IF_ERROR(m_key.readRecords(stream));
    RETURN_IF_ERROR(RDArea::readArea(stream, *this, m_header));
    RETURN_IF_ERROR(RDArea::readArea(stream, *this, m_footer));
    RETURN_IF_ERROR(checkLoadedAreas(kind));
    // An area has at least one section, but for the footer of the details, which has none.
    if (m_header->sections().empty() || m_footer->sections().empty() != (kind == AreaPairKind::detail))
        return reportInvalidLayout();
    return readKindRecords(stream);
}

/// Everything that uses a pair relies on its class, its key and its areas telling the same story.
Status RDAreaPair::checkLoadedAreas(AreaPairKind kind) const
{
    // An area must also point back to this very pair, not just to one of the same kind.
    const auto fits = [this](const RDArea* area, bool isHeader) {
        return area && area->getAreaPair() == this && area->getAreaPairKind() == m_key.kind &&
               area->isHeader() == isHeader;
    };
    const bool isSound = m_report && m_key.kind == kind && fits(m_header.get(), true) && fits(m_footer.get(), false);
    return isSound ? Status::ok : reportInvalidLayout();
}

Status RDAreaPair::serialize(CSArchive& archive)
{
    // As in readRecords, kept from before m_key.load replaces it.
    const AreaPairKind kind = m_key.kind;
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RETURN_IF_ERROR(archive.readObject(m_report));
    RETURN_IF_ERROR(m_key.load(archive));
    RETURN_IF_ERROR(archive.readObject(m_header));
    RETURN_IF_ERROR(archive.readObject(m_footer));
    // An area first met through one of its sections (as a cross-tab's summary in the field manager reaches the
    // cross-tab's section) is still being read, and has no pair yet: the report's reader checks the pair again once
    // all of its layout is read.
    const auto isBeingRead = [](const RDArea* area) { return area && !area->getAreaPair(); };
    // RDArea::serialize reads the area's pair before its key, so an area without a pair has no
    // loaded key to compare either. Only the report and the pair's own kind can be checked at this
    // point.
    if (isBeingRead(m_header.get()) || isBeingRead(m_footer.get())) {
        if (!m_report || m_key.kind != kind)
            return reportInvalidLayout();
    } else {
        RETURN_IF_ERROR(checkLoadedAreas(kind));
    }
    return loadLegacyKindPart(archive);
}

Status RDAreaPair::loadLegacyKindPart(CSArchive& archive)
{
    // Kinds without an older part of their own still have a version word here, which must be
    // consumed to keep the archive in step.
    return archive.readLegacyVersion(layoutArchiveVersion);
}

// The kinds

std::wstring RDPageAreaPair::getShortName() const
{
    return loadString(AreaText::pagePairShort);
}

std::wstring RDPageAreaPair::getLongName() const
{
    return loadString(AreaText::pagePair);
}

std::wstring RDReportAreaPair::getShortName() const
{
    return loadString(AreaText::reportPairShort);
}

std::wstring RDReportAreaPair::getLongName() const
{
    return loadString(AreaText::reportPair);
}

bool RDDetailArea::isMultiColumn() const
{
    return m_report->settings().reportKind != ReportKind::columnar;
}

std::wstring RDDetailArea::getShortName() const
{
    return loadString(AreaText::detailPairShort);
}

std::wstring RDDetailArea::getLongName() const
{
    return loadString(AreaText::detailPair);
}

Status RDDetailArea::writeKindItems(CSRecordStream& stream) const
{
    return stream.write(m_copiesToPrint);
}

Status RDDetailArea::readKindItems(CSRecordStream& stream)
{
    return stream.read(m_copiesToPrint);
}

Status RDDetailArea::loadLegacyKindPart(CSArchive& archive)
{
    bool hasCopies = false;
    // Only the second version stores the number of copies: after 0x0501 it is read, after 0x0500
    // the member keeps the value it had.
    RETURN_IF_ERROR(readEitherLayoutVersion(archive, hasCopies));
    return hasCopies ? archive.read(m_copiesToPrint) : Status::ok;
}

} // namespace zentyr
