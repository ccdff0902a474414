// The page records of formatted pages over SQLite, read back through the reader that the export modules use.
#include "export/EpfPageWriter.h"
#include "companions/export/pagefile/EpfReader.h"
#include "model/objects/text/RDTextObject.h"
#include "support/files/CSMemFile.h"
#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr {
namespace {

using test::PagedReport;
using test::pageSize;

/// What a page's records say, record by record, in the order written.
struct ReadPage
{
    struct Section
    {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        std::uint8_t flags = 0;
    };
    struct Field
    {
        std::size_t section = 0;
        std::uint8_t flags = 0;
        std::int32_t x = 0, y = 0, width = 0, height = 0; ///< when the place differs from the design
        std::vector<std::wstring> lines;
    };
    std::vector<std::uint16_t> tags;
    std::vector<Section> sections;
    std::vector<Field> fields;
    std::vector<std::uint16_t> textRecords; ///< 49 and 51, as written for text objects
    std::uint32_t pageNumber = 0;
    std::uint8_t geometryFlags = 0;
};

ReadPage readPage(const std::vector<std::byte>& bytes)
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
            page.sections.push_back(section);
            break;
        }
        case EpfTag::field: {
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
                    fields.string();
            for (std::uint16_t line = 0; line < lines; ++line)
                field.lines.push_back(fields.string());
            EXPECT_FALSE(fields.failed()) << "field record " << page.fields.size();
            page.fields.push_back(field);
            break;
        }
        case EpfTag::fieldWithText:
        case EpfTag::text: page.textRecords.push_back(record.tag); break;
        default: break;
        }
    }
    EXPECT_FALSE(records.failed());
    return page;
}

/// Page `number` of the report, written through a fresh writer and read back.
ReadPage writePage(PagedReport& report, std::uint32_t number)
{
    std::uint32_t reached = number;
    EXPECT_OK(report.generator->getPage(reached, pageSize));
    PFFormattedPage* page = report.context->getPage(reached);
    EXPECT_NE(page, nullptr);
    if (!page)
        return {};
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    EXPECT_OK(page->writeToEpf(*writer));
    return readPage(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()));
}

std::vector<std::wstring> firstLines(const ReadPage& page)
{
    std::vector<std::wstring> texts;
    for (const auto& field : page.fields)
        texts.push_back(field.lines.empty() ? L"" : field.lines.front());
    return texts;
}

TEST(PageRecords, AFieldInEachDetailIsWrittenInItsSectionWithItsValueText)
{
    PagedReport report(12);
    report.report.placeField(report.report.detail(), report.report.column(L"orders.id"), {100, 100, 1500, 400});
    report.run();

    const ReadPage first = writePage(report, 1);
    ASSERT_EQ(first.sections.size(), 10u);
    for (std::size_t index = 0; index < first.sections.size(); ++index) {
        EXPECT_EQ(first.sections[index].y, static_cast<std::int32_t>(index) * 1000);
        EXPECT_EQ(first.sections[index].flags, static_cast<std::uint8_t>(EpfSectionFlag::detailOrRepeated));
    }
    EXPECT_EQ(firstLines(first), (std::vector<std::wstring>{L"1.00", L"2.00", L"3.00", L"4.00", L"5.00", L"6.00",
                                                            L"7.00", L"8.00", L"9.00", L"10.00"}));
    EXPECT_EQ(first.pageNumber, 1u);

    const ReadPage second = writePage(report, 2);
    EXPECT_EQ(firstLines(second), (std::vector<std::wstring>{L"11.00", L"12.00"}));
    EXPECT_EQ(second.tags.front(), static_cast<std::uint16_t>(EpfTag::startOfPage));
    EXPECT_EQ(second.tags.back(), static_cast<std::uint16_t>(EpfTag::endOfPage));
}

} // namespace
} // namespace zentyr
