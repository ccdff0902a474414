// Pictures of the dialogs and controls with sample data, for a person to look at: scripts/look-dialogs runs these with
// ZENTYR_LOOK_FOLDER set, once at each resolution, and turns the pictures into PNG files. Without the variable they
// are skipped.

#include "companions/export/mapi/MailOptionsIds.h"
#include "companions/export/odbc/OdbcOptionsIds.h"
#include "companions/export/sepv/SeparatedValuesOptionsIds.h"
#include "companions/export/xml/XmlOptionsIds.h"
#include "export/DSExportDestinationLibrary.h"
#include "export/DSExportFormatLibrary.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ExportRecords.h"
#include "support/system/DialogTemplate.h"
#include "tests/chart/ChartEditorPrompts.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VCompletionList.h"
#include "ui/workshop/VNewFormattingFormulaDialog.h"
#include "tests/ui/DialogTemplates.h"
#include "tests/ui/LookPictures.h"
#include "tests/ui/OrdersWithLines.h"
#include "model/NewObjectOptions.h"
#include "support/options/ReportViewOptions.h"
#include "ui/controls/CSFolderBrowser.h"
#include "ui/controls/buttons/CSDropDownButton.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "tests/harness/TempFolder.h"
#include "ui/controls/lists/CSAutoCompleteComboBox.h"
#include "ui/controls/lists/CSExtentListBox.h"
#include "ui/option-pages/VDatabaseOptionsPage.h"
#include "ui/option-pages/VDefaultFontsPage.h"
#include "ui/option-pages/VLayoutOptionsPage.h"
#include "ui/option-pages/VOptionsSheet.h"
#include "tests/workshoptree/WorkshopTreeFixture.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/workshop-tree/cells/VCellListCtrl.h"
#include "ui/workshop/VFormulaEditorRequest.h"
#include "ui/option-pages/VReportingOptionsPage.h"
#include "ui/location/VShowSQLQueryDialog.h"
#include "ui/location/VSetDatasourceLocationDialog.h"
#include "ui/location/LocationDialogIds.h"
#include "tests/ui/location/ExplorerChoices.h"
#include "ui/tracking/CSRectTracker.h"
#include "ui/controls/lists/CSListBox.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/command-dialogs/VAddCommandDialog.h"
#include "tests/ui/QueryBuilderNaming.h"
#include "database/commands/QueryBuilderCall.h"
#include "ui/command-dialogs/VCommandParameterDialog.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/option-pages/VDataSourceDefaultsPage.h"
#include "ui/field-dialogs/VChooseFieldDialog.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/repository-dialogs/RepositoryDialogIds.h"
#include "ui/repository-dialogs/VRepositoryPublicationDialog.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "interfaces/RepositoryCommands.h"
#include "framework/Bstr.h"
#include "ui/database-expert/VDatabaseExpertSheet.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VReportPartMapFieldsDialog.h"
#include "ui/designer-dialogs/CSDocumentPropertiesSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/designer-dialogs/VPageSetupDialog.h"
#include "ui/designer-dialogs/VPrintDateTimeDialog.h"
#include "ui/designer-dialogs/VRecordSortExpertDialog.h"
#include "ui/designer-dialogs/VReportOptionsDialog.h"
#include "ui/designer-dialogs/VRunningTotalExpertDialog.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingValue.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "ui/group-expert/VDefineNamedGroupDialog.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "ui/crosstab-expert/VCrossTabSheet.h"
#include "ui/group-expert/VGroupExpertDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "ui/group-expert/VHierarchicalGroupOptionsDialog.h"
#include "ui/highlighting/VHighlightingExpert.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/VLinkUpdateDialog.h"
#include "ui/dialogs/printing/CSNoPrinterSetupDialog.h"
#include "ui/dialogs/printing/CSPrintDialog.h"
#include "ui/dialogs/printing/CSPrintSetupDialog.h"
#include "ui/export-dialogs/VExportDialog.h"
#include "ui/export-dialogs/VExportingRecordsDialog.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/VInsertSubreportSheet.h"
#include "ui/link-dialogs/VSubreportLinksPage.h"
#include "ui/format-dialogs/VSubreportPropertySheet.h"
#include "support/commands/CSCommand.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CSCommandGroup.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "ui/dialogs/printing/VPrintingRecordsDialog.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/VDefaultValuesDialogs.h"
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"
#include "ui/parameter-dialogs/VParameterFieldDialog.h"
#include "export/sinks/DSPrintSink.h"
#include "ui/resources/UiResourceIds.h"
#include "tests/ui/LogonRecordMaking.h"
#include "ui/logon-dialogs/DbLogonAdvancePage.h"
#include "ui/logon-dialogs/DbLogonSheet.h"
#include "ui/logon-dialogs/LogonRecords.h"
#include "ui/logon-dialogs/QueryFileDialog.h"
#include "ui/map-dialogs/VMapFieldsDialog.h"
#include "ui/workshop/VYesYesToAllNoDialog.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/VAddToRepositoryDialog.h"
#include "ui/formula-expert/VCustomFunctionHelpTextDialog.h"
#include "ui/formula-expert/VCustomFunctionPropertiesDialog.h"
#include "ui/formula-expert/VExtractCustomFunctionDialog.h"
#include "ui/formula-expert/VSupplyValueDialog.h"
#include "ui/field-dialogs/VFindTextDialog.h"
#include "designer/search/RDTextSearch.h"
#include "tests/harness/TestReport.h"
#include "ui/explorer/VDataExplorerDialog.h"
#include "ui/explorer/VDataExplorerFoldersDialog.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/section-expert/VFormatSectionSheet.h"
#include "ui/grid-format/VFormatGridLinesDialog.h"
#include "ui/style-pages/VBooleanFormatPage.h"
#include "ui/style-pages/VDateTimeCustomStyleSheet.h"
#include "ui/style-pages/VNumberCustomStyleSheet.h"
#include "ui/style-pages/VDateTimeFieldFormatStylePage.h"
#include "ui/style-pages/VNumberFieldFormatStylePage.h"
#include "model/objects/field/RDFieldObject.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogDriver;
using test::DialogTemplate;

/// A folder of sample files at the top of drive C, for the pictures to show a path that a user might have, not a
/// temporary one; removed with what it holds when this goes.
class SampleFolder
{
public:
    // The name is joined to the drive, so "Reports" gives C:\Reports. create_directories takes a
    // folder that is already there as a success and throws on a real failure, which ends the test
    // before a dialog opens.
    explicit SampleFolder(std::wstring_view name) : m_path(L"C:\\" + std::wstring(name))
    {
        std::filesystem::create_directories(m_path);
    }
    ~SampleFolder()
    {
        // A file dialog leaves the process in the folder that it showed last, which would keep it.
        SetCurrentDirectoryW(L"C:\\");
        // With an error code remove_all reports instead of throwing, which a destructor needs: an
        // exception leaving it would end the whole run. What cannot be removed stays behind
        // without a failure.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // There is one owner for each folder. A copy would remove it a second time, and the first of
    // the two to go would take the files from under the other.
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;
    const std::wstring& path() const { return m_path; }
    // The path is put together and nothing is created: for "Orders.rpt" it gives
    // C:\Reports\Orders.rpt, and the caller makes the file where it needs one.
    std::wstring file(std::wstring_view name) const { return m_path + L'\\' + std::wstring(name); }

private:
    std::wstring m_path;
};

/// The screen's dots per inch, which the pictures are taken at.
int screenDpi()
{
    const WindowDc screen;
    // The value is 96 at the normal scale and 144 at one and a half times that. MapFields uses it
    // to enlarge its window by the same amount at each scale.
    return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

// What the tests share: the skip, a default printer, an object that answers messages and a first
// driver. A test that shows several dialogs makes further drivers, or uses this one again once its
// steps are done.
struct LookDialogs : testing::Test
{
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test's body from running, so without the
        // folder no dialog opens and the registry entry below is not written.
        if (test::lookFolder().empty())
            GTEST_SKIP() << "Only for scripts/look-dialogs.";
        // The default printer is a user setting, and each test has a registry of its own.
        const std::wstring device = L"Zentyr PostScript,winspool,FILE:";
        // The entry has the form "printer,driver,port". The size is given in bytes and counts the
        // closing null, hence the 1 added before the multiplication.
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"Device",
                        REG_SZ, device.c_str(), static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t)));
    }
    // This queues steps and shows nothing: the sample data goes in, the picture is taken and the
    // dialog is closed with Cancel once the dialog runs. So what a dialog returns in these tests
    // is the result of a Cancel, and the sample data must be ready in that one step.
    void look(DialogDriver& driver, const std::wstring& name, DialogDriver::Step sampleData = {})
    {
        test::lookAt(driver, name, std::move(sampleData));
    }
    // Messages that the code under the dialogs raises come here instead of opening a box that
    // would stop the run. Some tests give it an answer first or check that nothing was said.
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(LookDialogs, Print)
{
    // No startOnNextDialog is needed here, because DrivenDialog is given the driver itself.
    test::DrivenDialog<CSPrintDialog> print(driver, nullptr, GlobalMemory{}, GlobalMemory{}, PrintRange{2, 5, true, 3},
                                            std::uint16_t{1}, std::uint16_t{65535});
    look(driver, L"print");
    print.doModal();
}

TEST_F(LookDialogs, PrintSetup)
{
    CSPrintSetupDialog setup(nullptr, {}, {}, false);
    // From here on most tests have the same shape: the driver waits for the next dialog, look
    // queues the picture, and doModal opens the window. The first two may come in either order,
    // since no step runs before the dialog does.
    driver.startOnNextDialog();
    look(driver, L"print-setup");
    setup.doModal();
}

TEST_F(LookDialogs, PaperOnlySetup)
{
    // The template's bytes are kept in a local for as long as the dialog, which is handed a
    // pointer into them. A temporary would be gone before doModal reads it.
    const auto resource = loadDialogTemplate(printSetupTemplate);
    CSNoPrinterSetupDialog paper(reinterpret_cast<const DLGTEMPLATE*>(resource.data()), nullptr);
    // Set before the dialog opens, so the picture shows A4 and landscape as the choice already
    // made.
    paper.setPaperAndOrientation(DMPAPER_A4, DMORIENT_LANDSCAPE);
    driver.startOnNextDialog();
    look(driver, L"paper-only-setup");
    paper.doModal();
}

TEST_F(LookDialogs, Export)
{
    // The export modules have to be found before the dialog lists their formats. If that fails the
    // test stops here instead of taking a picture without them.
    ASSERT_EQ(ExportModuleRegistry::instance().ensure(), Status::ok);
    test::TestReport report;
    // Where the dialog would put the chosen format and destination. The picture ends in Cancel, so
    // nothing is read from it.
    FoundExportModules choice;
    VExportDialog dialog(nullptr, *report.document, choice);
    driver.startOnNextDialog();
    look(driver, L"export");
    dialog.doModal();
}

/// Lets a modeless window that no modal loop runs paint itself before it is taken.
void letItPaint()
{
    // Ten rounds with a pause of 30 milliseconds give about 300 in all. Each round empties the
    // queue, and the pauses leave time for paint messages that turn up after the first round. Keys
    // are not translated, as none are expected.
    for (int tick = 0; tick < 10; ++tick) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(30);
    }
}

// The export modules' own options dialogs, each as a prompted export opens it: a job of the module without options.
TEST_F(LookDialogs, ExportModuleOptions)
{
    // One options dialog: the module's file, the number of the format within that module, the name
    // of the picture and an optional step that fills fields in. One module can have several
    // dialogs: ztxf_sepv.dll stands here twice, with formats 0 and 2.
    struct Module
    {
        const wchar_t* file;
        std::uint32_t format;
        const wchar_t* picture;
        DialogDriver::Step sampleData;
    };
    const Module modules[] = {
        {L"ztxf_html.dll", 3, L"html-options", {}},
        {L"ztxf_xls.dll", 9, L"excel-options", {}},
        {L"ztxf_rtf.dll", 0, L"page-range-options", {}},
        {L"ztxf_dif.dll", 0, L"number-date-options", {}},
        {L"ztxf_sepv.dll", 0, L"separated-values-options", {}},
        {L"ztxf_sepv.dll", 2, L"delimited-values-options",
         [](HWND dialog) { SetDlgItemTextW(dialog, stringDelimiterEdit, L"'"); }},
        {L"ztxf_text.dll", 2, L"paginated-text-options", {}},
        {L"ztxf_xml.dll", 0, L"xml-options",
         [](HWND dialog) { SetDlgItemTextW(dialog, xmlFileNameEdit, L"C:\\Reports\\Sales by region.xml"); }},
        {L"ztxf_odbc.dll", 101, L"odbc-options",
         [](HWND dialog) {
             SetDlgItemTextW(dialog, odbcDataSourceEdit, L"Warehouse");
             SetDlgItemTextW(dialog, odbcUserEdit, L"clerk");
             SetDlgItemTextW(dialog, odbcPasswordEdit, L"sample");
             SetDlgItemTextW(dialog, odbcTableEdit, L"SalesByRegion");
         }},
    };
    for (const Module& module : modules) {
        // A new driver for each module, so the steps of one dialog cannot be carried over into the
        // next.
        DialogDriver shown;
        look(shown, module.picture, module.sampleData);
        // The file name is added to moduleFolder() without a separator, so that folder has to end
        // with one.
        DSExportFormatLibrary library(moduleFolder() + module.file, exportServerVersion);
        // An empty report record is enough, because the dialog comes up before a report would be
        // read.
        ReportRecord report;
        ExportJob job = nullptr;
        const void* information = nullptr;
        shown.startOnNextDialog();
        // It is initJob that opens the dialog and waits for it, which is why the driver is made
        // ready directly before. Cancel must give a result other than zero: zero would mean that a
        // job was opened, and nothing here would close it.
        EXPECT_NE(library.initJob(nullptr, &report, module.format, nullptr, &job, &information), 0)
            << "the picture's Cancel opens no job";
    }

    // The mail destination's, which a prompted export shows for the mail's recipients and text.
    std::vector<std::unique_ptr<DSExportDestinationLibrary>> binders =
        enumerateDestinationModules(L"u2dmapi.dll", exportServerVersion);
    // Exactly one module has to answer to the name, since front() is used below; an empty list
    // would have no front.
    ASSERT_EQ(binders.size(), 1u);
    DialogDriver mail;
    look(mail, L"mail-options", [](HWND dialog) {
        SetDlgItemTextW(dialog, mailToEdit, L"ana@example.com; bo@example.com");
        SetDlgItemTextW(dialog, mailSubjectEdit, L"Sales by region");
        SetDlgItemTextW(dialog, mailMessageEdit, L"The figures for the quarter are attached.");
    });
    mail.startOnNextDialog();
    ExportJob job = nullptr;
    const ExportDestinationOutput* output = nullptr;
    EXPECT_NE(binders.front()->initJob(nullptr, 0, nullptr, nullptr, &job, &output), 0);
}

TEST_F(LookDialogs, ExportingRecords)
{
    test::TestExportSink sink;
    VExportingRecordsDialog progress(nullptr, sink);
    ASSERT_TRUE(progress.create());
    // The window is moved to a fixed place and shown in one call. SWP_NOSIZE makes the two zeros
    // of the size count for nothing.
    SetWindowPos(progress.handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    progress.setMessage(L"Exporting records");
    progress.setCurrent(L"1250");
    progress.setTotal(L"5000");
    // The dialog is given its three texts separately and is not asked to work out the share here,
    // so the sample has to agree with itself: 1250 of 5000 is 25%.
    progress.setPercent(L"25%");
    // No modal loop runs for this window, so its messages are handled here; a capture directly
    // after the texts were set could show it unpainted.
    letItPaint();
    test::capture(progress.handle(), L"exporting-records");
    progress.destroy();
}

TEST_F(LookDialogs, Colour)
{
    // CC_FULLOPEN opens the dialog with its part for custom colours unfolded, so that the picture
    // shows the larger form.
    CSColourDialog colours(RGB(0, 64, 128), CC_FULLOPEN, nullptr);
    driver.startOnNextDialog();
    look(driver, L"colour");
    colours.doModal();
}

/// A dialog that shows the shared controls: a tree with attributes, a list with a tip, a completing combo box.
class ControlsDialog : public Dialog
{
public:
    // The driver is held by reference and is started by the dialog itself, so it must live longer
    // than the dialog. The fixture's driver does.
    ControlsDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}
    CSTreeCtrl tree;
    CSListBox list;
    CSAutoCompleteComboBox combo;

protected:
    BOOL onInitDialog() override
    {
        // The numbers are dialog units, which MapDialogRect turns into pixels by the dialog's
        // font. The tree therefore keeps its place beside the template's controls when the
        // pictures are taken at another resolution.
        RECT place{7, 7, 120, 100};
        MapDialogRect(handle(), &place);
        // The tree is made in code, while the list and the combo box come from the template and
        // are taken over by subclassing below.
        EXPECT_EQ(tree.create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                  TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              place, handle(), 601, false),
                  Status::ok);
        HTREEITEM tables = tree.insertRootItem(L"Tables", -1, false, 0);
        HTREEITEM orders = tree.insertChildItem(tables, L"Orders", -1, false, 0);
        tree.insertChildItem(orders, L"Order lines", -1, false, 0);
        HTREEITEM customers = tree.insertChildItem(tables, L"Customers", -1, false, 0);
        tree.insertRootItem(L"Views", -1, true, 0);
        // The children are in place by now: a tree view does not expand an item that has none.
        tree.expandBranch(tables, true, true);
        tree.setItemUnderline(orders, true);
        tree.setItemColour(customers, RGB(0, 0, 160));
        tree.setItemDottedLine(customers, true);
        // The list is taken over before its strings are sent, so the messages that add them
        // already go through the control's own procedure. The combo box is treated the same way.
        EXPECT_EQ(list.subclassItem(handle(), 602), Status::ok);
        for (const wchar_t* item : {L"Amount", L"Customer name and address", L"Date"})
            SendDlgItemMessageW(handle(), 602, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(combo.subclassItem(handle(), 603), Status::ok);
        for (const wchar_t* item : {L"Customers", L"Orders", L"Order lines"})
            SendDlgItemMessageW(handle(), 603, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SetDlgItemTextW(handle(), 603, L"Orders");
        // Started last, when the controls are made and filled, so that the first step finds them
        // all and the picture cannot show a half-filled dialog.
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

TEST_F(LookDialogs, SharedControls)
{
    // The form is built in memory. The ids 602 and 603 are those that onInitDialog subclasses, and
    // the left part up to 120 units stays free for the tree. The template must outlive the dialog,
    // which gets a pointer to it.
    DialogTemplate form(L"Shared Controls", 254, 128);
    form.label(0, L"&Fields:", 127, 7, 60);
    form.add({ControlClass::listBox, 602, L"", 127, 18, 60, 50,
              static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY)});
    form.label(0, L"&Table:", 127, 74, 60);
    form.add({ControlClass::comboBox, 603, L"", 127, 85, 120, 80,
              static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN)});
    form.button(IDOK, L"OK", 143, 107, true).button(IDCANCEL, L"Cancel", 197, 107);
    ControlsDialog dialog(form.get(), driver);
    look(driver, L"shared-controls", [&](HWND) {
        RECT item{};
        // Item 1 is "Customer name and address", too long for a list 60 units wide. A mouse move
        // three pixels inside its rectangle brings up the tip with the whole text, without the
        // real pointer being moved.
        SendMessageW(dialog.list.handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        PostMessageW(dialog.list.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 3, item.top + 3));
        dialog.tree.selectItem(dialog.tree.findItem(L"Orders", false, false), true);
    });
    dialog.doModal();
}

/// The formula workshop's tree, its function tree and the cell list of an argument table, over a report with a formula,
/// an alert and a formatting formula.
class WorkshopTreesDialog : public Dialog
{
public:
    // The initialiser list follows the order of the members: the tree is made from the model, and
    // the model from the repository's address, so the repository comes first, then the model, then
    // the tree. The same holds for functions and functionTree below.
    WorkshopTreesDialog(const DLGTEMPLATE* form, DialogDriver& driver, RDReportDocument& document,
                        VFormulaEditorRequest& request)
        : Dialog(form, nullptr), model(document, request, &repository), tree(model), m_driver(driver)
    {
        // The function tree gets its fields before its window exists, so they are known when
        // showIn fills it.
        functions.setFieldManager(request.fieldManager);
    }
    workshoptree::NoRepository repository;
    VFormulaWorkshopTree model;
    VLazyTreeCtrl tree;
    VFunctionTree functions{false};
    VLazyTreeCtrl functionTree{functions};
    // Three columns, to which the headers, the editable flags and the cells of each row in
    // onInitDialog have to keep: three entries every time.
    VCellListCtrl arguments{3};

protected:
    BOOL onInitDialog() override
    {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        RECT left{7, 7, 130, 150};
        MapDialogRect(handle(), &left);
        EXPECT_EQ(tree.create(style, left, handle(), 701, true), Status::ok);
        RECT middle{137, 7, 260, 150};
        MapDialogRect(handle(), &middle);
        EXPECT_EQ(functionTree.create(style, middle, handle(), 702, false), Status::ok);
        // The tree's window must have been created before the functions are shown in it.
        EXPECT_EQ(functions.showIn(&functionTree, false), Status::ok);
        RECT right{267, 7, 393, 67};
        MapDialogRect(handle(), &right);
        // The list view is made plain and then handed to arguments by subclass. LVS_OWNERDRAWFIXED
        // leaves the drawing of its rows to code instead of the system.
        const HWND list = CreateWindowExW(
            0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED,
            right.left, right.top, right.right - right.left, right.bottom - right.top, handle(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(703)), nullptr, nullptr);
        EXPECT_EQ(arguments.subclass(list), Status::ok);
        const std::wstring headers[] = {L"Name", L"Type", L"Default"};
        // Columns first, then which of them can be edited, then the rows. Name is fixed while Type
        // and Default can be changed; amount has no default and rate has 0.2, so the picture shows
        // an empty cell and a filled one.
        arguments.setColumns(headers);
        const bool editable[] = {false, true, true};
        arguments.setEditableFlags(editable);
        const std::wstring amount[] = {L"amount", L"Number", L""};
        const std::wstring rate[] = {L"rate", L"Number", L"0.2"};
        arguments.addRow(0, amount);
        arguments.addRow(1, rate);
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

TEST_F(LookDialogs, WorkshopTrees)
{
    test::TestReport report;
    // The report gets one formula of its own and below a formatting formula on a placed field, so
    // that two categories of the tree have something to open.
    report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFormulaFieldDefinition& suppress = report.fields().addFormulaField(
        {}, {.kind = FormulaKind::formatting, .property = FormatPropertyId::objectVisibility, .owningObject = &amount});
    // The link is made in both directions: the formula names the object that owns it, and the
    // object gets the formula for the property. Here both sides name objectVisibility.
    amount.setConditionFormula(&suppress, FormatPropertyId::objectVisibility);
    VFormulaEditorRequest request(nullptr, &report.fields(), nullptr);
    DialogTemplate form(L"Formula Workshop Trees", 400, 176);
    form.button(IDOK, L"OK", 289, 155, true).button(IDCANCEL, L"Cancel", 343, 155);
    WorkshopTreesDialog dialog(form.get(), driver, *report.document, request);
    look(driver, L"workshop-trees", [&](HWND) {
        // The categories are opened in the step and not while the report is built, because the
        // tree and its model belong to the dialog. The category's root is looked up by its kind,
        // not by its text.
        dialog.tree.expandItem(dialog.model.findRootOfCategory(dialog.tree, WorkshopCategory::formulaFields), true);
        dialog.tree.expandItem(dialog.model.findRootOfCategory(dialog.tree, WorkshopCategory::formattingFormulas),
                               true);
        // The root is opened first and Math is looked for afterwards, so that the items below the
        // root are there to be found.
        dialog.functionTree.expandItem(dialog.functionTree.getRootItem(), true);
        dialog.functionTree.expandItem(dialog.functionTree.findItem(L"Math", false, false), true);
        // Row 1, column 2 is the default of rate, a cell that may be edited, so the picture shows
        // the list with such a cell as the current one.
        dialog.arguments.setCurrentCell(1, 2);
    });
    dialog.doModal();
}

/// A range of amounts, a list of regions picked from defaults, and a date, each shown in turn.
struct ParameterSamples
{
    // The order of the calls fixes the indexes used below and the lines of the dialog: Amount is
    // 0, Region 1 and Since 2.
    ParameterSamples()
    {
        add(L"Amount", {.valueType = ValueType::number,
                        .prompt = L"Orders with amounts in this range",
                        .kind = DiscreteOrRangeKind::range});
        RDPromptingVarFieldDefinition& region = add(
            L"Region",
            {.valueType = ValueType::string, .prompt = L"Choose the regions to show", .allowsMultipleValues = true});
        for (const auto& [code, name] : {std::pair{L"CA", L"California"}, {L"OR", L"Oregon"}, {L"WA", L"Washington"}})
            region.addDefaultValue(code, name);
        add(L"Since", {.valueType = ValueType::dateTime, .prompt = L"Orders placed since"});
        // Numbers are held in hundredths.
        const double low = 2000 * 100.0, high = 50000 * 100.0;
        static_cast<void>(sets[0]->addRange(&low, &high, RangeFlag::includesBothBounds));
        // Two of the three defaults are chosen, so the picture has Oregon left over among the
        // values to pick. Since gets no value at all.
        sets[1]->addDiscreteValue(L"CA");
        sets[1]->addDiscreteValue(L"WA");
        // The plain pointers are collected after the last set has been added. They point at the
        // sets themselves and not into the vector, and stay valid as long as sets does.
        for (auto& set : sets)
            pointers.push_back(set.get());
    }
    RDPromptingVarFieldDefinition& add(std::wstring_view name, const ParameterOptions& options)
    {
        // The parameter comes back through the pointer, and a reference to it is returned, so a
        // name passed in has to be new to the report. A value set for it is added at the same
        // time, which keeps sets in step with the parameters.
        RDPromptingVarFieldDefinition* parameter = nullptr;
        static_cast<void>(report.fields().addPromptingVarField(name, options, parameter));
        sets.push_back(std::make_unique<DSPromptingVarValue>(parameter));
        return *parameter;
    }

    // Declared first and therefore destroyed last: the value sets refer to parameters that live in
    // the report's field manager.
    test::TestReport report;
    std::vector<std::unique_ptr<DSPromptingVarValue>> sets;
    std::vector<DSPromptingVarValue*> pointers;
};

TEST_F(LookDialogs, EnterParameterValues)
{
    ParameterSamples samples;
    ParameterValuesPrompt prompt(samples.report.document.get(), samples.pointers);
    // look is not used, because it closes the dialog after one picture and here three are taken of
    // the same window. The loop queues 13 steps for the first line and 12 for each of the other
    // two; with the closing Cancel that makes 38.
    for (int line = 0; line < 3; ++line) {
        const std::wstring name = L"enter-parameter-values-" + std::to_wstring(line + 1);
        driver.then([line](HWND window) {
            if (line == 0)
                return;
            SendDlgItemMessageW(window, parameter_ids::parameterList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(parameter_ids::parameterList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, parameter_ids::parameterList)));
        });
        if (line == 0) {
            driver.then([](HWND window) { SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE); });
        }
        // Ten empty steps let the dialog go on handling its messages, so that the change of line
        // is painted before the picture.
        for (int tick = 0; tick < 10; ++tick)
            driver.then([](HWND) {});
        // The name is captured by copy: the loop's variable is gone when the step runs, long after
        // the queueing.
        driver.then([name](HWND window) { test::capture(window, name); });
    }
    driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
    // The steps are complete before the driver waits and the dialog opens; a step that closes the
    // window has to stand last.
    driver.startOnNextDialog();
    VEnterParameterValuesDialog dialog(nullptr, prompt);
    dialog.doModal();
}

TEST_F(LookDialogs, ParameterField)
{
    ParameterSamples samples;
    // Region is looked up in the samples because it has the most to show: a prompt, three
    // described defaults and several values allowed.
    const RDPromptingVarFieldDefinition& region = *samples.report.fields().findPromptingVarField(L"Region");
    VParameterFieldDialog edit(nullptr, *samples.report.document, VParameterFieldDialog::Mode::edit);
    // The dialog is filled from the parameter before it opens. The second dialog below is made for
    // creating and starts empty, so its step fills it in.
    edit.loadField(region);
    driver.startOnNextDialog();
    look(driver, L"parameter-field");
    edit.doModal();

    DialogDriver boolean;
    VParameterFieldDialog create(nullptr, *samples.report.document, VParameterFieldDialog::Mode::create);
    boolean.startOnNextDialog();
    look(boolean, L"parameter-field-boolean", [](HWND window) {
        SetDlgItemTextW(window, 16987, L"Shipped");
        HWND types = GetDlgItem(window, 16988);
        // As with a list box, setting the selection by message tells the dialog nothing, so
        // CBN_SELCHANGE is sent after it. The click that follows then meets the controls as the
        // new type has left them.
        SendMessageW(types, CB_SETCURSEL, 0, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(16988, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        SendDlgItemMessageW(window, 17524, BM_CLICK, 0, 0);
    });
    create.doModal();
}

TEST_F(LookDialogs, SetDefaultValues)
{
    CPickList regions;
    // The list's type is set before its entries, which are made from text for the same type. Each
    // entry is a value with its description.
    regions.setValueType(ValueType::string);
    for (const auto& [code, name] : {std::pair{L"CA", L"California"}, {L"OR", L"Oregon"}, {L"WA", L"Washington"}})
        regions.addEntry(CPromptValueData::fromText(ValueType::string, code, name));
    // The table behind the browse field repeats ID, and it shares CA with the list of defaults, so
    // the picture shows how the dialog deals with both.
    test::SqliteFixture states{"CREATE TABLE states(code TEXT, name TEXT);"
                               "INSERT INTO states VALUES ('NV', 'Nevada'), ('ID', 'Idaho'), ('CA', 'California'),"
                               " ('ID', 'Idaho'), ('UT', 'Utah');"};
    test::TestReport report;
    addSqliteTable(report.definition(), states, L"states");
    // Called for its effect on the report and not for its result: the dialog is given the field as
    // the text "states.code" and has to find it there.
    static_cast<void>(report.column(L"states.code"));
    VDefaultValuesDialog strings(nullptr, ValueType::string);
    strings.setReport(&report.definition());
    strings.browseFieldName = L"states.code";
    strings.setPickList(regions);
    // Both limits are 2, which the two-letter codes of the list meet, and so does the NV that the
    // step types.
    strings.isLimited = true;
    strings.minimum = 2;
    strings.maximum = 2;
    driver.startOnNextDialog();
    look(driver, L"set-default-values", [](HWND window) { SetDlgItemTextW(window, 17509, L"NV"); });
    strings.doModal();

    CPickList flags;
    flags.setValueType(ValueType::boolean);
    // Booleans are read from the texts False and True, and the descriptions say what they mean to
    // the person who is asked.
    flags.addEntry(CPromptValueData::fromText(ValueType::boolean, L"False", L"Not shipped"));
    flags.addEntry(CPromptValueData::fromText(ValueType::boolean, L"True", L"Shipped"));
    DialogDriver booleanDriver;
    VBooleanDefaultValuesDialog booleans(nullptr);
    booleans.setPickList(flags);
    booleanDriver.startOnNextDialog();
    look(booleanDriver, L"set-default-values-boolean");
    booleans.doModal();

    CPickList days;
    days.setValueType(ValueType::dateTime);
    // The texts are read with the month first: 3/2/2020 is the second of March.
    days.addEntry(CPromptValueData::fromText(ValueType::dateTime, L"3/2/2020 9:00:00AM", L"Opening"));
    days.addEntry(CPromptValueData::fromText(ValueType::dateTime, L"3/6/2020 5:00:00PM", L"Closing"));
    DialogDriver momentsDriver;
    VDateTimeDefaultValuesDialog moments(nullptr, ValueType::dateTime);
    moments.setPickList(days);
    moments.limits.isEnabled = true;
    // The time is in seconds of the day: 8 * 3600 is 28800, eight in the morning, and 18 * 3600 is
    // 64800. Both entries lie within the limits, the first at nine on 2 March and the last at five
    // in the afternoon of 6 March.
    moments.limits.minimumDateTime = {dateToDayNumber(2020, 3, 1), 8 * 3600};
    moments.limits.maximumDateTime = {dateToDayNumber(2020, 3, 31), 18 * 3600};
    momentsDriver.startOnNextDialog();
    look(momentsDriver, L"set-default-values-date-time");
    moments.doModal();

    DialogDriver describeDriver;
    // The index 1 counts from nought, so the value described is OR, and Oregon is its present
    // description.
    VValueDescriptionDialog describe(nullptr, ValueType::string, {L"CA", L"OR"}, 1, L"Oregon");
    describeDriver.startOnNextDialog();
    look(describeDriver, L"define-description");
    describe.doModal();
}

TEST_F(LookDialogs, BrowseData)
{
    // Six rows hold four different codes, one repeated, and a null. The picture therefore shows
    // how the list of codes treats a double and a missing value.
    test::SqliteFixture states{"CREATE TABLE states(code TEXT, name TEXT);"
                               "INSERT INTO states VALUES ('NV', 'Nevada'), ('ID', 'Idaho'), ('CA', 'California'),"
                               " ('ID', 'Idaho'), ('UT', 'Utah'), (NULL, 'Unknown');"};
    test::TestReport report;
    addSqliteTable(report.definition(), states, L"states");
    driver.startOnNextDialog();
    look(driver, L"browse-data-paste", [](HWND window) {
        // The row is chosen and the dialog told of it by hand, as the message that selects sends
        // no notification.
        SendDlgItemMessageW(window, browseDataList, LB_SETCURSEL, 2, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(browseDataList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, browseDataList)));
    });
    ValueBytes chosen;
    // This call collects the values and runs the dialog itself, with a place for the chosen value.
    // The second part of the test takes the two steps separately and makes the dialog directly.
    browseFieldData(nullptr, report.fields(), report.column(L"states.name"), &chosen);

    ValueListItems values;
    const RDFieldDefinition& code = report.column(L"states.code");
    // The values must have been read before the dialog is made, as it is given the list; if the
    // reading fails there is nothing to show and the test stops.
    ASSERT_TRUE(collectFieldValues(nullptr, report.fields(), code, {.displayText = true}, values));
    int first = 0;
    VBrowseDataDialog choose(nullptr, code, values, first);
    DialogDriver chooseDriver;
    chooseDriver.startOnNextDialog();
    look(chooseDriver, L"browse-data");
    choose.doModal();
}

TEST_F(LookDialogs, ChooseField)
{
    test::SqliteFixture states{"CREATE TABLE states(code TEXT, name TEXT, area NUMERIC);"};
    test::TestReport report;
    addSqliteTable(report.definition(), states, L"states");
    report.addFormula(L"Density", L"{states.area} / 2");
    driver.startOnNextDialog();
    look(driver, L"choose-field", [](HWND window) {
        HWND tree = GetDlgItem(window, chooseFieldTree);
        HTREEITEM last = TreeView_GetRoot(tree);
        // The loop walks the top-level items and ends with last on the final one, here the branch
        // whose child is a table with its columns.
        for (HTREEITEM next = last; next; next = TreeView_GetNextSibling(tree, next))
            last = next;
        // The branches are opened from the top down, each before a child of it is asked for. The
        // last line goes two levels below the last root, to the first column of the first table,
        // and selects it.
        TreeView_Expand(tree, TreeView_GetRoot(tree), TVE_EXPAND);
        TreeView_Expand(tree, last, TVE_EXPAND);
        TreeView_Expand(tree, TreeView_GetChild(tree, last), TVE_EXPAND);
        TreeView_SelectItem(tree, TreeView_GetChild(tree, TreeView_GetChild(tree, last)));
    });
    static_cast<void>(chooseField(nullptr, report.definition()));
}

TEST_F(LookDialogs, EnterFieldName)
{
    test::TestReport report;
    // The rename form is given the present name to show, while the expert's form starts empty and
    // gets its name from the step.
    VEnterFieldNameDialog rename(report.fields(), FieldKind::formula, L"Discount", nullptr);
    driver.startOnNextDialog();
    look(driver, L"enter-field-name");
    rename.doModal();
    VEnterFieldNameExpertDialog expert(report.fields(), FieldKind::formula, enterFieldNameExpertTemplate, nullptr);
    DialogDriver expertDriver;
    expertDriver.startOnNextDialog();
    look(expertDriver, L"enter-field-name-expert", [](HWND window) { SetDlgItemTextW(window, fieldNameEdit, L"Tax"); });
    expert.doModal();
}

TEST_F(LookDialogs, FindText)
{
    // The dialog needs something that can search. The two functions do nothing, because the
    // picture ends in Cancel and no search is started.
    struct Unsearched final : TextFinder
    {
        void findNext(std::wstring_view, bool, bool, bool) override {}
        void markAll(std::wstring_view, bool, bool) override {}
    } finder;
    RDTextSearchState& settings = RDTextSearchState::shared();
    // The settings are shared by the whole process. exchange puts in two sample terms and hands
    // back the old history, which is restored after the picture so that later tests do not find
    // the samples.
    const std::vector<std::wstring> kept = std::exchange(settings.history, {L"Discount", L"Grand Total"});
    VFindTextDialog find(finder, nullptr);
    driver.startOnNextDialog();
    look(driver, L"find-text");
    find.doModal();
    settings.history = kept;
}

TEST_F(LookDialogs, AddCommand)
{
    VAddCommandDialog command(nullptr, AddCommandMode::add, false);
    // The {?Region} in the text and the parameter added next have the same name, so the list
    // beside the command agrees with the command.
    command.setSqlText(L"SELECT id, amount\nFROM orders\nWHERE region = {?Region}");
    command.parameters().push_back(std::make_unique<CommandParameter>(CommandParameter{.name = L"Region"}));
    driver.startOnNextDialog();
    look(driver, L"add-command");
    command.doModal();

    VCommandParameterDialog parameter(nullptr);
    // The second dialog is filled from a parameter made on the spot, independent of the command
    // above, whose parameter has only a name.
    parameter.fillFrom(CommandParameter{.valueType = ValueType::string, .name = L"Region", .prompt = L"Which region?"});
    DialogDriver parameterDriver;
    parameterDriver.startOnNextDialog();
    look(parameterDriver, L"command-parameter");
    parameter.doModal();
}

TEST_F(LookDialogs, QueryBuilder)
{
    // Held for the whole test, because the connection text and the call for the builder are both
    // made under it.
    const test::QueryBuilderNaming naming;
    const test::SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC);"};
    QEPropertyBagRef connection;
    ASSERT_EQ(QEPropertyBagRef::create(test::QueryBuilderNaming::connectionTextOf(data.path()), connection),
              Status::ok);
    QueryBuilderCall call;
    // This fills in what the call needs: the builder, the number of its function and the
    // arguments. The test stops if the preparation fails, since the fields used below would then
    // not be set.
    ASSERT_TRUE(prepareQueryBuilder(connection, L"SELECT id, amount\r\nFROM orders\r\nWHERE amount > 10", call));
    driver.startOnNextDialog();
    look(driver, L"query-builder");
    Variant answer;
    // The builder is called the way its COM interface offers, through Invoke, and this call is
    // what opens the dialog and waits for it. S_FALSE is the answer to Cancel; S_OK would mean
    // that a query was accepted.
    EXPECT_EQ(
        call.builder->Invoke(call.function, IID_NULL, 0, DISPATCH_METHOD, &call.arguments, &answer, nullptr, nullptr),
        S_FALSE);
}

TEST_F(LookDialogs, UpdateLinks)
{
    VLinkUpdateDialog progress(nullptr);
    ASSERT_TRUE(progress.create());
    SetWindowPos(progress.handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // The position is given as a count and a total, two links of five, and is set before the
    // window is left to paint.
    progress.setPosition(2, 5);
    letItPaint();
    test::capture(progress.handle(), L"update-links");
    progress.destroy();
}

TEST_F(LookDialogs, PrintingRecords)
{
    test::TestReport report;
    // The dialog has to be given a print sink, but nothing is printed: its texts are set by hand
    // below.
    DSPrintSink sink(nullptr, nullptr, *report.document);
    VPrintingRecordsDialog progress(nullptr, sink);
    ASSERT_TRUE(progress.create());
    SetWindowPos(progress.handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Whole texts are handed over, label and number together, so the sample holds "Page 12" and
    // "Copy:  2" as they are to appear.
    progress.setPageText(L"Printing Page 12");
    progress.setCopyText(L"Copy:  2");
    letItPaint();
    test::capture(progress.handle(), L"printing-records");
    progress.destroy();
}

TEST_F(LookDialogs, YesYesToAllNo)
{
    const wchar_t message[] = L"Are you sure you want to delete custom function \"Tax\"?\n\nDeleting repository custom "
                              L"functions cannot be undone and will affect the behavior of dependent objects.";
    // The same question is shown twice, and just the last argument differs: true gives the form
    // for several deletions with its extra button, false the plain one.
    VYesYesToAllNoDialog several(nullptr, L"Delete custom function \"Tax\"?", message, true);
    look(driver, L"yes-yes-to-all-no");
    driver.startOnNextDialog();
    several.doModal();

    DialogDriver single;
    VYesYesToAllNoDialog one(nullptr, L"Delete custom function \"Tax\"?", message, false);
    look(single, L"yes-no");
    single.startOnNextDialog();
    one.doModal();
}

TEST_F(LookDialogs, AddToRepository)
{
    const std::vector<std::wstring> names{L"Sales", L"Finance", L"Shared functions"};
    // Of the three names just "Shared functions" starts with "Sh", so the picture shows the dialog
    // with a beginning that fits one of its names.
    VAddToRepositoryDialog choose(nullptr, L"Sh", names);
    look(driver, L"add-to-repository");
    driver.startOnNextDialog();
    choose.doModal();
}

TEST_F(LookDialogs, ExtractCustomFunction)
{
    const test::SqliteFixture data("CREATE TABLE orders(id INTEGER, amount NUMERIC, quantity INTEGER);");
    test::TestReport report;
    test::addSqliteTable(report.definition(), data, L"orders");
    // Two formulas for the two cases: Net reads two fields and can become a function with
    // arguments, while Shipping uses a shared variable and gives the picture of a refusal.
    report.addFormula(L"Net",
                      L"// the amount of a line, less the discount\r\n{orders.amount} * {orders.quantity} * 0.9");
    report.addFormula(L"Shipping", L"shared numberVar weight := weight + {orders.quantity}");
    look(driver, L"extract-custom-function",
         [](HWND dialog) { DialogDriver::setText(dialog, extractSummaryEdit, L"The net amount of an order line."); });
    DialogDriver shared;
    look(shared, L"extract-custom-function-refused", [](HWND dialog) {
        HWND tree = GetDlgItem(dialog, extractFormulaTree);
        // This selects the second child of the first root. Net comes before Shipping both by the
        // order of adding and by the alphabet, so the second is Shipping; a further formula above
        // could change that.
        TreeView_SelectItem(tree, TreeView_GetNextSibling(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree))));
    });
    driver.startOnNextDialog();
    VExtractCustomFunctionDialog::run(*report.document, L"NetAmount", nullptr);
    shared.startOnNextDialog();
    VExtractCustomFunctionDialog::run(*report.document, L"Weight", nullptr);
}

TEST_F(LookDialogs, SupplyValue)
{
    // A range needs two values, so the step below fills both edits, 10 and 250.
    VSupplyValueDialog range(FormulaType::numberRange, nullptr, L"Enter Constant Value", L"The amounts of the lines.",
                             false, false, false, nullptr);
    look(driver, L"supply-value-range", [](HWND dialog) {
        DialogDriver::setText(dialog, supplyValueFirstEdit, L"10");
        DialogDriver::setText(dialog, supplyValueSecondEdit, L"250");
    });
    driver.startOnNextDialog();
    range.doModal();

    FLValue days;
    // The value is made an array before its items are added. The items are two moments at half
    // past nine, on 3 and 17 May 2026; 9:30 is 34200 seconds into the day.
    days.setArray(FormulaType::dateTimeArray);
    for (const int day : {3, 17}) {
        FLValue item;
        item.setDateTime(dateToDayNumber(2026, 5, day), timeToSecondOfDay(9, 30, 0));
        days.items().push_back(item);
    }
    // The two dialogs below receive a pointer to this value, so it has to live until the second
    // one has closed. One shows it for editing, the other only for reading.
    const FormulaExpertValue initial(days);
    DialogDriver array;
    VSupplyValueDialog dates(FormulaType::dateTimeArray, &initial, L"Enter Constant Value",
                             L"The moments to report on.", false, true, false, nullptr);
    look(array, L"supply-value-date-time-array");
    array.startOnNextDialog();
    dates.doModal();

    DialogDriver shown;
    VSupplyValueDialog readOnly(FormulaType::dateTimeArray, &initial, L"Default Values", L"The moments to report on.",
                                false, false, true, nullptr);
    look(shown, L"supply-value-read-only");
    shown.startOnNextDialog();
    readOnly.doModal();
}

TEST_F(LookDialogs, CustomFunctionProperties)
{
    test::TestReport report;
    // A second function beside the one shown, there for its category: the properties dialog can
    // then be seen with a category that is already in use.
    RDCustomFunctionFieldDefinition& rate = report.fields().addCustomFunction(L"Rate");
    // The information is changed in a copy and takes effect with setInfo; without that call the
    // function would keep what it had.
    RDCustomFunctionInfo rateInfo = rate.getInfo();
    rateInfo.category = L"Finance/Tax";
    rate.setInfo(rateInfo);
    RDCustomFunctionFieldDefinition& net = report.fields().addCustomFunction(L"NetAmount");
    report->setCustomFunctionText(net, L"Function (numberVar amount, numberVar discount) amount * (1 - discount)",
                                  FormulaSyntax::zentyrScript);
    RDCustomFunctionInfo info = net.getInfo();
    info.author = L"Ann Lee";
    info.summary = L"The amount of a line\nafter its discount.";
    info.helpText = L"Gives the amount less the discount, a share between 0 and 1.";
    // The entries follow the function's parameters in their order: amount without a default and
    // discount with two, 0.05 and 0.1.
    info.arguments = {{L"The line's amount", {}}, {L"The share taken off", {L"0.05", L"0.1"}}};
    net.setInfo(info);
    look(driver, L"custom-function-properties");
    driver.startOnNextDialog();
    VCustomFunctionPropertiesDialog::showModal(net, nullptr, true);

    DialogDriver help;
    VCustomFunctionHelpTextDialog text(L"NetAmount", L"Gives the amount less the discount, a share between 0 and 1.",
                                       false, nullptr);
    look(help, L"custom-function-help-text");
    help.startOnNextDialog();
    text.doModal();
}

TEST_F(LookDialogs, FormulaWorkshop)
{
    test::TestReport report;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"// a tenth of the amount\r\n{Orders.Amount} * 0.1");
    test::WorkshopDriver workshop;
    // A step that does nothing and just waits: the picture steps come after it, so the workshop is
    // not taken before its editor is there.
    workshop.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; }, [](HWND) {});
    look(workshop, L"formula-workshop");
    workshop.startOnNextWorkshop();
    VFormulaEditorRequest request(&tax, &report.fields(), nullptr);
    // This call opens the workshop and returns when it has closed. The driver must have been told
    // of the next workshop before it.
    editFormulaInWorkshop(request);

    // Its editors' Find dialog, over the workshop.
    test::WorkshopDriver again;
    DialogDriver find;
    again.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                   [&](HWND frame) {
                       // The Find dialog opens over the workshop and has its own driver, whose
                       // steps are queued and waiting before the command is given to the frame.
                       look(find, L"workshop-find");
                       find.startOnNextDialog();
                       test::WorkshopDriver::command(frame, editorFindCommand);
                   });
    // The system gives its dialogs the class #32770. As long as one titled Find exists the
    // workshop may not be closed, since the dialog belongs over it. The closing is posted, so the
    // step is finished before the frame goes.
    again.thenWhen([](HWND) { return FindWindowW(L"#32770", L"Find") == nullptr; },
                   [](HWND frame) { PostMessageW(frame, WM_CLOSE, 0, 0); });
    again.startOnNextWorkshop();
    editFormulaInWorkshop(request);
}

TEST_F(LookDialogs, WorkshopFormulaExpert)
{
    test::TestReport report;
    // The function has a second, optional argument, whose default of 2 stands in the code and in
    // the summary. The formula calls it with the first argument alone.
    RDCustomFunctionFieldDefinition& scale = report.fields().addCustomFunction(L"Scale");
    RDCustomFunctionInfo info = scale.getInfo();
    info.summary = L"Scales a number by a factor, two unless told otherwise.";
    info.arguments = {{L"The number to scale", {}}, {L"How many times the number", {}}};
    scale.setInfo(info);
    report->setCustomFunctionText(scale, L"function (numberVar n, optional numberVar by := 2) n * by",
                                  FormulaSyntax::zentyrScript);
    // The formula is nothing but a call of the custom function, the form that the expert can show;
    // the wait below expects the expert and not the text editor.
    RDFormulaFieldDefinition& scaled = report.addFormula(L"Scaled", L"Scale ({Orders.Amount})");
    report.placeField(report.detail(), report.column(L"Orders.Amount"));
    test::WorkshopDriver workshop;
    // The frame is tested before its pane, because the condition is also asked before the workshop
    // exists.
    workshop.thenWhen([](HWND) { return ui::currentWorkshopFrame() && ui::currentWorkshopFrame()->pane().expert(); },
                      [](HWND) {});
    look(workshop, L"workshop-formula-expert");
    workshop.startOnNextWorkshop();
    VFormulaEditorRequest request(&scaled, &report.fields(), nullptr);
    editFormulaInWorkshop(request);

    // A custom function's properties, in the pane's place.
    test::WorkshopDriver properties;
    // The function opens in the text editor. Once that is there, the command changes the pane over
    // to the properties, and the following wait holds the picture back until they are shown.
    properties.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                        [](HWND frame) { test::WorkshopDriver::command(frame, workshopPropertyDisplayCommand); });
    properties.thenWhen(
        [](HWND) { return ui::currentWorkshopFrame() && ui::currentWorkshopFrame()->pane().properties(); },
        [](HWND) {});
    look(properties, L"workshop-function-properties");
    properties.startOnNextWorkshop();
    // This request is for the function itself, not for a formula that uses it, so the workshop
    // opens on the function's own text.
    VFormulaEditorRequest function(&scale, &report.fields(), nullptr);
    editFormulaInWorkshop(function);
}

TEST_F(LookDialogs, WorkshopCompletionList)
{
    test::TestReport report;
    RDFormulaFieldDefinition& words = report.addFormula(L"Words", L"");
    test::WorkshopDriver workshop;
    DialogDriver list;
    // An empty formula opens in the formula expert: it goes over to the text editor first.
    workshop.thenWhen(test::WorkshopDriver::textEditorShown, [&](HWND frame) {
        look(list, L"workshop-completion");
        list.startOnNextDialog();
        // The two letters are the beginning that the list completes. The list's driver has to be
        // waiting first, because the command opens the list.
        test::WorkshopDriver::type(L"to");
        test::WorkshopDriver::command(frame, editorCompleteWordCommand);
    });
    // Its picture taken, the list closes with Cancel; then the workshop.
    workshop.thenWhen(
        [&](HWND) {
            // Two things must hold before the workshop is closed: the list's driver has run a
            // step, and the list is gone. The count is needed because the list is also missing
            // before it has opened; without it this step could close the workshop too early.
            VCompletionList* shown = test::WorkshopDriver::editor()->completionList();
            return list.stepsRun() > 0 && (!shown || !shown->handle());
        },
        [&](HWND frame) {
            // The typed letters have changed the formula, so closing asks whether to keep it. The
            // answer No is laid ready before the close message is posted, and the formula stays
            // empty.
            user.willPress(IDNO);
            PostMessageW(frame, WM_CLOSE, 0, 0);
        });
    workshop.startOnNextWorkshop();
    VFormulaEditorRequest request(&words, &report.fields(), nullptr);
    editFormulaInWorkshop(request);
}

TEST_F(LookDialogs, NewFormattingFormula)
{
    test::TestReport report;
    // The dialog asks for a formula of a particular object, so a field has to be placed on the
    // report first. The reference stays good, as the report outlives the dialog.
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    VNewFormattingFormulaDialog ask(nullptr, {.object = &amount}, {});
    look(driver, L"new-formatting-formula");
    driver.startOnNextDialog();
    ask.doModal();
}

TEST_F(LookDialogs, LayoutOptions)
{
    VLayoutOptionsPage page(HostMode::developmentDesigner);
    // The page is filled from newly made options, not from stored ones, so the picture shows the
    // built-in defaults whatever was set before.
    page.loadFromOptions(ReportViewOptions(), NewObjectOptions());
    CSPropertySheet sheet(L"Options", nullptr);
    // The sheet is given the page by reference. The page is declared first and so is destroyed
    // after the sheet, and it is loaded before the sheet makes its window. The tests of the other
    // option pages keep the same order.
    sheet.addPage(page);
    driver.startOnNextDialog();
    look(driver, L"layout-options");
    sheet.doModal();
}

TEST_F(LookDialogs, ReportingOptions)
{
    VReportingOptionsPage page;
    // This page reads its settings itself, as the fonts page in the next test does, while the
    // layout page above is handed them.
    page.load();
    CSPropertySheet sheet(L"Options", nullptr);
    sheet.addPage(page);
    driver.startOnNextDialog();
    look(driver, L"reporting-options");
    sheet.doModal();
}

TEST_F(LookDialogs, DefaultFonts)
{
    VDefaultFontsPage page;
    // Loaded before the sheet opens, so the page's controls find the fonts when they are made.
    page.loadFromOptions();
    CSPropertySheet sheet(L"Options", nullptr);
    sheet.addPage(page);
    driver.startOnNextDialog();
    look(driver, L"default-fonts");
    sheet.doModal();
}

TEST_F(LookDialogs, DataSourceDefaults)
{
    DatabaseOptions options;
    // A sample folder for the picture. It is shown as text, and the test creates no such folder.
    options.dataDirectory = L"C:\\Reports\\Data";
    VDataSourceDefaultsPage page;
    page.load(options);
    CSPropertySheet sheet(L"Options", nullptr);
    sheet.addPage(page);
    driver.startOnNextDialog();
    look(driver, L"data-source-defaults");
    sheet.doModal();
}

// The whole sheet, on its Database page, with the tabs of all seven pages.
TEST_F(LookDialogs, OptionsSheet)
{
    VOptionsSheet sheet(nullptr);
    driver.startOnNextDialog();
    // Pages are counted from nought, so 1 is the second tab. The change is made in the step,
    // because the sheet has no window to tell before it runs.
    look(driver, L"options-sheet", [](HWND window) { PropSheet_SetCurSel(window, nullptr, 1); });
    sheet.run();
}

// The sheet on its Editors page: the formula editor's font, tab size and colours, with the sample in the editor's font.
TEST_F(LookDialogs, EditorsOptionsPage)
{
    VOptionsSheet sheet(nullptr);
    driver.startOnNextDialog();
    // The third tab, by the same count. The sheet is new, as the one of the test before was closed
    // with its picture.
    look(driver, L"editors-options", [](HWND window) { PropSheet_SetCurSel(window, nullptr, 2); });
    sheet.run();
}

/// Image buttons of three layouts, a drop-down button, a list that scrolls to its widest field and a tracker.
class ButtonsDialog : public Dialog
{
public:
    ButtonsDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}
    CSImageButton left, above, alone;
    CSDropDownButton dropDown{0, L"DROPDOWNARROW"};
    CSExtentListBox list;

protected:
    BOOL onInitDialog() override
    {
        // The buttons already exist in the template; attach ties each object to the one with its
        // id, 611 to 614, the same numbers that the test gives to the form.
        EXPECT_TRUE(left.attach(611, handle()));
        EXPECT_TRUE(above.attach(612, handle()));
        EXPECT_TRUE(alone.attach(613, handle()));
        EXPECT_TRUE(dropDown.attach(614, handle()));
        // Made a toggle and then checked, so that one of the image buttons is seen in its pressed
        // state.
        alone.setToggle(true);
        alone.setChecked(true);
        // The list is taken over before its strings come in, so that the control sees each one and
        // can scroll as far as the longest, here the customer's name and address.
        EXPECT_EQ(list.subclassItem(handle(), 615), Status::ok);
        for (const wchar_t* item : {L"Orders.Amount", L"Customers.Customer name and the whole of the address"})
            SendDlgItemMessageW(handle(), 615, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_driver.start(handle());
        return TRUE;
    }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_PAINT) {
            // The ordinary painting runs first. It also marks the window as painted; without that
            // WM_PAINT would be sent again and again. The tracker is drawn afterwards, on top of
            // the background.
            result = defaultProcessing();
            const WindowDc dc(handle());
            // In dialog units again, in the room that the form leaves free: the list ends at 88
            // and the buttons begin at 129, and the tracker lies between 95 and 122.
            RECT place{130, 95, 240, 122};
            MapDialogRect(handle(), &place);
            CSRectTracker(place, TrackerStyle::dottedLine | TrackerStyle::resizeOutside | TrackerStyle::hatchInside,
                          defaultTrackerColour, defaultTrackerColour)
                .draw(dc.get());
            // The message counts as handled with the result of the default painting. Passing it on
            // would paint the background over the tracker.
            return true;
        }
        return Dialog::handleMessage(message, wParam, lParam, result);
    }

private:
    DialogDriver& m_driver;
};

TEST_F(LookDialogs, ImageButtons)
{
    // A picture is named by "#" and its resource number, so the button's text can carry it.
    const std::wstring picture = L"#" + std::to_wstring(exportListPicture);
    DialogTemplate form(L"Image Buttons", 254, 150);
    // The caption of an image button has three parts with semicolons between them: the layout, the
    // picture and the text. The last two buttons have an empty text, but they keep the semicolon
    // before it.
    const auto button = [&](int id, const std::wstring& text, short x, short y, short cx, short cy) {
        form.add({ControlClass::button, id, text, x, y, cx, cy, static_cast<DWORD>(WS_TABSTOP | BS_PUSHBUTTON)});
    };
    button(611, L"LZI;" + picture + L";&Print", 7, 7, 80, 20);
    button(612, L"TI;" + picture + L";Pre&view", 7, 32, 80, 30);
    button(613, L"ZI;" + picture + L";", 7, 67, 40, 20);
    button(614, L"ZI;" + picture + L";", 7, 92, 40, 20);
    form.label(0, L"&Fields:", 130, 7, 60);
    form.add({ControlClass::listBox, 615, L"", 130, 18, 117, 70,
              static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY)});
    form.button(IDOK, L"OK", 143, 129, true).button(IDCANCEL, L"Cancel", 197, 129);
    ButtonsDialog dialog(form.get(), driver);
    look(driver, L"image-buttons");
    dialog.doModal();
}

TEST_F(LookDialogs, FileDialog)
{
    const SampleFolder folder(L"Reports");
    // The files are empty, because the dialog shows just their names. The handle is a temporary
    // that closes at the end of the statement, so the folder can be removed later.
    for (const wchar_t* name : {L"Orders.rpt", L"Sales by region.rpt"})
        KernelHandle(CreateFileW(folder.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // The filter is written in pairs of a text and a pattern with bars between them, and two bars
    // end it.
    CSFileDialog open(true, L"rpt", L"", OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt|All Files (*.*)|*.*||", nullptr,
                      FilePlace::withoutWebFolders);
    // The structure keeps just a pointer. It points into the folder's own string, since path()
    // returns a reference, and the folder is declared before the dialog and outlives it.
    open.structure().lpstrInitialDir = folder.path().c_str();
    open.m_checkBoxCaption = L"&Refresh the data";
    open.m_showCheckBox = true;
    driver.startOnNextDialog();
    // The command is posted to the frame, so it is handled by the dialog's own loop after the step
    // has returned.
    look(driver, L"file-open", [](HWND frame) { PostMessageW(frame, WM_COMMAND, 10000, 0); });
    open.doModal();
}

TEST_F(LookDialogs, FileDialogSaveAndNetwork)
{
    const SampleFolder folder(L"Reports");
    KernelHandle(CreateFileW(folder.file(L"Orders.rpt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // The proposed name Sales.rpt is not in the folder, which holds Orders.rpt, so the dialog has
    // a new file and an existing one to show.
    CSFileDialog save(false, L"rpt", L"Sales.rpt", OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt||", nullptr,
                      FilePlace::all);
    save.structure().lpstrInitialDir = folder.path().c_str();
    driver.startOnNextDialog();
    look(driver, L"file-save");
    save.doModal();

    CSFileDialog network(true, L"rpt", L"", OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt||", nullptr, FilePlace::all);
    network.structure().lpstrInitialDir = folder.path().c_str();
    DialogDriver networkDriver;
    networkDriver.startOnNextDialog();
    // The Web Folders place, where the machine offers it.
    networkDriver.then(
        [&](HWND frame) { PostMessageW(frame, WM_COMMAND, 10006, reinterpret_cast<LPARAM>(network.placesBar())); });
    look(networkDriver, L"file-network");
    network.doModal();
}

TEST_F(LookDialogs, FolderBrowser)
{
    const SampleFolder folder(L"Sales");
    const std::wstring start = folder.file(L"Data");
    // The folder that the browser is to open at has to exist, so it is made inside the sample
    // folder and goes away with it.
    CreateDirectoryW(start.c_str(), nullptr);
    CSFolderBrowser browser(start, L"Choose the folder of the data files", nullptr);
    driver.startOnNextDialog();
    look(driver, L"folder-browser");
    browser.browse();
}

TEST_F(LookDialogs, SubreportLinks)
{
    // Over the test's own columns: this prefix has no database drivers.
    test::TestReport report;
    report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    // The subreport gets the same test columns as the main report, and it gets them before
    // initialise, so that Orders.Customer can be found on both sides of the link.
    subreport.setFieldDatabase(&report.database);
    ASSERT_EQ(subreport.initialise(), Status::ok);
    ASSERT_EQ(sub.createFormulaInterface(), Status::ok);
    sub.setReportName(L"Order details");
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    // The object on the main report knows its subreport by the document's number, so the
    // subdocument has to be added before the object is made.
    RDSubreportObject& object = report.place(
        std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
        report.detail());
    // A new subreport object has no holder for links here until this call; getLinks() is used to
    // add one below.
    object.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    // The parameter belongs to the subreport and is marked as made for a link. Its name is the
    // linked field's with Pm- in front.
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_EQ(subreport.getFieldManager()->addPromptingVarField(
                  L"Pm-Orders.Customer", {.valueType = ValueType::string, .madeForLink = 1}, parameter),
              Status::ok);
    RDDatabaseFieldDefinition* customer = nullptr;
    ASSERT_EQ(subreport.getFieldManager()->findDatabaseField(L"Orders.Customer", customer), Status::ok);
    // A link has three parts: the subreport's parameter, the main report's field that supplies it,
    // and the subreport's own field that is compared with it. The two fields have the same name
    // but come from the two different reports.
    object.getLinks()->addLink(parameter, &report.column(L"Orders.Customer"), customer);

    driver.startOnNextDialog();
    look(driver, L"subreport-links", [](HWND dialog) {
        HWND tree = GetDlgItem(dialog, linksAvailableFields);
        for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root))
            TreeView_Expand(tree, root, TVE_EXPAND);
    });
    std::unique_ptr<CSCommandGroup> links;
    // Cancel counts as Status::ok here, unlike in runSectionExpert further down, which answers
    // userCancelled. The command group would hold the changes, and the test does not run it.
    EXPECT_EQ(showLinksDialog(nullptr, report.definition(), &object, links), Status::ok);
}

TEST_F(LookDialogs, InsertSubreport)
{
    test::TestReport report;
    driver.startOnNextDialog();
    look(driver, L"insert-subreport", [](HWND sheet) {
        // The pages are child windows of the sheet and hidden ones may stay there, so the page
        // wanted is the visible child that has the name field.
        for (HWND page = GetWindow(sheet, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
            if (IsWindowVisible(page) && GetDlgItem(page, insertNewName))
                SetDlgItemTextW(page, insertNewName, L"Order lines");
    });
    InsertSubreportChoice choice;
    EXPECT_EQ(runInsertSubreportSheet(nullptr, *report.document, choice), Status::ok);
}

TEST_F(LookDialogs, InsertSubreportLinkTab)
{
    // Over SQLite tables: the subreport is opened from its file, which a report over the test's own columns is not.
    const test::SqliteFixture data{test::ordersAndLinesSql};
    test::TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.name"));
    const SampleFolder folder(L"Reports");
    const std::wstring file = folder.file(L"Order lines.rpt");
    {
        // The subreport is saved in a block of its own, so that its document is gone when the
        // sheet opens the file.
        test::TestReport lines;
        addSqliteTable(lines.definition(), data, L"lines");
        lines.placeField(lines.detail(), lines.column(L"lines.item"));
        ASSERT_EQ(lines.document->saveDocument(file, SaveKind::copy), Status::ok);
    }
    driver.startOnNextDialog();
    driver.then([&](HWND sheet) {
        for (HWND page = GetWindow(sheet, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
            if (IsWindowVisible(page) && GetDlgItem(page, insertFileName)) {
                // CheckDlgButton moves the marks without telling the page, so both buttons are set
                // by hand, one off and the other on. The click after them is what lets the page
                // learn of the choice.
                CheckDlgButton(page, insertFromWizard, BST_UNCHECKED);
                CheckDlgButton(page, insertFromFile, BST_CHECKED);
                DialogDriver::click(page, insertFromFile);
            }
    });
    // The file name goes in with the next step, after the page has dealt with the choice of a
    // file.
    driver.then([&](HWND sheet) {
        for (HWND page = GetWindow(sheet, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
            if (IsWindowVisible(page) && GetDlgItem(page, insertFileName))
                SetDlgItemTextW(page, insertFileName, file.c_str());
        // Unlike TabCtrl_SetCurSel, which changes the tab silently, SetCurFocus makes the tab
        // control send its notifications. The sheet therefore checks the page and turns to the
        // Link tab as it would for a user.
        TabCtrl_SetCurFocus(GetDlgItem(sheet, insertTabs), 1);
    });
    // A link chosen, so that the page shows the parameter and the subreport's field of it.
    bool linked = false;
    driver.then([&](HWND sheet) {
        HWND tree = GetDlgItem(test::shownPage(sheet), linksAvailableFields);
        // Read from the inside out: the branch Database Fields:, in it the table orders, in that
        // the column id.
        HTREEITEM id = test::childNamed(
            tree, test::childNamed(tree, test::childNamed(tree, nullptr, L"Database Fields:"), L"orders"), L"id");
        // The result is carried out of the step and checked at the end, so a field that was not
        // found is told apart from a picture that merely lacks the link.
        linked = id != nullptr;
        TreeView_SelectItem(tree, id);
    });
    // The button is pressed in a step of its own, when the page has taken in the selection.
    driver.then([](HWND sheet) { DialogDriver::click(test::shownPage(sheet), linksAddField); });
    look(driver, L"insert-subreport-link", [](HWND sheet) {
        HWND page = test::shownPage(sheet);
        // The combo box is set to the subreport's column order_id and the page is told by hand,
        // since the message brings no notification. Without that the page would still work with
        // its former choice.
        SendDlgItemMessageW(page, linksSelectCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(L"order_id"));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(linksSelectCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, linksSelectCombo)));
    });
    InsertSubreportChoice choice;
    EXPECT_EQ(runInsertSubreportSheet(nullptr, *report.document, choice), Status::ok);
    // A sheet that refuses to turn to the Link tab says so in a message, which the fixture's user
    // keeps; an empty list means that the tab was reached.
    EXPECT_TRUE(user.messages.empty()) << "the sheet refused the Link tab";
    EXPECT_TRUE(linked) << "the field to link to was found";
}

TEST_F(LookDialogs, SubreportFormat)
{
    test::TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    ASSERT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
    sub.setReportName(L"Order details");
    // The subreport is given a source file, so that the sheet has a location to show; the file
    // itself is not needed for the picture.
    sub.sourceRef().setLocation(L"C:\\reports\\details.rpt");
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    RDSubreportObject& object = report.place(
        std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
        report.detail());
    object.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    // On demand is switched on so that the sheet opens with that choice made.
    object.setOnDemand(true);
    std::unique_ptr<CSCommand> command;
    driver.startOnNextDialog();
    look(driver, L"subreport-format");
    EXPECT_EQ(runSubreportFormatSheet(nullptr, object, command), Status::ok);
    // The fixture's driver is used again: its first steps are finished, and it has to be told anew
    // to wait for a dialog. The second sheet turns to its second page before the picture.
    driver.startOnNextDialog();
    look(driver, L"subreport-format-font", [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    EXPECT_EQ(runSubreportFormatSheet(nullptr, object, command), Status::ok);
}

TEST_F(LookDialogs, QueryFile)
{
    // An older report's query file that is no longer where the report says.
    QueryFileDialog dialog(nullptr, L"C:\\Reports\\Queries\\Sales by region.qry", true);
    driver.startOnNextDialog();
    look(driver, L"query-file");
    dialog.doModal();
}

TEST_F(LookDialogs, LogonSheet)
{
    using test::numberInfo;
    // Short helpers for the table below: kind gives a record its control and choices gives it a
    // list of texts to choose from.
    const auto kind = [](std::uint32_t code) { return numberInfo(L"PropInfo_UiControlType", code); };
    const auto choices = [](std::initializer_list<const wchar_t*> texts) {
        std::vector<Variant> all;
        for (const wchar_t* text : texts)
            all.emplace_back(text);
        return test::Record{.name = L"PropInfo_ListValues", .value = test::textList(all)};
    };
    // The sample has two ordinary pages and the advanced one, which makes three pictures. A
    // caption, where one is given, stands on the page in place of the record's name, so UserId
    // reads "User ID".
    test::ScriptedLogonSource source({
        test::caption(L"ODBC Logon Properties"),
        test::tabPage(
            L"Connection",
            {{.name = L"PreQEServerName", .value = Variant(L"Sales"), .caption = L"Data source"},
             {.name = L"UserId", .value = Variant(L"clerk"), .caption = L"User ID"},
             {.name = L"Password", .value = Variant(L""), .flags = LogonFlag::password},
             {.name = L"Database", .value = Variant(L"orders"), .info = {kind(5), choices({L"orders", L"archive"})}},
             {.name = L"Trusted",
              .type = QEValueType::boolean,
              .value = Variant(true),
              .caption = L"Trusted connection"},
             {.name = L"Folder", .value = Variant(L"C:\\data"), .info = {kind(9)}, .caption = L"Data folder"},
             {.name = L"Test", .info = {kind(10)}, .caption = L"Test the connection"}}),
        test::tabPage(L"Files", {{.name = L"Dialect",
                                  .value = Variant(L"ANSI"),
                                  .info = {kind(3), choices({L"ANSI", L"Native", L"Legacy"})}},
                                 {.name = L"Data File", .value = Variant(L"C:\\data\\sales.db"), .info = {kind(7)}},
                                 {.name = L"Shared",
                                  .type = QEValueType::boolean,
                                  .value = Variant(false),
                                  .info = {kind(12)},
                                  .caption = L"Open shared"}}),
        test::advancedPage({{.name = L"Timeout", .value = Variant(L"30")},
                            {.name = L"Key", .value = Variant(L"k"), .flags = LogonFlag::password},
                            {.name = L"Charset", .value = Variant(L"utf8")}}),
    });
    DbLogonSheet sheet(&source, L"");
    driver.startOnNextDialog();
    driver.then([](HWND window) { SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE); });
    // Three pictures are taken of one open sheet, which look cannot do as it closes the window
    // after the first. For each page ten empty steps let it paint, then it is captured and Next is
    // pressed: 33 steps, with one before them and the Cancel after.
    for (const wchar_t* name : {L"logon-sheet", L"logon-sheet-files", L"logon-advanced"}) {
        for (int tick = 0; tick < 10; ++tick)
            driver.then([](HWND) {});
        driver.then([name](HWND window) {
            test::capture(window, name);
            // The press is posted, so the page turns after this step; the empty steps of the next
            // round give it time. On the last page there is no further one, and Cancel follows.
            PropSheet_PressButton(window, PSBTN_NEXT);
        });
    }
    driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
    sheet.doModal();
}

TEST_F(LookDialogs, EditPropertyValue)
{
    // The dialog is opened without the logon sheet and its advanced page, from the name and value
    // that they would hand to it.
    DbLogonAdvancePageEditValueDialog dialog(L"Timeout", L"30", 0, true);
    driver.startOnNextDialog();
    look(driver, L"edit-property-value");
    dialog.doModal();
}

TEST_F(LookDialogs, RepositoryPublication)
{
    test::TempFolder folder;
    // The repository's file is chosen before the session is asked for, since the session opens
    // what the profile names. It lies in a temporary folder, so the user's own repository is not
    // touched.
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"look.repository")));
    ComPtr<IRepositorySession> session;
    ASSERT_EQ(getRepositorySession(session.put()), S_OK);
    // Each folder is reached by the id that the call before gave back: Sales is made in the top
    // folder and North in Sales. A failed call stops the test, as its empty id would be passed on.
    Bstr top;
    ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
    Bstr sales;
    ASSERT_EQ(session->CreateFolder(top.get(), Bstr(L"Sales").get(), sales.put()), S_OK);
    Bstr north;
    ASSERT_EQ(session->CreateFolder(sales.get(), Bstr(L"North").get(), north.put()), S_OK);
    ComPtr<IRepositoryObject> object;
    ASSERT_EQ(session->CreateObject(object.put()), S_OK);
    Bstr id;
    // An object of the kind that the dialog publishes is put into Sales, so the tree has an item
    // beside the folder North.
    ASSERT_EQ(session->AddObject(sales.get(), Bstr(repositoryCommandKind).get(), Bstr(L"Orders by region").get(),
                                 object.get(), id.put()),
              S_OK);
    {
        // The prompt is made with the session, so it and the dialog are kept in this block and are
        // gone before the session is released below.
        RepositoryPublicationPrompt prompt(session, repositoryCommandKind);
        prompt.author = L"Ann";
        prompt.description = L"SELECT id, region\r\nFROM orders\r\nWHERE region = {?Region}";
        VRepositoryPublicationDialog dialog(prompt, nullptr);
        driver.startOnNextDialog();
        look(driver, L"repository-publication", [](HWND window) {
            HWND tree = GetDlgItem(window, repositoryPlaceTree);
            // The loop goes down and not sideways: it opens the root, then its first child, then
            // the first child of that, until an item has none.
            for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item))
                TreeView_Expand(tree, item, TVE_EXPAND);
            SetDlgItemTextW(window, repositoryNameEdit, L"Orders of a region");
        });
        dialog.doModal();
    }
    // The module goes with the session; nothing of it may be left.
    object = nullptr;
    session = nullptr;
    releaseRepositorySession();
    // The entry is emptied again, so that it does not name a file in a folder that goes with this
    // test.
    EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
}

TEST_F(LookDialogs, MapFields)
{
    using enum ValueType;
    using Fields = std::vector<MapFieldsPrompt::Field>;
    // The dialog is shown twice from the same beginnings, so a function makes a new one for each
    // picture. The pointer that it returns lives until the end of the statement, which covers
    // doModal.
    const auto makeDialog = [] {
        return std::make_unique<VMapFieldsDialog>(
            Fields{{L"Order ID", int32}, {L"Amount", number}, {L"Customer", string}, {L"Comments", transientMemo}},
            Fields{},
            MapFieldsObject{
                L"C:\\data\\sales.db", L"Orders",
                Fields{
                    {L"Order ID", int32}, {L"Total", number}, {L"Customer Name", string}, {L"Notes", persistentMemo}}},
            true, nullptr);
    };
    driver.startOnNextDialog();
    look(driver, L"map-fields");
    makeDialog()->doModal();

    // Made larger, the four lists share the room and the buttons keep to their corners.
    DialogDriver larger;
    larger.startOnNextDialog();
    larger.then([](HWND window) {
        // The size is meant for 96 dots per inch and is scaled to the screen: at 144 dots, 900 by
        // 600 becomes 1350 by 900. The step comes before the picture's, so the lists are already
        // laid out anew.
        const int dpi = screenDpi();
        SetWindowPos(window, HWND_TOP, 40, 40, MulDiv(900, dpi, 96), MulDiv(600, dpi, 96), 0);
    });
    look(larger, L"map-fields-larger");
    makeDialog()->doModal();
}

// Report Part Map Fields with one pair made, and the copied context's other name still to be paired.
TEST_F(LookDialogs, ReportPartMapFields)
{
    // Two names stand against three to choose from. The click on Map pairs one of them, and
    // Sales.Year is left.
    VReportPartMapFieldsDialog dialog({L"Sales.Region", L"Sales.Year"},
                                      {L"Orders.Region", L"Orders.Order Date", L"Customer.Country"}, nullptr);
    driver.startOnNextDialog();
    look(driver, L"report-part-map-fields", [](HWND window) { DialogDriver::click(window, mapPartFieldsMap); });
    dialog.doModal();
}

TEST_F(LookDialogs, DatabaseOptions)
{
    DatabaseOptions options;
    options.tableNameLike = L"SALES%";
    options.useIndexesForSpeed = true;
    VDatabaseOptionsPage page(options);
    // The options given to the constructor reach the page's fields with this call, so the name
    // pattern and the index setting show in the picture.
    page.loadFromOptions();
    CSPropertySheet sheet(L"Options", nullptr);
    sheet.addPage(page);
    driver.startOnNextDialog();
    look(driver, L"database-options");
    sheet.doModal();
}

TEST_F(LookDialogs, ShowSqlQuery)
{
    // The query is handed over as text, so the picture needs no report and no database.
    VShowSQLQueryDialog dialog(L"SELECT \"Orders\".\"Order ID\", \"Orders\".\"Amount\", \"Customer\".\"Name\"\n"
                               L"FROM \"Orders\" \"Orders\" INNER JOIN \"Customer\" \"Customer\" ON "
                               L"\"Orders\".\"Customer ID\" = \"Customer\".\"Customer ID\"\n"
                               L"WHERE \"Orders\".\"Amount\" > 100\nORDER BY \"Customer\".\"Name\"\n",
                               nullptr, nullptr);
    driver.startOnNextDialog();
    look(driver, L"show-sql-query");
    dialog.doModal();
}

TEST_F(LookDialogs, PageSetup)
{
    // Left and right are set apart from each other, so that a mix-up of the two would show in the
    // picture; the members that are not named keep their defaults.
    VPageSetupDialog dialog(nullptr, true, PageMargins{.left = 1440, .right = 1080}, {360, 360, 360, 360},
                            {12240, 15840});
    driver.startOnNextDialog();
    look(driver, L"page-setup");
    dialog.doModal();
}

TEST_F(LookDialogs, PrintDateAndTime)
{
    VPrintDateTimeDialog dialog(nullptr);
    // The first date and time are fixed, 29 February 2024 and 47100 seconds into the day, which is
    // 13:05. The second pair is the present moment, so this picture is not the same on two days.
    dialog.setValues(dateToDayNumber(2024, 2, 29), getTodayDayNumber(), 13 * 3600 + 5 * 60, getNowSecondOfDay(), false);
    driver.startOnNextDialog();
    look(driver, L"print-date-and-time");
    dialog.doModal();
}

TEST_F(LookDialogs, RecordSortExpert)
{
    test::TestReport report;
    // The report has a group as well as sorted records, so the expert is seen over a report whose
    // groups also have an order.
    report.addGroup(report.column(L"Orders.Customer"));
    VRecordSortExpertDialog::SortFields sortFields;
    // The first sort field is given a direction and the second keeps the default, so both kinds
    // can appear in the list.
    sortFields.push_back(std::make_unique<RDSortField>(&report.column(L"Orders.Amount"), SortDirection::descending));
    sortFields.push_back(std::make_unique<RDSortField>(&report.column(L"Orders.Date")));
    VRecordSortExpertDialog dialog(nullptr, *report.document->getReportDefinition(), sortFields);
    driver.startOnNextDialog();
    look(driver, L"record-sort-expert");
    dialog.doModal();
}

TEST_F(LookDialogs, DocumentProperties)
{
    test::TestReport report;
    // A reference and not a copy: the title, the author and the comments are written into the
    // document, from which the sheet reads them.
    CSSummaryInfo& summary = report.document->getSummaryInfo();
    summary.setTitle(L"Sales by region");
    summary.setAuthor(L"Ann Lee");
    summary.setComments(L"Quarterly figures of each region, with the year's totals.");
    CSDocumentPropertiesSheet sheet(*report.document, nullptr);
    driver.startOnNextDialog();
    look(driver, L"document-properties");
    sheet.doModal();
}

// The group options sheet on each of its four pages: a group in specified order with two named groups.
TEST_F(LookDialogs, GroupOptionsSheet)
{
    test::TestReport report;
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    report.placeField(report.detail(), customer);
    report.placeField(report.detail(), report.column(L"Orders.Date"));
    // The direction specified is what gives the sheet its pages for named groups; the named groups
    // themselves follow.
    RDGroupOptions options(&customer, 0, SortDirection::specified);
    RDValueRangeList groups;
    // Each group is a name with the condition, written as a formula, that a record has to meet to
    // belong to it.
    groups.ranges.emplace_back(L"Ann Lee", L"{Orders.Customer} = \"Ann Lee\"");
    groups.ranges.emplace_back(L"Bo Ek", L"{Orders.Customer} = \"Bo Ek\"");
    options.setSpecifiedGroups(&groups);
    const wchar_t* names[] = {L"group-options-common", L"group-options-name", L"group-options-specified",
                              L"group-options-others"};
    for (int page = 0; page < 4; ++page) {
        // A new sheet for each picture, since look closes the one it has taken. The page number is
        // captured by copy and chosen in the step.
        VGroupOptionsSheet sheet(GroupSheetKind::insertGroup, report.definition(), options, nullptr);
        driver.startOnNextDialog();
        look(driver, names[page], [page](HWND window) { PropSheet_SetCurSel(window, nullptr, page); });
        sheet.doModal();
    }
}

// The Common page of a date group, with its intervals; and that of a cross-tab's column group by months, with the
// choice of the first or the last date of each period that its headings print.
TEST_F(LookDialogs, GroupOptionsOfADate)
{
    test::TestReport report;
    RDFieldDefinition& date = report.column(L"Orders.Date");
    report.placeField(report.detail(), date);
    for (const auto& [kind, name] : {std::pair{GroupSheetKind::insertGroup, L"group-options-date"},
                                     std::pair{GroupSheetKind::crossTabColumn, L"cross-tab-group-options-date"}}) {
        // The options are the same for both pictures; just the kind of sheet differs, so what
        // differs between the pictures comes from the kind.
        VGroupOptionsSheet sheet(kind, report.definition(), RDGroupOptions(&date, 4), nullptr);
        driver.startOnNextDialog();
        look(driver, name);
        sheet.doModal();
    }
}

TEST_F(LookDialogs, DefineNamedGroup)
{
    test::TestReport report;
    RDValueRangeList groups;
    // The condition joins a range with a list of two values, so that the range tab has something
    // to show and the list tab too.
    groups.ranges.emplace_back(L"Large", L"{Orders.Amount} in 100 to 500 or {Orders.Amount} in [900, 1000]");
    driver.startOnNextDialog();
    look(driver, L"define-named-group");
    // The dialog ends in Cancel, which is no failure here, so the status is set aside. The last
    // argument, 0, picks the one group there is.
    ignoreStatus(runDefineNamedGroupDialog(nullptr, report.definition(), report.column(L"Orders.Amount"), groups, 0));
    driver.startOnNextDialog();
    look(driver, L"define-named-group-list", [](HWND window) {
        HWND tabs = GetDlgItem(window, 4450);
        // Setting the tab by message changes just the tab control. The dialog changes its page
        // when it hears TCN_SELCHANGE, so the notification is built and sent by hand.
        TabCtrl_SetCurSel(tabs, 1);
        NMHDR header{.hwndFrom = tabs, .idFrom = 4450, .code = static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window, WM_NOTIFY, 4450, reinterpret_cast<LPARAM>(&header));
    });
    ignoreStatus(runDefineNamedGroupDialog(nullptr, report.definition(), report.column(L"Orders.Amount"), groups, 0));
}

// The Group Expert over a report of two groups, the inner one in descending order.
TEST_F(LookDialogs, GroupExpert)
{
    test::TestReport report;
    report.placeField(report.detail(), report.column(L"Orders.Amount"));
    report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& dates = report.addGroup(report.column(L"Orders.Date"));
    // The options are copied out, changed and set again; changing the copy alone would leave the
    // group ascending.
    RDGroupOptions descending = dates.getGroupOptions();
    descending.setSortDirection(SortDirection::descending);
    dates.setGroupOptions(descending);
    VGroupExpertDialog expert(*report.document, nullptr);
    driver.startOnNextDialog();
    look(driver, L"group-expert");
    expert.doModal();
}

// The Cross-Tab Expert over customers down and dates across, summing the amounts; then its Style and Customize Style
// tabs.
TEST_F(LookDialogs, CrossTabExpert)
{
    test::TestReport report;
    // The cross-tab is described on its own and is not placed on the report: one row group, one
    // column group and one summed field.
    VCrossTabDescription description;
    ignoreStatus(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Customer")), -1,
                                                    L"Orders.Customer", 0, description.rowGroups()));
    ignoreStatus(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Date")), -1, L"Orders.Date",
                                                    0, description.columnGroups()));
    ignoreStatus(description.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    for (const auto& [name, tab] : {std::pair{L"cross-tab-expert", 0}, std::pair{L"cross-tab-expert-style", 1},
                                    std::pair{L"cross-tab-expert-customize-style", 2}}) {
        std::unique_ptr<VCrossTabSheet> sheet;
        // The sheet comes back through the pointer, and the ASSERT leaves before doModal if none
        // was made.
        ASSERT_TRUE(createCrossTabExpertSheet(sheet, nullptr, &report.definition(), &description, true));
        driver.startOnNextDialog();
        look(driver, name, [tab](HWND window) {
            HWND tabs = GetDlgItem(window, 17183);
            // The tab is set and then announced by hand, as a message that selects a tab sends no
            // notification. For tab 0 this announces the page that is already in front.
            TabCtrl_SetCurSel(tabs, tab);
            NMHDR header{.hwndFrom = tabs, .idFrom = 17183, .code = static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(window, WM_NOTIFY, 17183, reinterpret_cast<LPARAM>(&header));
        });
        sheet->doModal();
    }
}

TEST_F(LookDialogs, FindFieldName)
{
    // A named string and not a literal, as the dialog works on the caller's text.
    std::wstring text = L"Orders.Customer";
    VFindFieldNameDialog find(text, nullptr);
    driver.startOnNextDialog();
    look(driver, L"find-field-name");
    find.doModal();
}

// The Highlighting Expert over two items of an amount: a range in bold on yellow, and a value in red, double boxed.
TEST_F(LookDialogs, HighlightingExpert)
{
    test::TestReport report;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    HighlightingItems items;
    auto range = std::make_unique<CurrentValueHighlightingItem>();
    range->setOperator(HighlightOperator::between);
    // Numbers are held in hundredths, so the range is from 100 to 500 and the 90000 further down
    // is an amount of 900.
    const double low = 10000, high = 50000;
    range->setLowerValue(HighlightingValue::createValue(ValueType::number, &low, false, true));
    range->setUpperValue(HighlightingValue::createValue(ValueType::number, &high, false, true));
    range->setFontStyle(HighlightFontStyle::bold);
    range->setFontColour(RGB(0, 0, 0));
    range->setBackgroundColour(RGB(255, 255, 0));
    items.push_back(std::move(range));
    auto single = std::make_unique<CurrentValueHighlightingItem>();
    single->setOperator(HighlightOperator::greater);
    const double top = 90000;
    single->setLowerValue(HighlightingValue::createValue(ValueType::number, &top, false, true));
    // The comparison greater needs one value. The second is set to the same one, so that neither
    // end of the item is left without a value.
    single->setUpperValue(HighlightingValue::createValue(ValueType::number, &top, false, true));
    single->setFontColour(RGB(255, 0, 0));
    single->setBackgroundColour(RGB(255, 255, 255));
    single->setBorderStyle(HighlightBorder::doubleBox);
    items.push_back(std::move(single));
    VHighlightingExpert expert(amount, nullptr, items);
    driver.startOnNextDialog();
    look(driver, L"highlighting-expert");
    expert.doModal();
}

TEST_F(LookDialogs, HierarchicalGroupOptions)
{
    test::TestReport report;
    // There is no column that names a superior, so a formula makes one out of the customer's name.
    // It is a text like the customer, so the two can be compared as parent and child.
    RDFieldDefinition& boss = report.addFormula(L"Boss", L"{Orders.Customer} + \"'s boss\"");
    report.placeField(report.detail(), boss);
    RDGroupAreaPair& pair = report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    // The hierarchy is built in a copy of the options: the group's own field tells who a record is
    // and the formula who stands above it. setGroupOptions then puts the copy in force, while the
    // indent is set on the group itself.
    RDGroupOptions hierarchical = pair.getGroupOptions();
    hierarchical.setHierarchical(true);
    hierarchical.setInstanceIDField(hierarchical.getConditionField());
    hierarchical.setParentIDField(&boss);
    pair.setGroupOptions(hierarchical);
    pair.setGroupIndent(720);
    // Collected from the report after the options and the indent were set; an earlier call would
    // give the groups without them.
    std::vector<VHierarchicalGroupItem> items = hierarchicalGroupItems(report.definition());
    VHierarchicalGroupOptionsDialog dialog(nullptr);
    dialog.setGroups(items, report.fields());
    driver.startOnNextDialog();
    look(driver, L"hierarchical-group-options");
    dialog.doModal();
}

TEST_F(LookDialogs, RunningTotalExpert)
{
    test::TestReport report;
    report.addGroup(report.column(L"Orders.Customer"));
    RDFieldManager& fields = report.fields();
    VRunningTotalExpertDialog expert(fields, nullptr, false, false, &report.column(L"Orders.Amount"));
    // The reset at a change of group needs a group to refer to, and so one was added to the report
    // at the start.
    expert.setResetCondition({.kind = RunningTotalConditionKind::onChangeOfGroup});
    driver.startOnNextDialog();
    look(driver, L"running-total-expert");
    expert.doModal();
}

TEST_F(LookDialogs, ReportOptions)
{
    test::TestReport report;
    // The values are a copy taken from the document and are altered there, so the picture shows
    // settings that the document does not have.
    ReportOptionValues values = ReportOptionValues::of(*report.document);
    values.options.convertDateTimeType = DateTimeConversion::toDate;
    values.reportPart = ReportPartSettings{L"Chart1", L"/Europe/France"};
    VReportOptionsDialog dialog(*report.document, values, nullptr);
    driver.startOnNextDialog();
    look(driver, L"report-options");
    dialog.doModal();
}

TEST_F(LookDialogs, SetDatasourceLocation)
{
    // Both files have a table named orders, which could take the other's place, while the order
    // lines are in the first file alone.
    test::SqliteFixture sales{
        "CREATE TABLE orders(id INTEGER, amount NUMERIC); CREATE TABLE \"order lines\"(id INTEGER);", L"sales.db"};
    test::SqliteFixture archive{"CREATE TABLE orders(id INTEGER, amount NUMERIC);", L"archive.db"};
    test::TestReport report;
    addSqliteTable(report.definition(), sales, L"orders");
    addSqliteTable(report.definition(), sales, L"order lines");
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, archive.path());
    QEPropertyBagRef target;
    ASSERT_OK(QEPropertyBagRef::create(text, target));
    // The target is opened before the dialog is made, because the step looks for it below Current
    // Connections.
    ASSERT_OK(target.openConnection());
    test::ExplorerChoices choices;
    VSetDatasourceLocationDialog dialog(report.definition(), nullptr);
    driver.startOnNextDialog();
    look(driver, L"set-datasource-location", [&](HWND window) {
        // The item is reached by its names from the top of the tree down, and the connection to a
        // file bears the file's path.
        test::ExplorerChoices::choose(window, setLocationReplaceTree, {L"Current Connections", archive.path()});
    });
    dialog.doModal();
}

// The Database Expert over a report of two tables of a sales file, whose connection is opened on the left, and its
// Links tab.
TEST_F(LookDialogs, DatabaseExpert)
{
    test::SqliteFixture sales{
        "CREATE TABLE orders(id INTEGER, amount NUMERIC); CREATE TABLE \"order lines\"(id INTEGER);", L"sales.db"};
    test::TestReport report;
    addSqliteTable(report.definition(), sales, L"orders");
    addSqliteTable(report.definition(), sales, L"order lines");
    // One round for each picture. The number given to init is the page to start on, so the Links
    // tab is in front without a change in the step.
    for (const bool links : {false, true}) {
        VDatabaseExpertSheet sheet(nullptr, false);
        ASSERT_OK(sheet.init(report.document.get(), links ? 1 : 0, nullptr));
        driver.startOnNextDialog();
        look(driver, links ? L"database-expert-links" : L"database-expert", [&](HWND window) {
            // A tree to open is there on the first page alone; on the Links page the step has
            // nothing to do.
            if (!links)
                test::ExplorerChoices::choose(PropSheet_GetCurrentPageHwnd(window), dataSourceAvailableTree,
                                              {L"Current Connections", sales.path(), L"orders"});
        });
        sheet.doModal();
    }
    // The model of the explorer is shared and outlives the sheets, so it is released here and does
    // not carry this test's connections into the next.
    releaseDataExplorerModel();
}

TEST_F(LookDialogs, DataExplorer)
{
    // An open connection to a sales file, with its tables shown and one of them picked.
    const SampleFolder sample(L"Sales");
    const std::wstring path = sample.file(L"sales.db");
    {
        sqlite3* database = nullptr;
        // The file is made with SQLite itself and closed again before the report engine connects
        // to it. The wide path goes to sqlite3_open16, which takes UTF-16.
        ASSERT_EQ(sqlite3_open16(path.c_str(), &database), SQLITE_OK);
        sqlite3_exec(database,
                     "CREATE TABLE Customers(Id INTEGER); CREATE TABLE Orders(Id INTEGER); "
                     "CREATE TABLE Lines(Id INTEGER); CREATE VIEW LateOrders AS SELECT * FROM Orders",
                     nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, path);
    QEPropertyBagRef connection;
    ASSERT_EQ(QEPropertyBagRef::create(text, connection), Status::ok);
    // An open connection is what gives the explorer its entry below Current Connections; the
    // variable keeps it until the logoff at the end.
    ASSERT_EQ(connection.openConnection(), Status::ok);
    {
        test::TestReport report;
        // The report starts with the test's own columns; they are taken away, so that what the
        // explorer shows comes from the connection.
        report->setFieldDatabase(nullptr);
        VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                                   nullptr);
        VDataExplorerTree& tree = dialog.tree();
        driver.startOnNextDialog();
        look(driver, L"data-explorer", [&](HWND) {
            HTREEITEM current = tree.getRootItem();
            // The walk goes along the top items until the text fits and ends with null if none
            // does. Each branch is opened before its children are asked for.
            while (current && tree.getItemText(current) != L"Current Connections")
                current = tree.getNextSiblingItem(current);
            tree.expandItem(current, true);
            HTREEITEM sales = tree.getChildItem(current);
            tree.expandItem(sales, true);
            HTREEITEM tables = tree.getChildItem(sales);
            // The connection has further branches beside Tables, since the file also holds a view,
            // so this one is looked for by its text as well.
            while (tables && tree.getItemText(tables) != L"Tables")
                tables = tree.getNextSiblingItem(tables);
            tree.expandItem(tables, true);
            tree.selectItem(tree.getChildItem(tables), true);
        });
        dialog.doModal();
    }
    // The connection gives the file up before the test ends. The sample folder is removed after
    // that, and Windows does not delete a file that is still held open.
    ASSERT_EQ(connection.logOff(true), Status::ok);
    releaseDataExplorerModel();
}

TEST_F(LookDialogs, DataExplorerProperties)
{
    DbItem item(DbItemKind::connection);
    // The item is a connection described by its property list alone, so the dialog can show it
    // without a logon. The entry for the password is empty.
    item.setPropertyList(L"Database Type=ODBC;PreQEServerName=Sales;PreQEDatabaseName=reports;UserId=ann;"
                         L"Password=;Database DLL=ztdb_odbc.dll;");
    VDataExplorerFoldersDialog dialog(item, nullptr);
    driver.startOnNextDialog();
    look(driver, L"data-explorer-properties");
    dialog.doModal();
}

TEST_F(LookDialogs, SectionExpert)
{
    test::TestReport report;
    report.addGroup(report.column(L"Orders.Customer"));
    driver.startOnNextDialog();
    look(driver, L"section-expert");
    std::unique_ptr<CSCommand> command;
    // Here Cancel is expected to come back as userCancelled, so the command is not made. The same
    // holds for the two rounds below, which use the command variable again.
    EXPECT_EQ(runSectionExpert(*report.document, nullptr, &report.detail(), command), Status::userCancelled);

    // The Layout page of a label report, beside the Color page of its details.
    report->settings().reportKind = ReportKind::mailingLabel;
    // The label settings are made after the first picture, which shows an ordinary report. From
    // here on the sheet has its Layout page, the third, at index 2.
    report->settings().kindLayout = {.detailWidth = 3600, .detailHeight = 1440, .horizontalGap = 180};
    for (const int page : {1, 2}) {
        DialogDriver pages;
        pages.startOnNextDialog();
        pages.then([page](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, page); });
        look(pages, page == 1 ? L"section-expert-color" : L"section-expert-layout");
        EXPECT_EQ(runSectionExpert(*report.document, nullptr, &report.detail(), command), Status::userCancelled);
    }
}

TEST_F(LookDialogs, ValueStylePages)
{
    test::TestReport report;
    const struct
    {
        const wchar_t* column;
        ValueType type;
        const wchar_t* picture;
    } pages[] = {
        {L"Orders.Amount", ValueType::number, L"format-number"},
        {L"Orders.Amount", ValueType::currency, L"format-currency"},
        {L"Orders.Date", ValueType::dateTime, L"format-date-time"},
        {L"Orders.Amount", ValueType::boolean, L"format-boolean"},
    };
    // In each round another field is placed on the same report and formatted by a page of its own.
    for (const auto& [column, type, picture] : pages) {
        RDFieldObject& object = report.placeField(report.detail(), report.column(column));
        std::unique_ptr<VFormatObjectState> state = VFormatObjectState::createForFieldObject(object);
        // The type in the state is set by hand and decides which page is right. That lets the one
        // number column stand for a currency and a boolean too, for which the report needs no
        // columns.
        state->valueType = static_cast<std::int32_t>(type);
        state->horizontalPageNumber = type == ValueType::number;
        VObjectPropertySheet sheet(nullptr);
        VNumberFieldFormatStylePage number(sheet);
        VDateTimeFieldFormatStylePage dates(sheet);
        VBooleanFormatPage boolean(sheet);
        // The three pages exist in each round and one is used. The casts give the choice a common
        // type, without which the conditional operator could not join three different classes.
        VFormatEditorPage& page = type == ValueType::dateTime  ? static_cast<VFormatEditorPage&>(dates)
                                  : type == ValueType::boolean ? static_cast<VFormatEditorPage&>(boolean)
                                                               : static_cast<VFormatEditorPage&>(number);
        // The page takes the state before it goes into the sheet; a page that refuses it ends the
        // test.
        ASSERT_TRUE(page.init(state.get(), &report.fields()));
        sheet.addPage(page);
        DialogDriver shown;
        shown.startOnNextDialog();
        look(shown, picture);
        sheet.doModal();
    }
}

TEST_F(LookDialogs, CustomStyleSheets)
{
    test::TestReport report;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFieldObject& date = report.placeField(report.detail(), report.column(L"Orders.Date"));
    std::unique_ptr<VFormatObjectState> numberState = VFormatObjectState::createForFieldObject(amount);
    std::unique_ptr<VFormatObjectState> dateState = VFormatObjectState::createForFieldObject(date);
    // As in the test before, the type is set in the state, so the date's state fits the sheet that
    // it is given to.
    dateState->valueType = static_cast<std::int32_t>(ValueType::dateTime);
    // This sheet is not shown. The custom style sheets ask for one as their owner, and it has to
    // live as long as they do.
    VObjectPropertySheet owner(nullptr);
    for (const int page : {0, 1}) {
        VNumberCustomStyleSheet sheet(nullptr, owner, *numberState, &report.fields(), ValueType::number, nullptr);
        DialogDriver shown;
        shown.startOnNextDialog();
        // The page is turned in a step before the picture's. For page 0 this selects the one that
        // is already in front.
        shown.then([page](HWND window) { PropSheet_SetCurSel(window, nullptr, page); });
        look(shown, page == 0 ? L"custom-currency-symbol" : L"custom-number");
        sheet.run();
    }
    for (const int page : {0, 1, 2}) {
        VDateTimeCustomStyleSheet sheet(nullptr, owner, *dateState, &report.fields(), ValueType::dateTime, nullptr);
        DialogDriver shown;
        shown.startOnNextDialog();
        shown.then([page](HWND window) { PropSheet_SetCurSel(window, nullptr, page); });
        // The names follow the order of the tabs, so the page number serves as the index for both.
        constexpr const wchar_t* pictures[] = {L"custom-date-and-time", L"custom-date", L"custom-time"};
        look(shown, pictures[page]);
        sheet.run();
    }
}

TEST_F(LookDialogs, FormatGridLines)
{
    RDGridLines lines;
    lines.setLineDrawn(GridLineKind::cellHorizontal, true);
    lines.setLineDrawn(GridLineKind::cellVertical, true);
    // Just the vertical lines get a colour and a width of their own, so the preview shows them
    // beside horizontal ones with the defaults.
    lines.setLineColour(GridLineKind::cellVertical, RGB(0, 0, 160));
    lines.setLineWidth(GridLineKind::cellVertical, 40);
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    driver.startOnNextDialog();
    look(driver, L"format-grid-lines");
    dialog.doModal();
}

// The chart library's editors, each over a graph of the engine module with titles and a size of data.
TEST_F(LookDialogs, ChartEditors)
{
    namespace prompts = test::chart_prompts;
    // The two libraries are loaded at run time from the folder of the modules. The checks stand
    // before the first use, because the functions are looked up in them by name.
    const HMODULE engine = LoadLibraryW((moduleFolder() + L"kcxsdk80.dll").c_str());
    const HMODULE editors = LoadLibraryW((moduleFolder() + L"kcxdlg.dll").c_str());
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(editors, nullptr);
    void* graph = prompts::makeGraph(engine, 3, 4);
    ASSERT_NE(graph, nullptr);
    using SetTitle = int16_t(WINAPI*)(void*, const char*);
    // Each function is fetched by name and cast to its type, with its calling convention; a wrong
    // type would upset the stack on 32-bit Windows. The titles give the editors something to show.
    prompts::entryOf<SetTitle>(engine, "SetGraphTitle")(graph, "Sales by region");
    prompts::entryOf<SetTitle>(engine, "SetGraphSubTitle")(graph, "First quarter");
    prompts::entryOf<SetTitle>(engine, "SetGraphY1AxisTitle")(graph, "Amount");
    for (const prompts::NamedPrompt& each : prompts::everyPrompt) {
        DialogDriver editor;
        look(editor, each.name);
        editor.startOnNextDialog();
        // The editor comes from one library and works on the graph of the other. It is given the
        // address of the pointer, as its prompt takes it. A result is not looked at, so the count
        // of steps is what shows that the dialog appeared.
        each.prompt(editors, nullptr, &graph);
        EXPECT_GT(editor.stepsRun(), 0u) << "the editor was shown";
    }
    // The graph is freed by the engine that made it, while the engine is still loaded. The editors
    // are unloaded before the engine, whose graphs they work on.
    prompts::entryOf<decltype(&FreeGraphPtr)>(engine, "FreeGraphPtr")(graph);
    FreeLibrary(editors);
    FreeLibrary(engine);
}

} // namespace
} // namespace zentyr::ui
