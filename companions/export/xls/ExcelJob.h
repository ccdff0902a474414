// ExcelJob writes a report into a workbook as the record road walks its records (Workbook.h writes the bytes). The
// sheet's form comes from the format's row and the options (SheetLayout.h says where each object goes):
// - the report form writes the areas that each record opens and closes, as the report orders them (the page header
//   and footer once or at each page, as the options say), each shown section as a row or more, each shown field and
//   text in its cell; a cross-tab's lines follow its section's rows, a subreport's rows its section's;
// - the tabular form writes one row a record, the fields of the groups' headers in force and then those of the
//   details, under a row of column headings at the top of each sheet; the data-only form likewise with the details'
//   fields alone, and the report's formats only when the options keep them.
//
// Cells are typed: numbers, dates, times and flags as values with the report's number and date formats as the
// workbook's own (NumberFormatCodes.h), texts as texts; dates become texts when the options say so. A group footer's
// or the report footer's sum of a field that the details show in a column is, with worksheet functions, a SUM formula
// over the detail rows that it totals, once the sum of those cells is the server's figure.
//
// The pages are counted as the report paginates them: a body section that does not fit below those before it on the
// page's body (the sheet that the printer's settings give, less the margins, the page header and the room of the
// page footer) starts a page, and so does a section's new page before or after. Each page ends in a page break of
// the sheet when the options keep them, and the page range of the options takes the pages that it names; a range
// that the report never reaches fails the export rather than give an empty workbook. Sections are measured at their
// designed height: the rows that a field grows by on the printed page are not known here.
//
// From 8.0 on, a section's pictures, charts and maps go into the sheet's drawing as pictures anchored at the cell of
// their section's first row and the column of their left edge (WorkbookPictures.h); the earlier versions keep no
// pictures and leave them out.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "companions/export/xls/ExcelFormats.h"
#include "companions/export/xls/ExcelSettings.h"
#include "companions/export/xls/NumberFormatCodes.h"
#include "companions/export/xls/SheetLayout.h"
#include "companions/export/xls/Workbook.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zentyr {

class ExcelJob final : public RecordFormatJob
{
public:
    ExcelJob(const ExcelFormatRow& format, const ExportOptionBlock* options, const ReportRecord* report);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    /// Also makes the workbook's temporary file.
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    ExportResult processRecord(const ExportRecordPosition& position) override;
    /// The page that the page breaks so far have reached, from 1.
    std::uint16_t currentPage() const override;
    /// Writes the workbook into the output.
    ExportResult end() override;

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    /// The job of a subreport: its rows go into the workbook of the job that exports it.
    ExcelJob(ExcelJob& outer, const ReportRecord* subreport);

    /// What the job knows of an object from the start: how its values are typed and shown.
    struct ObjectPlan
    {
        CellStyle style;
        CellKind kind = CellKind::text;
        bool checksDuplicates = false;
        /// A zero that the report suppresses leaves its cell empty.
        bool checksZero = false;
        /// The style comes with the format that the server evaluates at the first value: a date-time's.
        bool styleAtFirstValue = false;
        /// The detail column whose rows a group or report total adds up, for a SUM formula.
        std::optional<std::uint16_t> summedColumn;
    };
    /// A cell's value at the current record.
    struct CellValue
    {
        enum class Kind : std::uint8_t { none, number, text, boolean } kind = Kind::none;
        double number = 0;
        std::wstring text;
        CellStyle style;
    };
    /// The detail rows that a group's total adds up, while they stay on one sheet and in few runs.
    struct GroupRows
    {
        std::vector<RowRun> runs;
        std::vector<double> sums;
        std::uint32_t sheet = 0;
        bool started = false;
        bool valid = true;
    };

    void plan();
    const ObjectPlan& planOf(const ObjectRecord& object) const { return m_plans.at(&object); }
    bool formatted() const;

    ExportResult writeReportForm(const ExportRecordPosition& position, bool atRecord, bool firstRecord);
    ExportResult writeTabular(const ExportRecordPosition& position, bool atRecord, bool firstRecord);
    ExportResult writeArea(const AreaPairRecord& area);
    /// The rows of a section that has been entered, its cross-tabs' and its subreports'.
    ExportResult writeSection(const PlannedSection& section, const PlannedArea& area);
    ExportResult writeGrids(const SectionRecord& section);
    /// The section's pictures, charts and maps at the current record, from its first row.
    ExportResult writePictures(const PlannedSection& section, std::uint64_t rowsBefore);
    /// The bitmap of a picture object at the current record; none when the record shows none.
    std::vector<std::byte> pictureOf(const ObjectRecord& object) const;
    ExportResult writeLine(const PlannedArea& area, const PlannedLine& line);
    /// Starts a row of the tabular forms, after the column headings at the top of a sheet.
    ExportResult beginTableRow();
    ExportResult putCell(std::uint16_t column, const CellValue& value);
    ExportResult valueOf(const ObjectRecord& object, CellValue& value);
    ExportResult fieldValue(const ObjectRecord& object, const FieldObjectRecord& field, CellValue& value);
    ExportResult textValue(const TextRecord& text, CellValue& value);
    ExportResult bookFailed();

    /// A page break of the report: the page that follows, and the page areas around it when they come each page.
    ExportResult breakPage();
    /// Whether a shown body section fits below what stands on the page; else it starts the next.
    bool fitsOnPage(const SectionRecord& section) const;
    /// The height that the page's body offers, in twips.
    std::int64_t pageBodyHeight() const;
    bool pageExported() const;
    void resetGroups(std::uint16_t firstLevel);
    void countDetailRow(const PlannedLine& line, const std::vector<CellValue>& values);

    ExcelFormatRow m_format;
    ExcelSettings m_settings;
    ExcelJob* m_root = this;
    std::unique_ptr<Workbook> m_ownBook;
    Workbook* m_book = nullptr;
    std::optional<SheetLayout> m_layout;
    std::unordered_map<const ObjectRecord*, ObjectPlan> m_plans;
    bool m_planned = false;
    bool m_started = false;

    std::uint32_t m_page = 1;
    std::uint32_t m_rowsOnPage = 0;
    /// The height of the body sections on the page so far, and the height that the body offers, in twips.
    std::int64_t m_usedOnPage = 0;
    std::int64_t m_bodyHeight = 0;
    std::vector<GroupRows> m_groups;
    /// The slot in GroupRows::sums of each column that a total adds up; -1 for the others.
    std::vector<std::int16_t> m_sumSlots;
    std::vector<CellValue> m_values;
    std::vector<CellValue> m_tableValues;
};

} // namespace zentyr
