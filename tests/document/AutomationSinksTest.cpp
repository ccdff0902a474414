// The designer-side listeners of a report document: what each hears of the view notifications, where the walk stops,
// and the switch that keeps them out of it.

#include "document/AutomationSinks.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zentyr::test {
namespace {

class RecordingSink final : public AutomationSink
{
public:
    explicit RecordingSink(LONG answer = 0) : m_answer(answer) {}

    LONG onViewNotification(ViewHint hint, IUnknown* change) override
    {
        heard.emplace_back(hint, change != nullptr);
        if (const ComPtr<ISectionHeightChange> height = change ? queryInterface<ISectionHeightChange>(change) : nullptr)
            height->getOldHeight(&oldHeight);
        return m_answer;
    }
    LONG onDesignerRequest(LONG, VARIANT&) override { return 0; }

    std::vector<std::pair<ViewHint, bool>> heard; ///< each hint, and whether a record came with it
    LONG oldHeight = -1;

private:
    LONG m_answer;
};

TEST(AutomationSinks, HearTheHintsInTurnWithTheRecordsOfThoseThatPassOneUntilOneAnswers)
{
    TestReport report;
    RecordingSink first, second;
    AutomationSinks& sinks = report.document->automationSinks();
    sinks.add(first);
    sinks.add(second);
    RDSection& detail = report.detail();
    const Twips before = detail.getHeight();
    report->setSectionHeight(detail, before + 600);
    ASSERT_FALSE(first.heard.empty());
    EXPECT_EQ(first.heard.front(), std::make_pair(ViewHint::sectionHeight, true));
    EXPECT_EQ(first.oldHeight, before);
    EXPECT_EQ(second.heard, first.heard);

    // A hint that passes no record gives none, whatever the sender made.
    RDSectionHeightChange change(detail, 0);
    first.heard.clear();
    report.document->updateViews(ViewHint::reportLaidOut, &change);
    EXPECT_EQ(first.heard, (std::vector<std::pair<ViewHint, bool>>{{ViewHint::reportLaidOut, false}}));

    // The first that answers ends the walk; switched off, nobody hears.
    RecordingSink answering(1);
    sinks.remove(first);
    sinks.remove(second);
    sinks.add(answering);
    sinks.add(second);
    second.heard.clear();
    report.document->updateViews(ViewHint::sectionHeight, &change);
    EXPECT_EQ(answering.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
    sinks.setNotificationsOff(true);
    report.document->updateViews(ViewHint::sectionHeight, &change);
    EXPECT_EQ(answering.heard.size(), 1u);
    sinks.remove(answering);
    sinks.remove(second);
}

} // namespace
} // namespace zentyr::test
