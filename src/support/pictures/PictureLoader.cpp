/*
 * Tells what a block of bytes holds and makes the matching picture object from it. `isPicture` and
 * `loadPictureFile` share the same tests, so a format added to one belongs in the other too. The
 * tests for metafiles and object fields look only at leading fields; loading then checks the
 * contents in depth before Windows parses them. Metafiles of the three kinds all end up as
 * enhanced metafiles, and an OLE object field is converted into a storage in memory and loaded
 * from there.
 */
#include "support/pictures/PictureLoader.h"

#include "framework/ComPtr.h"
#include "support/pictures/CSDIBPicture.h"
#include "support/pictures/CSDecodedPicture.h"
#include "support/pictures/CSMetafilePicture.h"
#include "support/pictures/CSOlePicture.h"
#include "support/pictures/Dib.h"
#include "support/pictures/MetafileChecks.h"
#include "support/pictures/NumberAt.h"
#include "support/pictures/PlaceableMetafile.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace zentyr {

namespace {

using Bytes = std::span<const std::byte>;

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
        // With a 40-byte header and no colours, the pixels are due at 14 + 40 = 54. If `bfOffBits`
        // is 64, the copy is cut back to its first 40 bytes and the pixels are appended from byte
        // 64, which drops the gap of 10. An offset that is zero, too small or too near the end of
        // the file changes nothing, and the pixels are taken to follow directly.
        if (fileOffset > sizeof(BITMAPFILEHEADER) + packedOffset &&
            fileOffset + getDIBImageSize(*header) <= file.size()) {
            dib.resize(static_cast<std::size_t>(packedOffset));
            dib.insert(dib.end(), file.begin() + static_cast<std::size_t>(fileOffset), file.end());
        }
    }
    return dib;
}

// The picture gets its own global memory, which is why it can outlive the caller's block.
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
    // `mtHeaderSize` counts 16-bit words, so the 18 bytes of a METAHEADER are expected there as 9.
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

// Takes ownership of the new handle, or gives an empty one for damaged bytes. The placeable test
// comes first because such a file has its own header in front of the plain metafile.
EnhancedMetafileHandle makeEnhancedMetafile(Bytes bytes)
{
    if (isPlaceableMetafile(bytes))
        return placeableMetafileToEnhanced(bytes);

    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const auto size = static_cast<UINT>(bytes.size());
    if (isSoundEnhancedMetafile(bytes))
        return EnhancedMetafileHandle(SetEnhMetaFileBits(size, data));

    // `mtSize` is in words too: a block of 1000 bytes is refused if its metafile claims more than
    // 500 of them.
    if (!isPlainMetafile(bytes) || !isSoundPlainMetafile(bytes) ||
        numberAt<DWORD>(bytes, offsetof(METAHEADER, mtSize)) > size / sizeof(WORD))
        return {};
    const MetafileHandle plain(SetMetaFileBitsEx(size, data));
    // A plain metafile is converted by playing it into a recording device context. The null file
    // name keeps the recording in memory, and the null rectangle lets Windows work out the bounds
    // from what is drawn.
    const HDC recorder = plain ? CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr) : nullptr;
    if (!recorder)
        return {};
    PlayMetaFile(recorder, plain.get());
    // Closing the recorder both frees the device context and yields the finished metafile, so the
    // recorder needs no other cleanup.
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
    // With the class name at 20 and a length of 16, the header takes 36 bytes, and a field of 100
    // bytes leaves a stream of 100 - 36 - 4 = 60. The size test must come before that subtraction,
    // which is unsigned and would wrap.
    const std::size_t headerSize =
        numberAt<WORD>(field, classPositionOffset) + numberAt<WORD>(field, classLengthOffset);
    if (field.size() <= headerSize + trailerSize)
        return {};
    return field.subspan(headerSize, field.size() - headerSize - trailerSize);
}

/// Checks the lengths in an OLE 1 stream, which the system's converter believes.
class Ole1Check
{
public:
    // Each `take` moves `m_rest` forward, so a check uses the object up: call `isSound` once on a
    // fresh one.
    explicit Ole1Check(Bytes stream) : m_rest(stream) {}

    bool isSound()
    {
        const Format format = takeFormat();
        // A stream that holds no object is judged as a bare presentation, whose class name follows
        // the same two leading numbers.
        if (format != Format::embedded && format != Format::linked)
            return isSoundPresentation();

        const bool isNamed = takeClassName() && takeCounted() && takeCounted(); // Then a topic and an item.
        // After an embedded object's data the presentation may be missing, which a format of
        // `none` marks.
        if (!isNamed || format == Format::linked)
            return isNamed;
        // The object's own data, and how it looks.
        return takeCounted() && (takeFormat() == Format::none || isSoundPresentation());
    }

private:
    enum class Format : DWORD { none = 0, linked = 1, embedded = 2 };

    // Hands out the next bytes and steps past them. If too few are left it gives nothing and
    // leaves `m_rest` where it was.
    std::optional<Bytes> take(std::size_t size)
    {
        if (size > m_rest.size())
            return std::nullopt;
        return std::exchange(m_rest, m_rest.subspan(size)).first(size);
    }

    // Reads a 32-bit length and then that many bytes: 03 00 00 00 41 42 00 gives the three bytes
    // 41 42 00. A length beyond the end of the stream gives nothing.
    std::optional<Bytes> takeCounted()
    {
        const std::optional<Bytes> count = take(sizeof(DWORD));
        return count ? take(numberAt<DWORD>(*count, 0)) : std::nullopt;
    }

    /// An object begins with a version and its format.
    Format takeFormat() { return numberAt<Format>(take(2 * sizeof(DWORD)).value_or(Bytes()), sizeof(DWORD)); }

    std::optional<std::string_view> takeClassName()
    {
        constexpr std::size_t longestName = 255;
        const std::optional<Bytes> name = takeCounted();
        // The last byte must be zero because the view below is built from a bare pointer and finds
        // its length by searching for one. An empty name has no bytes to point at and becomes "".
        if (!name || name->size() > longestName || (!name->empty() && name->back() != std::byte{0}))
            return std::nullopt;
        return name->empty() ? "" : reinterpret_cast<const char*>(name->data());
    }

    bool isSoundPresentation()
    {
        // A mapping mode, an extent and a handle, as 16-bit programs had them.
        constexpr std::size_t metafileFrameSize = 4 * sizeof(WORD);
        const std::optional<std::string_view> kind = takeClassName();
        // A missing name differs from all three kinds as well, so it ends here as unsound, while a
        // readable name of another kind passes.
        if (kind != "METAFILEPICT" && kind != "DIB" && kind != "BITMAP")
            return kind.has_value();

        const std::optional<Bytes> picture = take(sizeof(SIZEL)) ? takeCounted() : std::nullopt;
        if (!picture || picture->size() < metafileFrameSize)
            return false;
        // Only a metafile has contents to check further, and its records begin after the 8 bytes
        // of the frame.
        return kind != "METAFILEPICT" || isSoundPlainMetafile(picture->subspan(metafileFrameSize));
    }

    Bytes m_rest;
};

// Lets the OLE 1 converter read from memory. The base holds a pointer to this object's own
// `m_operations`, so a copy would still point into the original.
class Ole1Reader : public OLESTREAM
{
public:
    explicit Ole1Reader(Bytes bytes) : OLESTREAM{&m_operations}, m_unread(bytes) {}

private:
    static DWORD CALLBACK get(OLESTREAM* stream, void* buffer, DWORD wanted)
    {
        // The converter passes back the base pointer it was given, so the cast recovers the
        // reader. Near the end the count falls short: 10 bytes wanted with 4 left copies 4 and
        // returns 4.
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

// Run this only on a stream that `Ole1Check` has accepted, since the converter relies on the
// lengths in it.
HRESULT loadOle1Object(Bytes oleStream, ComPtr<IViewObject>& view)
{
    ComPtr<ILockBytes> memory;
    // TRUE makes the lock bytes free their global memory on the last release.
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
    // The order matters: the short circuit keeps an unsound stream from reaching the converter.
    if (!Ole1Check(oleStream).isSound() || FAILED(loadOle1Object(oleStream, view)) || !view)
        return nullptr;
    return std::make_unique<CSOlePicture>(std::move(view));
}

} // namespace

bool isPicture(HGLOBAL block)
{
    const LockedGlobal locked(block);
    const Bytes bytes = locked.span();
    // Unwrapping copies the bitmap out of the file, so it is left until the other tests have
    // failed.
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
        // The packed bitmap always fits, being at least the 14 bytes of the file header shorter
        // than the block. The block keeps its size, so old bytes remain behind the bitmap.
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
