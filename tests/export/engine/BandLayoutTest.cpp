/*
 * Checks how a section of a band report is cut into text lines, and how many page breaks its
 * export record asks for before it. The layout tests build bare objects from a few helpers and
 * compare line height, line count and each object's line or anchor with figures worked out by
 * hand. They call the layout functions directly and need no report. The break test instead sets
 * switches and a condition on a live report's detail section, builds the section's record and
 * reads the break count from it.
 */
#include "export/engine/ExportBandLayout.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportModel.h"
#include "formats/GeneratedFormulaText.h"
#include "model/areas/RDArea.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

BandLayoutObject field(std::int32_t top, std::int32_t height, std::int32_t left = 0)
{
    return {.lineObject = true, .left = left, .top = top, .height = height};
}

BandLayoutObject picture()
{
    return {.picture = true};
}

// Neither flag is set, which is what marks it as no field and no picture; such an object gets
// anchor -1 and goes into no line.
BandLayoutObject lineOrBox()
{
    return {};
}

/// Which line (from 0) each object went into, -1 for none, when a section of `height` is cut into lines.
std::vector<int> linesOf(std::int32_t height, const std::vector<BandLayoutObject>& objects, BandSectionLines& lines)
{
    lines = bandSectionLines(height, objects);
    const std::vector<std::int32_t> anchors = assignLineAnchors(objects);
    // One vector serves the calls for all the lines, so that what is placed is known from one line
    // to the next.
    std::vector<bool> placed(objects.size(), false);
    std::vector<int> line(objects.size(), -1);
    for (std::int32_t k = 0; k < lines.lineCount; ++k)
        for (const std::size_t index :
             chooseLineObjects(objects, anchors, placed, lines.lineHeight * (k + 1), lines.lineHeight))
            line[index] = k;
    return line;
}

TEST(BandLayout, SectionsAreCutIntoLinesOfTheirSmallestFieldHeight)
{
    struct Case
    {
        const char* name;
        std::int32_t height;
        std::vector<BandLayoutObject> objects;
        std::int32_t lineHeight;
        std::int32_t lineCount;
        std::vector<int> lines;
    };
    const Case cases[] = {
        // The second object's anchor 400 is not below the second line's bottom, but it is nearer to it than to
        // the third's.
        {"two rows", 1000, {field(0, 200), field(400, 200)}, 200, 5, {0, 1}},
        {"overlapping", 400, {field(0, 200), field(100, 200)}, 200, 2, {0, 0}},
        {"a zero height inside no other", 600, {field(0, 200), field(300, 0)}, 200, 3, {0, 0}},
        {"only a chart", 500, {picture()}, 240, 3, {-1}},
        {"no objects", 100, {}, 240, 1, {}},
        {"only lines and boxes", 1000, {lineOrBox(), lineOrBox()}, 99999, 0, {-1, -1}},
        {"fields and a picture", 400, {field(0, 200), picture()}, 200, 3, {0, -1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        BandSectionLines lines;
        // This call must come first, since it fills the `lines` that the next two checks read.
        EXPECT_EQ(linesOf(each.height, each.objects, lines), each.lines);
        EXPECT_EQ(lines.lineHeight, each.lineHeight);
        EXPECT_EQ(lines.lineCount, each.lineCount);
    }
}

TEST(BandLayout, AnchorsAreTheTopsOfTheLeadersThatObjectsOverlap)
{
    // The first object leads the second; the third starts a row of its own, which the fourth overlaps.
    const std::vector<BandLayoutObject> objects = {field(100, 200), field(150, 100), field(500, 200), field(600, 300),
                                                   lineOrBox()};
    // The fourth object reaches down to 900 but begins at 600, within the third's 500 to 700, so
    // it takes the anchor 500.
    EXPECT_EQ(assignLineAnchors(objects), (std::vector<std::int32_t>{100, 100, 500, 500, -1}));
}

TEST(BandLayout, ABreakBeforeThatTheAreasConditionDecidesIsNotTakenFromTheSectionsSwitch)
{
    // As a script sets them: the section's switch on, and the condition on the section's area.
    struct Case
    {
        bool switchedOn;
        bool areaCondition;
        bool areaSwitch;
        std::int32_t breaks;
    };
    // Without a condition either switch alone gives the break; with one, the area's switch
    // decides, so the section's switch counts for nothing in the second case.
    for (const auto& [switchedOn, areaCondition, areaSwitch, breaks] :
         {Case{true, false, false, 1}, Case{true, true, false, 0}, Case{false, false, true, 1},
          Case{true, true, true, 1}, Case{false, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << switchedOn << areaCondition << areaSwitch);
        TestReport report;
        RDSection& details = report.detail();
        RDArea& area = *details.getArea();
        details.getSectionOptions().newPageBefore = switchedOn;
        area.getOptions().newPageBefore = areaSwitch;
        if (areaCondition) {
            constexpr FormatPropertyId before = FormatPropertyId::newPageBefore;
            RDFormulaFieldDefinition& formula = createFormattingFormula(
                report.fields(), L"Not OnFirstRecord", getFormatPropertyTemplate(before), before, &details);
            report->setFormulaText(formula, L"Not OnFirstRecord", FormulaSyntax::zentyrScript);
            area.setConditionFormula(&formula, before);
            // Were the condition not attached, the case would silently test the unconditional
            // path.
            ASSERT_TRUE(area.getOptions().hasActiveFormula(before));
        }
        ExportContext context;
        SectionFormatRecordData* record = nullptr;
        ASSERT_EQ(buildBandSectionFormatRecord(record, {&details}, false, context), ExportBuildResult::ok);
        ASSERT_NE(record, nullptr);
        // Copied first: the record is packed.
        const std::int32_t breaksHere = record->newPageBefore;
        // The macro takes its arguments by reference, which cannot bind to a packed field.
        EXPECT_EQ(breaksHere, breaks);
        // A failed expectation above does not end the test, so the record is freed either way.
        freeSectionFormatRecord(record);
    }
}

} // namespace
} // namespace zentyr::test
