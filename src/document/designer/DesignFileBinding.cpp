/*
 * Resolves the companion file that a designer file names and takes data out of it at the binding's
 * offset: the name of a data environment, or a picture. Both readers find the file through
 * resolvePath and leave their result in extractedText, as the name itself or as the path of a
 * temporary file.
 */
#include "document/designer/DesignRecords.h"

#include "support/files/CSFile.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

// A picture's header: 24 bytes, then its length, then the picture.
constexpr std::uint32_t pictureHeaderBytes = 32;
// The header buffer reaches four bytes into the picture (28 to 31), which is what pictureExtension
// needs to tell its kind.
constexpr std::uint32_t pictureLengthAt = 24;
constexpr std::uint32_t pictureStart = 28;
constexpr std::uint32_t copyPiece = 1024;
constexpr std::uint32_t environmentNameAt = 8;

// Succeeds only when all the bytes were read. The file then stands just behind them, and
// readDataEnvironmentName counts on that.
bool readAt(CSFile& file, std::uint32_t offset, void* bytes, std::uint32_t count)
{
    std::uint32_t position = 0;
    std::uint32_t actual = 0;
    return !failed(file.seek(offset, SeekOrigin::begin, position)) && !failed(file.read(bytes, count, actual)) &&
           actual == count;
}

bool openBound(const std::wstring& path, CSFile& file)
{
    return !failed(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
}

/// The extension of the picture's temporary file; none for a kind that the import does not take.
const wchar_t* pictureExtension(const std::uint8_t* picture)
{
    if (picture[0] == 'B' && picture[1] == 'M')
        return L".bmp";
    // The fourth byte must be E0 too, so a JPEG that begins with FF D8 FF E1 is not taken.
    if (picture[0] == 0xFF && picture[1] == 0xD8 && picture[2] == 0xFF && picture[3] == 0xE0)
        return L".jpg";
    return nullptr;
}

/// Copies up to `length` bytes from the offset, in pieces, stopping early where the source ends.
bool copyPicture(CSFile& source, std::uint32_t offset, std::uint32_t length, const KernelHandle& target)
{
    std::uint32_t position = 0;
    if (failed(source.seek(offset, SeekOrigin::begin, position)))
        return false;
    std::uint8_t piece[copyPiece];
    // A length of 2500 is copied as 1024, 1024 and 452 bytes. A picture cut short by the end of
    // the source still counts as copied.
    for (std::uint32_t left = length; left > 0;) {
        std::uint32_t actual = 0;
        if (failed(source.read(piece, std::min(left, copyPiece), actual)) || actual == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(target.get(), piece, actual, &written, nullptr) || written != actual)
            return false;
        left -= actual;
    }
    return true;
}

} // namespace

// The result keeps its last separator, so a file name can be appended directly:
// "c:\designs\sales.dsr" gives "c:\designs\", "c:sales.dsr" gives "c:", and a bare name gives an
// empty text.
std::wstring designerFolder(std::wstring_view path)
{
    const std::size_t slash = path.rfind(L'\\');
    if (slash != std::wstring_view::npos && slash > 0)
        return std::wstring(path.substr(0, slash + 1));
    const std::size_t colon = path.find(L':');
    if (colon != std::wstring_view::npos && colon > 0)
        return std::wstring(path.substr(0, colon + 1));
    return {};
}

std::wstring withoutDesignerQuotes(std::wstring_view text)
{
    const std::size_t first = text.find(L'"');
    const std::size_t last = text.rfind(L'"');
    // Text with no quote, or with a single one, is returned unchanged.
    if (first == std::wstring_view::npos || first == last)
        return std::wstring(text);
    return std::wstring(text.substr(first + 1, last - first - 1));
}

// Also stores the designer file's folder in the binding. A name that holds a backslash or colon is
// used as it stands.
std::wstring DesignFileBinding::resolvePath(std::wstring_view designPath)
{
    folder = designerFolder(designPath);
    const std::wstring name = withoutDesignerQuotes(fileName);
    return name.find_first_of(L"\\:") == std::wstring::npos ? folder + name : name;
}

bool DesignFileBinding::readDataEnvironmentName(std::wstring_view designPath)
{
    CSFile file;
    if (!openBound(resolvePath(designPath), file))
        return false;
    extractedText.clear();
    std::uint8_t length = 0;
    // True means only that the companion file was opened. An offset too near the upper limit,
    // tested before the addition so that the sum cannot wrap, or an unreadable length byte leaves
    // the name empty.
    if (offset > noOffset - environmentNameAt || !readAt(file, offset + environmentNameAt, &length, 1))
        return true;
    std::string name(length, '\0');
    std::uint32_t actual = 0;
    // The name follows its length byte directly, so no seek is needed; a short read trims the name
    // to the bytes that came.
    if (!failed(file.read(name.data(), length, actual)))
        name.resize(actual);
    extractedText = toWide(name);
    return true;
}

bool DesignFileBinding::extractPicture(std::wstring_view designPath)
{
    CSFile source;
    std::uint8_t header[pictureHeaderBytes] = {};
    if (!openBound(resolvePath(designPath), source) || !readAt(source, offset, header, pictureHeaderBytes))
        return false;
    const wchar_t* extension = pictureExtension(header + pictureStart);
    if (!extension)
        return false;
    if (offset > noOffset - pictureStart)
        return false;
    // The length is stored with its lowest byte first: 10 27 00 00 is 0x2710, or 10000. The top
    // byte is widened to unsigned before the shift, which could otherwise run into the sign bit.
    const std::uint32_t length = static_cast<std::uint32_t>(header[pictureLengthAt] | header[pictureLengthAt + 1] << 8 |
                                                            header[pictureLengthAt + 2] << 16) |
                                 std::uint32_t{header[pictureLengthAt + 3]} << 24;

    // Each picture goes to a file of its own name, so that two imports never meet in one.
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temporary) == 0)
        return false;
    KernelHandle target;
    std::wstring path;
    if (failed(createUniqueFile(temporary, target, path, extension)))
        return false;
    if (!copyPicture(source, offset + pictureStart, length, target)) {
        // The handle is closed first, since an open one can keep the file from being deleted.
        target.reset();
        DeleteFileW(path.c_str());
        return false;
    }
    // The temporary file now belongs to the caller, who has to delete it, as addPicture does after
    // loading.
    extractedText = path;
    return true;
}

} // namespace zentyr
