// A container's saves into its storage, and a designer's copies, ask whether the saved records still answer to the
// report once a change: the first save after a change asks, and those after it until the next change do not.

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "interfaces/DesignerReport.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/StorageInMemory.h"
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

} // namespace
} // namespace zentyr::test
