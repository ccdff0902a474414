/*
 * Writes and reads a grid's section heading in two forms: as tagged records in a report file, and
 * as a plain sequence in the archive of copies and edits. In both, an element is stored as the
 * place of its slice condition in the grid's list, so the grid's conditions must be there before a
 * heading is read. Labels belong to elements by order alone, the first label to the first element.
 * Both readers build the heading aside and hand it out only when all of it has been read, so a
 * failure leaves the caller with a null heading.
 */
#include "model/olap/OlapHeadingStorage.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Bstr.h"
#include "model/objects/RDContainerRef.h"
#include "model/objects/text/RDTextObject.h"
#include "model/olap/OlapRecords.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

/// Where a search for the heading's records gives up: the end of the object that holds the grid.
constexpr std::uint16_t objectEndTag = 188;

// The length is a double word because the record holds an index and a caption for each element,
// and so grows with the heading.
constexpr RecordType headingRecord{OlapHeadingStorage::headingTag, OlapRecord::version, LengthWidth::dword,
                                   objectEndTag};
constexpr RecordType headingEndRecord{327, OlapRecord::version, LengthWidth::none, objectEndTag};
constexpr RecordType lineRecord{328, OlapRecord::version, LengthWidth::byte, objectEndTag};
constexpr RecordType lineEndRecord{329, OlapRecord::version, LengthWidth::none, objectEndTag};
// A search for this record or the next gives up at 327, the heading's own end, and not at the end
// of the grid's object.
constexpr RecordType lookRecord{333, OlapRecord::version, LengthWidth::byte, 327};
constexpr RecordType elementFieldsRecord{334, OlapRecord::version, LengthWidth::dword, 327};

/// The place of the grid's slice condition of the element's dimension.
Status sliceIndexOf(const RDOlapGridSectionHeadingObject& heading, const RDSectHeadElement& element,
                    std::uint16_t& index)
{
    // The match is made on the dimension's field. A heading without conditions and an element
    // whose field is in none of them both end as not supported, since there would be no index to
    // store.
    const SliceConditions* conditions = heading.gridSliceConditions();
    const std::size_t place =
        conditions ? findSliceByField(*conditions, element.getDimensionField()) : std::wstring_view::npos;
    if (place == std::wstring_view::npos)
        return reportError(Status::notSupported);
    index = static_cast<std::uint16_t>(place);
    return Status::ok;
}

/// A place as the heading keeps it: from the grid's corner.
TwipsPoint offsetOf(const RDReportObject& object)
{
    // Without a container reference, the object's own position stands in for the offset.
    return object.getContainerRef() ? object.getContainerRef()->getOffset() : object.getPosition();
}

Status writeFieldRef(CSRecordStream& stream, const RDFieldDefinition* field)
{
    // A null field, or one without an owner, is written as the "no field" reference. The entry is
    // still there, so the count written before it stays right: three uses with one null among them
    // give three references.
    RDFieldManager* owner = field ? field->getOwner() : nullptr;
    return owner ? owner->writeFieldDefinition(field, stream) : RDFieldManager::writeNoField(stream);
}

/// The caption of the condition's dimension as the engine gives it, else the dimension's name.
std::wstring designCaptionOf(const RDOlapGridQualifyDimCondition& condition)
{
    ComPtr<IOlapDimension> dimension;
    // The outcome shows in the pointer: a dimension that cannot be had stays null, and the name is
    // used in place of the caption. None of the failures here is reported.
    condition.getEngineDimension(dimension);
    ComPtr<IOlapDescriptor> descriptor;
    Bstr caption;
    if (dimension && SUCCEEDED(dimension->descriptor(descriptor.put())) && descriptor &&
        SUCCEEDED(descriptor->caption(caption.put())))
        return caption.str();
    return condition.getDimensionName();
}

} // namespace

// Writing

Status OlapHeadingStorage::write(const RDOlapGridSectionHeadingObject& heading, CSRecordStream& stream)
{
    // All indexes are looked up before the record is begun, so an element without a condition
    // fails while nothing of the heading is in the stream.
    const auto& elements = heading.elements();
    std::vector<std::uint16_t> sliceIndexes(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        RETURN_IF_ERROR(sliceIndexOf(heading, *elements[i], sliceIndexes[i]));

    RETURN_IF_ERROR(stream.beginRecord(headingRecord));
    // The base's values lie inside the heading's record, ahead of its own; read() calls the base
    // at the same point.
    RETURN_IF_ERROR(heading.RDReportObject::writeRecords(stream));
    RETURN_IF_ERROR(
        stream.write(asCompactLong(heading.m_placementKind), heading.m_horizontalGap, heading.m_verticalGap));
    // Both counts come before the indexes, and read() takes them as a pair. The element count also
    // tells how many indexes and captions follow.
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(elements.size()));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(heading.m_lines.size()));
    for (const std::uint16_t index : sliceIndexes)
        RETURN_IF_ERROR(stream.write(index));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(heading.m_dimensionFormatInfos.size()));
    // The word 1 tells the reader that a field record follows for each element. With 0 or no word
    // there, it rebuilds the fields from the cube.
    RETURN_IF_ERROR(stream.write(heading.m_headingWidth, std::uint16_t{1}, heading.m_optionFlag));
    // The captions have no count of their own and must stay last: the reader takes one for each
    // element until the record runs out.
    for (const auto& element : elements)
        RETURN_IF_ERROR(stream.write(element->getDimensionCaption()));
    RETURN_IF_ERROR(stream.endRecord());

    // Parts, lines, looks and field records follow in the order in which read() opens them.
    RETURN_IF_ERROR(heading.writePartRecords(stream));
    for (const auto& line : heading.m_lines)
        RETURN_IF_ERROR(line->writeRecords(stream));
    for (const auto& info : heading.m_dimensionFormatInfos)
        RETURN_IF_ERROR(info->writeRecords(stream));

    // An element without fields still gets its record, with a count of 0, because the reader opens
    // one for each element once the word 1 is set.
    for (const auto& element : elements) {
        RETURN_IF_ERROR(stream.beginRecord(elementFieldsRecord));
        RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(element->getFields().size()));
        for (const FieldUse& field : element->getFields())
            RETURN_IF_ERROR(writeFieldRef(stream, field.get()));
        RETURN_IF_ERROR(stream.endRecord());
    }
    return stream.writeRecord(headingEndRecord);
}

// The record is closed before the labels, which write records of their own. The object count in it
// tells the reader how many to expect before the line's end record.
Status RDSectHeadLine::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(lineRecord));
    RETURN_IF_ERROR(stream.write(m_height));
    RETURN_IF_ERROR(stream.writeCompactLongPair(m_x, m_y));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(m_objects.size()));
    RETURN_IF_ERROR(stream.endRecord());
    for (const RDTextObject* label : m_objects)
        RETURN_IF_ERROR(label->writeRecords(stream));
    return stream.writeRecord(lineEndRecord);
}

// The format, font colour and adornment follow the closed record in a fixed order and without a
// count, so the reader must take the same three in turn.
Status RDSectHeadDimFmtInfo::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(lookRecord));
    RETURN_IF_ERROR(stream.write(m_dimensionFieldName));
    RETURN_IF_ERROR(stream.writeCompactLongPair(m_size.width, m_size.height));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(m_objectFormat->writeRecords(stream));
    RETURN_IF_ERROR(m_fontColour->writeRecords(stream));
    return m_adornment->writeRecords(stream);
}

Status RDOlapGridSectionHeadingObject::writeRecords(CSRecordStream& stream) const
{
    return OlapHeadingStorage::write(*this, stream);
}

// Reading

namespace {

struct StoredHeading
{
    std::vector<std::uint16_t> sliceIndexes;
    std::size_t lineCount = 0;
    std::size_t lookCount = 0;
    bool hasElementFields = false;
};

/// The labels of the lines become the elements' labels in order, more labels than elements being damage; a label of the
/// older form, which showed a field, is replaced by a text label with the dimension's caption in the same place and
/// look.
Status takeLabels(RDOlapGridSectionHeadingObject& heading, std::vector<std::unique_ptr<RDReportObject>>& read)
{
    // Pairs label k with element k. Fewer labels than elements are accepted here; read() then
    // fills the elements left over.
    const auto& elements = heading.elements();
    for (std::size_t k = 0; k < read.size(); ++k) {
        std::unique_ptr<RDReportObject>& object = read[k];
        if (k >= elements.size())
            return reportError(StreamError::invalidData);
        RDSectHeadElement& element = *elements[k];
        auto* text = dynamic_cast<RDTextObject*>(object.get());
        // A text label that shows no field is taken over as it is. Any other object goes through
        // the replacement below.
        if (text && !object->getFieldDefinition()) {
            object.release();
            element.setTextObject(std::unique_ptr<RDTextObject>(text));
            continue;
        }
        std::unique_ptr<RDTextObject> label;
        RETURN_IF_ERROR(heading.createElementTextObject(designCaptionOf(*element.getCondition()), label));
        // The new label takes the offset from the grid's corner, as the old object kept it.
        label->getContainerRef()->setPosition(offsetOf(*object));
        RETURN_IF_ERROR(label->setObjectFormat(object->getObjectFormat()));
        RETURN_IF_ERROR(label->setAdornment(object->getAdornment()));
        if (const RDFontColour* fontColour = object->getFontColour())
            label->applyFontColour(*fontColour);
        label->setSize(object->getSize());
        element.setTextObject(std::move(label));
        // The heading keeps the old object, so it outlives this call although no element holds it
        // any more.
        heading.replacedObjects().push_back(std::move(object));
    }
    return Status::ok;
}

} // namespace

Status OlapHeadingStorage::createUnplaced(RDOlapGridObject& grid,
                                          std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    // Makes a heading that takes no room: no placement and a size of zero, attached to the grid
    // all the same. The heading is handed out only if attaching succeeds.
    auto made = std::make_unique<RDOlapGridSectionHeadingObject>(grid.getSection(), &grid);
    made->m_placementKind = static_cast<std::int32_t>(OlapHeadingPlacement::none);
    made->setSize({0, 0});
    RETURN_IF_ERROR(made->attachToGrid());
    heading = std::move(made);
    return Status::ok;
}

Status OlapHeadingStorage::read(CSRecordStream& stream, RDOlapGridObject& grid,
                                std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    bool stored = false;
    RETURN_IF_ERROR(stream.peekRecordTag(headingTag, stored));
    // A file without the record gives the grid its whole stored size as grid area, as no heading
    // shares it. The peek takes nothing, so the next reader finds the stream where it was.
    if (!stored) {
        grid.m_gridWidth = grid.getWidth();
        grid.m_gridHeight = grid.getHeight();
        return createUnplaced(grid, heading);
    }
    RDSection* section = grid.getSection();
    RDFieldManager* fields = grid.getFieldManager();
    // The definition must be in place by now, as the indexes below mean nothing without its
    // conditions.
    const SliceConditions* conditions = grid.getDefinition() ? &grid.olapDefinition().sliceConditions() : nullptr;
    if (!section || !fields || !conditions)
        return reportError(Status::notSupported);

    auto made = std::make_unique<RDOlapGridSectionHeadingObject>();
    made->m_gridObject = &grid;
    RDOlapGridSectionHeadingObject& read = *made;
    StoredHeading parts;

    RETURN_IF_ERROR(stream.openRecord(headingRecord));
    RETURN_IF_ERROR(read.RDReportObject::readRecords(stream));
    RETURN_IF_ERROR(stream.read(asCompactLong(read.m_placementKind), read.m_horizontalGap, read.m_verticalGap));
    std::uint16_t elementCount = 0;
    std::uint16_t lineCount = 0;
    RETURN_IF_ERROR(stream.read(elementCount, lineCount));
    // Checked against a word for each element before the loop, so that a damaged count is caught
    // before any element is made.
    RETURN_IF_ERROR(stream.checkCount(elementCount, sizeof(std::uint16_t)));
    parts.lineCount = lineCount;
    for (std::uint16_t i = 0; i < elementCount; ++i) {
        std::uint16_t index = 0;
        RETURN_IF_ERROR(stream.read(index));
        // With three conditions, 0 to 2 are good and 3 is damage; an empty place in the list is
        // damage too.
        if (index >= conditions->size() || !(*conditions)[index])
            return reportError(StreamError::invalidData);
        // The element owns a copy of the condition, so it does not depend on the one in the grid's
        // list.
        std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
        RETURN_IF_ERROR((*conditions)[index]->clone(copy));
        read.m_elements.push_back(std::make_unique<RDSectHeadElement>(std::move(copy)));
    }
    // The default for records that end before the width; the width of the whole heading was read
    // with the base's values.
    read.m_headingWidth = read.getWidth();
    std::uint16_t lookCount = 0;
    std::uint16_t elementRecords = 0;
    // Shorter records end after any of these values, so each is read only while something is left.
    // A record that stops after the look count keeps the default width, has no field records and
    // leaves the option flag as constructed.
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(lookCount));
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(read.m_headingWidth));
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(elementRecords));
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(read.m_optionFlag));
    for (const auto& element : read.m_elements) {
        if (stream.moreInRecord() == 0)
            break;
        std::wstring caption;
        // A caption that cannot be read is passed over, and the element keeps the one it has.
        if (succeeded(stream.readString(caption)))
            element->setDimensionCaption(std::move(caption));
    }
    RETURN_IF_ERROR(stream.closeRecord());

    RETURN_IF_ERROR(read.readPartRecords(stream, *section));
    std::vector<std::unique_ptr<RDReportObject>> labels;
    // The line records must be read to get past them, but only their objects are kept; the heights
    // and places go when the lines are cleared below.
    for (std::size_t i = 0; i < parts.lineCount; ++i) {
        auto line = std::make_unique<RDSectHeadLine>(&read, 0, 0, 0);
        std::uint16_t objectCount = 0;
        RETURN_IF_ERROR(stream.openRecord(lineRecord));
        RETURN_IF_ERROR(stream.read(line->m_height, asCompactLong(line->m_x), asCompactLong(line->m_y), objectCount));
        RETURN_IF_ERROR(stream.closeRecord());
        for (std::uint16_t j = 0; j < objectCount; ++j) {
            std::unique_ptr<RDReportObject> object;
            RETURN_IF_ERROR(RDReportObject::readReportObject(stream, *section, object));
            object->getContainerRef()->setHolder(&read);
            object->setName(L"");
            // The line points only at text labels, while `labels` owns each object. Older labels
            // that are no text thus still reach takeLabels in their stored order.
            if (auto* text = dynamic_cast<RDTextObject*>(object.get()))
                line->addObject(text);
            labels.push_back(std::move(object));
        }
        RETURN_IF_ERROR(stream.openRecord(lineEndRecord));
        RETURN_IF_ERROR(stream.closeRecord());
        read.m_lines.push_back(std::move(line));
    }
    // The lines are laid out again from the elements; until then they must not point at replaced labels.
    read.m_lines.clear();
    RETURN_IF_ERROR(takeLabels(read, labels));
    // With three elements and two stored labels, the third gets an empty one here, so that from
    // now on each element has a label.
    for (const auto& element : read.m_elements) {
        if (element->getTextObject())
            continue;
        std::unique_ptr<RDTextObject> label;
        RETURN_IF_ERROR(read.createElementTextObject(L"", label));
        element->setTextObject(std::move(label));
    }

    for (std::uint16_t i = 0; i < lookCount; ++i) {
        // The new info already has its format, font colour and adornment, and reading fills them
        // in place.
        auto info = std::make_unique<RDSectHeadDimFmtInfo>();
        RETURN_IF_ERROR(stream.openRecord(lookRecord));
        RETURN_IF_ERROR(stream.read(info->m_dimensionFieldName, asCompactLong(info->m_size.width),
                                    asCompactLong(info->m_size.height)));
        RETURN_IF_ERROR(stream.closeRecord());
        RETURN_IF_ERROR(info->m_objectFormat->readRecords(stream, *fields));
        RETURN_IF_ERROR(info->m_fontColour->readRecords(stream, *fields));
        RETURN_IF_ERROR(info->m_adornment->readRecords(stream, *fields));
        read.m_dimensionFormatInfos.push_back(std::move(info));
    }

    // The word only tells whether field records are there, not how many: the number is that of the
    // elements.
    if (elementRecords != 0) {
        for (const auto& element : read.m_elements) {
            std::size_t fieldCount = 0;
            RETURN_IF_ERROR(stream.openRecord(elementFieldsRecord));
            RETURN_IF_ERROR(stream.readCount<std::uint16_t>(fieldCount, sizeof(std::uint16_t)));
            for (std::size_t j = 0; j < fieldCount; ++j) {
                RDFieldDefinition* field = nullptr;
                RETURN_IF_ERROR(fields->readFieldRefEx(field, stream));
                element->addField(field);
            }
            RETURN_IF_ERROR(stream.closeRecord());
        }
    } else {
        // Needs the elements and their conditions to be complete, as the fields are now worked out
        // from the cube.
        for (const auto& element : read.m_elements)
            RETURN_IF_ERROR(element->refreshFromCube(read));
    }
    // The heading's container reference now names the grid as its holder, as each label's named
    // the heading.
    read.getContainerRef()->setHolder(&grid);
    RETURN_IF_ERROR(stream.openRecord(headingEndRecord));
    RETURN_IF_ERROR(stream.closeRecord());
    heading = std::move(made);
    return Status::ok;
}

// The snapshot of copies and edits

Status RDOlapGridSectionHeadingObject::store(CSArchive& archive) const
{
    return OlapHeadingStorage::store(*this, archive);
}

Status OlapHeadingStorage::store(const RDOlapGridSectionHeadingObject& heading, CSArchive& archive)
{
    // As in write(), the indexes come first, so that a missing condition fails before the archive
    // is touched.
    const auto& elements = heading.elements();
    std::vector<std::uint16_t> sliceIndexes(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        RETURN_IF_ERROR(sliceIndexOf(heading, *elements[i], sliceIndexes[i]));

    RETURN_IF_ERROR(heading.RDReportObject::store(archive));
    // The offset is stored besides the base's data, because loading makes a new container
    // reference from it.
    RETURN_IF_ERROR(archive.writeDWordPair(offsetOf(heading)));
    // The placement is stored as a 16-bit value here, unlike the compact long of the records, and
    // loading widens it again.
    RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(heading.m_placementKind), heading.m_horizontalGap,
                                  heading.m_verticalGap, heading.m_headingWidth));
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(elements.size()));
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(heading.m_lines.size()));
    // Index and fields are interleaved for each element, whereas the records keep them apart.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        RETURN_IF_ERROR(archive.write(sliceIndexes[i]));
        RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(elements[i]->getFields().size()));
        for (const FieldUse& field : elements[i]->getFields()) {
            // The archive form has no mark for a missing field, so a null use ends the snapshot,
            // where the record form writes "no field".
            if (!field)
                return reportError(Status::notSupported);
            RETURN_IF_ERROR(field->store(archive));
        }
    }
    for (const auto& line : heading.m_lines) {
        RETURN_IF_ERROR(archive.write(line->m_height, line->m_x, line->m_y));
        RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(line->m_objects.size()));
        for (const RDTextObject* label : line->m_objects) {
            // The label's place goes before the label itself, and loading reads the pair in that
            // order.
            RETURN_IF_ERROR(archive.writeDWordPair(offsetOf(*label)));
            RETURN_IF_ERROR(label->store(archive));
        }
    }
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(heading.m_dimensionFormatInfos.size()));
    for (const auto& info : heading.m_dimensionFormatInfos) {
        // The class goes before each look so that loading can check that it is still in step with
        // the archive.
        RETURN_IF_ERROR(archive.writeClass(info->getRuntimeClass()));
        RETURN_IF_ERROR(archive.write(info->m_dimensionFieldName, info->m_size.width, info->m_size.height));
        RETURN_IF_ERROR(info->m_objectFormat->storeToArchive(archive));
        RETURN_IF_ERROR(info->m_fontColour->storeToArchive(archive));
        RETURN_IF_ERROR(info->m_adornment->storeToArchive(archive));
    }
    return archive.write(heading.m_optionFlag);
}

Status OlapHeadingStorage::load(CSArchive& archive, RDOlapGridObject& grid,
                                std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    const RuntimeClass* storedClass = nullptr;
    // The heading's class must come first in the archive; another one is refused before anything
    // is made.
    RETURN_IF_ERROR(archive.readClass(storedClass));
    if (storedClass != &RDOlapGridSectionHeadingObject::classRecord)
        return reportError(ArchiveError::badClass);
    auto made = std::make_unique<RDOlapGridSectionHeadingObject>();
    made->m_gridObject = &grid;
    // Fills the new heading in place, so a failure halfway leaves it partly loaded; it is then
    // dropped with `made`. The grid must have loaded its slices by now.
    RETURN_IF_ERROR(made->loadHeadingFromClipboard(archive, grid.olapDefinition().sliceConditions()));
    heading = std::move(made);
    return Status::ok;
}

// Reads what store() wrote, in the same order. The grid must be set on the heading beforehand, as
// the section and the field manager come from it.
Status RDOlapGridSectionHeadingObject::loadHeadingFromClipboard(CSArchive& archive, const SliceConditions& conditions)
{
    if (!m_gridObject || !m_gridObject->getSection())
        return reportError(Status::notSupported);
    RDSection& section = *m_gridObject->getSection();
    RDFieldManager* fields = m_gridObject->getFieldManager();
    if (!fields)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, nullptr, section));
    TwipsPoint offset;
    RETURN_IF_ERROR(archive.readDWordPair(offset));
    // Replaces whatever reference the base's loading left, so that the heading's place counts from
    // this grid.
    setContainerRef(std::make_unique<RDGridObjectContainerRef>(*m_gridObject, offset));

    std::int16_t placement = 0;
    std::uint16_t elementCount = 0;
    std::uint16_t lineCount = 0;
    RETURN_IF_ERROR(archive.read(placement, m_horizontalGap, m_verticalGap, m_headingWidth, elementCount, lineCount));
    m_placementKind = placement;
    for (std::uint16_t i = 0; i < elementCount; ++i) {
        std::uint16_t index = 0;
        RETURN_IF_ERROR(archive.read(index));
        // An index past the end or an empty condition means that the snapshot does not belong to
        // this grid's slices.
        if (index >= conditions.size() || !conditions[index])
            return reportError(ArchiveError::badClass);
        std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
        RETURN_IF_ERROR(conditions[index]->clone(copy));
        auto element = std::make_unique<RDSectHeadElement>(std::move(copy));
        std::uint16_t fieldCount = 0;
        RETURN_IF_ERROR(archive.read(fieldCount));
        for (std::uint16_t j = 0; j < fieldCount; ++j) {
            RDFieldDefinition* field = nullptr;
            RETURN_IF_ERROR(fields->readFieldDefinition(archive, field));
            element->addField(field);
        }
        m_elements.push_back(std::move(element));
    }
    // Points at labels that the elements own. Its size is the number of labels so far over all
    // lines, and so picks the next element.
    std::vector<RDTextObject*> labels;
    for (std::uint16_t i = 0; i < lineCount; ++i) {
        auto line = std::make_unique<RDSectHeadLine>(this, 0, 0, 0);
        std::uint16_t objectCount = 0;
        RETURN_IF_ERROR(archive.read(line->m_height, line->m_x, line->m_y, objectCount));
        for (std::uint16_t j = 0; j < objectCount; ++j) {
            TwipsPoint place;
            RETURN_IF_ERROR(archive.readDWordPair(place));
            std::unique_ptr<RDReportObject> object;
            RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, section, object));
            std::unique_ptr<RDTextObject> label = objectCast<RDTextObject>(std::move(object));
            // Refuses an object that is no text, and a label too many: with two elements, the
            // third label fails here before it could index past them.
            if (!label || labels.size() >= m_elements.size())
                return reportError(ArchiveError::badClass);
            label->setContainerRef(std::make_unique<RDGridSectionHeadingContainerRef>(*this, place));
            labels.push_back(label.get());
            // The line takes a plain pointer and the element the ownership, so the pointer must be
            // handed on before the move. After the second label the size is 2, which gives element
            // 1.
            line->addObject(label.get());
            m_elements[labels.size() - 1]->setTextObject(std::move(label));
        }
        // These lines are kept, unlike those read from records, because here no label is replaced
        // and their pointers stay good.
        m_lines.push_back(std::move(line));
    }
    std::uint16_t infoCount = 0;
    RETURN_IF_ERROR(archive.read(infoCount));
    for (std::uint16_t i = 0; i < infoCount; ++i) {
        const RuntimeClass* infoClass = nullptr;
        RETURN_IF_ERROR(archive.readClass(infoClass));
        if (infoClass != &RDSectHeadDimFmtInfo::classRecord)
            return reportError(ArchiveError::badClass);
        auto info = std::make_unique<RDSectHeadDimFmtInfo>();
        RETURN_IF_ERROR(archive.read(info->m_dimensionFieldName, info->m_size.width, info->m_size.height));
        RETURN_IF_ERROR(info->m_objectFormat->loadFromArchive(archive, *fields));
        RETURN_IF_ERROR(info->m_fontColour->loadFromArchive(archive, *fields));
        RETURN_IF_ERROR(info->m_adornment->loadFromArchive(archive, *fields));
        m_dimensionFormatInfos.push_back(std::move(info));
    }
    RETURN_IF_ERROR(archive.read(m_optionFlag));
    // A snapshot without lines holds no labels, so they are built from the elements. This must
    // come before the count check, which would refuse such a heading as soon as it had an element.
    if (lineCount == 0)
        return buildElementTexts();
    // Every element has a label, as the snapshot's lines held one for each.
    if (labels.size() != m_elements.size())
        return reportError(ArchiveError::badClass);
    return Status::ok;
}

} // namespace zentyr
