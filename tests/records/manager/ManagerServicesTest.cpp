// The manager's services around a check: parameter values, verifying the database before the first read, the data
// of a subreport object and the release of the data sources that subreports hold.

#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportOptions.h"
#include "model/alerts/RDReportAlert.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/DSReportParameters.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

const std::string ordersSql = "CREATE TABLE orders(id INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO orders SELECT i, (i * 37) % 50 / 4.0 FROM n;";

struct OrdersReport
{
    OrdersReport()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
    }

    DataSourceManager& manager() { return report.document->savedData().manager(); }
    DSDataSourceParameters parameters() { return DSDataSourceParameters(report.document.get()); }

    SqliteFixture data{ordersSql};
    TestReport report;
};

/// Before a first read the database is verified once, unless the report says not to or its records were read from a
/// database verified already. What the check tells goes to the user, who is never a message box of the system's own.
TEST(ManagerServices, TheDatabaseIsVerifiedOnceBeforeTheFirstRead)
{
    struct Case
    {
        bool option;
        bool marked;
        bool verified;
    };
    for (const Case& each : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << each.option << each.marked);
        ScriptedUser user;
        OrdersReport orders;
        orders.report->options().verifyOnFirstRefresh = each.option;
        orders.report->options().verifyStoredProceduresOnFirstRefresh = false;
        DataSourceManager& manager = orders.manager();
        if (each.marked)
            ASSERT_OK(manager.markDatabaseVerified(true));
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(orders.parameters(), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        EXPECT_EQ(manager.wasDatabaseVerified(), each.verified);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(dataSource->getSavedRecordCount(), 300u);
        // Once is enough: the records stay.
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        EXPECT_EQ(dataSource->getSavedRecordCount(), 300u);
        EXPECT_TRUE(dataSource->isComplete());
    }
}

/// A table that lost its columns since the report was made is found by the verification, and the user is told, through
/// the user interface, before the first read.
TEST(ManagerServices, AChangedTableIsToldToTheUserBeforeTheFirstRead)
{
    ScriptedUser user;
    OrdersReport orders;
    orders.data.execute("ALTER TABLE orders RENAME COLUMN amount TO total");
    DSDataSourceBase* dataSource = nullptr;
    DataSourceManager& manager = orders.manager();
    ASSERT_OK(manager.getDataSource(orders.parameters(), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_TRUE(manager.wasDatabaseVerified());
    EXPECT_FALSE(user.messages.empty());
}

/// Which sets of values a check must apply: always for a report without parameters, else a set that lacks values.
TEST(ManagerServices, ASetOfValuesIsAppliedWhenTheReportHasNoParametersOrItLacksValues)
{
    TestReport report;
    RDReportDocument& document = *report.document;
    DataSourceManager& manager = document.savedData().manager();
    DSReportParameters values(&document);
    EXPECT_FALSE(manager.isParameterValueSetOk(nullptr, true));
    EXPECT_TRUE(manager.isParameterValueSetOk(&values, true));

    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {}, region));
    FieldUse use(region);
    DSPromptingVarValue& regionValues = values.replaceSet(DSDataSourceParameters(&document)).valuesOf(*region);
    EXPECT_TRUE(manager.isParameterValueSetOk(&values, true));
    regionValues.setDiscreteValue(L"East");
    EXPECT_FALSE(manager.isParameterValueSetOk(&values, true));

    // Applied, the data source reads with the document's set.
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
    ASSERT_OK(manager.applyParameterValues(*dataSource, values, false));
    EXPECT_TRUE(dataSource->getParameters().isEqual(*values.findSet(&document), {}));
}

/// The data of a subreport object: without `make` nothing is read and a data source that has not read has no data;
/// with it the data source is made and read now.
TEST(ManagerServices, ASubreportObjectsDataIsReadOnlyWhenAskedToMakeIt)
{
    ScriptedUser user;
    OrdersReport orders;
    DataSourceManager& manager = orders.manager();
    bool hasData = true;
    bool second = false;
    ASSERT_OK(manager.readSubreportData(nullptr, orders.parameters(), hasData, second, false, false));
    EXPECT_FALSE(hasData);
    EXPECT_EQ(manager.findDataSource(orders.parameters()), nullptr);

    ASSERT_OK(manager.readSubreportData(nullptr, orders.parameters(), hasData, second, false, true));
    EXPECT_TRUE(hasData);
    DSDataSourceBase* dataSource = manager.findDataSource(orders.parameters());
    ASSERT_NE(dataSource, nullptr);
    EXPECT_TRUE(dataSource->isFirstPassValid());
    EXPECT_EQ(dataSource->getSavedRecordCount(), 300u);

    // Read already, it has its data without being asked to make it.
    ASSERT_OK(manager.readSubreportData(nullptr, orders.parameters(), hasData, second, false, false));
    EXPECT_TRUE(hasData);
}

/// Releasing the data sources of subreports keeps those in use and drops the others.
TEST(ManagerServices, ReleasingSubreportDataSourcesDropsThoseThatNobodyUses)
{
    OrdersReport orders;
    DataSourceManager& manager = orders.manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(orders.parameters(), dataSource));
    ASSERT_OK(manager.releaseSubreportDataSources());
    EXPECT_EQ(manager.getDataSourceCount(), 0u);

    ASSERT_OK(manager.getDataSource(orders.parameters(), dataSource));
    const RefPtr<DSDataSourceBase> held(dataSource);
    ASSERT_OK(manager.releaseSubreportDataSources());
    EXPECT_EQ(manager.getDataSourceCount(), 1u);
    EXPECT_EQ(manager.findDataSource(orders.parameters()), dataSource);
}

/// Compiling the report's formulas compiles the alerts' conditions and messages too.
TEST(ManagerServices, TheReportsFormulasIncludeItsAlerts)
{
    OrdersReport orders;
    const auto late = makeRef<RDReportAlert>(&orders.report.definition());
    late->setName(L"Large");
    ASSERT_TRUE(orders.report->addAlert(*late));
    ASSERT_OK(late->setFormulaText(FormulaKind::alertCondition, L"{orders.amount} > 10", FormulaSyntax::zentyrScript));
    ASSERT_OK(late->setFormulaText(FormulaKind::alertMessage, L"'large'", FormulaSyntax::zentyrScript));
    // Texts changed since, as a file that was saved before compiling gives them.
    late->getConditionFormula()->setText(L"{orders.amount} > 11", FormulaSyntax::zentyrScript);
    late->getMessageFormula()->setText(L"'larger'", FormulaSyntax::zentyrScript);
    ASSERT_FALSE(late->getConditionFormula()->isCompiled());

    ASSERT_OK(orders.manager().compileReportFormulas(nullptr, false));
    EXPECT_TRUE(late->getConditionFormula()->isCompiled());
    EXPECT_TRUE(late->getMessageFormula()->isCompiled());
    EXPECT_EQ(late->getConditionFormula()->getLinkedFormula(), nullptr);
}

/// In a main report a formula that names a parameter is compiled through the data source, with its values built in:
/// the same formula compiled for another data source gives that one's value.
TEST(ManagerServices, AFormulaOfParametersIsCompiledWithTheDataSourcesValues)
{
    OrdersReport orders;
    RDReportDocument& document = *orders.report.document;
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(orders.report.fields().addPromptingVarField(L"Region", {}, region));
    RDFormulaFieldDefinition& named = orders.report.addFormula(L"Named", L"{?Region}");
    orders.report.placeField(orders.report.detail(), named);
    DataSourceManager& manager = orders.manager();
    for (const wchar_t* value : {L"North", L"South"}) {
        DSDataSourceParameters parameters(&document);
        parameters.valuesOf(*region).setDiscreteValue(value);
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(parameters, dataSource));
        ASSERT_OK(manager.compileReportFormulas(dataSource, false));
        // Evaluated with no record at all, the value comes from the code.
        ASSERT_OK(named.evaluate(nullptr));
        const void* bytes = named.resultBuffer().get();
        ASSERT_NE(bytes, nullptr);
        EXPECT_STREQ(static_cast<const wchar_t*>(bytes), value);
    }
}

/// A pass through the manager is timed in the document's statistics. The saved data counts as modified once a data
/// source throws away some of what it read, until a save clears it.
TEST(ManagerServices, APassIsTimedAndThrowingAwayWhatItReadModifiesTheSavedData)
{
    OrdersReport orders;
    DataSourceManager& manager = orders.manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(orders.parameters(), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    // The pass was timed in the document's statistics.
    EXPECT_EQ(manager.timingStatistics().getCount(TimingCategory::firstPass), 1u);
    EXPECT_EQ(manager.timingStatistics().getCount(TimingCategory::readingDatabase), 1u);
    manager.clearSavedDataModified(true);
    EXPECT_FALSE(manager.isSavedDataModified(true));
    dataSource->invalidate(true);
    EXPECT_TRUE(manager.isSavedDataModified(false));
    manager.clearSavedDataModified(false);
    EXPECT_FALSE(manager.isSavedDataModified(true));
}

} // namespace
} // namespace zentyr::test
