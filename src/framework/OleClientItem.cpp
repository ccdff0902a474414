/*
 * Holds one OLE object in a container's document, together with the storage it lives in. The
 * creating methods first make a storage, then have OLE build the object in it, and end in
 * finishCreate, which sorts the item into link, static picture or embedded object, or releases
 * everything on failure. A static picture's bytes are also kept in memory, and drawing, measuring
 * and saving prefer them to the object. Saving has two steps: saveInto writes, and commitItem then
 * tells the object that the save is over. The object calls back through Site, which is cut off
 * from the item before the item goes.
 */
#include "framework/OleClientItem.h"

#include "framework/ComObject.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace zentyr {
namespace {

// A static object's picture, in the streams and classes that OLE uses for one.
constexpr wchar_t contentsStreamName[] = L"CONTENTS";
constexpr CLSID enhancedMetafileClass = {0x00000319, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr CLSID dibClass = {0x00000316, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// isStaticClass counts this class as a static picture too, but readStaticPicture does not load it:
// such an item keeps the format `none`, is drawn through the object's view, and is saved as OLE
// writes it.
constexpr CLSID metafileClass = {0x00000315, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Transacted: what is written into an item's storage reaches its parent when the storage is
// committed, which is why finishCreate commits a new one at once.
constexpr DWORD itemStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
constexpr std::uint16_t bitmapFileKey = 0x4D42; // "BM"
/// A static metafile's stream begins with the size of its header and a copy of the header.
constexpr std::size_t metafilePrefixSize = sizeof(std::uint32_t) + sizeof(ENHMETAHEADER);
/// A stream longer than this is no picture that we keep in memory.
constexpr ULONGLONG largestStaticPicture = 256u << 20;

/// In the order of preference of a static picture.
const FORMATETC staticPictureFormats[] = {
    {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF},
    {CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT},
    {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
    {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI},
};

bool isStaticClass(const CLSID& classId)
{
    return classId == enhancedMetafileClass || classId == dibClass || classId == metafileClass;
}

// The null device and the index -1 ask for the whole content, for no particular target device.
FORMATETC formatOf(CLIPFORMAT format, DWORD aspect, DWORD medium)
{
    return {format, nullptr, aspect, -1, medium};
}

/// The class that the object says it is, or CLSID_NULL.
CLSID classOf(IUnknown& object)
{
    CLSID classId = CLSID_NULL;
    if (ComPtr<IPersist> persist = ComPtr<IUnknown>(&object).as<IPersist>())
        persist->GetClassID(&classId);
    return classId;
}

// Copies the block, so the caller may free it afterwards. GlobalSize can be larger than the size
// once asked for, so the copy may end in padding; isPackedBitmap therefore accepts more bytes than
// the bitmap needs. A block that cannot be locked gives an empty vector.
std::vector<std::byte> globalBytes(HGLOBAL block)
{
    std::vector<std::byte> bytes;
    const SIZE_T size = GlobalSize(block);
    if (const void* data = GlobalLock(block)) {
        bytes.assign(static_cast<const std::byte*>(data), static_cast<const std::byte*>(data) + size);
        GlobalUnlock(block);
    }
    return bytes;
}

std::vector<std::byte> enhancedMetafileBytes(HENHMETAFILE metafile)
{
    // The first call, without a buffer, gives the size. A failure of either call ends in an empty
    // vector, which takeStaticPicture treats as no picture.
    std::vector<std::byte> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    if (!bytes.empty() &&
        GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())) == 0)
        bytes.clear();
    return bytes;
}

/// The Windows metafile of a CF_METAFILEPICT block, as an enhanced metafile of the same extent.
std::vector<std::byte> metafilePictureBytes(HGLOBAL block)
{
    std::vector<std::byte> bytes;
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block));
    if (!picture)
        return bytes;
    std::vector<BYTE> windowsBits(GetMetaFileBitsEx(picture->hMF, 0, nullptr));
    if (!windowsBits.empty() &&
        GetMetaFileBitsEx(picture->hMF, static_cast<UINT>(windowsBits.size()), windowsBits.data()) != 0) {
        // The METAFILEPICT passed last supplies the mapping mode and the extent that the bare
        // metafile bits lack. With a null context the conversion refers to the display.
        EnhancedMetafileHandle converted(
            SetWinMetaFileBits(static_cast<UINT>(windowsBits.size()), windowsBits.data(), nullptr, picture));
        if (converted)
            bytes = enhancedMetafileBytes(converted.get());
    }
    // `picture` points into the locked block and is read up to the conversion, so the block is
    // unlocked only now.
    GlobalUnlock(block);
    return bytes;
}

/// A packed bitmap of the bitmap's pixels, 32 bits each.
std::vector<std::byte> bitmapBytes(HBITMAP bitmap)
{
    BITMAP shape{};
    if (!GetObjectW(bitmap, sizeof shape, &shape) || shape.bmWidth <= 0 || shape.bmHeight <= 0)
        return {};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = shape.bmWidth;
    header.biHeight = shape.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding: a bitmap of 100 by 50 takes 20000 bytes of pixels
    // after the 40 of the header. The positive height makes the rows run from the bottom up.
    const std::size_t pixels = static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight * 4;
    std::vector<std::byte> bytes(sizeof header + pixels);
    std::memcpy(bytes.data(), &header, sizeof header);
    const DcHandle dc(CreateCompatibleDC(nullptr));
    // The header already copied to the front of the buffer tells GetDIBits which format to
    // produce, and the pixels land right behind it, as a packed bitmap has them.
    if (!dc || GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(shape.bmHeight), bytes.data() + sizeof header,
                         reinterpret_cast<BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS) == 0)
        return {};
    return bytes;
}

/// A packed bitmap that is long enough for its header and its colours and pixels.
/// The colour table's entries: those that the header names, else a whole table for up to 8 bits a pixel, and the
/// three masks of bit fields that follow a plain header.
std::uint64_t colourTableEntries(const BITMAPINFOHEADER& header)
{
    // With biClrUsed 0, an 8-bit bitmap has 256 entries and a 24-bit one none. A 16-bit bitmap of
    // bit fields behind a plain 40-byte header has 3, whatever biClrUsed says. Larger headers hold
    // the masks within themselves, so the last rule leaves them out.
    std::uint64_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8)
        colours = std::uint64_t{1} << header.biBitCount;
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER))
        colours = 3;
    return colours;
}

/// Whether the bytes hold a whole packed bitmap: its header, its colour table and its pixels, which are drawn
/// straight from them. The bytes come from a report file or from another program.
bool isPackedBitmap(std::span<const std::byte> bytes)
{
    BITMAPINFOHEADER header{};
    if (bytes.size() < sizeof header)
        return false;
    // Copied out, since nothing promises that the bytes are aligned for the structure.
    std::memcpy(&header, bytes.data(), sizeof header);
    // A negative height is allowed, since it marks rows stored from the top down; a negative width
    // has no such meaning. biSize may exceed the plain header, for the later and longer header
    // versions, but not the data itself.
    if (header.biSize < sizeof header || header.biSize > bytes.size() || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1)
        return false;
    constexpr WORD bitCounts[] = {1, 4, 8, 16, 24, 32};
    if (std::ranges::find(bitCounts, header.biBitCount) == std::end(bitCounts))
        return false;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes. With 5 rows, no colour table and a 40-byte header the bitmap needs 40 + 160 = 200
    // bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::uint64_t height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header.biHeight)));
    // The size of compressed rows does not follow from the width and height, so the header's own
    // figure is used for anything but BI_RGB.
    const std::uint64_t pixels = header.biCompression == BI_RGB ? rowBytes * height : header.biSizeImage;
    return header.biSize + colourTableEntries(header) * sizeof(RGBQUAD) + pixels <= bytes.size();
}

/// The offset of the pixels after the header and the colour table of a packed bitmap.
/// Only for a bitmap that isPackedBitmap accepted, whose offset lies within its bytes.
std::size_t pixelOffset(const BITMAPINFOHEADER& header)
{
    // An 8-bit bitmap with a plain header and a full table has its pixels at 40 + 256 * 4 = 1064.
    return static_cast<std::size_t>(header.biSize + colourTableEntries(header) * sizeof(RGBQUAD));
}

HRESULT readWholeStream(IStream& stream, std::vector<std::byte>& bytes)
{
    STATSTG status{};
    HRESULT result = stream.Stat(&status, STATFLAG_NONAME);
    if (FAILED(result))
        return result;
    // Checked before the allocation, so that a damaged size cannot ask for an enormous block. It
    // also keeps the size within the ULONG that Read takes.
    if (status.cbSize.QuadPart > largestStaticPicture)
        return STG_E_DOCFILECORRUPT;
    bytes.resize(static_cast<std::size_t>(status.cbSize.QuadPart));
    ULONG read = 0;
    result = stream.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    if (FAILED(result))
        return result;
    // A short read is an error even though Read itself succeeded: the pictures are checked and
    // used as complete data.
    return read == bytes.size() ? S_OK : STG_E_READFAULT;
}

/// Whether the storage's stream holds exactly the pieces, one after the other. Read a piece at a time, since a
/// picture may be large.
bool streamHolds(IStorage& storage, const wchar_t* name, std::initializer_list<std::span<const std::byte>> pieces)
{
    // The stream is opened for exclusive use and let go on return, before writeStaticPicture
    // creates the stream of the same name. A missing stream is no error here, just a reason to
    // write it.
    ComPtr<IStream> stream;
    STATSTG status{};
    if (FAILED(storage.OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put())) ||
        FAILED(stream->Stat(&status, STATFLAG_NONAME)))
        return false;
    std::uint64_t expected = 0;
    for (const auto piece : pieces)
        expected += piece.size();
    // Comparing lengths first settles most differences without reading, and rules out a stream
    // that holds the pieces and then something more.
    if (status.cbSize.QuadPart != expected)
        return false;
    constexpr std::size_t chunkSize = 64 * 1024;
    std::vector<std::byte> chunk(chunkSize);
    for (auto piece : pieces) {
        while (!piece.empty()) {
            // A piece of 150000 bytes is compared in steps of 65536, 65536 and 18928. The stream's
            // position carries on from one piece to the next.
            const std::size_t wanted = std::min(piece.size(), chunkSize);
            ULONG read = 0;
            if (FAILED(stream->Read(chunk.data(), static_cast<ULONG>(wanted), &read)) || read != wanted ||
                std::memcmp(chunk.data(), piece.data(), wanted) != 0)
                return false;
            piece = piece.subspan(wanted);
        }
    }
    return true;
}

} // namespace

// The client site and the advise sink of one item. It outlives the item when the object holds on to it; the item
// lets it go first.
class OleClientItem::Site final : public ComObject<IOleClientSite, IAdviseSink>
{
public:
    // A plain pointer back to the item, with no reference held. It becomes null in detach, so
    // every method that uses it has to test it first.
    explicit Site(OleClientItem& item) : m_item(&item) {}
    void detach() { m_item = nullptr; }

    STDMETHODIMP SaveObject() override
    {
        if (!m_item || !m_item->getStorage())
            return E_UNEXPECTED;
        return comBoundary([&] {
            // Saves into the storage the object was loaded from. An unchanged object gives
            // S_FALSE, which is no failure, and commitItem then has nothing new to finish.
            const HRESULT result = m_item->saveInto(*m_item->getStorage(), true);
            if (FAILED(result))
                return result;
            return m_item->commitItem(true);
        });
    }

    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override
    {
        if (!moniker)
            return E_POINTER;
        *moniker = nullptr;
        // The document itself has no moniker, so only the one relative to it exists.
        if (!m_item || which != OLEWHICHMK_OBJREL)
            return MK_E_UNAVAILABLE;
        return comBoundary([&] {
            const HRESULT result = CreateItemMoniker(L"!", m_item->getItemName().c_str(), moniker);
            // A caller that asks ONLYIFTHERE gets the moniker as well, but such a question does
            // not count as assigning it.
            if (SUCCEEDED(result) && assign != OLEGETMONIKER_ONLYIFTHERE)
                m_item->m_monikerAssigned = true;
            return result;
        });
    }

    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL show) override
    {
        // The object reports here whether its own separate window is showing, which is the
        // difference between the open and the loaded state.
        if (m_item)
            m_item->m_state = show ? OleItemState::open : OleItemState::loaded;
        return S_OK;
    }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG) override { tell(OleNotification::changed, aspect); }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override { tell(OleNotification::renamed, 0); }
    void STDMETHODCALLTYPE OnSave() override { tell(OleNotification::saved, 0); }
    void STDMETHODCALLTYPE OnClose() override
    {
        // The state changes before the item is told, so a handler of `closed` already sees the
        // item as loaded.
        if (m_item)
            m_item->m_state = OleItemState::loaded;
        tell(OleNotification::closed, 0);
    }

private:
    // Passes the view, rename, save and close notifications on to the item's onChange. After
    // detach they are dropped, since an object that still holds the site may go on sending them.
    void tell(OleNotification notification, DWORD parameter)
    {
        if (!m_item)
            return;
        try {
            m_item->onChange(notification, parameter);
        } catch (...) {
            // A notification from another module has nowhere to report a failure to.
        }
    }

    OleClientItem* m_item;
};

OleClientItem::OleClientItem(OleItemContainer& container) : m_container(container), m_site(makeComObject<Site>(*this))
{}

OleClientItem::~OleClientItem()
{
    // Release comes first, while the site still leads to a living item, because closing the object
    // can call back through the site. Only then is the site cut off; it may live on if something
    // else holds a reference to it.
    release();
    m_site->detach();
}

std::wstring OleClientItem::itemNameOf(std::uint32_t number)
{
    return L"Embedding " + std::to_wstring(number);
}

IOleClientSite* OleClientItem::getClientSite() const
{
    return m_site.get();
}

CLIPFORMAT OleClientItem::embeddedObjectFormat()
{
    // Windows gives the same number for the same name every time, so registering again is just a
    // look-up.
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Embedded Object"));
}

namespace {

FORMATETC embeddedObjectRequest()
{
    return formatOf(OleClientItem::embeddedObjectFormat(), DVASPECT_CONTENT, TYMED_ISTORAGE);
}

bool offersEmbeddedObject(IDataObject& data)
{
    FORMATETC request = embeddedObjectRequest();
    return data.QueryGetData(&request) == S_OK;
}

} // namespace

bool OleClientItem::canCreateFromData(IDataObject& data)
{
    // Data that holds only a picture makes a static item.
    const HRESULT result = OleQueryCreateFromData(&data);
    return result == S_OK || result == OLE_S_STATIC || offersEmbeddedObject(data);
}

bool OleClientItem::canCreateLinkFromData(IDataObject& data)
{
    return OleQueryLinkFromData(&data) == S_OK;
}

HRESULT OleClientItem::createItemStorage()
{
    m_storage = nullptr;
    m_storageInMemory = false;
    // An item created in memory takes no number from the container. The flag holds for one
    // creation: it is cleared below once it has been used.
    if (!m_createsInMemory)
        m_itemNumber = m_container.takeItemNumber();
    // With a root storage the item becomes a named substorage of the document, and the method ends
    // here with m_storageInMemory still false. Without one, a numbered item falls through to
    // memory as well.
    IStorage* root = m_container.getItemRootStorage();
    if (root && !m_createsInMemory)
        return root->CreateStorage(getItemName().c_str(), itemStorageMode, 0, 0, m_storage.put());
    m_createsInMemory = false;
    m_storageInMemory = true;

    // A document without a storage yet keeps its items in memory until it is saved.
    ComPtr<ILockBytes> bytes;
    // TRUE makes the memory go with the last reference to the lock bytes. The compound file made
    // on them keeps its own reference, so the local pointer can be let go on return.
    HRESULT result = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put());
    if (SUCCEEDED(result))
        result = StgCreateDocfileOnILockBytes(bytes.get(), itemStorageMode, 0, m_storage.put());
    return result;
}

bool OleClientItem::createWith(CreateFunction create, IDataObject& data, OLERENDER render, CLIPFORMAT format)
{
    HRESULT result = createItemStorage();
    if (SUCCEEDED(result)) {
        FORMATETC request = formatOf(format, DVASPECT_CONTENT, TYMED_NULL);
        // Copying and linking share this path because OLE's two functions have the same signature.
        // Format 0 passes no request, which leaves the choice of the presentation to OLE.
        result = create(&data, IID_IOleObject, render, format ? &request : nullptr, m_site.get(), m_storage.get(),
                        m_object.putVoid());
    }
    return finishCreate(result);
}

bool OleClientItem::createFromData(IDataObject& data, OLERENDER render, CLIPFORMAT format)
{
    // A copied embedded object takes precedence over whatever else the data offers; `render` and
    // `format` then play no part.
    if (offersEmbeddedObject(data))
        return createFromEmbeddedObject(data);
    return createWith(OleCreateFromData, data, render, format);
}

bool OleClientItem::createFromEmbeddedObject(IDataObject& data)
{
    // What OLE's own creation does with a copied object, which Wine's does not: the copy goes into the item's
    // storage, and the object is loaded from there.
    HRESULT result = createItemStorage();
    if (SUCCEEDED(result)) {
        FORMATETC request = embeddedObjectRequest();
        // GetDataHere writes into a storage that the caller supplies. `here` merely borrows
        // m_storage, so it is not given to ReleaseStgMedium, which would release the item's own
        // storage.
        STGMEDIUM here{};
        here.tymed = TYMED_ISTORAGE;
        here.pstg = m_storage.get();
        result = data.GetDataHere(&request, &here);
        if (FAILED(result)) {
            STGMEDIUM medium{};
            // A source that cannot write into a given storage may still hand out one of its own,
            // whose content is then copied over, with no elements left out.
            result = data.GetData(&request, &medium);
            if (SUCCEEDED(result))
                result = medium.tymed == TYMED_ISTORAGE && medium.pstg
                             ? medium.pstg->CopyTo(0, nullptr, nullptr, m_storage.get())
                             : DV_E_TYMED;
            // Runs after a failed GetData too: the medium starts out as TYMED_NULL, for which
            // there is nothing to free.
            ReleaseStgMedium(&medium);
        }
    }
    if (SUCCEEDED(result))
        result = OleLoad(m_storage.get(), IID_IOleObject, m_site.get(), m_object.putVoid());
    return finishCreate(result);
}

bool OleClientItem::createFromFile(const std::wstring& path, OLERENDER render)
{
    HRESULT result = createItemStorage();
    if (SUCCEEDED(result))
        result = OleCreateFromFile(CLSID_NULL, path.c_str(), IID_IOleObject, render, nullptr, m_site.get(),
                                   m_storage.get(), m_object.putVoid());
    return finishCreate(result);
}

bool OleClientItem::createLinkFromData(IDataObject& data, OLERENDER render, CLIPFORMAT format)
{
    return createWith(OleCreateLinkFromData, data, render, format);
}

bool OleClientItem::createStaticFromData(IDataObject& data, OLERENDER render, CLIPFORMAT format)
{
    HRESULT result = createItemStorage();
    FORMATETC request = formatOf(format, DVASPECT_CONTENT, TYMED_NULL);
    // Wine makes a static object only for a format that it is given (OLERENDER_FORMAT). The picture formats that the
    // data offers are the ones that drawing would pick, so asking for the first of them gives the same item on both.
    if (render == OLERENDER_DRAW && format == 0) {
        // The candidate is taken by value because QueryGetData wants a pointer to a structure it
        // may change, and the table is constant.
        const auto offered = std::ranges::find_if(
            staticPictureFormats, [&](FORMATETC candidate) { return data.QueryGetData(&candidate) == S_OK; });
        // When none of the formats is offered, the error skips the creation below, and
        // finishCreate records it and releases the item.
        if (offered == std::end(staticPictureFormats))
            result = DV_E_FORMATETC;
        else
            request = *offered;
        render = OLERENDER_FORMAT;
    }
    if (SUCCEEDED(result)) {
        result = OleCreateStaticFromData(&data, IID_IOleObject, render, render == OLERENDER_FORMAT ? &request : nullptr,
                                         m_site.get(), m_storage.get(), m_object.putVoid());
    }
    // OLE has made the object by now, but a static item is also expected to hold its picture's
    // bytes; if they cannot be had, the whole creation fails.
    if (SUCCEEDED(result))
        result = takeStaticPicture(data);
    return finishCreate(result);
}

HRESULT OleClientItem::takeStaticPicture(IDataObject& data)
{
    // Whatever the source offers ends up in one of two forms: an enhanced metafile's bits or a
    // packed bitmap. An old metafile is converted to the first and a bitmap handle to the second,
    // so the rest of the class handles two formats rather than four.
    STGMEDIUM medium{};
    FORMATETC request = formatOf(CF_ENHMETAFILE, DVASPECT_CONTENT, TYMED_ENHMF);
    if (SUCCEEDED(data.GetData(&request, &medium))) {
        m_staticPicture = enhancedMetafileBytes(medium.hEnhMetaFile);
        m_staticFormat = OleStaticFormat::enhancedMetafile;
    } else if (request = formatOf(CF_DIB, DVASPECT_CONTENT, TYMED_HGLOBAL);
               SUCCEEDED(data.GetData(&request, &medium))) {
        m_staticPicture = globalBytes(medium.hGlobal);
        m_staticFormat = OleStaticFormat::dib;
    } else if (request = formatOf(CF_BITMAP, DVASPECT_CONTENT, TYMED_GDI); SUCCEEDED(data.GetData(&request, &medium))) {
        m_staticPicture = bitmapBytes(medium.hBitmap);
        m_staticFormat = OleStaticFormat::dib;
    } else if (request = formatOf(CF_METAFILEPICT, DVASPECT_CONTENT, TYMED_MFPICT);
               SUCCEEDED(data.GetData(&request, &medium))) {
        m_staticPicture = metafilePictureBytes(medium.hMetaFilePict);
        m_staticFormat = OleStaticFormat::enhancedMetafile;
    } else {
        return DV_E_FORMATETC;
    }
    // The bytes are copies by now, so the medium can go before they are checked.
    ReleaseStgMedium(&medium);
    // An empty vector is how the converters report failure. The format has to be reset with the
    // bytes, because the other methods go by m_staticFormat and then read the bytes without
    // testing for an empty picture.
    if (m_staticPicture.empty() || (m_staticFormat == OleStaticFormat::dib && !isPackedBitmap(m_staticPicture))) {
        m_staticPicture.clear();
        m_staticFormat = OleStaticFormat::none;
        return DV_E_FORMATETC;
    }
    return S_OK;
}

bool OleClientItem::finishCreate(HRESULT result)
{
    // A success code without an object would break the code below, which uses the object without a
    // test, so it is turned into a failure.
    if (SUCCEEDED(result) && !m_object)
        result = E_UNEXPECTED;
    if (FAILED(result)) {
        // Release does not touch m_lastError, so the caller can still read the reason after the
        // false result.
        m_lastError = result;
        release();
        return false;
    }

    // The storage's class is what a static object was made as; the object may not say so itself.
    CLSID classId = CLSID_NULL;
    if (!m_storage || FAILED(ReadClassStg(m_storage.get(), &classId)) || classId == CLSID_NULL)
        classId = classOf(*m_object);
    // The link test comes first and goes by the interface; the class is consulted only for an
    // object that is no link.
    if (m_object.as<IOleLink>())
        m_type = OleItemType::link;
    else if (isStaticClass(classId))
        m_type = OleItemType::staticPicture;
    else
        m_type = OleItemType::embedded;
    m_state = OleItemState::loaded;

    // A new item's storage is committed at once, so that a document saved into its own storage keeps it even when
    // the object does not change again.
    if (m_storage)
        m_storage->Commit(STGC_DEFAULT);

    // createStaticFromData has filled the picture already. Other ways of creating can also give a
    // static object, for instance from data that holds just a picture, and then its bytes are read
    // back from the storage.
    if (m_type == OleItemType::staticPicture && m_staticPicture.empty())
        readStaticPicture(); // without it the object's own view still draws, where it can
    // A static picture has no running server that could change it, so it gets no advise
    // connections; release makes the same distinction when it undoes them.
    if (m_type != OleItemType::staticPicture) {
        OleSetContainedObject(m_object.get(), TRUE);
        // The connection's number is kept so that release can end it with Unadvise.
        m_object->Advise(m_site.get(), &m_oleAdviseConnection);
        if (ComPtr<IViewObject> view = m_object.as<IViewObject>())
            view->SetAdvise(m_drawAspect, 0, m_site.get());
        if (ComPtr<IOleCache> cache = m_object.as<IOleCache>()) {
            FORMATETC request = formatOf(0, m_drawAspect, TYMED_NULL);
            cache->Cache(&request, ADVF_PRIMEFIRST, &m_adviseConnection);
        }
    }
    return true;
}

void OleClientItem::setStorage(ComPtr<IStorage> storage)
{
    // Replaces the storage and reads the picture anew, so nothing of an earlier one remains. The
    // result is kept rather than returned; it is S_FALSE for an item whose class has no picture to
    // read here.
    m_storage = std::move(storage);
    m_storageInMemory = false;
    m_staticPictureResult = readStaticPicture();
}

HRESULT OleClientItem::attachLoadedObject(IUnknown& loaded)
{
    // If the loaded object has no IOleObject, the item is left without an object. The type, the
    // state and the advise connections are not set here, unlike in finishCreate.
    m_object = nullptr;
    return loaded.QueryInterface(IID_IOleObject, m_object.putVoid());
}

HRESULT OleClientItem::readStaticPicture()
{
    // S_OK means that a picture was loaded, S_FALSE that the class has none to load, and a failure
    // that it could not be read. In the last two cases the item stays without a picture, since the
    // members are filled only after every check has passed.
    m_staticPicture.clear();
    m_staticFormat = OleStaticFormat::none;
    if (!m_storage)
        return E_UNEXPECTED;
    CLSID classId = CLSID_NULL;
    HRESULT result = ReadClassStg(m_storage.get(), &classId);
    if (FAILED(result))
        return result;
    if (classId != enhancedMetafileClass && classId != dibClass)
        return S_FALSE; // drawn through the object's view
    ComPtr<IStream> stream;
    result = m_storage->OpenStream(contentsStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
    if (FAILED(result))
        return result;
    std::vector<std::byte> bytes;
    result = readWholeStream(*stream, bytes);
    if (FAILED(result))
        return result;

    if (classId == enhancedMetafileClass) {
        // The size of a metafile header, a copy of the header, then the metafile.
        std::uint32_t headerSize = 0;
        ENHMETAHEADER header{};
        // The stream must hold at least the prefix and the metafile's own header. With a header of
        // 108 bytes that is 4 + 108 + 108 = 220.
        if (bytes.size() < metafilePrefixSize + sizeof header)
            return DV_E_FORMATETC;
        std::memcpy(&headerSize, bytes.data(), sizeof headerSize);
        if (headerSize != sizeof header)
            return DV_E_FORMATETC;
        bytes.erase(bytes.begin(), bytes.begin() + metafilePrefixSize);
        // From here on the metafile's own header counts, not the copy in the prefix, which has
        // just been removed.
        std::memcpy(&header, bytes.data(), sizeof header);
        if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes > bytes.size() ||
            header.nBytes < sizeof header)
            return DV_E_FORMATETC;
        // Anything after the length that the header gives is cut off, so the kept bytes are the
        // metafile alone.
        bytes.resize(header.nBytes);
        // A trial only: the handle is deleted at the end of the block, and drawPresentation makes
        // a new one from the bytes each time. It finds out now whether Windows accepts them.
        EnhancedMetafileHandle check(
            SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data())));
        if (!check)
            return DV_E_FORMATETC;
        m_staticPicture = std::move(bytes);
        m_staticFormat = OleStaticFormat::enhancedMetafile;
        return S_OK;
    }
    if (classId == dibClass) {
        // A bitmap file: its file header, then the packed bitmap.
        std::uint16_t key = 0;
        // With too few bytes the key stays 0 and the next test refuses the stream, so the erase
        // below has a whole file header to remove.
        if (bytes.size() > sizeof(BITMAPFILEHEADER))
            std::memcpy(&key, bytes.data(), sizeof key);
        if (key != bitmapFileKey)
            return DV_E_FORMATETC;
        bytes.erase(bytes.begin(), bytes.begin() + sizeof(BITMAPFILEHEADER));
        if (!isPackedBitmap(bytes))
            return DV_E_FORMATETC;
        m_staticPicture = std::move(bytes);
        m_staticFormat = OleStaticFormat::dib;
        return S_OK;
    }
    return S_FALSE;
}

std::vector<std::byte> OleClientItem::staticPicturePrefix() const
{
    // Builds what precedes the picture in its stream, the counterpart of what readStaticPicture
    // strips. It must not be called for an item without a picture, since any format but the
    // metafile is treated as a bitmap.
    if (m_staticFormat == OleStaticFormat::enhancedMetafile) {
        std::vector<std::byte> prefix(metafilePrefixSize);
        const std::uint32_t headerSize = sizeof(ENHMETAHEADER);
        std::memcpy(prefix.data(), &headerSize, sizeof headerSize);
        std::memcpy(prefix.data() + sizeof headerSize, m_staticPicture.data(), sizeof(ENHMETAHEADER));
        return prefix;
    }
    BITMAPFILEHEADER header{};
    header.bfType = bitmapFileKey;
    // For a packed bitmap of 200 bytes with a 40-byte header and no colour table, the file size is
    // 14 + 200 = 214 and the pixels begin at 14 + 40 = 54.
    header.bfSize = static_cast<DWORD>(sizeof header + m_staticPicture.size());
    BITMAPINFOHEADER info{};
    std::memcpy(&info, m_staticPicture.data(), sizeof info);
    header.bfOffBits = static_cast<DWORD>(sizeof header + pixelOffset(info));
    std::vector<std::byte> prefix(sizeof header);
    std::memcpy(prefix.data(), &header, sizeof header);
    return prefix;
}

HRESULT OleClientItem::writeStaticPicture(IStorage& storage) const
{
    // No bytes are held for this item, so what OLE has saved is left as it is.
    if (m_staticFormat == OleStaticFormat::none)
        return S_OK;
    // The class follows the form in which the bytes are held, not the form they came in: a picture
    // converted from an old metafile is stored as an enhanced one, and readStaticPicture chooses
    // its reader by this class.
    HRESULT result = WriteClassStg(&storage, m_staticFormat == OleStaticFormat::dib ? dibClass : enhancedMetafileClass);
    if (FAILED(result))
        return result;
    const std::vector<std::byte> prefix = staticPicturePrefix();
    // OLE's save of a static object has usually written these very bytes there already. Written again before the
    // item's storage is committed, they left the first copy behind in the document's file as free sectors under
    // Wine, so that a picture took twice its size.
    if (streamHolds(storage, contentsStreamName, {prefix, m_staticPicture}))
        return S_OK;
    ComPtr<IStream> stream;
    result =
        storage.CreateStream(contentsStreamName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put());
    if (FAILED(result))
        return result;
    result = stream->Write(prefix.data(), static_cast<ULONG>(prefix.size()), nullptr);
    if (FAILED(result))
        return result;
    result = stream->Write(m_staticPicture.data(), static_cast<ULONG>(m_staticPicture.size()), nullptr);
    if (FAILED(result))
        return result;
    // What OLE wrote there may have been longer.
    ULARGE_INTEGER end{};
    // A seek by 0 from the current position reports where the writing ended, and the stream is cut
    // there.
    result = stream->Seek({}, STREAM_SEEK_CUR, &end);
    return SUCCEEDED(result) ? stream->SetSize(end) : result;
}

bool OleClientItem::getExtent(SIZE& extent, DWORD aspect) const
{
    extent = {};
    if (m_staticFormat == OleStaticFormat::enhancedMetafile) {
        ENHMETAHEADER header{};
        if (m_staticPicture.size() < sizeof header)
            return false;
        std::memcpy(&header, m_staticPicture.data(), sizeof header);
        // The frame of an enhanced metafile is already in hundredths of a millimetre, the HIMETRIC
        // unit that GetExtent uses.
        extent = {header.rclFrame.right - header.rclFrame.left, header.rclFrame.bottom - header.rclFrame.top};
    } else if (m_staticFormat == OleStaticFormat::dib) {
        BITMAPINFOHEADER header{};
        std::memcpy(&header, m_staticPicture.data(), sizeof header);
        // HIMETRIC from pixels and pixels per metre; a bitmap without a resolution is taken at 96 dots per inch.
        const auto himetric = [](LONG pixels, LONG perMetre) {
            const std::int64_t resolution = perMetre > 0 ? perMetre : 3780;
            // Adding half the divisor rounds to nearest: 96 pixels at 3780 per metre give (9600000
            // + 1890) / 3780 = 2540, which is one inch. The 64-bit product keeps wide bitmaps from
            // overflowing.
            return static_cast<LONG>((static_cast<std::int64_t>(pixels) * 100000 + resolution / 2) / resolution);
        };
        extent = {himetric(header.biWidth, header.biXPelsPerMeter),
                  himetric(std::abs(header.biHeight), header.biYPelsPerMeter)};
    } else if (m_object) {
        if (FAILED(m_object->GetExtent(aspect, &extent)))
            return false;
    } else {
        return false;
    }
    // An extent of zero both ways counts as unknown, even when the object reported success.
    return extent.cx != 0 || extent.cy != 0;
}

HRESULT OleClientItem::drawPresentation(HDC dc, const RECT& rect, DWORD aspect) const
{
    // A picture held in memory is drawn directly, whatever the aspect; the object's view is the
    // last resort, for items that have no such bytes.
    if (m_staticFormat == OleStaticFormat::enhancedMetafile) {
        EnhancedMetafileHandle metafile(SetEnhMetaFileBits(static_cast<UINT>(m_staticPicture.size()),
                                                           reinterpret_cast<const BYTE*>(m_staticPicture.data())));
        if (!metafile)
            return E_OUTOFMEMORY;
        return PlayEnhMetaFile(dc, metafile.get(), &rect) ? S_OK : E_FAIL;
    }
    if (m_staticFormat == OleStaticFormat::dib) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(m_staticPicture.data());
        const auto* pixels = m_staticPicture.data() + pixelOffset(info->bmiHeader);
        if (pixels > m_staticPicture.data() + m_staticPicture.size())
            return DV_E_FORMATETC;
        const int previous = SetStretchBltMode(dc, COLORONCOLOR);
        const int lines = StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                                        info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight), pixels, info,
                                        DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, previous);
        // StretchDIBits returns the number of lines copied, and reports failure as 0 or GDI_ERROR.
        return lines != 0 && lines != static_cast<int>(GDI_ERROR) ? S_OK : E_FAIL;
    }
    if (!m_object)
        return OLE_E_BLANK;
    // An object's view knows no such aspect, and would draw nothing.
    if (aspect == ownAspect)
        aspect = m_drawAspect;
    RECTL bounds{rect.left, rect.top, rect.right, rect.bottom};
    ComPtr<IViewObject> view = m_object.as<IViewObject>();
    if (!view)
        return E_NOINTERFACE;
    return view->Draw(aspect, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
}

GlobalMemory OleClientItem::getGlobalData(CLIPFORMAT format, DWORD aspect) const
{
    if (format == CF_DIB && m_staticFormat == OleStaticFormat::dib) {
        // The caller owns the block that is returned, so it gets a copy rather than the item's own
        // bytes. An empty owner stands for failure or for a format that is not available.
        GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, m_staticPicture.size()));
        if (void* data = block ? GlobalLock(block.get()) : nullptr) {
            std::memcpy(data, m_staticPicture.data(), m_staticPicture.size());
            GlobalUnlock(block.get());
            return block;
        }
        return {};
    }
    ComPtr<IDataObject> data = m_object ? m_object.as<IDataObject>() : nullptr;
    if (!data)
        return {};
    FORMATETC request = formatOf(format, aspect, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&request, &medium)))
        return {};
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return {};
    }
    // The block is ours unless the object keeps it.
    GlobalMemory block(medium.hGlobal);
    // With pUnkForRelease set, the block still belongs to its source. Its content is copied out
    // first, then `block` gives up the handle so that it is not freed here, and ReleaseStgMedium
    // lets the source take care of it.
    if (medium.pUnkForRelease) {
        std::vector<std::byte> bytes = globalBytes(medium.hGlobal);
        static_cast<void>(block.detach());
        ReleaseStgMedium(&medium);
        GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
        if (void* target = copy ? GlobalLock(copy.get()) : nullptr) {
            std::memcpy(target, bytes.data(), bytes.size());
            GlobalUnlock(copy.get());
        }
        return copy;
    }
    return block;
}

HRESULT OleClientItem::setIconicMetafile(HGLOBAL metafilePicture)
{
    if (!m_object)
        return OLE_E_BLANK;
    ComPtr<IOleCache> cache = m_object.as<IOleCache>();
    if (!cache)
        return E_NOINTERFACE;
    FORMATETC request = formatOf(CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT);
    DWORD connection = 0;
    // NODATA, because the icon is supplied by the SetData below and the cache need not ask the
    // object for it.
    HRESULT result = cache->Cache(&request, ADVF_NODATA, &connection);
    if (FAILED(result))
        return result;
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hMetaFilePict = metafilePicture;
    // FALSE leaves the metafile with the caller, who still has to free it. The item switches to
    // drawing as an icon only once the cache has accepted the picture.
    result = cache->SetData(&request, &medium, FALSE);
    if (SUCCEEDED(result))
        m_drawAspect = DVASPECT_ICON;
    return result;
}

ComPtr<IOleLink> OleClientItem::getLink() const
{
    if (m_type != OleItemType::link || !m_object)
        return nullptr;
    return m_object.as<IOleLink>();
}

HRESULT OleClientItem::update()
{
    if (!m_object)
        return OLE_E_BLANK;
    return m_object->Update();
}

HRESULT OleClientItem::activate(LONG verb, HWND view, MSG* message)
{
    if (!m_object)
        return OLE_E_BLANK;
    RECT position{};
    if (view)
        GetClientRect(view, &position);
    const HRESULT result = m_object->DoVerb(verb, message, m_site.get(), 0, view, &position);
    // Hiding is carried out as a verb too, but it is no activation, so onActivate is not called
    // for it.
    if (SUCCEEDED(result) && verb != OLEIVERB_HIDE)
        onActivate();
    return result;
}

void OleClientItem::onDeactivateUI(bool /*undoable*/)
{
    // An intermediate step: deactivate then takes the state on to loaded, provided that there is
    // an object.
    if (m_state == OleItemState::activeUI)
        m_state = OleItemState::active;
    deactivate();
}

HRESULT OleClientItem::deactivate()
{
    if (!m_object)
        return OLE_E_BLANK;
    // An object without in-place support simply skips this, and the state still returns to loaded.
    if (ComPtr<IOleInPlaceObject> inPlace = m_object.as<IOleInPlaceObject>())
        inPlace->InPlaceDeactivate();
    m_state = OleItemState::loaded;
    return S_OK;
}

DWORD OleClientItem::getMiscStatus(DWORD aspect) const
{
    DWORD status = 0;
    // The status is set back to 0 after a failure, so that a partly written value is not taken for
    // flags.
    if (m_object && FAILED(m_object->GetMiscStatus(aspect, &status)))
        status = 0;
    return status;
}

void OleClientItem::onChange(OleNotification /*notification*/, DWORD /*parameter*/) {}

HRESULT OleClientItem::saveInto(IStorage& storage, bool sameAsLoad)
{
    if (!m_object)
        return OLE_E_BLANK;
    ComPtr<IPersistStorage> persist = m_object.as<IPersistStorage>();
    if (!persist)
        return E_NOINTERFACE;
    // An unchanged object is skipped only when its own storage is the target; a different storage
    // is empty of it and needs the full save.
    if (sameAsLoad && persist->IsDirty() == S_FALSE)
        return S_FALSE;
    HRESULT result = OleSave(persist.get(), &storage, sameAsLoad);
    // The picture is written after OleSave, since OLE writes the class and content of a static
    // object itself and would otherwise replace them.
    if (SUCCEEDED(result) && m_type == OleItemType::staticPicture)
        result = writeStaticPicture(storage);
    // After its save the object may not write to its storage until SaveCompleted is called. This
    // flag is the reminder for commitItem, which has to follow.
    if (SUCCEEDED(result))
        m_needsCommit = true;
    return result;
}

HRESULT OleClientItem::copyObjectTo(IStorage& target) const
{
    if (!m_object)
        return OLE_E_BLANK;
    ComPtr<IPersistStorage> persist = m_object.as<IPersistStorage>();
    if (!persist)
        return E_NOINTERFACE;
    HRESULT result = OleSave(persist.get(), &target, FALSE);
    // Out of its no-scribble state, back to its own storage.
    const HRESULT completed = persist->SaveCompleted(nullptr);
    if (SUCCEEDED(result) && m_type == OleItemType::staticPicture)
        result = writeStaticPicture(target);
    if (SUCCEEDED(result))
        result = completed;
    // OleSave has committed the target already, but the static picture was written after that and
    // needs a commit of its own.
    if (SUCCEEDED(result))
        result = target.Commit(STGC_DEFAULT);
    return result;
}

std::vector<std::byte> OleClientItem::objectDescriptor(SIZEL size, POINTL offset, const std::wstring& source) const
{
    if (!m_object)
        return {};
    CLSID classId = CLSID_NULL;
    // The same choice as in finishCreate: the storage's class, and the object's own where the
    // storage names none.
    if (!m_storage || FAILED(ReadClassStg(m_storage.get(), &classId)) || classId == CLSID_NULL)
        classId = classOf(*m_object);
    std::wstring typeName;
    if (LPOLESTR name = nullptr; SUCCEEDED(m_object->GetUserType(USERCLASSTYPE_FULL, &name)) && name) {
        typeName = name;
        CoTaskMemFree(name);
    }

    // The texts follow the fixed part, each with its terminating zero; an offset of 0 stands for none.
    OBJECTDESCRIPTOR descriptor{};
    descriptor.clsid = classId;
    descriptor.dwDrawAspect = m_drawAspect;
    descriptor.sizel = size;
    descriptor.pointl = offset;
    descriptor.dwStatus = getMiscStatus(m_drawAspect);
    std::size_t end = sizeof descriptor;
    // Reserves room for a text and gives its offset from the descriptor's start. After the 52
    // bytes of the fixed part, the type name "Chart" goes to 52 and takes 12 bytes with its zero;
    // a source "Book" then goes to 64 and takes 10, so cbSize is 74.
    const auto place = [&](const std::wstring& text) -> DWORD {
        if (text.empty())
            return 0;
        const std::size_t at = end;
        end += (text.size() + 1) * sizeof(wchar_t);
        return static_cast<DWORD>(at);
    };
    descriptor.dwFullUserTypeName = place(typeName);
    descriptor.dwSrcOfCopy = place(source);
    descriptor.cbSize = static_cast<ULONG>(end);

    std::vector<std::byte> bytes(end);
    std::memcpy(bytes.data(), &descriptor, sizeof descriptor);
    if (descriptor.dwFullUserTypeName)
        std::memcpy(bytes.data() + descriptor.dwFullUserTypeName, typeName.c_str(), (typeName.size() + 1) * 2);
    if (descriptor.dwSrcOfCopy)
        std::memcpy(bytes.data() + descriptor.dwSrcOfCopy, source.c_str(), (source.size() + 1) * 2);
    return bytes;
}

HRESULT OleClientItem::commitItem(bool success)
{
    // Without a pending save this does nothing, and a new storage that is waiting stays where it
    // is.
    if (!m_needsCommit || !m_object)
        return S_OK;
    // Cleared first, so that a second call does not send SaveCompleted again for the same save.
    m_needsCommit = false;
    ComPtr<IPersistStorage> persist = m_object.as<IPersistStorage>();
    if (!persist)
        return E_NOINTERFACE;
    if (success && m_newStorage) {
        m_storage = std::move(m_newStorage);
        m_storageInMemory = false;
        // Given a storage, the object moves over to it and uses it from now on. The null in the
        // other case lets it carry on with the storage it has, which is also how a failed save
        // ends, with the new storage dropped.
        return persist->SaveCompleted(m_storage.get());
    }
    m_newStorage = nullptr;
    return persist->SaveCompleted(nullptr);
}

void OleClientItem::releaseStorages()
{
    // Lets both storages go but keeps the object, the type and the picture in memory.
    m_storage = nullptr;
    m_newStorage = nullptr;
}

HRESULT OleClientItem::assignMoniker()
{
    if (!m_object)
        return OLE_E_BLANK;
    ComPtr<IMoniker> moniker;
    // Going through the site rather than making the moniker here also sets m_monikerAssigned, as
    // for any other caller of GetMoniker.
    HRESULT result = m_site->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_OBJREL, moniker.put());
    if (SUCCEEDED(result))
        result = m_object->SetMoniker(OLEWHICHMK_OBJREL, moniker.get());
    return result;
}

void OleClientItem::release(DWORD saveOption)
{
    // The order matters: the notifications are ended first, then the object is closed while it
    // still has its client site, since closing may ask the site to save it. Only after that are
    // the site and the reference taken away. The storage is left alone.
    if (m_object) {
        if (m_type != OleItemType::staticPicture) {
            if (ComPtr<IViewObject> view = m_object.as<IViewObject>())
                view->SetAdvise(m_drawAspect, 0, nullptr);
            // 0 stands for no connection, as in an item whose object was attached without
            // finishCreate.
            if (m_oleAdviseConnection != 0)
                m_object->Unadvise(m_oleAdviseConnection);
        }
        m_object->Close(saveOption);
        m_object->SetClientSite(nullptr);
        m_object = nullptr;
    }
    m_oleAdviseConnection = 0;
    m_adviseConnection = 0;
    m_type = OleItemType::empty;
    m_state = OleItemState::empty;
    m_staticPicture.clear();
    m_staticFormat = OleStaticFormat::none;
}

} // namespace zentyr
