// A container's saves into its storage, and a designer's copies, ask whether the saved records still answer to the
// report once a change: the first save after a change asks, and those after it until the next change do not.

#include "automation/report/CMReport.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "interfaces/DesignerReport.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSPromptingVarValue.h"
#include "records/manager/DataSourceManager.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StorageInMemory.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(ReportStorage, ASaveIntoAStorageChecksTheSavedDataOnceAChange)
{
    // A designer's copy is written by the same persistence as a container's save.
    const struct
    {
        const char* route;
        HRESULT (*save)(IUnknown& report, IStorage& storage);
    } routes[] = {
        {"IPersistStorage::Save",
         [](IUnknown& report, IStorage& storage) {
             ComPtr<IPersistStorage> persist;
             const HRESULT found = report.QueryInterface(IID_IPersistStorage, persist.putVoid());
             return FAILED(found) ? found : persist->Save(&storage, FALSE);
         }},
        {"IDReport::doSaveCopyAs",
         [](IUnknown& report, IStorage& storage) {
             ComPtr<IDReport> designer;
             const HRESULT found = report.QueryInterface(__uuidof(IDReport), designer.putVoid());
             return FAILED(found) ? found : designer->doSaveCopyAs(&storage);
         }},
    };
    for (const auto& [route, save] : routes) {
        SCOPED_TRACE(route);
        InstalledProxies proxies;
        TestReport report;
        CMReport& automation = CMReport::attachTo(*report.document);
        IUnknown& outer = static_cast<IReport&>(automation);
        EXPECT_FALSE(report.document->getFullSaveFlag());

        const ComPtr<IStorage> first = storageInMemory();
        const ComPtr<IStorage> second = storageInMemory();
        ASSERT_TRUE(first && second);
        ASSERT_EQ(save(outer, *first), S_OK);
        EXPECT_TRUE(report.document->getFullSaveFlag());
        ASSERT_EQ(save(outer, *second), S_OK);
        EXPECT_TRUE(report.document->getFullSaveFlag()) << "a save is no change";

        ASSERT_EQ(static_cast<IReport&>(automation).put_RecordSelectionFormula(Bstr(L"true").get()), S_OK);
        EXPECT_FALSE(report.document->getFullSaveFlag()) << "a change asks for the check again";
    }
}

// The check that a container's save ran holds for that save alone: a file saved afterwards checks its saved data
// itself, and so forgets the parameter values that records were read with since, as a check does.
TEST(ReportStorage, AFileSavedAfterASaveIntoAStorageChecksItsSavedDataItself)
{
    InstalledProxies proxies;
    const SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 2.5);"};
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.amount"));
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* source = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), source));
    ASSERT_OK(manager.checkForDataSourceChanges(source, {}));
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {.type = ParameterType::command}, region));
    ASSERT_TRUE(report.document->savedData().hasDataSources());
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    const auto readWithValues = [&] {
        std::vector<std::unique_ptr<DSPromptingVarValue>> values;
        values.push_back(std::make_unique<DSPromptingVarValue>(region, L"east"));
        database.rememberParameterValues(L"orders", std::move(values));
    };

    CMReport& automation = CMReport::attachTo(*report.document);
    ComPtr<IPersistStorage> persist;
    ASSERT_EQ(static_cast<IReport&>(automation).QueryInterface(IID_IPersistStorage, persist.putVoid()), S_OK);
    const ComPtr<IStorage> storage = storageInMemory();
    ASSERT_TRUE(storage);
    readWithValues();
    ASSERT_EQ(persist->Save(storage.get(), FALSE), S_OK);
    EXPECT_EQ(database.findRememberedValues(L"orders"), nullptr) << "the save into the storage checked";

    readWithValues();
    const TempFolder folder;
    ASSERT_OK(report.document->saveAsCommand(folder.file(L"later.rpt"), false));
    EXPECT_EQ(database.findRememberedValues(L"orders"), nullptr) << "the file's save skipped its check";
}

} // namespace
} // namespace zentyr::test
