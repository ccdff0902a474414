// The edit boxes that filter what is typed: a minus sign only in front, one decimal separator and no more decimals than
// allowed, lengths in inches and centimetres exchanged in twips, whole numbers read from their leading digits, and
// refused characters kept out of typed and pasted text.
#include "tests/harness/Clipboard.h"
#include "ui/controls/edits/FilteringEdits.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

/// An edit box of its own window, bound to the control and driven by messages as the keyboard and the clipboard are.
template <class Control>
struct EditWindow
{
    template <class... Arguments>
    explicit EditWindow(Arguments... arguments) : control(arguments...)
    {
        frame = CreateWindowExW(0, L"#32770", L"edits", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                nullptr, nullptr);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 20, frame, nullptr,
                               nullptr, nullptr);
        EXPECT_EQ(control.subclass(edit), Status::ok);
    }
    ~EditWindow() { DestroyWindow(frame); }

    /// Sets the text and puts the caret (or the selection) where it is given.
    void start(const wchar_t* text, int caret, int selectionEnd = -1)
    {
        SetWindowTextW(edit, text);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(caret), selectionEnd < 0 ? caret : selectionEnd);
    }
    std::wstring type(wchar_t character)
    {
        SendMessageW(edit, WM_CHAR, character, 1);
        wchar_t buffer[128]{};
        GetWindowTextW(edit, buffer, 128);
        return buffer;
    }

    Control control;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

TEST(FilteringEdits, CharacterTestsPassDigitsControlKeysAndTheSignOnlyWhereAllowed)
{
    EXPECT_TRUE(isNumericEditChar(L'7', false));
    EXPECT_TRUE(isNumericEditChar(8, false)) << "Backspace";
    EXPECT_TRUE(isNumericEditChar(L'\r', false)) << "Enter";
    EXPECT_TRUE(isNumericEditChar(3, false)) << "Ctrl+C";
    EXPECT_FALSE(isNumericEditChar(L'a', true));
    EXPECT_FALSE(isNumericEditChar(L' ', true));
    EXPECT_FALSE(isNumericEditChar(L'.', true));
    EXPECT_FALSE(isNumericEditChar(L'-', false));
    EXPECT_TRUE(isNumericEditChar(L'-', true));
    const wchar_t locale = getLocaleDecimalSeparator();
    EXPECT_TRUE(isDecimalEditChar(locale, false, true));
    EXPECT_TRUE(isDecimalEditChar(L'.', false, false));
    if (locale != L',')
        EXPECT_FALSE(isDecimalEditChar(L',', false, false));
}

TEST(FilteringEdits, ADecimalBoxTakesTheSignInFrontOneSeparatorAndItsDecimals)
{
    EditWindow<CSDecimalEdit> box(true, false);
    box.control.m_limitDecimals = true;
    box.control.m_maximumDecimals = 2;
    struct Case
    {
        const wchar_t* text;
        int caret;
        int selectionEnd;
        wchar_t typed;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"12", 0, -1, L'-', L"-12"},     {L"12", 1, -1, L'-', L"12"},
        {L"-12", 0, -1, L'5', L"-12"},                                    // nothing before the sign
        {L"-12", 0, 1, L'5', L"512"},                                     // the sign is selected and goes
        {L"1.2", 3, -1, L'.', L"1.2"},                                    // one separator
        {L"1.25", 4, -1, L'7', L"1.25"},                                  // no third decimal
        {L"1.25", 4, -1, 8, L"1.2"},                                      // Backspace still works
        {L"1.25", 0, -1, L'3', L"31.25"}, {L"1.25", 3, 4, L'9', L"1.29"}, // a selected decimal may be typed over
        {L"12", 2, -1, L'x', L"12"},
    };
    for (const Case& each : cases) {
        box.start(each.text, each.caret, each.selectionEnd);
        EXPECT_EQ(box.type(each.typed), each.after)
            << each.text << " at " << each.caret << " typed " << static_cast<int>(each.typed);
    }
    double value = 1;
    box.start(L"", 0);
    EXPECT_FALSE(box.control.getDoubleValue(value));
    EXPECT_EQ(value, 0.0);
    box.start(L"-2.5", 0);
    EXPECT_TRUE(box.control.getDoubleValue(value));
    EXPECT_EQ(value, -2.5);
}

TEST(FilteringEdits, AMeasurementBoxShowsInchesOrCentimetresAndReadsTwips)
{
    EditWindow<CSMeasurementEdit> box;
    box.control.setTwips(1440, 3);
    std::wstring shown(L"1.000");
    shown[1] = getLocaleDecimalSeparator();
    wchar_t buffer[32]{};
    GetWindowTextW(box.edit, buffer, 32);
    EXPECT_EQ(std::wstring(buffer), shown);
    std::int32_t twips = -1;
    shown = L"1.5";
    shown[1] = getLocaleDecimalSeparator();
    box.start(shown.c_str(), 0);
    EXPECT_TRUE(box.control.getTwips(twips));
    EXPECT_EQ(twips, 2160);
    box.control.m_unit = 1;
    box.start(L"1", 0);
    EXPECT_TRUE(box.control.getTwips(twips));
    EXPECT_EQ(twips, 567);
    box.start(L"", 0);
    EXPECT_FALSE(box.control.getTwips(twips));
    EXPECT_EQ(twips, 0);
}

TEST(FilteringEdits, AWholeNumberBoxReadsItsLeadingDigits)
{
    EditWindow<CSNumericEdit> box(false);
    box.start(L"", 0);
    EXPECT_EQ(box.type(L'-'), L"");
    EXPECT_EQ(box.type(L'4'), L"4");
    EXPECT_EQ(box.type(L'a'), L"4");
    int value = -1;
    box.start(L"", 0);
    EXPECT_FALSE(box.control.getIntValue(value));
    EXPECT_EQ(value, 0);
    box.start(L"42abc", 0);
    EXPECT_TRUE(box.control.getIntValue(value));
    EXPECT_EQ(value, 42);
    box.control.setIntValue(-17);
    EXPECT_TRUE(box.control.getIntValue(value));
    EXPECT_EQ(value, -17);
}

TEST(FilteringEdits, RefusedCharactersAreNotTypedAndArePastedAsUnderscores)
{
    EditWindow<CSCharFilterEdit> box;
    box.control.setRefusedChars(L"{}");
    box.start(L"a", 1);
    EXPECT_EQ(box.type(L'{'), L"a");
    EXPECT_EQ(box.type(L'b'), L"ab");
    const test::ClipboardTurn turn;
    ASSERT_TRUE(turn);
    box.start(L"", 0);
    ASSERT_TRUE(test::putOnClipboard(box.frame, L"a{b}"));
    SendMessageW(box.edit, WM_PASTE, 0, 0);
    wchar_t buffer[32]{};
    GetWindowTextW(box.edit, buffer, 32);
    EXPECT_EQ(std::wstring(buffer), L"a_b_");
}

} // namespace
} // namespace zentyr::ui
