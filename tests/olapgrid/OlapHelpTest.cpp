// Help asked for in the engine's dialogs shows the report's own help: each of the engine's topics has a context of the
// report's help, and the cube info's prompt for a connection lends the engine the report's answer.
#include "companions/olap/ConnectionDialog.h"
#include "olap/OlapCubeStrings.h"
#include "olap/OlapHelpCallback.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Several topics may share one context: 2 and 30 both give 2010000014, while 0, 10, 22, 34 and -1
// all fall to the general 2010000009.
TEST(OlapHelpTest, EachTopicOfTheEngineHasItsContextAndEveryOtherTheGeneralOne)
{
    const std::vector<std::pair<long, std::uint32_t>> expected = {
        {16, 2010000000}, {17, 2010000001}, {20, 2010000002}, {1, 2010000008},  {0, 2010000009},  {22, 2010000009},
        {10, 2010000009}, {34, 2010000009}, {-1, 2010000009}, {27, 2010000010}, {33, 2010000011}, {28, 2010000012},
        {32, 2010000013}, {2, 2010000014},  {30, 2010000014}, {25, 2010000015}, {23, 2010000016}, {24, 2010000017},
        {12, 2010000018}, {19, 2010000019}, {26, 2010000020}, {29, 2010000021}, {21, 2010000022},
    };
    for (const auto& [topic, context] : expected)
        EXPECT_EQ(olapHelpContextOf(topic), context) << "topic " << topic;

    // The scripted user stands ready before help is requested and records the context shown. Topic
    // 12 arrives as 2010000018, its entry in the table above; the second argument, 7, leaves no
    // trace in the record.
    const ScriptedUser user;
    OlapHelpCallback help;
    EXPECT_EQ(help.HelpRequested(12, 7), S_OK);
    EXPECT_EQ(user.helpTopics, std::vector<std::uint32_t>{2010000018});
}

TEST(OlapHelpTest, TheAnswerIsAnOlapHelpCallbackAndNoCountEndsIt)
{
    // The callback lives on the stack, so a count that reaches 0 must not delete it.
    OlapHelpCallback help;
    EXPECT_EQ(help.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    // Starts out non-null, so the null found after the refused query proves that QueryInterface
    // cleared it.
    void* found = &help;
    EXPECT_EQ(help.QueryInterface(IID_IDispatch, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(help.QueryInterface(__uuidof(IOlapHelpCallback), &found), S_OK);
    EXPECT_EQ(found, static_cast<IOlapHelpCallback*>(&help));
    ASSERT_EQ(help.QueryInterface(IID_IUnknown, &found), S_OK);
    // The count starts at 0 and the two successful queries raised it to 2, hence 1, then 0. A
    // further Release stays at 0, so the next AddRef gives 1 again.
    EXPECT_EQ(help.Release(), 1u);
    EXPECT_EQ(help.Release(), 0u);
    EXPECT_EQ(help.Release(), 0u) << "never below 0";
    EXPECT_EQ(help.AddRef(), 1u) << "still there";
}

TEST(OlapHelpTest, HelpInTheConnectionPromptShowsTheReportsHelp)
{
    const ScriptedUser user;
    RDOlapCubeInfo cube;
    cube.setLocation({.serverType = L"Zentyr OLAP",
                      .driverName = L"ztdb_olap.dll",
                      .serverName = L"",
                      .cubeName = L"Sales",
                      .connectionUri = scrambleCubeString(L"olap:sqlite:CUBEFILE=\"C:\\nowhere\\sales.cube\";"
                                                          L"DATASOURCE=\"C:\\nowhere\\sales.db\"")},
                     nullptr);
    // Both steps are queued before logon, which returns only once the prompt is closed. Help
    // leaves the dialog open, so the second step has to cancel it.
    DialogDriver driver;
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDHELP); });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    driver.startOnNextDialog();
    ComPtr<IOlapConnection> connection;
    // Cancelling the prompt is no error: the status is ok, and only the null connection tells the
    // caller that there is none.
    EXPECT_OK(cube.logon(connection)) << "declined";
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(user.helpTopics, std::vector<std::uint32_t>{olapHelpContextOf(olap::connectionDialogHelpTopic)});
}

} // namespace
} // namespace zentyr::test
