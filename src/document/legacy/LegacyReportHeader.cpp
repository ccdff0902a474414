/*
 * Reads the header record in a fixed order: the length is checked against the known editions, the
 * defaults are set, the fields are read at their offsets, and the version is checked last. A wrong
 * length therefore leaves the caller's header untouched, while a refused version leaves it filled
 * in.
 */
#include "document/legacy/LegacyReportHeader.h"

#include "document/DocumentMessages.h"
#include "support/streams/LegacyBytes.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

/// The lengths that the editions of the header have; each lacks what the next one adds.
constexpr std::array<std::uint16_t, 8> headerEditions = {16, 18, 22, 26, 55, 59, 63, LegacyReportHeader::fullSize};

// Lengths above the full size pass too: 59 and 70 are accepted, 60 is not.
bool isHeaderEdition(std::uint16_t length)
{
    return length >= LegacyReportHeader::fullSize || std::ranges::find(headerEditions, length) != headerEditions.end();
}

} // namespace

Status readLegacyReportHeader(CSTLVFile& file, LegacyReportHeader& header)
{
    std::uint8_t bytes[LegacyReportHeader::fullSize] = {};
    // Goes in as the room in the buffer and comes back as the record's length.
    std::uint16_t length = LegacyReportHeader::fullSize;
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(LegacyReportTag::header), bytes, length));
    if (!isHeaderEdition(length))
        return reportError(FileError::invalidTlvRecord);

    header = LegacyReportHeader{};
    // The default is a computed day number, so the member's initial 0 does not serve.
    header.savedDataDate = dateToDayNumber(0, 0, 0);
    // The view ends where the record does, not where the buffer does. An 18-byte record thus keeps
    // marker A at its default of 1; reading the buffer's zero padding would turn it into 0. The
    // minimum keeps a longer record within the buffer.
    const LegacyBytes fields(std::span(bytes, std::min(length, LegacyReportHeader::fullSize)));
    fields.read(5, header.version.major);
    fields.read(7, header.version.minor);
    fields.read(9, header.version.letter);
    fields.read(10, header.sectionCount);
    fields.read(12, header.groupCount);
    fields.read(14, header.recordSortCount);
    fields.read(16, header.groupSortCount);
    fields.read(18, header.lineCount);
    fields.read(20, header.boxCount);
    fields.read(26, header.savedDataMarkerA);
    fields.read(28, header.savedDataMarkerB);
    fields.read(30, header.savedDataMarkerC);
    std::uint16_t secondStream = 0;
    fields.read(32, secondStream);
    header.hasSecondSavedStream = secondStream != 0;
    fields.read(38, header.savedDataFlag);
    fields.read(39, header.savedDataDate);
    fields.read(43, header.savedDataTime);
    fields.read(47, header.savedDataParameterA);
    fields.read(49, header.savedDataParameterB);
    fields.read(51, header.savedDataParameterC);
    fields.read(55, header.firstTrailingListCount);
    fields.read(57, header.secondTrailingListCount);
    fields.read(59, header.thirdSavedStreamSize);

    // The letter is zeroed for the comparison, so a lettered 10.2 does not count as newer than the
    // limit.
    const FileVersion compared{header.version.major, header.version.minor, 0};
    if (compared < oldestLegacyVersion || compared > newestLegacyVersion)
        return reportError(DocumentError::invalidVersion);
    return Status::ok;
}

} // namespace zentyr
