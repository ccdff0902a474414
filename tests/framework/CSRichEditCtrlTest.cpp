/*
 * Checks the rich edit wrapper from two sides: scaleZoom's arithmetic through a table of ratios,
 * and a live control whose class, styles, text and formatting are read back. The second test
 * depends on its order: the text is written, then selected, then formatted, and destroyWindow
 * comes last because every step before it needs the window.
 */
#include "framework/CSRichEditCtrl.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(RichEditControl, ZoomKeepsItsRatioWithTheLargerTermAt64)
{
    // The larger term becomes 64 and the other is scaled by the same factor and cut, not rounded:
    // 3/2 gives 2 * 64 / 3 = 42, and 200/1 gives 64 / 200 = 0.
    const struct
    {
        std::uint16_t numerator, denominator, wParam, lParam;
    } cases[] = {
        {3, 2, 64, 42}, {1, 2, 32, 64}, {1, 1, 64, 64}, {7, 7, 64, 64}, {200, 1, 64, 0}, {1, 200, 0, 64}, {0, 5, 0, 64},
    };
    for (const auto& test : cases) {
        const auto [wParam, lParam] = CSRichEditCtrl::scaleZoom(test.numerator, test.denominator);
        EXPECT_EQ(wParam, test.wParam) << test.numerator << "/" << test.denominator;
        EXPECT_EQ(lParam, test.lParam) << test.numerator << "/" << test.denominator;
    }
}

// The controls only take messages, so that the test needs no display.
TEST(RichEditControl, TheFirstCreationLoadsTheLibraryAndMakesAUnicodeChild)
{
    CSRichEditCtrl first;
    ASSERT_TRUE(first.create(HWND_MESSAGE, {-100, -100, -50, -5}, ES_MULTILINE, 42));
    EXPECT_TRUE(CSRichEditCtrl::isLibraryLoaded());
    const HMODULE loaded = GetModuleHandleW(L"riched20.dll");
    CSRichEditCtrl second;
    ASSERT_TRUE(second.create(HWND_MESSAGE, {0, 0, 10, 10}, 0, 43));
    EXPECT_EQ(GetModuleHandleW(L"riched20.dll"), loaded);

    wchar_t className[32] = {};
    GetClassNameW(first.getSafeHwnd(), className, 32);
    EXPECT_STREQ(className, L"RichEdit20W");
    EXPECT_TRUE(GetWindowLongW(first.getSafeHwnd(), GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(GetWindowLongW(first.getSafeHwnd(), GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(GetDlgCtrlID(first.getSafeHwnd()), 42);

    first.replaceSel(L"\u00E9t\u00E9 \u65E5\u672C");
    EXPECT_EQ(first.getText(), L"\u00E9t\u00E9 \u65E5\u672C");
    first.setSel(0, 3);
    CHARFORMAT2W bold{};
    bold.cbSize = sizeof bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    EXPECT_TRUE(first.setSelectionCharFormat(bold));
    CHARFORMAT2W read{};
    // The returned mask names the attributes that are the same throughout the selection, so the
    // bold bit in dwEffects means something only with CFM_BOLD set.
    EXPECT_TRUE(first.getSelectionCharFormat(read) & CFM_BOLD);
    EXPECT_TRUE(read.dwEffects & CFE_BOLD);

    PARAFORMAT2 centred{};
    centred.cbSize = sizeof centred;
    centred.dwMask = PFM_ALIGNMENT;
    centred.wAlignment = PFA_CENTER;
    EXPECT_TRUE(first.setParaFormat(centred));
    PARAFORMAT2 paragraph{};
    EXPECT_TRUE(first.getParaFormat(paragraph) & PFM_ALIGNMENT);
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
    // The test left cbSize at 0, so the wrapper must have filled it in; the control tells the
    // structure's version by it.
    EXPECT_EQ(paragraph.cbSize, sizeof(PARAFORMAT2));
    static_assert(sizeof(CHARFORMAT2W) == 116 && sizeof(PARAFORMAT2) == 188);

    first.destroyWindow();
    EXPECT_EQ(first.getSafeHwnd(), nullptr);
}

} // namespace
} // namespace zentyr::test
