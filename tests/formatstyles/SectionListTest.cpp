// The Section Expert's list of areas and sections: its lines, its buttons, and the edits of the sections, judged by the
// report that the sheet's one command makes of them, and by its undo.

#include "designer/commands/sections/RDSectionExpertCommand.h"
#include "document/RDReportDocument.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "ui/section-expert/VSectionList.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// Every test runs on a report with one group and calls build on the list itself, because the
// section passed to build decides which line starts selected.
struct SectionListTest : testing::Test
{
    // The group adds its header and footer to the five areas of a plain report, so an untouched
    // list has seven lines with the group header at index 2 and the details at index 3.
    SectionListTest() { report.addGroup(report.column(L"Orders.Customer")); }

    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> names;
        for (std::size_t at = 0; at < list.size(); ++at)
            names.push_back(list.displayName(at));
        return names;
    }
    std::size_t lineOf(std::wstring_view name) const
    {
        for (std::size_t at = 0; at < list.size(); ++at)
            if (list.displayName(at) == name)
                return at;
        ADD_FAILURE() << "no line " << testing::PrintToString(std::wstring(name));
        return 0;
    }
    /// Runs the command that the sheet's OK makes of the list.
    void runCommand(bool multiColumn = false)
    {
        // The command goes through the document, so its history can undo it afterwards. A failed
        // assertion here leaves only this helper, and the calling test still runs on.
        ASSERT_EQ(report.document->doCommand(std::make_unique<RDSectionExpertCommand>(
                      *report.document, list.changes(), list.formats(), multiColumn, report->settings().kindLayout)),
                  Status::ok);
    }
    /// The group header's name, with a section's letter.
    static std::wstring header(std::wstring_view letter)
    {
        // An empty letter gives the name of the area or of its single section, "Group Header #1:
        // {Orders.Customer} - A", while "a" gives "Group Header #1a: ...".
        return L"Group Header #1" + std::wstring(letter) + L": {Orders.Customer} - A";
    }
    // Four spaces set a section's line under its area's line. The line of an area with one section
    // has no indent, which is why header and headerLine are kept apart.
    static std::wstring headerLine(std::wstring_view letter) { return L"    " + header(letter); }
    RDArea& groupHeader() const { return *report.section(AreaPairKind::group).getArea(); }

    ScriptedUser user;
    test::TestReport report;
    VSectionList list;
};

TEST_F(SectionListTest, AnAreaOfOneSectionIsOneLineThatMayOnlyInsert)
{
    ASSERT_EQ(list.build(report.definition(), nullptr), Status::ok);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Report Header ", L"Page Header ", header(L""), L"Details ",
                                                  L"Group Footer #1: {Orders.Customer} - A", L"Page Footer ",
                                                  L"Report Footer "}));
    for (std::size_t at = 0; at < list.size(); ++at) {
        list.select(at);
        EXPECT_EQ(list.selected().kind(), SectionEntryKind::combined);
        const SectionListButtons buttons = list.buttons();
        EXPECT_TRUE(buttons.insert);
        EXPECT_FALSE(buttons.remove || buttons.merge || buttons.moveUp || buttons.moveDown) << at;
    }
    // Index 3 is the details, after the report header, the page header and the group header.
    EXPECT_TRUE(list.entry(3).isDetailArea);

    // Opened for a section, the list shows it.
    ASSERT_EQ(list.build(report.definition(), &report.detail()), Status::ok);
    EXPECT_EQ(list.selectedIndex(), 3u);
}

TEST_F(SectionListTest, InsertSplitsTheLineAndLettersFollowThePlaces)
{
    ASSERT_EQ(list.build(report.definition(), &report.section(AreaPairKind::group)), Status::ok);
    // Inserting on a combined line turns it into three: the area at 2, the old section as "a" at 3
    // and the new one as "b" at 4. The new section is selected, and being the last it can neither
    // move down nor merge.
    ASSERT_EQ(list.insert(), Status::ok);
    EXPECT_EQ(list.displayName(2), header(L""));
    EXPECT_EQ(list.entry(2).kind(), SectionEntryKind::area);
    EXPECT_EQ(list.displayName(3), headerLine(L"a"));
    EXPECT_EQ(list.displayName(4), headerLine(L"b"));
    EXPECT_EQ(list.selectedIndex(), 4u);
    EXPECT_TRUE(list.buttons().moveUp && list.buttons().remove && !list.buttons().moveDown && !list.buttons().merge);

    // After the first section: the new one is the second, and the former second is the third.
    list.select(3);
    // Only the first section gets this option, so the checks after the command can tell it from
    // the new section that lands right behind it.
    list.selected().options->newPageBefore = true;
    list.selected().changed = true;
    ASSERT_EQ(list.insert(), Status::ok);
    EXPECT_EQ(list.selectedIndex(), 4u);
    EXPECT_EQ(list.displayName(4), headerLine(L"b"));
    EXPECT_EQ(list.displayName(5), headerLine(L"c"));
    // The section of the first insert moved from "b" to "c", and its entry still owns it, since it
    // has not yet gone into the report.
    EXPECT_EQ(list.entry(5).ownedSection.get(), list.entry(5).section);

    // The records are taken after the edits of the list and just before the command, so comparing
    // them after the undo covers exactly what the command did.
    const std::vector<std::byte> before = report.records();
    runCommand();
    ASSERT_EQ(groupHeader().getSectionCount(), 3u);
    EXPECT_TRUE(groupHeader().getSection(0)->getSectionOptions().newPageBefore);
    EXPECT_FALSE(groupHeader().getSection(1)->getSectionOptions().newPageBefore);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(SectionListTest, DeletingOrMergingDownToOneSectionMakesOneLineAgain)
{
    ASSERT_EQ(list.build(report.definition(), &report.section(AreaPairKind::group)), Status::ok);
    ASSERT_EQ(list.insert(), Status::ok);
    ASSERT_EQ(list.insert(), Status::ok);
    // Seven lines at first, two more when the first insert splits the combined line, and one more
    // for the second insert.
    ASSERT_EQ(list.size(), 10u);

    // Delete the middle section, then merge the first with what is left after it.
    list.select(lineOf(headerLine(L"b")));
    // Removing "b" selects the section before it, and the former "c" takes over the letter "b".
    ASSERT_EQ(list.remove(), Status::ok);
    EXPECT_EQ(list.displayName(list.selectedIndex()), headerLine(L"a"));
    EXPECT_EQ(list.displayName(list.selectedIndex() + 1), headerLine(L"b"));
    // The two sections get different options so that the merge shows its rule: what happens after
    // the section comes from the second one, and keepTogether stays as the first one had it.
    list.entry(list.selectedIndex() + 1).options->newPageAfter = true;
    list.entry(list.selectedIndex() + 1).options->resetPageNumberAfter = true;
    list.selected().options->keepTogether = false;
    ASSERT_EQ(list.merge(), Status::ok);

    // Ten lines less the removed one are nine, and the merge leaves a single section, so the area
    // line and its two section lines fall back into one combined line.
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(list.selectedIndex(), 2u);
    const VSectionListEntry& combined = list.selected();
    EXPECT_EQ(combined.kind(), SectionEntryKind::combined);
    EXPECT_TRUE(combined.changed);
    EXPECT_TRUE(combined.options->newPageAfter);
    EXPECT_TRUE(combined.options->resetPageNumberAfter);
    EXPECT_FALSE(combined.options->keepTogether);
    EXPECT_EQ(list.displayName(2), header(L""));

    const std::vector<std::byte> before = report.records();
    runCommand();
    ASSERT_EQ(groupHeader().getSectionCount(), 1u);
    // The options of a combined line end up in two places: the page break and the page number
    // reset in the area, and keepTogether in its section.
    const RDSectionOptions& area = groupHeader().getOptions();
    EXPECT_TRUE(area.newPageAfter);
    EXPECT_TRUE(area.resetPageNumberAfter);
    EXPECT_FALSE(groupHeader().getSection(0)->getSectionOptions().keepTogether);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
}

TEST_F(SectionListTest, MovesTakeTheirLettersAndTheReportFollows)
{
    RDArea& details = *report.detail().getArea();
    ASSERT_EQ(list.build(report.definition(), &report.detail()), Status::ok);
    ASSERT_EQ(list.insert(), Status::ok);
    ASSERT_EQ(list.insert(), Status::ok); // details a, b, c: c selected
    // The colour marks the section that moves, because its letter changes with each move and
    // cannot identify it.
    list.selected().options->backColour = RGB(1, 2, 3);
    list.selected().changed = true;
    // Two moves take the section from "c" to "a", where no further move up is offered. The move
    // down then leaves it at "b", which is index 1 in the report.
    list.moveUp();
    list.moveUp();
    EXPECT_FALSE(list.buttons().moveUp);
    EXPECT_EQ(list.displayName(list.selectedIndex()), L"    Details a");
    list.moveDown();
    EXPECT_EQ(list.displayName(list.selectedIndex()), L"    Details b");
    runCommand();
    ASSERT_EQ(details.getSectionCount(), 3u);
    EXPECT_EQ(details.getSection(1)->getSectionOptions().backColour, RGB(1, 2, 3));
    EXPECT_NE(details.getSection(0)->getSectionOptions().backColour, RGB(1, 2, 3));
}

TEST_F(SectionListTest, ANewSectionMovedUpKeepsItsOptions)
{
    ASSERT_EQ(list.build(report.definition(), &report.section(AreaPairKind::group)), Status::ok);
    ASSERT_EQ(list.insert(), Status::ok);
    list.selected().options->visible = false;
    list.selected().changed = true;
    // The new section now stands before the one that the report already has, so the command must
    // insert it at index 0 with its own options instead of appending it.
    list.moveUp();
    runCommand();
    ASSERT_EQ(groupHeader().getSectionCount(), 2u);
    EXPECT_FALSE(groupHeader().getSection(0)->getSectionOptions().visible);
    EXPECT_TRUE(groupHeader().getSection(1)->getSectionOptions().visible);
}

TEST_F(SectionListTest, InsertOnAnAreasLinePutsTheSectionWhereTheReportWillHaveIt)
{
    RDArea& details = *report.detail().getArea();
    // The details have two sections before the list is built, so the area gets a line of its own
    // without any insert in the list.
    report->insertSection(report.detail().createSibling(1));
    report.detail().getSectionOptions().newPageBefore = true;
    ASSERT_EQ(list.build(report.definition(), nullptr), Status::ok);
    // The trailing space picks the area's line, since its sections read "    Details a" and "
    // Details b".
    const std::size_t areaLine = lineOf(L"Details ");
    list.select(areaLine);
    ASSERT_EQ(list.selected().kind(), SectionEntryKind::area);
    ASSERT_EQ(list.insert(), Status::ok);
    // The place is read before the command runs and then used as an index into the report, which
    // ties the order in the list to the order in the area.
    const std::uint16_t placeInList = list.selected().sectionIndex;
    runCommand();
    ASSERT_EQ(details.getSectionCount(), 3u);
    // The section that the list showed first keeps its place in the report.
    EXPECT_TRUE(details.getSection(0)->getSectionOptions().newPageBefore);
    EXPECT_FALSE(details.getSection(placeInList)->getSectionOptions().newPageBefore);
    EXPECT_NE(placeInList, 0);
}

TEST_F(SectionListTest, AReadOnlyAreaAllowsNoEditOfItsSections)
{
    // The flag is set before the list is built. The line is a combined one, whose only button
    // would otherwise be insert, so nothing is left to press.
    groupHeader().getOptions().readOnly = true;
    ASSERT_EQ(list.build(report.definition(), &report.section(AreaPairKind::group)), Status::ok);
    EXPECT_FALSE(list.buttons().insert);
}

} // namespace
} // namespace zentyr::ui
