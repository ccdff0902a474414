// How hosts name the areas and sections of a report: by position from the top, and by codes such as "GH2" for the
// header of the second group and "GH2b" for its second section.
#pragma once

#include <string_view>
#include <vector>

namespace zentyr {

class RDArea;
class RDReportDefinition;
class RDSection;

/// From the top: report header, page header, the group headers from the outermost in, the details, the group footers
/// from the innermost out, report footer, page footer. A subreport has no page areas.
std::vector<RDArea*> areasInOrder(const RDReportDefinition& report);

/// "" is 1, "a" 1, "z" 26, "aa" 27, "ba" 53; -1 unless every character is one of the letters a to z.
int sectionLettersToNumber(std::wstring_view letters);

/// The section that a code such as "RHa", "D", "GH2c" or "GF1" names: an area's code, for a group the level from 1 (1
/// if left out), then the section's letters (the first if left out). Null when it names none. Case counts.
RDSection* findSectionByCodeName(const RDReportDefinition& report, std::wstring_view code);

/// Whether the system takes the character for a lower-case letter.
bool isLowerCaseLetter(wchar_t character);

} // namespace zentyr
