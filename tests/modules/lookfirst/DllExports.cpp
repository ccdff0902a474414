// An export-format module of the present interface version, for the tests of the values that the server hands out
// after a section is entered. At each record it first looks at the value of the first field of the details' first
// section, then ends the section that it entered at the record before, enters that section at this record and reads
// the value of its second field; it makes no other call. Both fields must be numbers. File 0 holds a row a record, the
// two values as whole numbers apart by "|", apart by a line feed.
#include "tests/modules/OneFileJob.h"
#include "tests/modules/OneFormatModule.h"

#include <cstring>
#include <string>

namespace {

using namespace zentyr;

constexpr std::int32_t ok = static_cast<std::int32_t>(ExportCallbackResult::ok);

class LookFirstJob final : public OneFileJob
{
public:
    explicit LookFirstJob(const ReportRecord* report) : OneFileJob(L"txt"), m_report(report) {}

    ExportResult start(const ExportEngineCallbacks& callbacks) override
    {
        m_callbacks = &callbacks;
        for (std::uint16_t index = 0; m_report->areaPairs && index < m_report->areaPairCount; ++index)
            if (const AreaPairRecord* area = m_report->areaPairs[index];
                area && area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details) && area->sections &&
                area->sectionCount > 0)
                m_section = area->sections[0];
        if (!m_section || m_section->objectCount < 2 || !m_section->objects[0]->kindRecord ||
            !m_section->objects[1]->kindRecord)
            return fail(L"The details have no two fields.");
        return openFile(callbacks);
    }

    ExportResult processRecord(const ExportRecordPosition& position) override
    {
        if (isCallWithoutRecords(*m_callbacks, position))
            return ExportResult::ok;
        std::string row;
        if (const ExportResult read = readValue(0, row); read != ExportResult::ok)
            return read;
        if (m_entered)
            m_callbacks->endSection(m_callbacks->context);
        m_entered = false;
        if (const std::int32_t entered = m_callbacks->beginSection(m_callbacks->context, m_section, 1); entered != ok)
            return fail(L"The section could not be entered (" + std::to_wstring(entered) + L").");
        m_entered = true;
        row += "|";
        if (const ExportResult read = readValue(1, row); read != ExportResult::ok)
            return read;
        m_rows += row + "\n";
        return ExportResult::ok;
    }

    ExportResult end() override
    {
        if (m_entered)
            m_callbacks->endSection(m_callbacks->context);
        if (m_callbacks->writeOutput(m_callbacks->context, 0, m_rows.data(), static_cast<std::uint32_t>(m_rows.size())))
            return fail(L"The output could not be written.");
        return ExportResult::ok;
    }

private:
    /// The value of the section's field `index`, appended to `row`: nothing for no value.
    ExportResult readValue(std::uint16_t index, std::string& row)
    {
        const auto* field = static_cast<const FieldObjectRecord*>(m_section->objects[index]->kindRecord);
        const std::uint16_t type = field->field ? field->field->valueType : 0xFFFF;
        if (type != static_cast<std::uint16_t>(ExportValueType::int32) &&
            type != static_cast<std::uint16_t>(ExportValueType::number))
            return fail(L"A field is not a number.");
        const void* value = nullptr;
        if (m_callbacks->getFieldValue(m_callbacks->context, field, &value, nullptr) != ok)
            return fail(L"A field has no value.");
        if (value) {
            if (type == static_cast<std::uint16_t>(ExportValueType::number)) {
                double number = 0;
                std::memcpy(&number, value, sizeof(number));
                // A number comes in hundredths.
                row += std::to_string(static_cast<long long>(number / 100));
            } else {
                std::int32_t number = 0;
                std::memcpy(&number, value, sizeof(number));
                row += std::to_string(number);
            }
        }
        return ExportResult::ok;
    }

    const ReportRecord* m_report;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    const SectionRecord* m_section = nullptr;
    bool m_entered = false;
    std::string m_rows;
};

const ExportFormatEntry lookFirst = recordsFlatFormat(L"Look first");

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS((oneFormatModule<LookFirstJob, FormatInterfaceVersion::v0806, lookFirst>))
