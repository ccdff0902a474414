// What the jobs of the test format modules have alike: one output file of a given extension, no options of their own
// to encode, the opening of their files and the one record call of a report without records.
#pragma once

#include "companions/export/common/FormatModule.h"

namespace zentyr {

class OneFileJob : public FormatJob
{
public:
    explicit OneFileJob(const wchar_t* extension)
    {
        m_file.extension = extension;
        m_information.count = 1;
        m_information.entries = m_files;
    }

    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override
    {
        auto* block = static_cast<ExportOptionBlock*>(::operator new(sizeof(ExportOptionBlock)));
        block->size = sizeof(ExportOptionBlock);
        return {block, [](ExportOptionBlock* b) { ::operator delete(b); }};
    }

protected:
    /// Opens the output file `index`: ok, or the failure "No output file.".
    ExportResult openFile(const ExportEngineCallbacks& callbacks, std::uint16_t index = 0)
    {
        std::uint32_t granted = 0;
        return callbacks.openOutput(callbacks.context, index, 0, &granted) == 0 ? ExportResult::ok
                                                                                : fail(L"No output file.");
    }

    /// Whether a record call is the one call of a report without records: the last, at no record that is the last.
    static bool isCallWithoutRecords(const ExportEngineCallbacks& callbacks, const ExportRecordPosition& position)
    {
        ExportPositionRecord where;
        return position.lastRecord && callbacks.getPosition(callbacks.context, &where) == 0 && !where.lastRecord;
    }

private:
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
};

} // namespace zentyr
