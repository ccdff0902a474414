#include "support/pictures/PictureLoader.h"

#include "framework/ComPtr.h"
#include "support/pictures/CSDIBPicture.h"
#include "support/pictures/CSDecodedPicture.h"
#include "support/pictures/CSMetafilePicture.h"
#include "support/pictures/CSOlePicture.h"
#include "support/pictures/Dib.h"
#include "support/pictures/PlaceableMetafile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

namespace {

using Bytes = std::span<const std::byte>;

/// Zero where the bytes end too soon.
template <class Number>
Number numberAt(Bytes bytes, std::size_t offset)
{
    Number number = 0;
    if (bytes.size() >= offset + sizeof number)
        std::memcpy(&number, &bytes[offset], sizeof number);
    return number;
}

// Bitmaps

/// The packed bitmap within a bitmap file.
std::optional<std::vector<std::byte>> unwrapBitmapFile(Bytes file)
{
    constexpr WORD signature = MAKEWORD('B', 'M');
    if (numberAt<WORD>(file, 0) != signature || file.size() <= sizeof(BITMAPFILEHEADER))
        return std::nullopt;
    std::vector<std::byte> dib(file.begin() + sizeof(BITMAPFILEHEADER), file.end());
    if (!isValidDIB(dib))
        return std::nullopt;

    // Unlike a packed bitmap, a file may leave a gap before its pixels.
    if (const BITMAPINFOHEADER* header = getDIBInfoHeader(dib)) {
        const std::uint64_t packedOffset = getDIBBitsOffset(*header);
        const std::uint64_t fileOffset = numberAt<DWORD>(file, offsetof(BITMAPFILEHEADER, bfOffBits));
        if (fileOffset > sizeof(BITMAPFILEHEADER) + packedOffset &&
            fileOffset + getDIBImageSize(*header) <= file.size()) {
            dib.resize(static_cast<std::size_t>(packedOffset));
            dib.insert(dib.end(), file.begin() + static_cast<std::size_t>(fileOffset), file.end());
        }
    }
    return dib;
}

std::unique_ptr<CSPicture> loadBitmap(Bytes dib)
{
    CSGlobalMemory bitmap;
    if (!bitmap.attachDIB(copyToGlobalMemory(dib)))
        return nullptr;
    return std::make_unique<CSDIBPicture>(std::move(bitmap));
}

// Metafiles

bool isPlaceableMetafile(Bytes bytes)
{
    return bytes.size() > sizeof placeableMetafileKey && numberAt<std::uint32_t>(bytes, 0) == placeableMetafileKey;
}

bool isEnhancedMetafile(Bytes bytes)
{
    constexpr std::size_t signatureOffset = offsetof(ENHMETAHEADER, dSignature);
    return bytes.size() > signatureOffset + sizeof(DWORD) &&
           numberAt<DWORD>(bytes, signatureOffset) == ENHMETA_SIGNATURE;
}

bool isPlainMetafile(Bytes bytes)
{
    constexpr WORD inMemory = 1;
    constexpr WORD headerWords = sizeof(METAHEADER) / sizeof(WORD);
    constexpr WORD firstVersion = 0x0100;
    constexpr WORD currentVersion = 0x0300;
    const WORD version = numberAt<WORD>(bytes, offsetof(METAHEADER, mtVersion));
    return bytes.size() > sizeof(METAHEADER) && numberAt<WORD>(bytes, offsetof(METAHEADER, mtType)) == inMemory &&
           numberAt<WORD>(bytes, offsetof(METAHEADER, mtHeaderSize)) == headerWords &&
           (version == firstVersion || version == currentVersion);
}

bool isMetafile(Bytes bytes)
{
    return isPlaceableMetafile(bytes) || isEnhancedMetafile(bytes) || isPlainMetafile(bytes);
}

EnhancedMetafileHandle makeEnhancedMetafile(Bytes bytes)
{
    if (isPlaceableMetafile(bytes))
        return placeableMetafileToEnhanced(bytes);

    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const auto size = static_cast<UINT>(bytes.size());
    if (EnhancedMetafileHandle enhanced{SetEnhMetaFileBits(size, data)})
        return enhanced;

    if (!isPlainMetafile(bytes) || numberAt<DWORD>(bytes, offsetof(METAHEADER, mtSize)) > size / sizeof(WORD))
        return {};
    const MetafileHandle plain(SetMetaFileBitsEx(size, data));
    const HDC recorder = plain ? CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr) : nullptr;
    if (!recorder)
        return {};
    PlayMetaFile(recorder, plain.get());
    return EnhancedMetafileHandle(CloseEnhMetaFile(recorder));
}

std::unique_ptr<CSPicture> loadMetafile(Bytes bytes)
{
    EnhancedMetafileHandle metafile = makeEnhancedMetafile(bytes);
    return metafile ? std::make_unique<CSMetafilePicture>(std::move(metafile)) : nullptr;
}

// A database's OLE object field: a header that ends with the class name, an OLE 1 stream, and a trailer.

bool isOleObjectField(Bytes bytes)
{
    constexpr WORD signature = 0x1C15;
    return numberAt<WORD>(bytes, 0) == signature;
}

/// Empty when the header leaves no room for it.
Bytes oleStreamOfField(Bytes field)
{
    constexpr std::size_t classLengthOffset = 10;
    constexpr std::size_t classPositionOffset = 14;
    constexpr std::size_t trailerSize = 4;
    const std::size_t headerSize =
        numberAt<WORD>(field, classPositionOffset) + numberAt<WORD>(field, classLengthOffset);
    if (field.size() <= headerSize + trailerSize)
        return {};
    return field.subspan(headerSize, field.size() - headerSize - trailerSize);
}

class Ole1Reader : public OLESTREAM
{
public:
    explicit Ole1Reader(Bytes bytes) : OLESTREAM{&m_operations}, m_unread(bytes) {}

private:
    static DWORD CALLBACK get(OLESTREAM* stream, void* buffer, DWORD wanted)
    {
        Bytes& unread = static_cast<Ole1Reader*>(stream)->m_unread;
        const std::size_t count = std::min<std::size_t>(wanted, unread.size());
        std::copy_n(unread.begin(), count, static_cast<std::byte*>(buffer));
        unread = unread.subspan(count);
        return static_cast<DWORD>(count);
    }

    static DWORD CALLBACK put(OLESTREAM*, const void*, DWORD) { return 0; }

    OLESTREAMVTBL m_operations{get, put};
    Bytes m_unread;
};

HRESULT loadOle1Object(Bytes oleStream, ComPtr<IViewObject>& view)
{
    ComPtr<ILockBytes> memory;
    RETURN_IF_FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, memory.put()));
    ComPtr<IStorage> storage;
    RETURN_IF_FAILED(StgCreateDocfileOnILockBytes(memory.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                  storage.put()));
    Ole1Reader reader(oleStream);
    RETURN_IF_FAILED(OleConvertOLESTREAMToIStorage(&reader, storage.get(), nullptr));
    return OleLoad(storage.get(), __uuidof(IViewObject), nullptr, view.putVoid());
}

std::unique_ptr<CSPicture> loadOleObjectField(Bytes field)
{
    const Bytes oleStream = oleStreamOfField(field);
    ComPtr<IViewObject> view;
    if (oleStream.empty() || FAILED(loadOle1Object(oleStream, view)) || !view)
        return nullptr;
    return std::make_unique<CSOlePicture>(std::move(view));
}

} // namespace

bool isPicture(HGLOBAL block)
{
    const LockedGlobal locked(block);
    const Bytes bytes = locked.span();
    return isValidDIB(bytes) || isMetafile(bytes) || isOleObjectField(bytes) || isDecodablePicture(block) ||
           unwrapBitmapFile(bytes);
}

std::unique_ptr<CSPicture> loadPictureFile(HGLOBAL block)
{
    const LockedGlobal locked(block);
    const std::span<std::byte> bytes = locked.span();
    if (isValidDIB(bytes))
        return loadBitmap(bytes);
    if (const auto dib = unwrapBitmapFile(bytes)) {
        std::ranges::copy(*dib, bytes.begin());
        return loadBitmap(*dib);
    }
    if (isMetafile(bytes))
        return loadMetafile(bytes);
    if (isOleObjectField(bytes))
        return loadOleObjectField(bytes);
    return createDecodedPicture(block);
}

} // namespace zentyr
