// The value combo boxes of the condition dialogs, driven by control id: Add and Remove and when they are enabled, a
// value added twice, what removing puts back, the drop-down list filled with a field's distinct values as SQL gives
// them and what choosing one adds, and Enter adding the typed value while the combo box has the focus.
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/values/VFieldValueComboBox.h"
#include "ui/dialogs/Dialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogDriver;
using test::DialogTemplate;

// Drives the value combo boxes inside a real modal dialog by steps queued on a DialogDriver. The
// fixture builds a small SQLite table and a dialog template; a test makes a ValuesDialog from
// them, queues its steps and calls doModal, which blocks until the last step clicks Cancel.
// onInitDialog attaches the combo boxes and then starts the driver. Steps note what they see in
// local variables, and the checks follow once the dialog has closed. What a click or a
// notification brings about is mostly read in a later step, after the dialog has had its turn at
// the messages.
constexpr int valueId = 301;
constexpr int listId = 302;
constexpr int addId = 303;
constexpr int removeId = 304;
constexpr int dropId = 305;
constexpr int dropListId = 306;

// An id without a control reads as disabled, since IsWindowEnabled gives FALSE for a null window.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Entries count from 0; LB_ERR (-1) comes back while nothing is selected.
int selection(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0));
}

/// Types into the combo box as the user does: the text, then the edit's change notification.
void type(HWND dialog, int id, const wchar_t* text)
{
    HWND combo = GetDlgItem(dialog, id);
    SetWindowTextW(combo, text);
    // Text set by a program is not reported as an edit by the user, so the notification is sent by
    // hand, laid out as WM_COMMAND wants it: id in the low word, code in the high word, control in
    // lParam.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
}

void selectInList(HWND dialog, int id, int entry)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // LB_SETCURSEL makes the list box send no LBN_SELCHANGE. Without this line the dialog would
    // not hear that the selection moved.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

class ValuesDialog : public Dialog
{
public:
    // Only ids are given here, as no window exists yet; onInitDialog binds them to the controls.
    // The driver is kept by reference and must outlive the dialog.
    ValuesDialog(const DLGTEMPLATE* form, DialogDriver& driver, std::uint16_t behaviour)
        : Dialog(form, nullptr), values(&attachments, valueId, behaviour), drop(&attachments, dropId), m_driver(driver)
    {
        values.attachList(listId);
        values.attachAddButton(addId);
        values.attachRemoveButton(removeId);
        drop.attachList(dropListId);
    }

    // Declared before the two combo boxes, which take its address in their constructors, so that
    // it is built before them and destroyed after them.
    ValueControlAttachments attachments;
    VFieldValueComboBox values;
    TMultiValueDropComboBox drop;

protected:
    BOOL onInitDialog() override
    {
        // Attaching comes before the driver starts, so that the steps find the combo boxes already
        // bound to their controls. A failure is recorded and the dialog still opens.
        EXPECT_EQ(attachments.attachAll(handle()), Status::ok);
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

struct ValueCombos : testing::Test
{
    // The members below are initialised before this body runs, so both the report and the database
    // are there to be joined.
    ValueCombos() { test::addSqliteTable(report.definition(), data, L"shops"); }

    ScriptedUser user;
    // West occurs twice and one region is NULL, so five rows give three distinct values: East,
    // North, West.
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT);"
                             "INSERT INTO shops VALUES (1, 'West'), (2, 'East'), (3, 'West'), (4, NULL),"
                             " (5, 'North');"};
    test::TestReport report;
    DialogTemplate form = [] {
        DialogTemplate made(L"Values", 240, 150);
        made.add({ControlClass::comboBox, valueId, L"", 7, 7, 100, 80,
                  static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL)});
        made.add({ControlClass::listBox, listId, L"", 7, 27, 100, 60,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY)});
        made.button(addId, L"&Add", 115, 7);
        made.button(removeId, L"&Remove", 115, 27);
        made.add({ControlClass::comboBox, dropId, L"", 7, 95, 100, 80,
                  static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL)});
        made.add({ControlClass::listBox, dropListId, L"", 115, 95, 100, 40,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY)});
        // The Enter test expects this button to be the dialog's default again once the focus has
        // left the combo box.
        made.button(IDOK, L"OK", 183, 129, true);
        made.button(IDCANCEL, L"Cancel", 183, 111);
        return made;
    }();
    DialogDriver driver;
};

TEST_F(ValueCombos, AddAndRemoveKeepEachValueOnceAndARemovedValueCanGoBackIntoTheEditField)
{
    // Each field starts at a value that its check rejects, so a step that never ran cannot pass
    // unnoticed.
    struct Seen
    {
        bool addWhenEmpty = true, addWithText = false, removeWithoutSelection = true;
        std::vector<std::wstring> afterAdding;
        int selectedAfterAgain = -1;
        std::wstring editAfterAgain = L"unset";
        int selectedAfterRemovingLast = -1;
        std::wstring editAfterPutBack;
        bool focusInCombo = false;
    } seen;
    ValuesDialog dialog(form.get(), driver, static_cast<std::uint16_t>(MultiValueFlag::putBackRemoved));
    driver.then([&](HWND window) {
        seen.addWhenEmpty = enabled(window, addId);
        type(window, valueId, L"West");
        seen.addWithText = enabled(window, addId);
        seen.removeWithoutSelection = enabled(window, removeId);
        DialogDriver::click(window, addId);
    });
    driver.then([&](HWND window) {
        type(window, valueId, L"East");
        DialogDriver::click(window, addId);
    });
    driver.then([&](HWND window) {
        type(window, valueId, L"West");
        // The list holds West, East. With East (1) selected first, a selection of 0 after Add
        // shows that adding West again moved it to the entry already there.
        selectInList(window, listId, 1);
        DialogDriver::click(window, addId);
    });
    driver.then([&](HWND window) {
        seen.afterAdding = DialogDriver::lines(window, listId);
        seen.selectedAfterAgain = selection(window, listId);
        seen.editAfterAgain = DialogDriver::text(window, valueId);
        // Without putting back: the entry at the removed one's place is selected, the last when it was the last.
        dialog.values.setBehaviour(0);
        // Removing East (1) leaves West alone. Place 1 is then past the end, so the selection
        // falls back to 0.
        selectInList(window, listId, 1);
        DialogDriver::click(window, removeId);
    });
    driver.then([&](HWND window) {
        seen.selectedAfterRemovingLast = selection(window, listId);
        dialog.values.setBehaviour(static_cast<std::uint16_t>(MultiValueFlag::putBackRemoved));
        // Nothing is selected anew here: Remove acts on West, which the removal before left
        // selected.
        DialogDriver::click(window, removeId);
    });
    driver.then([&](HWND window) {
        seen.editAfterPutBack = DialogDriver::text(window, valueId);
        const HWND focus = GetFocus();
        // The focus of a drop-down combo box sits on the edit control inside it, so a child counts
        // as well as the combo box itself.
        seen.focusInCombo = focus == GetDlgItem(window, valueId) || IsChild(GetDlgItem(window, valueId), focus);
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();

    EXPECT_FALSE(seen.addWhenEmpty);
    EXPECT_TRUE(seen.addWithText);
    EXPECT_FALSE(seen.removeWithoutSelection);
    EXPECT_EQ(seen.afterAdding, (std::vector<std::wstring>{L"West", L"East"}));
    EXPECT_EQ(seen.selectedAfterAgain, 0) << "the value already there is only selected";
    EXPECT_EQ(seen.editAfterAgain, L"");
    EXPECT_EQ(seen.selectedAfterRemovingLast, 0);
    EXPECT_EQ(seen.editAfterPutBack, L"West");
    EXPECT_TRUE(seen.focusInCombo);
}

TEST_F(ValueCombos, TheDropDownListHoldsTheFieldsDistinctValuesAndAChosenOneIsAdded)
{
    // Declared before the dialog, which is handed its address, and so destroyed after it.
    VFieldValueList regions(report.definition());
    regions.setField(&report.column(L"shops.region"), nullptr);
    ValuesDialog dialog(form.get(), driver, 0);
    dialog.values.setValueList(&regions);
    std::vector<std::wstring> dropped, chosenOnDrop;
    std::wstring chosenText;
    driver.then([&](HWND window) {
        HWND combo = GetDlgItem(window, valueId);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(valueId, CBN_DROPDOWN), reinterpret_cast<LPARAM>(combo));
        dropped = DialogDriver::entries(window, valueId);
        // CB_SETCURSEL sends no CBN_SELCHANGE either, hence the next line. Entry 1 of East, North,
        // West is North.
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(valueId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));

        // The drop combo box adds the entry on which its list closes.
        HWND drop = GetDlgItem(window, dropId);
        for (const wchar_t* entry : {L"Small", L"Large"})
            SendMessageW(drop, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        // The combo box has no CBS_SORT, so strings stay in the order added: Small is 0 and Large
        // is 1.
        SendMessageW(drop, CB_SETCURSEL, 1, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(dropId, CBN_CLOSEUP), reinterpret_cast<LPARAM>(drop));
    });
    driver.then([&](HWND window) {
        chosenText = DialogDriver::text(window, valueId);
        chosenOnDrop = DialogDriver::lines(window, dropListId);
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();

    std::vector<std::wstring> sql;
    // The expected list is asked of the same database. NULL is left out because the drop-down list
    // has no entry for it.
    for (const std::string& row : data.rows("SELECT DISTINCT region FROM shops WHERE region IS NOT NULL ORDER BY 1"))
        sql.emplace_back(row.begin(), row.end());
    EXPECT_EQ(dropped, sql);
    EXPECT_EQ(chosenText, sql[1]) << "the chosen value goes into the edit field once the selection is handled";
    EXPECT_EQ(chosenOnDrop, std::vector<std::wstring>{L"Large"});
}

TEST_F(ValueCombos, AValueIsFoundWhateverItsCaseUnlessTheListComparesExactly)
{
    ValuesDialog dialog(form.get(), driver, 0);
    std::vector<std::wstring> loose, exact;
    LRESULT countThroughCombo = 0;
    driver.then([&](HWND window) {
        for (const wchar_t* value : {L"West", L"west"})
            dialog.values.addValueText(value);
        loose = DialogDriver::lines(window, listId);
        // Entries already in the list stay. Starting from West, the first "west" now counts as
        // new, while the "West" and "west" after it are both found, which leaves two entries.
        dialog.values.list()->setExactCase(true);
        for (const wchar_t* value : {L"west", L"West", L"west"})
            dialog.values.addValueText(value);
        exact = DialogDriver::lines(window, listId);
        countThroughCombo = dialog.values.sendToList(LB_GETCOUNT);
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();
    EXPECT_EQ(loose, std::vector<std::wstring>{L"West"});
    EXPECT_EQ(exact, (std::vector<std::wstring>{L"West", L"west"}));
    EXPECT_EQ(countThroughCombo, 2);
    // Never attached to a window or a list, so there is nothing to pass the message to.
    const TListValueComboBox alone(nullptr, valueId);
    EXPECT_EQ(alone.sendToList(LB_GETCOUNT), LB_ERR) << "a combo box without a list";
}

TEST_F(ValueCombos, TheDownKeyFillsAnEmptyDropDownListOfTheFieldsValues)
{
    VFieldValueList ids(report.definition());
    ids.setField(&report.column(L"shops.id"), nullptr);
    ValuesDialog dialog(form.get(), driver, 0);
    dialog.values.setValueList(&ids);
    driver.then([](HWND window) {
        HWND combo = GetDlgItem(window, valueId);
        SetFocus(combo);
        // SetFocus on the combo box hands the focus to its edit control, so the key goes to
        // whichever window holds it now.
        DialogDriver::keyIn(GetFocus(), VK_DOWN);
    });
    std::vector<std::wstring> entries;
    // Waits for the entries instead of reading them at once, since the list is filled only when
    // the key has been handled.
    driver.thenWhen([](HWND window) { return !DialogDriver::entries(window, valueId).empty(); },
                    [&](HWND window) {
                        entries = DialogDriver::entries(window, valueId);
                        DialogDriver::click(window, IDCANCEL);
                    });
    dialog.doModal();
    std::vector<double> shown;
    // Entries carry decimals, as in 1.00, so they are compared as numbers; the text "1" would not
    // match.
    for (const std::wstring& entry : entries)
        shown.push_back(std::stod(entry));
    EXPECT_EQ(shown, data.numbers("SELECT DISTINCT id FROM shops ORDER BY 1")) << "as numbers are shown: 1.00";
}

TEST_F(ValueCombos, WhileTheEntryComboBoxHasTheFocusEnterAddsTheTypedValue)
{
    ValuesDialog dialog(form.get(), driver, 0);
    LRESULT defaultInside = 0, defaultAfter = 0;
    driver.then([&](HWND window) {
        SetFocus(GetDlgItem(window, valueId));
        type(window, valueId, L"South");
    });
    driver.then([&](HWND window) {
        // Read while the focus is inside the combo box: the default button must be Add by now, or
        // Enter would press OK.
        defaultInside = SendMessageW(window, DM_GETDEFID, 0, 0);
        DialogDriver::keyIn(GetFocus(), VK_RETURN);
    });
    // Leaves the combo box only after the value has arrived in the list. Moving the focus sooner
    // could give the default back to OK before Enter is handled.
    driver.thenWhen([](HWND window) { return !DialogDriver::lines(window, listId).empty(); },
                    [&](HWND window) { SetFocus(GetDlgItem(window, listId)); });
    driver.then([&](HWND window) {
        defaultAfter = SendMessageW(window, DM_GETDEFID, 0, 0);
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();
    EXPECT_EQ(LOWORD(defaultInside), addId);
    // DM_GETDEFID packs two values: the button's id in the low word and DC_HASDEFID in the high
    // word.
    EXPECT_EQ(LOWORD(defaultAfter), IDOK);
    EXPECT_EQ(HIWORD(defaultAfter), DC_HASDEFID);
}

} // namespace
} // namespace zentyr::ui
