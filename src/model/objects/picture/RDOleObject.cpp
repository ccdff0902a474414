#include "model/objects/picture/RDOleObject.h"

#include "document/RDReportDocument.h"
#include "framework/DataObject.h"
#include "framework/WaitCursor.h"
#include "interfaces/RepositoryObjects.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/picture/ArchivedOleItem.h"
#include "model/objects/picture/PictureObjectMessages.h"
#include "model/objects/picture/PictureRecords.h"
#include "pages/formatted/PFFormattedOleObject.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/com/ComErrors.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

/// What an item without an extent measures, in twips.
constexpr TwipsSize extentlessSize{360, 360};

/// The item's extent for the aspect, in twips.
std::optional<TwipsSize> itemExtent(const RDOleItem& item, DWORD aspect)
{
    SIZE extent{};
    if (!item.getExtent(extent, aspect) || extent.cx <= 0 || extent.cy <= 0)
        return std::nullopt;
    return himetricToTwips(extent);
}

OleItemContainer* containerOf(const RDSection& section)
{
    const RDReportDefinition* report = section.getReportDefinition();
    return report ? report->getReportDocument() : nullptr;
}

Status makeItem(const RDSection& section, std::unique_ptr<RDOleItem>& item)
{
    OleItemContainer* container = containerOf(section);
    if (!container)
        return Status::notSupported;
    try {
        item = std::make_unique<RDOleItem>(*container);
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

bool isKnownAspect(std::int16_t aspect)
{
    return aspect == DVASPECT_CONTENT || aspect == DVASPECT_THUMBNAIL || aspect == DVASPECT_ICON ||
           aspect == DVASPECT_DOCPRINT;
}

} // namespace

TwipsSize himetricToTwips(SIZE extent)
{
    constexpr std::int64_t twipsPerThousandHimetric = 567;
    return {static_cast<Twips>(extent.cx * twipsPerThousandHimetric / 1000),
            static_cast<Twips>(extent.cy * twipsPerThousandHimetric / 1000)};
}

RDOleObject::RDOleObject(RDSection* section, std::unique_ptr<RDOleItem> item)
    : RDGraphicObject(section), m_item(std::move(item))
{
    if (m_item)
        m_item->setOwner(this);
    if (section)
        uniqueName().get();
}

bool RDOleObject::releaseResources()
{
    if (m_item) {
        m_item->setOwner(nullptr);
        m_item->release();
        m_item.reset();
    }
    return true;
}

std::optional<TwipsSize> RDOleObject::getNaturalSize() const
{
    return m_item ? itemExtent(*m_item, m_item->getDrawAspect()) : std::nullopt;
}

bool RDOleObject::hasObjectFormatText(std::wstring& text) const
{
    describeAs(PictureObjectText::oleObject, text);
    return true;
}

// The server changed the object

void RDOleObject::resizeToItemExtent(int aspect)
{
    if (!m_item)
        return;
    const DWORD asked = aspect < 0 ? m_item->getDrawAspect() : static_cast<DWORD>(aspect);
    const TwipsSize natural = itemExtent(*m_item, asked).value_or(extentlessSize);
    cropping().clampTo(natural);
    const TwipsSize size = getCropping().frameSize(natural);
    RDSection* section = getSection();
    RDReportDefinition* report = getReportDefinition();
    if (size == getSize() || !section || !report) {
        announceChange(ViewHint::objectContent, CSSnapshotChangeData(*this));
        return;
    }

    if (RDReportDocument* document = report->getReportDocument())
        document->clearHistory();
    const TwipsRect rect = TwipsRect::at(getPosition(), size);
    const Twips outerBottom = rect.bottom + (getOuterRect().bottom - getRect().bottom);
    if (outerBottom > section->getHeight())
        report->setSectionHeight(*section, outerBottom);
    // Resizing would fit the scales to the new frame; the server's new extent is meant at the scales there were.
    const CSPictureCropping kept = getCropping();
    ignoreStatus(report->setObjectRect(*this, rect));
    cropping() = kept;
}

// Run-time replacements

HRESULT RDOleObject::setRuntimePicture(IUnknown* picture)
{
    if (!isBeingFormatted())
        return E_FAIL;
    m_runtimePicture = nullptr;
    if (!picture)
        return E_INVALIDARG;
    return picture->QueryInterface(IID_IPicture, m_runtimePicture.putVoid());
}

HRESULT RDOleObject::setRuntimeItem(std::shared_ptr<RDOleItem> item)
{
    if (!isBeingFormatted())
        return E_FAIL;
    m_runtimeItem = std::move(item);
    return S_OK;
}

bool RDOleObject::hasRuntimeOverrides() const
{
    return m_runtimePicture || m_runtimeItem || RDGraphicObject::hasRuntimeOverrides();
}

void RDOleObject::clearRuntimeOverrides()
{
    m_runtimePicture = nullptr;
    m_runtimeItem.reset();
    RDGraphicObject::clearRuntimeOverrides();
}

// Making one from data

bool RDOleObject::canCreateFromData(IDataObject& data)
{
    return OleClientItem::canCreateFromData(data) || OleClientItem::canCreateLinkFromData(data);
}

Status RDOleObject::createFromData(IDataObject& data, RDSection& section, std::unique_ptr<RDOleObject>& object)
{
    object.reset();
    std::unique_ptr<RDOleItem> item;
    RETURN_IF_ERROR(makeItem(section, item));
    const bool canEmbed = OleClientItem::canCreateFromData(data);
    bool made = canEmbed && item->createFromData(data, OLERENDER_DRAW);
    if (!made && OleClientItem::canCreateLinkFromData(data))
        made = item->createLinkFromData(data, OLERENDER_DRAW);
    if (!made && canEmbed)
        made = item->createStaticFromData(data, OLERENDER_DRAW);
    if (!made) {
        item->release();
        return reportError(Status::memoryFull);
    }
    object = std::make_unique<RDOleObject>(&section, std::move(item));
    return Status::ok;
}

// Drawing

Status RDOleObject::drawItem(CSDrawContext& context, const TwipsRect& frame) const
{
    if (!m_item)
        return Status::ok;
    const RECT picture = context.mapRect(pictureRect(frame));
    const RegionHandle clip = context.getClipRegion();
    context.intersectClipRect(frame);
    const bool drawn = m_item->draw(context.outputDc(), picture, OleClientItem::ownAspect);
    context.selectClipRegion(clip.get());
    return drawn ? Status::ok : Status::noSystemResources;
}

Status RDOleObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> /*colour*/)
{
    return drawItem(context, getRect().movedBy(offset));
}

Status RDOleObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                          DSRecordWindow& /*window*/)
{
    formatted.reset();
    try {
        formatted = std::make_unique<PFFormattedOleObject>(*this, nullptr);
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

Status RDOleObject::writeDibData(CSRecordStream& stream) const
{
    const GlobalMemory dib = m_item ? m_item->getGlobalData(CF_DIB) : GlobalMemory();
    if (!dib)
        return Status::notSupported;
    const LockedGlobal<> lock(dib.get());
    if (!lock)
        return Status::memoryFull;
    return stream.writeBytes(lock.get(), lock.span().size());
}

// Report files

Status RDOleObject::writeRecords(CSRecordStream& stream) const
{
    if (!m_item)
        return Status::notSupported;
    RETURN_IF_ERROR(
        stream.writeRecord(ObjectFileRecord::ole, [&] { return RDGraphicObject::writeRecords(stream); }, m_oleValue));
    RETURN_IF_ERROR(writePartRecords(stream));
    RETURN_IF_ERROR(m_item->writeRecords(stream));
    return stream.writeRecord(PictureRecord::oleEnd);
}

Status RDOleObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(stream.readRecord(
        ObjectFileRecord::ole, [&] { return RDGraphicObject::readRecords(stream); }, ifMore(m_oleValue)));
    RETURN_IF_ERROR(readPartRecords(stream, section));
    OleItemContainer* container = containerOf(section);
    if (!container)
        return Status::notSupported;
    RETURN_IF_ERROR(RDOleItem::readNew(stream, *container, m_item));
    m_item->setOwner(this);
    RETURN_IF_ERROR(stream.readRecord(PictureRecord::oleEnd));
    if (!getRepositoryLink().objectId.empty())
        if (RDReportDefinition* report = section.getReportDefinition())
            report->registerLoadedObject(*this);
    return Status::ok;
}

Status RDOleObject::readOleObject(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    object.reset();
    std::unique_ptr<RDOleObject> read;
    try {
        read = std::make_unique<RDOleObject>();
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    if (const Status status = read->readObjectRecords(stream, section); failed(status)) {
        read->releaseResources();
        return status;
    }
    object = std::move(read);
    return Status::ok;
}

Status RDOleObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGraphicObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    std::unique_ptr<ArchivedOleItem> archived;
    RETURN_IF_ERROR(archive.readObject(archived));
    // The item's object lies in a sub-storage of the document's file.
    auto* container = dynamic_cast<OleItemContainer*>(archive.getDocument());
    if (!archived || !container)
        return reportError(StreamError::invalidData);
    RETURN_IF_ERROR(RDOleItem::loadArchived(archived->identity(), *container, m_item));
    m_item->setOwner(this);
    return Status::ok;
}

// Copies

Status RDOleObject::store(CSArchive& archive) const
{
    if (!m_item)
        return Status::notSupported;
    RETURN_IF_ERROR(RDGraphicObject::store(archive));
    return archive.write(static_cast<std::int16_t>(m_item->getType()),
                         static_cast<std::int16_t>(m_item->getDrawAspect()));
}

Status RDOleObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDGraphicObject::loadFromClipboard(archive, data, section));
    std::int16_t type = 0;
    std::int16_t aspect = 0;
    RETURN_IF_ERROR(archive.read(type, aspect));
    const auto itemType = static_cast<OleItemType>(type);
    if (itemType != OleItemType::link && itemType != OleItemType::embedded && itemType != OleItemType::staticPicture)
        return Status::notSupported;
    if (!isKnownAspect(aspect) || !data)
        return Status::notSupported;

    std::unique_ptr<RDOleItem> item;
    RETURN_IF_ERROR(makeItem(section, item));
    bool made = false;
    if (itemType == OleItemType::link)
        made = item->createLinkFromData(*data, OLERENDER_DRAW);
    else
        made = item->createFromData(*data, OLERENDER_DRAW) ||
               (itemType == OleItemType::staticPicture && item->createStaticFromData(*data, OLERENDER_DRAW));
    if (!made) {
        item->release();
        return Status::memoryFull;
    }
    if (aspect == DVASPECT_ICON) {
        FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
        STGMEDIUM medium{};
        if (SUCCEEDED(data->GetData(&format, &medium))) {
            static_cast<void>(item->setIconicMetafile(medium.hMetaFilePict));
            ReleaseStgMedium(&medium);
        }
        item->setDrawAspect(DVASPECT_ICON);
    }
    if (m_item)
        m_item->setOwner(nullptr);
    m_item = std::move(item);
    m_item->setOwner(this);
    return Status::ok;
}

void RDOleObject::offerItem(DataObject& data, POINT dragPoint) const
{
    // The drag point and the design size go to the framework in device units, as the screen converts HIMETRIC; its
    // descriptor takes them back to HIMETRIC.
    const WindowDc screen;
    const int across = GetDeviceCaps(screen.get(), LOGPIXELSX), down = GetDeviceCaps(screen.get(), LOGPIXELSY);
    constexpr int himetricPerInch = 2540;
    const auto throughScreen = [&](LONG value, int perInch) {
        return MulDiv(MulDiv(value, perInch, himetricPerInch), himetricPerInch, perInch);
    };
    const TwipsSize size = getSize();
    const SIZEL extent{throughScreen(size.width, across), throughScreen(size.height, down)};
    const POINTL offset{throughScreen(dragPoint.x, across), throughScreen(dragPoint.y, down)};

    // A copy of the object that another document can embed, and what it is.
    ComPtr<ILockBytes> bytes;
    ComPtr<IStorage> copy;
    if (SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())) &&
        SUCCEEDED(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               copy.put())) &&
        SUCCEEDED(m_item->copyObjectTo(*copy)))
        data.offerStorage(OleClientItem::embeddedObjectFormat(), std::move(copy));
    const std::vector<std::byte> descriptor = m_item->objectDescriptor(extent, offset, sourceOfCopy(*this));
    if (!descriptor.empty())
        data.offer(getOleObjectDescriptorFormat(), descriptor);
}

Status RDOleObject::copyToDataSource(DataObject& data, std::optional<POINT> dragPoint) const
{
    RETURN_IF_ERROR(RDGraphicObject::copyToDataSource(data, dragPoint));
    if (!m_item)
        return Status::ok;
    const WaitCursor waiting;
    offerItem(data, dragPoint.value_or(POINT{0, 0}));
    // Another program also takes the picture that the item shows; a paste here makes a static item of it.
    const GlobalMemory dib = m_item->getGlobalData(CF_DIB);
    if (!dib) {
        const std::span<const std::byte> picture = m_item->getStaticPicture();
        if (m_item->getStaticFormat() == OleStaticFormat::dib && !picture.empty())
            data.offer(CF_DIB, picture);
        return Status::ok;
    }
    if (const LockedGlobal<> lock(dib.get()); lock)
        data.offer(CF_DIB, lock.span());
    return Status::ok;
}

// The repository

HRESULT RDOleObject::applyRepositoryObject(IUnknown* metadata, bool isNewObject)
{
    if (!metadata)
        return E_INVALIDARG;
    RETURN_IF_FAILED(RDGraphicObject::applyRepositoryObject(metadata, isNewObject));
    const auto picture = queryInterface<IExternalOlePicture>(metadata);
    LONG pictureKind = 0;
    if (!picture || FAILED(picture->get_PictureKind(&pictureKind)) || pictureKind != IExternalOlePicture::bitmapKind)
        return E_FAIL;
    ComPtr<IStream> data;
    RETURN_IF_FAILED(picture->get_Data(data.put()));
    if (!data)
        return E_FAIL;
    STATSTG about{};
    RETURN_IF_FAILED(data->Stat(&about, STATFLAG_NONAME));
    if (about.cbSize.QuadPart > std::numeric_limits<DWORD>::max())
        return E_OUTOFMEMORY;
    const auto size = static_cast<DWORD>(about.cbSize.QuadPart);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!block)
        return E_OUTOFMEMORY;
    {
        const LockedGlobal<> lock(block.get());
        if (!lock)
            return E_OUTOFMEMORY;
        const LARGE_INTEGER start{};
        RETURN_IF_FAILED(data->Seek(start, STREAM_SEEK_SET, nullptr));
        ULONG read = 0;
        RETURN_IF_FAILED(data->Read(lock.span().data(), size, &read));
    }
    CSGlobalMemory bitmap;
    if (!bitmap.attachDIB(std::move(block)))
        return E_FAIL;

    TwipsSize natural = bitmap.getSizeTwips();
    double width = 0;
    double height = 0;
    if (const auto sized = queryInterface<IExternalPicture>(metadata)) {
        if (SUCCEEDED(sized->get_Width(&width)))
            natural.width = static_cast<Twips>(width);
        if (SUCCEEDED(sized->get_Height(&height)))
            natural.height = static_cast<Twips>(height);
    }
    const RDSection* section = getSection();
    std::unique_ptr<RDOleItem> item;
    if (!section || failed(makeItem(*section, item)))
        return E_FAIL;
    if (!item->createFromDIB(bitmap))
        return E_FAIL;
    releaseResources();
    m_item = std::move(item);
    m_item->setOwner(this);
    setSize(natural);
    return S_OK;
}

HRESULT RDOleObject::fillRepositoryObject(IUnknown* metadata) const
{
    if (!metadata)
        return E_INVALIDARG;
    // Only a picture can be stored: the repository does not hold the servers of linked and embedded objects.
    if (!m_item || m_item->getType() != OleItemType::staticPicture) {
        ignoreStatus(reportError(PictureObjectError::onlyStaticInRepository));
        return E_NOTIMPL;
    }
    RETURN_IF_FAILED(RDGraphicObject::fillRepositoryObject(metadata));
    const auto picture = queryInterface<IExternalOlePicture>(metadata);
    if (!picture)
        return E_FAIL;
    ComPtr<IStream> data;
    RETURN_IF_FAILED(data.createInstance(ExternalClass::memoryStream, externalClassContext));
    GlobalMemory dib = m_item->getGlobalData(CF_DIB);
    // A static item shows its own picture, which it keeps as a bitmap.
    if (!dib && m_item->getStaticFormat() == OleStaticFormat::dib)
        dib = copyToGlobalMemory(m_item->getStaticPicture());
    if (!dib)
        return E_UNEXPECTED;
    RETURN_IF_FAILED(picture->put_PictureKind(IExternalOlePicture::bitmapKind));
    {
        const LockedGlobal<> lock(dib.get());
        if (!lock)
            return E_OUTOFMEMORY;
        const std::span<const std::byte> bytes = lock.span();
        ULONG written = 0;
        RETURN_IF_FAILED(data->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
        RETURN_IF_FAILED(data->Commit(STGC_DEFAULT));
    }
    return picture->put_Data(data.get());
}

HRESULT RDOleObject::getRepositoryClassId(CLSID& classId) const
{
    classId = ExternalClass::pictureObject;
    return S_OK;
}

const ObjectKindRow& RDOleObject::kind() const
{
    return ObjectKinds::ole;
}

} // namespace zentyr
