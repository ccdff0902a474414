// One translation: what EXInitPageExport was given, copied, and the work that EXFormatPage does with it: read the
// input file, turn it into HTML, write the output file.
#pragma once

#include "interfaces/HtmlTranslator.h"

#include <memory>
#include <string>

namespace zentyr {

class HtmlTranslationJob
{
public:
    /// Null when the records are missing or too short for what they say they are.
    static std::unique_ptr<HtmlTranslationJob>
    create(const HtmlTranslationRequest* request, const HtmlTranslationOptions* options, const HtmlOutputFile* output);

    /// False with the reason in errorText().
    bool run();
    const std::wstring& errorText() const { return m_error; }

private:
    HtmlTranslationJob() = default;

    bool fail(std::wstring text);

    HtmlTranslationMode m_mode = HtmlTranslationMode::page;
    std::string m_inputFile;
    std::string m_outputFile;
    std::string m_baseAddress;
    std::string m_groupPath;
    std::string m_linkTarget;
    bool m_drillDownLinks = false;
    bool m_toolbarAtTop = false;
    bool m_toolbarAtBottom = false;
    bool m_refreshButton = false;
    bool m_searchBox = false;
    std::wstring m_error;
};

} // namespace zentyr
