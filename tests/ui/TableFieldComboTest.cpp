// The pair of combo boxes that choose a database field: choosing a table lists its fields that the type filter and the
// caller's constraint let through, and the chosen entry gives the report's field of that column.
#include "fields/RDDatabaseFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/lists/VTableComboBox.h"
#include "ui/dialogs/Dialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

// Shows a small dialog with two linked combo boxes over a one-table SQLite database and reads back
// what they list. The dialog ties the pair together as it opens and then starts the driver, whose
// single step fills, filters and chooses before cancelling. The results are kept in locals and
// checked after doModal() returns.
constexpr int tablesId = 401;
constexpr int fieldsId = 402;

class PairDialog : public Dialog
{
public:
    PairDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}
    VTableComboBox tables;
    VFieldComboBox fields;

protected:
    // Both controls must be attached before they are linked, and the driver starts last so that
    // its step finds the pair ready.
    BOOL onInitDialog() override
    {
        EXPECT_EQ(tables.subclassItem(handle(), tablesId), Status::ok);
        EXPECT_EQ(fields.subclassItem(handle(), fieldsId), Status::ok);
        tables.setFieldCombo(&fields);
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

TEST(TableFieldCombo, ATableListsTheFieldsThatTheFilterAndTheConstraintLetThrough)
{
    ScriptedUser user;
    // Two columns are numeric and one is text, so the number filter drops region and keeps id and
    // amount.
    test::SqliteFixture data{"CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC)"};
    test::TestReport report;
    test::addSqliteTable(report.definition(), data, L"orders");
    DialogTemplate form{L"Fields", 220, 150};
    const DWORD dropList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    form.add({test::ControlClass::comboBox, tablesId, L"", 10, 10, 100, 80, dropList})
        .add({test::ControlClass::comboBox, fieldsId, L"", 10, 30, 100, 80, dropList});
    DialogDriver driver;
    PairDialog dialog(form.get(), driver);
    std::vector<std::wstring> tables, numbers, constrained;
    RDDatabaseFieldDefinition* chosen = nullptr;
    driver.then([&](HWND window) {
        dialog.tables.fillTables(report.definition());
        dialog.tables.showTables();
        tables = DialogDriver::entries(window, tablesId);
        dialog.fields.setValueTypeFilter(ValueType::number);
        // The type filter is already set, so choosing the table lists only the numeric fields.
        dialog.tables.selectTable(dialog.tables.findTable(L"orders"));
        numbers = DialogDriver::entries(window, fieldsId);
        dialog.fields.setConstraint([](const DatabaseColumn& field) { return field.name != L"id"; });
        // The fields were listed before the constraint was set, so they are filled again to apply
        // it.
        dialog.fields.fillFields();
        constrained = DialogDriver::entries(window, fieldsId);
        // Entry 0 is the blank one, so index 1 is amount, the only field left.
        SendDlgItemMessageW(window, fieldsId, CB_SETCURSEL, 1, 0);
        chosen = dialog.fields.getSelectedField(report.definition());
        DialogDriver::click(window, IDCANCEL);
    });
    dialog.doModal();
    EXPECT_THAT(tables, testing::ElementsAre(L"", L"orders"));
    EXPECT_THAT(numbers, testing::ElementsAre(L"", L"id", L"amount"));
    EXPECT_THAT(constrained, testing::ElementsAre(L"", L"amount"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->getColumn().qualifiedName(), L"orders.amount");
}

} // namespace
} // namespace zentyr::ui
