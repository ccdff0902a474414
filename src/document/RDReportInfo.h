// What a report needs at run time, as its file tells hosts in the plain stream "ReportInfo". Only the list of function
// libraries is ever read back.
#pragma once

#include "formula/userfunctions/FLUserFunctionLibraries.h"

#include <objidl.h>

#include <vector>

namespace zentyr {

class RDReportDocument;

struct RDReportInfo
{
    static constexpr wchar_t streamName[] = L"ReportInfo";

    std::vector<UFUsedFunctionsInUFL> libraries;
    bool usesLibraryFunctions = false;
    bool hasInterpretedText = false; ///< RTF or HTML.
    bool hasCharts = false;
    bool hasMaps = false;

    /// Adds what the report and its subreports need.
    Status collectReportInfo(RDReportDocument& document);

    Status writeReportInfo(IStorage& storage) const;
    /// Takes the libraries as far as they can be read. A report opens without them.
    void readReportInfo(IStorage& storage);
};

} // namespace zentyr
