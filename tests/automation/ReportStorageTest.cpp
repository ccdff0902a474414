// A container's saves into its storage ask whether the saved records still answer to the report once a change: the
// first save after a change asks, and those after it until the next change do not.

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

ComPtr<IStorage> storageInMemory()
{
    ComPtr<ILockBytes> bytes;
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put()), S_OK);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.put()),
              S_OK);
    return storage;
}

TEST(ReportStorage, ASaveIntoAStorageChecksTheSavedDataOnceAChange)
{
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    ComPtr<IPersistStorage> persist;
    ASSERT_EQ(automation.QueryInterface(IID_IPersistStorage, persist.putVoid()), S_OK);
    EXPECT_FALSE(report.document->getFullSaveFlag());

    ASSERT_EQ(persist->Save(storageInMemory().get(), FALSE), S_OK);
    EXPECT_TRUE(report.document->getFullSaveFlag());
    ASSERT_EQ(persist->Save(storageInMemory().get(), FALSE), S_OK);
    EXPECT_TRUE(report.document->getFullSaveFlag()) << "a save is no change";

    ASSERT_EQ(static_cast<IReport*>(&automation)->put_RecordSelectionFormula(Bstr(L"true").get()), S_OK);
    EXPECT_FALSE(report.document->getFullSaveFlag()) << "a change asks for the check again";
}

} // namespace
} // namespace zentyr::test
