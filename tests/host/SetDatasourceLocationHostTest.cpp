// Set Datasource Location as a designing host asks for it, through the loaded server and driven by control id: the
// file line of the report's connection, edited in place, moves the report to another SQLite file, and the report then
// exports the figures that SQL reads there; closed with Escape after a change, the dialog leaves the document as the
// owner found it.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngineConnection.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/SeparatedValuesFile.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/location/LocationDialogIds.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class SetDatasourceLocationHost : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(addFileTable(host.report(), here.path(), L"orders"), S_OK) << takeHostError();
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(L"{orders.amount}"), 0, 0, field.put()), S_OK) << takeHostError();
    }

    /// Edits the file line of the report's connection to `file`, then closes the dialog with `closeKey`'s button.
    void editFileLine(DialogDriver& driver, const std::wstring& file)
    {
        driver.then([file](HWND dialog) {
            HWND tree = GetDlgItem(dialog, setLocationCurrentTree);
            HTREEITEM line = findNode(tree, std::wstring(QEPropertyName::dataFile) + L": ");
            ASSERT_TRUE(line);
            TreeView_SelectItem(tree, line);
            HWND edit = TreeView_EditLabel(tree, line);
            ASSERT_TRUE(edit);
            SetWindowTextW(edit, (std::wstring(QEPropertyName::dataFile) + L": " + file).c_str());
            TreeView_EndEditLabelNow(tree, FALSE);
        });
    }

    std::vector<double> exported() { return exportedFirstFigures(host.report(), folder.file(L"orders.csv")); }

    SqliteFixture here{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2)); INSERT INTO orders VALUES (1, 1.5);"};
    SqliteFixture there{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                        "INSERT INTO orders VALUES (1, 7.25), (2, 8.5), (3, 100);",
                        L"there.db"};
    TempFolder folder;
};

TEST_F(SetDatasourceLocationHost, AnEditedFileLineMovesTheReportToTheOtherFile)
{
    ASSERT_EQ(exported(), here.numbers("SELECT amount FROM orders"));
    std::wstring connectionAfter;
    DialogDriver driver;
    editFileLine(driver, there.path());
    driver.then([&](HWND dialog) {
        HWND tree = GetDlgItem(dialog, setLocationCurrentTree);
        connectionAfter = nodeText(tree, findNode(tree, std::wstring(QEPropertyName::dataFile) + L": "));
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->setDatabaseLocation(0, nullptr), S_OK) << takeHostError();
    ASSERT_EQ(driver.stepsRun(), 2u) << "the dialog showed";
    EXPECT_EQ(connectionAfter, std::wstring(QEPropertyName::dataFile) + L": " + there.path())
        << "the tree was built again from the moved report";
    EXPECT_EQ(exported(), there.numbers("SELECT amount FROM orders ORDER BY amount"));
}

TEST_F(SetDatasourceLocationHost, EscapeAfterAChangeKeepsTheChangeAndAnswersAsAClose)
{
    DialogDriver driver;
    editFileLine(driver, there.path());
    driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    driver.startOnNextDialog();
    EXPECT_EQ(designer->setDatabaseLocation(0, nullptr), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(exported(), there.numbers("SELECT amount FROM orders ORDER BY amount"))
        << "the replacement made stays in the report";
}

} // namespace
} // namespace zentyr::test
