// The records of a report of version 4 and earlier, written by hand from their layouts, for the tests of its reader
// and for the stress driver's seeds. The layouts are those of src/document/legacy: the header record
// (LegacyReportHeader.h), the page setup (LegacyPrinterRecords.h) and the records that follow them.
//
//     LegacyReport report;                  // version 4.1, no sections, no saved records
//     report.title = "Sales";
//     writeFileBytes(path, report.records().bytes());
#pragma once

#include "tests/harness/TaggedRecords.h"

#include <string>

namespace zentyr::test {

namespace legacyTag {
inline constexpr std::uint16_t header = 0x1000;
inline constexpr std::uint16_t database = 0x1001;
inline constexpr std::uint16_t formulaText = 0x100E;
inline constexpr std::uint16_t selectionFormula = 0x100F;
inline constexpr std::uint16_t printerNames = 0x1015;
inline constexpr std::uint16_t printerSettings = 0x1016;
inline constexpr std::uint16_t title = 0x1019;
inline constexpr std::uint16_t comments = 0x101A;
inline constexpr std::uint16_t pageMargins = 0x1022;
} // namespace legacyTag

struct LegacyReport
{
    std::uint16_t major = 4;
    std::uint16_t minor = 1;
    std::uint8_t letter = 0;
    /// The edition of the header: 16, 18, 22, 26, 55, 59, 63 or 65 bytes (or more).
    std::size_t headerLength = 65;
    std::uint16_t sectionCount = 0;
    std::uint16_t groupCount = 0;
    std::string title;
    std::string comments;
    std::string recordSelection;
    std::string groupSelection;
    bool hasPrinterNames = false;
    bool hasPrinterSettings = false;
    bool hasMargins = false;

    //  offset 0 (5 bytes, not read), 5 major, 7 minor, 9 letter, 10 sections, 12 groups, 14 record sorts,
    //  16 group sorts, 18 lines, 20 boxes, 22 (4), 26/28/30 saved-data markers A, B, C, 32 second stream, 34 (4),
    //  38 saved-data flag, 39 date, 43 time, 47/49/51 parameters A, B, C, 55/57 trailing lists, 59 third stream, 63 (2)
    Bytes header() const
    {
        Bytes bytes;
        bytes.zeros(5).word(major).word(minor).byte(letter).word(sectionCount).word(groupCount).word(0);
        bytes.word(0).word(0).word(0).dword(0).word(1).word(0).word(0).word(0).zeros(4).byte(0);
        bytes.dword(0).dword(0).word(0).word(0).dword(0).word(0).word(0).dword(0).word(0);
        return bytes.resize(headerLength);
    }

    // A DEVNAMES: driver, device and port offsets and the default flag, then the three texts.
    static Bytes printerNamesRecord()
    {
        Bytes bytes;
        bytes.word(8).word(17).word(27).word(0).text("winspool").text("Test Page").text("FILE:");
        return bytes;
    }

    // A DEVMODEA of 156 bytes: the device name at 0, the field mask at 40, orientation at 44, paper size at 46,
    // copies at 54, the form name at 70. The mask names orientation, copies and the form, not the paper size.
    static Bytes printerSettingsRecord()
    {
        Bytes bytes;
        bytes.fixedText("Test Page", 32).word(0x401).word(0x600).word(156).word(0);
        bytes.dword(0x1 | 0x100 | 0x10000).word(2).word(9).zeros(6).word(3);
        bytes.resize(70).fixedText("Legal", 32);
        return bytes.resize(156);
    }

    // Four signed 16-bit margins in twips: left, right, top, bottom.
    static Bytes marginsRecord() { return Bytes().word(720).word(360).word(1440).word(0xFFFF - 99); }

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(legacyTag::header, header());
        if (!title.empty())
            file.add(legacyTag::title, Bytes().text(title));
        if (!comments.empty())
            file.add(legacyTag::comments, Bytes().text(comments));
        file.add(legacyTag::selectionFormula, Bytes().text(recordSelection));
        file.add(legacyTag::formulaText, Bytes().text(groupSelection));
        file.nest(legacyTag::database, TaggedRecords());
        if (hasPrinterNames)
            file.add(legacyTag::printerNames, printerNamesRecord());
        if (hasPrinterSettings)
            file.add(legacyTag::printerSettings, printerSettingsRecord());
        if (hasMargins)
            file.add(legacyTag::pageMargins, marginsRecord());
        return file;
    }
};

} // namespace zentyr::test
