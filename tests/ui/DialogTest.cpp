// Dialogs from templates, run modally and driven as a user would: data exchange that stops at the first bad field,
// Enter and Escape through the loop's pre-translation, and reflection of notifications to a control's object.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/UiMessages.h"
#include "ui/controls/CSStatic.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/window/CSThemeApi.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

constexpr int nameId = 101, copiesId = 102, collateId = 103, titleId = 104;

// A label stands right before its edit, so Alt+N or Alt+C moves to the field. The second label has
// id 0 because no test looks it up; the first is bound to an object by the exchange.
DialogTemplate copiesTemplate()
{
    DialogTemplate form(L"Copies", 186, 78);
    form.label(titleId, L"&Name:", 7, 9, 40).edit(nameId, 50, 7, 129);
    form.label(0, L"&Copies:", 7, 27, 40).edit(copiesId, 50, 25, 40);
    form.check(collateId, L"C&ollate", 50, 43, 60);
    form.button(IDOK, L"OK", 75, 57, true).button(IDCANCEL, L"Cancel", 129, 57);
    return form;
}

// Runs one exchange in both directions: opening loads the members into the controls, OK saves them
// back. `exchanges` counts the runs, so a dialog that is cancelled without an OK shows 1.
class CopiesDialog : public CSDialog
{
public:
    CopiesDialog(const DLGTEMPLATE* form, DialogDriver& driver) : CSDialog(form, nullptr), m_driver(driver) {}

    std::wstring name = L"Invoices";
    int copies = 1;
    int collate = BST_CHECKED;
    int exchanges = 0;
    CSStatic title;

protected:
    BOOL onInitDialog() override
    {
        // The base class sets the dialog up before the driver starts, so the first step finds the
        // fields already filled.
        CSDialog::onInitDialog();
        m_driver.start(handle());
        return TRUE;
    }
    Status doDataExchange(DataExchange& exchange) override
    {
        ++exchanges;
        // The first failure returns at once, which leaves the later members unread. A check stands
        // directly after the exchange of its own field, since it tests the member just read and
        // its refusal goes to that field.
        RETURN_IF_ERROR(exchangeControl(exchange, titleId, title));
        RETURN_IF_ERROR(exchangeText(exchange, nameId, name));
        RETURN_IF_ERROR(validateMaxChars(exchange, name, 12));
        RETURN_IF_ERROR(exchangeInt(exchange, copiesId, copies));
        RETURN_IF_ERROR(validateRange(exchange, copies, 1, 99));
        return exchangeCheck(exchange, collateId, collate);
    }

private:
    DialogDriver& m_driver;
};

// The order of the members matters: `dialog` takes the buffer made by `form` and a reference to
// `driver`, so both must be built before it and destroyed after it.
struct DialogRun : testing::Test
{
    ScriptedUser user;
    DialogTemplate form = copiesTemplate();
    DialogDriver driver;
    CopiesDialog dialog{form.get(), driver};
};

TEST_F(DialogRun, LoadsTheFieldsAndSavesThemOnEnter)
{
    std::wstring shownName, shownCopies;
    // The first step runs on the open dialog. It notes what was loaded, then changes the entries;
    // the blanks around 12 are accepted, and the focus on an edit makes Enter reach OK as the
    // default button.
    driver.then([&](HWND window) {
        shownName = DialogDriver::text(window, nameId);
        shownCopies = DialogDriver::text(window, copiesId);
        DialogDriver::setText(window, copiesId, L" 12 ");
        SendDlgItemMessageW(window, collateId, BM_SETCHECK, BST_UNCHECKED, 0);
        SetFocus(GetDlgItem(window, copiesId));
    });
    driver.then([](HWND window) { DialogDriver::key(window, VK_RETURN); });
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(shownName, L"Invoices");
    EXPECT_EQ(shownCopies, L"1");
    EXPECT_EQ(dialog.copies, 12);
    EXPECT_EQ(dialog.collate, BST_UNCHECKED);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(dialog.handle(), nullptr);
}

TEST_F(DialogRun, EscapeCancelsWithoutSaving)
{
    // Escape is pressed with the focus on an edit, so the dialog's loop has to turn the key into
    // Cancel.
    driver.then([](HWND window) {
        DialogDriver::setText(window, copiesId, L"40");
        SetFocus(GetDlgItem(window, nameId));
    });
    driver.then([](HWND window) { DialogDriver::key(window, VK_ESCAPE); });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(dialog.copies, 1);
    EXPECT_EQ(dialog.exchanges, 1); // only the loading one
}

// Each bad entry keeps the dialog open with its message and the focus (and selection) on its own field; the fields
// after it are not read.
TEST_F(DialogRun, TheFirstBadFieldStopsTheExchangeAndHasTheFocus)
{
    struct Seen
    {
        int focused;
        DWORD selection;
        bool open;
    };
    std::vector<Seen> seen;
    // Runs as a step after the click, when the refusal has been told. EM_GETSEL gives the start of
    // the selection in the low word and its end in the high one.
    auto look = [&](HWND window) {
        HWND focus = GetFocus();
        seen.push_back({focus ? GetDlgCtrlID(focus) : 0, static_cast<DWORD>(SendMessageW(focus, EM_GETSEL, 0, 0)),
                        IsWindowVisible(window) != FALSE});
    };
    // The check box is cleared here and not touched again; the refused saves stop before it, and
    // the last one reads it, so `collate` ends unchecked.
    driver.then([](HWND window) {
        DialogDriver::setText(window, copiesId, L"two");
        SendDlgItemMessageW(window, collateId, BM_SETCHECK, BST_UNCHECKED, 0);
        DialogDriver::click(window, IDOK);
    });
    driver.then(look);
    driver.then([](HWND window) {
        DialogDriver::setText(window, copiesId, L"100");
        DialogDriver::click(window, IDOK);
    });
    driver.then(look);
    // Copies is valid now, but the name is exchanged first and has 19 characters against a limit
    // of 12, so the focus goes to the name.
    driver.then([](HWND window) {
        DialogDriver::setText(window, nameId, L"A name far too long");
        DialogDriver::setText(window, copiesId, L"3");
        DialogDriver::click(window, IDOK);
    });
    driver.then(look);
    driver.then([](HWND window) {
        DialogDriver::setText(window, nameId, L"Orders");
        DialogDriver::click(window, IDOK);
    });
    EXPECT_EQ(dialog.doModal(), IDOK);

    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number.");
    EXPECT_EQ(user.messages[1].text, L"Please enter a number between 1 and 99.");
    EXPECT_EQ(user.messages[2].text, L"Enter no more than 12 characters.");
    EXPECT_EQ(user.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].focused, copiesId);
    EXPECT_EQ(seen[0].selection, MAKELONG(0, 3)) << "the bad text is selected";
    EXPECT_EQ(seen[1].focused, copiesId);
    EXPECT_EQ(seen[2].focused, nameId);
    for (const auto& each : seen)
        EXPECT_TRUE(each.open);
    EXPECT_EQ(dialog.name, L"Orders");
    EXPECT_EQ(dialog.copies, 3);
    EXPECT_EQ(dialog.collate, BST_UNCHECKED);
}

// The label's colour request goes to the parent, which reflects it to the label's own object.
TEST_F(DialogRun, AColourRequestIsReflectedToTheControl)
{
    LRESULT answer = 0;
    // `title` is bound to the label when the fields are loaded, so its colour can be set in the
    // step. The request is sent by hand with a DC of the dialog, and both the brush returned and
    // the DC's text colour are examined.
    driver.then([&](HWND window) {
        dialog.title.setTextColor(RGB(0, 0, 128));
        WindowDc dc(window);
        answer = SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                              reinterpret_cast<LPARAM>(GetDlgItem(window, titleId)));
        EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 0, 128));
        // The result expected from `doModal` is that of the posted Cancel and not the 0 given
        // here.
        EndDialog(window, 0);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(dialog.title.backgroundBrush()));
}

TEST(Dialog, AMissingTemplateGivesMinusOne)
{
    Dialog dialog(0xFFF0u, nullptr);
    EXPECT_EQ(dialog.doModal(), -1);
}

} // namespace
} // namespace zentyr::ui

namespace zentyr::ui {
namespace {

// With visual styles (Wine's are on) but a tab control id that names no child: the dialog is themed and has no
// brushes, so the label on the pane is drawn transparent and the check box keeps the plain answer.
class TabbedDialog : public CSDialog
{
public:
    using CSDialog::CSDialog;
    // The zero ends the list, so it cannot serve as an id in it.
    static constexpr unsigned statics[] = {titleId, 0};
    static constexpr unsigned buttons[] = {collateId, 0};

protected:
    unsigned getTabControlId() const override { return 4450; }
    const unsigned* getTabStaticIds() const override { return statics; }
    const unsigned* getTabButtonIds() const override { return buttons; }
};

TEST(TabbedDialog, WithoutItsTabControlOnlyTheLabelsBecomeTransparent)
{
    if (!getThemeApi().isThemed())
        GTEST_SKIP() << "no visual styles";
    DialogTemplate form = copiesTemplate();
    TabbedDialog dialog(form.get(), nullptr);
    ASSERT_EQ(dialog.create(nullptr), Status::ok);
    HWND window = dialog.handle();
    WindowDc dc(window);
    auto ask = [&](int id) {
        return SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                            reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    };
    EXPECT_TRUE(dialog.isThemed());
    EXPECT_TRUE(dialog.tabBrushes().empty());
    EXPECT_EQ(ask(titleId), reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH)));
    EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT);
    // The label's request left the DC transparent; without this the last check would see that old
    // mode.
    SetBkMode(dc.get(), OPAQUE);
    EXPECT_EQ(ask(collateId), ask(nameId)) << "the button keeps the plain answer";
    EXPECT_EQ(GetBkMode(dc.get()), OPAQUE);
    dialog.destroyWindow();
}

// The theme calls answer as the visual-styles library does when the application is themed, and as visual styles off
// otherwise: no theme, 1 from the other calls, and nothing drawn. A wrapper that was unloaded loads again.
TEST(ThemeApi, AnswersAsTheLibraryWhenThemedAndAsUnthemedOtherwise)
{
    // The library itself is asked, so the wrapper is compared with a source apart from it; a
    // missing library or export counts as unthemed.
    HMODULE library = LoadLibraryW(L"uxtheme.dll");
    using IsAppThemedFunction = BOOL(WINAPI*)();
    const auto isAppThemed = library ? findExport<IsAppThemedFunction>(library, "IsAppThemed") : nullptr;
    const bool themed = isAppThemed && isAppThemed() != 0;

    CSThemeApi themes;
    EXPECT_EQ(&getThemeApi(), &getThemeApi());
    EXPECT_EQ(themes.isThemed(), themed);

    DcHandle dc(CreateCompatibleDC(nullptr));
    // The bitmap comes from the screen's DC, because one made for a fresh memory DC would be
    // monochrome. `selected` is declared last and so goes before the bitmap and the DC.
    BitmapHandle canvas(CreateCompatibleBitmap(WindowDc(nullptr).get(), 8, 8));
    DcSelection selected(dc.get(), canvas.get());
    const RECT all{0, 0, 8, 8};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HANDLE theme = themes.openThemeData(GetDesktopWindow(), L"TAB");
    if (themed) {
        EXPECT_NE(theme, nullptr);
        EXPECT_EQ(themes.closeThemeData(theme), S_OK);
    } else {
        EXPECT_EQ(theme, nullptr);
        EXPECT_EQ(themes.closeThemeData(nullptr), 1);
        EXPECT_EQ(themes.drawThemeBackground(nullptr, dc.get(), 9, 1, &all, nullptr), 1);
        EXPECT_EQ(GetPixel(dc.get(), 3, 3), RGB(255, 255, 255)) << "nothing is drawn unthemed";
    }

    // The test still holds its own reference to the library, given back below, so this ends the
    // wrapper's hold and not necessarily the library's stay in the process.
    themes.unload();
    EXPECT_EQ(themes.isThemed(), themed);
    if (library)
        FreeLibrary(library);
}

} // namespace
} // namespace zentyr::ui
