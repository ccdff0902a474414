/*
 * Ties an OLE item to its document and to the report object that owns it, and yields an item even
 * when the stored OLE data cannot be loaded. readNew and loadArchived both get the item from
 * makeNew, try the load, and on failure keep the stored object before putting a blank in its
 * place. The caller's pointer is cleared first and filled only at the end, so a failure leaves it
 * null.
 */
#include "model/objects/picture/RDOleItem.h"

#include "document/CSDoc.h"
#include "framework/PictureDataObject.h"
#include "model/objects/picture/PictureObjectMessages.h"
#include "support/streams/CSRecordStream.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

constexpr RecordType oleItemRecord{189, 0x0700, LengthWidth::byte};

/// The aspect that the owner is told of a notification; none for a notification that it does not follow.
std::optional<int> ownerAspect(OleNotification notification, DWORD parameter)
{
    switch (notification) {
    case OleNotification::changed:
    case OleNotification::changedState: return -1;
    case OleNotification::changedAspect: return static_cast<int>(parameter);
    default: return std::nullopt;
    }
}

} // namespace

RDOleItem::RDOleItem(OleItemContainer& container) : CSOleItem(container)
{
    // A container that is no CSDoc gets no attachment. The destructor repeats this test, so the
    // container must outlive the item.
    if (auto* document = dynamic_cast<CSDoc*>(&container))
        document->attachOleItem(*this);
}

RDOleItem::~RDOleItem()
{
    if (auto* document = dynamic_cast<CSDoc*>(&getContainer()))
        document->detachOleItem(*this);
}

void RDOleItem::setOwner(OleItemOwner* owner)
{
    // With A attached, setOwner(B) leaves no owner at all; only a second setOwner(B) attaches B.
    m_owner = m_owner ? nullptr : owner;
}

void RDOleItem::onChange(OleNotification notification, DWORD parameter)
{
    CSOleItem::onChange(notification, parameter);
    // An aspect of -1 is passed on like any other; only an empty optional keeps a notification
    // from the owner.
    if (const std::optional<int> aspect = ownerAspect(notification, parameter); aspect && m_owner)
        m_owner->onItemChanged(*aspect);
}

Status RDOleItem::writeRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.beginRecord(oleItemRecord));
    RETURN_IF_ERROR(CSOleItem::writeRecords(stream));
    return stream.endRecord();
}

Status RDOleItem::makeNew(OleItemContainer& container, std::unique_ptr<RDOleItem>& item)
{
    try {
        item = std::make_unique<RDOleItem>(container);
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

Status RDOleItem::readNew(CSRecordStream& stream, OleItemContainer& container, std::unique_ptr<RDOleItem>& item)
{
    item.reset();
    std::unique_ptr<RDOleItem> made;
    RETURN_IF_ERROR(makeNew(container, made));
    // The item is made before the record is opened, so a failed allocation leaves the record
    // unopened.
    RETURN_IF_ERROR(stream.openRecord(oleItemRecord));
    if (failed(made->readRecords(stream))) {
        // The report opens all the same; closing the record skips what was not read.
        made->keepStoredObject();
        // This must follow keepStoredObject, because it releases the object and its storages.
        made->replaceWithBlank();
    }
    RETURN_IF_ERROR(stream.closeRecord());
    item = std::move(made);
    return Status::ok;
}

Status RDOleItem::loadArchived(const OleItemIdentity& identity, OleItemContainer& container,
                               std::unique_ptr<RDOleItem>& item)
{
    item.reset();
    std::unique_ptr<RDOleItem> made;
    RETURN_IF_ERROR(makeNew(container, made));
    if (failed(made->loadIdentified(identity))) {
        made->keepStoredObject();
        made->replaceWithBlank();
    }
    item = std::move(made);
    return Status::ok;
}

void RDOleItem::replaceWithBlank()
{
    release();
    releaseStorages();
    // Asked for a bitmap of no size, Windows makes a monochrome one of 1 × 1.
    BitmapHandle bitmap(CreateBitmap(0, 0, 1, 1, nullptr));
    // Without a bitmap the item stays empty, and a failure to create the static picture is
    // ignored; the user gets the message in each case.
    if (bitmap) {
        const ComPtr<PictureDataObject> data = makeComObject<PictureDataObject>(std::move(bitmap));
        setCreatesInMemory(true); // the number stays that of the stored object
        static_cast<void>(createStaticFromData(*data, OLERENDER_DRAW));
    }
    showResourceMessageBox(PictureObjectString::cannotLoadOleObject, PictureObjectString::oleObjectReplaced,
                           MB_OK | MB_ICONEXCLAMATION);
}

} // namespace zentyr
