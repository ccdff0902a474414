// An export-format module of the present interface version under the file name of the XML export module, for the
// tests of the XML tags that the server prepares for it. File 0 holds the name of each tag of the report it is given,
// one a line, apart by a line feed: the report's, then each area's, each section's and each object's, in the report's
// order, and "-" for an element without a tag.
#include "tests/modules/OneFileJob.h"
#include "tests/modules/OneFormatModule.h"

#include <string>

namespace {

using namespace zentyr;

class XmlTagsJob final : public OneFileJob
{
public:
    explicit XmlTagsJob(const ReportRecord* report) : OneFileJob(L"txt"), m_report(report) {}

    ExportResult start(const ExportEngineCallbacks& callbacks) override
    {
        m_callbacks = &callbacks;
        if (const ExportResult opened = openFile(callbacks); opened != ExportResult::ok)
            return opened;
        add(m_report->xmlTag);
        for (std::uint16_t index = 0; m_report->areaPairs && index < m_report->areaPairCount; ++index) {
            const AreaPairRecord& area = *m_report->areaPairs[index];
            add(area.xmlTag);
            for (std::uint16_t section = 0; area.sections && section < area.sectionCount; ++section) {
                add(area.sections[section]->xmlTag);
                for (std::uint16_t object = 0; object < area.sections[section]->objectCount; ++object)
                    add(area.sections[section]->objects[object]->xmlTag);
            }
        }
        return ExportResult::ok;
    }

    ExportResult processRecord(const ExportRecordPosition&) override { return ExportResult::ok; }

    ExportResult end() override
    {
        const std::string bytes(m_output.begin(), m_output.end());
        if (m_callbacks->writeOutput(m_callbacks->context, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
            return fail(L"The output could not be written.");
        return ExportResult::ok;
    }

private:
    void add(const XmlTagRecord* tag) { m_output += (tag && tag->name ? std::wstring(tag->name) : L"-") + L"\n"; }

    const ReportRecord* m_report;
    const ExportEngineCallbacks* m_callbacks = nullptr;
    std::wstring m_output;
};

const ExportFormatEntry tags = recordsFlatFormat(L"XML tags");

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS((oneFormatModule<XmlTagsJob, FormatInterfaceVersion::v0800, tags>))
