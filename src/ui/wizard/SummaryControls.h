// The controls of a summary on the wizard's summaries and cross-tab pages: its operation, and below it the second
// field of a correlation, a covariance or a weighted average (a combo of the report's numbers under the headings of
// their tables, where a heading cannot be chosen) or the N or P of an operation that takes one.
#pragma once

#include "fields/FieldList.h"
#include "fields/SummaryOperation.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace zentyr {
class RDFieldManager;
class SummaryWizardInfo;
} // namespace zentyr

namespace zentyr::ui {

/// The combo filled anew with the numbers under their headings, which `entries` holds in the combo's order; a heading
/// with no number under it is left out.
void fillSecondFieldEntries(HWND combo, RDFieldManager* manager, FieldList& entries);
/// The entry of the field, else the first one under the first heading.
int secondFieldEntryOf(const FieldList& entries, const RDFieldDefinition* field);
/// The entry that choosing `entry` comes to: a heading passes the choice on to its neighbour, the way the user was
/// going from `lastEntry`, and the combo shows it; -1 when there is none.
int chooseSecondFieldEntry(HWND combo, const FieldList& entries, int entry, int lastEntry);

/// The operations of the summary's field in the page's operation combo, the summary's chosen, and its second field or
/// its N or P shown below; without a summary the combo is disabled and the two are hidden.
void showSummaryControls(HWND page, const SummaryWizardInfo* summary, const FieldList& secondFields);
/// The summary takes the operation: another one than it had clears the second field and starts N or P at their
/// defaults.
void setSummaryOperation(SummaryWizardInfo& summary, SummaryOperation operation);
/// The operation chosen in the page's operation combo; false without a choice.
bool chosenSummaryOperation(HWND page, SummaryOperation& operation);
/// The entry chosen in the page's second field combo, or -1.
int chosenSecondFieldEntry(HWND page);
/// The summary takes the N or P of the page's edit, within its limits; false for an operation that takes none.
bool readSummaryParameter(HWND page, SummaryWizardInfo& summary);

/// Takes out each summary whose text an earlier one has.
void dropRepeatedSummaries(std::vector<std::unique_ptr<SummaryWizardInfo>>& summaries);

/// The summary takes the second field of the entry that choosing `entry` in the page's second field combo comes to,
/// which becomes `lastEntry`; false when there is none, or the field cannot be had.
bool takeSecondFieldChoice(HWND page, SummaryWizardInfo& summary, RDFieldManager* manager, const FieldList& entries,
                           int entry, int& lastEntry);

/// A choice made in the page's operation combo or its second field combo, handed to `setOperation` or
/// `setSecondField`; false for any other command.
bool takeSummaryComboChoice(HWND page, WPARAM command, const std::function<void(SummaryOperation)>& setOperation,
                            const std::function<void(int)>& setSecondField);

} // namespace zentyr::ui
