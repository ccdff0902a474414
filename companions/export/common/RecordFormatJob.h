// RecordFormatJob is the base of the format jobs that read a report through the record road: the server hands them
// its export model (interfaces/ExportRecords.h) when the job starts, and one call for each record, during which the
// job asks the engine's callbacks for values and texts. The base keeps the model and the callbacks, finds the areas
// of the report, writes the one output file (buffered, through the callback table), and turns the raw values of the
// callbacks into plain text.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// A field object of an area, where it stands.
struct RecordColumn
{
    const FieldObjectRecord* field = nullptr;
    const ObjectRecord* object = nullptr;
};

class RecordFormatJob : public FormatJob
{
public:
    /// `extension` of the output file, without its dot. `report` is the server's, valid for the job.
    RecordFormatJob(const ReportRecord* report, const wchar_t* extension);

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    /// Keeps the callbacks and opens the output file.
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    /// Writes what is left in the buffer.
    ExportResult end() override;

protected:
    const ReportRecord* report() const { return m_report; }
    const ExportEngineCallbacks& engine() const { return *m_callbacks; }

    /// The areas of one kind, in the report's order.
    std::vector<const AreaPairRecord*> areasOfKind(ExportBandKind kind) const;
    /// The field objects of an area's sections, section by section and, within a section, from left to right.
    static std::vector<RecordColumn> columnsOf(const AreaPairRecord& area);
    /// The text objects of an area likewise; their text is given by lineText.
    static std::vector<const ObjectRecord*> objectsOf(const AreaPairRecord& area);

    /// Whether the engine is at a record: a report without records still gets one call, at no record.
    bool isAtRecord(const ExportRecordPosition& record);
    /// Enters the sections of an area at the current record; `leaveArea` must follow a successful one.
    ExportResult enterArea(const AreaPairRecord& area);
    void leaveArea();
    /// Whether an area that has been entered shows at the current record.
    bool isAreaShown(const AreaPairRecord& area);

    /// The value as the report shows it; `duplicate`, when given, says that the report suppresses it as the same as
    /// the record before.
    ExportResult reportText(const FieldObjectRecord& field, std::wstring& text, bool* duplicate = nullptr);
    /// The value in a plain form: numbers with a point and no grouping, dates as year-month-day, times as
    /// hours:minutes:seconds; empty for no value.
    ExportResult plainText(const FieldObjectRecord& field, std::wstring& text);

    /// Appends UTF-8 to the output, flushing now and then.
    ExportResult write(std::wstring_view text);

private:
    ExportResult flush();

    const ReportRecord* m_report;
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    std::string m_buffer;
};

/// Whether a record module can start a job of format `formatIndex` of its `formatCount`; else says why in `error`.
bool canStartRecordJob(std::uint32_t formatIndex, std::uint32_t formatCount, const void* reportRecord,
                       std::wstring& error);

/// A day number as year-month-day.
std::wstring dateText(std::int32_t dayNumber);
/// Seconds since midnight as hours:minutes:seconds.
std::wstring timeText(std::int32_t seconds);

} // namespace zentyr
