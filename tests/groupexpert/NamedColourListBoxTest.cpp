// The list box of named colours beside its combo box: the same standard colours and "Custom", found and chosen by
// colour, a custom colour taking an entry of its own, and each entry drawn with its name.
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/Dialog.h"
#include "ui/format-pages/VNamedColourComboBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogDriver;
using test::DialogTemplate;

// Runs a modal dialog with one owner-drawn list box and drives it from a scripted step. The dialog
// starts the driver as it initialises and offers each message to the colour code first. The step
// stores its results in locals and cancels the dialog, and the checks run once doModal has
// returned.
constexpr int listId = 301;

class ColoursDialog final : public Dialog
{
public:
    ColoursDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}

protected:
    BOOL onInitDialog() override
    {
        m_driver.start(handle());
        return TRUE;
    }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Windows sends an owner-drawn list's measure and draw requests to its parent; the measure
        // request comes before WM_INITDIALOG.
        if (VNamedColourComboBox::answerOwnerDraw(message, lParam, result))
            return true;
        return Dialog::handleMessage(message, wParam, lParam, result);
    }

private:
    DialogDriver& m_driver;
};

TEST(NamedColourListBox, ListsFindsAndChoosesColoursAsTheComboBoxDoes)
{
    ScriptedUser user;
    DialogTemplate form(L"Colours", 160, 150);
    form.add({ControlClass::listBox, listId, L"", 7, 7, 140, 120,
              static_cast<DWORD>(WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY)});
    DialogDriver driver;
    std::vector<std::wstring> names;
    // -2 is neither an index nor the -1 expected for a missing colour, so a step that never ran
    // cannot pass.
    int red = -2, missing = -2, custom = -2;
    COLORREF chosen = 0, afterCustom = 0;
    bool customChosen = false;
    driver.then([&](HWND dialog) {
        const VNamedColourListBox colours(GetDlgItem(dialog, listId));
        colours.addStandardColours();
        names = DialogDriver::lines(dialog, listId);
        red = colours.selectColour(RGB(255, 0, 0));
        chosen = colours.chosenColour();
        missing = colours.findColour(RGB(1, 2, 3));
        custom = colours.chooseCustom(RGB(1, 2, 3));
        afterCustom = colours.chosenColour();
        // The names were read before chooseCustom: 17 lines, indices 0 to 16. The new entry took
        // 16 and pushed "Custom" to 17, which is names.size().
        SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(names.size()), 0);
        customChosen = colours.isCustomChosen();
        // Forces any pending paint now, while the dialog is still open to answer the draw
        // requests.
        UpdateWindow(GetDlgItem(dialog, listId));
        DialogDriver::click(dialog, IDCANCEL);
    });
    ColoursDialog dialog(form.get(), driver);
    dialog.doModal();
    // Must be fatal: front() and back() need a non-empty vector.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names.front(), L"Black");
    EXPECT_EQ(names.back(), L"Custom");
    EXPECT_EQ(red, 9);
    EXPECT_EQ(chosen, RGB(255, 0, 0));
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(custom, 16) << "the custom colour's entry comes before \"Custom\"";
    EXPECT_EQ(afterCustom, RGB(1, 2, 3));
    EXPECT_TRUE(customChosen);
}

} // namespace
} // namespace zentyr::ui
