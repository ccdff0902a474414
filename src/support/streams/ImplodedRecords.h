// Reading records whose data was packed by the implode module (ImplodeLibrary.h): older report files and database
// blocks keep a packed item as one or more tag-length-value records of one tag (CSTLVFile.h), each packed on its own.
// They expand into a file, as the saved records of an older report do, or into a buffer.
//
//     if (!explodeRecordToStream(file, savedRecordsTag, temporary, &sink, 0, true))
//         return reportError(Status::noSystemResources);
#pragma once

#include <cstdint>
#include <span>

namespace zentyr {

class CSFileBase;
class CSStatusSink;
class CSTLVFile;

/// A record of a packed item holds at most this much.
inline constexpr std::uint16_t implodedRecordSize = 0xFFF0;

/// Copies the next record into the buffer when it has the tag and fits; false otherwise, with nothing consumed.
bool readImplodedRecord(CSTLVFile& file, std::uint16_t tag, std::span<std::uint8_t> buffer, std::uint16_t& length);

/// Expands every record of the tag that follows, in order, into the target at its position; false when there is
/// none, or when one cannot be expanded or written (the target may then hold part of the data). An empty record ends
/// the item. The sink hears, at most twice a second, of the packed bytes read since the last reset.
bool explodeRecordToStream(CSTLVFile& file, std::uint16_t tag, CSFileBase& target, CSStatusSink* sink = nullptr,
                           std::uint32_t progressId = 0, bool reset = true);

/// Expands the next record of the tag into the buffer, which must hold the expanded data; the length is what it
/// holds then.
bool explodeRecordToBuffer(CSTLVFile& file, std::uint16_t tag, std::span<std::uint8_t> buffer, std::uint32_t& length);

} // namespace zentyr
