// The two font dialogs driven by control id over the display's faces: what OK writes into the font record and what it
// keeps, the sizes refused with their messages, the sample that follows the choices, the kind of font told, and the
// colour of the dialog of the new objects' defaults.

#include "tests/harness/DrawnPixels.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/font-dialogs/CSFontDialog.h"
#include "ui/font-dialogs/CSFontNameComboBox.h"
#include "ui/font-dialogs/CSFontSizeComboBox.h"
#include "ui/font-dialogs/FontDialogIds.h"
#include "ui/font-dialogs/VFontColorDialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Posts the message instead of sending it, so the dialog handles it from its message loop after
// the calling step has returned. A result is therefore read in a later driver step. LPARAM carries
// the control's handle, as in a notification that Windows sends itself.
void notify(HWND dialog, int id, WORD code)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// CBN_EDITCHANGE is the notification that follows a user's own edit, so a text set from code is
// paired with a posted one.
void typeSize(HWND dialog, const wchar_t* size)
{
    SetDlgItemTextW(dialog, fontDialogSizeCombo, size);
    notify(dialog, fontDialogSizeCombo, CBN_EDITCHANGE);
}

/// The index of the face in the dialog's face list, or -1.
int faceIndex(HWND dialog, const std::wstring& face)
{
    // A start of -1 searches the whole list, and the match is on the full name without regard to
    // case. CB_ERR is -1, which gives the result for a face that is not there.
    return static_cast<int>(SendDlgItemMessageW(dialog, fontDialogFaceCombo, CB_FINDSTRINGEXACT,
                                                static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str())));
}

/// The font that the sample is drawn in.
LOGFONTW sampleFont(HWND dialog)
{
    // The description is copied out of the font, so it stays usable after the sample gets another
    // one. It starts zeroed and stays so if the sample returns no font handle.
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, fontDialogSample, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// Members are initialised in the order of their declaration, before the constructor's body runs.
// That body draws on it: the display context is already there when the faces are enumerated, and
// the record is already zeroed when its fields are set.
struct FontDialogs : testing::Test
{
    FontDialogs()
    {
        // A TrueType face of the display.
        HWND box = CreateWindowExW(0, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_SORT, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        const CSFontNameComboBox faces(box);
        faces.fillFontNames(display);
        const auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // CB_GETLBTEXTLEN leaves out the terminator, which CB_GETLBTEXT does write. It lands
            // in the place that the string keeps after its last character.
            std::wstring face(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, index, 0)), L'\0');
            SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(face.data()));
            const DWORD type = faces.fontTypeOf(face);
            // The first match is kept, as the emptiness test stops later ones. Names that begin
            // with @ are the variants for vertical writing and are passed over. If no face
            // matches, the name stays empty, and tests that depend on it assert that first.
            if (trueType.empty() && (type & TRUETYPE_FONTTYPE) && face[0] != L'@')
                trueType = face;
        }
        DestroyWindow(box);
        // Heights in the record are positive twips, twenty to the point, so 200 is the ten points
        // that the size box shows at first.
        font.lfHeight = 200;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        // A rotation of ninety degrees, in tenths of a degree. No step here touches it, so it
        // shows whether OK keeps fields that the dialog does not edit.
        font.lfEscapement = 900;
        // copy writes no terminator; the zeroed record supplies it.
        trueType.copy(font.lfFaceName, trueType.size());
    }
    ~FontDialogs() override { ReleaseDC(nullptr, display); }

    HDC display = GetDC(nullptr);
    std::wstring trueType;
    LOGFONTW font{};
    ScriptedUser user;
    DialogDriver driver;
};

/// The sizes that the size box told its parent.
std::vector<std::intptr_t> toldSizes;

// A window procedure cannot carry a test's state, hence the list at namespace scope, which the
// test clears before use. The cast to a signed type turns the WPARAM of an empty size back into
// -1.
LRESULT CALLBACK sizeParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == fontSizeTypedMessage)
        toldSizes.push_back(static_cast<std::intptr_t>(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(FontSizeBox, TellsItsParentATypedSizeRoundedToTheTwipAndAnEmptyOneAsMinusOne)
{
    const WNDCLASSW type{.lpfnWndProc = &sizeParent, .lpszClassName = L"ZentyrSizeParent"};
    RegisterClassW(&type);
    HWND parent =
        CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND box = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, parent, nullptr, nullptr,
                               nullptr);
    const CSFontSizeComboBox sizes(box);
    toldSizes.clear();
    for (const wchar_t* typed : {L"12", L"10.53", L"10.56", L"", L"abc", L"-3"}) {
        SetWindowTextW(box, typed);
        sizes.tellParentSize(false);
    }
    EXPECT_EQ(toldSizes, (std::vector<std::intptr_t>{240, 211, 211, -1}))
        << "a text that is no positive size tells none";
    // The same 10.53, or 210.6 twips, is 211 when told to the parent but 210 when parsed, so the
    // two paths must not be merged without settling the rounding.
    EXPECT_EQ(CSFontSizeComboBox::parseSize(L"10.53"), 210) << "what the box reads is truncated";
    // Destroying the parent destroys the box, its child, as well. The class can be unregistered
    // only once no window of it is left.
    DestroyWindow(parent);
    UnregisterClassW(type.lpszClassName, nullptr);
}

/// The columns of an item of the dialog's face list, drawn as the list draws it, that hold dark pixels.
std::vector<bool> darkColumnsOfFace(HWND dialog, int index, ULONG_PTR type)
{
    constexpr int width = 160;
    constexpr int height = CSFontNameComboBox::itemHeight;
    // Hands the dialog a made-up WM_DRAWITEM over a memory picture. The caller's type goes in as
    // the item's data in place of the face's real one, so a single face can be drawn as TrueType,
    // printer or raster.
    const std::vector<std::uint32_t> pixels = zentyr::test::drawnPixels(width, height, [&](HDC dc) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        DRAWITEMSTRUCT draw{.CtlType = ODT_COMBOBOX,
                            .CtlID = fontDialogFaceCombo,
                            .itemID = static_cast<UINT>(index),
                            .itemAction = ODA_DRAWENTIRE,
                            .hwndItem = GetDlgItem(dialog, fontDialogFaceCombo),
                            .hDC = dc,
                            .rcItem = {0, 0, width, height},
                            .itemData = type};
        // Sent, not posted, because the structure lives on this stack frame and the drawing must
        // be finished before the pixels are read.
        SendMessageW(dialog, WM_DRAWITEM, fontDialogFaceCombo, reinterpret_cast<LPARAM>(&draw));
    });
    std::vector<bool> dark(width, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
            // A pixel counts as dark when its two low bytes are both under 0x90; the third is not
            // looked at. A half-bright 0x80 still counts, and one dark pixel marks its whole
            // column.
            if ((pixel & 0xFF) < 0x90 && ((pixel >> 8) & 0xFF) < 0x90)
                dark[static_cast<std::size_t>(x)] = true;
        }
    return dark;
}

// The three pictures share one index and so one name, which leaves the glyph as their difference.
// Columns 0 to 15 hold the glyph, 16 to 21 are a gap, and the name starts at 22 even when there is
// no glyph.
TEST_F(FontDialogs, TheFaceListShowsATrueTypeOrPrintersGlyphBeforeTheName)
{
    ASSERT_FALSE(trueType.empty());
    std::vector<bool> trueTypeItem, printerItem, rasterItem;
    LONG_PTR style = 0;
    driver.then([&](HWND dialog) {
        style = GetWindowLongPtrW(GetDlgItem(dialog, fontDialogFaceCombo), GWL_STYLE);
        const int index = faceIndex(dialog, trueType);
        trueTypeItem = darkColumnsOfFace(dialog, index, TRUETYPE_FONTTYPE);
        printerItem = darkColumnsOfFace(dialog, index, DEVICE_FONTTYPE);
        rasterItem = darkColumnsOfFace(dialog, index, RASTER_FONTTYPE);
        DialogDriver::click(dialog, IDCANCEL);
    });
    CSFontDialog dialog(nullptr, font, display);
    // The driver must be armed before doModal, which does not return until a step has closed the
    // dialog. The controls are gone by then, so steps copy what the expectations need into locals.
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_TRUE(style & CBS_OWNERDRAWFIXED);
    const auto anyIn = [](const std::vector<bool>& dark, std::size_t from, std::size_t to) {
        return std::any_of(dark.begin() + static_cast<std::ptrdiff_t>(from),
                           dark.begin() + static_cast<std::ptrdiff_t>(to), [](bool each) { return each; });
    };
    EXPECT_TRUE(anyIn(trueTypeItem, 0, 16)) << "the TrueType glyph";
    EXPECT_TRUE(anyIn(printerItem, 0, 16)) << "the printer glyph";
    EXPECT_NE(trueTypeItem, printerItem) << "two glyphs";
    EXPECT_FALSE(anyIn(rasterItem, 0, 16)) << "a raster face has none";
    EXPECT_FALSE(anyIn(rasterItem, 16, 22));
    EXPECT_TRUE(anyIn(rasterItem, 22, rasterItem.size())) << "the name after the glyph's place";
}

TEST_F(FontDialogs, OKWritesTheChosenFontIntoTheRecordAndKeepsItsOtherFields)
{
    ASSERT_FALSE(trueType.empty());
    std::wstring description;
    LOGFONTW before{}, underlined{};
    driver.then([&](HWND dialog) {
        description = DialogDriver::text(dialog, fontDialogDescription);
        before = sampleFont(dialog);
        typeSize(dialog, L"14");
        // CB_SETCURSEL raises no notification, so CBN_SELCHANGE is posted after it. Count minus
        // one is the last style, which the expectations below take to be both heavier than normal
        // and italic.
        SendDlgItemMessageW(dialog, fontDialogStyleCombo, CB_SETCURSEL,
                            SendDlgItemMessageW(dialog, fontDialogStyleCombo, CB_GETCOUNT, 0, 0) - 1, 0);
        notify(dialog, fontDialogStyleCombo, CBN_SELCHANGE);
        // CheckDlgButton changes the box without telling the dialog; the click after it does the
        // telling.
        CheckDlgButton(dialog, fontDialogUnderlineCheck, BST_CHECKED);
        DialogDriver::click(dialog, fontDialogUnderlineCheck);
    });
    // A second step, because the size and style notifications were posted and the sample shows
    // their effect only once the dialog has handled them.
    driver.then([&](HWND dialog) {
        underlined = sampleFont(dialog);
        CheckDlgButton(dialog, fontDialogStrikeoutCheck, BST_CHECKED);
        DialogDriver::click(dialog, fontDialogStrikeoutCheck);
        DialogDriver::click(dialog, IDOK);
    });
    CSFontDialog dialog(nullptr, font, display);
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);

    EXPECT_EQ(description, CSFontDialog::describeFontType(TRUETYPE_FONTTYPE));
    EXPECT_EQ(description.substr(0, 24), L"This is a TrueType font.");
    EXPECT_FALSE(before.lfUnderline);
    EXPECT_TRUE(underlined.lfUnderline) << "the sample follows the box at once";
    // The sample's heights are negative, as GDI takes character heights, so the larger font has
    // the lower number.
    EXPECT_LT(underlined.lfHeight, before.lfHeight) << "fourteen points draw larger than ten";
    EXPECT_EQ(std::wstring(font.lfFaceName), trueType);
    // Fourteen points times twenty, positive again in the record, unlike the sample's height.
    EXPECT_EQ(font.lfHeight, 280);
    EXPECT_GT(font.lfWeight, FW_NORMAL) << "the last style is the heaviest";
    EXPECT_TRUE(font.lfItalic);
    EXPECT_TRUE(font.lfUnderline && font.lfStrikeOut);
    // The fixture left this field at zero, so any other value was filled in from the chosen face.
    EXPECT_NE(font.lfPitchAndFamily, 0) << "the face's pitch and family";
    EXPECT_EQ(font.lfEscapement, 900) << "what the dialog does not edit stays";
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(FontDialogs, ASizeOutsideOneTo1638PointsIsRefusedWhenTheListOpensAndTheLastOneComesBack)
{
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* message;
        const wchar_t* shownAfter;
    };
    // The refused sizes must come before the accepted one. Messages are matched to cases by index,
    // and the 10 that comes back is the last size accepted, which 1638 would replace.
    const Case cases[] = {
        {L"0.5", L"The number must be between 1 and 1638.", L"10"},
        {L"1639", L"The number must be between 1 and 1638.", L"10"},
        {L"big", L"This is not a valid number.", L"10"},
        {L"1638", nullptr, L"1638"},
    };
    std::vector<std::wstring> shown;
    for (const Case& each : cases) {
        // Two steps for a case: the first posts the opening of the list, the second reads the box
        // after the dialog has answered. They refer to the array's entries, which outlive doModal.
        driver.then([&](HWND dialog) {
            SetDlgItemTextW(dialog, fontDialogSizeCombo, each.typed);
            notify(dialog, fontDialogSizeCombo, CBN_DROPDOWN);
        });
        driver.then([&](HWND dialog) { shown.push_back(DialogDriver::text(dialog, fontDialogSizeCombo)); });
    }
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    CSFontDialog dialog(nullptr, font, display);
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);
    ASSERT_EQ(user.messages.size(), 3u);
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t at = 0; at < std::size(cases); ++at) {
        if (cases[at].message) {
            EXPECT_EQ(user.messages[at].text, cases[at].message) << cases[at].typed;
            EXPECT_EQ(user.messages[at].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        }
        EXPECT_EQ(shown[at], cases[at].shownAfter) << cases[at].typed;
    }
    // 1638 times 20. This still fits a signed 16-bit number, whose largest value is 32767, while
    // 1639 would give 32780.
    EXPECT_EQ(font.lfHeight, 32760);
}

TEST_F(FontDialogs, AFaceNeitherTrueTypeNorAPrintersIsToldAsAPlottersAndCancelLeavesTheRecord)
{
    // A face that the device does not list has no font type.
    const std::wstring unknown = L"No Such Face";
    // The whole array is cleared first, since copy adds no terminator and the tail of a longer
    // TrueType name would otherwise remain.
    std::ranges::fill(font.lfFaceName, L'\0');
    unknown.copy(font.lfFaceName, unknown.size());
    std::wstring description, shownFace;
    driver.then([&](HWND dialog) {
        description = DialogDriver::text(dialog, fontDialogDescription);
        shownFace = DialogDriver::text(dialog, fontDialogFaceCombo);
        // Chooses a real face and thirty points before Cancel, so that a dialog writing into the
        // record early would leave another name, or 600 in place of 200.
        SendDlgItemMessageW(dialog, fontDialogFaceCombo, CB_SETCURSEL, faceIndex(dialog, trueType), 0);
        notify(dialog, fontDialogFaceCombo, CBN_SELCHANGE);
        typeSize(dialog, L"30");
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    CSFontDialog dialog(nullptr, font, display);
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(description, L"This font is designed for use with a pen plotter.");
    EXPECT_EQ(shownFace, unknown);
    EXPECT_EQ(CSFontDialog::describeFontType(DEVICE_FONTTYPE).substr(0, 41),
              L"This is a scalable printer resident font.");
    EXPECT_EQ(std::wstring(font.lfFaceName), unknown);
    EXPECT_EQ(font.lfHeight, 200);
}

TEST_F(FontDialogs, TheColourDialogRefusesToCloseOnABadSizeAndGivesTheChosenColour)
{
    std::vector<bool> open;
    LONG limit = 0;
    // Each refused OK has to leave the dialog open, or the next step would find none. The text is
    // captured by value because the loop's variable is gone when the steps run.
    for (const wchar_t* typed : {L"0.5", L"", L"abc"})
        driver.then([&, typed](HWND dialog) {
            // The combo box's first child is its edit field, which holds the limit. Four
            // characters are just enough for 1638.
            limit = static_cast<LONG>(
                SendMessageW(reinterpret_cast<HWND>(GetWindow(GetDlgItem(dialog, fontDialogSizeCombo), GW_CHILD)),
                             EM_GETLIMITTEXT, 0, 0));
            SetDlgItemTextW(dialog, fontDialogSizeCombo, typed);
            DialogDriver::click(dialog, IDOK);
        });
    driver.then([&](HWND dialog) {
        open.push_back(IsWindowVisible(dialog) != FALSE);
        // Stands in for the picker's own message: the colour travels in WPARAM and the control's
        // id in LPARAM.
        SendMessageW(dialog, messageNumber(ColourPickerMessage::colourChanged), RGB(0, 0, 128), fontDialogColourPicker);
        typeSize(dialog, L"12");
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    VFontColorDialog dialog(nullptr, font, RGB(255, 0, 0), display);
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDOK);
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, L"The number must be between 1 and 1638.");
    EXPECT_EQ(user.messages[1].text, L"This is not a valid number.") << "an empty size";
    EXPECT_EQ(user.messages[2].text, L"This is not a valid number.");
    EXPECT_EQ(open, (std::vector<bool>{true}));
    EXPECT_EQ(limit, 4);
    // The colour is read back from the dialog object, whereas the font is written into the record
    // passed to it.
    EXPECT_EQ(dialog.colour(), RGB(0, 0, 128));
    EXPECT_EQ(font.lfHeight, 240);
}

TEST_F(FontDialogs, TheColourDialogsCancelLeavesTheFontAndColour)
{
    driver.then([](HWND dialog) {
        typeSize(dialog, L"30");
        SendMessageW(dialog, messageNumber(ColourPickerMessage::colourChanged), RGB(0, 128, 0), fontDialogColourPicker);
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    // Copied before doModal, and the queued steps run only inside it, so this is the untouched
    // record. Thirty points would have made its height 600.
    const LOGFONTW kept = font;
    VFontColorDialog dialog(nullptr, font, RGB(255, 0, 0), display);
    driver.startOnNextDialog();
    ASSERT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(font.lfHeight, kept.lfHeight);
    EXPECT_EQ(std::wstring(font.lfFaceName), kept.lfFaceName);
}

} // namespace
} // namespace zentyr::ui
