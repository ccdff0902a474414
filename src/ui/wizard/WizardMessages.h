// The strings of the report wizard's data pages and of the Database Expert that shows them.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

// Gives each caption, title, subtitle and message of the wizards a name, a number and an English
// text, so that code can refer to a string by name. idOf turns such a name into the plain number
// for code that takes an unsigned. The numbers do not follow the order of declaration, and a
// subtitle's number cannot be worked out from its title's: Data has 19004 and 19008, Cross-Tab
// 19032 and 19031. No name or number occurs twice here, and a new entry has to keep it so.
DEFINE_STRING(databaseExpertCaption, 19020, "Database Expert");
// The tab and the page header both read "Data" but have numbers of their own, 16792 and 19004, so
// one text can change without the other.
DEFINE_STRING(dataTabTitle, 16792, "Data");
DEFINE_STRING(linksTabTitle, 16793, "Links");
DEFINE_STRING(dataHeaderTitle, 19004, "Data");
DEFINE_STRING(dataHeaderSubtitle, 19008, "Choose the data you want to report on.");
DEFINE_STRING(linkHeaderTitle, 19022, "Link");
DEFINE_STRING(linkHeaderSubtitle, 19023, "Link together the tables you added to the report.");

DEFINE_STRING(removeAllTablesCaption, 18124, "Remove All Tables");
DEFINE_STRING(removeAllTablesQuestion, 18123, "The report is using fields from one or more tables. Continue?");
DEFINE_STRING(visualLinkingCaption, 16695, "Visual Linking");
// The adjacent literals join into one text, so the space that ends the first keeps "is" and
// "generally" apart. The \n puts the advice on a second line.
DEFINE_STRING(multipleStartingPoints, 24344,
              "Your current link configuration contains multiple starting points.\nPlease be advised that this is "
              "generally not supported.");
DEFINE_STRING(databaseTypeProperty, 22815, "Database Type");

DEFINE_STRING(standardWizardCaption, 19010, "Standard Report Creation Wizard");
DEFINE_STRING(crossTabWizardCaption, 19029, "Cross-Tab Report Creation Wizard");
DEFINE_STRING(mailingLabelsWizardCaption, 19030, "Mailing Labels Report Creation Wizard");
DEFINE_STRING(fieldsHeaderTitle, 19002, "Fields");
DEFINE_STRING(fieldsHeaderSubtitle, 19006, "Choose the information to display on the report.");
DEFINE_STRING(groupingHeaderTitle, 19003, "Grouping");
DEFINE_STRING(summariesHeaderTitle, 19005, "Summaries");
DEFINE_STRING(summariesHeaderSubtitle, 19009, "(Optional) Add summary information to the report.");
DEFINE_STRING(groupSortingHeaderTitle, 19016, "Group Sorting");
DEFINE_STRING(groupSortingHeaderSubtitle, 19017, "(Optional) Sort the groups based on the summarized totals.");
DEFINE_STRING(recordFilterHeaderTitle, 19018, "Record Selection");
DEFINE_STRING(recordFilterHeaderSubtitle, 19019, "(Optional)  Select a subset of information to display.");
DEFINE_STRING(reportStyleHeaderTitle, 19013, "Report Style");
DEFINE_STRING(reportStyleHeaderSubtitle, 19021, "Select a formatting style for the report.");
// The ten styles take the numbers 20521 to 20530 without a gap, in the order declared here.
DEFINE_STRING(standardStyle, 20521, "Standard");
DEFINE_STRING(leadingBreakStyle, 20522, "Leading Break");
DEFINE_STRING(trailingBreakStyle, 20523, "Trailing Break");
DEFINE_STRING(tableStyle, 20524, "Table");
DEFINE_STRING(dropTableStyle, 20525, "Drop Table");
DEFINE_STRING(executiveLeadingBreakStyle, 20526, "Executive, Leading Break");
DEFINE_STRING(executiveTrailingBreakStyle, 20527, "Executive, Trailing Break");
DEFINE_STRING(shadingStyle, 20528, "Shading");
DEFINE_STRING(redBlueBorderStyle, 20529, "Red/Blue Border");
DEFINE_STRING(maroonTealBoxStyle, 20530, "Maroon/Teal Box");
DEFINE_STRING(labelsHeaderTitle, 19024, "Label");
DEFINE_STRING(labelsHeaderSubtitle, 19025, "Choose the label type.");
DEFINE_STRING(userDefinedLabel, 16949, "User-Defined Label");
DEFINE_STRING(gridStyleHeaderTitle, 19027, "Grid Style");
DEFINE_STRING(gridStyleHeaderSubtitle, 19028, "Select a formating style for the grid.");
// Stands apart from its title, groupingHeaderTitle, which has number 19003.
DEFINE_STRING(groupingHeaderSubtitle, 19007, "(Optional) Group the information on the report.");
DEFINE_STRING(chartHeaderTitle, 19014, "Chart");
DEFINE_STRING(chartHeaderSubtitle, 19015, "(Optional) Include a chart on the report.");
DEFINE_STRING(crossTabHeaderTitle, 19032, "Cross-Tab");
DEFINE_STRING(crossTabHeaderSubtitle, 19031,
              "Add rows, columns and summarized fields to the cross-tab from the available fields.");

/// The number of a string, as the pages' constructors and the string table take it.
constexpr unsigned idOf(StringId string)
{
    // Changes the type and not the value: dataTabTitle gives 16792. As a constexpr function it can
    // also be used where a constant is required.
    return static_cast<unsigned>(string);
}

} // namespace zentyr::ui
