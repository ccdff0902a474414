/*
 * Fills, shows and reads the controls that edit one summary: its operation, and the second field
 * or number that some operations take. The second-field combo and its entry list are filled
 * together and share their indexes, so a combo selection can be used directly as an index into the
 * list. A choice travels from the combo's notification through the page's callbacks into the
 * summary, while showSummaryControls carries the summary's state back to the controls.
 */
#include "ui/wizard/SummaryControls.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "designer/wizard/WizardInfo.h"
#include "support/strings/StringTable.h"
#include "ui/summary-dialogs/SummaryOperations.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The entries stand so deep under their table's heading.
constexpr int headingIndent = 0;
constexpr int fieldIndent = 1;

bool isHeading(const FieldListItem& item)
{
    return !item.field && !item.column;
}

// An item with neither field nor column counts as a string, which keeps it out of the numeric
// entries.
ValueType valueTypeOf(const FieldListItem& item)
{
    if (item.field)
        return item.field->getValueType();
    return item.column ? item.column->valueType : ValueType::string;
}

std::wstring nameOf(const FieldListItem& item)
{
    if (item.field)
        return item.field->getName();
    return item.column ? item.column->qualifiedName() : std::wstring();
}

} // namespace

// When there is no manager or the field list cannot be got, both the combo and the entries stay
// empty, so their indexes still agree.
void fillSecondFieldEntries(HWND combo, RDFieldManager* manager, FieldList& entries)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    entries.clear();
    FieldList list;
    if (!manager || failed(getFieldsUsedList(*manager, list, {})))
        return;
    for (FieldListItem& item : list) {
        const bool heading = item.kind == FieldListItem::Kind::heading || item.kind == FieldListItem::Kind::table;
        if (heading) {
            // A heading directly after another shows that the earlier one gathered no number, so
            // it is removed. The sequence heading A, heading B, number x, heading C ends as B and
            // x, with C removed after the loop.
            if (!entries.empty() && isHeading(entries.back()))
                entries.pop_back();
            entries.push_back(std::move(item));
        } else if (isNumericType(valueTypeOf(item))) {
            entries.push_back(std::move(item));
        }
    }
    if (!entries.empty() && isHeading(entries.back()))
        entries.pop_back();
    for (FieldListItem& item : entries) {
        // An item index of -1 appends the row, which keeps the combo in the order of the entries.
        COMBOBOXEXITEMW row{.mask = CBEIF_TEXT | CBEIF_INDENT, .iItem = -1};
        std::wstring text = item.field ? item.field->getDisplayName() : item.text;
        row.pszText = text.data();
        row.iIndent = isHeading(item) ? headingIndent : fieldIndent;
        SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    }
}

// Fields are matched by name rather than by pointer, since an entry may hold only a column. The
// default of 1 takes entry 0 to be a heading.
int secondFieldEntryOf(const FieldList& entries, const RDFieldDefinition* field)
{
    int entry = 1;
    for (std::size_t at = 0; at < entries.size(); ++at)
        if (field && nameOf(entries[at]) == field->getName())
            entry = static_cast<int>(at);
    return entry;
}

int chooseSecondFieldEntry(HWND combo, const FieldList& entries, int entry, int lastEntry)
{
    const int count = static_cast<int>(entries.size());
    if (entry < 0 || entry >= count)
        return -1;
    if (isHeading(entries[static_cast<std::size_t>(entry)])) {
        // With headings at 0 and 3 and numbers at 1, 2 and 4, choosing 3 from 4 gives 2, and
        // choosing 3 from 2 gives 4. Heading 0 has nothing above it, so it leads down to 1.
        const bool goingUp = lastEntry > entry && entry > 0;
        entry += goingUp ? -1 : 1;
        if (entry >= count || isHeading(entries[static_cast<std::size_t>(entry)]))
            return -1;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    }
    return entry;
}

// Both argument controls are hidden first and at most the one that the operation needs is shown
// again. Without a summary the operation combo is also disabled. The second-field combo must
// already hold the same entries as the list passed in.
void showSummaryControls(HWND page, const SummaryWizardInfo* summary, const FieldList& secondFields)
{
    HWND operations = GetDlgItem(page, summariesOperationCombo);
    HWND second = GetDlgItem(page, summariesSecondFieldCombo);
    HWND parameter = GetDlgItem(page, summariesParameterEdit);
    SendMessageW(operations, CB_RESETCONTENT, 0, 0);
    EnableWindow(operations, summary != nullptr);
    ShowWindow(second, SW_HIDE);
    ShowWindow(parameter, SW_HIDE);
    if (!summary || !summary->getField())
        return;
    for (const SummaryOperationRow& each : summaryOperationsFor(summary->getField()->getValueType())) {
        const auto entry =
            SendMessageW(operations, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(idOf(each.text)).c_str()));
        // The operation is stored with its row at the index that the combo returned, so reading a
        // choice back does not depend on the row's position or text.
        SendMessageW(operations, CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(each.operation));
        if (each.operation == summary->operation)
            SendMessageW(operations, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    }
    switch (argumentOf(summary->operation)) {
    case SummaryArgument::secondField:
        SendMessageW(second, CB_SETCURSEL,
                     static_cast<WPARAM>(secondFieldEntryOf(secondFields, summary->getSecondField())), 0);
        ShowWindow(second, SW_SHOW);
        break;
    case SummaryArgument::n:
    case SummaryArgument::p:
        SetDlgItemInt(page, summariesParameterEdit, summary->parameter, FALSE);
        ShowWindow(parameter, SW_SHOW);
        break;
    case SummaryArgument::none: break;
    }
}

void setSummaryOperation(SummaryWizardInfo& summary, SummaryOperation operation)
{
    // Choosing the same operation again keeps the second field and the number; a real change
    // resets both, as they belonged to the previous operation.
    if (summary.operation == operation)
        return;
    summary.operation = operation;
    summary.setSecondField(nullptr);
    switch (argumentOf(operation)) {
    case SummaryArgument::p: summary.parameter = defaultP; break;
    case SummaryArgument::n: summary.parameter = defaultN; break;
    default: summary.parameter = 0; break;
    }
}

bool chosenSummaryOperation(HWND page, SummaryOperation& operation)
{
    HWND combo = GetDlgItem(page, summariesOperationCombo);
    const auto entry = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (entry == CB_ERR)
        return false;
    operation = static_cast<SummaryOperation>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
    return true;
}

int chosenSecondFieldEntry(HWND page)
{
    return static_cast<int>(SendDlgItemMessageW(page, summariesSecondFieldCombo, CB_GETCURSEL, 0, 0));
}

// False means that the operation takes no number and the summary is untouched.
bool readSummaryParameter(HWND page, SummaryWizardInfo& summary)
{
    const SummaryArgument argument = argumentOf(summary.operation);
    if (argument != SummaryArgument::n && argument != SummaryArgument::p)
        return false;
    BOOL read = FALSE;
    int value = static_cast<int>(GetDlgItemInt(page, summariesParameterEdit, &read, FALSE));
    // Text that is not a number, an empty box included, counts as the least allowed value.
    if (!read)
        value = argument == SummaryArgument::n ? leastN : leastP;
    // Limited before the narrowing to 16 bits, where a typed 70000 would otherwise wrap to 4464.
    value = std::clamp(value, argument == SummaryArgument::n ? leastN : leastP, mostNOrP);
    summary.parameter = static_cast<std::uint16_t>(value);
    return true;
}

// Summaries are equal when their display texts are, and the first one stays. The index advances
// only when nothing was erased, because the next entry moves into the freed place.
void dropRepeatedSummaries(std::vector<std::unique_ptr<SummaryWizardInfo>>& summaries)
{
    for (std::size_t at = 1; at < summaries.size();) {
        const std::wstring text = summaries[at]->getDisplayText();
        const bool repeated = std::any_of(summaries.begin(), summaries.begin() + static_cast<std::ptrdiff_t>(at),
                                          [&](const auto& earlier) { return earlier->getDisplayText() == text; });
        if (repeated)
            summaries.erase(summaries.begin() + static_cast<std::ptrdiff_t>(at));
        else
            ++at;
    }
}

bool takeSecondFieldChoice(HWND page, SummaryWizardInfo& summary, RDFieldManager* manager, const FieldList& entries,
                           int entry, int& lastEntry)
{
    entry = chooseSecondFieldEntry(GetDlgItem(page, summariesSecondFieldCombo), entries, entry, lastEntry);
    if (entry < 0)
        return false;
    // Remembered before the field is looked up, since the combo already shows this entry; the next
    // choice needs it to tell its direction. If the lookup fails, the summary keeps its former
    // second field.
    lastEntry = entry;
    RDFieldDefinition* field = nullptr;
    if (!manager || failed(getFieldDefinition(*manager, entries[static_cast<std::size_t>(entry)], field)))
        return false;
    summary.setSecondField(field);
    return true;
}

// True means that the notification was a selection change in one of these two combos, even when no
// operation was selected and the callback was not called.
bool takeSummaryComboChoice(HWND page, WPARAM command, const std::function<void(SummaryOperation)>& setOperation,
                            const std::function<void(int)>& setSecondField)
{
    if (HIWORD(command) != CBN_SELCHANGE)
        return false;
    if (LOWORD(command) == summariesOperationCombo) {
        if (SummaryOperation operation{}; chosenSummaryOperation(page, operation))
            setOperation(operation);
        return true;
    }
    if (LOWORD(command) == summariesSecondFieldCombo) {
        // With no selection this passes -1, which chooseSecondFieldEntry refuses.
        setSecondField(chosenSecondFieldEntry(page));
        return true;
    }
    return false;
}

} // namespace zentyr::ui
