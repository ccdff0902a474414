// The question asked about each of several custom functions: what each answer returns, and the two-button form for a
// single function, which Escape still cancels.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/workshop/VYesYesToAllNoDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Question = VYesYesToAllNoDialog;

// Opens the question modally once per answer and lets a DialogDriver reply. In each run the first
// step notes the caption, message, icon and buttons in the fixture, and the second gives the
// answer that closes the dialog. The result of doModal is returned, while the notes stay for the
// test to read until the next run overwrites them.
struct Shown
{
    bool visible = false;
    RECT place{};
};

Shown shown(HWND dialog, int id)
{
    // IsWindowVisible also needs visible parents, so this has to run while the dialog itself is on
    // screen. The place is in screen coordinates.
    HWND control = GetDlgItem(dialog, id);
    Shown result{IsWindowVisible(control) != FALSE, {}};
    GetWindowRect(control, &result.place);
    return result;
}

struct YesYesToAllNo : testing::Test
{
    /// Runs the question, answered by `answer`, and notes the caption, the message and the buttons as shown.
    INT_PTR run(bool multiple, DialogDriver::Step answer)
    {
        Question question(nullptr, L"Delete custom function \"Tax\"?", L"Are you sure?", multiple);
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            wchar_t title[64] = {};
            GetWindowTextW(dialog, title, 63);
            caption = title;
            message = DialogDriver::text(dialog, Question::messageId);
            for (const int id : {Question::yesId, Question::yesToAllId, Question::noId, Question::cancelId})
                buttons[id] = shown(dialog, id);
            icon = SendDlgItemMessageW(dialog, Question::iconId, STM_GETICON, 0, 0) != 0;
        });
        // Queued after the notes are taken, because the answer closes the dialog and its controls
        // go with it.
        driver.then(std::move(answer));
        // Has to come before doModal, which does not return until the question is answered.
        driver.startOnNextDialog();
        const INT_PTR result = question.doModal();
        // Catches a dialog that closed before both steps had their turn.
        EXPECT_EQ(driver.stepsRun(), 2U);
        return result;
    }

    ScriptedUser user;
    std::wstring caption, message;
    std::map<int, Shown> buttons;
    bool icon = false;
};

TEST_F(YesYesToAllNo, EachAnswerGivesItsResult)
{
    const std::pair<int, INT_PTR> answers[] = {
        {Question::yesId, IDYES}, {Question::yesToAllId, 5}, {Question::noId, IDNO}, {Question::cancelId, IDCANCEL}};
    for (const auto& [button, result] : answers) {
        EXPECT_EQ(run(true, [button](HWND dialog) { DialogDriver::click(dialog, button); }), result) << button;
    }
    // These look at the notes of the last run in the loop, the one answered with Cancel.
    EXPECT_EQ(caption, L"Delete custom function \"Tax\"?");
    EXPECT_EQ(message, L"Are you sure?");
    EXPECT_TRUE(icon) << "the exclamation icon shows";
    for (const int id : {Question::yesId, Question::yesToAllId, Question::noId, Question::cancelId})
        EXPECT_TRUE(buttons[id].visible) << id;
    EXPECT_EQ(run(true, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL);
}

TEST_F(YesYesToAllNo, ASingleFunctionIsAskedWithYesAndNoInThePlacesOfNoAndCancel)
{
    // Run for its layout, the reference for the places below; without it the comparison would mean
    // nothing, so a failure ends the test.
    ASSERT_EQ(run(true, [](HWND dialog) { DialogDriver::click(dialog, Question::noId); }), IDNO);
    // A copy, since the next run writes over the buttons.
    const std::map<int, Shown> laidOut = buttons;
    EXPECT_EQ(run(false, [](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); }), IDCANCEL)
        << "Escape cancels with no Cancel button shown";
    EXPECT_FALSE(buttons[Question::yesToAllId].visible);
    EXPECT_FALSE(buttons[Question::cancelId].visible);
    EXPECT_TRUE(buttons[Question::yesId].visible);
    // Yes stands where No was, and No where Cancel was.
    EXPECT_TRUE(EqualRect(&buttons[Question::yesId].place, &laidOut.at(Question::noId).place));
    EXPECT_TRUE(EqualRect(&buttons[Question::noId].place, &laidOut.at(Question::cancelId).place));
    EXPECT_EQ(run(false, [](HWND dialog) { DialogDriver::click(dialog, Question::yesId); }), IDYES);
}

} // namespace
} // namespace zentyr::ui
