#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/ModelMessages.h"
#include "model/changes/SectionChanges.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDGuideline.h"
#include "pages/printers/UnPrinter.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ReportDefinitionTest : public testing::Test
{
protected:
    RDFieldDefinition& amount() { return report.column(L"Orders.Amount"); }
    RDFieldDefinition& customer() { return report.column(L"Orders.Customer"); }
    RDFieldDefinition& date() { return report.column(L"Orders.Date"); }

    static std::unique_ptr<Printer> printerWith(short paper)
    {
        DEVMODEW settings{};
        settings.dmSize = sizeof settings;
        settings.dmFields = DM_PAPERSIZE;
        settings.dmPaperSize = paper;
        return std::make_unique<UnPrinter>(&settings);
    }

    TestReport report;
};

TEST_F(ReportDefinitionTest, ANewReportHasFiveSectionsAndItsSubreportThree)
{
    EXPECT_EQ(report.sectionNames(), L"RH PH D RF PF");
    EXPECT_FALSE(report->isInStructureChange());
    ASSERT_NE(report->getPrinter(), nullptr);

    RDReportDefinition& subreport = *report.document->addSubreportDocument()->getReportDefinition();
    ASSERT_OK(subreport.initialise());
    EXPECT_EQ(subreport.sectionOrder().size(), 3u);
    EXPECT_EQ(subreport.getPageAreaPair(), nullptr);
    EXPECT_EQ(subreport.getPrinter(), report->getPrinter());

    report->setMorePrintEngineErrorMessages(false);
    subreport.setMorePrintEngineErrorMessages(true);
    EXPECT_FALSE(subreport.options().morePrintEngineErrorMessages);
}

TEST_F(ReportDefinitionTest, OptionsTellTheViewsOfRealChangesOnly)
{
    report->options().convertNullFieldToDefault = true;
    report->setPerformGroupingOnServer(true);
    report->setPerformGroupingOnServer(true);
    EXPECT_FALSE(report->options().convertNullFieldToDefault);
    EXPECT_TRUE(report.document->isModified());

    report->beginStructureChange();
    report->setSuppressPrintingIfNoRecords(true);
    ASSERT_OK(report->endStructureChange(true));
    EXPECT_THAT(report.hints, ElementsAre(ViewHint::groupingOnServer));

    report->options().useIndexForSpeed = false;
    report->setPerformGroupingOnServer(true);
    EXPECT_FALSE(report->getPerformGroupingOnServer());
}

TEST_F(ReportDefinitionTest, GroupsNestAndAreRenumberedWhenTheyMoveOrGo)
{
    RDGroupAreaPair* const outer = &report.addGroup(customer());
    RDGroupAreaPair* const inner = &report.addGroup(date());
    report->insertSection(outer->createSection(true, 0));
    EXPECT_EQ(report.sectionNames(), L"RH PH GH1a GH1b GH2 D GF2 GF1 RF PF");
    EXPECT_EQ(report->getAreaPairAtLevel(2), inner);
    EXPECT_EQ(report->getAreaPairAtLevel(9), report->getDetailArea());

    EXPECT_EQ(report->setGroupOrder(std::array{inner, inner}), Status::notSupported);
    ASSERT_OK(report->setGroupOrder(std::array{inner, outer}));
    EXPECT_EQ(report.sectionNames(), L"RH PH GH1 GH2a GH2b D GF2 GF1 RF PF");

    report.hints.clear();
    report->deleteGroupAreaPair(*inner);
    EXPECT_EQ(report.sectionNames(), L"RH PH GH1a GH1b D GF1 RF PF");
    EXPECT_THAT(report.hints, ElementsAre(ViewHint::groupDeleted, ViewHint::areas));
    EXPECT_FALSE(date().isUsed());
}

TEST_F(ReportDefinitionTest, ASectionIsNeverLowerThanItsObjects)
{
    report.placeField(report.detail(), amount(), {0, 100, 900, 500});
    report.hints.clear();
    report->setSectionHeight(report.detail(), 50);
    report->setSectionHeight(report.detail(), 50);
    EXPECT_EQ(report.detail().getHeight(), 500);
    EXPECT_THAT(report.hints, ElementsAre(ViewHint::sectionHeight));
}

TEST_F(ReportDefinitionTest, TheLowestObjectBottomIsTheGreatestOfAllSections)
{
    EXPECT_EQ(report->getLowestObjectBottom(), 0);
    report.placeField(report.section(AreaPairKind::page), date(), {0, 0, 900, 300});
    report.placeField(report.detail(), amount(), {0, 100, 900, 700});
    report.placeField(report.section(AreaPairKind::page, false), customer(), {0, 0, 900, 500});
    EXPECT_EQ(report->getLowestObjectBottom(), 700);
}

TEST_F(ReportDefinitionTest, AChangeRecordAnswersAHostsSink)
{
    RDSectionHeightChange change(report.detail(), 220);
    const auto record = change.getInterface<ISectionHeightChange>();
    LONG height = 0;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getOldHeight(&height), S_OK);
    EXPECT_EQ(height, 220);
    EXPECT_EQ(record->getOldHeight(nullptr), E_POINTER);
}

TEST_F(ReportDefinitionTest, AnObjectMovesBetweenSectionsAndIsFoundByItsLocator)
{
    RDReportObject& object = report.placeField(report.detail(), amount());
    RDSection& footer = report.section(AreaPairKind::report, false);
    ASSERT_OK(report->moveObjectTo(object, footer, {300, 900}));
    EXPECT_THAT(report.detail().objects(), IsEmpty());
    EXPECT_EQ(footer.getHeight(), 1120);

    RDObjectLocator locator;
    ASSERT_TRUE(report->makeObjectLocator(object, locator));
    EXPECT_EQ(locator, (RDObjectLocator{3, 0}));
    EXPECT_EQ(report->findObjectByLocator(locator), &object);

    report->deleteObjectsUsing(amount());
    EXPECT_EQ(report->findObjectByLocator(locator), nullptr);
    EXPECT_FALSE(amount().isUsed());
}

TEST_F(ReportDefinitionTest, ALabelKeepsItsObjectsWithinItsWidth)
{
    report->settings().reportKind = ReportKind::mailingLabel;
    report->settings().kindLayout.detailWidth = 2000;
    RDReportObject& object = report.placeField(report.detail(), amount(), {0, 0, 1000, 220});
    ASSERT_OK(report->setObjectRect(object, {1300, 0, 2300, 220}));
    EXPECT_EQ(object.getRect(), (TwipsRect{1300, 0, 2000, 220}));

    object.setReadOnly(true);
    ASSERT_OK(report->setObjectRect(object, {1600, 0, 2300, 220}));
    EXPECT_EQ(object.getRect(), (TwipsRect{1300, 0, 2000, 220}));
    ASSERT_OK(report->moveObject(object, report.detail(), {0, 0, 2300, 900}));
    EXPECT_EQ(object.getRect(), (TwipsRect{1300, 0, 2000, 220}));
    EXPECT_EQ(report.detail().getHeight(), 220);
}

TEST_F(ReportDefinitionTest, ALineThatIsMovedDownEndsInALaterSection)
{
    RDLineObject& line = report.placeLine(report.detail(), {100, 0}, {100, 200});
    ASSERT_OK(report->setObjectRect(line, {100, 100, 100, 300}));
    EXPECT_EQ(line.getEndSection(), &report.section(AreaPairKind::report, false));
    EXPECT_EQ(line.getEndPoint(), (TwipsPoint{100, 80}));
}

TEST_F(ReportDefinitionTest, AReportThatBecomesASubreportTurnsItsPageSectionsIntoReportSections)
{
    RDSection& pageHeader = report.section(AreaPairKind::page, true);
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    pageHeader.setHeight(500);
    pageHeader.getSectionOptions().visible = false;
    RDReportObject& title = report.placeField(pageHeader, amount(), {0, 0, 1000, 220});
    RDReportObject& date = report.placeField(pageHeader, customer(), {1200, 240, 2200, 460});
    RDReportObject& pageTotal = report.placeField(pageFooter, customer(), {0, 0, 1000, 220});
    // A line from the report header down into the page header.
    RDSection& reportHeader = report.section(AreaPairKind::report, true);
    RDLineObject& line = report.placeLine(reportHeader, {100, 0}, {100, 100});
    ASSERT_OK(report->setObjectRect(line, {100, 0, 100, reportHeader.getHeight() + 100}));
    ASSERT_EQ(line.getEndSection(), &pageHeader);

    report.hints.clear();
    ASSERT_OK(report->convertPageSectionsToReportSections());
    EXPECT_EQ(report->getPageAreaPair(), nullptr);
    // Each step went through the editing operations, which told the views of it.
    EXPECT_THAT(report.hints,
                testing::IsSupersetOf({ViewHint::sections, ViewHint::objectPlaced, ViewHint::sectionDeleted}));
    EXPECT_EQ(report->sectionOrder().size(), 5u);
    RDArea& headers = *report->getReportAreaPair()->getArea(true);
    RDArea& footers = *report->getReportAreaPair()->getArea(false);
    ASSERT_EQ(headers.getSectionCount(), 2u);
    ASSERT_EQ(footers.getSectionCount(), 2u);
    RDSection& formerHeader = *headers.getSection(1);
    EXPECT_EQ(headers.getSection(0), &reportHeader);
    EXPECT_EQ(formerHeader.getHeight(), 500);
    EXPECT_FALSE(formerHeader.getSectionOptions().visible);
    ASSERT_EQ(formerHeader.objects().size(), 2u);
    EXPECT_EQ(formerHeader.objects().front().get(), &title) << "in the same drawing order";
    EXPECT_EQ(formerHeader.objects().back().get(), &date);
    EXPECT_EQ(date.getRect(), (TwipsRect{1200, 240, 2200, 460})) << "at the same place";
    ASSERT_EQ(footers.getSection(1)->objects().size(), 1u);
    EXPECT_EQ(footers.getSection(1)->objects().front().get(), &pageTotal);
    EXPECT_EQ(line.getEndSection(), &formerHeader);
}

TEST_F(ReportDefinitionTest, RenamingAFormulaKeepsItsUsersCompiled)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    RDFormulaFieldDefinition& gross = report.addFormula(L"Gross", L"{Orders.Amount} + {@Tax}");
    report.placeField(report.detail(), gross);
    report->renameFormula(tax, L"Duty");
    EXPECT_EQ(gross.getText(), L"{Orders.Amount} + {@Duty}");
    EXPECT_TRUE(gross.canBeEvaluated());
    EXPECT_EQ(report.hints.back(), ViewHint::formulaName);
}

TEST_F(ReportDefinitionTest, AStructureChangeChecksOnlyTheSqlExpressionsInUse)
{
    RDSQLExpressionFieldDefinition& expression = report.fields().addSQLExpressionField(L"Doubled");
    ASSERT_OK(report->setSqlExpressionText(expression, L"Orders.Amount * 2"));
    report.database.expressionStatus = Status::notSupported;
    report->beginStructureChange();
    EXPECT_OK(report->endStructureChange(true));

    report->beginStructureChange();
    const FieldUse use(&expression);
    EXPECT_TRUE(failed(report->endStructureChange(true)));
}

TEST_F(ReportDefinitionTest, ASortFieldGoesWithItsField)
{
    RDFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    EXPECT_FALSE(report->setRecordSortField(1, std::make_unique<RDSortField>(&tax)));
    EXPECT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&tax)));
    EXPECT_TRUE(report->setRecordSortField(1, std::make_unique<RDSortField>(&customer())));
    report->replaceRecordSortFields(
        std::array<const RDSortField*, 2>{report->getRecordSortField(1), report->getRecordSortField(0)});

    report.fields().removeField(tax);
    ASSERT_EQ(report->recordSortFields().size(), 1u);
    EXPECT_EQ(report->getRecordSortField(0)->getField(), &customer());
}

TEST_F(ReportDefinitionTest, AGroupLosesItsTopSelectionWithItsLastSort)
{
    RDGroupAreaPair& group = report.addGroup(customer());
    group.getGroupOptions().setGroupSortOptions(5, true, false);
    for (const std::size_t index : {0, 1})
        report->setGroupSortField(index, std::make_unique<RDSortField>(&report.addSum(amount(), &group)));
    EXPECT_TRUE(report->removeGroupSortField(0, true));
    EXPECT_EQ(group.getGroupOptions().getTopN(), 5);
    EXPECT_TRUE(report->removeGroupSortField(0, true));
    EXPECT_EQ(group.getGroupOptions().getTopN(), 0);
}

TEST_F(ReportDefinitionTest, TheRulerExistsWhileItHasGuidelines)
{
    RDVerticalGuideline& guideline = report->addVerticalGuideline(700);
    EXPECT_EQ(report->indexOfVerticalGuideline(&guideline), 0);
    report->removeVerticalGuideline(guideline);
    EXPECT_EQ(report->getRuler(), nullptr);
}

TEST_F(ReportDefinitionTest, UnsetMarginsFollowThePrinterAndWidePagesRepeatThePrintableWidth)
{
    report->setPrinter(printerWith(DMPAPER_LETTER), DesignPrinter::discard);
    report->setPageMargins({.right = 0, .top = 500});
    PageMargins margins;
    EXPECT_TRUE(report->getPageMargins(margins));
    EXPECT_EQ(margins, (PageMargins{360, 0, 500, 360}));

    report->settings().pagesAcross = 3;
    EXPECT_EQ(report->getLogicalPageSize(), (TwipsSize{(12240 - 360) * 3 + 360, 15840}));
}

TEST_F(ReportDefinitionTest, MarginsThatFollowThePrinterKeepThePrintableSize)
{
    // Legal paper is as wide as letter, and 4320 twips longer.
    const std::pair<PageMargins, PageMargins> cases[] = {
        {{100, 300, 100, 300}, {100, 300, 1180, 3540}},
        {{0, 0, 0, 0}, {0, 0, 2160, 2160}},
        {{}, {}},
    };
    report->setMarginsFollowPrinter(true);
    for (const auto& [before, after] : cases) {
        report->setPrinter(printerWith(DMPAPER_LETTER), DesignPrinter::discard);
        report->setPageMargins(before);
        report->setPrinter(printerWith(DMPAPER_LEGAL), DesignPrinter::discard);
        EXPECT_EQ(report->getStoredMargins(), after);
    }
}

TEST_F(ReportDefinitionTest, TheDesignPrinterIsTheOneThatIsSaved)
{
    report->setPrinter(printerWith(DMPAPER_LEGAL), DesignPrinter::discard);
    report->setPrinter(printerWith(DMPAPER_A4), DesignPrinter::keep);
    report->setPrinter(printerWith(DMPAPER_LETTER), DesignPrinter::keep);
    EXPECT_EQ(report.roundTrip()->definition().getLogicalPageSize().height, 14 * twipsPerInch);
}

TEST_F(ReportDefinitionTest, ThePageAreasMustLeaveRoom)
{
    report->setPageMargins({0, 0, 0, 0});
    const Twips room = report->getLogicalPageSize().height - report.section(AreaPairKind::page, false).getHeight();
    report->setSectionHeight(report.section(AreaPairKind::page), room - 1);
    EXPECT_OK(report->checkReportStructure());
    report->setSectionHeight(report.section(AreaPairKind::page), room);
    EXPECT_EQ(report->checkReportStructure(), ModelError::pageAreasTooLarge);
}

TEST_F(ReportDefinitionTest, GroupsAndSummariesNeedFieldsThatChangeWithTheRecords)
{
    report.placeField(report.detail(), report.addSum(amount()));
    EXPECT_OK(report->checkReportStructure());

    RDFormulaFieldDefinition& rate = report.addFormula(L"Rate", L"{Orders.Amount}");
    RDGroupAreaPair& group = report.addGroup(rate);
    RDReportObject& total = report.placeField(report.detail(), report.addSum(rate, &group));
    report->setFormulaText(rate, L"2", FormulaSyntax::zentyrScript);
    EXPECT_EQ(report->checkReportStructure(), ModelError::summaryOnNonRecurringField);

    ASSERT_OK(report->deleteObject(total, false));
    EXPECT_EQ(report->checkReportStructure(), ModelError::groupOnNonRecurringField);
    EXPECT_EQ(getCurrentError()->insertText(), L"@Rate");
}

TEST_F(ReportDefinitionTest, XmlNamesAreCleanedAndNumbered)
{
    for (const wchar_t* expected : {L"NetSales", L"NetSales_1", L"NetSales_2"}) {
        EXPECT_EQ(report->makeUniqueXmlName(L"Net Sales: 2024"), expected);
        report->registerXmlName(expected);
    }
    report->prepareXmlTags();
    EXPECT_EQ(report->getXmlTag().getName(), L"FormattedReport");
    EXPECT_EQ(report.detail().getXmlTag().getName(), L"FormattedSection");

    report->settings().xml.namingScheme = 1;
    report->clearXmlTagNames();
    report->prepareXmlTags();
    EXPECT_EQ(report->getXmlTag().getName(), L"Report");
}

TEST_F(ReportDefinitionTest, GridIdsRunOut)
{
    struct Grid final : CrossTabRole
    {
        GridId id = 0;
        RDReportObject& asReportObject() override { throw std::logic_error("not placed"); }
        RDGridObject& asGridObject() override { throw std::logic_error("not placed"); }
        RDCrossTabObject& asCrossTabObject() override { throw std::logic_error("not placed"); }
        const RDCrossTabObject& asCrossTabObject() const override { throw std::logic_error("not placed"); }
        GridId getGridId() const override { return id; }
        void renameField(std::wstring_view, std::wstring_view, FieldKind) override {}
        void refreshGrid() override {}
        const GroupAxis& getRowAxis() const override { throw std::logic_error("no rows"); }
        const GroupAxis& getColumnAxis() const override { throw std::logic_error("no columns"); }
        bool isTotalledInPass() const override { return false; }
        std::optional<ValueType> findGroupValueType(std::wstring_view) const override { return {}; }
        bool needsGroupOrderFormulas() const override { return false; }
        Status onTotallerCheck(DataSourceManager&, DSDataSourceBase&, bool& fits) override
        {
            fits = true;
            return Status::ok;
        }
    };
    RDReportDefinition definition;
    std::vector<Grid> grids(256);
    for (Grid& grid : grids) {
        ASSERT_OK(definition.gridObjects().newGridId(grid, grid.id));
        ASSERT_EQ(definition.gridObjects().findGridById(grid.id), nullptr);
        definition.gridObjects().registerGridObject(grid);
    }
    GridId id = 0;
    EXPECT_EQ(definition.gridObjects().newGridId(grids.front(), id), ModelError::tooManyGrids);
}

TEST_F(ReportDefinitionTest, AnOldOlapReportAsksUntilItIsVerified)
{
    ScriptedUser user;
    const FieldUse use(&amount());
    report->settings().dataSourceKind = DataSourceKind::olap;
    report.document->setFileVersion({7});
    EXPECT_EQ(report->checkOnOpen(), Status::userCancelled);

    user.willPress(IDOK);
    EXPECT_OK(report->checkOnOpen());
    EXPECT_OK(report->checkOnOpen());
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages.back().text, L"The database is up to date.");
}

} // namespace
} // namespace zentyr::test
