// A report's compound file held in memory as its storages and streams, so that one stream can be changed and the whole
// written out again as a valid compound file.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::stress {

using Bytes = std::vector<std::uint8_t>;

struct ImageEntry
{
    std::wstring path; ///< Within the root, with '/' between a storage and what it holds.
    bool isStorage = false;
    CLSID classId{};
    Bytes bytes; ///< Of a stream.
};

class ReportImage
{
public:
    /// Reads every storage and stream of a compound file; false if it is none.
    bool read(const std::wstring& file);

    /// Writes a new compound file that holds the same entries, in the same order.
    bool write(const std::wstring& file) const;

    std::vector<ImageEntry>& entries() { return m_entries; }
    const std::vector<ImageEntry>& entries() const { return m_entries; }

private:
    CLSID m_rootClass{};
    std::vector<ImageEntry> m_entries;
};

/// A name for messages: control characters, such as the first of "\005SummaryInformation", as octal escapes.
std::string printable(const std::wstring& name);

Bytes readWholeFile(const std::wstring& file);
bool writeWholeFile(const std::wstring& file, const Bytes& bytes);

} // namespace zentyr::stress
