// The header record that opens every report of version 4 and earlier: its version, the counts of the objects whose
// records follow, and the markers of the saved records at its end. Its editions differ in length only; a short one
// lacks the fields at its end, which then take the values given below.
//
//     offset  width  field                                   when the record is too short
//     0       5      (not read)
//     5       2      file version major
//     7       2      file version minor
//     9       1      file version letter
//     10      2      section records (report header, page header, details, report footers, page footer)
//     12      2      groups
//     14      2      record sort fields
//     16      2      group sort fields                       0
//     18      2      line objects                            0
//     20      2      box objects                             0
//     22      4      (not read)
//     26      2      saved-data marker A                     1
//     28      2      saved-data marker B                     0
//     30      2      saved-data marker C                     0
//     32      2      second saved-data stream present        0
//     34      4      (not read)
//     38      1      saved-data flag                         0
//     39      4      saved-data date, day number             the day of the date 0/0/0
//     43      4      saved-data time, seconds of the day     0
//     47      2      saved-data parameter A                  0
//     49      2      saved-data parameter B                  0
//     51      4      saved-data parameter C                  0
//     55      2      field references of the first trailing list   0
//     57      2      field references of the second trailing list  0
//     59      4      size of the third saved-data stream     0
//     63      2      (not read)
#pragma once

#include "document/FileVersion.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSTLVFile;

enum class LegacyReportTag : std::uint16_t {
    header = 0x1000,
    database = 0x1001,
    formulaText = 0x100E,
    selectionFormula = 0x100F,
    printerNames = 0x1015,
    printerSettings = 0x1016,
    title = 0x1019,
    comments = 0x101A,
    pageMargins = 0x1022,
    reportKindLayout = 0x1023,
    reportKindTexts = 0x1027,
    savedRecords = 0x102E,
    secondSavedStream = 0x102F,
    thirdSavedStream = 0x1039,
};

constexpr std::uint16_t tagOf(LegacyReportTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

struct LegacyReportHeader
{
    /// The whole record; longer ones are read this far.
    static constexpr std::uint16_t fullSize = 65;

    FileVersion version;
    std::uint16_t sectionCount = 0;
    std::uint16_t groupCount = 0;
    std::uint16_t recordSortCount = 0;
    std::uint16_t groupSortCount = 0;
    std::uint16_t lineCount = 0;
    std::uint16_t boxCount = 0;
    std::uint16_t savedDataMarkerA = 1;
    std::uint16_t savedDataMarkerB = 0;
    std::uint16_t savedDataMarkerC = 0;
    bool hasSecondSavedStream = false;
    std::uint8_t savedDataFlag = 0;
    std::int32_t savedDataDate = 0;
    std::int32_t savedDataTime = 0;
    std::uint16_t savedDataParameterA = 0;
    std::uint16_t savedDataParameterB = 0;
    std::uint32_t savedDataParameterC = 0;
    std::uint16_t firstTrailingListCount = 0;
    std::uint16_t secondTrailingListCount = 0;
    std::uint32_t thirdSavedStreamSize = 0;

    /// Whether all three markers say that saved records follow.
    bool hasSavedData() const { return savedDataMarkerA != 0 && savedDataMarkerB != 0 && savedDataMarkerC != 0; }
    /// Reports that know a report header and the summary section after the page footer.
    bool hasReportHeader() const { return version >= FileVersion{4, 0, 0} && sectionCount >= 5; }
};

/// The oldest and newest versions whose files are read; the letter takes no part.
inline constexpr FileVersion oldestLegacyVersion{0, 8, 0};
inline constexpr FileVersion newestLegacyVersion{10, 2, 0};

/// Reads the header record: "Invalid TLV record." for a length that no edition has, "Invalid report version." for a
/// version outside those read.
Status readLegacyReportHeader(CSTLVFile& file, LegacyReportHeader& header);

} // namespace zentyr
