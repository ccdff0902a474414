// Where the Sample box writes the name of the kind formatted: a text and a selection follow the alignment, a subreport
// stands centred unless it is put to a side, and any other kind stands at the left, whatever its alignment.

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "tests/harness/DrawnPixels.h"
#include "tests/harness/TestReport.h"
#include "ui/format-dialogs/FormatSample.h"
#include "ui/format-dialogs/VFormatObjectState.h"

#include <gtest/gtest.h>

namespace zentyr::ui::test {
namespace {

enum class Side { left, centre, right };

/// Which third of the box the dark pixels of the drawn name lie in, by their middle.
Side drawnSide(const VFormatObjectState& state)
{
    constexpr int width = 600;
    constexpr int height = 80;
    const std::vector<std::uint32_t> pixels =
        zentyr::test::drawnPixels(width, height, [&](HDC dc) { drawFormatSample(state, dc, {0, 0, width, height}); });
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
            if (((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    EXPECT_LE(first, last) << "nothing was drawn";
    const int middle = (first + last) / 2;
    return middle < width / 3 ? Side::left : middle < 2 * width / 3 ? Side::centre : Side::right;
}

TEST(FormatSample, TheKindsNameStandsWhereItsKindAndAlignmentPutIt)
{
    zentyr::test::TestReport report;
    const RDFontColour fontColour(getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field),
                                  RGB(0, 0, 0));
    using A = HorizontalAlignment;
    using K = FormatObjectKind;
    const struct
    {
        K kind;
        A alignment;
        Side side;
    } cases[] = {
        {K::text, A::byValueType, Side::left},  {K::text, A::centred, Side::centre},
        {K::selection, A::right, Side::right},  {K::subreport, A::byValueType, Side::centre},
        {K::subreport, A::left, Side::left},    {K::subreport, A::right, Side::right},
        {K::other, A::centred, Side::left},     {K::other, A::right, Side::left},
        {K::blobField, A::centred, Side::left}, {K::grid, A::right, Side::left},
    };
    for (const auto& each : cases) {
        RDReportObjectFormat format;
        format.horizontalAlignment = each.alignment;
        const auto state =
            VFormatObjectState::createForSelection(format, RDAdornmentType(), fontColour, each.kind, true);
        ASSERT_TRUE(state);
        state->kindName = L"Kind";
        EXPECT_EQ(drawnSide(*state), each.side)
            << "kind " << static_cast<int>(each.kind) << ", alignment " << static_cast<int>(each.alignment);
    }
}

} // namespace
} // namespace zentyr::ui::test
