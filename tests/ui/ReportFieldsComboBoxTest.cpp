// The report fields combo box: groups indented step by step above the fields, the pictures and indents of each kind
// of entry, tables and the heading that keep no field removed, the selection stepping over a table or the heading in
// the direction it moves, and finding an entry by its field or its text.
#include "fields/FieldMessages.h"
#include "framework/ResourceStrings.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/lists/VReportFieldsComboBox.h"
#include "ui/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;
using Kind = FieldListItem::Kind;

// Fills a real extended combo box inside a modal dialog and reads back what it shows. ComboDialog
// creates the control while it initializes, wraps it with the class under test and only then
// starts the driver, whose step fills the list, copies the results into locals and closes the
// dialog so that doModal returns. The copies are needed because the window is gone by the time the
// checks run. The first two tests share the fixture's items as input, while the third passes
// groups alone.
constexpr int comboId = 401;

class ComboDialog : public Dialog
{
public:
    ComboDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}
    VReportFieldsComboBox fields;

protected:
    BOOL onInitDialog() override
    {
        // For a child window the menu argument carries the control id, which move later sends back
        // in its WM_COMMAND. The height of 200 includes the dropped list.
        HWND combo =
            CreateWindowExW(0, WC_COMBOBOXEXW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10, 200,
                            200, handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(comboId)), nullptr, nullptr);
        EXPECT_EQ(fields.subclass(combo), Status::ok);
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

FieldListItem column(std::wstring table, std::wstring name, ValueType type)
{
    // The name is copied into both places; moving it into text would leave nothing for the column,
    // as the initializers run in order.
    return {.kind = Kind::column,
            .text = name,
            .column = DatabaseColumn{.tableName = std::move(table), .name = name, .valueType = type}};
}

FieldListItem table(std::wstring name)
{
    return {.kind = Kind::table, .text = std::move(name)};
}

struct Shown
{
    std::wstring text;
    int indent;
    int picture;
    bool operator==(const Shown&) const = default;
};

// Used by the test library to print a mismatch. Each wide character is cut to a char, which keeps
// plain ASCII captions readable.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << std::string(shown.text.begin(), shown.text.end()) << " " << shown.indent << " " << shown.picture;
}

struct ReportFieldsCombo : testing::Test
{
    ReportFieldsCombo()
    {
        // Tax yields a number and Label a text, so numbersOnly keeps the first and drops the
        // second.
        tax = &report.addFormula(L"Tax", L"2 * 3");
        label = &report.addFormula(L"Label", L"\"a\"");
        // The empty entry after Label gives no line in the combo box: twelve items become the
        // eleven entries, 0 to 10, that the selection test counts on. The field pointers refer to
        // formulas of report, which lives as long as items.
        items = {
            {.kind = Kind::heading, .text = loadString(FieldText::reportFields)},
            {.kind = Kind::field, .text = L"Tax", .field = tax},
            {.kind = Kind::field, .text = L"Label", .field = label},
            {},
            table(L"Orders"),
            column(L"Orders", L"Amount", ValueType::currency),
            column(L"Orders", L"Customer", ValueType::string),
            table(L"Notes"),
            column(L"Notes", L"Text", ValueType::string),
            table(L"Lines"),
            column(L"Lines", L"Quantity", ValueType::int32),
            column(L"Lines", L"Price", ValueType::number),
        };
    }

    std::vector<Shown> shown(const VReportFieldsComboBox& combo) const
    {
        std::vector<Shown> all;
        for (int entry = 0; entry < combo.count(); ++entry)
            all.push_back({combo.entryText(entry), combo.entryIndent(entry), combo.entryPicture(entry)});
        return all;
    }

    /// Moves the selection from one entry to another as the arrow keys do.
    static int move(HWND dialog, VReportFieldsComboBox& combo, int from, int to)
    {
        // Gives the combo box a previous selection to measure the direction from.
        combo.select(from);
        // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE
        // that a key press would cause is sent by hand. For instance, a move from 5 to 6 lands on
        // the Notes table, and selection() then gives 7.
        SendMessageW(combo.handle(), CB_SETCURSEL, static_cast<WPARAM>(to), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.handle()));
        return combo.selection();
    }

    ScriptedUser user;
    test::TestReport report;
    RDFieldDefinition* tax = nullptr;
    RDFieldDefinition* label = nullptr;
    std::vector<FieldListItem> items;
    DialogTemplate form{L"Fields", 220, 150};
    DialogDriver driver;
};

TEST_F(ReportFieldsCombo, ShowsTheGroupsAboveTheFieldsOfTheModeAndDropsTablesLeftEmpty)
{
    ComboDialog dialog(form.get(), driver);
    std::vector<Shown> numbers, noFormulas;
    // The blank caption gets no entry and takes no indent step: City follows Region at indent 1,
    // not 2.
    const ReportGroupEntry groups[] = {{L"Region"}, {L" "}, {L"City"}, {L"Street"}};
    driver.then([&](HWND window) {
        dialog.fields.fillFields(report.fields(), ReportFieldsMode::numbersOnly, items, groups);
        numbers = shown(dialog.fields);
        // Fills the same control again, without groups; the expected list starts at Orders, so the
        // earlier entries are replaced, not added to.
        dialog.fields.fillFields(report.fields(), ReportFieldsMode::noFormulas, items);
        noFormulas = shown(dialog.fields);
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();

    const std::wstring heading = loadString(FieldText::reportFields);
    // Label, Customer and Text are not numbers, and Notes goes with its only column, so seven of
    // the items remain below the three groups. The currency column counts as a number.
    EXPECT_EQ(numbers, (std::vector<Shown>{{L"Region", 0, 3},
                                           {L"City", 1, 3},
                                           {L"Street", 2, 3},
                                           {heading, 0, 10},
                                           {L"Tax", 1, 4},
                                           {L"Orders", 0, 0},
                                           {L"Amount", 1, 1},
                                           {L"Lines", 0, 0},
                                           {L"Quantity", 1, 1},
                                           {L"Price", 1, 1}}))
        << "the Notes table has no number, and the text formula is left out";
    EXPECT_EQ(noFormulas, (std::vector<Shown>{{L"Orders", 0, 0},
                                              {L"Amount", 1, 1},
                                              {L"Customer", 1, 1},
                                              {L"Notes", 0, 0},
                                              {L"Text", 1, 1},
                                              {L"Lines", 0, 0},
                                              {L"Quantity", 1, 1},
                                              {L"Price", 1, 1}}))
        << "the heading keeps no field";
}

TEST_F(ReportFieldsCombo, TheSelectionStepsOverTablesAndTheHeadingInItsDirection)
{
    ComboDialog dialog(form.get(), driver);
    int downOntoTable = -1, upOntoTable = -1, upOntoFirst = -1, ontoField = -1;
    // Starts at -2 because -1 is the answer for an entry that is not found.
    int foundByField = -2, foundByText = -2, notFound = -2;
    driver.then([&](HWND window) {
        VReportFieldsComboBox& combo = dialog.fields;
        // 0 heading, 1 Tax, 2 Label, 3 Orders, 4 Amount, 5 Customer, 6 Notes, 7 Text, 8 Lines, 9 Quantity, 10 Price
        combo.fillFields(report.fields(), ReportFieldsMode::all, items);
        downOntoTable = move(window, combo, 5, 6);
        upOntoTable = move(window, combo, 7, 6);
        // Nothing lies above entry 0, so the move upward turns back down to 1.
        upOntoFirst = move(window, combo, 1, 0);
        ontoField = move(window, combo, 9, 10);
        foundByField = combo.findField(L"{@Label}");
        foundByText = combo.findText(L"Quantity");
        // Differs from the entry at 9 only in the case of its first letter, and must not match.
        notFound = combo.findText(L"quantity");
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();
    EXPECT_EQ(downOntoTable, 7) << "the next table's first field";
    EXPECT_EQ(upOntoTable, 5) << "the field above the table";
    EXPECT_EQ(upOntoFirst, 1) << "the heading is first: the entry below it";
    EXPECT_EQ(ontoField, 10);
    EXPECT_EQ(foundByField, 2);
    EXPECT_EQ(foundByText, 9);
    EXPECT_EQ(notFound, -1);
}

TEST_F(ReportFieldsCombo, TheReportsGroupsStandForTheFieldsThatTheyGroupOn)
{
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    report.addGroup(date);
    report.addGroup(customer);
    const std::vector<ReportGroupEntry> groups = collectReportGroups(report.definition());
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].conditionField, &date);
    EXPECT_EQ(groups[1].conditionField, &customer);
    EXPECT_NE(groups[0].caption.find(L"Orders.Date"), std::wstring::npos);

    ComboDialog dialog(form.get(), driver);
    std::vector<Shown> shown;
    RDFieldDefinition* chosen = nullptr;
    driver.then([&](HWND window) {
        dialog.fields.fillFields(report.fields(), ReportFieldsMode::all, {}, groups);
        shown = this->shown(dialog.fields);
        // Entry 1 is the second group; choosing it must give the field that the group is based on,
        // although the list of items was empty.
        dialog.fields.select(1);
        chosen = dialog.fields.selectedField();
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1], (Shown{groups[1].caption, 1, 3}));
    EXPECT_EQ(chosen, &customer);
}

} // namespace
} // namespace zentyr::ui
