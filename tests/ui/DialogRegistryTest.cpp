// The registry of the designer's dialogs as a designer member opens them: a dialog that no folder installed is refused
// with its name, an installed one is handed the member's request, and its command is run as one step of the history;
// a cancelled one changes nothing.

#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

struct DialogRegistryRun : testing::Test
{
    ~DialogRegistryRun() override { dialogRegistry().remove(DialogId::insertGroup); }

    test::TestReport report;
    DesignerDialogRequest request{*report.document, reinterpret_cast<HWND>(std::uintptr_t{0x1234})};
};

TEST_F(DialogRegistryRun, ADialogThatNoFolderInstalledIsRefusedWithItsName)
{
    ASSERT_FALSE(dialogRegistry().has(DialogId::insertGroup));
    EXPECT_EQ(openDesignerDialog(DialogId::insertGroup, request), Status::notImplemented);
    EXPECT_NE(errorChainText().find("Not implemented."), std::string::npos) << errorChainText();
    EXPECT_NE(errorChainText().find("the Insert Group sheet"), std::string::npos) << errorChainText();
}

TEST_F(DialogRegistryRun, AnInstalledDialogGetsTheRequestAndItsCommandIsRunOnce)
{
    HWND owner = nullptr;
    RDReportDocument* document = nullptr;
    dialogRegistry().install<DesignerDialogRequest>(DialogId::insertGroup, [&](DesignerDialogRequest& given) {
        owner = given.owner;
        document = &given.document;
        given.command = std::make_unique<test::UndoableCommand>(&given.document);
        return Status::ok;
    });
    ASSERT_OK(openDesignerDialog(DialogId::insertGroup, request));
    EXPECT_EQ(owner, request.owner);
    EXPECT_EQ(document, report.document.get());
    EXPECT_TRUE(report.document->history().canUndo()) << "the dialog's command is in the history";
    EXPECT_FALSE(request.command) << "the member ran it";
}

TEST_F(DialogRegistryRun, ACancelledDialogChangesNothingAndIsNoFailure)
{
    dialogRegistry().install<DesignerDialogRequest>(DialogId::insertGroup, [](DesignerDialogRequest& given) {
        given.command = std::make_unique<test::UndoableCommand>(&given.document);
        return Status::userCancelled;
    });
    ASSERT_OK(openDesignerDialog(DialogId::insertGroup, request));
    EXPECT_FALSE(report.document->history().canUndo());
}

} // namespace
} // namespace zentyr
