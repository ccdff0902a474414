// Checks that a compound file's own structure can be walked before structured storage is given it: its header, the
// sectors of its allocation tables, every chain of sectors and the tree of its directory. The system's reader trusts
// these, and on a damaged file can loop without end (docs/report-files.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zentyr {

/// Fills the bytes from that offset of the file; false if the file has fewer.
using CompoundFileReader = std::function<bool(std::uint64_t offset, std::span<std::byte> bytes)>;

/// True if no count of sectors in the header is more than the file has, every sector that the header, the tables and
/// the directory name lies within the file, no chain of sectors comes back on itself, and no entry of the directory is
/// reached twice.
bool isWalkableCompoundFile(std::uint64_t fileSize, const CompoundFileReader& read);

} // namespace zentyr
