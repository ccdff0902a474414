// An export-format module of the present interface version, for the tests of subreports on the record road. At each
// record it enters each section of the details on its own; a section's fields give one row, their texts apart by "|",
// and each subreport of the section is exported through a job of its own, whose rows follow, each led by "> ". An
// on-demand subreport is asked for as well and then gives its caption, led by "~ ". File 0 holds the rows, one a line,
// apart by a line feed.
#include "tests/modules/OneFileJob.h"
#include "tests/modules/OneFormatModule.h"

#include <string>

namespace {

using namespace zentyr;

constexpr std::int32_t ok = static_cast<std::int32_t>(ExportCallbackResult::ok);

class NestedJob final : public OneFileJob
{
public:
    /// A subreport's job writes its rows into those of the job that exports it.
    explicit NestedJob(const ReportRecord* report, NestedJob* parent = nullptr)
        : OneFileJob(L"txt"), m_report(report), m_parent(parent)
    {}

    ExportResult start(const ExportEngineCallbacks& callbacks) override
    {
        m_callbacks = &callbacks;
        if (!m_report)
            return fail(L"A subreport that shows only its caption was run.");
        if (!callbacks.beginSection || !callbacks.endSection || !callbacks.getFieldText || !callbacks.exportSubreport ||
            !callbacks.getSubreportCaption)
            return fail(L"The server's callbacks are not all there.");
        return m_parent ? ExportResult::ok : openFile(callbacks);
    }

    ExportResult processRecord(const ExportRecordPosition& position) override
    {
        if (isCallWithoutRecords(*m_callbacks, position))
            return ExportResult::ok;
        for (std::uint16_t index = 0; m_report->areaPairs && index < m_report->areaPairCount; ++index) {
            const AreaPairRecord* area = m_report->areaPairs[index];
            if (!area || area->bandKind != static_cast<std::uint16_t>(ExportBandKind::details))
                continue;
            for (std::uint16_t each = 0; area->sections && each < area->sectionCount; ++each)
                if (const SectionRecord* section = area->sections[each])
                    if (const ExportResult result = exportSection(*section); result != ExportResult::ok)
                        return result;
        }
        return ExportResult::ok;
    }

    ExportResult end() override
    {
        if (m_parent)
            return ExportResult::ok;
        const std::string bytes(m_rows.begin(), m_rows.end());
        if (m_callbacks->writeOutput(m_callbacks->context, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
            return fail(L"The output could not be written.");
        return ExportResult::ok;
    }

private:
    ExportResult exportSection(const SectionRecord& section)
    {
        if (const std::int32_t entered = m_callbacks->beginSection(m_callbacks->context, &section, 1); entered != ok)
            return fail(L"The section could not be entered (" + std::to_wstring(entered) + L").");
        std::wstring row;
        bool anyField = false;
        ExportResult result = ExportResult::ok;
        for (std::uint16_t index = 0; section.objects && index < section.objectCount; ++index) {
            const ObjectRecord* object = section.objects[index];
            if (!object || !object->kindRecord ||
                object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::field))
                continue;
            const ValueTextRecord* text = nullptr;
            std::int32_t duplicate = 0;
            if (m_callbacks->getFieldText(m_callbacks->context,
                                          static_cast<const FieldObjectRecord*>(object->kindRecord), &text,
                                          &duplicate) != ok) {
                result = fail(L"A field has no text.");
                break;
            }
            row += (anyField ? L"|" : L"") + std::wstring(text && text->text ? text->text : L"");
            anyField = true;
        }
        if (result == ExportResult::ok && anyField)
            addRow(row);
        for (std::uint16_t index = 0; result == ExportResult::ok && section.objects && index < section.objectCount;
             ++index)
            if (const ObjectRecord* object = section.objects[index];
                object && object->kindRecord &&
                object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::subreport))
                result = exportSubreport(*static_cast<const SubreportRecord*>(object->kindRecord));
        m_callbacks->endSection(m_callbacks->context);
        return result;
    }

    /// An on-demand subreport (one without a report) is asked for too, and must give no rows; its caption follows,
    /// led by "~ ".
    ExportResult exportSubreport(const SubreportRecord& subreport)
    {
        if (!subreport.report && !subreport.onDemand)
            return fail(L"A subreport has no report.");
        NestedJob job(subreport.report, this);
        const std::int32_t exported = m_callbacks->exportSubreport(m_callbacks->context, &subreport, &job);
        if (exported != ok)
            return fail(L"A subreport could not be exported (" + std::to_wstring(exported) + L").");
        if (subreport.report)
            return ExportResult::ok;
        const wchar_t* caption = nullptr;
        if (m_callbacks->getSubreportCaption(m_callbacks->context, &subreport, &caption) != ok)
            return fail(L"An on-demand subreport has no caption.");
        addRow(L"~ " + std::wstring(caption ? caption : L""));
        return ExportResult::ok;
    }

    void addRow(const std::wstring& row)
    {
        if (m_parent)
            m_parent->addRow(L"> " + row);
        else
            m_rows += row + L"\n";
    }

    const ReportRecord* m_report;
    NestedJob* m_parent;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    std::wstring m_rows;
};

const ExportFormatEntry nested = recordsFlatFormat(L"Nested rows");

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS((oneFormatModule<NestedJob, FormatInterfaceVersion::v0806, nested>))
