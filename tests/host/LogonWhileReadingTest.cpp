// A report over PostgreSQL, saved with its logon (which keeps no password) and opened again, read through the loaded
// server as a script reads it: the logon sheet asks for the password; Escape there ends the reading as cancelled, and
// the next reading asks again.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The password box of a sheet's page.
HWND passwordBox(HWND page)
{
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongW(child, GWL_STYLE) & ES_PASSWORD)
            return child;
    return nullptr;
}

class LogonWhileReading : public DesignerTest
{
protected:
    /// A report of the server's table, read once with the password and saved.
    void makeReport(const PostgresFixture& server, const std::wstring& path) const
    {
        IReport* report = &host.report();
        ComPtr<IDatabase> database;
        ASSERT_EQ(report->get_Database(database.put()), S_OK);
        ComPtr<IDatabaseTables> tables;
        ASSERT_EQ(database->get_Tables(tables.put()), S_OK);
        const Variant none = Variant::missing();
        ASSERT_EQ(tables->Add(Bstr(L"items").get(), none, none, Variant(1), Variant(L"ztdb_odbc.dll"),
                              Variant(PostgresFixture::dataSource().c_str()), none, Variant(server.database().c_str()),
                              Variant(PostgresFixture::user().c_str()), Variant(PostgresFixture::password().c_str())),
                  S_OK)
            << takeHostError();
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(L"{items.n}"), 0, 0, field.put()), S_OK) << takeHostError();
        ASSERT_EQ(report->ReadRecords(), S_OK) << takeHostError();
        ASSERT_EQ(report->SaveAs(Bstr(path).get(), static_cast<ZTReportFileFormat>(0)), S_OK) << takeHostError();
        // Else the report opened again borrows the logon of this open connection, as a second report of the host
        // would, and is not asked.
        ASSERT_EQ(host.application().LogOffServer(
                      Bstr(L"ztdb_odbc.dll").get(), Bstr(PostgresFixture::dataSource()).get(),
                      Variant(server.database().c_str()), Variant(PostgresFixture::user().c_str()), none),
                  S_OK)
            << takeHostError();
    }
};

TEST_F(LogonWhileReading, EscapeOnTheSheetCancelsTheReadingAndTheNextReadingAsksAgain)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE items(n INTEGER); INSERT INTO items VALUES (1), (2), (3)");
    TempFolder folder;
    const std::wstring path = folder.file(L"logon.rpt");
    makeReport(server, path);
    if (HasFatalFailure())
        return;
    ComPtr<IReport> opened;
    ASSERT_EQ(host.application().OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK)
        << takeHostError();
    ASSERT_EQ(opened->DiscardSavedData(), S_OK);

    DialogDriver escaped;
    bool askedForPassword = false;
    escaped.then([&](HWND sheet) {
        askedForPassword = passwordBox(shownPage(sheet)) != nullptr;
        DialogDriver::key(sheet, VK_ESCAPE);
    });
    escaped.startOnNextDialog();
    EXPECT_TRUE(FAILED(opened->ReadRecords()));
    EXPECT_EQ(takeHostError(), L"User cancelled.");
    EXPECT_EQ(escaped.stepsRun(), 1u) << "the logon sheet showed";
    EXPECT_TRUE(askedForPassword);

    DialogDriver answered;
    answered.then([](HWND sheet) {
        SetWindowTextW(passwordBox(shownPage(sheet)), PostgresFixture::password().c_str());
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    answered.startOnNextDialog();
    EXPECT_EQ(opened->ReadRecords(), S_OK) << takeHostError();
    EXPECT_EQ(answered.stepsRun(), 1u) << "the sheet asked again";
}

} // namespace
} // namespace zentyr::test
