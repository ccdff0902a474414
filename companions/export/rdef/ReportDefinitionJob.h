// ReportDefinitionJob writes what a report is made of, as text in UTF-8 with CR LF, once, when the export starts:
// the report's title, its record and group selection formulas and its sorts; then each area in the order in which the
// report prints it (the report header, the page header, the group headers with the field that each groups on, the
// details, the group footers, the page footer, the report footer), each of its sections with its height and the options
// that it has, and each object of a section with its kind, its place and size in twips and what it shows (a field's
// name, a text's text, a subreport's name, whose definition follows indented); and at the end each formula that the
// report's objects show, with its text. The records of the report are not written.
//
//     Area: Details
//       Section 1: 220 twips high
//         Field at 0, 0, 1000 x 220: {orders.id}
#pragma once

#include "companions/export/common/RecordFormatJob.h"

#include <string>
#include <vector>

namespace zentyr {

class ReportDefinitionJob final : public RecordFormatJob
{
public:
    explicit ReportDefinitionJob(const ReportRecord* report);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult start(const ExportEngineCallbacks& callbacks) override;
    ExportResult processRecord(const ExportRecordPosition&) override { return ExportResult::ok; }

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord&, const ObjectRecord&) override
    {
        return nullptr;
    }

private:
    void listReport(const ReportRecord& report, std::size_t depth);
    void listArea(const AreaPairRecord& area, std::size_t depth);
    void listObject(const ObjectRecord& object, std::size_t depth);
    /// What a field shows, as formulas name it; a formula is kept for the list of formulas.
    std::wstring fieldName(const FieldRecord* field);
    std::wstring textOf(const TextRecord& text);
    void line(std::size_t depth, std::wstring_view text);

    std::wstring m_listing;
    std::vector<const FieldRecord*> m_formulas;
    /// How many subreports hold the one being listed.
    std::size_t m_subreportDepth = 0;
};

} // namespace zentyr
