// An export-format module of interface version 0x0452, for the tests of the band road: each record's details bands,
// each line's items as the engine formats them, apart by "|", one row a line, apart by a line feed. File 1 holds each
// record call's position: the levels that begin, the levels that end and the last-record flag.
#include "tests/modules/OneFileJob.h"
#include "tests/modules/OneFormatModule.h"

#include <string>

namespace {

using namespace zentyr;

class BandsJob final : public OneFileJob
{
public:
    explicit BandsJob(const ReportRecord* report) : OneFileJob(L"txt"), m_report(report) {}

    ExportResult start(const ExportEngineCallbacks& callbacks) override
    {
        m_callbacks = &callbacks;
        const ExportResult opened = openFile(callbacks, 0);
        return opened == ExportResult::ok ? openFile(callbacks, 1) : opened;
    }

    ExportResult processRecord(const ExportRecordPosition& position) override
    {
        m_positions += std::to_string(position.levelsBeginning) + "," + std::to_string(position.levelsEnding) + "," +
                       std::to_string(position.lastRecord) + "\n";
        if (isCallWithoutRecords(*m_callbacks, position))
            return ExportResult::ok;
        for (std::uint16_t index = 0; m_report->bands && index < m_report->bandCount; ++index) {
            const BandRecord* band = m_report->bands[index];
            if (!band || band->bandKind != static_cast<std::uint16_t>(ExportBandKind::details))
                continue;
            if (m_callbacks->beginSections(m_callbacks->context, band, 1) != 0)
                return fail(L"The band could not be entered.");
            for (std::uint16_t line = 0; band->lines && line < band->lineCount; ++line) {
                const LineRecord* each = band->lines[line];
                std::wstring row;
                for (std::uint16_t item = 0; each->items && item < each->itemCount; ++item) {
                    const ValueTextRecord* text = nullptr;
                    std::int32_t duplicate = 0;
                    if (m_callbacks->getFieldObjectText(m_callbacks->context, each->items[item], &text, &duplicate) !=
                        0)
                        return fail(L"An item has no text.");
                    row += (item ? L"|" : L"") + std::wstring(text && text->text ? text->text : L"");
                }
                m_output += row + L"\n";
            }
            m_callbacks->endSection(m_callbacks->context);
        }
        return ExportResult::ok;
    }

    ExportResult end() override
    {
        const std::string bytes(m_output.begin(), m_output.end());
        if (m_callbacks->writeOutput(m_callbacks->context, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())) ||
            m_callbacks->writeOutput(m_callbacks->context, 1, m_positions.data(),
                                     static_cast<std::uint32_t>(m_positions.size())))
            return fail(L"The output could not be written.");
        return ExportResult::ok;
    }

private:
    const ReportRecord* m_report;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    std::wstring m_output;
    std::string m_positions;
};

const ExportFormatEntry bands = {.size = 14, .displayName = L"Bands", .index = 0};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS((oneFormatModule<BandsJob, FormatInterfaceVersion::v0452, bands>))
