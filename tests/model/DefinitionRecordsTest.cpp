#include "model/alerts/RDReportAlert.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDReportPartLink.h"
#include "records/bursting/RDBurstingField.h"
#include "support/options/SavedDataOptions.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

constexpr FormulaSyntax script = FormulaSyntax::zentyrScript;

void fill(TestReport& report)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    report.placeField(report.detail(), report.addFormula(L"Tax", L"{Orders.Amount} * 0.2"));
    report.placeLine(report.detail());
    report->setRecordSortField(0, std::make_unique<RDSortField>(&amount));
    report->setGroupSortField(0, std::make_unique<RDSortField>(&report.addSum(amount, &group)));
    report->addBurstingField(std::make_unique<RDBurstingField>(&report.column(L"Orders.Date")));
    report->setFormulaText(*report->getRecordSelection(), L"{@Tax} > 1", script);
    report->addVerticalGuideline(120);
    report->setPageMargins({1, 2, 3, unsetTwips});
    report->setShowAllHeadersOnDrillDown(true);

    const auto alert = makeRef<RDReportAlert>(&report.definition());
    alert->setName(L"Large");
    report->addAlert(*alert);
    EXPECT_OK(alert->setFormulaText(FormulaKind::alertCondition, L"{Orders.Amount} > 100", script));

    auto part = std::make_unique<RDReportPartLink>();
    part->setText(RDReportPartLink::Item::objectName, L"Line1");
    report->setInitialReportPart(std::move(part));

    report->options().caseSensitiveSQLData = true;
    ReportSettings& settings = report->settings();
    settings.reportKind = ReportKind::multiColumn;
    settings.kindLayout = {L"Label", L"Small", 2000, 900, 50, 60, PrintingDirection::acrossThenDown, true};
    settings.pagesAcross = 2;
    settings.xml = {1, 2, 3, L"text"};
}

TEST(DefinitionRecords, AReportComesBackAndDoesNotDriftFromSaveToSave)
{
    TestReport report;
    fill(report);
    const auto copy = report.roundTrip();
    const RDReportDefinition& read = copy->definition();

    EXPECT_EQ(copy->sectionNames(), L"RH PH GH1 D GF1 RF PF");
    EXPECT_EQ(read.settings(), report->settings());
    EXPECT_EQ(read.options(), report->options());
    EXPECT_EQ(read.getStoredMargins(), report->getStoredMargins());
    EXPECT_FALSE(read.isCaseInsensitiveCompare());
    EXPECT_TRUE(read.getShowAllHeadersOnDrillDown());
    EXPECT_EQ(read.getRecordSelection()->getText(), L"{@Tax} > 1");
    EXPECT_TRUE(read.getRecordSelection()->canBeEvaluated());
    EXPECT_EQ(read.getGroupSortField(0)->getField()->getName(), report->getGroupSortField(0)->getField()->getName());
    EXPECT_EQ(read.getBurstingField(0)->getField()->getName(), L"Orders.Date");
    EXPECT_EQ(read.findAlert(L"large")->getConditionFormula()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(read.getInitialReportPart()->getObjectName(), L"Line1");
    EXPECT_NE(read.getVerticalGuideline(0), nullptr);

    EXPECT_EQ(copy->fields().getNumberOfFormulaFields(), report.fields().getNumberOfFormulaFields());
    EXPECT_EQ(toHex(copy->roundTrip()->records()), toHex(copy->records()));
}

TEST(DefinitionRecords, TheViewTimeSelectionIsSavedAsPartOfTheRecordSelection)
{
    const std::array<const wchar_t*, 3> cases[] = {
        {L"{Orders.Amount} > 1", L"{Orders.Amount} < 9", L"({Orders.Amount} > 1) AND ({Orders.Amount} < 9)"},
        {L"", L"{Orders.Amount} < 9", L"{Orders.Amount} < 9"},
        {L"{Orders.Amount} > 1", L"nonsense(", L"{Orders.Amount} > 1"},
    };
    for (const auto& [selection, viewTime, saved] : cases) {
        TestReport report;
        report->setFormulaText(*report->getRecordSelection(), selection, script);
        report->setFormulaText(*report->getSpecialFormula(FormulaKind::viewTimeSelection), viewTime, script);
        for (const FormulaKind kind : {FormulaKind::recordSelection, FormulaKind::viewTimeSelection})
            report->getSpecialFormula(kind)->setNullHandling(NullHandling::defaultValues);
        const std::size_t formulaCount = report.fields().getNumberOfFormulaFields();

        const auto copy = report.roundTrip();
        EXPECT_EQ(copy->definition().getRecordSelection()->getText(), saved);
        EXPECT_EQ(copy->definition().getRecordSelection()->getNullHandling(), NullHandling::defaultValues);
        EXPECT_EQ(copy->definition().getSpecialFormula(FormulaKind::viewTimeSelection)->getText(), L"");
        EXPECT_EQ(copy->fields().getNumberOfFormulaFields(), formulaCount);
        EXPECT_EQ(report.fields().getNumberOfFormulaFields(), formulaCount);
    }
}

TEST(DefinitionRecords, AnOldFileIsMarkedAsConvertedAndTakesTheOldTextMeasures)
{
    getSavedDataOptions().useVersion7TextCompatibility = true;
    TestReport old(false);
    old.document->setFileVersion({7});
    ASSERT_OK(old.read(TestReport().records()));
    freeOptionGroups();
    EXPECT_TRUE(old->settings().convertedFromOldFormat);
    EXPECT_TRUE(old->settings().use70TextCompatibility);
    EXPECT_EQ(old->settings().fontSizePercent, 90u);
}

TEST(DefinitionRecords, ATruncatedDefinitionFailsAndCanBeDestroyed)
{
    TestReport report;
    fill(report);
    const auto bytes = report.records();
    for (std::size_t length = 0; length < bytes.size(); length += 37)
        EXPECT_NE(TestReport(false).read(std::span(bytes).first(length)), Status::ok) << length;
}

TEST(DefinitionRecords, ADefinitionWithoutItsAreasIsRefused)
{
    TestReport report;
    report->removeAllAreas();
    EXPECT_EQ(TestReport(false).read(report.records()), StreamError::invalidData);
}

TEST(DefinitionRecords, OptionsFromBeforeTheLaterItemsVerifyProceduresLikeTheRest)
{
    const auto bytes = storedRecords([](CSRecordStream& stream) {
        const std::array<std::uint16_t, 12> words{0, 1, 0, 2, 1, 0, 0, 0, 0, 1, 0, 1};
        return stream.writeRecord({.tag = 352, .version = 0x0700}, asWord(0), asCompact(1), words);
    });
    RDReportOptions options{.convertOtherNullsToDefault = true};
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return options.readRecords(stream); }));
    EXPECT_EQ(options, (RDReportOptions{.useIndexForSpeed = false,
                                        .convertDateTimeType = DateTimeConversion::toDate,
                                        .morePrintEngineErrorMessages = false,
                                        .caseSensitiveSQLData = true,
                                        .selectDistinctRecords = true,
                                        .selectDistinctDataForBrowsing = false,
                                        .verifyStoredProceduresOnFirstRefresh = true,
                                        .previewPagesStartWith = PreviewZoom::fullSize,
                                        .createGroupTree = false}));
}

} // namespace
} // namespace zentyr::test
