// The report wizard's view of a report with OLAP grids: which grid it takes, which area pair a grouping field names,
// and the document that it keeps open while it refers to it.
#include "designer/wizard/WizardReportContext.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zentyr::test {
namespace {

/// The document's references, read without changing them.
ULONG referencesOf(RDReportDocument& document)
{
    // The count shows through what release returns, so a reference is added first: the pair leaves
    // the count as it was and the release never gives up the last reference.
    document.addRef();
    return document.release();
}

class WizardReportContextTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
};

TEST_F(WizardReportContextTest, TheFirstGridIsSoughtFromTheLastDetailSectionUpwardsThenDownwards)
{
    // These are keys into the section map below, not section indices; the search order is proven
    // by the sections that they stand for.
    enum Place { reportHeader, groupHeader, firstDetail, secondDetail, groupFooter, pageFooter };
    struct Case
    {
        std::vector<Place> grids;
        Place found;
    };
    // With no grid in a detail section, the group header wins over the report header because it
    // lies nearer above, and footers count when nothing above has a grid. The case of pageFooter
    // before groupFooter places them in that order and still expects the group footer, so the
    // order of insertion plays no part.
    const Case cases[] = {
        {{reportHeader, groupHeader, firstDetail, secondDetail, groupFooter}, secondDetail},
        {{reportHeader, firstDetail, groupFooter}, firstDetail},
        {{reportHeader, groupHeader, groupFooter, pageFooter}, groupHeader},
        {{reportHeader, groupFooter}, reportHeader},
        {{pageFooter, groupFooter}, groupFooter},
        {{pageFooter}, pageFooter},
    };
    for (const Case& test : cases) {
        OlapGridReport report(sales, AreaPairKind::page);
        // The fixture brings a grid of its own, which would otherwise compete with those of the
        // case.
        ASSERT_OK(report->deleteObject(*report.grid, false));
        report.addGroup(report.column(L"Orders.Customer"));
        RDSection& second = report->insertSection(report.detail().createSibling(1));
        // Gathered after the group and the second detail section are added, since the group's
        // header and footer exist from then on.
        const std::map<Place, RDSection*> sections{{reportHeader, &report.section(AreaPairKind::report)},
                                                   {groupHeader, &report.section(AreaPairKind::group, true, 0)},
                                                   {firstDetail, &report.detail()},
                                                   {secondDetail, &second},
                                                   {groupFooter, &report.section(AreaPairKind::group, false, 0)},
                                                   {pageFooter, &report.section(AreaPairKind::page, false)}};
        std::map<Place, RDOlapGridObject*> placed;
        for (const Place place : test.grids) {
            RDSection& section = *sections.at(place);
            // A text before the grid in its section, which the search passes over.
            report.place(std::make_unique<RDTextObject>(&section), section, {0, 0, 100, 100});
            // Kept by place so that the result is compared by identity: two grids of one case
            // differ in nothing but their section.
            placed[place] = &report.place(std::make_unique<RDOlapGridObject>(section), section, {200, 0, 2000, 400});
        }
        WizardReportContext context(*report.document);
        EXPECT_EQ(context.findFirstOlapGridObject(), placed.at(test.found)) << "case " << &test - cases;
    }

    // A report whose sole grid is deleted gives null rather than an error.
    OlapGridReport without(sales);
    ASSERT_OK(without->deleteObject(*without.grid, false));
    EXPECT_EQ(WizardReportContext(*without.document).findFirstOlapGridObject(), nullptr);
}

TEST_F(WizardReportContextTest, AFieldNamesTheFirstGroupOnItElseTheReportsAreaPair)
{
    OlapGridReport report(sales);
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& region = report.column(L"Orders.Date");
    // The group on the other column comes first and customer is grouped twice after it, so neither
    // the report's first group nor its last is the right answer for customer.
    RDGroupAreaPair& byRegion = report.addGroup(region);
    RDGroupAreaPair& firstByCustomer = report.addGroup(customer);
    report.addGroup(customer);
    WizardReportContext context(*report.document);
    EXPECT_EQ(context.findAreaPairForField(&customer), &firstByCustomer);
    EXPECT_EQ(context.findAreaPairForField(&region), &byRegion);
    // No group is on Orders.Amount, so the lookup falls back to the report's area pair, as it does
    // for a null field.
    EXPECT_EQ(context.findAreaPairForField(&report.column(L"Orders.Amount")), report->getReportAreaPair());
    EXPECT_EQ(context.findAreaPairForField(nullptr), report->getReportAreaPair());
}

TEST_F(WizardReportContextTest, AMainDocumentIsHeldUntilReleasedAndASubreportsIsLeftAlone)
{
    OlapGridReport report(sales);
    RDReportDocument& main = *report.document;
    // The fixture already holds the document, so the checks compare with this baseline and not
    // with a fixed number.
    const ULONG before = referencesOf(main);
    {
        WizardReportContext context(main);
        EXPECT_EQ(referencesOf(main), before + 1);
        context.release();
        EXPECT_EQ(referencesOf(main), before);
        // A second release must change nothing, or it would take away a reference that the fixture
        // holds.
        context.release();
        EXPECT_EQ(referencesOf(main), before) << "released once";
    }
    EXPECT_EQ(referencesOf(main), before) << "the destructor gives back nothing more";
    {
        WizardReportContext context(main);
    }
    EXPECT_EQ(referencesOf(main), before) << "the destructor releases a context not released yet";

    RDReportDocument* subreport = main.addSubreportDocument();
    ASSERT_TRUE(subreport);
    {
        // The count watched is the main document's: a context on a subreport neither adds to it
        // when made nor takes from it when released or destroyed.
        WizardReportContext context(*subreport);
        EXPECT_EQ(referencesOf(main), before);
        context.release();
        EXPECT_EQ(referencesOf(main), before);
    }
    EXPECT_EQ(referencesOf(main), before);
}

} // namespace
} // namespace zentyr::test
