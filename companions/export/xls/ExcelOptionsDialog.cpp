/*
 * Builds the template of a modal dialog in memory, runs it over a copy of the caller's settings
 * and copies the result back when the user accepts it. The copy sits in a state object whose
 * address the dialog keeps in its user slot, where the message procedure finds it. When the dialog
 * starts, the controls are filled from that state, and OK reads them back. A refused value leaves
 * the state as it was and the dialog open. The two row tables serve layout, filling, enabling and
 * reading, so their order and ids have to agree with the code that handles the remaining controls
 * by hand.
 */
#include "companions/export/xls/ExcelOptionsDialog.h"

#include "companions/export/xls/ExcelOptionsDialogIds.h"
#include "support/system/DialogBindings.h"
#include "support/system/DialogLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zentyr {
namespace {

using namespace excelDialog;

// These are dialog units, not pixels. The left column ends at 7 + 140 = 147, just short of the
// right one at 150, so a wider column would overlap its neighbour.
constexpr short dialogWidth = 300;
constexpr short dialogHeight = 222;
constexpr short rowHeight = 14;
constexpr short leftColumn = 7;
constexpr short rightColumn = 150;
constexpr short columnWidth = 140;
/// The id of a label that the code never names.
constexpr WORD unnamedLabel = 0xFFFF;

/// The widest column, in twips, and the largest page number.
constexpr long widestTwips = 30600;
// The highest value that the 16-bit page fields of the settings hold; a larger limit here would
// let a number through that they cannot store.
constexpr long largestPage = 65535;

using Row = DialogBinding<ExcelSettings>;

// The order of the rows is the order on the screen from top to bottom, and also the tab order. A
// new row moves the message line down by one row height, since that line is placed after the last
// check box.
constexpr Row checkRows[] = {
    {.control = tabularCheck, .label = L"&Tabular format", .flag = &ExcelSettings::tabular},
    {.control = headingsCheck, .label = L"Column &headings", .flag = &ExcelSettings::columnHeadings},
    {.control = functionsCheck,
     .label = L"&Worksheet functions for totals",
     .flag = &ExcelSettings::worksheetFunctions},
    {.control = pageBreaksCheck, .label = L"&Page breaks", .flag = &ExcelSettings::pageBreaks},
    {.control = datesAsTextCheck, .label = L"&Dates as text", .flag = &ExcelSettings::datesAsText},
    {.control = chopPageHeaderCheck, .label = L"&Chop page header", .flag = &ExcelSettings::chopPageHeader},
    {.control = alignmentCheck, .label = L"Maintain column &alignment", .flag = &ExcelSettings::columnAlignment},
    {.control = relativePositionCheck,
     .label = L"Maintain &relative object position",
     .flag = &ExcelSettings::relativeObjectPosition},
    {.control = gridlinesCheck, .label = L"Show &gridlines", .flag = &ExcelSettings::gridlines},
    {.control = formatsInDataOnlyCheck, .label = L"&Formats in data only", .flag = &ExcelSettings::formatsInDataOnly},
    {.control = imagesInDataOnlyCheck, .label = L"&Images in data only", .flag = &ExcelSettings::imagesInDataOnly},
};

/// The whole numbers, each enabled by its radio button; the group number's highest is the report's groups.
constexpr Row numberRows[] = {
    {.control = groupNumberEdit,
     .number = &ExcelSettings::areaGroupNumber,
     .name = L"The group number",
     .enabledBy = areaWidthRadio},
    {.control = firstPageEdit,
     .number = &ExcelSettings::firstPage,
     .name = L"The first page",
     .highest = largestPage,
     .enabledBy = pageRangeRadio},
    {.control = lastPageEdit,
     .number = &ExcelSettings::lastPage,
     .name = L"The last page",
     .highest = largestPage,
     .enabledBy = pageRangeRadio},
};

// Pairs an area kind with its text in the list. The kind has to be stored because list positions
// and kind values differ: the page footer stands at position 5 but has the value 7.
struct AreaChoice
{
    ExcelAreaKind kind;
    const wchar_t* name;
};

// The combo box has no sorting style, so position i in the list is entry i here, and both filling
// and reading depend on that. Details, for example, is position 3.
constexpr AreaChoice areaChoices[] = {
    {ExcelAreaKind::reportHeader, L"Report header"}, {ExcelAreaKind::pageHeader, L"Page header"},
    {ExcelAreaKind::groupHeader, L"Group header"},   {ExcelAreaKind::details, L"Details"},
    {ExcelAreaKind::groupFooter, L"Group footer"},   {ExcelAreaKind::pageFooter, L"Page footer"},
    {ExcelAreaKind::reportFooter, L"Report footer"},
};

// Here the position is itself the value of PageAreaPairUse, 0 to 2, and is cast straight to it.
// Reordering these texts would change what a choice means.
constexpr const wchar_t* pageAreaPairChoices[] = {L"Not exported", L"Once per report", L"On each page"};

// Lives on the stack of runExcelOptionsDialog, while the window holds a bare pointer to it. That
// works because the modal call does not return before the dialog has ended.
struct DialogState
{
    ExcelSettings settings;
    std::uint16_t groupCount = 0;
};

// Brings the enabled state of the dependent controls in line with the radio buttons. The width
// edit and the area list are handled by hand as they are no rows of the table; the group number
// and the page edits follow the radio named in their row. It reads the buttons, so they must be
// checked before it is called.
void enableByRadios(HWND dialog)
{
    const bool constant = IsDlgButtonChecked(dialog, constantWidthRadio) == BST_CHECKED;
    EnableWindow(GetDlgItem(dialog, constantWidthEdit), constant);
    EnableWindow(GetDlgItem(dialog, areaCombo), !constant);
    enableBoundControls(dialog, numberRows);
}

// Runs once, at the start: the lists are appended to, so a second run would double their entries.
// The strings must be added before a selection is set, and enabling comes last because it depends
// on the radio buttons set here.
void fill(HWND dialog, const DialogState& state)
{
    const ExcelSettings& settings = state.settings;
    fillBoundControls(dialog, checkRows, settings);
    fillBoundControls(dialog, numberRows, settings);
    // CheckRadioButton works on a range of ids, from the first to the last given, so the ids of a
    // pair must stay in ascending order and the ranges of the two pairs must not overlap.
    CheckRadioButton(dialog, constantWidthRadio, areaWidthRadio,
                     settings.constantColumnWidth ? constantWidthRadio : areaWidthRadio);
    // The edit takes whole twips, so a width of 720.6 is shown as 721, and that rounded width is
    // what OK stores when the constant width is chosen.
    SetDlgItemInt(dialog, constantWidthEdit, static_cast<UINT>(std::lround(settings.columnWidthTwips)), FALSE);
    for (const AreaChoice& choice : areaChoices)
        SendDlgItemMessageW(dialog, areaCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.name));
    // A kind that is not in the table would give position 7, one past the last entry, which leaves
    // the list without a selection; reading then keeps the kind as it was.
    const auto area = std::ranges::find(areaChoices, settings.areaKind, &AreaChoice::kind);
    SendDlgItemMessageW(dialog, areaCombo, CB_SETCURSEL, static_cast<WPARAM>(area - std::begin(areaChoices)), 0);
    for (const wchar_t* choice : pageAreaPairChoices)
        SendDlgItemMessageW(dialog, pageAreaPairCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    SendDlgItemMessageW(dialog, pageAreaPairCombo, CB_SETCURSEL, static_cast<WPARAM>(settings.pageAreaPair), 0);
    CheckRadioButton(dialog, allPagesRadio, pageRangeRadio, settings.allPages ? allPagesRadio : pageRangeRadio);
    enableByRadios(dialog);
}

/// Refuses the value of a control: says why, and puts the focus on it.
bool refuse(HWND dialog, int id, const std::wstring& why)
{
    SetDlgItemTextW(dialog, messageLabel, why.c_str());
    SetFocus(GetDlgItem(dialog, id));
    // Selects the whole text, so that the next key typed replaces the refused value.
    SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
    return false;
}

/// Reads the controls into `state`; false, having refused a control, when a value is out of its range.
bool read(HWND dialog, DialogState& state)
{
    // All reading goes into this copy, so a refusal halfway leaves the state with its earlier
    // values.
    ExcelSettings settings = state.settings;
    std::wstring why;
    readBoundControls(dialog, checkRows, settings, why);
    settings.constantColumnWidth = IsDlgButtonChecked(dialog, constantWidthRadio) == BST_CHECKED;
    settings.allPages = IsDlgButtonChecked(dialog, allPagesRadio) == BST_CHECKED;
    // The width is checked only while its radio button is on. With the area's widths chosen,
    // whatever stands in the disabled edit is ignored and the earlier width is kept.
    if (settings.constantColumnWidth) {
        long width = 0;
        if (!readWholeNumber(dialog, constantWidthEdit, width) || width < 1 || width > widestTwips)
            return refuse(dialog, constantWidthEdit,
                          L"The column width must be a whole number of twips from 1 to " +
                              std::to_wstring(widestTwips) + L".");
        settings.columnWidthTwips = static_cast<double>(width);
    }
    // The table is constant and cannot know the report, so the limit of the group number is
    // supplied here. In a report of 2 groups, 3 is above the limit.
    const auto highestOf = [&](const Row& row) {
        return row.control == groupNumberEdit ? state.groupCount : row.highest;
    };
    if (const Row* refused = readBoundControls(dialog, numberRows, settings, why, highestOf))
        return refuse(dialog, refused->control, why);
    // A last page of 0 means up to the end, so 5 to 0 is accepted while 5 to 3 is refused.
    if (!settings.allPages && settings.lastPage != 0 && settings.lastPage < settings.firstPage)
        return refuse(dialog, lastPageEdit, L"The last page must not come before the first.");
    // Without a selection the answer is CB_ERR, which is -1. The sign is tested before the cast to
    // an unsigned size, and the earlier kind then stays.
    const LRESULT area = SendDlgItemMessageW(dialog, areaCombo, CB_GETCURSEL, 0, 0);
    if (area >= 0 && static_cast<std::size_t>(area) < std::size(areaChoices))
        settings.areaKind = areaChoices[area].kind;
    const LRESULT use = SendDlgItemMessageW(dialog, pageAreaPairCombo, CB_GETCURSEL, 0, 0);
    if (use >= 0 && static_cast<std::size_t>(use) < std::size(pageAreaPairChoices))
        settings.pageAreaPair = static_cast<PageAreaPairUse>(use);
    state.settings = settings;
    return true;
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer; a dialog receives some messages, such as
    // WM_SETFONT, before that one.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        fill(dialog, *reinterpret_cast<DialogState*>(lParam));
        // TRUE lets the system give the focus to the first control that takes it.
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The dialog ends only when every value was accepted; otherwise it stays open with the
            // message that refuse has set.
            if (state && read(dialog, *state))
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case constantWidthRadio:
        case areaWidthRadio:
        case allPagesRadio:
        case pageRangeRadio: enableByRadios(dialog); return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}

// The order of the items is the tab order, and it also ties labels to controls: the access key of
// a label moves the focus to the control that follows it, so "Group" must come directly before its
// edit.
DialogLayout layoutOfDialog()
{
    DialogLayout layout(L"Excel Format Options", dialogWidth, dialogHeight);
    short y = 7;
    for (const Row& row : checkRows) {
        layout.item(DialogItemClass::button, row.label, static_cast<WORD>(row.control), BS_AUTOCHECKBOX | WS_TABSTOP,
                    leftColumn, y, columnWidth, 10);
        y = static_cast<short>(y + rowHeight);
    }
    // ES_NUMBER stops other characters from being typed but not from being pasted, so the values
    // are still checked on reading.
    const auto edit = [&](int id, short x, short top, short width) {
        layout.item(DialogItemClass::edit, L"", static_cast<WORD>(id),
                    ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP, x, top, width, 12);
    };
    const auto radio = [&](int id, const wchar_t* label, short top, DWORD group) {
        layout.item(DialogItemClass::button, label, static_cast<WORD>(id), BS_AUTORADIOBUTTON | WS_TABSTOP | group,
                    rightColumn, top, columnWidth, 10);
    };
    const auto label = [&](const wchar_t* text, short x, short top, short width) {
        layout.item(DialogItemClass::label, text, unnamedLabel, SS_LEFT, x, top, width, 10);
    };
    // WS_GROUP opens a set of radio buttons that lasts until the next control with that style. The
    // second button of a pair goes without it, and the page area list carries it to close the
    // width pair.
    radio(constantWidthRadio, L"Co&nstant column width (twips):", 7, WS_GROUP);
    edit(constantWidthEdit, rightColumn + 12, 19, 60);
    radio(areaWidthRadio, L"Column widths of the &area:", 37, 0);
    layout.item(DialogItemClass::comboBox, L"", areaCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, rightColumn + 12,
                49, 100, 120);
    label(L"Gro&up:", rightColumn + 12, 67, 30);
    edit(groupNumberEdit, rightColumn + 45, 65, 30);
    label(L"Page header and f&ooter:", rightColumn, 87, columnWidth);
    layout.item(DialogItemClass::comboBox, L"", pageAreaPairCombo,
                CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, rightColumn + 12, 99, 100, 80);
    radio(allPagesRadio, L"A&ll pages", 121, WS_GROUP);
    radio(pageRangeRadio, L"Pag&es:", 135, 0);
    edit(firstPageEdit, rightColumn + 12, 147, 40);
    label(L"to", rightColumn + 56, 149, 12);
    edit(lastPageEdit, rightColumn + 70, 147, 40);
    // After 11 check boxes y is 7 + 11 * 14 = 161, so the message line starts at 165, below the
    // page edits that end at 159.
    layout.item(DialogItemClass::label, L"", messageLabel, SS_LEFT, leftColumn, y + 4, dialogWidth - 2 * leftColumn,
                20);
    layout.okAndCancel(dialogWidth, dialogHeight);
    return layout;
}

} // namespace

OptionsAnswer runExcelOptionsDialog(HWND owner, std::uint16_t groupCount, ExcelSettings& settings, std::wstring& error)
{
    DialogState state{settings, groupCount};
    DialogLayout layout = layoutOfDialog();
    HMODULE module = nullptr;
    // Finds the module that contains this function, which need not be the program's executable.
    // The reference count is left unchanged, so there is no handle to release.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&runExcelOptionsDialog), &module);
    // The procedure ends the dialog with IDOK or IDCANCEL; another answer, 0 or -1, means that the
    // dialog could not be run.
    const INT_PTR answer =
        DialogBoxIndirectParamW(module, layout.get(), owner, dialogProcedure, reinterpret_cast<LPARAM>(&state));
    const OptionsAnswer chosen = optionsAnswerOf(answer, L"The Excel options dialog", error);
    if (chosen == OptionsAnswer::chosen)
        settings = state.settings;
    return chosen;
}

} // namespace zentyr
