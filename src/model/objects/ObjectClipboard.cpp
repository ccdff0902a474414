/*
 * Packs a report object into clipboard or drag data and makes a new one from such data. On the way
 * out, copyToClipboard offers the stored object, then our own descriptor, then OLE's if none is
 * there yet. On the way in, readObjectDescriptor gives the receiver sizes and flags without making
 * an object, while createFromClipboardData picks a format and makes it. Both directions pass
 * through an archive over a memory file, and transferDescriptor serves storing and loading alike,
 * so its field order is the data layout.
 */
#include "model/objects/ObjectClipboard.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "framework/DataObject.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <cstring>

namespace zentyr {
namespace {

// Does three jobs: the registered name of the object's format, the user type in OLE's descriptor,
// and the source name when the document gives no title. Programs find each other's data by this
// name, so a changed one no longer matches.
constexpr wchar_t objectFormatName[] = L"Zentyr Reports Object";

// Older versions end before the kind.
constexpr std::uint16_t descriptorSize = 50;
// Both sizes count the leading length word. With four-byte Twips that is 2 + 9 * 4 + 5 * 2 = 48,
// and the kind's word makes 50.
constexpr std::uint16_t shortestDescriptorSize = 48;

// Compared in full with the class name in the dragged data, which matches because readCountedText
// has cut off any terminator.
constexpr std::wstring_view repositoryTextClass = L"ZentyrEnterprise.MetaData.MetaDataTextObject";
constexpr std::wstring_view repositoryPictureClass = L"ZentyrEnterprise.MetaData.MetaDataPictureObject";

CLIPFORMAT registerFormat(const wchar_t* name)
{
    // Registered formats lie between 0xC000 and 0xFFFF, so the cast loses nothing; a failed
    // registration gives 0.
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

template <class Store>
Status offerArchive(DataObject& data, CLIPFORMAT format, Store store)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    RETURN_IF_ERROR(store(archive));
    // The bytes are taken after a successful close, so a store that fails at any point offers
    // nothing under this format.
    RETURN_IF_ERROR(archive.close());
    data.offer(format, file.bytes());
    return Status::ok;
}

template <class Load>
Status loadArchive(IDataObject& data, CLIPFORMAT format, Load load)
{
    std::optional<std::vector<std::byte>> bytes = getGlobalData(data, format);
    // Data without this format ends as notSupported, before `load` is called.
    if (!bytes)
        return Status::notSupported;
    CSMemFile file;
    file.attach(std::move(*bytes));
    CSArchive archive(file, ArchiveMode::load);
    return load(archive);
}

// Our own descriptor

TwipsPoint toTwips(LONG x, LONG y)
{
    return {himetricToTwips(x), himetricToTwips(y)};
}

ObjectDescriptor describe(const RDReportObject& object, POINT dragPoint)
{
    const TwipsRect rect = object.getRect();
    const TwipsRect outer = object.getOuterRect();
    const RDFieldDefinition* field = object.getFieldDefinition();
    const ObjectKindRow& kind = object.kind();

    ObjectDescriptor descriptor;
    descriptor.size = rect.size();
    descriptor.outerSize = outer.size();
    // Where the object proper begins inside its outer rectangle: with left edges at 1500 and 1440,
    // the horizontal offset is 60.
    descriptor.offsetInOuterRect = {rect.left - outer.left, rect.top - outer.top};
    descriptor.dragPoint = toTwips(dragPoint.x, dragPoint.y);
    descriptor.baseline = object.getBaseline();
    // A field needs the totals when it shows a summary.
    const bool isField = kind.family == KindFamily::field;
    // A field without a definition counts as needing no totals; objects of other families follow
    // their kind's trait.
    descriptor.needsTotals = isField ? field && field->isSummaryField() : kind.traits.needsTotals;
    object.describeData(descriptor);
    descriptor.isTransferable = object.isTransferable();
    descriptor.isField = isField;
    descriptor.kind = kind.code;
    return descriptor;
}

/// All but the length before and the kind after.
Status transferDescriptor(CSArchive& archive, ObjectDescriptor& descriptor)
{
    // An absent baseline travels as unsetTwips. When loading into a fresh descriptor, that value
    // comes back and the baseline stays empty; when storing, the assignment below puts back what
    // was there.
    Twips baseline = descriptor.baseline.value_or(unsetTwips);
    RETURN_IF_ERROR(archive.transfer(descriptor.size, descriptor.outerSize, descriptor.offsetInOuterRect,
                                     descriptor.dragPoint, baseline, asWord(descriptor.needsTotals),
                                     descriptor.dataDefinition, descriptor.dataSource,
                                     asWord(descriptor.isTransferable), asWord(descriptor.isField)));
    if (baseline != unsetTwips)
        descriptor.baseline = baseline;
    return Status::ok;
}

Status loadDescriptor(CSArchive& archive, ObjectDescriptor& descriptor)
{
    std::uint16_t size = 0;
    RETURN_IF_ERROR(archive.read(size));
    // A length of 47 is refused, 48 loads with the kind left at none, and 50 or more reads the
    // kind too. Bytes beyond the kind are ignored.
    if (size < shortestDescriptorSize)
        return StreamError::badVersion;
    RETURN_IF_ERROR(transferDescriptor(archive, descriptor));
    return size >= descriptorSize ? archive.read(asWord(descriptor.kind)) : Status::ok;
}

// OLE's descriptor

void offerOleDescriptor(const RDReportObject& object, DataObject& data, POINT dragPoint)
{
    // The block starts with room for the structure, and the texts follow it. OLE wants their
    // places as byte offsets from the block's start: the structure takes 52 bytes, so the type
    // name lies at 52, and its 21 characters and terminator put the source name at 96.
    std::vector<std::byte> block(sizeof(OBJECTDESCRIPTOR));
    const auto append = [&](const std::wstring& text) {
        const auto offset = static_cast<DWORD>(block.size());
        const auto bytes = std::as_bytes(std::span(text.c_str(), text.size() + 1));
        block.insert(block.end(), bytes.begin(), bytes.end());
        return offset;
    };

    const TwipsSize size = object.getOuterRect().size();
    OBJECTDESCRIPTOR descriptor{};
    descriptor.dwDrawAspect = DVASPECT_CONTENT;
    descriptor.sizel = {twipsToHimetric(size.width), twipsToHimetric(size.height)};
    // Stays in HIMETRIC, as OLE expects, whereas our own descriptor holds the same point in twips.
    descriptor.pointl = {dragPoint.x, dragPoint.y};
    descriptor.dwFullUserTypeName = append(objectFormatName);
    descriptor.dwSrcOfCopy = append(sourceOfCopy(object));
    descriptor.cbSize = static_cast<ULONG>(block.size());
    // Copied in last, because the offsets and the total size are known once both texts are
    // appended. A pointer into the block would not do meanwhile, since appending may move it.
    std::memcpy(block.data(), &descriptor, sizeof descriptor);
    data.offer(getOleObjectDescriptorFormat(), block);
}

ObjectDescriptor readOleDescriptor(IDataObject& data)
{
    ObjectDescriptor descriptor;
    const auto block = getGlobalData(data, getOleObjectDescriptorFormat());
    if (!block || block->size() < sizeof(OBJECTDESCRIPTOR))
        return descriptor;

    OBJECTDESCRIPTOR ole{};
    std::memcpy(&ole, block->data(), sizeof ole);
    descriptor.outerSize = {himetricToTwips(ole.sizel.cx), himetricToTwips(ole.sizel.cy)};
    // OLE gives a single extent, so both sizes take it and the offset between them keeps its
    // default.
    descriptor.size = descriptor.outerSize;
    descriptor.dragPoint = toTwips(ole.pointl.x, ole.pointl.y);
    return descriptor;
}

bool offersOleObject(IDataObject& data)
{
    // The codes are compared one by one because S_FALSE, the answer for unsuitable data, would
    // also pass a SUCCEEDED test.
    const HRESULT embedding = OleQueryCreateFromData(&data);
    return embedding == S_OK || embedding == OLE_S_STATIC || OleQueryLinkFromData(&data) == S_OK;
}

// Objects that are dragged out of the repository

Status readCountedText(CSArchive& archive, std::wstring& text)
{
    std::size_t length = 0;
    RETURN_IF_ERROR(archive.readCount<std::uint32_t>(length, sizeof(wchar_t)));
    // The count is in characters and the read in bytes: a count of 6 reads 12 bytes, and "Sales"
    // with its terminator ends with length 5.
    text.resize(length);
    RETURN_IF_ERROR(archive.readBytes(text.data(), length * sizeof(wchar_t)));
    // The count may include a terminator.
    text.resize(std::wcslen(text.c_str()));
    return Status::ok;
}

Status pasteRepositoryObject(IDataObject& data, RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    RepositoryLink link;
    std::wstring name;
    std::wstring className;
    RETURN_IF_ERROR(loadArchive(data, getRepositoryObjectFormat(), [&](CSArchive& archive) {
        RETURN_IF_ERROR(readCountedText(archive, link.objectId));
        // The skipped number and the name are read just to reach the class name behind them; the
        // order must stay as it is.
        RETURN_IF_ERROR(archive.read(unused<std::uint32_t>(), link.version));
        RETURN_IF_ERROR(readCountedText(archive, name));
        return readCountedText(archive, className);
    }));

    std::unique_ptr<RDReportObject> pasted;
    if (className == repositoryPictureClass) {
        // The repository's picture becomes the item's when the object is read from it.
        const RDReportDefinition* report = section.getReportDefinition();
        RDReportDocument* document = report ? report->getReportDocument() : nullptr;
        if (!document)
            return Status::notSupported;
        pasted = std::make_unique<RDOleObject>(&section, std::make_unique<RDOleItem>(*document));
    } else if (className == repositoryTextClass) {
        pasted = RDTextObject::createTextObject(section);
    } else {
        return Status::notImplemented;
    }
    // The link must be set before the refresh, which fetches the content by it. If that fails, the
    // new object releases its resources and is dropped, and `object` is not assigned.
    pasted->setRepositoryLink(std::move(link));
    if (const Status status = pasted->refreshFromRepository(true); failed(status)) {
        pasted->releaseResources();
        return status;
    }
    pasted->setReadOnly(true);
    object = std::move(pasted);
    return Status::ok;
}

} // namespace

CLIPFORMAT getObjectClipboardFormat()
{
    return registerFormat(objectFormatName);
}

CLIPFORMAT getObjectDescriptorFormat()
{
    return registerFormat(L"Zentyr Reports Object Descriptor");
}

CLIPFORMAT getRepositoryObjectFormat()
{
    static const CLIPFORMAT format = registerFormat(L"Zentyr Repository Object 10.0");
    return format;
}

CLIPFORMAT getOleObjectDescriptorFormat()
{
    // The name under which OLE itself registers this format, so other programs can read what is
    // offered here.
    return registerFormat(L"Object Descriptor");
}

std::wstring sourceOfCopy(const RDReportObject& object)
{
    const RDReportDefinition* report = object.getReportDefinition();
    // Climbs from a subreport to the main report, whose document supplies the title.
    while (report && report->getParentDefinition())
        report = report->getParentDefinition();
    const RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    const std::wstring title = document ? document->getTitle() : std::wstring();
    return title.empty() ? objectFormatName : title;
}

Status RDReportObject::copyToDataSource(DataObject& data, std::optional<POINT> /*dragPoint*/) const
{
    return offerArchive(data, getObjectClipboardFormat(), [&](CSArchive& archive) { return store(archive); });
}

Status copyToClipboard(const RDReportObject& object, DataObject& data, std::optional<POINT> dragPoint)
{
    // Comes first so that the check further down can see an OLE descriptor offered along with the
    // object.
    RETURN_IF_ERROR(object.copyToDataSource(data, dragPoint));

    const POINT point = dragPoint.value_or(POINT{});
    ObjectDescriptor descriptor = describe(object, point);
    RETURN_IF_ERROR(offerArchive(data, getObjectDescriptorFormat(), [&](CSArchive& archive) {
        // Length first, then the fields, then the kind: the order in which loadDescriptor reads
        // them.
        return archive.write(
            descriptorSize, [&] { return transferDescriptor(archive, descriptor); }, asWord(descriptor.kind));
    }));

    // An OLE object has offered its own.
    if (!data.offers(getOleObjectDescriptorFormat()))
        offerOleDescriptor(object, data, point);
    return Status::ok;
}

std::optional<ObjectDescriptor> readObjectDescriptor(IDataObject& data)
{
    if (!offersGlobalData(data, getObjectDescriptorFormat()))
        return readOleDescriptor(data);

    ObjectDescriptor descriptor;
    const auto load = [&](CSArchive& archive) { return loadDescriptor(archive, descriptor); };
    // When our descriptor is on offer but can't be loaded, the result is nothing; OLE's is not
    // tried in its place.
    if (failed(loadArchive(data, getObjectDescriptorFormat(), load)))
        return std::nullopt;
    return descriptor;
}

Status createFromClipboardData(IDataObject& data, RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    object.reset();
    // Our own format goes first, then the repository's, then OLE's. The first one on offer
    // decides: if it fails, its status is returned and the later ones are not tried.
    if (offersGlobalData(data, getObjectClipboardFormat()))
        return pasteReportObject(data, getObjectClipboardFormat(), section, object);
    if (offersGlobalData(data, getRepositoryObjectFormat()))
        return pasteRepositoryObject(data, section, object);
    if (offersOleObject(data)) {
        std::unique_ptr<RDOleObject> ole;
        RETURN_IF_ERROR(RDOleObject::createFromData(data, section, ole));
        object = std::move(ole);
        return Status::ok;
    }
    return Status::notImplemented;
}

std::optional<std::uint32_t> itemNumberOfCopy(const RDReportObject& object)
{
    const auto* ole = dynamic_cast<const RDOleObject*>(&object);
    if (!ole || !ole->getItem())
        return std::nullopt;
    return ole->getItem()->getItemNumber();
}

Status recreateFromClipboardData(IDataObject& data, RDSection& section, std::optional<std::uint32_t> itemNumber,
                                 std::unique_ptr<RDReportObject>& object)
{
    const RDReportDefinition* report = section.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!document || !itemNumber)
        return createFromClipboardData(data, section, object);
    // The number is on offer just while the object is made. It is withdrawn whether or not that
    // succeeds, so that an item made later can't take it; keep an early return out from between
    // the two calls.
    document->offerItemNumber(itemNumber);
    const Status status = createFromClipboardData(data, section, object);
    document->offerItemNumber(std::nullopt);
    return status;
}

Status pasteReportObject(IDataObject& data, CLIPFORMAT format, RDSection& section,
                         std::unique_ptr<RDReportObject>& object)
{
    object.reset();
    if (format != getObjectClipboardFormat())
        return Status::notImplemented;
    // The data object goes along with the archive, so loadCopy can reach the other formats on
    // offer too.
    return loadArchive(data, format,
                       [&](CSArchive& archive) { return RDReportObject::loadCopy(archive, &data, section, object); });
}

} // namespace zentyr
