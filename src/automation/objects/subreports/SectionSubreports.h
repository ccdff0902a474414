// The members of a section that place a subreport in it: a new, empty one, or one read from a report file. The
// subreport is as wide as the report, and has an empty link list and a single border.
//
//     return SectionSubreports(*section).addImported(fileName, left, top, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionSubreports
{
public:
    explicit SectionSubreports(RDSection& section) : m_placement(section) {}

    /// A new subreport of that name, made unique among the report's, with a database and formulas of its own.
    AutomationResult addNew(BSTR name, LONG left, LONG top, ISubreportObject** object);
    /// The report of the file as a subreport, named by its title or its file when it has no name of its own.
    AutomationResult addImported(BSTR fileName, LONG left, LONG top, ISubreportObject** object);

private:
    SectionPlacement m_placement;
};

} // namespace zentyr
