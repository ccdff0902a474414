// The record, archive and legacy forms of a paragraph.
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/TextRecords.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Up to this version, a text that showed the page count did not grow.
constexpr FileVersion firstVersionGrowingAroundPageCount{8, 1};

// Null has two meanings here: the element is not a field element, or it is one whose field is
// gone. The kind is tested before the downcast, which itself checks nothing.
const RDFieldDefinition* fieldOf(const RDParagraphElement& element)
{
    return element.isFieldElement() ? static_cast<const RDFieldElement&>(element).getField() : nullptr;
}

/// Tags are not stored, and neither is what is left of a field that has gone.
bool isStored(const std::unique_ptr<RDParagraphElement>& element)
{
    return element && (element->isTextElement() || fieldOf(*element));
}

// The element must not be null, since it is dereferenced. Text elements and special fields of
// other types give false.
bool showsPageCount(const std::unique_ptr<RDParagraphElement>& element)
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(fieldOf(*element));
    return special && special->getType() == SpecialVarType::totalPageCount;
}

// Runs after the style is read from records or from the legacy form. Alignment by value type
// becomes left, and a multiple spacing of 0, which would leave lines without height, becomes
// single. Other values pass unchanged.
void repairLoadedStyle(ParagraphStyle& style)
{
    if (style.alignment == HorizontalAlignment::byValueType)
        style.alignment = HorizontalAlignment::left;
    if (style.lineSpacingType == LineSpacingType::multiple && style.lineSpacing == 0)
        style.lineSpacing = singleLineSpacing;
}

// Storing and loading share this one list, so their order cannot drift apart. The first line
// indent comes first here, but last of the three indents in the paragraph record.
Status transferStyle(CSArchive& archive, ParagraphStyle& style)
{
    return archive.transfer(style.firstLineIndent, style.leftIndent, style.rightIndent, asShort(style.alignment),
                            asShort(style.lineSpacingType), style.lineSpacing, asShort(style.readingOrder));
}

} // namespace

Status RDParagraph::writeRecords(CSRecordStream& stream) const
{
    // The counts must match what the loops below write, or the reader would run into the wrong
    // record. Hence the same isStored test: of five elements, one of them a field element without
    // its field, four are counted and four are written.
    const auto writeCounts = [&] {
        RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(m_tabStops.size()));
        return stream.writeCount<std::uint16_t>(std::ranges::count_if(m_elements, isStored));
    };
    RETURN_IF_ERROR(stream.writeRecord(TextRecord::paragraph, m_style.leftIndent, m_style.rightIndent,
                                       m_style.firstLineIndent, asCompact(m_style.alignment), writeCounts,
                                       asCompact(m_style.lineSpacingType), m_style.lineSpacing,
                                       asCompact(m_style.readingOrder)));
    for (const RDTabStop& stop : m_tabStops)
        RETURN_IF_ERROR(stop.writeRecords(stream));
    for (const auto& element : m_elements) {
        if (isStored(element))
            RETURN_IF_ERROR(element->writeRecords(stream));
    }
    return stream.writeRecord(TextRecord::paragraphEnd);
}

// `paragraph` is cleared first and set only after a complete read, so on any failure the caller
// holds null and never a half-read paragraph.
Status RDParagraph::readParagraph(CSRecordStream& stream, RDReportObject& owner,
                                  std::unique_ptr<RDParagraph>& paragraph)
{
    paragraph.reset();
    // The elements are read with the report, which readElement dereferences without a check, so an
    // owner without one is turned away here.
    if (!owner.getReportDefinition())
        return reportError(Status::notSupported);
    auto read = std::make_unique<RDParagraph>(owner.getReportDefinition());
    RETURN_IF_ERROR(read->readRecords(stream, owner));
    paragraph = std::move(read);
    return Status::ok;
}

Status RDParagraph::readRecords(CSRecordStream& stream, RDReportObject& owner)
{
    std::uint16_t tabCount = 0;
    std::uint16_t elementCount = 0;
    // The values must be named in the order in which writeRecords writes them, with both counts
    // between the alignment and the line spacing. The last three are read only if the record goes
    // on that far.
    RETURN_IF_ERROR(stream.readRecord(
        TextRecord::paragraph, m_style.leftIndent, m_style.rightIndent, m_style.firstLineIndent,
        asCompact(m_style.alignment), tabCount, elementCount,
        ifMore(asCompact(m_style.lineSpacingType), m_style.lineSpacing, asCompact(m_style.readingOrder))));
    repairLoadedStyle(m_style);

    for (; tabCount > 0; --tabCount) {
        RDTabStop stop;
        RETURN_IF_ERROR(stop.readRecords(stream));
        addTabStop(stop.kind, stop.position);
    }
    // All elements have to be in place before the step below, which searches them for a page
    // count.
    for (; elementCount > 0; --elementCount)
        RETURN_IF_ERROR(readElement(stream));

    const auto* document = stream.documentAs<RDReportDocument>();
    // The comparison is strict: a file of version 8.0 has the growth turned off, one of 8.1 does
    // not. When the stream belongs to no report document, nothing is changed.
    if (document && document->getFileVersion() < firstVersionGrowingAroundPageCount)
        stopGrowthAroundPageCount(owner);
    return stream.readRecord(TextRecord::paragraphEnd);
}

Status RDParagraph::readElement(CSRecordStream& stream)
{
    RecordHeader header;
    // The header is only peeked at, because the element reads the same record again, from its
    // start, in its own readRecords.
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    std::unique_ptr<RDParagraphElement> element;
    if (header.tag == TextRecord::text.tag)
        element = std::make_unique<RDTextElement>();
    else if (header.tag == TextRecord::field.tag)
        element = std::make_unique<RDFieldElement>();
    else
        return reportError(Status::notSupported);

    // The element reads its records to the end even if it is then dropped because its field was
    // not found. This leaves the stream at the next element, so the count in the paragraph record
    // still holds.
    RETURN_IF_ERROR(element->readRecords(stream, *m_report));
    if (isStored(element))
        appendElement(std::move(element));
    return Status::ok;
}

// Leaves the paragraph as it is, hence const, but changes the format of the owner, which must
// therefore be the object that shows this paragraph.
void RDParagraph::stopGrowthAroundPageCount(RDReportObject& owner) const
{
    if (owner.canGrow() && std::ranges::any_of(m_elements, showsPageCount))
        owner.getObjectFormat().canGrow = false;
}

// The elements come first here and the tab stops last, the reverse of the record form. Each
// element is preceded by its class, from which loadElement creates the right object.
Status RDParagraph::storeContents(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(std::ranges::count_if(m_elements, isStored)));
    for (const auto& element : m_elements) {
        if (!isStored(element))
            continue;
        RETURN_IF_ERROR(archive.writeClass(element->getRuntimeClass()));
        RETURN_IF_ERROR(element->storeContents(archive));
    }

    // transferStyle also serves loading and so takes a style it may change. The copy lets this
    // const method use it.
    ParagraphStyle style = m_style;
    RETURN_IF_ERROR(transferStyle(archive, style));
    return archive.write(
        listOf<std::uint16_t>(m_tabStops, [&](const RDTabStop& stop) { return stop.storeContents(archive); }));
}

Status RDParagraph::loadContents(CSArchive& archive, RDSection& section)
{
    m_report = section.getReportDefinition();
    std::size_t elementCount = 0;
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(elementCount));
    for (; elementCount > 0; --elementCount)
        RETURN_IF_ERROR(loadElement(archive, section));

    RETURN_IF_ERROR(transferStyle(archive, m_style));
    // The status is held back rather than returned at once, so that the stops are put in order of
    // position even if reading them failed partway.
    const Status status =
        archive.read(listOf<std::uint16_t>(m_tabStops, [&](RDTabStop& stop) { return stop.loadContents(archive); }));
    if (!std::ranges::is_sorted(m_tabStops, {}, &RDTabStop::position))
        std::ranges::sort(m_tabStops, {}, &RDTabStop::position);
    return status;
}

Status RDParagraph::loadElement(CSArchive& archive, RDSection& section)
{
    const RuntimeClass* kind = nullptr;
    RETURN_IF_ERROR(archive.readClass(kind));
    // The class is named by the archive, so it may be unknown or not a paragraph element at all.
    // Both cases end as a null element and are reported as invalid data.
    auto element = objectCast<RDParagraphElement>(kind ? kind->createObject() : nullptr);
    if (!element)
        return reportError(StreamError::invalidData);

    RETURN_IF_ERROR(element->loadContents(archive, section));
    if (isStored(element))
        addElement(std::move(element));
    return Status::ok;
}

// Only reads. The order is fixed by the legacy form: owner, elements, indents, tab stops and,
// last, the alignment. Line spacing and reading order are not part of it and keep the values they
// had.
Status RDParagraph::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(TextRecord::legacyVersion));
    RDReportObject* owner = nullptr;
    RETURN_IF_ERROR(archive.readObject(owner));
    m_report = owner ? owner->getReportDefinition() : nullptr;

    // The archive keeps the elements that are not taken, and the tab stops, of which the paragraph holds copies.
    std::vector<RDParagraphElement*> elements;
    RETURN_IF_ERROR(serializeObjects(archive, elements));
    for (RDParagraphElement* element : elements) {
        if (element && (element->isTextElement() || fieldOf(*element))) {
            // The archive has to give up the element before the unique_ptr takes it, or both would
            // delete it. If that fails, the method returns while the archive is still the sole
            // owner.
            RETURN_IF_ERROR(archive.adopt(*element));
            addElement(std::unique_ptr<RDParagraphElement>(element));
        }
    }
    RETURN_IF_ERROR(archive.read(m_style.leftIndent, m_style.rightIndent, m_style.firstLineIndent));

    std::vector<RDTabStop*> stops;
    RETURN_IF_ERROR(serializeObjects(archive, stops));
    // Kind and position are copied out, so the paragraph does not depend on the archive's stops
    // after loading. Null entries are skipped.
    for (const RDTabStop* stop : stops) {
        if (stop)
            addTabStop(stop->kind, stop->position);
    }
    RETURN_IF_ERROR(archive.read(asShort(m_style.alignment)));
    repairLoadedStyle(m_style);
    // No version is tested here, unlike in readRecords: each paragraph in the legacy form that has
    // an owner gets this treatment.
    if (owner)
        stopGrowthAroundPageCount(*owner);
    return Status::ok;
}

} // namespace zentyr
