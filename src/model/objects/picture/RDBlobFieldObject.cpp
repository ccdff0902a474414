/*
 * Shows the picture that a field holds: a sample in the designer, and the value at the current
 * record when pages are formatted. The sample is kept as raw bytes and decoded when it is first
 * drawn. In a report file it lies outside the object's records, packed in a stream named by the
 * object's id, so the id has to be read before the stream can be found. A copy on the clipboard
 * carries the sample beside the archive instead and is given an id of its own.
 */
#include "model/objects/picture/RDBlobFieldObject.h"

#include "document/RDReportDocument.h"
#include "fields/FieldCollector.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/values/DSFieldDataValue.h"
#include "framework/DataObject.h"
#include "framework/Handles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/PictureObjectMessages.h"
#include "model/objects/picture/PictureRecords.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/formatted/PFFormattedBlobFieldObject.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSOleStreamFile.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/Dib.h"
#include "support/pictures/PictureLoader.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {
namespace {

/// The streams of sample pictures are named "BLOB <number>l".
constexpr wchar_t sampleStreamBase[] = L"BLOB";
// Structured storage opens a stream within a storage only with exclusive sharing. STGM_CREATE
// replaces the sample of an earlier save.
constexpr DWORD sampleStreamCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD sampleStreamReadMode = STGM_SHARE_EXCLUSIVE | STGM_READ;

// The span points into the locked block, so it may be used only while `lock` lives.
std::span<const std::byte> bytesOf(const LockedGlobal<>& lock)
{
    return lock.span();
}

} // namespace

RDBlobFieldObject::RDBlobFieldObject() = default;

RDBlobFieldObject::RDBlobFieldObject(RDSection* section, RDFieldDefinition* field) : RDGraphicObject(section)
{
    m_field.set(field);
    const RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    // The id names the sample's stream within the document, so the document gives it out. Without
    // a section, or a report that has a document, m_blobId keeps its initial value.
    if (CSDoc* document = report ? report->getReportDocument() : nullptr)
        m_blobId = document->allocateBinaryDataId();
    if (section)
        uniqueName().get();
}

RDBlobFieldObject::~RDBlobFieldObject() = default;

Status RDBlobFieldObject::setFieldDefinition(RDFieldDefinition* field)
{
    m_field.set(field);
    return Status::ok;
}

void RDBlobFieldObject::setPictureData(GlobalMemory data)
{
    // The decoded picture belongs to the old bytes; drawContent() decodes the new ones when it
    // next needs them.
    m_picture.reset();
    m_pictureData = std::move(data);
}

std::wstring RDBlobFieldObject::getBaseName() const
{
    return RDFieldObject::baseNameFor(m_field.get());
}

bool RDBlobFieldObject::hasObjectFormatText(std::wstring& text) const
{
    describeAs(PictureObjectText::blobField, text);
    return true;
}

void RDBlobFieldObject::collectFieldReferences(FieldCollector& collector) const
{
    RDGraphicObject::collectFieldReferences(collector);
    collector.add(m_field.get());
}

void RDBlobFieldObject::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    RDGraphicObject::onDependencyChanged(sender, notice, data);
    // A new value type is treated like the loss of the field, since the object has no format to
    // convert as a text field object does.
    if (&sender != m_field.get() || (notice != Notice::senderDestroyed && notice != Notice::valueTypeChanged))
        return;
    RDReportDefinition* report = getReportDefinition();
    // Released even when the object is not in the report and so is not deleted below.
    m_field.reset();
    // An object that is not in the report yet, or no longer, is someone else's to destroy.
    if (RDObjectLocator locator; report && report->makeObjectLocator(*this, locator))
        ignoreStatus(report->deleteObject(*this, true));
}

bool RDBlobFieldObject::releaseResources()
{
    const RDReportDefinition* report = getReportDefinition();
    // The sample's stream is separate from the object's records and would otherwise stay in the
    // document.
    if (CSDoc* document = report ? report->getReportDocument() : nullptr)
        document->removeStream(m_blobId, sampleStreamBase);
    return true;
}

// Drawing in the designer

Status RDBlobFieldObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    const TwipsRect frame = getRect().movedBy(offset);
    // Decoded once and kept. If the bytes cannot be decoded, m_picture stays null, the name is
    // drawn, and the next drawing tries again.
    if (m_pictureData && !m_picture)
        m_picture = loadPictureFile(m_pictureData.get());
    if (m_picture) {
        const CSPictureCropping& crops = getCropping();
        // Only a positive crop makes the picture reach beyond the frame, where the part cut off
        // must not show. A negative one leaves empty space inside, which needs no clipping.
        const bool clips = crops.cropLeft > 0 || crops.cropTop > 0 || crops.cropRight > 0 || crops.cropBottom > 0;
        const RegionHandle clip = clips ? context.getClipRegion() : RegionHandle();
        if (clips)
            context.intersectClipRect(frame);
        const bool drawn = m_picture->draw(context, pictureRect(frame));
        // Put back whether or not the drawing succeeded, because a failure goes on to draw the
        // name with the same context.
        if (clips)
            context.selectClipRegion(clip.get());
        if (drawn)
            return Status::ok;
    }

    // Without a picture the field's name stands in for it.
    const LogicalFont* font = getDefaultFont(NewObjectFontKind::field);
    // Without a default font the text is drawn in whatever font the context has.
    if (font && !context.setFont(font))
        return Status::noSystemResources;
    const HDC dc = context.outputDc();
    const DcBackgroundMode transparent(dc, TRANSPARENT);
    // CLR_INVALID stands for "nothing to put back". SetTextColor also returns it on failure, so
    // that case is covered by the same test.
    const COLORREF previousColour = colour ? SetTextColor(dc, *colour) : CLR_INVALID;
    const UINT previousAlignment = SetTextAlign(dc, TA_LEFT | TA_TOP);
    // Runs on each way out from here, so the device context gets its alignment and colour back
    // even if the text fails.
    const ScopeExit restore([&] {
        SetTextAlign(dc, previousAlignment);
        if (previousColour != CLR_INVALID)
            SetTextColor(dc, previousColour);
    });
    // Centred on the middle of the frame's width, at its top edge; a name that is too long is cut
    // off at the frame.
    const TextPlacement placement{.position = {frame.left + frame.width() / 2, frame.top},
                                  .clip = frame,
                                  .options = ETO_CLIPPED,
                                  .alignment = TA_CENTER | TA_TOP};
    const std::wstring name = m_field ? m_field->getName() : std::wstring();
    return context.drawShapedText(placement, name) ? Status::ok : Status::noSystemResources;
}

// Formatting pages

Status RDBlobFieldObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                                DSRecordWindow& window)
{
    // Cleared first, so that the caller holds no older object when a step below fails.
    formatted.reset();
    if (!m_field)
        return Status::notSupported;
    FieldValueRef value;
    RETURN_IF_ERROR(window.getCurrentValue(*m_field, value));
    // Callers expect a Status, so running out of memory must not leave as an exception.
    try {
        formatted = PFFormattedBlobFieldObject::createFormattedBlobObject(*this, nullptr, std::move(value));
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

Status RDBlobFieldObject::writePageRecord(CSRecordStream& stream)
{
    // Without a field an empty name is written, so that the record keeps its layout.
    const std::wstring fieldName = m_field ? m_field->getName() : std::wstring();
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); }, fieldName,
        getToolTipText(), getName());
}

// The sample picture

Status RDBlobFieldObject::saveSamplePicture(StreamDocument& document) const
{
    // No stream is made without a sample; loadSamplePicture() takes a missing stream to mean just
    // that.
    if (!m_pictureData)
        return Status::ok;
    const std::unique_ptr<CSOleStreamFile> stream =
        document.openStream(m_blobId, sampleStreamCreateMode, sampleStreamBase, nullptr);
    if (!stream)
        return Status::memoryFull;
    // Declared before `source`, so the block stays locked for as long as the packing reads from
    // it.
    const LockedGlobal<> bytes(m_pictureData.get());
    if (!bytes)
        return Status::memoryFull;
    CSMemFile source(bytesOf(bytes));
    // A picture that cannot be packed would be missing from the report once it is opened again.
    if (!CSImplodeStream(&source, stream.get()).implode())
        return Status::notSupported;
    // The status of closing is passed on, since a write may fail only then.
    return stream->close();
}

Status RDBlobFieldObject::loadSamplePicture(StreamDocument& document)
{
    const std::unique_ptr<CSOleStreamFile> stream =
        document.openStream(m_blobId, sampleStreamReadMode, sampleStreamBase, nullptr);
    // A report without a sample is no error, and the object keeps what it has.
    if (!stream)
        return Status::ok;
    CSMemFile unpacked;
    if (!CSImplodeStream(stream.get(), &unpacked).explode())
        return Status::notSupported;
    GlobalMemory block = copyToGlobalMemory(unpacked.bytes());
    // An empty stream may rightly give no block. Only when there were bytes to copy does a missing
    // block mean that memory ran out.
    if (!block && !unpacked.bytes().empty())
        return Status::memoryFull;
    setPictureData(std::move(block));
    return stream->close();
}

// Report files

Status RDBlobFieldObject::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = getFieldManager();
    if (!fields)
        return Status::notSupported;
    // readObjectRecords() relies on this order: the graphic part, the field, the natural size,
    // then the id.
    RETURN_IF_ERROR(stream.writeRecord(
        ObjectFileRecord::blobField, [&] { return RDGraphicObject::writeRecords(stream); },
        [&] { return fields->writeFieldDefinition(m_field.get(), stream); }, asCompactLong(m_naturalSize), m_blobId));
    RETURN_IF_ERROR(writePartRecords(stream));
    // Without a document there is no place for the stream, and the records are written without the
    // sample.
    if (StreamDocument* document = stream.getDocument())
        RETURN_IF_ERROR(saveSamplePicture(*document));
    return stream.writeRecord(PictureRecord::blobFieldEnd);
}

Status RDBlobFieldObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    const RDFieldManager& fields = *section.getReportDefinition()->getFieldManager();
    RETURN_IF_ERROR(stream.readRecord(
        ObjectFileRecord::blobField, [&] { return RDGraphicObject::readRecords(stream); },
        [&] { return fields.readFieldRefEx(m_field, stream); }, asCompactLong(m_naturalSize), m_blobId));
    m_naturalSize = ObjectFileRecord::checkedSize(m_naturalSize);
    RETURN_IF_ERROR(readPartRecords(stream, section));
    // Must follow the record above, which brings the id that names the stream.
    if (StreamDocument* document = stream.getDocument())
        RETURN_IF_ERROR(loadSamplePicture(*document));
    return stream.readRecord(PictureRecord::blobFieldEnd);
}

Status RDBlobFieldObject::readBlobFieldObject(CSRecordStream& stream, RDSection& section,
                                              std::unique_ptr<RDReportObject>& object)
{
    // `object` stays null unless everything was read; a half-read object is destroyed with `read`.
    object.reset();
    std::unique_ptr<RDBlobFieldObject> read;
    try {
        read = std::make_unique<RDBlobFieldObject>();
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    RETURN_IF_ERROR(read->readObjectRecords(stream, section));
    object = std::move(read);
    return Status::ok;
}

Status RDBlobFieldObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGraphicObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(archive.readObject(field));
    m_field.set(field);
    RETURN_IF_ERROR(archive.read(m_naturalSize, m_blobId));
    m_naturalSize = ObjectFileRecord::checkedSize(m_naturalSize);
    StreamDocument* document = archive.getDocument();
    // Possible only now that m_blobId has been read; without a document the object simply has no
    // sample.
    return document ? loadSamplePicture(*document) : Status::ok;
}

// Copies

Status RDBlobFieldObject::store(CSArchive& archive) const
{
    // loadFromClipboard() refuses a copy without a field, so none is made.
    if (!m_field)
        return Status::notSupported;
    RETURN_IF_ERROR(RDGraphicObject::store(archive));
    RETURN_IF_ERROR(m_field->store(archive));
    // The id is left out: the pasted object asks its document for a new one, so that the two do
    // not share a stream.
    return archive.write(m_naturalSize);
}

Status RDBlobFieldObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDGraphicObject::loadFromClipboard(archive, data, section));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(getFieldManager()->readFieldDefinition(archive, field, &section));
    if (!field)
        return StreamError::badVersion;
    m_field.set(field);
    RETURN_IF_ERROR(archive.read(m_naturalSize));
    m_naturalSize = ObjectFileRecord::checkedSize(m_naturalSize);

    // The picture comes beside the archive, in the clipboard format that copyToDataSource()
    // offers. `data` may be null, and then there is none.
    if (const std::optional<std::vector<std::byte>> dib = data ? getGlobalData(*data, CF_DIB) : std::nullopt)
        setPictureData(copyToGlobalMemory(*dib));
    const RDReportDefinition* report = section.getReportDefinition();
    // A copy that brought no picture shows one that the field holds, as the designer's sample.
    if (!m_pictureData && report)
        setPictureData(report->getSampleBlobPicture(*field));
    // Deleting either object removes the stream of its id, so the copy must not go on with
    // another's.
    if (CSDoc* document = report ? report->getReportDocument() : nullptr)
        m_blobId = document->allocateBinaryDataId();
    return Status::ok;
}

Status RDBlobFieldObject::copyToDataSource(DataObject& data, std::optional<POINT> dragPoint) const
{
    RETURN_IF_ERROR(RDGraphicObject::copyToDataSource(data, dragPoint));
    // Readers of CF_DIB expect a device-independent bitmap, while the sample may be in another
    // picture format. Such a sample is not offered, and the pasted copy then asks the report for
    // one.
    if (const LockedGlobal<> bytes(m_pictureData.get()); bytes && isValidDIB(bytesOf(bytes)))
        data.offer(CF_DIB, bytesOf(bytes));
    return Status::ok;
}

const ObjectKindRow& RDBlobFieldObject::kind() const
{
    return ObjectKinds::blobField;
}

} // namespace zentyr
