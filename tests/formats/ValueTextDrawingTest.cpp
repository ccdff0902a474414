// Drawing formatted values into a bitmap and reading the pixels back.
#include "fields/values/DSCachedDataValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/FormattedValueText.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/UnPrinter.h"
#include "tests/formats/Canvas.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

TEST(ValueTextDrawing, AValueLeavesTheGapsOfAHatchedFillDrawnAfterItInTheBackgroundColour)
{
    // A value's text is drawn over what lies beneath it; what is drawn after it gets the mode that it had before.
    UnPrinter printer;
    FontManager fonts{&printer};
    LogicalFont* const font = fonts.getFont({L"Arial"}, {.size = 200});
    ASSERT_NE(font, nullptr);
    const RDFontColour look{font, RGB(0, 0, 0)};
    const RDFieldFormat format;
    Canvas canvas;
    expectLaterHatchGapsInBackgroundColour(canvas, [&] {
        const std::wstring shown = L"WWWW";
        const DSCachedDataValue value(nullptr, ValueBytes(ValueType::string, shown.c_str()));
        FormattedValueText text;
        const TwipsRect rect{150, 300, 1500, 900};
        ValueFrame frame{&canvas.context(), {rect.right - rect.left, rect.bottom - rect.top}, 100000};
        ASSERT_OK(text.formatValue(ValueType::string, value, format, {.fontColour = &look}, frame));
        TwipsRect drawn{};
        text.draw(canvas.context(), rect, drawn);
        bool inked = false;
        for (Twips y = rect.top; y < rect.bottom; y += perPixel)
            for (Twips x = rect.left; x < rect.right; x += perPixel)
                inked = inked || canvas.painted(x, y);
        ASSERT_TRUE(inked) << "the value's text";
    });
}

} // namespace
} // namespace zentyr
