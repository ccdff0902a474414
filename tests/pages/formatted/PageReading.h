// Reads the records of a formatted page back through the reader that the export modules use, for the tests of pages.
#pragma once

#include "companions/export/pagefile/EpfReader.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/files/CSMemFile.h"
#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {

/// The records that the text layout writes for each line of a text written with its lines.
/// What a page's records say, record by record, in the order written.
struct ReadPage
{
    struct Section
    {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        std::uint8_t flags = 0;
        std::int16_t format = 0; ///< the number of its record 92
        std::uint16_t level = 0;
    };
    struct SectionFormat
    {
        std::uint16_t cssClass = 0; ///< a string's number
        std::uint32_t changedByFormulas = 0;
    };
    struct Field
    {
        std::size_t section = 0;
        std::uint8_t flags = 0;
        std::int32_t x = 0, y = 0, width = 0, height = 0; ///< when the place differs from the design
        std::vector<std::wstring> lines;
        /// A number's ten pieces of its formatted value.
        std::vector<std::wstring> pieces;
        std::uint8_t fieldFlags = 0;
        std::wstring hyperlink;
        double number = 0;                          ///< the typed value of a number field, when the record carries it
        std::int32_t gridRow = -1, gridColumn = -1; ///< of a grid's field, its place in the grid
    };
    struct Piece
    {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::uint8_t flags = 0; ///< boxes only
    };
    std::vector<Piece> lines;
    std::vector<Piece> boxes;
    std::vector<std::uint16_t> tags;
    std::vector<Section> sections;
    std::vector<SectionFormat> sectionFormats;
    std::vector<std::wstring> strings; ///< the page's string table
    std::vector<Field> fields;
    std::vector<std::uint16_t> textRecords; ///< 49 and 51
    /// The first and last line numbers of each record 51.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> textLineRanges;
    /// For each record 49, the characters of each line that its line records carry.
    std::vector<std::vector<std::wstring>> laidOutLines;
    std::uint32_t pageNumber = 0;
    std::uint8_t geometryFlags = 0;
};

inline ReadPage readPage(const std::vector<std::byte>& bytes)
{
    ReadPage page;
    EpfRecordReader records(bytes);
    EpfRecord record;
    while (records.next(record)) {
        page.tags.push_back(record.tag);
        EpfFieldReader fields(record);
        switch (static_cast<EpfTag>(record.tag)) {
        case EpfTag::pageGeometry:
            for (int skip = 0; skip < 6; ++skip)
                fields.compactLong();
            page.pageNumber = fields.compactDWord();
            fields.compactDWord();
            page.geometryFlags = fields.byte();
            break;
        case EpfTag::section: {
            ReadPage::Section section;
            section.x = fields.compactLong();
            section.y = fields.compactLong();
            section.width = fields.compactLong();
            section.height = fields.compactLong();
            fields.dword();
            section.flags = fields.byte();
            // A group header printed the first time and a group footer name their group path first, a detail
            // section last.
            const std::uint8_t kind = section.flags & 0x7F;
            const bool group = kind == static_cast<std::uint8_t>(EpfSectionFlag::groupHeader) ||
                               kind == static_cast<std::uint8_t>(EpfSectionFlag::groupFooter);
            if (group)
                fields.compactShort();
            fields.compactShort();
            section.format = fields.compactShort();
            section.level = fields.compactWord();
            const bool detail = fields.byte() == 1;
            if (detail)
                fields.compactShort();
            EXPECT_EQ(fields.remaining(), 0u) << "section record " << page.sections.size();
            page.sections.push_back(section);
            break;
        }
        case EpfTag::string: page.strings.push_back(fields.string()); break;
        case EpfTag::sectionFormat: {
            ReadPage::SectionFormat format;
            format.cssClass = fields.word();
            format.changedByFormulas = fields.dword();
            EXPECT_EQ(fields.remaining(), 0u) << "section format " << page.sectionFormats.size();
            page.sectionFormats.push_back(format);
            break;
        }
        case EpfTag::field:
        case EpfTag::gridCellField: {
            ReadPage::Field field;
            field.section = page.sections.size() - 1;
            field.flags = fields.byte();
            fields.compactWord(), fields.compactWord(), fields.compactWord();
            if (field.flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers)) {
                field.x = fields.compactLong();
                field.y = fields.compactLong();
                field.width = fields.compactLong();
                field.height = fields.compactLong();
            }
            fields.compactShort(), fields.compactShort();
            const std::uint16_t lines = fields.word();
            const std::uint8_t fieldFlags = fields.byte();
            if (fieldFlags & static_cast<std::uint8_t>(EpfFieldFlag::numeric))
                for (int piece = 0; piece < 10; ++piece)
                    field.pieces.push_back(fields.string());
            for (std::uint16_t line = 0; line < lines; ++line)
                field.lines.push_back(fields.string());
            // A grid's field names its row and column in the grid.
            if (record.tag == static_cast<std::uint16_t>(EpfTag::gridCellField)) {
                field.gridRow = fields.compactWord();
                field.gridColumn = fields.compactWord();
            }
            field.fieldFlags = fieldFlags;
            fields.string(); // the tool tip
            field.hyperlink = fields.string();
            if (fieldFlags & static_cast<std::uint8_t>(EpfFieldFlag::valueFollows))
                field.number = fields.real();
            EXPECT_FALSE(fields.failed()) << "field record " << page.fields.size();
            page.fields.push_back(field);
            break;
        }
        case EpfTag::pageLines:
        case EpfTag::pageBoxes: {
            ReadPage::Piece piece;
            piece.x1 = fields.compactLong();
            piece.y1 = fields.compactLong();
            piece.x2 = fields.compactLong();
            piece.y2 = fields.compactLong();
            fields.compactShort(), fields.compactShort(), fields.compactShort();
            const bool box = record.tag == static_cast<std::uint16_t>(EpfTag::pageBoxes);
            if (box)
                piece.flags = fields.byte();
            EXPECT_FALSE(fields.failed());
            (box ? page.boxes : page.lines).push_back(piece);
            break;
        }
        case EpfTag::fieldWithText:
        case EpfTag::gridCellFieldWithText:
            page.laidOutLines.emplace_back();
            page.textRecords.push_back(record.tag);
            break;
        case EpfTag::text:
        case EpfTag::gridCellText: {
            page.textRecords.push_back(record.tag);
            const std::uint8_t flags = fields.byte();
            fields.compactWord(), fields.compactWord(), fields.compactWord();
            if (flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers))
                for (int skip = 0; skip < 4; ++skip)
                    fields.compactLong();
            const std::uint16_t first = fields.compactWord();
            const std::uint16_t last = fields.compactWord();
            page.textLineRanges.emplace_back(first, last);
            break;
        }
        case EpfTag::textLine:
            if (!page.laidOutLines.empty())
                page.laidOutLines.back().emplace_back();
            break;
        case EpfTag::textRun:
            if (!page.laidOutLines.empty() && !page.laidOutLines.back().empty()) {
                fields.compactShort();
                page.laidOutLines.back().back() += fields.string();
            }
            break;
        default: break;
        }
    }
    EXPECT_FALSE(records.failed());
    return page;
}

/// The records of page `number` of the report, written through a fresh writer.
inline std::vector<std::byte> pageBytes(PagedReport& report, std::uint32_t number, const EpfOptions* options = nullptr)
{
    std::uint32_t reached = number;
    EXPECT_OK(report.generator->getPage(reached, pageSize));
    PFFormattedPage* page = report.context->getPage(reached);
    EXPECT_NE(page, nullptr);
    if (!page)
        return {};
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    if (options)
        writer->mergeOptions(*options);
    EXPECT_OK(page->writeToEpf(*writer));
    return std::vector<std::byte>(file.bytes().begin(), file.bytes().end());
}

/// Page `number` of the report, written through a fresh writer and read back.
inline ReadPage writePage(PagedReport& report, std::uint32_t number, const EpfOptions* options = nullptr)
{
    return readPage(pageBytes(report, number, options));
}

inline std::vector<std::wstring> firstLines(const ReadPage& page)
{
    std::vector<std::wstring> texts;
    for (const auto& field : page.fields)
        texts.push_back(field.lines.empty() ? L"" : field.lines.front());
    return texts;
}

} // namespace zentyr::test

namespace zentyr::test {

/// The lines of every field of the pages from `first` to `last`, in the order written.
inline std::vector<std::wstring> fieldLinesOf(PagedReport& report, std::uint32_t first, std::uint32_t last)
{
    std::vector<std::wstring> lines;
    for (std::uint32_t number = first; number <= last; ++number) {
        const ReadPage page = writePage(report, number);
        for (const auto& field : page.fields)
            lines.insert(lines.end(), field.lines.begin(), field.lines.end());
        for (const auto& text : page.laidOutLines)
            lines.insert(lines.end(), text.begin(), text.end());
    }
    return lines;
}

} // namespace zentyr::test
