#include "model/alerts/RDReportAlert.h"

#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class ReportAlertTest : public testing::Test
{
protected:
    static constexpr FormulaSyntax script = FormulaSyntax::zentyrScript;

    ReportAlertTest()
    {
        report.addGroup(report.column(L"Orders.Customer"));
        report.addGroup(report.column(L"Orders.Date"));
    }

    RDReportAlert& addAlert(std::wstring name, std::wstring condition)
    {
        const auto alert = makeRef<RDReportAlert>(&report.definition());
        alert->setName(std::move(name));
        EXPECT_TRUE(report->addAlert(*alert));
        EXPECT_OK(alert->setFormulaText(FormulaKind::alertCondition, std::move(condition), script));
        return *alert;
    }

    TestReport report;
};

TEST_F(ReportAlertTest, AlertsAreOrderedByTheLevelOfTheirFields)
{
    EXPECT_EQ(addAlert(L"Grand", L"Sum ({Orders.Amount}) > 1").getEvaluationLevel(), 0);
    EXPECT_EQ(addAlert(L"Day", L"Sum ({Orders.Amount}, {Orders.Date}) > Sum ({Orders.Amount})").getEvaluationLevel(),
              2);
    EXPECT_TRUE(addAlert(L"Record", L"{Orders.Amount} > 1").isRecordLevel());
    addAlert(L"Later", L"{Orders.Amount} > 2");

    std::wstring order;
    for (const auto& alert : report->alerts())
        order += alert->getName() + L' ';
    EXPECT_EQ(order, L"Record Later Day Grand ");
}

TEST_F(ReportAlertTest, AConditionCannotMixAGroupsSummaryWithWhatVariesInTheGroup)
{
    RDReportAlert& alert = addAlert(L"A", L"Sum ({Orders.Amount}, {Orders.Customer}) > 1 and {Orders.Customer} <> ''");
    EXPECT_NE(alert.setFormulaText(FormulaKind::alertCondition,
                                   L"Sum ({Orders.Amount}, {Orders.Customer}) > {Orders.Amount}", script),
              Status::ok);
}

TEST_F(ReportAlertTest, NamesAreUniqueIgnoringCaseAndFormulasFollowThem)
{
    RDReportAlert& alert = addAlert(L"Large", L"{Orders.Amount} > 1");
    const auto twin = makeRef<RDReportAlert>(&report.definition());
    twin->setName(L"LARGE");
    EXPECT_FALSE(report->addAlert(*twin));
    EXPECT_FALSE(alert.rename(L"large"));

    RDFormulaFieldDefinition& user = report.addFormula(L"User", L"IsAlertTriggered (\"Large\")");
    report.placeField(report.detail(), user);
    EXPECT_TRUE(alert.rename(L"Huge"));
    EXPECT_EQ(user.getText(), L"IsAlertTriggered (\"Huge\")");
}

TEST_F(ReportAlertTest, ASnapshotRestoresTheAlert)
{
    RDReportAlert& alert = addAlert(L"Large", L"{Orders.Amount} > 1");
    alert.setEnabled(true);
    const auto bytes = storedArchive([&](CSArchive& archive) { return alert.saveToArchive(archive); });
    EXPECT_TRUE(report->removeAlert(alert));

    const auto restored = makeRef<RDReportAlert>(&report.definition());
    ASSERT_OK(
        loadArchive(bytes, [&](CSArchive& archive) { return restored->loadFromArchive(archive, report.fields()); }));
    EXPECT_TRUE(restored->isEnabled());
    EXPECT_TRUE(restored->isRecordLevel());
    EXPECT_EQ(restored->getConditionFormula()->getText(), L"{Orders.Amount} > 1");
}

} // namespace
} // namespace zentyr::test
