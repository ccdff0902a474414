// Whether a report is an OLAP report is what it stores, whatever grids it holds.
#include "automation/report/CMReport.h"
#include "interfaces/DesignerReport.h"
#include "model/RDReportDefinition.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Asks through the designer's interface of the automation object. The answer starts at -2, which
// is neither expected value, so a call that succeeds without writing its result fails the
// comparison.
VARIANT_BOOL designerAnswer(TestReport& report)
{
    CMReport& automation = CMReport::attachTo(*report.document);
    const auto designer = queryInterface<IDReport>(static_cast<IReport*>(&automation));
    VARIANT_BOOL answer = -2;
    EXPECT_EQ(designer->isOLAPReport(&answer), S_OK);
    return answer;
}

TEST(OlapReportMarkTest, TheDesignerAnswersByTheStoredReportKind)
{
    InstalledProxies proxies;
    TestReport plain;
    EXPECT_EQ(designerAnswer(plain), 0);

    // The stored kind alone makes the difference, as no grid is placed here. The yes is 1, not the
    // -1 of VARIANT_TRUE, and must survive storing and reading back.
    TestReport marked;
    marked->settings().reportKind = ReportKind::olap;
    EXPECT_EQ(designerAnswer(marked), 1);
    const auto reopened = marked.roundTrip();
    EXPECT_TRUE((*reopened)->isOlapReport());
    EXPECT_EQ(designerAnswer(*reopened), 1);
}

} // namespace
} // namespace zentyr::test
