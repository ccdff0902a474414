// TextJob writes a report as lines of text, in UTF-8 with CR LF: the areas that each record opens and closes (the
// report header at the first record, the headers of the groups that begin, the details, the footers of the groups
// that end, the report footer at the last), one line for each section that shows, its field and text objects as the
// report formats them (blank where the report suppresses a duplicate). Plain text places each object at the column of
// its left edge and cuts it to its width; tab-separated text puts a tab between the objects; paginated text is plain
// text cut into pages of a number of lines, each with the page header and footer, apart by a form feed.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "interfaces/ExportOptionBlocks.h"

#include <vector>

namespace zentyr {

enum class TextFormat : std::uint32_t { plain = 0, tabSeparated = 1, paginated = 2 };

class TextJob final : public RecordFormatJob
{
public:
    /// The paginated format takes ExportPaginatedTextOptions; null or another size takes the defaults.
    TextJob(TextFormat format, const ExportOptionBlock* options, const ReportRecord* report);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult processRecord(const ExportRecordPosition& position) override;
    std::uint16_t currentPage() const override { return static_cast<std::uint16_t>(m_page); }
    ExportResult end() override;

private:
    ExportResult writeAreas(ExportBandKind kind, std::uint16_t firstGroup, std::uint16_t lastGroup, bool reverse);
    ExportResult writeArea(const AreaPairRecord& area);
    /// The line of a section that shows at the current record, appended to `lines`.
    ExportResult sectionLine(const SectionRecord& section, std::vector<std::wstring>& lines);
    ExportResult objectText(const ObjectRecord& object, std::wstring& text);
    /// One line of the body; a paginated page is closed and a new one opened around it as needed.
    ExportResult writeLine(const std::wstring& line);
    ExportResult startPage();
    ExportResult finishPage();
    std::uint32_t bodyLines() const;

    TextFormat m_format;
    ExportPaginatedTextOptions m_options;
    std::uint32_t m_twipsPerCharacter;
    std::uint32_t m_page = 1;
    std::uint32_t m_linesOnPage = 0;
    bool m_pageOpen = false;
    bool m_inPageArea = false;
    std::vector<std::wstring> m_pageFooter;
};

} // namespace zentyr
