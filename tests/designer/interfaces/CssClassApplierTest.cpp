/*
 * Checks which sections and objects of a report take a CSS class when applyCssClass is given a
 * scope number. The report has a database field and a line in the detail section, and a sum in the
 * report footer. Calls within a test build on one another, so later expectations also show what
 * earlier calls left in place.
 */
#include "designer/interfaces/CssClassApplier.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDSectionOptions.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

class CssClasses : public testing::Test
{
protected:
    // Declared first because the references below are initialised from it, and members are built
    // in declaration order.
    TestReport report;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFieldObject& total =
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"Orders.Amount")));
    RDLineObject& line = report.placeLine(report.detail());

    /// Each section's class, by its short name: "RH= PH= D=x ...".
    std::wstring sectionClasses() const
    {
        std::wstring classes;
        for (const RDSection* section : report->sectionOrder())
            classes +=
                (classes.empty() ? L"" : L" ") + section->getShortName() + L"=" + section->getSectionOptions().cssClass;
        return classes;
    }
};

TEST_F(CssClasses, ASectionScopeGivesTheClassToTheSectionsOfItsKindAndAnObjectScopeToTheirObjects)
{
    applyCssClass(*report.document, 4, L"rows");
    EXPECT_EQ(sectionClasses(), L"RH= PH= D=rows RF= PF=");
    // Scope 0 reaches all five sections and replaces the "rows" that scope 4 gave to the detail
    // section.
    applyCssClass(*report.document, 0, L"all");
    EXPECT_EQ(sectionClasses(), L"RH=all PH=all D=all RF=all PF=all");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"") << "section scopes leave the objects";

    // 16 is the objects of the report footer (kind 7).
    applyCssClass(*report.document, 16, L"footer");
    EXPECT_EQ(total.getObjectFormat().cssClass, L"footer");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"");
    applyCssClass(*report.document, 13, L"detail");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"detail");
    EXPECT_EQ(line.getObjectFormat().cssClass, L"detail");
    // Scope 13 stays within the detail section, so the footer's sum keeps its class from scope 16.
    EXPECT_EQ(total.getObjectFormat().cssClass, L"footer");
}

TEST_F(CssClasses, TheSummaryScopeLeavesOutFieldsOfTheDatabaseAndScopesPastTheListChangeNothing)
{
    applyCssClass(*report.document, 8, L"totals");
    EXPECT_EQ(total.getObjectFormat().cssClass, L"totals");
    EXPECT_EQ(line.getObjectFormat().cssClass, L"totals") << "objects of other kinds are in";
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"") << "a database field is out";

    applyCssClass(*report.document, 9, L"every");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"every");

    // One past the footer scope 16 and one below scope 0: neither may overwrite "every".
    applyCssClass(*report.document, 17, L"none");
    applyCssClass(*report.document, -1, L"none");
    EXPECT_EQ(amount.getObjectFormat().cssClass, L"every");
    EXPECT_EQ(sectionClasses(), L"RH= PH= D= RF= PF=");
    // Scopes 8 and 9 did change objects above, so this also shows that a successful call adds
    // nothing to the undo history.
    EXPECT_FALSE(report.document->history().canUndo()) << "no command is recorded";
}

} // namespace
} // namespace zentyr::test
