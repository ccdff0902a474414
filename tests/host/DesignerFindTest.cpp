// The designer's text finder as a host calls it: one step at a time from an object it names, or every match at once;
// and the Find dialog that it opens, which searches by itself and tells what it did not find.

#include "framework/Bstr.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

// The options and result bits of the find members.
constexpr LONG wholeWords = 0x2;
constexpr LONG upwards = 0x4;
constexpr LONG found = 0x1;
constexpr LONG endReached = 0x2;
constexpr LONG complete = 0x4;

class DesignerFind : public DesignerTest
{
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        total = host.addText(*details, L"Grand Total:", 0, 0);
        totals = host.addText(*details, L"Totals", 0, 400);
        ASSERT_TRUE(total && totals);
    }

    void TearDown() override
    {
        total = nullptr;
        totals = nullptr;
        DesignerTest::TearDown();
    }

    LONG step(IReportObject* start, IReportObject* current, bool skipEnd, LONG options)
    {
        LONG results = -1;
        EXPECT_EQ(designer->findTextInDesignerInVS(start, current, skipEnd ? VARIANT_TRUE : VARIANT_FALSE,
                                                   Bstr(L"total").get(), options, &results),
                  S_OK);
        return results;
    }

    ComPtr<IReportObject> total;
    ComPtr<IReportObject> totals;
};

TEST_F(DesignerFind, AStepFromAnObjectFindsTheNextWholeWordAndStopsAtTheEnd)
{
    EXPECT_EQ(step(nullptr, nullptr, false, 0), found);
    // From the first, as whole words only: "Totals" does not count, and the round crosses the end back to the first.
    EXPECT_EQ(step(total.get(), total.get(), false, wholeWords), found | endReached | complete);
    EXPECT_EQ(step(totals.get(), totals.get(), false, upwards), found);
    LONG results = 0;
    EXPECT_EQ(designer->findTextInDesignerInVS(nullptr, nullptr, VARIANT_FALSE, Bstr(L"x").get(), 0, nullptr),
              E_POINTER);
    // Without whole words, both texts hold it: the host hears how many are marked.
    EXPECT_EQ(designer->MarkAll(Bstr(L"TOTAL").get(), 0, &results), S_OK);
    EXPECT_EQ(results, 2);
    EXPECT_EQ(designer->MarkAll(Bstr(L"Total").get(), wholeWords | 0x1, &results), S_OK);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(designer->MarkAll(Bstr(L"TOTAL").get(), 0x1, &results), S_OK);
    EXPECT_EQ(results, 0);
}

/// Types into the Find dialog's text and presses one of its buttons, as a user does.
void search(HWND dialog, const wchar_t* text, int button)
{
    constexpr int textCombo = 16672;
    HWND combo = GetDlgItem(dialog, textCombo);
    SetWindowTextW(combo, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(textCombo, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    DialogDriver::click(dialog, button);
}

TEST_F(DesignerFind, TheFindDialogSearchesByItselfAndTellsWhatItDidNotFind)
{
    constexpr int findNext = 17643, markAll = 17644;
    constexpr int messageText = 0xFFFF;
    std::vector<std::wstring> told;
    bool quietWhenFound = false;
    const auto answerMessage = [&](HWND dialog) {
        if (HWND box = messageBoxOf(dialog)) {
            told.push_back(DialogDriver::text(box, messageText));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    };
    DialogDriver driver;
    driver.then([](HWND dialog) { search(dialog, L"Subtotal", findNext); });
    // Round the report from the first object and past its end.
    driver.then(answerMessage);
    driver.then(answerMessage);
    driver.then([](HWND dialog) { search(dialog, L"Totals", markAll); });
    driver.then([&](HWND dialog) {
        quietWhenFound = messageBoxOf(dialog) == nullptr;
        DialogDriver::key(dialog, VK_ESCAPE);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->findTextInDesigner(total.get(), 0), S_OK);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_EQ(told, (std::vector<std::wstring>{L"Passed end of the file", L"The string 'Subtotal' was not found."}));
    EXPECT_TRUE(quietWhenFound);
}

} // namespace
} // namespace zentyr::test
