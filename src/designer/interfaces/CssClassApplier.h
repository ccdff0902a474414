// Gives sections or report objects a CSS class, for the pages that a report exports to the web. The "Set CSS Class"
// dialog calls it with the scope chosen in its list and the class typed; the change is no command of the history.
//
//     applyCssClass(document, CssScope::objectsOfSectionKind + 4, L"detail-line"); // the objects of the details
#pragma once

#include <string_view>

namespace zentyr {

class RDReportDocument;

/// The scopes of the dialog's list: 0 every section, 1 to 7 the sections of one kind (1 report header, 2 page header,
/// 3 group header, 4 details, 5 group footer, 6 page footer, 7 report footer), 8 every object but field objects of
/// fields that are neither summaries nor running totals, 9 every object, 10 to 16 the objects in the sections of one
/// kind (scope - 9).
namespace CssScope {
inline constexpr int allSections = 0;
inline constexpr int summaryAndOtherObjects = 8;
inline constexpr int allObjects = 9;
inline constexpr int objectsOfSectionKind = 9;
inline constexpr int lastScope = 16;
} // namespace CssScope

/// Gives the class to the options of the sections, or the object formats of the objects, of the main report that
/// the scope names. Another scope changes nothing.
void applyCssClass(RDReportDocument& document, int scope, std::wstring_view className);

/// A section's kind as the scopes count it: 1 to 7, 0 for a section of no kind.
int sectionKindCode(bool isHeader, int areaPairKind);

} // namespace zentyr
