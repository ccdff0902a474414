/*
 * Checks where the column layout puts fields, headings, lines and boxes, comparing positions and
 * widths in twips with sums worked by hand. A fixture builds a report whose detail section has a
 * known width, and each test places objects in it, runs the layout and reads the same objects back
 * through references. The layout moves and resizes objects in place, so those references stay the
 * way to see its result. Expected numbers hold only for the fixture's width, which must be set
 * before anything is placed.
 */
#include "designer/layout/RDColumnLayout.h"
#include "designer/layout/ReportArrangement.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

// Seven and a half inches at 1440 twips to the inch. The width W = 10680 in the sums below is this
// less one gap of 120, so changing it changes nearly every expected position.
constexpr Twips detailWidth = 10800;

// GoogleTest builds a new fixture for each test, so margins, groups and report kind set in one do
// not reach the next.
class ColumnLayout : public testing::Test
{
protected:
    ColumnLayout()
    {
        const Twips page = report->getLogicalPageSize().width;
        PageMargins margins;
        report->getPageMargins(margins);
        margins.left = (page - detailWidth) / 2;
        // The right margin takes what is left over rather than the same half, so an odd difference
        // loses no twip to the division and the detail width comes out exact.
        margins.right = page - detailWidth - margins.left;
        report->setPageMargins(margins);
    }

    // The field is 220 high; a different top puts it on another row of the detail section.
    RDFieldObject& placeField(Twips left, Twips width, Twips top = 0)
    {
        return report.placeField(report.detail(), report.column(L"Orders.Amount"),
                                 {left, top, left + width, top + 220});
    }

    // The heading is tied to its field by the field's name, not by where it stands, so its left
    // and width may differ from the field's.
    RDFieldHeadingObject& placeHeading(const RDReportObject& field, Twips left, Twips width)
    {
        RDSection& header = report.section(AreaPairKind::page);
        return report.place(RDFieldHeadingObject::createFieldHeading(field.getName(), header, L"Heading"), header,
                            {left, 400, left + width, 620});
    }

    // Positions come in index order, and the loop ends at the first index that gives no guideline.
    std::vector<Twips> verticalGuidelines() const
    {
        std::vector<Twips> positions;
        for (std::size_t index = 0; const RDVerticalGuideline* guideline = report->getVerticalGuideline(index); ++index)
            positions.push_back(guideline->getPosition());
        return positions;
    }

    static std::pair<Twips, Twips> leftAndWidth(const RDReportObject& object)
    {
        return {object.getPosition().x, object.getWidth()};
    }

    TestReport report;
};

TEST_F(ColumnLayout, NarrowColumnsStretchByAtMostHalfAndAreCentred)
{
    // Every figure below rests on this width, so a wrong one stops the test here.
    ASSERT_EQ(report.detail().getWidth(), detailWidth);
    // W = 10680, need = 4680, f = 0.8 * 10680 / 4680 = 1.83, capped at 1.5: 2160 wide, margin (10680 - 360 - 6480) / 2.
    RDFieldObject& a = placeField(0, 1440);
    RDFieldObject& b = placeField(2000, 1440);
    RDFieldObject& c = placeField(4000, 1440);
    // Placed before the heading of the first column, 100 left of its field and wider than it: it
    // must still take the field's left edge and width.
    RDFieldHeadingObject& headingOfB = placeHeading(b, 1900, 1600);
    RDFieldHeadingObject& headingOfA = placeHeading(a, 0, 1000);
    RDFieldObject& date =
        report.placeField(report.section(AreaPairKind::page), report.column(L"Orders.Amount"), {0, 0, 1000, 220});
    // At 1700 the line is 980 from the first column's centre at 720 and 1020 from the second's at
    // 2720.
    RDLineObject& between = report.placeLine(report.detail(), {1700, 0}, {1700, 200});

    arrangeColumns(*report.document, ColumnAlignment::centred, ColumnAlignment::none, ColumnAlignment::none);

    EXPECT_EQ(leftAndWidth(a), std::pair(1920, 2160));
    EXPECT_EQ(leftAndWidth(b), std::pair(4200, 2160));
    EXPECT_EQ(leftAndWidth(c), std::pair(6480, 2160));
    EXPECT_EQ(leftAndWidth(headingOfA), std::pair(1920, 2160));
    EXPECT_EQ(leftAndWidth(headingOfB), std::pair(4200, 2160));
    // Three columns leave just three guidelines, in ascending order: 1920 + 2160 + 120 = 4200, and
    // the same step again gives 6480. The date and the line add none.
    EXPECT_THAT(verticalGuidelines(), ElementsAre(1920, 4200, 6480));
    // The lone date is centred over the block from 1920 to 8640.
    EXPECT_EQ(leftAndWidth(date), std::pair(1920 + (6720 - 1000) / 2, 1000));
    // Nearest to the first column and right of its centre: 60 past that column's right edge, and still vertical.
    EXPECT_EQ(between.getPosition().x, 1920 + 2160 + 60);
    EXPECT_EQ(between.getEndPoint().x, 1920 + 2160 + 60);
}

TEST_F(ColumnLayout, APageSectionsLoneObjectIsAlignedThoughItsGuidelineKeepsAConnectionWithoutAnObject)
{
    placeField(0, 1440);
    placeField(2000, 1440);
    placeField(4000, 1440);
    RDSection& page = report.section(AreaPairKind::page);
    RDFieldObject& date = report.placeField(page, report.column(L"Orders.Amount"), {0, 0, 1000, 220});
    RDFieldObject& gone = report.placeField(page, report.column(L"Orders.Amount"), {5000, 0, 6000, 220});
    // The guidelines must exist before a connection on one can be emptied.
    for (RDSection* section : report->sectionOrder())
        section->createGuidelines(true, true);
    // A file may keep a connection whose object is no longer there: the date is still its guideline's only object.
    bool emptied = false;
    for (std::size_t index = 0; index < page.guidelineCount(); ++index) {
        for (const auto& connection : page.guidelineAt(index)->connections()) {
            if (connection->getObject() == &gone) {
                // Only the connection lets go of the field, which itself stays in the section.
                connection->setObject(nullptr);
                emptied = true;
            }
        }
    }
    // Without this check the test could pass though no guideline held an empty connection.
    ASSERT_TRUE(emptied) << "both fields hang on one guideline";

    // Run directly on the guidelines just altered; the date must land at 4780, as it does when it
    // is alone on its row.
    RDColumnLayout layout(*report.document);
    ASSERT_TRUE(layout.run(ColumnAlignment::centred, ColumnAlignment::none, ColumnAlignment::none));
    EXPECT_EQ(leftAndWidth(date), std::pair(1920 + (6720 - 1000) / 2, 1000));
}

TEST_F(ColumnLayout, WideColumnsShrinkToFitTheWidthInSinglePrecision)
{
    // f = (10680 - 360) / 10506 = 0.98229583, which is 0.98229581 in single precision: 3502 becomes 3439, not 3440.
    RDFieldObject& a = placeField(0, 3502);
    RDFieldObject& b = placeField(3600, 3502);
    RDFieldObject& c = placeField(7200, 3502);
    arrangeColumns(*report.document, ColumnAlignment::none, ColumnAlignment::none, ColumnAlignment::none);
    // The margin, (10320 - 10317) / 2 = 1, is raised to 60.
    EXPECT_EQ(leftAndWidth(a), std::pair(60, 3439));
    EXPECT_EQ(leftAndWidth(b), std::pair(60 + 3439 + 120, 3439));
    EXPECT_EQ(leftAndWidth(c), std::pair(60 + 2 * (3439 + 120), 3439));
}

TEST_F(ColumnLayout, LeftAndRightAlignmentsAndObjectsOfOneRowInColumnsOfTheirOwn)
{
    // 3000 + 3000 + 240 = 6240 < 10680, f = 1.369: 4107 each, T = 8214; right margin 10680 - 240 - 8214 = 2226.
    RDFieldObject& a = placeField(0, 3000);
    RDFieldObject& b = placeField(3200, 3000);
    // A second row: both objects are nearest the second column, but only one may join it.
    RDFieldObject& lower1 = placeField(4000, 500, 600);
    RDFieldObject& lower2 = placeField(4100, 500, 600);
    // The third alignment places the detail columns. With right, the last one ends at 2226 + 4107
    // + 120 + 4107 = 10560, a gap of 120 short of W.
    arrangeColumns(*report.document, ColumnAlignment::none, ColumnAlignment::none, ColumnAlignment::right);
    EXPECT_EQ(leftAndWidth(a), std::pair(2226, 4107));
    EXPECT_EQ(leftAndWidth(b), std::pair(2226 + 4107 + 120, 4107));
    EXPECT_NE(lower1.getPosition().x, lower2.getPosition().x);

    // The second run starts from the columns as the first left them, against the right.
    arrangeColumns(*report.document, ColumnAlignment::none, ColumnAlignment::none, ColumnAlignment::left);
    EXPECT_EQ(a.getPosition().x, 60); // the margin is never below 60
}

// A box from a group's header to its footer runs on to the header's bottom whatever the header's height: fitted to
// what it holds, the header makes room for the box's top and not for the whole box.
TEST_F(ColumnLayout, ABoxThatEndsInALowerSectionLeavesItsFirstSectionTheHeightOfItsRows)
{
    placeField(0, 1440);
    report.addGroup(report.column(L"Orders.Customer"));
    RDSection& header = report.section(AreaPairKind::group, true);
    RDSection& footer = report.section(AreaPairKind::group, false);
    report.placeField(header, report.column(L"Orders.Customer"), {0, 0, 1440, 220});
    report->setSectionHeight(header, 1000);
    auto& box = report.place(std::make_unique<RDBoxObject>(DrawingLayout{
                                 .section = &header, .start = {0, 100}, .endSection = &footer, .end = {3000, 200}}),
                             header, {0, 100, 3000, 100});
    // The box was placed with no height; its extent is worked out here from the sections it spans.
    box.setExtentFromSections(header, {0, 100});
    // From its top at 100 the box crosses the remaining 900 of the header, the whole detail
    // section and 200 of the footer.
    ASSERT_EQ(box.getRect().bottom, 100 + 900 + report.detail().getHeight() + 200);

    arrangeColumns(*report.document, ColumnAlignment::none, ColumnAlignment::none, ColumnAlignment::none);
    // The customer field's row alone sets the height: the box's top at 100 already lies within its
    // 220.
    EXPECT_EQ(header.getHeight(), 220);
    EXPECT_EQ(box.getEndSection(), &footer);
}

TEST_F(ColumnLayout, ALabelReportIsLeftAsItIs)
{
    RDFieldObject& a = placeField(0, 1440);
    report->settings().reportKind = ReportKind::mailingLabel;
    // Cleared after the setup, so that any hint found later comes from the layout.
    report.hints.clear();
    // Taken after the report kind is changed, or that change would itself show as a difference.
    const auto before = report.records();
    arrangeColumns(*report.document, ColumnAlignment::centred, ColumnAlignment::none, ColumnAlignment::none);
    EXPECT_EQ(a.getPosition().x, 0);
    EXPECT_TRUE(report.hints.empty());
    EXPECT_TRUE(report.records() == before);
}

} // namespace
} // namespace zentyr::test
