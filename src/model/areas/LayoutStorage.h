// What the stored forms of areas, sections, groups and guidelines have in common.
#pragma once

#include "support/errors/ErrorChain.h"
#include "support/objects/CSObject.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <memory>

namespace zentyr {

class RDFieldManager;
class RDReportDefinition;

inline constexpr std::uint16_t layoutRecordVersion = 0x0700;
/// The word with which each class begins its part of an archive.
inline constexpr std::uint16_t layoutArchiveVersion = 0x0500;

constexpr RecordType layoutRecord(std::uint16_t tag, LengthWidth width = LengthWidth::byte)
{
    return {.tag = tag, .version = layoutRecordVersion, .width = width};
}

/// The empty record that follows the parts of the record with this tag.
constexpr RecordType closingRecordOf(std::uint16_t tag)
{
    return layoutRecord(tag + 1, LengthWidth::none);
}

/// Writes layoutArchiveVersion, or reads and demands it.
Status transferLayoutVersion(CSArchive& archive);
/// Begins a legacy form that has a second version, and tells whether this is it.
Status readEitherLayoutVersion(CSArchive& archive, bool& isSecond);

// Those of the stream's document; Status::notSupported when it has none.
Status reportOf(const StreamDocument* document, RDReportDefinition*& report);
Status fieldManagerOf(const StreamDocument* document, RDFieldManager*& fields);

/// For stored parts that do not fit together.
inline Status reportInvalidLayout()
{
    return reportError(StreamError::invalidData);
}

/// Runs `write` on an archive over the file.
template <class Function>
Status writeThroughArchive(CSFileBase& file, Function write)
{
    CSArchive archive(file, ArchiveMode::store);
    RETURN_IF_ERROR(write(archive));
    return archive.close();
}

/// Reads a class reference and makes an object of that class, which must be a `Class`.
template <class Class>
Status createArchivedClass(CSArchive& archive, std::unique_ptr<Class>& object)
{
    const RuntimeClass* runtimeClass = nullptr;
    RETURN_IF_ERROR(archive.readClass(runtimeClass));
    object = runtimeClass ? objectCast<Class>(runtimeClass->createObject()) : nullptr;
    return object ? Status::ok : reportError(ArchiveError::badClass);
}

} // namespace zentyr
