/*
 * Builds one graphic object for each call and puts it into its section. The placement record is
 * read first; then the tag of the next record, which is only peeked at, chooses the reader that
 * takes the object's own records. Until it is inserted the object belongs to a unique_ptr, so a
 * failure while its records are read drops it. Only after that are its picture geometry set and
 * the section's height raised.
 */
#include "document/legacy/LegacyGraphicObjects.h"

#include "document/RDReportDocument.h"
#include "document/legacy/LegacyCharts.h"
#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"

#include <algorithm>

namespace zentyr {
namespace {

// An OLE item is constructed on a document, so a definition that has none cannot take a picture or
// an OLE object, and the load stops here.
Status makeItem(RDReportDefinition& definition, std::unique_ptr<RDOleItem>& item)
{
    RDReportDocument* document = definition.getReportDocument();
    if (!document)
        return reportError(FileError::invalidTlvRecord);
    item = std::make_unique<RDOleItem>(*document);
    return Status::ok;
}

// The bitmap's bytes are copied into a global memory block, attached as a DIB and made into an OLE
// item, which the new object then owns. A failed allocation is told apart from a bitmap that
// cannot be attached, because readLegacyGraphicObject passes both statuses on as they are.
Status readPicture(CSTLVFile& file, RDReportDefinition& definition, RDSection& section,
                   std::unique_ptr<RDReportObject>& object)
{
    std::vector<std::uint8_t> bitmap;
    RETURN_IF_ERROR(readLegacyPicture(file, bitmap));
    GlobalMemory block = copyToGlobalMemory(std::as_bytes(std::span(bitmap)));
    if (!block)
        return reportError(Status::memoryFull);
    CSGlobalMemory picture;
    if (!picture.attachDIB(std::move(block)))
        return reportError(FileError::invalidTlvRecord);
    std::unique_ptr<RDOleItem> item;
    RETURN_IF_ERROR(makeItem(definition, item));
    if (!item->createFromDIB(picture))
        return reportError(FileError::invalidTlvRecord);
    object = std::make_unique<RDOleObject>(&section, std::move(item));
    return Status::ok;
}

Status readOleObject(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition, RDSection& section,
                     std::unique_ptr<RDReportObject>& object)
{
    std::vector<std::uint8_t> name;
    RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyDrawingTag::oleObject), name));
    constexpr std::uint16_t settingsSize = 6;
    std::uint8_t settings[settingsSize] = {};
    // Nothing below uses the settings, but the record has to be taken so that the file stands at
    // whatever follows this object.
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacyDrawingTag::oleSettings), settings, settingsSize));
    // Records that do not lie in a compound file have no sub-storage to load the object from.
    IStorage* storage = reader.storage();
    if (!storage)
        return reportError(FileError::invalidTlvRecord);
    const std::wstring storageName = LegacyBytes(name).text(0);
    ComPtr<IStorage> objectStorage;
    // OLE opens a sub-storage only in exclusive share mode, so that flag cannot be relaxed to a
    // sharing one.
    if (const HRESULT opened = storage->OpenStorage(storageName.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                                    nullptr, 0, objectStorage.put());
        FAILED(opened)) {
        // The OLE error is reported first to keep the cause; its status is dropped because the
        // caller gets the one for a damaged record.
        static_cast<void>(reportOleError(opened));
        return reportError(FileError::invalidTlvRecord);
    }
    std::unique_ptr<RDOleItem> item;
    RETURN_IF_ERROR(makeItem(definition, item));
    if (!item->createFromStorage(*objectStorage))
        return reportError(FileError::invalidTlvRecord);
    // Our hold on the sub-storage ends before its parent deletes it, so no open interface is left
    // on a destroyed element. Both steps come after the item has loaded: on a failure above, the
    // element stays in the file.
    objectStorage.reset();
    // The item keeps a copy of its own; a failure to remove the old one only leaves it unused in the file.
    static_cast<void>(storage->DestroyElement(storageName.c_str()));
    object = std::make_unique<RDOleObject>(&section, std::move(item));
    return Status::ok;
}

Status readBlobPicture(CSTLVFile& file, RDLegacyReportReader& reader, RDSection& section,
                       std::unique_ptr<RDReportObject>& object)
{
    LegacyBlobPictureRecord record;
    RETURN_IF_ERROR(readLegacyBlobPicture(file, record));
    RDFieldDefinition* field = nullptr;
    // The field's record follows the picture record and comes before the chunks, so it must be
    // read here even when no picture is cached.
    RETURN_IF_ERROR(reader.readBlobFieldRecord(file, record.firstColumn, record.secondColumn, field));
    GlobalMemory cached;
    // A size of 0 means that no chunks follow. Asking for them would then take records that belong
    // to something else; the object is made with its field alone.
    if (record.cachedSize != 0) {
        std::vector<std::uint8_t> bytes;
        RETURN_IF_ERROR(
            readLegacyChunks(file, LegacyDrawingTag::blobChunk, record.cachedSize, record.chunkCount, bytes));
        cached = copyToGlobalMemory(std::as_bytes(std::span(bytes)));
        if (!cached)
            return reportError(Status::memoryFull);
    }
    auto made = std::make_unique<RDBlobFieldObject>(&section, field);
    if (cached)
        made->setPictureData(std::move(cached));
    object = std::move(made);
    return Status::ok;
}

Status readObjectOfKind(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                        RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    // Peeking leaves the record in place, since each reader below takes its first record itself.
    RETURN_IF_ERROR(file.peekRecord(tag, length));
    switch (static_cast<LegacyDrawingTag>(tag)) {
    case LegacyDrawingTag::picture: return readPicture(file, definition, section, object);
    case LegacyDrawingTag::oleObject: return readOleObject(file, reader, definition, section, object);
    case LegacyDrawingTag::blobPicture: return readBlobPicture(file, reader, section, object);
    case LegacyDrawingTag::chart: return convertLegacyChart(file, reader, definition, section, object);
    default: return reportError(FileError::invalidTlvRecord);
    }
}

/// Graphic objects come first in their section, in the order in which they were read.
std::size_t insertionIndex(const RDSection& section)
{
    const auto& objects = section.objects();
    // Finds the first object of another kind. With a chart, an OLE object and a text object the
    // answer is 2, so the new one goes between the OLE object and the text. In an empty section,
    // or one with graphic objects only, it is the number of objects, which appends.
    const auto later = std::find_if(objects.begin(), objects.end(), [](const auto& object) {
        const ObjectKind kind = object->kind().code;
        return kind != ObjectKind::chart && kind != ObjectKind::ole && kind != ObjectKind::blobField;
    });
    return static_cast<std::size_t>(later - objects.begin());
}

} // namespace

Status readLegacyGraphicObject(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                               RDSection& section)
{
    LegacyPlacementRecord placement;
    RETURN_IF_ERROR(readLegacyPlacement(file, placement));
    std::unique_ptr<RDReportObject> object;
    if (const Status read = readObjectOfKind(file, reader, definition, section, object); failed(read)) {
        // What went wrong in the object's records stays the cause; the load fails as for any damaged record. A chart
        // without the chart library says so.
        if (read == Status::memoryFull || read == Status::notSupported || read == FileError::invalidTlvRecord)
            return read;
        return reportError(FileError::invalidTlvRecord, read);
    }
    const auto& [cropLeft, cropTop, cropRight, cropBottom] = placement.cropping;
    const auto& [left, top, right, bottom] = placement.placement;
    // A negative left or top edge is cut to 0 without moving the opposite one: -50 to 200 becomes
    // 0 to 200. Edges in the wrong order leave one twip: 300 to 100 becomes 300 to 301.
    const TwipsRect rect{std::max<Twips>(0, left), std::max<Twips>(0, top), std::max<Twips>(right, left + 1),
                         std::max<Twips>(bottom, top + 1)};
    // Has to come before the insertion, which moves the object out of this pointer.
    object->getObjectFormat().visible = placement.suppress == 0;
    // The cast is not checked at run time: a kind added to readObjectOfKind must make a class
    // derived from RDGraphicObject. If insertionIndex does not know the kind either, later graphic
    // objects are placed before it.
    auto& inserted = static_cast<RDGraphicObject&>(
        definition.insertObject(std::move(object), section, rect, insertionIndex(section)));
    inserted.setPictureGeometry({placement.referenceWidth, placement.referenceHeight},
                                TwipsRect{cropLeft, cropTop, cropRight, cropBottom}, rect);
    // The height is only ever raised: a bottom edge of 900 takes a section of 700 to 900, one of
    // 500 leaves it alone.
    if (rect.bottom > section.getHeight())
        definition.setSectionHeight(section, rect.bottom, true);
    return Status::ok;
}

} // namespace zentyr
