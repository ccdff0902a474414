#include "support/system/ModuleExports.h"

#include "framework/Handles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace zentyr {
namespace {

#ifdef _WIN64
constexpr WORD processMachine = IMAGE_FILE_MACHINE_AMD64;
#else
constexpr WORD processMachine = IMAGE_FILE_MACHINE_I386;
#endif

// The format allows no more sections than this.
constexpr WORD sectionLimit = 96;
// The optional header holds the directories up to the one of exports, at least.
constexpr std::size_t exportDirectoryEnd =
    offsetof(IMAGE_OPTIONAL_HEADER, DataDirectory) + (IMAGE_DIRECTORY_ENTRY_EXPORT + 1) * sizeof(IMAGE_DATA_DIRECTORY);
// An export table larger than this is taken for damage: the names of a module's functions take a few kilobytes.
constexpr DWORD exportTableLimit = 16 * 1024 * 1024;

// The headers of a module and its section table lie within this many bytes at its start.
constexpr std::size_t headLength = 4096;

// The file, read at offsets that a read past its end fails at. Its head is read once, in one piece: each call into
// the system costs a round trip to Wine's server, and the headers would take three reads. The file's size is not
// asked for: a read that the file does not hold to its last byte fails as one checked against the size would.
class ModuleFile
{
public:
    explicit ModuleFile(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (!m_file)
            return;
        std::vector<char> head(headLength);
        DWORD got = 0;
        OVERLAPPED at{};
        if (ReadFile(m_file.get(), head.data(), static_cast<DWORD>(head.size()), &got, &at)) {
            head.resize(got);
            m_head = std::move(head);
            m_endsInHead = got < headLength;
        }
    }

    bool read(std::uint64_t offset, void* into, std::size_t size) const
    {
        if (size > MAXDWORD || offset > std::numeric_limits<std::uint64_t>::max() - size)
            return false;
        if (offset + size <= m_head.size()) {
            std::memcpy(into, m_head.data() + offset, size);
            return true;
        }
        // A file shorter than the head ends within it: nothing lies beyond.
        if (m_endsInHead)
            return false;
        return readFile(offset, into, size);
    }

    template <class Item>
    bool read(std::uint64_t offset, Item& item) const
    {
        return read(offset, &item, sizeof item);
    }

private:
    bool readFile(std::uint64_t offset, void* into, std::size_t size) const
    {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(m_file.get(), into, static_cast<DWORD>(size), &got, &at) && got == size;
    }

    KernelHandle m_file;
    /// The first bytes of the file, as many as it holds up to the head's length; empty when they could not be read.
    std::vector<char> m_head;
    bool m_endsInHead = false;
};

// Where the bytes of the image at a relative address lie in the file: in the raw data of the section that holds them.
class SectionMap
{
public:
    bool read(const ModuleFile& file, std::uint64_t at, WORD count)
    {
        if (count == 0 || count > sectionLimit)
            return false;
        m_sections.resize(count);
        return file.read(at, m_sections.data(), m_sections.size() * sizeof(IMAGE_SECTION_HEADER));
    }

    /// The file offset of `size` bytes at `rva`; false when no section's raw data holds them all.
    bool offsetOf(DWORD rva, DWORD size, std::uint64_t& offset) const
    {
        for (const IMAGE_SECTION_HEADER& section : m_sections) {
            const std::uint64_t start = section.VirtualAddress, end = start + section.SizeOfRawData;
            if (rva >= start && static_cast<std::uint64_t>(rva) + size <= end) {
                offset = section.PointerToRawData + (rva - start);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<IMAGE_SECTION_HEADER> m_sections;
};

// The export directory's bytes, read whole, through which its names are looked up by their relative addresses.
class ExportTable
{
public:
    bool read(const ModuleFile& file, const SectionMap& sections, const IMAGE_DATA_DIRECTORY& directory)
    {
        std::uint64_t offset = 0;
        if (directory.Size < sizeof(IMAGE_EXPORT_DIRECTORY) || directory.Size > exportTableLimit ||
            !sections.offsetOf(directory.VirtualAddress, directory.Size, offset))
            return false;
        m_start = directory.VirtualAddress;
        m_bytes.resize(directory.Size);
        return file.read(offset, m_bytes.data(), m_bytes.size());
    }

    /// `size` bytes at `rva`, or null when the table does not hold them all.
    const char* at(DWORD rva, std::uint64_t size) const
    {
        if (rva < m_start || rva - m_start > m_bytes.size() || size > m_bytes.size() - (rva - m_start))
            return nullptr;
        return m_bytes.data() + (rva - m_start);
    }

private:
    DWORD m_start = 0;
    std::vector<char> m_bytes;
};

// The headers up to the section table: a DLL of this processor, and where its exports and sections are.
bool readHeaders(const ModuleFile& file, IMAGE_DATA_DIRECTORY& exports, SectionMap& sections)
{
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS headers{};
    if (!file.read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
        !file.read(static_cast<std::uint64_t>(dos.e_lfanew), headers) || headers.Signature != IMAGE_NT_SIGNATURE ||
        headers.FileHeader.Machine != processMachine || !(headers.FileHeader.Characteristics & IMAGE_FILE_DLL) ||
        headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC ||
        headers.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT ||
        headers.FileHeader.SizeOfOptionalHeader < exportDirectoryEnd)
        return false;
    exports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const std::uint64_t sectionTable = static_cast<std::uint64_t>(dos.e_lfanew) +
                                       offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
                                       headers.FileHeader.SizeOfOptionalHeader;
    return sections.read(file, sectionTable, headers.FileHeader.NumberOfSections);
}

} // namespace

bool moduleFileExports(const std::wstring& path, std::string_view name)
{
    const ModuleFile file(path);
    IMAGE_DATA_DIRECTORY directory{};
    SectionMap sections;
    ExportTable table;
    if (!readHeaders(file, directory, sections) || !table.read(file, sections, directory))
        return false;
    IMAGE_EXPORT_DIRECTORY exports{};
    const char* head = table.at(directory.VirtualAddress, sizeof exports);
    if (!head)
        return false;
    std::memcpy(&exports, head, sizeof exports);
    // The table of names holds the relative address of each name, and each name ends with a NUL. Names are looked up
    // within the export table's own bytes, where linkers put them.
    const char* names = table.at(exports.AddressOfNames, std::uint64_t{exports.NumberOfNames} * sizeof(DWORD));
    if (!names)
        return false;
    for (DWORD index = 0; index < exports.NumberOfNames; ++index) {
        DWORD rva = 0;
        std::memcpy(&rva, names + std::size_t{index} * sizeof rva, sizeof rva);
        if (const char* text = table.at(rva, name.size() + 1);
            text && std::string_view(text, name.size()) == name && text[name.size()] == '\0')
            return true;
    }
    return false;
}

} // namespace zentyr
