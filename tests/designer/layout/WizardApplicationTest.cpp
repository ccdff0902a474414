// The report wizard's choices applied to a report: where the columns, headings, groups and summaries go, and that the
// report made from them reads the totals that SQL gives.
#include "database/commands/CommandTables.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/wizard/WizardApplication.h"
#include "designer/wizard/WizardInfo.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/PageMargins.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace zentyr::test {
namespace {

// Applies a wizard's choices to a report over a small SQLite table, then inspects the sections,
// objects, settings and margins that come out. Most tests take the same path: fill a WizardInfo,
// hand it with the report's document to applyWizardInfo, and walk the sections through borrowed
// pointers. The totals test goes on to read the records back, with SQL over the same table as its
// reference. The last tests need no applied report: they give up a chart, drop a table's fields
// from the choices, or work out the columns of labels.
const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90) "
                              "INSERT INTO orders SELECT i, 'R' || (i % 3), (i * 37) % 50 / 4.0 FROM n;";

class Wizard : public testing::Test
{
protected:
    // The body runs once the members below are built, so the data and the report both exist when
    // the table is added, although the constructor stands above them.
    Wizard() { addSqliteTable(report.definition(), data, L"orders"); }

    RDDatabaseFieldDefinition& column(const wchar_t* name) { return report.column(name); }

    // The pointers are borrowed from the section and the list is a snapshot, so the tests take it
    // after the choices have been applied, when objects are no longer being added or removed.
    std::vector<const RDReportObject*> objectsOf(const RDSection& section) const
    {
        std::vector<const RDReportObject*> objects;
        for (const auto& object : section.objects())
            objects.push_back(object.get());
        return objects;
    }

    /// Every column of the orders, in the order of the table.
    void chooseEveryColumn(WizardInfo& choices)
    {
        // The order of these names matters to the label tests, which expect the id and the region
        // in the first row and the amount in the second.
        choices.document = report.document.get();
        for (const wchar_t* name : {L"orders.id", L"orders.region", L"orders.amount"})
            choices.addField(column(name));
    }

    /// Gives the details this many sections in all; the details area, whose first section is the one it had.
    RDArea& detailSections(std::uint16_t count)
    {
        RDArea& detail = *report->getDetailArea()->getHeaderArea();
        // Positions count from 0 and the area starts with one section, so a count of 3 inserts at
        // 1 and then at 2, and a count of 1 inserts nothing.
        for (std::uint16_t position = 1; position < count; ++position) {
            RDInsertSectionCommand insert(*report.document, detail, position);
            // ASSERT cannot be used in a function that returns a value, so a failure is only
            // recorded here. Callers ask HasFailure before they rely on the number of sections.
            EXPECT_OK(insert.prepare());
            EXPECT_OK(insert.execute());
        }
        return detail;
    }

    /// Outlives the report, whose charts give their graphs back to it.
    FakeChartGraphs graphs;
    // Declared before the report, so it is destroyed after it and the report's table has its data
    // for as long as the report lives. The rows are 90 orders, 30 in each of the regions R0, R1
    // and R2. Amounts run in quarters from 0 to 12.25: order 1 is in R1 with 37 / 4 = 9.25, and
    // order 2 in R2 with 74 % 50 / 4 = 6.
    SqliteFixture data{ordersSql};
    TestReport report;
};

// Gives nothing for a missing value, a failed read or a null, and leaves it to the caller to
// choose a fallback that suits its check.
std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

TEST_F(Wizard, GroupFieldsLeadTheColumnsAndEachColumnHasItsHeadingOnTheLowestGuideline)
{
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(column(L"orders.id"));
    choices.addField(column(L"orders.amount"));
    // The region is chosen last, after the id and the amount, so finding it at the front
    // afterwards shows that the choices themselves were put in a new order.
    choices.addField(column(L"orders.region"));
    choices.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(&column(L"orders.region"))));
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    EXPECT_EQ(choices.getFields().front(), &column(L"orders.region"));
    ASSERT_EQ(report->getGroupCount(), 1u);
    const RDSection& header = report.section(AreaPairKind::page);
    // Keyed by text, so two headings with the same text would count as one and the check for three
    // would fail. The map also sorts them: begin() is the heading that comes first by its text,
    // and the alignment check below relies on that one standing over a number.
    std::map<std::wstring, const RDReportObject*> headings;
    for (const RDReportObject* object : objectsOf(header)) {
        if (const auto* heading = dynamic_cast<const RDFieldHeadingObject*>(object))
            headings[heading->getText()] = object;
    }
    ASSERT_EQ(headings.size(), 3u);
    // All rest on one guideline, the lowest of those that the layout gave the section.
    const RDGuideline* resting = headings.begin()->second->getBaselineGuideline();
    ASSERT_NE(resting, nullptr);
    for (const auto& [text, heading] : headings)
        EXPECT_EQ(heading->getBaselineGuideline(), resting) << std::string(text.begin(), text.end());
    // A string is headed from the left, a number from the right.
    EXPECT_EQ(headings.begin()->second->getObjectFormat().horizontalAlignment, HorizontalAlignment::right);
    for (const RDReportObject* column : objectsOf(report.detail())) {
        if (!column->isField())
            continue;
        const bool numeric = column->getFieldDefinition()->isNumericType();
        // A heading and its column are paired by their left edges alone. Without this flag, a
        // column that no heading matches would go through the inner loop with nothing checked.
        bool headed = false;
        for (const auto& [text, heading] : headings) {
            if (heading->getPosition().x != column->getPosition().x)
                continue;
            headed = true;
            EXPECT_EQ(heading->getObjectFormat().horizontalAlignment,
                      numeric ? HorizontalAlignment::right : HorizontalAlignment::left);
        }
        EXPECT_TRUE(headed) << "no heading above the column at " << column->getPosition().x;
    }
}

TEST_F(Wizard, AStandardReportShowsEveryGroupAreaAndTheDetailsThatWereHiddenForDrillDown)
{
    // The group is there already, with both its areas and the details hidden: the choices only give it its options.
    RDGroupAreaPair& group = report.addGroup(column(L"orders.region"));
    RDArea* detail = report->getDetailArea()->getHeaderArea();
    // These pointers are read again after the choices have been applied, so the test also needs
    // the areas themselves to live through it rather than be replaced.
    const std::vector<RDArea*> areas = {group.getHeaderArea(), group.getFooterArea(), detail};
    for (RDArea* area : areas) {
        ASSERT_NE(area, nullptr);
        area->getOptions().showArea = false;
    }
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(column(L"orders.amount"));
    choices.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(&column(L"orders.region"))));
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    // The region was grouped before the wizard ran, so a count of 1 means that its choice was
    // matched to the existing group and no second one was added.
    ASSERT_EQ(report->getGroupCount(), 1u);
    for (std::size_t index = 0; index < areas.size(); ++index)
        EXPECT_TRUE(areas[index]->getOptions().showArea) << "area " << index;
}

TEST_F(Wizard, AReportFromTheChoicesTotalsAsSqlDoes)
{
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(column(L"orders.id"));
    choices.addField(column(L"orders.amount"));
    auto& group =
        *choices.groups.emplace_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(&column(L"orders.region"))));
    // The last argument is what asks for the sum a second time, in the report footer. The maximum
    // is added without it and is looked for in the group's footer alone.
    group.summaries.push_back(
        std::make_unique<SummaryWizardInfo>(&column(L"orders.amount"), SummaryOperation::sum, nullptr, 0, true));
    group.summaries.push_back(
        std::make_unique<SummaryWizardInfo>(&column(L"orders.amount"), SummaryOperation::maximum));
    choices.style = static_cast<std::int32_t>(ReportFormatStyle::leadingBreak);
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    // One group, its two summaries in its footer, and the sum once more for the whole report, under its column.
    ASSERT_EQ(report->getGroupCount(), 1u);
    std::vector<RDSummaryFieldDefinition*> groupTotals;
    for (const RDReportObject* object : objectsOf(report.section(AreaPairKind::group, false, 0))) {
        if (auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(object->getFieldDefinition()))
            groupTotals.push_back(summary);
    }
    ASSERT_EQ(groupTotals.size(), 2u);
    RDSummaryFieldDefinition* grandTotal = nullptr;
    const RDReportObject* amountColumn = report->findObjectShowingField(column(L"orders.amount"));
    for (const RDReportObject* object : objectsOf(report.section(AreaPairKind::report, false))) {
        if (auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(object->getFieldDefinition())) {
            grandTotal = summary;
            ASSERT_NE(amountColumn, nullptr);
            EXPECT_EQ(object->getPosition().x, amountColumn->getPosition().x);
        }
    }
    ASSERT_NE(grandTotal, nullptr);
    EXPECT_EQ(report->settings().reportFormatStyle, ReportFormatStyle::leadingBreak);

    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* source = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), source));
    ASSERT_OK(manager.checkForDataSourceChanges(source, {}));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(source);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    RDDatabaseFieldDefinition& id = column(L"orders.id");
    int records = 0;
    // The limit of 200 keeps a window that never reports its end from looping for good. The count
    // of 90 after the loop then fails, as it does for a window that stops early.
    for (; !window->isEndOfData() && records < 200; ++records) {
        FieldValueRef value;
        ASSERT_OK(window->getCurrentValue(id, value));
        // Numbers are read scaled up by numberScale, so the id is divided by it to give the
        // order's own number for the SQL. The totals stay scaled, and the SQL multiplies by 100 to
        // match them.
        const int order = static_cast<int>(numberOf(value).value_or(0) / numberScale);
        // The subquery turns the current order into its region, so the expected totals follow the
        // record: order 1 asks for those of R1 and order 3 for those of R0.
        const std::string region = "(SELECT region FROM orders WHERE id = " + std::to_string(order) + ")";
        const std::string sql[] = {"SELECT sum(amount) * 100 FROM orders WHERE region = " + region,
                                   "SELECT max(amount) * 100 FROM orders WHERE region = " + region};
        for (std::size_t index = 0; index < groupTotals.size(); ++index) {
            ASSERT_OK(window->getCurrentValue(*groupTotals[index], value));
            // The order of the two summaries in the footer is not relied on: each is matched to
            // its query by its operation.
            const bool isSum = groupTotals[index]->getOperation() == SummaryOperation::sum;
            // No amount is below zero, so the fallback of -1 cannot equal a sum or a maximum, and
            // a value that could not be read fails the check.
            EXPECT_NEAR(numberOf(value).value_or(-1), data.number(sql[isSum ? 0 : 1]), 1e-6) << "order " << order;
        }
        ASSERT_OK(window->getCurrentValue(*grandTotal, value));
        // The grand total is the same at each record: the 90 amounts add up to 566.25, so 56625 is
        // expected whichever order is current.
        EXPECT_NEAR(numberOf(value).value_or(-1), data.number("SELECT sum(amount) * 100 FROM orders"), 1e-6);
        ASSERT_OK(window->moveNext(nullptr, false, 0));
    }
    EXPECT_EQ(records, 90);
}

// A group's summaries and its name fields stand under the columns of the fields that they go by, as a report format
// style leaves them, whichever column the layout's rows would have given them.
TEST_F(Wizard, AGroupsSummaryAndNameFieldsStandUnderTheirColumns)
{
    for (const ReportFormatStyle style : {ReportFormatStyle::standard, ReportFormatStyle::leadingBreak}) {
        SCOPED_TRACE(static_cast<int>(style));
        // Each style gets a report of its own, so the second does not start from what the first
        // one placed. The table's data is shared by both.
        TestReport made;
        addSqliteTable(made.definition(), data, L"orders");
        WizardInfo choices(WizardKind::standard);
        choices.document = made.document.get();
        for (const wchar_t* name : {L"orders.id", L"orders.amount", L"orders.region"})
            choices.addField(made.column(name));
        auto& group = *choices.groups.emplace_back(
            std::make_unique<GroupWizardInfo>(RDGroupOptions(&made.column(L"orders.region"))));
        group.summaries.push_back(
            std::make_unique<SummaryWizardInfo>(&made.column(L"orders.amount"), SummaryOperation::sum, nullptr, 0));
        choices.style = static_cast<std::int32_t>(style);
        ASSERT_OK(applyWizardInfo(*made.document, choices));

        const auto columnOf = [&](const wchar_t* name) {
            const RDReportObject* column = made->findObjectShowingField(made.column(name));
            // With no column to compare against, the pair of -1 makes the comparison below fail
            // instead of reading through a null pointer.
            return column ? std::pair(column->getPosition().x, column->getWidth()) : std::pair(-1, -1);
        };
        int checked = 0;
        for (const bool header : {true, false}) {
            for (const auto& object : made.section(AreaPairKind::group, header, 0).objects()) {
                const RDFieldDefinition* field = object->getFieldDefinition();
                if (!object->isField() || !field)
                    continue;
                // A summary goes by the amount that it sums; any other field in the group's header
                // or footer is taken for the group's name and goes by the region.
                const wchar_t* goesBy = field->isSummaryField() ? L"orders.amount" : L"orders.region";
                // A summary has the font of new summaries, at the size chosen for them.
                if (field->isSummaryField())
                    EXPECT_EQ(object->getFont(),
                              getNewObjectDefaultFont(*made->getFontManager(), NewObjectFontKind::summaryField));
                EXPECT_EQ(std::pair(object->getPosition().x, object->getWidth()), columnOf(goesBy))
                    << std::string(object->getName().begin(), object->getName().end());
                ++checked;
            }
        }
        // The loops pass over whatever is not a field, so they could finish without comparing
        // anything. One summary and one name field make the least that must have been seen.
        EXPECT_GE(checked, 2);
    }
}

TEST_F(Wizard, AChartOfTheGroupsGoesAtTheTopOfTheReportHeaderAndShowsTheGroupsSummary)
{
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(column(L"orders.amount"));
    auto& group =
        *choices.groups.emplace_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(&column(L"orders.region"))));
    group.summaries.push_back(
        std::make_unique<SummaryWizardInfo>(&column(L"orders.amount"), SummaryOperation::maximum));
    group.summaries.push_back(
        std::make_unique<SummaryWizardInfo>(&column(L"orders.amount"), SummaryOperation::sum, nullptr, 0, true));
    // The style counts its holders and is deleted along with the last of them, so after the
    // definition below has taken it the test must not delete it.
    auto* style = new RDChartStyle(&report.definition());
    ASSERT_OK(style->createGraph());
    choices.chart->definition = std::make_unique<RDChartDefinition>(
        &report.definition(), std::make_unique<RDGroupValueGridDefinition>(&report.definition()), style);
    choices.chart->context = style;
    // An index from 0 into the group's summaries: 0 is the maximum and 1 the sum. The two differ
    // in operation, so the check at the end can tell which one the chart took.
    choices.chart->summary = 1;
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    std::vector<const RDChartObject*> charts;
    for (const RDReportObject* object : objectsOf(report.section(AreaPairKind::report))) {
        if (const auto* chart = dynamic_cast<const RDChartObject*>(object))
            charts.push_back(chart);
    }
    ASSERT_EQ(charts.size(), 1u);
    const TwipsRect place = charts[0]->getRect();
    // The chart is 7260 - 60 = 7200 twips wide and 4360 - 40 = 4320 high. At 1440 twips to the
    // inch that is 5 by 3 inches.
    EXPECT_EQ(std::tie(place.left, place.top, place.right, place.bottom), std::make_tuple(60, 40, 7260, 4360));
    EXPECT_EQ(charts[0]->getChartStyle(), style);
    // The grid must be of the group kind, as the cast gives null for any other; it is then asked
    // for its one condition and its one summary.
    const auto* grid =
        dynamic_cast<const RDGroupValueGridDefinition*>(charts[0]->getChartDefinition()->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getConditionCount(), 1u);
    EXPECT_EQ(grid->getConditionField(0), &column(L"orders.region"));
    ASSERT_EQ(grid->getSummaryCount(), 1u);
    const auto* shown = dynamic_cast<const RDSummaryFieldDefinition*>(grid->getSummaryField(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getOperation(), SummaryOperation::sum) << "the second summary of the group";
    EXPECT_FALSE(report.document->history().canUndo()) << "a new report starts with an empty history";
}

TEST_F(Wizard, AChartOfACrossTabThatTheReportLacksIsNotPlaced)
{
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(column(L"orders.amount"));
    auto* style = new RDChartStyle(&report.definition());
    ASSERT_OK(style->createGraph());
    // The grid is given a null cross-tab, so there is nothing in the report that the chart could
    // show.
    choices.chart->definition = std::make_unique<RDChartDefinition>(
        &report.definition(),
        std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), nullptr, 0, 0, false), style);
    choices.chart->context = style;
    // A chart that cannot be placed is not an error: applying the choices still succeeds, and the
    // chart is simply left out.
    ASSERT_OK(applyWizardInfo(*report.document, choices));
    for (const RDSection* section : report->sectionOrder()) {
        for (const RDReportObject* object : objectsOf(*section))
            EXPECT_FALSE(object->isChart());
    }
    // The choices let go of the definition as well, so no chart remains in them that the report
    // does not have.
    EXPECT_EQ(choices.chart->definition, nullptr);
}

TEST_F(Wizard, LabelsThatDoNotFitOneUnderTheOtherGoInRowsOfOneSectionEachAndTheRestIsSuppressed)
{
    // Three detail sections beforehand: the two rows take the first two, and the third, left empty, goes.
    RDArea& detail = detailSections(3);
    ASSERT_FALSE(HasFailure());
    // Taken from the report's default field font rather than written as a number, so that two
    // fields fit in a column whatever font the machine has.
    const Twips line = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->metrics().height;
    ASSERT_GT(line, 0);
    WizardInfo choices(WizardKind::mailingLabels);
    chooseEveryColumn(choices);
    // Two lines and a half: two fields a column, so two columns, and rows of two fields.
    choices.labelLayout.detailHeight = 2 * line + line / 2;
    choices.labelLayout.detailWidth = 3000;
    // The indexes go left, top, right, bottom, as the check below reads them. PageMargins declares
    // its members as left, right, top, bottom, so the margins have to be matched by name and not
    // by position.
    choices.margins[0] = 400;
    choices.margins[1] = 500;
    choices.margins[2] = 600;
    choices.margins[3] = 700;
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    // The gap of 240 stands between columns but not after the last one. One gap is therefore added
    // to the width before it is shared out, and one taken off each share: 3240 / 2 - 240 = 1380.
    const Twips columnWidth = (3000 + 240) / 2 - 240;
    ASSERT_EQ(detail.getSectionCount(), 2u);
    // Fields fill a row from left to right before the next row starts: the id goes at 0 and the
    // region at 1380 + 240 = 1620, and the amount begins the second row at 0.
    const std::vector<std::vector<std::pair<std::wstring, Twips>>> rows = {
        {{L"orders.id", 0}, {L"orders.region", columnWidth + 240}}, {{L"orders.amount", 0}}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const RDSection& section = *detail.getSection(row);
        EXPECT_TRUE(section.getSectionOptions().suppressIfBlank);
        std::vector<std::pair<std::wstring, Twips>> placed;
        for (const RDReportObject* object : objectsOf(section)) {
            placed.emplace_back(object->getFieldDefinition()->getName(), object->getPosition().x);
            EXPECT_EQ(object->getWidth(), columnWidth);
        }
        EXPECT_EQ(placed, rows[row]);
    }
    EXPECT_EQ(report->settings().reportKind, ReportKind::mailingLabel);
    // The setting and the wizard's kind are different enumerations that share their numbers here,
    // so they are compared as integers.
    EXPECT_EQ(static_cast<int>(report->settings().dataSourceKind), static_cast<int>(WizardKind::mailingLabels));
    EXPECT_EQ(report->settings().kindLayout.detailHeight, 2 * line + line / 2);
    PageMargins margins;
    ASSERT_TRUE(report->getPageMargins(margins));
    EXPECT_EQ((std::vector<Twips>{margins.left, margins.top, margins.right, margins.bottom}),
              (std::vector<Twips>{400, 500, 600, 700}));
    // Visibility is compared with being a detail section, so the check fails for a hidden detail
    // section as well as for a header or footer that still shows.
    for (const RDSection* section : report->sectionOrder())
        EXPECT_EQ(section->getSectionOptions().visible, section->getAreaPairKind() == AreaPairKind::detail)
            << std::string(section->getShortName().begin(), section->getShortName().end());
}

TEST_F(Wizard, OnlyTheEmptyDetailSectionsAfterTheLastThatHoldsAnObjectGo)
{
    // Four detail sections beforehand, a line in the fourth: the two rows take the first two, and the third, empty
    // but followed by one that is not, stays.
    RDArea& detail = detailSections(4);
    ASSERT_FALSE(HasFailure());
    // Sections count from 0, so index 3 is the fourth, the last one that detailSections made.
    const RDLineObject& line = report.placeLine(*detail.getSection(3));
    const Twips lineHeight =
        getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->metrics().height;
    WizardInfo choices(WizardKind::mailingLabels);
    chooseEveryColumn(choices);
    choices.labelLayout.detailHeight = 2 * lineHeight + lineHeight / 2;
    choices.labelLayout.detailWidth = 3000;
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    ASSERT_EQ(detail.getSectionCount(), 4u);
    EXPECT_EQ(detail.getSection(2)->getObjectCount(), 0u);
    // Compared by pointer: with four sections still there, the line must be in the fourth as
    // before and not moved up into the empty third.
    EXPECT_EQ(line.getSection(), detail.getSection(3));
}

TEST_F(Wizard, LabelsTooNarrowForTheirColumnsStillTakeAColumnOfTheirsInOneRow)
{
    const Twips line = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->metrics().height;
    ASSERT_GT(line, 0);
    WizardInfo choices(WizardKind::mailingLabels);
    chooseEveryColumn(choices);
    // One line, 300 twips: three columns, whose width (300 + 240) / 3 - 240 is less than nothing.
    choices.labelLayout.detailHeight = line;
    choices.labelLayout.detailWidth = 300;
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    RDArea& detail = *report->getDetailArea()->getHeaderArea();
    ASSERT_EQ(detail.getSectionCount(), 1u) << "the three fields are one row";
    std::vector<std::pair<Twips, Twips>> placed;
    for (const RDReportObject* object : objectsOf(*detail.getSection(0)))
        placed.emplace_back(object->getPosition().x, object->getWidth());
    // The share of 540 / 3 - 240 = -60 becomes a width of 0, so each column starts one gap after
    // the one before it. The third begins at 480, past the label's 300 twips, and its field is
    // placed all the same.
    EXPECT_EQ(placed, (std::vector<std::pair<Twips, Twips>>{{0, 0}, {240, 0}, {480, 0}}));
}

TEST_F(Wizard, TablesOfSeveralConnectionsOrACommandAmongThemAreWarnedOfOnce)
{
    const SqliteFixture other{"CREATE TABLE rates(region TEXT, rate NUMERIC)"};
    // The text is compared whole, line break included, so a change of the wizard's wording has to
    // be made here too.
    const std::wstring warning = L"More than one datasource or a stored procedure has been used in this report.\n"
                                 L"Please make sure that no SQL Expression is added and no server-side group-by is "
                                 L"performed.";
    enum class Second { none, commandOfTheSameConnection, tableOfAnotherFile };
    struct Case
    {
        const char* tables;
        Second second;
        bool warned;
    };
    for (const Case& each :
         {Case{"the orders alone", Second::none, false},
          Case{"a command over the orders' own connection", Second::commandOfTheSameConnection, true},
          Case{"a table of a second file", Second::tableOfAnotherFile, true}}) {
        SCOPED_TRACE(each.tables);
        TestReport made;
        // The reference is kept for its property bag, which carries the connection: the command
        // below is given the same bag and so runs over the orders' own connection.
        const QEObjectRef orders = addSqliteTable(made.definition(), data, L"orders");
        DBDatabaseDefinition& database = *made->getDatabaseDefinition();
        if (each.second == Second::commandOfTheSameConnection) {
            QEObjectRef command;
            ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"Big",
                                      L"SELECT id, amount FROM orders WHERE amount > 5", command));
            ASSERT_OK(database.addTable(command));
            // Rules out the other cause of the warning: the database still counts one connection,
            // so it must be the command that brings the message about.
            ASSERT_FALSE(database.usesSeveralConnections());
        } else if (each.second == Second::tableOfAnotherFile) {
            addSqliteTable(made.definition(), other, L"rates");
        }
        ASSERT_EQ(database.getTableCount(), each.second == Second::none ? 1u : 2u);
        WizardInfo choices(WizardKind::standard);
        choices.document = made.document.get();
        choices.addField(made.column(L"orders.amount"));
        // Stands in for the user and keeps the messages shown, so it has to exist before the
        // choices are applied.
        ScriptedUser user;
        ASSERT_OK(applyWizardInfo(*made.document, choices));
        if (!each.warned) {
            EXPECT_TRUE(user.messages.empty());
            continue;
        }
        // One message is expected however many tables there are. ASSERT is needed, as the checks
        // that follow read the first message.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].caption, L"Database Warning");
        EXPECT_EQ(user.messages[0].text, warning);
        EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
}

TEST_F(Wizard, AMarginThatTheLabelsLeaveUnsetKeepsTheReportsOwn)
{
    report->setPageMargins({.left = 1000, .right = 1100, .top = 1200, .bottom = 1300});
    // Read back from the report after being set, so the expected values are the ones that the
    // report itself gives.
    PageMargins own;
    ASSERT_TRUE(report->getPageMargins(own));
    WizardInfo choices(WizardKind::mailingLabels);
    chooseEveryColumn(choices);
    choices.labelLayout.detailHeight = 1440;
    choices.labelLayout.detailWidth = 3000;
    choices.margins[2] = 600; // the right one alone; the others were never read from the report
    ASSERT_OK(applyWizardInfo(*report.document, choices));

    PageMargins margins;
    ASSERT_TRUE(report->getPageMargins(margins));
    // With the margins set above, that is 1000, 1200, 600 and 1300. The values all differ, so a
    // margin put on the wrong side would show as well.
    EXPECT_EQ((std::vector<Twips>{margins.left, margins.top, margins.right, margins.bottom}),
              (std::vector<Twips>{own.left, own.top, 600, own.bottom}));
}

TEST_F(Wizard, AChartGivenUpDeletesAStyleThatNothingElseHoldsAndLeavesOneThatIsHeld)
{
    // Gives a style that has a graph but no holder yet. The plain pointer owns nothing, so each
    // block below has to bring the style to its end or hand it to a definition.
    const auto madeStyle = [&] {
        auto* style = new RDChartStyle(&report.definition());
        EXPECT_OK(style->createGraph());
        return style;
    };
    // The style alone, as the chart pages leave it before a definition takes it: the graph goes with the style.
    {
        ChartWizardInfo chart;
        chart.context = madeStyle();
        // A weak pointer shows whether the graph is gone without reading the style, which may be
        // deleted by then, and it does not keep the graph alive itself.
        const std::weak_ptr<ChartGraphHolder> graph = chart.context->getGraphHolder();
        ASSERT_FALSE(graph.expired());
        chart.release();
        EXPECT_EQ(chart.context, nullptr);
        EXPECT_TRUE(graph.expired()) << "the style was not deleted";
    }
    // Held by the chart's own definition, which goes too.
    {
        ChartWizardInfo chart;
        chart.context = madeStyle();
        chart.definition = std::make_unique<RDChartDefinition>(
            &report.definition(), std::make_unique<RDGroupValueGridDefinition>(&report.definition()), chart.context);
        const std::weak_ptr<ChartGraphHolder> graph = chart.context->getGraphHolder();
        // The definition's use is the last one of this style, so the graph can go only if release
        // drops the definition as well as the context.
        chart.release();
        EXPECT_EQ(chart.definition, nullptr);
        EXPECT_TRUE(graph.expired());
    }
    // Held by another chart's definition: it stays, with that one use.
    RDChartStyle* shared = madeStyle();
    // Takes the one counted use of the shared style. A chart's context is a bare pointer that adds
    // none, so release has to go by the count to know whether the style may be deleted.
    const RDChartDefinition holder(&report.definition(),
                                   std::make_unique<RDGroupValueGridDefinition>(&report.definition()), shared);
    ChartWizardInfo chart;
    chart.context = shared;
    chart.release();
    // Reading the count through this pointer is valid only because the style was kept; had release
    // deleted it, the pointer would dangle.
    EXPECT_EQ(shared->getUseCount(), 1u);
    EXPECT_EQ(holder.getStyle(), shared);
}

TEST(WizardChoices, ReportSummariesAreTheWantedOnesOnceAndATableTakesItsChoicesAlong)
{
    TestReport report;
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    WizardInfo choices(WizardKind::standard);
    choices.document = report.document.get();
    choices.addField(amount);
    choices.addField(customer);
    // The customer becomes group 0 and the amount group 1, and both ask for the same sum over the
    // whole report.
    for (RDDatabaseFieldDefinition* field : {&customer, &amount}) {
        auto& group = *choices.groups.emplace_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field)));
        group.summaries.push_back(
            std::make_unique<SummaryWizardInfo>(&amount, SummaryOperation::sum, nullptr, 0, true));
    }
    choices.groups[0]->summaries.push_back(
        std::make_unique<SummaryWizardInfo>(&amount, SummaryOperation::average, nullptr, 0, true));
    choices.rebuildReportSummaries();
    // Three summaries are wanted: the sum and the average from the first group, and the sum again
    // from the second. The same field with the same operation counts once, which leaves two, in
    // the order in which they are first met.
    ASSERT_EQ(choices.reportSummaries.size(), 2u);
    EXPECT_EQ(choices.reportSummaries[0]->operation, SummaryOperation::sum);
    EXPECT_EQ(choices.reportSummaries[1]->operation, SummaryOperation::average);

    // The table's name is matched with regard to case: Orders is the prefix of this field, and
    // orders is not.
    EXPECT_TRUE(fieldNameHasTablePrefix(amount, L"Orders"));
    EXPECT_FALSE(fieldNameHasTablePrefix(amount, L"orders"));
    EXPECT_TRUE(choices.isComplete(1, false));
    EXPECT_FALSE(choices.isComplete(0, false));
    EXPECT_TRUE(choices.hasChartableGroups());

    // Both chosen fields belong to Orders, so one call empties the fields, and with them the
    // groups and the report's summaries that were built on them.
    ASSERT_TRUE(choices.removeTableFields(L"Orders"));
    EXPECT_TRUE(choices.getFields().empty());
    EXPECT_TRUE(choices.groups.empty());
    EXPECT_TRUE(choices.reportSummaries.empty());
    EXPECT_FALSE(choices.isComplete(3, true));
}

TEST(WizardChoices, ACrossTabLosesTheTablesGroupsAndSummariesAndKeepsTheFormatsOfItsLevels)
{
    TestReport report;
    // A formula belongs to no table, so its row group and its count are what must be left once the
    // fields of Orders are taken out.
    RDFieldDefinition& one = report.addFormula(L"One", L"1");
    WizardInfo choices(WizardKind::crossTab);
    choices.document = report.document.get();
    VCrossTabDescription& crossTab = choices.crossTab;
    ASSERT_OK(crossTab.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Customer")), -1, L"", 0,
                                              crossTab.rowGroups()));
    ASSERT_OK(crossTab.appendGroupDescription(RDGroupOptions(&one), -1, L"", 0, crossTab.rowGroups()));
    ASSERT_OK(crossTab.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Date")), -1, L"", 0,
                                              crossTab.columnGroups()));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.addSummarizedField({.field = &one, .operation = SummaryOperation::count}));
    // A style's formats: of the grand totals, the outermost groups and the rest, and of the nine cells between them;
    // each told apart by its text colour.
    std::vector<GroupInGridFmtOptions> rows(3), columns(3);
    std::vector<ObjectInGridFmtOptions> cells(9);
    std::vector<COLORREF> rowColours, columnColours, cellColours;
    for (std::uint8_t level = 0; level < 3; ++level) {
        // emplace_back returns the colour just stored, so one expression sets the format and
        // records what to expect of it. The red part is 1 for rows, 2 for columns and 3 for cells,
        // so a format that ended up in the wrong list would show.
        rows[level].heading.setTextColour(rowColours.emplace_back(RGB(1, level, 0)));
        columns[level].heading.setTextColour(columnColours.emplace_back(RGB(2, level, 0)));
    }
    for (std::uint8_t cell = 0; cell < 9; ++cell)
        cells[cell].setTextColour(cellColours.emplace_back(RGB(3, cell, 0)));
    // The formats are set while both row groups and the column group are there, so what is read at
    // the end has come through the removal.
    crossTab.setRowGroupFormats(rows);
    crossTab.setColumnGroupFormats(columns);
    crossTab.setCellFormats(cells);

    ASSERT_TRUE(choices.removeTableFields(L"Orders"));
    // The customer's group was the first of two; when it goes, the formula's group moves from
    // index 1 to 0.
    ASSERT_EQ(crossTab.rowGroups().size(), 1u);
    EXPECT_EQ(crossTab.rowGroups()[0]->groupOptions.getConditionField(), &one);
    EXPECT_TRUE(crossTab.columnGroups().empty());
    ASSERT_EQ(crossTab.summarizedFields().size(), 1u);
    EXPECT_EQ(crossTab.summarizedFields()[0]->values().field, &one);
    // The group that is left is the outermost now, and takes that level's formats, as do the cells.
    const auto headingColours = [](const std::vector<GroupInGridFmtOptions>& formats) {
        std::vector<COLORREF> colours;
        for (const GroupInGridFmtOptions& format : formats)
            colours.push_back(format.heading.getTextColour());
        return colours;
    };
    // Three levels are still expected although one row group and no column group are left: the
    // formats belong to the levels and not to the groups that fill them.
    EXPECT_EQ(headingColours(crossTab.getRowGroupFormats()), rowColours);
    EXPECT_EQ(headingColours(crossTab.getColumnGroupFormats()), columnColours);
    std::vector<COLORREF> keptCells;
    for (const ObjectInGridFmtOptions& format : crossTab.getCellFormats())
        keptCells.push_back(format.getTextColour());
    EXPECT_EQ(keptCells, cellColours);
}

TEST(WizardChoices, LabelsThatDoNotFitOneUnderTheOtherGoInColumns)
{
    struct Case
    {
        Twips height, width;
        int fields;
        int columns;
        // Empty means that the column has no fixed width, which is a different answer from 0, a
        // column for which no room is left.
        std::optional<Twips> columnWidth;
    };
    const Case cases[] = {
        {1440, 3000, 5, 1, std::nullopt}, // they fit: one column, of no fixed width
        {1440, 3000, 7, 2, 1380},         // 6 lines a column: 2 columns of (3000 + 240) / 2 - 240
        {240, 200, 3, 3, 0},              // one line: 3 columns, too narrow for the gaps between them
        {100, 3000, 2, 2, 1380},          // not even one line fits: still one a column
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.fields);
        // The last argument is the height of a line, which here equals the gap between columns. A
        // height of 1440 holds 1440 / 240 = 6 lines, so five fields fit in one column and seven
        // need two.
        const LabelArrangement arrangement = computeLabelArrangement(each.height, each.width, each.fields, 240);
        EXPECT_EQ(arrangement.columns, each.columns);
        // In the third case the share is (200 + 240) / 3 - 240 = -94 in whole twips, and it is
        // raised to 0. In the last, 100 / 240 gives no whole line and is counted as one, so two
        // fields take two columns.
        EXPECT_EQ(arrangement.columnWidth, each.columnWidth);
    }
}

} // namespace
} // namespace zentyr::test
