// TextJob writes a report as lines of text, in UTF-8 with CR LF: the areas that each record opens and closes (the
// report header at the first record, the headers of the groups that begin, the details, the footers of the groups
// that end, the report footer at the last), for each section that shows a line for each row of objects that stand
// side by side in it, its field and text objects as the report formats them (blank where the report suppresses them
// or a duplicate). Plain text gives each object the columns of its left edge and width, its text aligned in them as on
// the page (TextLineLayout.h); tab-separated text puts a tab between the objects of a line; paginated text is plain
// text cut into pages of a number of lines, each with the page header and footer, apart by a form feed; a section
// that asks for a new page before or after it starts or ends one. A subreport's lines follow the line of its section,
// in columns from the column where the subreport stands. A cross-tab gives the lines of its cells after the other
// lines of its section: its column headings first, then a line for each of its rows.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "companions/export/text/TextLineLayout.h"
#include "interfaces/ExportOptionBlocks.h"

#include <vector>

namespace zentyr {

enum class TextFormat : std::uint32_t { plain = 0, tabSeparated = 1, paginated = 2 };

class TextJob final : public RecordFormatJob
{
public:
    /// Characters to the inch, and lines to a page, when the options name none.
    static constexpr std::uint32_t defaultCharactersPerInch = 10;
    static constexpr std::uint16_t defaultLinesPerPage = 60;

    /// The paginated format takes ExportPaginatedTextOptions; null or another size takes the defaults.
    TextJob(TextFormat format, const ExportOptionBlock* options, const ReportRecord* report);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult processRecord(const ExportRecordPosition& position) override;
    /// Also finds whether the report shows the number of pages: paginated text then holds its pages until it knows
    /// it.
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    /// A subreport's job is on the page of the job that exports it.
    std::uint16_t currentPage() const override;
    ExportResult end() override;

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    /// A piece of an object's text: text as it is, or a field that shows the number of pages, "Page N of M" or the
    /// total page count, whose text waits for that number.
    struct TextPart
    {
        std::wstring text;
        const FieldObjectRecord* pageCount = nullptr;
        bool pageNofM = false;
    };
    /// The cell of a line whose object shows the number of pages, and the pieces of its text.
    struct PageCountCell
    {
        std::size_t cell = 0;
        std::vector<TextPart> parts;
    };
    /// A line, and, while the number of pages is not known, what it takes to lay it out again once it is.
    struct LaidOutLine
    {
        std::wstring text;
        /// The blanks before a subreport's line, where its subreport stands.
        std::wstring indent;
        std::vector<TextCell> cells;
        std::vector<PageCountCell> pageCounts;
    };
    /// A line held back, or a page's break, and the page that it is on.
    struct HeldLine
    {
        std::uint32_t page = 0;
        bool formFeed = false;
        LaidOutLine line;
    };
    /// What a section gives at the current record.
    struct SectionLines
    {
        bool shown = false;
        bool newPageBefore = false;
        bool newPageAfter = false;
        std::vector<LaidOutLine> lines;
    };

    /// The job of a subreport, whose lines go into `outer`'s, `indent` characters in.
    TextJob(TextJob& outer, const ReportRecord* subreport, std::size_t indent);
    ExportResult writeAreas(ExportBandKind kind);
    ExportResult writeArea(const AreaPairRecord& area);
    /// Whether the section shows at the current record and the pages it asks for; its lines are appended.
    ExportResult sectionLines(const SectionRecord& section, SectionLines& out);
    /// A cross-tab's lines, as a user reads it: its column headings, then a line for each of its rows, the
    /// columns as wide as their widest text.
    ExportResult gridTextLines(const ObjectRecord& grid, std::vector<LaidOutLine>& lines);
    /// Ends a paginated page that has lines of its body.
    ExportResult breakPage();
    /// An object's columns and its text there at the current record, blank where the report suppresses it. An object
    /// that shows the number of pages gives the pieces of its text in `parts` instead.
    ExportResult objectCell(const ObjectRecord& object, TextCell& cell, std::vector<TextPart>& parts);
    /// The pieces of a text object's text, its paragraphs on one line.
    ExportResult textObjectParts(const TextRecord& record, std::vector<TextPart>& parts);
    /// One line of the body; a paginated page is closed and a new one opened around it as needed.
    ExportResult writeLine(LaidOutLine line);
    /// The text of an object's pieces, on `page` of `pages`.
    ExportResult partsText(const std::vector<TextPart>& parts, std::uint32_t page, std::uint32_t pages,
                           std::wstring& text);
    /// Gives the fields that show the number of pages their text and lays the line out again.
    ExportResult completeLine(LaidOutLine& line, std::uint32_t page, std::uint32_t pages);
    std::wstring joined(const std::vector<TextCell>& cells) const;
    /// Whether an area of the report holds a field, a text, a cross-tab or an in-place subreport that it does not
    /// always suppress.
    bool showsAnything() const;
    ExportResult startPage();
    ExportResult finishPage();
    std::uint32_t bodyLines() const;
    /// Whether the lines that show the number of pages wait for it: a subreport's wait with its report's.
    bool holdsPages() const;

    TextFormat m_format;
    ExportPaginatedTextOptions m_options;
    std::uint32_t m_twipsPerCharacter;
    std::uint32_t m_page = 1;
    std::uint32_t m_linesOnPage = 0;
    bool m_pageOpen = false;
    bool m_inPageArea = false;
    TextJob* m_outer = nullptr;
    std::wstring m_indent;
    /// The lines of the subreport being exported, as its job gives them.
    std::vector<LaidOutLine> m_subreportLines;
    /// The report shows the number of pages, which paginated text knows only at its end: it holds its lines till then.
    bool m_holdsPages = false;
    std::vector<HeldLine> m_held;
};

} // namespace zentyr
