// The stored forms of a text object.
#include "model/objects/text/RDTextObject.h"

#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/TextFormatter.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// Archives of this version carry two more items at their end, the blank line flag and the line
// limit, which serialize reads last.
constexpr std::uint16_t legacyVersionWithLineOptions = 0x0501;

} // namespace

// Report files

Status RDTextObject::writeRecords(CSRecordStream& stream) const
{
    // The order is body, parts, heading, end, and readTextObject expects the same. A record added
    // here needs its counterpart there.
    RETURN_IF_ERROR(writeBody(stream));
    RETURN_IF_ERROR(writePartRecords(stream));
    RETURN_IF_ERROR(writeHeadingRecord(stream));
    return stream.writeRecord(ObjectFileRecord::textEnd);
}

Status RDTextObject::writeBody(CSRecordStream& stream) const
{
    // The record of the base class is nested at the front. The count written here tells the reader
    // how many paragraphs follow outside this record, and the heading flag has to stay last
    // because readBody takes it from there.
    return stream.writeRecord(
        ObjectFileRecord::text, [&] { return RDReportObject::writeRecords(stream); }, unused<std::uint16_t>(),
        asWord(m_settings.suppressIfDuplicated), asWord(m_settings.suppressEmbeddedFieldBlankLines),
        m_settings.maxNumberOfLines, [&] { return stream.writeCount<std::uint16_t>(paragraphs().size()); },
        m_settings.reserved, asWord(isFieldHeading()));
}

Status RDTextObject::writePartRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(RDReportObject::writePartRecords(stream));
    for (const auto& paragraph : paragraphs())
        RETURN_IF_ERROR(paragraph->writeRecords(stream));
    return Status::ok;
}

Status RDTextObject::readTextObject(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    // The caller's pointer is cleared first and set after the end record has been read, so a
    // failure in between leaves it null.
    object.reset();
    auto text = std::make_unique<RDTextObject>();
    Body body;
    RETURN_IF_ERROR(text->readBody(stream, body));

    // Only the last item of the record tells that the text is a heading.
    if (body.isHeading) {
        // The object's class cannot change once it exists, so a heading is built anew and takes
        // over what readBody has already read. The settings belong to RDTextObject and are copied
        // separately. The body is a local and remains valid for the new object.
        std::unique_ptr<RDTextObject> heading = std::make_unique<RDFieldHeadingObject>();
        heading->takeRecordsFrom(*text, stream);
        heading->m_settings = text->m_settings;
        text = std::move(heading);
    }

    RETURN_IF_ERROR(text->readContentRecords(stream, section, body));
    RETURN_IF_ERROR(text->readHeadingRecord(stream));
    RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::textEnd));
    object = std::move(text);
    return Status::ok;
}

Status RDTextObject::readBody(CSRecordStream& stream, Body& body)
{
    // The items must match writeBody one for one. The last two are read if the record still has
    // data, so a shorter record leaves the reserved value and the heading flag as they were.
    return stream.readRecord(
        ObjectFileRecord::text, [&] { return RDReportObject::readRecords(stream); }, unused<std::uint16_t>(),
        asWord(m_settings.suppressIfDuplicated), asWord(m_settings.suppressEmbeddedFieldBlankLines),
        m_settings.maxNumberOfLines, body.paragraphCount, ifMore(m_settings.reserved, asWord(body.isHeading)));
}

Status RDTextObject::readContentRecords(CSRecordStream& stream, RDSection& section, const Body& body)
{
    RETURN_IF_ERROR(readPartRecords(stream, section));
    // The temporary reference ends with this statement, so from here on the list lives through the
    // reference held in m_content.
    attachContent(makeRef<RDParagraphList>().get());
    // The count from the body is the sole sign of where the paragraphs end. A wrong count would
    // make the next read meet a record that it does not expect.
    for (std::size_t i = 0; i < body.paragraphCount; ++i) {
        std::unique_ptr<RDParagraph> paragraph;
        RETURN_IF_ERROR(RDParagraph::readParagraph(stream, *this, paragraph));
        m_content->appendParagraph(std::move(paragraph));
    }
    return Status::ok;
}

// Older report files

Status RDTextObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // The version decides which items follow, so an unknown one is refused before any content is
    // read.
    if (version != ObjectFileRecord::legacyVersion && version != legacyVersionWithLineOptions)
        return StreamError::badVersion;

    attachContent(makeRef<RDParagraphList>().get());
    RETURN_IF_ERROR(m_content->serialize(archive));
    RETURN_IF_ERROR(archive.read(unused<std::uint16_t>(), asWord(m_settings.suppressIfDuplicated)));
    // The older layout ends here, and the line limit and the blank line flag keep the values they
    // had.
    if (version != legacyVersionWithLineOptions)
        return Status::ok;
    return archive.read(asWord(m_settings.suppressEmbeddedFieldBlankLines), m_settings.maxNumberOfLines);
}

// Copies

Status RDTextObject::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDReportObject::store(archive));
    // A text without content writes an empty list, because loadFromClipboard reads a list in any
    // case and would otherwise take the reserved value for one.
    const auto storeContent = [&] { return m_content ? m_content->write(archive) : RDParagraphList().write(archive); };
    return archive.write(asWord(m_settings.suppressIfDuplicated), asWord(m_settings.suppressEmbeddedFieldBlankLines),
                         m_settings.maxNumberOfLines, storeContent, m_settings.reserved);
}

Status RDTextObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
    attachContent(makeRef<RDParagraphList>().get());
    // The items follow the order of store, with the content between the line limit and the
    // reserved value. The list is attached beforehand so that the lambda has something to fill.
    return archive.read(
        asWord(m_settings.suppressIfDuplicated), asWord(m_settings.suppressEmbeddedFieldBlankLines),
        m_settings.maxNumberOfLines, [&] { return m_content->read(archive, section); }, m_settings.reserved);
}

// Encapsulated pages

EpfTag RDTextObject::getPageTag() const
{
    // A text with fields is written as a definition, since its lines come later with the
    // instances. Other texts use the page tag of their kind.
    return hasEmbeddedField() ? EpfTag::formattedTextDefinitionObject : *kind().pageTag;
}

Status RDTextObject::writePageRecord(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.writeRecord(
        ObjectFileRecord::inPages(getPageTag()), [&] { return RDReportObject::writePageRecord(stream); },
        getToolTipText(), getName()));
    // The lines of a text with fields differ from instance to instance, and are written with each.
    return hasEmbeddedField() ? Status::ok : writeLines(stream);
}

Status RDTextObject::writeLines(CSRecordStream& stream) const
{
    // The designer's layout fits the design's height, which does not bind a text that can grow.
    const bool fitHeight = !canGrow();
    // This is a local reference, so a layout made below serves this output and m_layout stays as
    // it is.
    RefPtr<RDTextLayout> layout = m_layout;
    // The stored layout is reused if it was made with the same setting. For a text that can grow,
    // fitHeight is false, so a layout whose getSingleLine is true is replaced by a new one.
    if (!layout || layout->getSingleLine() != fitHeight)
        RETURN_IF_ERROR(layOut(fitHeight, layout));
    // layOut can succeed and still leave no layout, and that case is reported as a missing
    // printer.
    if (!layout)
        return reportError(ObjectError::noPrinterForText);

    RETURN_IF_ERROR(createLineWalker(*layout)->writePageRecords(stream));
    return stream.writeRecord(ObjectFileRecord::inPages(EpfTag::endOfText, LengthWidth::none));
}

} // namespace zentyr
