// A dialog whose controls are bound by a table of rows, driven by control id: what it shows of one model and of
// several, what OK writes back, the checks of its rows with their messages and focus, and what counts as a change.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/MeasurementExchange.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

// The values are positions in the radio group: square is 0 and checks the first button, round is 1
// and checks the one after it. Reordering them means reordering the buttons too.
enum class Shape : std::int32_t { square, round };

// The model that the rows are bound to. Its defaults are what a test gets for each member that it
// does not name, so a Counter starts square and not visible.
struct Counter
{
    std::wstring name;
    std::int32_t count = 0;
    Shape shape = Shape::square;
    std::int32_t width = 0; ///< In twips.
    std::wstring note;
    bool visible = false;
};

// Together with setVisible this binds a row through a pair of functions, where the other rows use
// a pointer to the member.
bool isVisible(const Counter& counter)
{
    return counter.visible;
}

void setVisible(Counter& counter, bool visible)
{
    counter.visible = visible;
}

// The ids run on from 101, and squareId and roundId must stay neighbours: the radio row names only
// the first button, and CheckRadioButton is given the two as a range.
enum : int { nameId = 101, countId, visibleId, squareId, roundId, widthId, noteId };

// Limits are in the model's units, not in what the box shows: the width's 15 to 1440 are twips,
// about 0.01 to 1 inch. The note's row counts as changed once it is edited, where the others go by
// comparing values.
constexpr ControlBinding<Counter> counterRows[] = {
    {nameId, ControlKind::text, bound<Counter, &Counter::name>, {.maxChars = 8}},
    {countId, ControlKind::whole, bound<Counter, &Counter::count>, {.lowest = 1, .highest = 99}},
    {visibleId, ControlKind::check, bound<Counter, &isVisible, &setVisible>},
    {squareId, ControlKind::radio, bound<Counter, &Counter::shape>},
    {widthId, ControlKind::length, bound<Counter, &Counter::width>, {.lowest = 15, .highest = 1440}},
    {noteId, ControlKind::text, bound<Counter, &Counter::note>, {}, FormatPropertyId::none, ChangeTest::edited},
};

// Hands the exchange and the commands to the bound controls. A test loads models into `controls`
// before the dialog runs and applies the result after it has closed, so the values outlive the
// window.
class CounterDialog final : public Dialog
{
public:
    explicit CounterDialog(const DLGTEMPLATE* form) : Dialog(form, nullptr) {}

    BoundControls<Counter> controls{counterRows};

protected:
    // One override serves both directions: filling the controls from the loaded values, and taking
    // the user's entries on OK.
    Status doDataExchange(DataExchange& exchange) override { return controls.exchange(exchange); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // The control id is in the low word and the notification code in the high word. Without
        // this call a row tested by editing could not know that its box was typed in.
        if (message == WM_COMMAND)
            controls.noteCommand(LOWORD(wParam), HIWORD(wParam));
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
};

struct BoundDialog : testing::Test
{
    BoundDialog()
    {
        // The group style is a parameter because only the first button of a radio group may carry
        // it.
        const auto radio = [](int id, const wchar_t* text, short y, DWORD group) {
            return test::TemplateControl{test::ControlClass::button,
                                         id,
                                         text,
                                         7,
                                         y,
                                         60,
                                         10,
                                         static_cast<DWORD>(BS_AUTORADIOBUTTON | WS_TABSTOP | group)};
        };
        form.edit(nameId, 7, 7, 80).edit(countId, 7, 24, 40);
        // Three states, because models that differ in visibility are shown as indeterminate, which
        // a plain check box cannot show.
        form.add({test::ControlClass::button, visibleId, L"Visible", 7, 41, 80, 10,
                  static_cast<DWORD>(BS_AUTO3STATE | WS_TABSTOP)});
        // WS_GROUP on Square opens the radio group, and WS_GROUP on the width box after Round ends
        // it. The system unchecks the other buttons within those bounds.
        form.add(radio(squareId, L"Square", 54, WS_GROUP)).add(radio(roundId, L"Round", 66, 0));
        form.add({test::ControlClass::edit, widthId, L"", 7, 80, 40, 14,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP)});
        form.edit(noteId, 7, 97, 80);
        form.button(IDOK, L"OK", 100, 7, true).button(IDCANCEL, L"Cancel", 100, 24);
    }

    /// Runs the dialog over the models; its values after OK, or nothing after Cancel.
    INT_PTR run(CounterDialog& dialog)
    {
        // Needed before each doModal, as the driver waits for one dialog at a time. The steps
        // themselves must already be queued, since doModal returns only when one of them closes
        // the dialog.
        driver.startOnNextDialog();
        return dialog.doModal();
    }
    static void pressOK(HWND dialog) { DialogDriver::click(dialog, IDOK); }

    ScriptedUser user;
    DialogDriver driver;
    DialogTemplate form{L"Counter", 160, 120};
};

TEST_F(BoundDialog, ShowsTheModelAndOKTakesWhatTheUserChose)
{
    Counter counter{.name = L"Rows", .count = 12, .shape = Shape::round, .width = 120};
    CounterDialog dialog(form.get());
    dialog.controls.load(counter);
    std::wstring name, count, width;
    UINT visible = 0, round = 0;
    driver.then([&](HWND window) {
        name = DialogDriver::text(window, nameId);
        count = DialogDriver::text(window, countId);
        width = DialogDriver::text(window, widthId);
        visible = IsDlgButtonChecked(window, visibleId);
        round = IsDlgButtonChecked(window, roundId);
        DialogDriver::setText(window, nameId, L"Lines");
        // The blanks around the number must be ignored: the model gets 7.
        DialogDriver::setText(window, countId, L" 7 ");
        // Half an inch is 0.5 * 1440 = 720 twips. The way back is seen above, where 120 / 1440 is
        // shown as 0.083.
        DialogDriver::setText(window, widthId, L"0.5");
        CheckDlgButton(window, visibleId, BST_CHECKED);
        CheckRadioButton(window, squareId, roundId, squareId);
        pressOK(window);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(name, L"Rows");
    EXPECT_EQ(count, L"12");
    EXPECT_EQ(width, L"0.083") << "120 twips in inches, with three decimals";
    EXPECT_EQ(visible, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(round, static_cast<UINT>(BST_CHECKED));

    // OK changes only the values held by the controls. The model differs from them until applyTo
    // writes them into it, after which nothing differs.
    EXPECT_TRUE(dialog.controls.differFrom(counter));
    dialog.controls.applyTo(counter);
    EXPECT_FALSE(dialog.controls.differFrom(counter));
    EXPECT_EQ(counter.name, L"Lines");
    EXPECT_EQ(counter.count, 7);
    EXPECT_TRUE(counter.visible);
    EXPECT_EQ(counter.shape, Shape::square);
    EXPECT_EQ(counter.width, 720);
    EXPECT_TRUE(user.messages.empty());
}

// Each refused entry takes two steps: one types it and presses OK, the next notes where the focus
// is while the dialog is still open. A last OK on valid values closes it.
TEST_F(BoundDialog, RefusesWhatARowForbidsWithItsMessageAndKeepsTheFocusOnItsControl)
{
    struct Refusal
    {
        int id;
        const wchar_t* typed;
        const wchar_t* message;
    };
    // The cases are a number over the highest, text that is no number, nine characters where eight
    // fit, and 0.005 inches, which is 7.2 twips and below 15. The width's message gives its limits
    // in inches, so 15 twips reads as 0.01.
    const Refusal refusals[] = {
        {countId, L"100", L"Please enter a number between 1 and 99."},
        {countId, L"seven", L"Please enter a number."},
        {nameId, L"Nine char", L"Enter no more than 8 characters."},
        {widthId, L"0.005", L"Please enter a number between 0.01 and 1."},
        {widthId, L"wide", L"Please enter a number."},
    };
    Counter counter{.name = L"Rows", .count = 12, .width = 120};
    CounterDialog dialog(form.get());
    dialog.controls.load(counter);
    std::vector<int> focused;
    for (const Refusal& refusal : refusals) {
        // The refusal is captured by value because the step runs after this loop has ended. A
        // reference to the loop's variable would dangle by then.
        driver.then([&dialog, refusal](HWND window) {
            // Only the refused field differs from what the dialog showed.
            dialog.updateData(false);
            DialogDriver::setText(window, refusal.id, refusal.typed);
            pressOK(window);
        });
        driver.then([&](HWND) { focused.push_back(GetDlgCtrlID(GetFocus())); });
    }
    driver.then([&dialog](HWND window) {
        dialog.updateData(false);
        pressOK(window);
    });
    ASSERT_EQ(run(dialog), IDOK);
    // An ASSERT, because the loop below indexes the messages by refusal. It also shows that each
    // refusal gave one message and that the last OK gave none.
    ASSERT_EQ(user.messages.size(), std::size(refusals));
    for (std::size_t at = 0; at < std::size(refusals); ++at) {
        EXPECT_EQ(user.messages[at].text, refusals[at].message);
        EXPECT_EQ(focused.at(at), refusals[at].id) << refusals[at].message;
    }
    dialog.controls.applyTo(counter);
    EXPECT_EQ(counter.count, 12);
    // The box showed 0.083, which is 119.52 twips, so cutting to whole twips would have made this
    // 119.
    EXPECT_EQ(counter.width, 120);
}

// Count and width agree in both models and are shown, while name, visibility and shape differ and
// are left open. The user sets the count and the visibility; name and shape stay untouched and
// must not be written.
TEST_F(BoundDialog, OverModelsThatDifferARowLeftAloneKeepsEachModelsOwnValue)
{
    Counter first{.name = L"Rows", .count = 5, .shape = Shape::square, .width = 120};
    Counter second{.name = L"Lines", .count = 5, .shape = Shape::round, .width = 120};
    second.visible = true;
    const Counter* both[] = {&first, &second};
    CounterDialog dialog(form.get());
    dialog.controls.load(both);
    std::wstring name, count;
    UINT visible = 0, square = 0, round = 0;
    driver.then([&](HWND window) {
        name = DialogDriver::text(window, nameId);
        count = DialogDriver::text(window, countId);
        visible = IsDlgButtonChecked(window, visibleId);
        square = IsDlgButtonChecked(window, squareId);
        round = IsDlgButtonChecked(window, roundId);
        DialogDriver::setText(window, countId, L"6");
        // Unchecked is a definite choice, unlike indeterminate, so it is written to both models
        // and turns the second one's true into false.
        CheckDlgButton(window, visibleId, BST_UNCHECKED);
        pressOK(window);
    });
    ASSERT_EQ(run(dialog), IDOK);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(count, L"5");
    EXPECT_EQ(visible, static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(square + round, 0u) << "no shape is checked";
    EXPECT_TRUE(user.messages.empty()) << "an empty indeterminate field is not refused";

    for (Counter* counter : {&first, &second}) {
        // The first model differs only by its count, 5 against 6, as it was not visible before.
        // The second differs in both.
        EXPECT_TRUE(dialog.controls.differFrom(*counter));
        dialog.controls.applyTo(*counter);
        EXPECT_FALSE(dialog.controls.differFrom(*counter));
        EXPECT_EQ(counter->count, 6);
        EXPECT_FALSE(counter->visible);
    }
    EXPECT_EQ(first.name, L"Rows");
    EXPECT_EQ(second.name, L"Lines");
    EXPECT_EQ(first.shape, Shape::square);
    EXPECT_EQ(second.shape, Shape::round);
}

TEST_F(BoundDialog, AnEditedRowIsAChangeWhateverItsTextWhileFillingItIsNot)
{
    Counter counter{.name = L"Rows", .count = 12, .width = 120, .note = L"kept"};
    CounterDialog unedited(form.get());
    unedited.controls.load(counter);
    driver.then([](HWND window) { pressOK(window); });
    ASSERT_EQ(run(unedited), IDOK);
    // Filling the boxes also makes edit controls report a change, which must not count as the
    // user's edit. The width must not differ either, although its text 0.083 is not exactly 120
    // twips.
    EXPECT_FALSE(unedited.controls.differFrom(counter));

    CounterDialog edited(form.get());
    edited.controls.load(counter);
    driver.then([](HWND window) {
        // The text ends as it began, so comparing values would find no change. Only the record of
        // the edit tells that this box was touched.
        DialogDriver::setText(window, noteId, L"changed");
        DialogDriver::setText(window, noteId, L"kept");
        pressOK(window);
    });
    ASSERT_EQ(run(edited), IDOK);
    EXPECT_TRUE(edited.controls.wasEdited(noteId));
    EXPECT_TRUE(edited.controls.differFrom(counter));
}

/// A combo box of entries that the dialog fills before the table shows its choice.
struct Sizes
{
    // The zero-based position of the chosen entry in the box: 2 is Large.
    std::int32_t size = 0;
};
enum : int { sizeId = 301 };
constexpr ControlBinding<Sizes> sizeRows[] = {{sizeId, ControlKind::choice, bound<Sizes, &Sizes::size>}};

// Notes no commands, unlike CounterDialog, as its one row is not tested by editing.
class SizesDialog final : public Dialog
{
public:
    explicit SizesDialog(const DLGTEMPLATE* form) : Dialog(form, nullptr) {}

    BoundControls<Sizes> controls{sizeRows};

protected:
    BOOL onInitDialog() override
    {
        // The entries go in before the base class shows the values, because selecting an index in
        // an empty box fails and would leave nothing chosen. The box is made without sorting, so
        // this order fixes the indices.
        for (const wchar_t* entry : {L"Small", L"Medium", L"Large"})
            SendDlgItemMessageW(handle(), sizeId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        return Dialog::onInitDialog();
    }
    Status doDataExchange(DataExchange& exchange) override { return controls.exchange(exchange); }
};

// The chosen entry's index; over models that differ none is chosen, and one left so keeps each model's own.
TEST_F(BoundDialog, AChoiceShowsItsEntryAndOKTakesTheOneChosen)
{
    DialogTemplate sizes{L"Sizes", 160, 60};
    sizes.add({test::ControlClass::comboBox, sizeId, L"", 7, 7, 80, 60,
               static_cast<DWORD>(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)});
    sizes.button(IDOK, L"OK", 100, 7, true);
    Sizes one{.size = 2}, other{.size = 1};
    struct Run
    {
        std::vector<const Sizes*> models;
        int choose; ///< -1 to leave the box as it shows
        int shown;
    };
    // One model shows its entry 2 and takes 0. Two that differ show none, which the box reports as
    // -1; left so they keep 2 and 1, and with entry 1 chosen both get 1.
    const Run runs[] = {{{&one}, 0, 2}, {{&one, &other}, -1, -1}, {{&one, &other}, 1, -1}};
    for (const Run& run : runs) {
        SizesDialog dialog(sizes.get());
        dialog.controls.load(run.models);
        // Neither an index nor the box's -1 for no choice, so a step that did not run cannot pass
        // for an empty box.
        int shown = -2;
        driver.then([&](HWND window) {
            shown = static_cast<int>(SendDlgItemMessageW(window, sizeId, CB_GETCURSEL, 0, 0));
            if (run.choose >= 0)
                SendDlgItemMessageW(window, sizeId, CB_SETCURSEL, static_cast<WPARAM>(run.choose), 0);
            pressOK(window);
        });
        driver.startOnNextDialog();
        ASSERT_EQ(dialog.doModal(), IDOK);
        EXPECT_EQ(shown, run.shown);
        // Copies, so that applying one run's result does not change the models that the next run
        // loads. With a single model both are copies of the same one.
        Sizes first = *run.models[0], last = *run.models.back();
        dialog.controls.applyTo(first);
        dialog.controls.applyTo(last);
        EXPECT_EQ(first.size, run.choose >= 0 ? run.choose : run.models[0]->size);
        EXPECT_EQ(last.size, run.choose >= 0 ? run.choose : run.models.back()->size);
    }
}

} // namespace
} // namespace zentyr::ui
