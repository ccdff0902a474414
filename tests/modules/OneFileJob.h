// What the jobs of the test format modules have alike: one output file of a given extension, and no options of their
// own to encode.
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

private:
    ExportFormatJobEntry m_file;
    const ExportFormatJobEntry* m_files[1] = {&m_file};
    ExportFormatJobInformation m_information;
};

} // namespace zentyr
