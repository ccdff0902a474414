// The edit mask: its positions and the texts laid into it, typing, clearing and pasting in a masked edit and in a
// masked combo box, and the check of a finished text with the parameter dialogs' messages.
#include "support/dates/Dates.h"
#include "ui/controls/masked/CSMaskedComboBox.h"
#include "ui/controls/masked/CSMaskedEdit.h"
#include "ui/controls/masked/MaskMessages.h"
#include "tests/harness/Clipboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace zentyr::ui {
namespace {

using test::ClipboardTurn;
using test::putOnClipboard;

// Checks the edit mask at three levels: the pattern alone, real edit and combo box windows that a
// masked control has subclassed, and the engine's validation with no window at all. The window
// tests share one course: MaskedWindow builds a frame with a child, the mask is set, a cell is
// selected, messages play the keys or the clipboard, and text and selection are read back. A
// selection one character wide is the caret cell, so positions are compared as start and end
// pairs. Modifier keys are set in the thread's keyboard state and must be released again, and the
// validator tests replace a message table that belongs to the engine's class.
TEST(EditMaskPattern, LaysRawTextInAndTakesItOut)
{
    struct Case
    {
        const wchar_t* mask;
        const wchar_t* raw;
        const wchar_t* laid;     // with prompt fill
        const wchar_t* stripped; // of the laid-out text
    };
    // In "(000) 000" the raw "5551" fills the three cells in the brackets, passes the literals ")
    // " and leaves two cells as prompts; stripping drops literals and prompts again. A backslash
    // makes the next mask character a literal, so "\0\L-0" has one cell only. Raw text beyond the
    // last cell is dropped, and an empty mask lays out nothing, not the raw text.
    const Case cases[] = {
        {L"##/##/####", L"12", L"12/__/____", L"12"},
        {L"##-###", L"12345", L"12-345", L"12345"},
        {L"(000) 000", L"5551", L"(555) 1__", L"5551"},
        {L"\\0\\L-0", L"7", L"0L-7", L"7"},
        {L">L<??", L"abc", L"abc", L"abc"},
        {L"##", L"12345", L"12", L"12"},
        {L"", L"free", L"", L""},
    };
    for (const Case& each : cases) {
        const EditMaskPattern mask(each.mask);
        EXPECT_EQ(mask.formatWithMask(each.raw, L'_'), each.laid) << each.mask;
        EXPECT_EQ(mask.stripMask(each.laid, L'_'), each.stripped) << each.mask;
    }
    const EditMaskPattern date(L"##/##");
    EXPECT_EQ(date.displayLength(), 5u);
    // Laying out nothing gives "__/__", stripping that gives an empty text again, and the blank as
    // fill then gives "  /  ". The fill passed to stripMask must be the one used for the layout.
    EXPECT_EQ(date.formatWithMask(date.stripMask(date.formatWithMask(L"", L'_'), L'_'), L' '), L"  /  ");
    // Position 2 holds the slash: the search forward from it ends on 3, and the search back from 3
    // passes over it to 1.
    EXPECT_EQ(date.nextEditable(2), 3u);
    EXPECT_EQ(date.previousEditable(3), 1u);
    EXPECT_EQ(EditMaskPattern(L">L<??").displayLength(), 3u) << "case switches take no position";
}

/// A masked control in a window of its own, driven by messages as the keyboard and the clipboard would.
template <class Control>
struct MaskedWindow
{
    explicit MaskedWindow(const wchar_t* className, DWORD style)
    {
        frame = CreateWindowExW(0, L"#32770", L"masked", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
        child = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 200, 120, frame,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), nullptr, nullptr);
        // The control must be attached before the focus is set, because the focus goes to the
        // window that the control reports as its edit, which for a combo box is the edit inside
        // it.
        EXPECT_EQ(control.subclass(child), Status::ok);
        SetForegroundWindow(frame);
        SetFocus(control.editWindow());
    }
    // Destroying the frame destroys the child too. This runs before the member `control` is
    // destroyed, so the control still exists while its window receives its last messages.
    ~MaskedWindow() { DestroyWindow(frame); }

    HWND edit() { return control.editWindow(); }
    std::wstring text()
    {
        wchar_t buffer[256]{};
        GetWindowTextW(edit(), buffer, 256);
        return buffer;
    }
    std::pair<int, int> selection()
    {
        DWORD start = 0, end = 0;
        // The positions come back through the two pointers as full 32-bit values; the end is the
        // position after the last selected character.
        SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    void select(int start, int end) { SendMessageW(edit(), EM_SETSEL, static_cast<WPARAM>(start), end); }
    void type(std::wstring_view characters)
    {
        // Each character is sent, not posted, so it has been handled before the next one and
        // before the test reads the text.
        for (wchar_t c : characters)
            SendMessageW(edit(), WM_CHAR, c, 1);
    }
    // Sending the key down past the message loop means that no WM_CHAR follows from it. Tests that
    // need the character of a key, such as Escape, type it themselves.
    void key(UINT virtualKey) { SendMessageW(edit(), WM_KEYDOWN, virtualKey, 1); }
    /// Shift+Insert, as the engine reads it.
    void paste(const wchar_t* clipboard)
    {
        // ASSERT_TRUE can stand only in a function that returns void, and on failure it leaves
        // this helper without pressing the key.
        ASSERT_TRUE(putOnClipboard(frame, clipboard));
        BYTE keys[256]{};
        GetKeyboardState(keys);
        // The high bit of an entry marks the key as down. SetKeyboardState changes the table of
        // the calling thread, which GetKeyState reads, so no real key is needed.
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        key(VK_INSERT);
        // The key was sent and is fully handled by now, so Shift can go up; left down, it would
        // turn later keys of the test into shifted ones.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    /// The edit's own Paste message, which its context menu sends.
    void pasteByMessage(const wchar_t* clipboard)
    {
        ASSERT_TRUE(putOnClipboard(frame, clipboard));
        SendMessageW(edit(), WM_PASTE, 0, 0);
    }

    static constexpr int childId = 100;
    HWND frame = nullptr;
    HWND child = nullptr;
    Control control;
};

// Fixes the window class to a plain edit and sets the mask once the base has created and
// subclassed the window, so a test starts with the empty layout on show.
struct MaskedEdit : MaskedWindow<CSMaskedEdit>
{
    explicit MaskedEdit(const wchar_t* mask) : MaskedWindow(L"Edit", ES_AUTOHSCROLL) { control.setMask(mask); }
};

TEST(MaskedEdit, ASeparatorJumpsToItsFieldAndEachPositionTakesOnlyItsCharacters)
{
    MaskedEdit window(L"##/##/####");
    EXPECT_EQ(window.text(), L"__/__/____");
    // The window shows prompts in empty cells while getText gives blanks there; the literals stand
    // in both.
    EXPECT_EQ(window.control.getText(), L"  /  /    ");
    window.select(0, 1);
    window.type(L"/");
    EXPECT_EQ(window.text(), L"__/__/____") << "the slash enters nothing";
    EXPECT_EQ(window.selection(), std::make_pair(3, 4)) << "the caret goes past the first slash";
    window.type(L"x");
    EXPECT_EQ(window.text(), L"__/__/____") << "a letter is refused";
    // A # cell takes signs as well as digits. From cell 3 the minus and the plus fill 3 and 4, the
    // caret passes the slash at 5, and the 7 lands in cell 6, which leaves the caret cell at 7 to
    // 8.
    window.type(L"-+7");
    EXPECT_EQ(window.text(), L"__/-+/7___");
    EXPECT_EQ(window.control.getText(), L"  /-+/7   ");
    EXPECT_EQ(window.selection(), std::make_pair(7, 8));
}

TEST(MaskedEdit, CaseSwitchesConvertTypedLettersAndAFullTextIsOverwrittenUpToItsEnd)
{
    // The > raises the first letter and the < lowers the two after it, so "aBC" is entered as
    // "Abc" although the display has only three positions.
    MaskedEdit window(L">L<??");
    window.select(0, 1);
    window.type(L"aBC");
    EXPECT_EQ(window.text(), L"Abc");
    EXPECT_EQ(window.selection(), std::make_pair(3, 3)) << "after the last position the caret is at the end";
    window.type(L"d");
    EXPECT_EQ(window.text(), L"Abc") << "nothing is typed past the display";
    window.select(1, 2);
    window.type(L"Q");
    EXPECT_EQ(window.text(), L"Aqc") << "the caret cell is overwritten";
}

TEST(MaskedEdit, ClearingResetsPositionsInPlaceAndTheFollowingCharactersStay)
{
    MaskedEdit window(L"##-##-##");
    window.select(0, 1);
    window.type(L"123456");
    ASSERT_EQ(window.text(), L"12-34-56");
    window.select(3, 4);
    // Delete does not pull the rest to the left: the 3 becomes a prompt and the 4 keeps position
    // 4, so no character slips into another field.
    window.key(VK_DELETE);
    EXPECT_EQ(window.text(), L"12-_4-56");
    EXPECT_EQ(window.selection(), std::make_pair(3, 4)) << "the caret stays on the cleared cell";
    // The range 1 to 7 covers the cells 1, 3, 4 and 6 and the dashes at 2 and 5. Only the cells
    // are cleared, and the caret goes to the first of them.
    window.select(1, 7);
    window.key(VK_DELETE);
    EXPECT_EQ(window.text(), L"1_-__-_6") << "literals come back, placeholders show the prompt";
    EXPECT_EQ(window.selection(), std::make_pair(1, 2));
    // Cell 6 is empty already, so the text cannot show the effect of Backspace; the move of the
    // caret cell from 7 to 6 does.
    window.select(7, 8);
    window.key(VK_BACK);
    EXPECT_EQ(window.text(), L"1_-__-_6") << "Backspace clears the cell before the caret";
    EXPECT_EQ(window.selection(), std::make_pair(6, 7));
}

TEST(MaskedEdit, PastingLaysTheClipboardOverTheCells)
{
    struct Case
    {
        const wchar_t* clipboard;
        const wchar_t* text;
        int caret;
    };
    using Paste = void (MaskedEdit::*)(const wchar_t*);
    // Both ways of pasting must give the same results, so each runs through all cases. The two
    // methods belong to the base template, and naming the type Paste converts their pointers to
    // members of MaskedEdit.
    for (const Paste paste : {Paste{&MaskedEdit::paste}, Paste{&MaskedEdit::pasteByMessage}}) {
        // The dash in "12-345" meets the mask's own dash and is not entered twice. With "abc" no
        // cell is filled, yet the caret still ends at 4, past the cells 0, 1 and 3.
        for (const Case& each :
             {Case{L"12345", L"12-345", 6}, Case{L"12-345", L"12-345", 6}, Case{L"abc", L"__-___", 4}}) {
            // The clipboard is shared by the whole desktop. The turn is declared before the
            // window, so it is held until after the window is gone.
            const ClipboardTurn turn;
            ASSERT_TRUE(turn);
            MaskedEdit window(L"##-###");
            window.select(0, 1);
            (window.*paste)(each.clipboard);
            const char* how = paste == Paste{&MaskedEdit::paste} ? "Shift+Insert" : "Paste message";
            EXPECT_EQ(window.text(), each.text) << how << ": " << testing::PrintToString(each.clipboard);
            EXPECT_EQ(window.selection().first, each.caret) << how << ": " << testing::PrintToString(each.clipboard);
        }
    }
}

// The context menu's Cut and Delete clear in place as the keys do; the characters after the selection stay.
TEST(MaskedEdit, TheEditsOwnCutAndDeleteMessagesClearInPlace)
{
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    MaskedEdit window(L"##-##-##");
    window.select(0, 1);
    window.type(L"123456");
    // The range 1 to 4 of "12-34-56" is "2-3", literal included; that is the text the cut puts on
    // the clipboard for the paste further down.
    window.select(1, 4);
    SendMessageW(window.edit(), WM_CUT, 0, 0);
    EXPECT_EQ(window.text(), L"1_-_4-56");
    EXPECT_EQ(window.selection(), std::make_pair(1, 2));
    window.select(6, 8);
    SendMessageW(window.edit(), WM_CLEAR, 0, 0);
    EXPECT_EQ(window.text(), L"1_-_4-__");
    // What was cut went to the clipboard as it was shown, and comes back through the mask.
    window.select(0, 1);
    SendMessageW(window.edit(), WM_PASTE, 0, 0);
    // Of "2-3" the 2 goes into cell 0, the dash into cell 1 as a sign, and the 3 passes the
    // literal at 2 into cell 3. The 4 was not covered by the paste and stays.
    EXPECT_EQ(window.text(), L"2--34-__") << "a sign is a number's character";
}

/// Holds Shift or Ctrl down for the engine while a key is pressed.
void holdKey(int virtualKey, bool down)
{
    BYTE keys[256]{};
    // The whole table is read first, so that writing it back changes the one key and leaves the
    // others as they were.
    GetKeyboardState(keys);
    keys[virtualKey] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The keys that move the caret cell, and those that the mask swallows, from a caret cell or a wider selection.
TEST(MaskedEdit, KeysMoveTheCaretCellOverLiteralsAndTheMaskSwallowsUndoAndUpDown)
{
    struct Case
    {
        int start, end;
        UINT key;
        int held; ///< 0, or the modifier held down
        std::pair<int, int> after;
    };
    const Case cases[] = {
        {3, 4, VK_LEFT, 0, {1, 2}},        // over the slash to the previous editable position
        {1, 2, VK_RIGHT, 0, {3, 4}},       // and to the next one
        {0, 1, VK_LEFT, 0, {0, 1}},        // nothing editable before the first position
        {4, 4, VK_HOME, 0, {0, 1}},        // Home gives the first cell
        {1, 2, VK_END, 0, {5, 5}},         // End leaves an empty selection at the end
        {1, 2, VK_UP, 0, {1, 2}},          // Up and Down are swallowed
        {1, 2, VK_DOWN, 0, {1, 2}},        //
        {3, 4, VK_HOME, VK_SHIFT, {0, 4}}, // Shift+Home selects from the start to the selection's end
        {1, 2, VK_END, VK_SHIFT, {1, 5}},  // Shift+End from the selection's start to the end
    };
    // A new window for each case keeps the selection of one from reaching the next, and the text
    // is compared too, because a key that moves the caret must not change it.
    for (const Case& each : cases) {
        MaskedEdit window(L"##/##");
        window.control.setText(L"12/34");
        window.select(each.start, each.end);
        if (each.held)
            holdKey(each.held, true);
        window.key(each.key);
        if (each.held)
            holdKey(each.held, false);
        EXPECT_EQ(window.selection(), each.after) << "key " << each.key << " from " << each.start;
        EXPECT_EQ(window.text(), L"12/34") << "key " << each.key;
    }

    MaskedEdit window(L"##/##");
    window.select(0, 1);
    window.type(L"5");
    holdKey(VK_CONTROL, true);
    // Ctrl+Z reaches an edit both as a key and as the control character 0x1A. As key() produces no
    // character, the two are sent one after the other, and neither may take the 5 back.
    window.key('Z');
    holdKey(VK_CONTROL, false);
    window.type(L"\x1A");
    EXPECT_EQ(window.text(), L"5_/__") << "no undo while a mask is in force";
}

// Escape puts back the owner's saved text only once the user has changed the text; a read-only control takes nothing.
TEST(MaskedEdit, EscapeRestoresTheSavedTextAndAReadOnlyControlTakesNoTypingOrClearing)
{
    MaskedEdit window(L"##/##");
    window.control.savedText = L"11/22";
    window.type(L"\x1B");
    EXPECT_EQ(window.text(), L"__/__") << "an unchanged text stays";
    window.select(0, 1);
    window.type(L"9");
    ASSERT_EQ(window.text(), L"9_/__");
    window.type(L"\x1B");
    EXPECT_EQ(window.text(), L"11/22");
    // Restoring the saved text also clears the modified flag that typing the 9 had set, so the
    // control counts as unchanged again.
    EXPECT_EQ(SendMessageW(window.edit(), EM_GETMODIFY, 0, 0), 0);

    // The state is set by the edit's own message and not through the control. Typing, Delete and
    // Backspace are each tried on a filled cell, where a change would show.
    SendMessageW(window.edit(), EM_SETREADONLY, TRUE, 0);
    window.select(0, 1);
    window.type(L"7");
    window.key(VK_DELETE);
    window.select(4, 5);
    window.key(VK_BACK);
    EXPECT_EQ(window.text(), L"11/22");
}

TEST(MaskedEdit, SettingTextLaysItOutAndMasksComeAndGo)
{
    MaskedEdit window(L"##/##");
    // The text is given in its display form: the blank stands for the empty cell 1, the slash
    // matches the literal, and the 2 falls into cell 3.
    window.control.setText(L"1 /2");
    EXPECT_EQ(window.text(), L"1_/2_");
    window.control.setText(L"");
    EXPECT_EQ(window.text(), L"__/__");

    window.control.setMask(L"");
    window.type(L"anything");
    EXPECT_EQ(window.control.getText(), window.text()) << "without a mask the text is the control's";

    // This word is no pattern of literals and cells: it switches the control to password mode,
    // where the edit shows asterisks, and the text typed before is gone.
    window.control.setMask(L"password");
    EXPECT_TRUE(window.control.passwordMode());
    EXPECT_EQ(SendMessageW(window.edit(), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(window.text(), L"");
}

TEST(MaskedComboBox, TypingInItsEditFollowsTheMaskAndAReformatCanBeVetoed)
{
    MaskedWindow<CSMaskedComboBox> window(L"ComboBox", CBS_DROPDOWN);
    ASSERT_NE(window.edit(), nullptr);
    SendMessageW(window.child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"12-34"));
    window.control.setMask(L"##-##");
    window.select(0, 1);
    // The x is refused without using up a cell, so the 6 goes into the cell after the 5.
    window.type(L"5x6");
    EXPECT_EQ(window.text(), L"56-__");

    // The veto is passed as a plain function, so its lambda can capture nothing; a static variable
    // is reachable without a capture and lets the test change the answer between the calls.
    static bool allow = false;
    window.control.setReformatVeto([](void*, void*) -> LRESULT { return allow; }, nullptr, nullptr);
    // Setting the text directly on the inner edit leaves "7" without a layout. A veto answer of 0
    // makes the reformat message return -1 and keeps that text; any other answer lets it return 0
    // and lay the text out.
    SetWindowTextW(window.edit(), L"7");
    EXPECT_EQ(SendMessageW(window.child, reformatMessage, 0, 0), -1);
    EXPECT_EQ(window.text(), L"7");
    allow = true;
    EXPECT_EQ(SendMessageW(window.child, reformatMessage, 0, 0), 0);
    EXPECT_EQ(window.text(), L"7_-__");

    window.control.setReadOnly(true);
    window.select(0, 1);
    window.type(L"9");
    EXPECT_EQ(window.text(), L"7_-__") << "a read-only combo box takes no typing";
}

/// A validator as the parameter dialogs make one: no window, the parameter dialogs' messages.
struct Validator : testing::Test
{
    void SetUp() override { CSEditMask::setMessageTable(MaskText::parameterMaskMessages); }
    void TearDown() override
    {
        // The table is held by the class and not by `engine`, so it would outlast the test; an
        // empty one takes its place for the tests that follow.
        MaskMessageTable none{};
        CSEditMask::clearMessageTable(none);
        CSEditMask::setMessageTable(none);
    }

    struct Answer
    {
        bool valid;
        std::size_t position;
        std::wstring message;
    };
    Answer check(std::wstring_view text)
    {
        // The empty braces set the position to 0 and the message to empty, so the comparisons for
        // a valid text hold even if validate writes neither.
        Answer answer{};
        answer.valid = engine.validate(text, answer.position, answer.message);
        return answer;
    }

    // The framework makes a new fixture for each test, so an engine starts with its own defaults;
    // within one test, the kind, limits and mask stay in force from one check to the next.
    CSEditMask engine;
};

TEST_F(Validator, NumbersMustParseAndKeepWithinTheLimits)
{
    engine.setValueKind(ValueType::int32);
    EXPECT_EQ(check(L"").message, L"You must enter a value for this field.");
    const Answer bad = check(L"12x4");
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.message, L"This character should be a digit.");
    EXPECT_EQ(bad.position, 2u);
    EXPECT_TRUE(check(L"1,000").valid) << "no limits";
    engine.limitsOn = true;
    engine.minimum = 1;
    engine.maximum = 10;
    EXPECT_TRUE(check(L"10").valid);
    // The fraction is not cut off before the comparison: 10.5 lies above 10 and fails on the
    // range, not on its characters. The message shows the limits with two decimals even for a
    // whole-number kind.
    EXPECT_EQ(check(L"10.5").message, L"The value must be between 1.00 and 10.00.");
    EXPECT_FALSE(check(L"0").valid);
}

TEST_F(Validator, TextsFollowTheMaskAndTheLengthLimits)
{
    engine.setValueKind(ValueType::string);
    EXPECT_TRUE(check(L"").valid);
    engine.limitsOn = true;
    engine.minimum = 0;
    engine.maximum = 0;
    EXPECT_TRUE(check(L"as long as it likes").valid) << "minimum and maximum 0 are no limit";
    // For texts the two limits count characters: "a" has 1 and falls short of 2, "abcde" has 5 and
    // exceeds 4.
    engine.minimum = 2;
    engine.maximum = 4;
    EXPECT_EQ(check(L"a").message, L"The minimum length for this field is 2.");
    EXPECT_EQ(check(L"abcde").message, L"The maximum length for this field is 4.");

    engine.minimum = 0;
    engine.maximum = 0;
    engine.setMask(L">L<?\?-00");
    struct Case
    {
        const wchar_t* text;
        bool strict;
        const wchar_t* message;
        std::size_t position;
    };
    // A letter of the wrong case gets the same message as a character that is no letter. A text
    // that is too short is reported at the first missing cell, 5 for "Abc-1", and one that is too
    // long at the first surplus character, 6.
    const Case cases[] = {
        {L"Abc-12", true, L"", 0},
        {L"abc-12", true, L"This character should be a letter.", 0},
        {L"AbC-12", true, L"This character should be a letter.", 2},
        {L"Abc-1", true, L"This character should be a digit.", 5},
        {L"Abc-1", false, L"", 0},
        {L"Abc+12", true, L"This character should match the mask.", 3},
        {L"Abc-123", true, L"The maximum length for this field is 6.", 6},
    };
    for (const Case& each : cases) {
        // The mask is enforced only while the limits are on, which is why the short "Abc-1" passes
        // in the case that is not strict.
        engine.limitsOn = each.strict;
        const Answer answer = check(each.text);
        EXPECT_EQ(answer.valid, *each.message == 0) << each.text;
        EXPECT_EQ(answer.message, each.message) << each.text;
        EXPECT_EQ(answer.position, each.position) << each.text;
    }
}

TEST_F(Validator, DatesMustBeDatesWithinTheirBounds)
{
    engine.setValueKind(ValueType::date);
    EXPECT_EQ(check(L"not a date").message, L"Please enter a date value.\nFor example: \"M/D/YYYY\".");
    EXPECT_TRUE(check(L"2026/12/30").valid);
    engine.limitsOn = true;
    engine.minimumDate = dateToDayNumber(2026, 1, 1);
    engine.maximumDate = dateToDayNumber(2026, 12, 31);
    // The upper bound itself is still allowed. The message for a date beyond it writes the bounds
    // month first, whatever order the date was typed in.
    EXPECT_TRUE(check(L"2026/12/31").valid);
    EXPECT_EQ(check(L"2027/1/1").message, L"The date must be between 1/1/2026 and 12/31/2026.");

    engine.setValueKind(ValueType::time);
    // Times are compared as seconds of the day: 9:00 is 32400 and 17:00 is 61200, so 18:00 with
    // 64800 is too late. The limits are still on from the date checks.
    engine.minimumTime = timeToSecondOfDay(9, 0, 0);
    engine.maximumTime = timeToSecondOfDay(17, 0, 0);
    EXPECT_FALSE(check(L"25:99").valid);
    EXPECT_TRUE(check(L"12:00:00").valid);
    EXPECT_FALSE(check(L"18:00:00").valid);

    engine.setValueKind(ValueType::boolean);
    EXPECT_TRUE(check(L"anything").valid) << "no value check for other kinds";
}

TEST_F(Validator, LettersOfEitherCaseStandWhereNoCaseIsSwitchedOn)
{
    engine.setValueKind(ValueType::string);
    engine.limitsOn = true;
    // The switch affects only the cells after it: the first two take either case, and the third
    // takes capitals only, so "aBc" fails at position 2.
    engine.setMask(L"LL>L");
    EXPECT_TRUE(check(L"aBC").valid);
    const Answer lower = check(L"aBc");
    EXPECT_EQ(lower.message, L"This character should be a letter.");
    EXPECT_EQ(lower.position, 2u);
}

} // namespace
} // namespace zentyr::ui
