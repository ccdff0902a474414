// The pictures of the Select Expert, for scripts/look-dialogs: a field's range, a list of values, and the formula
// shown below; skipped in an ordinary run.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/LookPictures.h"
#include "ui/select-expert/SelectExpertFolder.h"
#include "ui/select-expert/SelectExpertIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

// Gives a report a record selection with a condition on each of two fields, then opens the expert
// on an object of one field at a time. The object handed over in the request decides which field a
// picture is about, while the formula stays the same throughout. Every run places its own object
// in the detail section, so the amount is there twice by the last picture.
struct LookSelectExpert : testing::Test
{
    void SetUp() override
    {
        if (test::lookFolder().empty())
            GTEST_SKIP() << "Only for scripts/look-dialogs.";
        installSelectExpertFolder(true);
        // The range and the list in this formula are what the first two pictures show, so its
        // fields must be those that the test looks at.
        report->setFormulaText(*report->getRecordSelection(),
                               L"{Orders.Amount} in 10 to 250 and {Orders.Customer} in [\"Ann\", \"Bo\", \"Cy\"]",
                               FormulaSyntax::zentyrScript);
    }
    void TearDown() override { installSelectExpertFolder(false); }

    void look(RDFieldDefinition& field, const std::wstring& name, test::DialogDriver::Step sampleData = {})
    {
        RDFieldObject& object = report.placeField(report.detail(), field);
        test::lookAt(driver, name, std::move(sampleData));
        driver.startOnNextDialog();
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = &object;
        EXPECT_EQ(openDesignerDialog(DialogId::selectExpert, request), Status::ok);
    }

    test::TestReport report;
    test::DialogDriver driver;
};

TEST_F(LookSelectExpert, TabsAndFormula)
{
    look(report.column(L"Orders.Amount"), L"select-expert-range");
    look(report.column(L"Orders.Customer"), L"select-expert-list");
    // BN_CLICKED is sent by hand, as the button would send it, and SendMessageW returns once the
    // dialog has handled it.
    look(report.column(L"Orders.Amount"), L"select-expert-formula", [](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(selectExpertShowFormula, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, selectExpertShowFormula)));
    });
}

} // namespace
} // namespace zentyr::ui
