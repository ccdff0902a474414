// The Format Editor of several subreports, alone or with fields and texts, as the designer opens it through the dialog
// registry: the shared pages and the Font page without the Subreport page; what the objects do not share shows
// mixed and stays each one's own; OK is one "Format Object" that undoes to the saved bytes.

#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/LogicalFont.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/ui/ColourPickerUser.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

struct SubreportSelectionSheet : FormatSheetTest
{
    static bool underlined(const RDReportObject& object)
    {
        const CSCharFormat format = object.getFontColour()->getFont()->getCharFormat();
        return (format.effects & CSCharFormat::underlineBit) != 0;
    }

    static COLORREF colourOf(const RDReportObject& object) { return object.getFontColour()->colour; }

    RDSubreportObject& lines = placeSubreport(RGB(0, 0, 255));
    RDSubreportObject& notes = placeSubreport(RGB(0, 128, 0));
};

// The colours differ and stay each one's own while the underline, which the user sets, reaches every object; a field
// beside them takes it too, and the common page's option reaches all three.
TEST_F(SubreportSelectionSheet, WhatTheUserSetsReachesEveryObjectAndTheMixedColourStaysEachOnesOwn)
{
    for (const bool withField : {false, true}) {
        SCOPED_TRACE(withField ? "with a field" : "subreports alone");
        std::vector<RDReportObject*> selection{&lines, &notes};
        if (withField)
            selection.push_back(&placeField(L"Orders.Customer"));
        const std::vector<std::byte> before = saved();
        std::vector<std::wstring> tabs;
        COLORREF fieldColour = withField ? colourOf(*selection.back()) : 0;
        driver.then([&](HWND sheet) {
            tabs = tabNames(sheet);
            setCheck(shownPage(sheet), commonSuppressCheck, BST_CHECKED);
            PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font"));
        });
        UINT underlineShown = BST_INDETERMINATE;
        std::wstring faceShown;
        driver.then([&](HWND sheet) {
            HWND page = shownPage(sheet);
            underlineShown = IsDlgButtonChecked(page, fontUnderlineBox);
            wchar_t face[LF_FACESIZE]{};
            GetDlgItemTextW(page, fontFaceCombo, face, LF_FACESIZE);
            faceShown = face;
            setCheck(page, fontUnderlineBox, BST_CHECKED);
        });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        std::unique_ptr<CSCommand> command = format(selection);
        EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Hyperlink"}));
        EXPECT_EQ(underlineShown, static_cast<UINT>(BST_UNCHECKED)) << "none is underlined";
        EXPECT_EQ(faceShown, lines.getFontColour()->getFont()->getCharFormat().faceName) << "the face that they share";
        runAndUndo(std::move(command), before);
        for (const RDReportObject* object : selection) {
            EXPECT_TRUE(underlined(*object));
            EXPECT_FALSE(object->getObjectFormat().visible);
        }
        EXPECT_EQ(colourOf(lines), RGB(0, 0, 255));
        EXPECT_EQ(colourOf(notes), RGB(0, 128, 0));
        if (withField)
            EXPECT_EQ(colourOf(*selection.back()), fieldColour);
        ASSERT_EQ(report.document->history().undo(), Status::ok);
    }
}

TEST_F(SubreportSelectionSheet, AColourChosenReachesEverySubreportAndOKWithoutAChangeMakesNoCommand)
{
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(format({&lines, &notes, &placeText(L"Orders")}), nullptr);

    const std::vector<std::byte> before = saved();
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
    driver.then([](HWND sheet) {
        zentyr::test::pickNamedColour(shownPage(sheet), fontColourPicker, RGB(255, 0, 0));
        DialogDriver::click(sheet, IDOK);
    });
    runAndUndo(format({&lines, &notes}), before);
    EXPECT_EQ(colourOf(lines), RGB(255, 0, 0));
    EXPECT_EQ(colourOf(notes), RGB(255, 0, 0));
}

} // namespace
} // namespace zentyr::ui::test
