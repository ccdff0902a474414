// RecordFormatJob is the base of the format jobs that read a report through the record road: the server hands them
// its export model (interfaces/ExportRecords.h) when the job starts, and one call for each record, during which the
// job asks the engine's callbacks for values and texts. The base keeps the model and the callbacks, finds the areas
// of the report, writes the one output file (buffered, through the callback table), and turns the raw values of the
// callbacks into plain text.
//
// A subreport that stands in a section is exported, while its section is entered, through a job of the same format
// that the server runs over the subreport's records; that job writes into the output of the job that exports it, so
// that the subreport's lines come where the subreport stands, and what its sections assign to shared variables is
// there for the sections after it.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// A field object of an area, where it stands.
struct RecordColumn
{
    const FieldObjectRecord* field = nullptr;
    const ObjectRecord* object = nullptr;
    const SectionRecord* section = nullptr;
};

class RecordFormatJob : public FormatJob
{
public:
    /// `extension` of the output file, without its dot; null for a job that writes no file (its records go elsewhere).
    /// `report` is the server's, valid for the job.
    RecordFormatJob(const ReportRecord* report, const wchar_t* extension);
    /// A job writes through itself or the job that exports it: it is never copied.
    RecordFormatJob(const RecordFormatJob&) = delete;
    RecordFormatJob& operator=(const RecordFormatJob&) = delete;

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    /// Keeps the callbacks and opens the output file, if the job has one.
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    /// Writes what is left in the buffer.
    ExportResult end() override;

    /// Whether the report suppresses an object, or a section or area by its format, whatever the record: Suppress is
    /// set and no formula decides it.
    static bool isAlwaysSuppressed(const ObjectRecord& object)
    {
        return object.objectFormat && !object.objectFormat->visible && !object.objectFormat->visibleFormula;
    }
    static bool isAlwaysSuppressed(const SectionFormatRecord* format)
    {
        // The first condition formula is that of the format's first value, whether it shows.
        return format && !format->visible && !format->formulas[0];
    }

protected:
    const ReportRecord* report() const { return m_report; }
    const ExportEngineCallbacks& engine() const { return *m_callbacks; }

    /// The areas of one kind, in the report's order.
    std::vector<const AreaPairRecord*> areasOfKind(ExportBandKind kind) const;
    /// The areas that a record opens and closes, in order: the report header at the first record, the headers of the
    /// groups that begin, the details, the footers of the groups that end (innermost first), the report footers at the
    /// last. Without a record (a report without records), only the report's areas.
    std::vector<const AreaPairRecord*> areasAtRecord(const ExportRecordPosition& position, bool atRecord,
                                                     bool firstRecord) const;
    /// The field objects of an area's sections, section by section and, within a section, from left to right; an
    /// object or a section that the report always suppresses has none.
    static std::vector<RecordColumn> columnsOf(const AreaPairRecord& area);
    static void appendColumns(const SectionRecord& section, std::vector<RecordColumn>& columns);
    /// The text objects of an area likewise; their text is given by lineText.
    static std::vector<const ObjectRecord*> objectsOf(const AreaPairRecord& area);

    /// Whether the engine is at a record: a report without records still gets one call, at no record.
    bool isAtRecord(const ExportRecordPosition& record);
    /// Enters the sections of an area at the current record; `leaveArea` must follow a successful one. Asked at each
    /// record: defined here, so that a module's loop inlines them.
    ExportResult enterArea(const AreaPairRecord& area)
    {
        const std::int32_t result = m_callbacks->beginSections(m_callbacks->context, &area, 1);
        return result == static_cast<std::int32_t>(ExportCallbackResult::ok) ? ExportResult::ok
                                                                             : sectionsNotEntered(result);
    }
    void leaveArea() { m_callbacks->endSection(m_callbacks->context); }
    /// Whether an area that has been entered shows at the current record: the area, and one of its sections.
    bool isAreaShown(const AreaPairRecord& area);
    /// Whether the area alone shows, whatever its sections say.
    bool isAreaFormatShown(const AreaPairRecord& area)
    {
        const SectionFormatRecord* evaluated = evaluatedFormat(area.areaFormat);
        return evaluated ? evaluated->visible != 0 : !isAlwaysSuppressed(area.areaFormat);
    }
    /// Whether an area that has been entered is shown without drill-down at the current record. An area hidden for
    /// drill-down shows only in the view of its group, where the server marks it shown; the pages of the main view
    /// leave it out, and so does a format that lays the report out as they do.
    bool isAreaShownWithoutDrillDown(const AreaPairRecord& area);
    /// Whether an area that has been entered prints at the current record as the pages of the view print it: its
    /// format shows it and it is not hidden for drill-down, whatever its sections say.
    bool isAreaPrinted(const AreaPairRecord& area)
    {
        return isAreaFormatShown(area) && isAreaShownWithoutDrillDown(area);
    }
    /// Whether a section, or an object of a section, that has been entered shows at the current record.
    /// Asked of each section and object of each record: defined here, so that a module's loop over them inlines them.
    bool isSectionShown(const SectionRecord& section) { return rowQuestions().isSectionShown(section); }
    bool isObjectShown(const ObjectRecord& object) { return rowQuestions().isObjectShown(object); }
    /// An object's format evaluated at the current record, or null when the server gives none.
    const ObjectFormatRecord* evaluatedFormat(const ObjectRecord& object)
    {
        return rowQuestions().evaluatedFormat(object);
    }
    /// A section or area format evaluated at the current record, or null when the server gives none.
    const SectionFormatRecord* evaluatedFormat(const SectionFormatRecord* format)
    {
        return rowQuestions().evaluatedFormat(format);
    }
    /// The questions above and the value of a field, through the server's callbacks taken from its table once: the
    /// table stays the same all through the job, so a loop over a row's objects that holds them reads none of them
    /// again after each call.
    struct RowQuestions
    {
        void* context;
        ExportGetSectionFormat sectionFormat;
        ExportGetObjectFormat objectFormat;
        ExportGetFieldValue fieldValue;

        bool isSectionShown(const SectionRecord& section) const
        {
            const SectionFormatRecord* evaluated = evaluatedFormat(section.sectionFormat);
            return evaluated ? evaluated->visible != 0 : !isAlwaysSuppressed(section.sectionFormat);
        }
        bool isObjectShown(const ObjectRecord& object) const
        {
            const ObjectFormatRecord* evaluated = evaluatedFormat(object);
            return evaluated ? evaluated->visible != 0 : !isAlwaysSuppressed(object);
        }
        const ObjectFormatRecord* evaluatedFormat(const ObjectRecord& object) const
        {
            const ObjectFormatRecord* evaluated = nullptr;
            if (!object.objectFormat || !objectFormat ||
                objectFormat(context, object.objectFormat, &evaluated) !=
                    static_cast<std::int32_t>(ExportCallbackResult::ok))
                return nullptr;
            return evaluated;
        }
        const SectionFormatRecord* evaluatedFormat(const SectionFormatRecord* format) const
        {
            const SectionFormatRecord* evaluated = nullptr;
            if (!format || !sectionFormat ||
                sectionFormat(context, format, &evaluated) != static_cast<std::int32_t>(ExportCallbackResult::ok))
                return nullptr;
            return evaluated;
        }
    };
    RowQuestions rowQuestions() const
    {
        return {m_callbacks->context, m_callbacks->getSectionFormatRecord, m_callbacks->getObjectFormatRecord,
                m_callbacks->getFieldValue};
    }

    /// Whether a section of the area holds a subreport that can be exported where it stands: such an area is entered
    /// one section at a time, so that the sections below a subreport see what it assigned.
    bool holdsSubreports(const AreaPairRecord& area) const;
    /// Enters one section at the current record; `leaveArea` must follow a successful one.
    ExportResult enterSection(const SectionRecord& section);
    /// Enters each section of an area in turn, at the current record, and gives `shown` those that show, while they
    /// are entered: the way to export an area that holds subreports.
    ExportResult forEachShownSection(const AreaPairRecord& area,
                                     const std::function<ExportResult(const SectionRecord&)>& shown);
    /// Exports, in the section's order, each subreport of a section that has been entered, through the job that
    /// `subreportJob` makes for it.
    ExportResult exportSubreports(const SectionRecord& section);
    /// The job of this format for a subreport that `object` places; it writes into this job's output.
    virtual std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                          const ObjectRecord& object) = 0;
    /// A subreport's job: what it writes goes into `parent`'s output.
    void setParent(RecordFormatJob* parent)
    {
        m_parent = parent;
        m_output = parent->m_output;
    }
    RecordFormatJob* parent() const { return m_parent; }

    /// The value as the report shows it; `duplicate`, when given, says that the report suppresses it as the same as
    /// the record before, and `noClipping` that a number too wide for its object is shown as "#" marks.
    ExportResult reportText(const FieldObjectRecord& field, std::wstring& text, bool* duplicate = nullptr,
                            bool* noClipping = nullptr);
    /// The text of such a field on `page` of `pages`: "Page N of M", or the count as the report formats it when
    /// `formatted`, else plain.
    ExportResult pageCountText(const FieldObjectRecord& field, bool pageNofM, std::uint32_t page, std::uint32_t pages,
                               bool formatted, std::wstring& text);
    /// The value in a plain form: numbers in full with a point and no grouping, dates as year-month-day, times as
    /// hours:minutes:seconds; empty for no value.
    ExportResult plainText(const FieldObjectRecord& field, std::wstring& text);
    /// The plain form of the field's value, appended to `text`.
    ExportResult appendPlainText(const FieldObjectRecord& field, std::wstring& text);
    /// A value of the field in that plain form.
    static void plainValueText(const FieldRecord& field, const void* value, std::wstring& text);
    static void appendPlainValueText(const FieldRecord& field, const void* value, std::wstring& text);
    /// Writes a value that is not a text in that plain form, in UTF-8 at `out`, and gives the place after it; it
    /// writes no more than plainValueRoom.
    using PlainValuePut = char* (*)(const void* value, char* out);
    static constexpr std::size_t plainValueRoom = 400;
    /// What writes the values of a field in the plain form, chosen once for its type; null for a text.
    static PlainValuePut plainValuePut(const FieldRecord& field);

    /// How a cross-tab's cells are read: row by row, the column headings first, one text a column (a summarized
    /// field of a column has a column of its own). What the grid suppresses is left out: its rows, and the columns
    /// whose every data cell it suppresses. A heading that spans columns or rows stands in the first of them that is
    /// kept, though the total that holds it in the table is left out.
    /// `formatted` says whether a value of a kind is written as the report formats it, else plain.
    using GridLines = std::vector<std::vector<std::wstring>>;
    ExportResult gridLines(const GridObjectRecord& grid, const std::function<bool(const FieldRecord&)>& formatted,
                           GridLines& lines);
    /// Gives `each` every cross-tab and OLAP grid of an entered section that shows at the current record, left to
    /// right, with its lines as gridLines reads them with `formatted`; the first result of `each` that is no success
    /// ends the walk and is given back.
    ExportResult forEachShownGrid(const SectionRecord& section,
                                  const std::function<bool(const FieldRecord&)>& formatted,
                                  const std::function<ExportResult(const ObjectRecord&, const GridLines&)>& each);
    /// The cross-tabs and OLAP grids of a section, left to right; none in a section that the report always
    /// suppresses.
    static std::vector<const ObjectRecord*> gridsOf(const SectionRecord& section);
    /// Whether a section of an area that the report does not always suppress holds a cross-tab or an OLAP grid.
    static bool holdsGrids(const AreaPairRecord& area);

    /// Walks the paragraphs of a text object in order: `onRun` takes each run's text as it is, `onField` each field
    /// element; the first result of `onField` that is no success ends the walk and is given back.
    template <class OnRun, class OnField>
    static ExportResult walkText(const TextRecord& text, OnRun onRun, OnField onField)
    {
        for (std::uint16_t index = 0; text.paragraphs && index < text.paragraphCount; ++index) {
            const ParagraphRecord* paragraph = text.paragraphs[index];
            for (std::uint16_t each = 0; paragraph && paragraph->elements && each < paragraph->elementCount; ++each) {
                const TextElementRecord* element = paragraph->elements[each];
                if (!element || !element->element)
                    continue;
                if (!element->isField) {
                    if (const wchar_t* run = static_cast<const TextRunRecord*>(element->element)->text)
                        onRun(run);
                    continue;
                }
                if (const ExportResult result = onField(*static_cast<const FieldObjectRecord*>(element->element));
                    result != ExportResult::ok)
                    return result;
            }
        }
        return ExportResult::ok;
    }

    /// Appends UTF-8 to the output, flushing now and then.
    ExportResult write(std::wstring_view text);
    /// Appends bytes of a binary format to the output as they are, flushing now and then.
    ExportResult writeBytes(std::string_view bytes);
    /// Room for `count` more bytes at the output's end, for a writer that puts its UTF-8 there itself; valid until
    /// the next call that writes. `keepOutput` keeps what was put there, up to `end`.
    char* outputRoom(std::size_t count)
    {
        RecordFormatJob& output = *m_output;
        return output.m_buffer.size() - output.m_used >= count ? output.m_buffer.data() + output.m_used
                                                               : growOutput(count);
    }
    /// How much room there is at the output's end, at least what outputRoom was asked for.
    std::size_t outputRoomLeft() const { return m_output->m_buffer.size() - m_output->m_used; }
    void keepOutput(const char* end) { m_output->m_used = static_cast<std::size_t>(end - m_output->m_buffer.data()); }
    /// The length of the output not yet handed to the server, and a cut back to such a length: a row that fails
    /// midway leaves nothing.
    std::size_t outputLength() const { return m_output->m_used; }
    void cutOutput(std::size_t length);
    /// Hands the output to the server once a piece of it is full, as write does.
    ExportResult flushWhenFull() { return m_output->m_used >= flushSize ? m_output->flush() : ExportResult::ok; }

private:
    /// The output is handed to the server in pieces of about this size.
    static constexpr std::size_t flushSize = 64 * 1024;
    ExportResult flush();
    /// The failure of an entry into sections, with the server's answer.
    ExportResult sectionsNotEntered(std::int32_t result);
    char* growOutput(std::size_t count);

    const ReportRecord* m_report;
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    RecordFormatJob* m_parent = nullptr;
    /// The job whose file this one writes: itself, or the outermost job of a subreport's.
    RecordFormatJob* m_output = this;
    /// The output's bytes, of which the first m_used are written; the rest is room.
    std::string m_buffer;
    std::size_t m_used = 0;
    GridLines m_gridLines;
};

/// Whether a record module can start a job of format `formatIndex` of its `formatCount`; else says why in `error`.
bool canStartRecordJob(std::uint32_t formatIndex, std::uint32_t formatCount, const void* reportRecord,
                       std::wstring& error);

/// Whether a field shows the number of pages, and whether as "Page N of M" rather than the total page count; nothing
/// for any other field. The server knows no number of pages while it walks the records.
std::optional<bool> showsPageCount(const FieldObjectRecord& field);

/// Whether a field's values are numbers (of any width, currency too), and whether dates, times or both.
bool isNumberField(const FieldRecord& field);
bool isDateOrTimeField(const FieldRecord& field);

/// A day number as year-month-day.
std::wstring dateText(std::int32_t dayNumber);
/// Seconds since midnight as hours:minutes:seconds.
std::wstring timeText(std::int32_t seconds);

} // namespace zentyr
