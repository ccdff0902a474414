// The pictures of Create Alerts and Create Alert, for scripts/look-dialogs: two alerts in the list, and one being
// edited; skipped in an ordinary run.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/LookPictures.h"
#include "ui/alert-dialogs/AlertDialogIds.h"
#include "ui/alert-dialogs/AlertDialogsFolder.h"
#include "ui/alert-dialogs/VReportAlertCreateDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// Puts two alerts, one enabled and one disabled, into a test report and opens two dialogs over
// them. For each dialog the picture is queued on the shared driver first, then the driver is
// armed, and only then is the dialog opened, because the opening call does not return until the
// dialog is closed. The first goes through a designer request, the second is built and run
// directly.
struct LookAlertDialogs : testing::Test
{
    void SetUp() override
    {
        if (test::lookFolder().empty())
            GTEST_SKIP() << "Only for scripts/look-dialogs.";
        installAlertDialogsFolder(true);
        for (const auto& [name, enabled] : {std::pair{L"Big orders", true}, std::pair{L"Late deliveries", false}}) {
            auto alert = makeRef<RDReportAlert>(&report.definition());
            alert->setName(name);
            alert->setDefaultMessage(L"Look at this order");
            alert->setEnabled(enabled);
            report->addAlert(*alert);
        }
    }
    // Runs after a skipped SetUp too, so the folder is then removed without having been installed.
    void TearDown() override { installAlertDialogsFolder(false); }

    test::TestReport report;
    test::DialogDriver driver;
};

TEST_F(LookAlertDialogs, ListAndAlert)
{
    test::lookAt(driver, L"create-alerts");
    driver.startOnNextDialog();
    DesignerDialogRequest request(*report.document, nullptr);
    EXPECT_EQ(openDesignerDialog(DialogId::reportAlerts, request), Status::ok);

    // The name has to match one that SetUp gave an alert.
    VReportAlertCreateDialog edit(nullptr, report->findAlert(L"Big orders"), *report.document, {});
    test::lookAt(driver, L"edit-alert");
    driver.startOnNextDialog();
    edit.doModal();
}

} // namespace
} // namespace zentyr::ui
