// The Insert Subreport dialog, driven by control id: a report file chosen on the Subreport tab and linked on the Link
// tab becomes, through the Insert Subreport command, a subreport that gives each order the lines that SQL gives it;
// the messages of a source that is not complete; what Cancel leaves; the names of a report inserted twice.

#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "document/RDReportSource.h"
#include "model/NewObjectOptions.h"
#include "support/commands/CSCommandGroup.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/OrdersWithLines.h"
#include "ui/UiMessages.h"
#include "ui/controls/filedialog/ReportFilePrompts.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/VInsertSubreportSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::childNamed;
using test::DialogDriver;
using test::shownPage;

void switchTab(HWND sheet, int tab)
{
    TabCtrl_SetCurFocus(GetDlgItem(sheet, insertTabs), tab);
}

/// Chooses a source on the Subreport tab, as a click on its radio button does.
void chooseSource(HWND sheet, int radio)
{
    HWND page = shownPage(sheet);
    for (const int each : {insertFromDesigner, insertFromFile, insertFromWizard})
        CheckDlgButton(page, each, each == radio ? BST_CHECKED : BST_UNCHECKED);
    DialogDriver::click(page, radio);
}

/// A report designer of a host: its "Name", and a "Designer" that saves its report by copying a file.
class FakeDesigner final : public IDispatch
{
public:
    FakeDesigner(std::wstring name, std::wstring file) : m_name(std::move(name)), m_file(std::move(file)) {}

    std::vector<std::wstring> savedTo;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id != IID_IUnknown && id != IID_IDispatch)
            return *object = nullptr, E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override
    {
        const std::wstring_view name = names[0];
        *id = name == L"Name" ? 1 : name == L"Designer" ? 2 : name == L"SaveReport" ? 3 : DISPID_UNKNOWN;
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        switch (id) {
        case 1:
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(m_name.c_str());
            return S_OK;
        case 2:
            result->vt = VT_DISPATCH;
            result->pdispVal = this;
            AddRef();
            return S_OK;
        case 3:
            if (arguments->cArgs != 1 || arguments->rgvarg[0].vt != VT_BSTR)
                return DISP_E_TYPEMISMATCH;
            savedTo.emplace_back(arguments->rgvarg[0].bstrVal);
            return CopyFileW(m_file.c_str(), savedTo.back().c_str(), FALSE) ? S_OK : E_FAIL;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::wstring m_name, m_file;
    ULONG m_references = 1;
};

class InsertSubreportDialog : public testing::Test
{
protected:
    InsertSubreportDialog()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1300, 240});
        report.detail().setHeight(720);

        // The report of order lines that the user inserts.
        test::TestReport lines;
        addSqliteTable(lines.definition(), data, L"lines");
        lines.placeField(lines.detail(), lines.column(L"lines.item"), {0, 0, 1500, 240});
        lines.placeField(lines.detail(), lines.column(L"lines.amount"), {1600, 0, 3100, 240});
        EXPECT_OK(lines.document->saveDocument(linesFile, SaveKind::copy));
    }

    /// Runs the dialog through the steps and gives what the user chose.
    InsertSubreportChoice run(std::vector<ComPtr<IDispatch>> designers = {}) { return run(driver, designers); }
    InsertSubreportChoice run(DialogDriver& driver, std::vector<ComPtr<IDispatch>> designers = {})
    {
        driver.startOnNextDialog();
        InsertSubreportChoice choice;
        choice.designers = std::move(designers);
        EXPECT_OK(runInsertSubreportSheet(nullptr, *report.document, choice));
        return choice;
    }

    ScriptedUser user;
    DialogDriver driver;
    test::TempFolder folder;
    const std::wstring linesFile = folder.file(L"Lines.rpt");
    test::SqliteFixture data{test::ordersAndLinesSql};
    test::TestReport report;
};

TEST_F(InsertSubreportDialog, AFileLinkedOnTheLinkTabIsInsertedAndGivesEachOrderItsLinesAsSqlDoes)
{
    bool okBefore = true, okAfter = false, wizardChosen = false;
    std::vector<std::wstring> tabs;
    driver.then([&](HWND sheet) {
        for (int tab = 0; tab < TabCtrl_GetItemCount(GetDlgItem(sheet, insertTabs)); ++tab) {
            wchar_t text[32]{};
            TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 32};
            TabCtrl_GetItem(GetDlgItem(sheet, insertTabs), tab, &item);
            tabs.emplace_back(text);
        }
        HWND page = shownPage(sheet);
        wizardChosen = IsDlgButtonChecked(page, insertFromWizard) == BST_CHECKED;
        okBefore = IsWindowEnabled(GetDlgItem(sheet, IDOK));
        DialogDriver::click(page, insertFromFile);
        CheckDlgButton(page, insertFromWizard, BST_UNCHECKED);
        CheckDlgButton(page, insertFromFile, BST_CHECKED);
    });
    driver.then([&](HWND sheet) {
        SetDlgItemTextW(shownPage(sheet), insertFileName, linesFile.c_str());
        okAfter = IsWindowEnabled(GetDlgItem(sheet, IDOK));
        switchTab(sheet, 1);
    });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        HWND tree = GetDlgItem(page, linksAvailableFields);
        HTREEITEM id =
            childNamed(tree, childNamed(tree, childNamed(tree, nullptr, L"Database Fields:"), L"orders"), L"id");
        ASSERT_TRUE(id);
        TreeView_SelectItem(tree, id);
    });
    driver.then([](HWND sheet) { DialogDriver::click(shownPage(sheet), linksAddField); });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        SendDlgItemMessageW(page, linksSelectCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(L"order_id"));
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(linksSelectCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, linksSelectCombo)));
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    InsertSubreportChoice choice = run();

    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Subreport", L"Link"}));
    EXPECT_TRUE(wizardChosen) << "without designers the wizard is the first choice";
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    ASSERT_TRUE(choice.subreport);
    EXPECT_EQ(choice.subreport->getReportName(), L"Lines.rpt");
    ASSERT_TRUE(choice.links);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDInsertSubreportCommand>(
        *report.document, report.detail(), TwipsRect{1440, 240, 6000, 480}, *choice.subreport,
        getNewObjectOptions().getFont(NewObjectFontKind::field), false, std::move(choice.links))));
    EXPECT_EQ(test::separatedValuesOf(*report.document), test::ordersWithTheirLines(data));
}

// A sheet whose window cannot be made is no cancel: it answers so, gives no subreport or links, adds no subreport
// document to the report and shows no message of its own.
TEST_F(InsertSubreportDialog, ASheetThatCannotBeMadeAnswersSoAndAddsNoSubreport)
{
    InsertSubreportChoice choice;
    {
        const test::RefusedDialogs refusal;
        EXPECT_EQ(runInsertSubreportSheet(nullptr, *report.document, choice), windowNotCreated);
        EXPECT_EQ(refusal.refused(), 1) << "the sheet was asked for";
    }
    EXPECT_FALSE(choice.subreport);
    EXPECT_FALSE(choice.links);
    EXPECT_TRUE(report.document->getSubreportDocuments().empty());
    EXPECT_TRUE(user.messages.empty());
}

// A link made on the Link tab goes with the source that it was made for: choosing another source clears it, and the
// Link tab of the file chosen again starts without links.
TEST_F(InsertSubreportDialog, ChangingTheSourceAfterLinkingClearsTheLinks)
{
    LRESULT rowsLinked = 0, rowsAfterChange = -1;
    driver.then([](HWND sheet) { chooseSource(sheet, insertFromFile); });
    driver.then([&](HWND sheet) {
        SetDlgItemTextW(shownPage(sheet), insertFileName, linesFile.c_str());
        switchTab(sheet, 1);
    });
    driver.then([](HWND sheet) {
        HWND tree = GetDlgItem(shownPage(sheet), linksAvailableFields);
        HTREEITEM id =
            childNamed(tree, childNamed(tree, childNamed(tree, nullptr, L"Database Fields:"), L"orders"), L"id");
        ASSERT_TRUE(id);
        TreeView_SelectItem(tree, id);
    });
    driver.then([](HWND sheet) { DialogDriver::click(shownPage(sheet), linksAddField); });
    driver.then([&](HWND sheet) {
        rowsLinked = SendDlgItemMessageW(shownPage(sheet), linksRowList, LB_GETCOUNT, 0, 0);
        switchTab(sheet, 0);
    });
    // The wizard, then the file again: the document is the same, the links are gone.
    driver.then([](HWND sheet) { chooseSource(sheet, insertFromWizard); });
    driver.then([](HWND sheet) { chooseSource(sheet, insertFromFile); });
    driver.then([](HWND sheet) { switchTab(sheet, 1); });
    driver.then([&](HWND sheet) {
        rowsAfterChange = SendDlgItemMessageW(shownPage(sheet), linksRowList, LB_GETCOUNT, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    InsertSubreportChoice choice = run();
    EXPECT_EQ(rowsLinked, 1);
    EXPECT_EQ(rowsAfterChange, 0);
    EXPECT_TRUE(choice.subreport);
}

TEST_F(InsertSubreportDialog, AnIncompleteSourceKeepsTheSubreportTabWithItsMessageAndCancelLeavesNoDocument)
{
    const struct
    {
        int radio;
        const wchar_t* name;
        const wchar_t* message;
    } cases[] = {
        {insertFromFile, L"", L"Please specify a report file!"},
        {insertFromFile, L"missing.rpt", L"Can't open report file!"},
        {insertFromWizard, L"", L"Please specify a report name!"},
        {insertFromWizard, L"Lines", L"Please use report expert to create a subreport before exiting."},
    };
    for (const auto& each : cases) {
        user.messages.clear();
        int tabAfter = -1;
        DialogDriver driver;
        driver.then([&](HWND sheet) {
            HWND page = shownPage(sheet);
            for (int radio : {insertFromFile, insertFromWizard})
                CheckDlgButton(page, radio, radio == each.radio ? BST_CHECKED : BST_UNCHECKED);
            DialogDriver::click(page, each.radio);
        });
        driver.then([&](HWND sheet) {
            SetDlgItemTextW(shownPage(sheet), each.radio == insertFromFile ? insertFileName : insertNewName, each.name);
            switchTab(sheet, 1);
        });
        driver.then([&](HWND sheet) {
            tabAfter = TabCtrl_GetCurSel(GetDlgItem(sheet, insertTabs));
            DialogDriver::key(sheet, VK_ESCAPE);
        });
        EXPECT_FALSE(run(driver).subreport);
        EXPECT_EQ(tabAfter, 0) << testing::PrintToString(std::wstring(each.message));
        ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(std::wstring(each.message));
        EXPECT_EQ(user.messages[0].text, each.message);
        EXPECT_TRUE(report.document->getSubreportDocuments().empty());
    }
}

TEST_F(InsertSubreportDialog, AHostsDesignerSavesItsReportForTheSubreportByItsNameAlone)
{
    FakeDesigner designer(L"..\\Lines", linesFile);
    std::vector<std::wstring> entries;
    bool designerChosen = false;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        designerChosen = IsDlgButtonChecked(page, insertFromDesigner) == BST_CHECKED;
        wchar_t entry[64]{};
        SendDlgItemMessageW(page, insertDesignerCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
        entries.emplace_back(entry);
        DialogDriver::key(sheet, VK_RETURN);
    });
    const InsertSubreportChoice choice = run({&designer});
    EXPECT_TRUE(designerChosen);
    EXPECT_EQ(entries, std::vector<std::wstring>{L"..\\Lines"});
    ASSERT_EQ(designer.savedTo.size(), 1u);
    wchar_t temporary[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, temporary);
    EXPECT_EQ(designer.savedTo[0], std::wstring(temporary) + L"Lines") << "a name does not lead out of the folder";
    EXPECT_EQ(GetFileAttributesW(designer.savedTo[0].c_str()), INVALID_FILE_ATTRIBUTES) << "the copy is deleted";
    ASSERT_TRUE(choice.subreport);
    EXPECT_EQ(choice.subreport->getReportName(), L"Lines");
    EXPECT_FALSE(choice.links);
}

TEST_F(InsertSubreportDialog, TheDevelopmentEnvironmentIsToldThatADesignersReportLosesItsEventCode)
{
    for (const HostMode mode : {HostMode::other, HostMode::developmentDesigner}) {
        FakeDesigner designer(L"Lines", linesFile);
        user.messages.clear();
        driver.then([](HWND sheet) { DialogDriver::key(sheet, VK_RETURN); });
        driver.startOnNextDialog();
        InsertSubreportChoice choice;
        choice.designers = {&designer};
        choice.hostMode = mode;
        EXPECT_OK(runInsertSubreportSheet(nullptr, *report.document, choice));
        EXPECT_TRUE(choice.subreport);
        if (mode == HostMode::other) {
            EXPECT_TRUE(user.messages.empty());
            continue;
        }
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"Event code will not be imported.");
        EXPECT_EQ(user.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
}

TEST_F(InsertSubreportDialog, BrowseOpensTheFileDialogAndTakesTheFileChosenInIt)
{
    // The scripted user hands the prompt to the desktop's own dialog, which the user then drives.
    std::wstring extension, filter;
    user.willAnswer<ReportFilePrompt>([&](ReportFilePrompt& prompt) {
        extension = prompt.defaultExtension;
        filter = prompt.filter;
        return runReportFilePrompt(prompt);
    });
    DialogDriver files;
    files.then([&](HWND frame) { test::typeIntoFileDialog(frame, linesFile); });
    std::wstring shown;
    bool okEnabled = false;
    driver.then([](HWND sheet) { chooseSource(sheet, insertFromFile); });
    driver.then([&](HWND sheet) {
        files.startOnNextDialog();
        DialogDriver::click(shownPage(sheet), insertBrowse);
    });
    driver.thenWhen([](HWND sheet) { return !DialogDriver::text(shownPage(sheet), insertFileName).empty(); },
                    [&](HWND sheet) {
                        shown = DialogDriver::text(shownPage(sheet), insertFileName);
                        okEnabled = IsWindowEnabled(GetDlgItem(sheet, IDOK));
                        DialogDriver::key(sheet, VK_ESCAPE);
                    });
    EXPECT_FALSE(run().subreport);
    EXPECT_EQ(files.stepsRun(), 1u);
    EXPECT_EQ(shown, linesFile);
    EXPECT_TRUE(okEnabled) << "the file exists";
    EXPECT_EQ(extension, L"rpt");
    EXPECT_EQ(filter, L"Zentyr Reports|*.rpt|All Files|*.*||");
    EXPECT_EQ(user.prompts, std::vector<std::string>{"a report file"});
}

TEST_F(InsertSubreportDialog, BrowseCancelledInTheFileDialogKeepsTheFileName)
{
    user.willAnswer<ReportFilePrompt>(&runReportFilePrompt);
    DialogDriver files;
    files.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    std::wstring shown = L"unread";
    driver.then([](HWND sheet) { chooseSource(sheet, insertFromFile); });
    driver.then([&](HWND sheet) { SetDlgItemTextW(shownPage(sheet), insertFileName, L"Typed.rpt"); });
    driver.then([&](HWND sheet) {
        files.startOnNextDialog();
        DialogDriver::click(shownPage(sheet), insertBrowse);
    });
    driver.thenWhen([&](HWND) { return files.stepsRun() == 1; },
                    [&](HWND sheet) {
                        shown = DialogDriver::text(shownPage(sheet), insertFileName);
                        DialogDriver::key(sheet, VK_ESCAPE);
                    });
    EXPECT_FALSE(run().subreport);
    EXPECT_EQ(shown, L"Typed.rpt");
    EXPECT_TRUE(user.messages.empty()) << "a cancel is told nothing";
}

TEST_F(InsertSubreportDialog, AReportInsertedTwiceIsNamedAfterItsFileWithACounter)
{
    RDReportDocument* first = createSubreportDocument(*report.document, linesFile);
    RDReportDocument* second = createSubreportDocument(*report.document, linesFile);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getReportName(), L"Lines.rpt");
    EXPECT_EQ(second->getReportName(), L"Lines.rpt - 01");
    EXPECT_FALSE(createSubreportDocument(*report.document, folder.file(L"missing.rpt")));
    EXPECT_EQ(report.document->getSubreportDocuments().size(), 2u);
}

} // namespace
} // namespace zentyr::ui
