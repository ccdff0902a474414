// Create Alerts and Create Alert, driven by control id through the designer's dialog registry: an alert made with its
// condition written in the formula workshop is one "Add Alert" step that undoes to the saved records, an enabled
// alert needs its condition, a name is refused when another alert has it in any case, renaming in place and
// deleting are steps of their own, an alert that a formula names cannot be deleted, and an alert made here reads
// back as the same alert added by a script.
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "support/commands/CommandHistory.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/alert-dialogs/AlertDialogIds.h"
#include "ui/alert-dialogs/AlertDialogsFolder.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using testing::ElementsAre;
using Lines = std::vector<std::wstring>;

/// The list's lines, each its name and its state.
Lines alertLines(HWND dialog)
{
    HWND list = GetDlgItem(dialog, alertBoxList);
    Lines lines;
    for (int item = 0; item < ListView_GetItemCount(list); ++item) {
        wchar_t name[128] = {}, status[64] = {};
        ListView_GetItemText(list, item, 0, name, 127);
        ListView_GetItemText(list, item, 1, status, 63);
        lines.push_back(std::wstring(name) + L" " + status);
    }
    return lines;
}

/// The picture of each line: 1 for an enabled alert, 0 for a disabled one; -1 when the list has no pictures.
std::vector<int> alertPictures(HWND dialog)
{
    HWND list = GetDlgItem(dialog, alertBoxList);
    if (ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL)) != 2)
        return {-1};
    std::vector<int> pictures;
    for (int item = 0; item < ListView_GetItemCount(list); ++item) {
        LVITEMW line{.mask = LVIF_IMAGE, .iItem = item};
        ListView_GetItem(list, &line);
        pictures.push_back(line.iImage);
    }
    return pictures;
}

void selectLine(HWND dialog, int item)
{
    HWND list = GetDlgItem(dialog, alertBoxList);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

/// Renames the line in place as the list's label editing does: it begins, and ends with the text.
void renameLine(HWND dialog, int item, const wchar_t* text)
{
    HWND list = GetDlgItem(dialog, alertBoxList);
    std::wstring typed = text;
    NMLVDISPINFOW info{};
    info.hdr = {.hwndFrom = list, .idFrom = alertBoxList, .code = static_cast<UINT>(LVN_BEGINLABELEDITW)};
    info.item.iItem = item;
    SendMessageW(dialog, WM_NOTIFY, alertBoxList, reinterpret_cast<LPARAM>(&info));
    info.hdr.code = static_cast<UINT>(LVN_ENDLABELEDITW);
    info.item.pszText = typed.data();
    SendMessageW(dialog, WM_NOTIFY, alertBoxList, reinterpret_cast<LPARAM>(&info));
}

struct AlertDialogs : testing::Test
{
    AlertDialogs() { installAlertDialogsFolder(true); }
    ~AlertDialogs() override { installAlertDialogsFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::reportAlerts, request);
    }
    /// Opens Create Alert from the list with New; the driver's steps end it.
    static void createAlert(HWND list, DialogDriver& create)
    {
        create.startOnNextDialog();
        press(list, alertBoxNew);
    }
    /// Opens the list, makes an alert with New and the steps of Create Alert, and gives the list's lines after it.
    Lines linesAfterCreating(DialogDriver& create)
    {
        Lines lines;
        driver.then([&](HWND list) {
            createAlert(list, create);
            lines = alertLines(list);
            DialogDriver::click(list, IDOK);
        });
        EXPECT_OK(open());
        return lines;
    }
    Lines undoNames() const { return report.document->history().getUndoNames(); }
    /// Adds an alert as a script would, without a condition.
    RDReportAlert& addAlert(const std::wstring& name, bool enabled)
    {
        auto alert = makeRef<RDReportAlert>(&report.definition());
        alert->setName(name);
        alert->setEnabled(enabled);
        EXPECT_TRUE(report->addAlert(*alert));
        return *report->findAlert(name);
    }

    test::TestReport report;
    ScriptedUser user;
    DialogDriver driver;
};

// An enabled alert cannot be confirmed before its condition is written; written in the workshop, OK makes the alert
// as one "Add Alert" step, shown in the list, and undo gives the saved records back.
TEST_F(AlertDialogs, AnAlertWithItsConditionIsOneStepThatUndoes)
{
    const std::vector<std::byte> before = report.records();
    bool okWithoutCondition = true, okWithCondition = false;
    Lines lines;
    test::WorkshopDriver workshop;
    DialogDriver create;
    create.then([&](HWND dialog) {
        SetDlgItemTextW(dialog, alertBoxName, L"Big orders");
        SetDlgItemTextW(dialog, alertBoxMessage, L"A big order came in");
        okWithoutCondition = isEnabled(dialog, IDOK);
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                          [](HWND frame) {
                              test::WorkshopDriver::type(L"{Orders.Amount} > 100");
                              test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        DialogDriver::click(dialog, alertBoxCondition);
    });
    create.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [&](HWND dialog) {
                        okWithCondition = isEnabled(dialog, IDOK);
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_NO_FATAL_FAILURE(lines = linesAfterCreating(create));
    EXPECT_FALSE(okWithoutCondition);
    EXPECT_TRUE(okWithCondition);
    EXPECT_THAT(lines, ElementsAre(L"Big orders Enabled"));
    EXPECT_EQ(undoNames(), Lines{L"Add Alert"});
    const RDReportAlert* made = report->findAlert(L"Big orders");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getDefaultMessage(), L"A big order came in");
    ASSERT_TRUE(made->getConditionFormula());
    EXPECT_EQ(made->getConditionFormula()->getText(), L"{Orders.Amount} > 100");
    EXPECT_TRUE(user.messages.empty());

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(report->findAlert(L"Big orders"), nullptr);
    EXPECT_EQ(report.records(), before);
}

// An alert made here reads back as the same alert added by a script, with or without a message formula.
TEST_F(AlertDialogs, AnAlertMadeHereReadsBackAsTheSameAlertAddedByAScript)
{
    test::InstalledProxies proxies;
    for (const std::wstring message : {L"", L"{Orders.Customer}"}) {
        SCOPED_TRACE(message.empty() ? "without a message formula" : "with a message formula");
        test::TestReport byDialog, byScript;
        const auto write = [](const std::wstring& text) {
            return [text](HWND frame) {
                test::WorkshopDriver::type(text);
                test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
            };
        };
        const auto edited = [] { return test::WorkshopDriver::editor() != nullptr; };
        const auto closed = [](HWND) { return currentWorkshopFrame() == nullptr; };
        test::WorkshopDriver condition, messageFormula;
        DialogDriver create;
        create.then([&](HWND dialog) {
            SetDlgItemTextW(dialog, alertBoxName, L"Big orders");
            SetDlgItemTextW(dialog, alertBoxMessage, L"A big order came in");
            condition.startOnNextWorkshop();
            condition.thenWhen([&](HWND) { return edited(); }, write(L"{Orders.Amount} > 100"));
            DialogDriver::click(dialog, alertBoxCondition);
        });
        if (!message.empty())
            create.thenWhen(closed, [&](HWND dialog) {
                messageFormula.startOnNextWorkshop();
                messageFormula.thenWhen([&](HWND) { return edited(); }, write(message));
                DialogDriver::click(dialog, alertBoxMessageFormula);
            });
        create.thenWhen(closed, [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
        DesignerDialogRequest request(*byDialog.document, nullptr);
        driver.startOnNextDialog();
        driver.then([&](HWND list) {
            createAlert(list, create);
            DialogDriver::click(list, IDOK);
        });
        ASSERT_OK(openDesignerDialog(DialogId::reportAlerts, request));
        ASSERT_TRUE(byDialog->findAlert(L"Big orders"));

        ComPtr<IReportAlerts> alerts;
        ASSERT_EQ(static_cast<IReport&>(CMReport::attachTo(*byScript.document)).get_ReportAlerts(alerts.put()), S_OK);
        ComPtr<IReportAlert> added;
        ASSERT_EQ(alerts->Add(Bstr(L"Big orders").get(), Bstr(L"A big order came in").get(), VARIANT_TRUE,
                              Bstr(L"{Orders.Amount} > 100").get(), Bstr(message).get(), added.put()),
                  S_OK);

        // Read back, the two are the same alert; only the formulas' names differ, and the script's empty message
        // formula, which Create Alerts does not make.
        const auto madeCopy = byDialog.roundTrip(), scriptedCopy = byScript.roundTrip();
        const RDReportAlert* made = (*madeCopy)->findAlert(L"Big orders");
        const RDReportAlert* scripted = (*scriptedCopy)->findAlert(L"Big orders");
        ASSERT_TRUE(made && scripted);
        const auto textOf = [](const RDFormulaFieldDefinition* formula) {
            return formula ? formula->getText() : std::wstring();
        };
        for (const RDReportAlert* alert : {made, scripted}) {
            ASSERT_TRUE(alert->getConditionFormula());
            EXPECT_EQ(alert->getName(), L"Big orders");
            EXPECT_EQ(alert->getDefaultMessage(), L"A big order came in");
            EXPECT_TRUE(alert->isEnabled());
            EXPECT_EQ(textOf(alert->getConditionFormula()), L"{Orders.Amount} > 100");
            EXPECT_EQ(textOf(alert->getMessageFormula()), message);
        }
        EXPECT_EQ(made->getEvaluationLevel(), scripted->getEvaluationLevel());
        EXPECT_EQ(made->getConditionFormula()->getStoredName(), L"Big orders_ac");
        EXPECT_EQ(scripted->getConditionFormula()->getStoredName(), L"");
        ASSERT_TRUE(scripted->getMessageFormula());
        EXPECT_EQ(scripted->getMessageFormula()->getStoredName(), L"");
        if (message.empty()) {
            EXPECT_EQ(made->getMessageFormula(), nullptr);
        } else {
            ASSERT_TRUE(made->getMessageFormula());
            EXPECT_EQ(made->getMessageFormula()->getStoredName(), L"Big orders_mf");
        }
    }
}

// A name that another alert has in another case is refused; a disabled alert needs no condition.
TEST_F(AlertDialogs, ANameTakenInAnyCaseIsRefusedAndADisabledAlertNeedsNoCondition)
{
    addAlert(L"Late", false);
    bool stillOpen = false, okOnceDisabled = false;
    Lines lines;
    DialogDriver create;
    create.then([&](HWND dialog) {
        SetDlgItemTextW(dialog, alertBoxName, L"LATE");
        CheckDlgButton(dialog, alertBoxEnabled, BST_UNCHECKED);
        press(dialog, alertBoxEnabled);
        okOnceDisabled = isEnabled(dialog, IDOK);
        press(dialog, IDOK);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, alertBoxName, L"Early");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(lines = linesAfterCreating(create));
    EXPECT_TRUE(okOnceDisabled);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"An alert with this name already exists.");
    EXPECT_THAT(lines, ElementsAre(L"Late Disabled", L"Early Disabled"));
    EXPECT_EQ(undoNames(), Lines{L"Add Alert"});
}

// Renaming in place to the same name in another case is applied; deleting the last alert is a step, and leaves Edit
// and Delete disabled.
TEST_F(AlertDialogs, RenamingInPlaceAndDeletingAreStepsOfTheirOwn)
{
    addAlert(L"Late", true);
    Lines renamed;
    bool editAfter = true, deleteAfter = true;
    driver.then([&](HWND list) {
        renameLine(list, 0, L"LATE");
        renamed = alertLines(list);
        selectLine(list, 0);
        press(list, alertBoxDelete);
        editAfter = isEnabled(list, alertBoxEdit);
        deleteAfter = isEnabled(list, alertBoxDelete);
        DialogDriver::click(list, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_THAT(renamed, ElementsAre(L"LATE Enabled"));
    EXPECT_FALSE(editAfter);
    EXPECT_FALSE(deleteAfter);
    EXPECT_EQ(undoNames(), (Lines{L"Delete Alert", L"Modify Alert"}));
    EXPECT_EQ(report->findAlert(L"LATE"), nullptr);
}

// The message formula's button is bold while the alert has a message formula, and plain for a new alert.
TEST_F(AlertDialogs, TheMessageFormulaButtonIsBoldWhileTheAlertHasAMessageFormula)
{
    RDReportAlert& late = addAlert(L"Late", false);
    ASSERT_OK(late.setFormulaText(FormulaKind::alertMessage, L"'late'", FormulaSyntax::zentyrScript));
    const auto weightOf = [](HWND dialog) {
        LOGFONTW font{};
        const auto shown =
            reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, alertBoxMessageFormula, WM_GETFONT, 0, 0));
        GetObjectW(shown ? static_cast<HGDIOBJ>(shown) : GetStockObject(SYSTEM_FONT), sizeof font, &font);
        return font.lfWeight;
    };
    LONG editing = 0, creating = FW_BOLD;
    DialogDriver edit, create;
    edit.then([&](HWND dialog) {
        editing = weightOf(dialog);
        DialogDriver::click(dialog, IDCANCEL);
    });
    create.then([&](HWND dialog) {
        creating = weightOf(dialog);
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.then([&](HWND list) {
        selectLine(list, 0);
        edit.startOnNextDialog();
        press(list, alertBoxEdit);
        createAlert(list, create);
        DialogDriver::click(list, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_EQ(editing, FW_BOLD);
    EXPECT_LT(creating, FW_BOLD);
}

// The message formula is edited as a copy: Cancel leaves the alert's own as it was, and OK gives the alert the edited
// one in its "Modify Alert" step.
TEST_F(AlertDialogs, TheMessageFormulaIsEditedAsACopyThatOnlyOkGivesTheAlert)
{
    RDReportAlert& late = addAlert(L"Late", false);
    ASSERT_OK(late.setFormulaText(FormulaKind::alertMessage, L"'late'", FormulaSyntax::zentyrScript));
    const RDFormulaFieldDefinition* own = late.getMessageFormula();
    for (const int button : {IDCANCEL, IDOK}) {
        test::WorkshopDriver workshop;
        DialogDriver edit;
        edit.then([&](HWND dialog) {
            workshop.startOnNextWorkshop();
            workshop.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                              [](HWND frame) {
                                  test::WorkshopDriver::caretToEnd();
                                  test::WorkshopDriver::type(L" + ' again'");
                                  test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                              });
            DialogDriver::click(dialog, alertBoxMessageFormula);
        });
        edit.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                      [button](HWND dialog) { DialogDriver::click(dialog, button); });
        driver.then([&](HWND list) {
            selectLine(list, 0);
            edit.startOnNextDialog();
            press(list, alertBoxEdit);
            DialogDriver::click(list, IDOK);
        });
        ASSERT_OK(open());
        ASSERT_EQ(edit.stepsRun(), 2u);
        if (button == IDCANCEL) {
            EXPECT_EQ(late.getMessageFormula(), own);
            EXPECT_EQ(late.getMessageFormula()->getText(), L"'late'");
            EXPECT_TRUE(undoNames().empty());
        } else {
            ASSERT_TRUE(late.getMessageFormula());
            EXPECT_EQ(late.getMessageFormula()->getText(), L"'late' + ' again'");
            EXPECT_EQ(undoNames(), Lines{L"Modify Alert"});
        }
    }
}

// Each line shows its alert's state as a picture too, and an alert disabled in Edit Alert takes the disabled one.
TEST_F(AlertDialogs, EachLineShowsItsAlertsStateAsAPicture)
{
    addAlert(L"Late", false);
    addAlert(L"Early", true);
    std::vector<int> opened, edited;
    DialogDriver edit;
    edit.then([](HWND dialog) {
        CheckDlgButton(dialog, alertBoxEnabled, BST_UNCHECKED);
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND list) {
        opened = alertPictures(list);
        selectLine(list, 1);
        edit.startOnNextDialog();
        press(list, alertBoxEdit);
        edited = alertPictures(list);
        DialogDriver::click(list, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_THAT(opened, ElementsAre(0, 1));
    EXPECT_THAT(edited, ElementsAre(0, 0));
    EXPECT_FALSE(report->findAlert(L"Early")->isEnabled());
}

// An alert that a formula names is still in use: its delete is refused with the message, and the line stays.
TEST_F(AlertDialogs, AnAlertThatAFormulaNamesCannotBeDeleted)
{
    addAlert(L"Late", true);
    RDFormulaFieldDefinition& checks = report.addFormula(L"Checks", L"IsAlertTriggered (\"Late\")");
    report.placeField(report.detail(), checks);
    ASSERT_TRUE(checks.isCompiled());
    Lines lines;
    driver.then([&](HWND list) {
        selectLine(list, 0);
        press(list, alertBoxDelete);
        lines = alertLines(list);
        DialogDriver::click(list, IDOK);
    });
    ASSERT_OK(open());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Alert is in use and can not be deleted");
    EXPECT_THAT(lines, ElementsAre(L"Late Enabled"));
    EXPECT_TRUE(report->findAlert(L"Late"));
    EXPECT_TRUE(undoNames().empty());
}

} // namespace
} // namespace zentyr::ui
