// A picture that the report keeps pending, as the picture dialog leaves it, is placed by the section's insertOleObject
// as one undoable insertion, at the size that its picture gives; the report no longer keeps it afterwards. (This
// report has no storage for OLE items, so the insertion is judged by the section's objects, not by saves.)

#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/DesignerSection.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class PendingOleInsertion : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    RDSection& detail = report.detail();

    ComPtr<IDSection> designedSection() const { return detail.getProxyInterface<IDSection>(); }
    ComPtr<IDReport> designer() const { return queryInterface<IDReport>(static_cast<IReport*>(&automation)); }
};

TEST_F(PendingOleInsertion, APendingPictureIsInsertedOnceAndTheInsertionUndoesAndRedoes)
{
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.bmp")));
    report->setPendingOleItem(std::move(item));

    const ComPtr<IDSection> section = designedSection();
    ASSERT_TRUE(section);
    ASSERT_EQ(section->insertOleObject(100, 200), S_OK);
    EXPECT_EQ(report->getPendingOleItem(), nullptr) << "the insertion took the item";
    ASSERT_EQ(detail.getObjectCount(), 1u);
    const auto* placed = dynamic_cast<const RDOleObject*>(detail.getObjectAt(0));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->getRect().topLeft(), (TwipsPoint{100, 200}));
    EXPECT_GT(placed->getWidth(), 0);
    EXPECT_GT(placed->getHeight(), 0);
    const TwipsRect rect = placed->getRect();

    VARIANT_BOOL canUndo = 0;
    Bstr name;
    ASSERT_EQ(designer()->canUndo(&canUndo, name.put()), S_OK);
    EXPECT_TRUE(canUndo);
    EXPECT_EQ(name.str(), L"Insert Object");
    ASSERT_EQ(designer()->performUndo(), S_OK);
    EXPECT_EQ(detail.getObjectCount(), 0u);
    ASSERT_EQ(designer()->performRedo(), S_OK);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_TRUE(dynamic_cast<const RDOleObject*>(detail.getObjectAt(0)));
    EXPECT_EQ(detail.getObjectAt(0)->getRect(), rect);

    // Nothing pending any more: a second insertion is refused and changes nothing.
    EXPECT_EQ(section->insertOleObject(0, 0), E_INVALIDARG);
    EXPECT_EQ(detail.getObjectCount(), 1u);
}

} // namespace
} // namespace zentyr::test
