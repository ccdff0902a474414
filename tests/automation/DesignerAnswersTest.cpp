// Two answers of the designer interfaces that a host reads to enable its menus: how many summaries of groups the
// report uses, and which objects are linked to the repository.

#include "automation/report/CMReport.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/DesignerReportObject.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class DesignerAnswers : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<IDReport> designer() const { return queryInterface<IDReport>(static_cast<IReport*>(&automation)); }

    static VARIANT_BOOL connected(const RDReportObject& object)
    {
        const auto own = object.getProxyInterface<IDReportObject>();
        VARIANT_BOOL answer = -2;
        EXPECT_TRUE(own);
        if (own)
            EXPECT_EQ(own->isConnectedToRepository(&answer), S_OK);
        return answer;
    }
};

TEST_F(DesignerAnswers, OnlyTheUsedSummariesOfGroupsAreSummariesInAGroup)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    report.placeField(groupFooter, report.addSum(amount, &group));
    // A sum of an inner group that nothing shows, and the grand total.
    report.addSum(amount, &report.addGroup(report.column(L"Orders.Date")));
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount));
    LONG count = -1;
    ASSERT_EQ(designer()->getNSummaryFieldsInGroup(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(DesignerAnswers, ATextWithARepositoryIdIsConnectedAndAFieldOrAHeadingWithOneIsNot)
{
    RDSection& details = report.detail();
    RDReportObject& text = report.place(RDTextObject::createTextObject(details, L"Shared"), details, {0, 0, 1440, 220});
    RDReportObject& field = report.placeField(details, report.column(L"Orders.Amount"), {0, 300, 1440, 520});
    RDReportObject& heading = report.place(
        RDFieldHeadingObject::createFieldHeading(field.getName(), details, L"Amount"), details, {0, 600, 1440, 820});
    EXPECT_EQ(connected(text), 0) << "no id yet";
    for (RDReportObject* each : {&text, &field, &heading})
        each->setRepositoryLink({.objectId = L"shared-7", .version = 1});
    EXPECT_EQ(connected(text), VARIANT_TRUE);
    EXPECT_EQ(connected(field), 0) << "the repository holds no field objects";
    EXPECT_EQ(connected(heading), 0);
}

} // namespace
} // namespace zentyr::test
