// The report creation wizard's doors and its Finish: a kind that the wizard does not make shows nothing, a subreport
// is made under the main report with a database of its own, and Finish keeps a wanted chart only while the choices
// give it something to draw.

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "pages/printers/PageMargins.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ShownPixels.h"
#include "ui/wizard/VReportWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace zentyr::ui {
namespace {

struct ReportWizard : testing::Test
{
    ReportWizard() { installWizardFolder(true); }
    ~ReportWizard() override { installWizardFolder(false); }

    ScriptedUser user;
    test::FakeChartGraphs graphs;
    test::TestReport report;
};

// Only the standard, cross-tab and mailing-labels kinds are made: another kind shows nothing and changes nothing.
TEST_F(ReportWizard, AKindThatTheWizardDoesNotMakeShowsNothing)
{
    for (const std::int32_t kind : {16, 2}) {
        SCOPED_TRACE(kind);
        test::DialogsMade made;
        ReportWizardRequest request(nullptr, kind, report.document.get());
        EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::userCancelled);
        EXPECT_TRUE(made.made().empty());
        EXPECT_FALSE(report.document->isModified());
    }
}

// The wizard's window reads the caption of its kind on each page, the first and the one after it.
TEST_F(ReportWizard, TheWindowReadsTheCaptionOfTheKindOnEveryPage)
{
    const std::pair<std::int32_t, std::wstring> kinds[] = {{4, L"Standard Report Creation Wizard"},
                                                           {6, L"Cross-Tab Report Creation Wizard"},
                                                           {7, L"Mailing Labels Report Creation Wizard"}};
    for (const auto& [kind, caption] : kinds) {
        SCOPED_TRACE(kind);
        std::vector<std::wstring> shown;
        test::DialogDriver driver;
        const auto read = [&shown](HWND sheet) {
            std::wstring text(256, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(sheet, text.data(), 256)));
            shown.push_back(text);
        };
        driver.then(read);
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
        driver.then(read);
        driver.then([](HWND sheet) { test::DialogDriver::click(sheet, IDCANCEL); });
        ReportWizardRequest request(nullptr, kind, report.document.get());
        driver.startOnNextDialog();
        EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::userCancelled);
        EXPECT_EQ(shown, (std::vector<std::wstring>{caption, caption}));
    }
}

// The header picture follows the page: every page of each kind of wizard shows its own picture there, drawn as it
// stands, and the sheet starts on the data page's.
TEST_F(ReportWizard, EveryPageShowsItsHeaderPicture)
{
    const std::pair<std::int32_t, std::vector<unsigned>> kinds[] = {
        {4, {19322, 19322, 19323, 19325, 19328, 19327, 19326, 19321, 19331}},
        {6, {19322, 19322, 19324, 19326, 19321, 19324}},
        {7, {19322, 19322, 19323, 19330, 19321}},
    };
    for (const auto& [kind, ids] : kinds) {
        SCOPED_TRACE(kind);
        std::vector<std::vector<std::uint32_t>> drawn;
        test::DialogDriver driver;
        for (std::size_t page = 0; page < ids.size(); ++page) {
            driver.then([page](HWND sheet) {
                PropSheet_SetCurSel(sheet, nullptr, page);
                UpdateWindow(GetDlgItem(sheet, wizardHeaderPicture));
            });
            driver.then([&](HWND sheet) {
                HWND picture = GetDlgItem(sheet, wizardHeaderPicture);
                const bool shown =
                    IsWindowVisible(picture) && SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
                drawn.push_back(shown ? test::withoutAlpha(test::shownPixels(picture)) : std::vector<std::uint32_t>{});
            });
        }
        driver.then([](HWND sheet) { test::DialogDriver::click(sheet, IDCANCEL); });
        ReportWizardRequest request(nullptr, kind, report.document.get());
        driver.startOnNextDialog();
        EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::userCancelled);
        ASSERT_EQ(drawn.size(), ids.size());
        for (std::size_t page = 0; page < drawn.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_GT(test::colourCount(drawn[page]), 1u);
            EXPECT_EQ(drawn[page], test::withoutAlpha(test::bitmapPixels(ids[page])));
        }
    }
}

// The subreport that the wizard builds is made under the main report, with a database and fields of its own, and the
// choices start from its margins.
TEST_F(ReportWizard, ASubreportIsMadeUnderTheMainReportWithADatabaseOfItsOwn)
{
    const std::size_t before = report.document->getSubreportDocuments().size();
    WizardInfo choices(WizardKind::standard);
    VReportWizardSheet sheet(nullptr, choices.kind);
    sheet.setParentDocument(report.document.get());
    EXPECT_OK(sheet.init(nullptr, 0, &choices));
    ASSERT_EQ(report.document->getSubreportDocuments().size(), before + 1);
    RDReportDocument* made = report.document->getSubreportDocuments().back();
    ASSERT_EQ(choices.document, made);
    ASSERT_NE(made->getReportDefinition(), nullptr);
    EXPECT_NE(made->getReportDefinition()->getFieldManager(), nullptr);
    EXPECT_NE(made->getReportDefinition()->getDatabaseDefinition(), nullptr);
    PageMargins margins;
    ASSERT_TRUE(made->getReportDefinition()->getPageMargins(margins));
    EXPECT_THAT(choices.margins, testing::ElementsAre(margins.left, margins.top, margins.right, margins.bottom));

    // Without a report or one to make it under, there is nothing to build.
    WizardInfo alone(WizardKind::standard);
    VReportWizardSheet nowhere(nullptr, alone.kind);
    EXPECT_EQ(nowhere.init(nullptr, 0, &alone), Status::notSupported);
}

TEST_F(ReportWizard, FinishKeepsAWantedChartOnlyWhileTheChoicesGiveItSomethingToDraw)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    struct Row
    {
        const char* name;
        WizardKind kind;
        bool field;
        bool summary;
        bool wanted;
        bool chartKept;
        std::size_t groupsLeft;
    };
    const Row rows[] = {
        {"a summed group", WizardKind::standard, true, true, true, true, 1},
        {"a chart not wanted", WizardKind::standard, true, true, false, false, 1},
        {"a group without summary", WizardKind::standard, true, false, true, false, 1},
        {"no field to display", WizardKind::standard, false, true, true, false, 0},
        {"an empty cross-tab", WizardKind::crossTab, true, true, true, false, 1},
        {"labels", WizardKind::mailingLabels, true, true, true, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WizardInfo choices(row.kind);
        choices.document = report.document.get();
        if (row.field)
            choices.addField(amount);
        auto& group = *choices.groups.emplace_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(&customer)));
        if (row.summary)
            group.summaries.push_back(std::make_unique<SummaryWizardInfo>(&amount, SummaryOperation::sum));
        auto* style = new RDChartStyle(&report.definition());
        ASSERT_OK(style->createGraph());
        choices.chart->definition = std::make_unique<RDChartDefinition>(
            &report.definition(), std::make_unique<RDGroupValueGridDefinition>(&report.definition()), style);
        choices.chart->context = style;
        choices.chart->wanted = row.wanted;
        pruneChartChoice(choices);
        EXPECT_EQ(choices.chart->definition != nullptr, row.chartKept);
        EXPECT_EQ(choices.groups.size(), row.groupsLeft);
        choices.chart->release();
    }
}

} // namespace
} // namespace zentyr::ui
