// The database layer's Data Explorer for logging on and off: OK is its success, any other answer a cancel, and a
// dialog that is not installed fails as everything not built does.
#include "database/DBDatabaseDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(DataExplorerLogon, OkIsSuccessAndAnyOtherAnswerACancel)
{
    struct Case
    {
        Status answer;
        Status expected;
    };
    const Case cases[] = {
        {Status::ok, Status::ok},
        {Status::userCancelled, Status::userCancelled},
        {Status::notSupported, Status::userCancelled},
    };
    for (const Case& each : cases) {
        int shown = 0;
        dialogRegistry().install<DialogRequest>(DialogId::dataExplorerLogon, [&](DialogRequest& request) {
            ++shown;
            EXPECT_EQ(request.owner, nullptr);
            return each.answer;
        });
        EXPECT_EQ(DBDatabaseDefinition::showDataExplorer(), each.expected);
        EXPECT_EQ(shown, 1);
        if (each.expected == Status::userCancelled)
            EXPECT_EQ(getCurrentErrorCode(), Status::userCancelled);
        clearCurrentError();
    }
    dialogRegistry().remove(DialogId::dataExplorerLogon);
    EXPECT_EQ(DBDatabaseDefinition::showDataExplorer(), Status::notImplemented);
    clearCurrentError();
}

} // namespace
} // namespace zentyr::test
