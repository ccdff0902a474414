// A seeded round of the Cross-Tab Expert over random sales: in each round the expert makes a cross-tab of random rows,
// columns and summarized fields, each summary's operation chosen through Change Summary, and a twin report gets the
// same cross-tab from a script: AddCrossTabObject at the same place, its RowGroups, ColumnGroups and SummaryFields,
// and each summary's SummaryType. The two saved reports are equal, every heading and cell of the grid (its subtotals
// and totals too) is what SQL's GROUP BY gives of the same sales, and the insertion undoes to the bytes from before.
// ZENTYR_CROSSTAB_EXPERT_SEED runs a round again; ZENTYR_CROSSTAB_EXPERT_ROUNDS makes it longer.
#include "automation/crosstab/RDCrossTabObjectProxy.h"
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "framework/Variant.h"
#include "model/definition/GridObjects.h"
#include "support/commands/CommandHistory.h"
#include "support/system/Utf8.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/crosstab-expert/CrossTabExpertFolder.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <string>

namespace zentyr::test {
namespace {

constexpr wchar_t expertSeedVariable[] = L"ZENTYR_CROSSTAB_EXPERT_SEED";
constexpr int defaultRounds = 4;
constexpr std::uint32_t salesCount = 150;

/// A column of the orders as the expert's tree names it, as a script names it, as SQL groups by it.
struct Column
{
    const wchar_t* name;
    const char* sql;
    ValueType type;
};
constexpr Column columns[] = {{L"Region", "Region", ValueType::string},
                              {L"Product", "Product", ValueType::string},
                              {L"Name", "Name", ValueType::string},
                              {L"Cents", "Cents", ValueType::number}};
const Column& cents = columns[3];
const Column& names = columns[2];

/// What a cell shows of a summary: a number in hundredths, or a whole count.
enum class Shown { number, whole };

/// An operation as the summary dialog lists it, as a script names it, and as SQL computes it of a column.
struct Operation
{
    const wchar_t* text;
    ZTSummaryType type;
    const char* sql; ///< with %s for the column
    Shown shown;
};
constexpr Operation operations[] = {
    {L"Sum", ztSTSum, "sum(%s) * 100", Shown::number},
    {L"Average", ztSTAverage, "avg(%s) * 100", Shown::number},
    {L"Maximum", ztSTMaximum, "max(%s) * 100", Shown::number},
    {L"Minimum", ztSTMinimum, "min(%s) * 100", Shown::number},
    {L"Count", ztSTCount, "count(%s)", Shown::whole},
    {L"Distinct count", ztSTDistinctCount, "nullif(count(DISTINCT %s), 0)", Shown::whole},
};
// Of a text, the counts. Its maximum and minimum are texts, as wide as the names; a script's SummaryType makes them
// of a count in place, whose cells keep the width of a count.
constexpr std::size_t textOperations[] = {4, 5};

struct Summary
{
    const Column* column;
    const Operation* operation;
    /// The operation that the expert gives a field that it adds: a sum of numbers, a count of anything else.
    bool isDefault() const { return operation->type == (column->type == ValueType::number ? ztSTSum : ztSTCount); }
    Shown shown() const { return operation->shown; }
    std::string sql() const
    {
        char computed[96];
        std::snprintf(computed, sizeof computed, operation->sql, column->sql);
        return computed;
    }
};

struct Choice
{
    std::vector<const Column*> rows;
    std::vector<const Column*> columns;
    std::vector<Summary> summaries;
};

Choice drawChoice(std::mt19937& random)
{
    // Each column groups once at most, down or across.
    std::vector<const Column*> free;
    for (const Column& column : columns)
        free.push_back(&column);
    std::shuffle(free.begin(), free.end(), random);
    Choice choice;
    const std::size_t rowCount = 1 + random() % 2;
    const std::size_t columnCount = random() % 3;
    for (std::size_t at = 0; at < rowCount + columnCount && !free.empty(); ++at) {
        (at < rowCount ? choice.rows : choice.columns).push_back(free.back());
        free.pop_back();
    }
    // A script that gives two summaries of one field another operation, the same, makes two definitions of that
    // summary where the expert makes one: the summary's SummaryType changes a summary that its position alone shows in
    // place. A summary drawn again is the one that the expert chooses of its field, which both share.
    for (std::size_t at = 0, count = 1 + random() % 3; at < count; ++at) {
        const bool ofNames = random() % 3 == 0;
        const Operation& operation = ofNames ? operations[textOperations[random() % std::size(textOperations)]]
                                             : operations[random() % std::size(operations)];
        Summary drawn{ofNames ? &names : &cents, &operation};
        const bool again = std::ranges::any_of(choice.summaries, [&](const Summary& each) {
            return each.column == drawn.column && each.operation == drawn.operation;
        });
        if (again && !drawn.isDefault())
            drawn.operation = &operations[ofNames ? 4 : 0];
        choice.summaries.push_back(drawn);
    }
    return choice;
}

std::string described(const Choice& choice)
{
    std::string text = "rows";
    for (const Column* column : choice.rows)
        text += " " + toUtf8(column->name);
    text += ", columns";
    for (const Column* column : choice.columns)
        text += " " + toUtf8(column->name);
    text += ", summaries";
    for (const Summary& summary : choice.summaries)
        text += " " + toUtf8(summary.operation->text) + " of " + toUtf8(summary.column->name);
    return text;
}

HWND pageOf(HWND sheet)
{
    return FindWindowExW(sheet, nullptr, L"#32770", nullptr);
}

void selectLine(HWND page, int list, int line)
{
    SendDlgItemMessageW(page, list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, list)));
}

void chooseOperation(HWND dialog, const Operation& operation)
{
    HWND combo = GetDlgItem(dialog, summaryOperation);
    ComboBox_SetCurSel(combo, ComboBox_FindStringExact(combo, -1, operation.text));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryOperation, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

class CrossTabExpertRound : public CrossTabReportFixture
{
protected:
    CrossTabExpertRound() { ui::installCrossTabExpertFolder(true); }
    ~CrossTabExpertRound() override { ui::installCrossTabExpertFolder(false); }

    /// A report of the orders, with nothing in it yet.
    std::unique_ptr<TestReport> ordersReport() const
    {
        auto made = std::make_unique<TestReport>();
        // A report of tables saves their session in its storage.
        EXPECT_OK(made->document->ensureStorage());
        addSqliteTable(made->definition(), sales, L"Orders");
        return made;
    }

    /// The saved records; each save of a report of tables ends its session.
    static std::vector<std::byte> saved(const TestReport& report)
    {
        std::vector<std::byte> bytes = report.records();
        report->getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    static RDCrossTabObject* crossTabOf(const TestReport& in)
    {
        for (const auto& object : in.section(AreaPairKind::report).objects())
            if (RDCrossTabObject* found = object->asCrossTab())
                return found;
        return nullptr;
    }

    /// The cross-tab made in the expert: the fields added from its tree to the rows, the columns and the summarized
    /// fields, then each summary that the expert would not choose given its operation in Change Summary; then OK.
    void makeInExpert(TestReport& report, const Choice& choice)
    {
        DialogDriver sheet;
        std::deque<DialogDriver> summaryDialogs;
        sheet.then([&](HWND window) {
            HWND page = pageOf(window);
            const auto add = [&](const Column& column, int button) {
                EXPECT_TRUE(selectTreeItem(page, crossTabPageTree, column.name)) << toUtf8(column.name);
                press(page, button);
            };
            for (const Column* column : choice.rows)
                add(*column, crossTabPageAddRow);
            for (const Column* column : choice.columns)
                add(*column, crossTabPageAddColumn);
            for (const Summary& summary : choice.summaries)
                add(*summary.column, crossTabPageAddSummary);
        });
        for (std::size_t at = 0; at < choice.summaries.size(); ++at) {
            const Summary& summary = choice.summaries[at];
            if (summary.isDefault())
                continue;
            DialogDriver* waited = summaryDialogs.empty() ? nullptr : &summaryDialogs.back();
            DialogDriver& dialog = summaryDialogs.emplace_back();
            dialog.then([&summary](HWND window) {
                chooseOperation(window, *summary.operation);
                DialogDriver::click(window, IDOK);
            });
            sheet.thenWhen([waited](HWND) { return !waited || waited->stepsRun() == 1; },
                           [&dialog, at](HWND window) {
                               HWND page = pageOf(window);
                               selectLine(page, crossTabPageSummaries, static_cast<int>(at));
                               dialog.startOnNextDialog();
                               PostMessageW(page, WM_COMMAND, MAKEWPARAM(crossTabPageChangeSummary, BN_CLICKED),
                                            reinterpret_cast<LPARAM>(GetDlgItem(page, crossTabPageChangeSummary)));
                           });
        }
        DialogDriver* last = summaryDialogs.empty() ? nullptr : &summaryDialogs.back();
        sheet.thenWhen([last](HWND) { return !last || last->stepsRun() == 1; },
                       [](HWND window) { DialogDriver::click(window, IDOK); });
        DesignerDialogRequest request(*report.document, nullptr);
        request.section = &report.section(AreaPairKind::report);
        request.left = place.x;
        request.top = place.y;
        sheet.startOnNextDialog();
        ASSERT_OK(openDesignerDialog(DialogId::crossTabExpert, request));
        EXPECT_EQ(sheet.stepsRun(), 2 + summaryDialogs.size());
        for (const DialogDriver& dialog : summaryDialogs)
            EXPECT_EQ(dialog.stepsRun(), 1u);
    }

    /// The same cross-tab as a script makes it. A new cross-tab is an inch square until its groups lay it out, and its
    /// section grows to hold it at each step; the script gives the section the height that the expert left it.
    static void makeThroughAutomation(TestReport& report, const Choice& choice, Twips sectionHeight)
    {
        CMReport& automation = CMReport::attachTo(*report.document);
        ComPtr<ISections> sections;
        ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> header;
        ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
        ComPtr<ICrossTabObject> made;
        ASSERT_EQ(header->AddCrossTabObject(place.x, place.y, made.put()), S_OK);
        ComPtr<ICrossTabObjectMembers> crossTab;
        ASSERT_EQ(made->QueryInterface(__uuidof(ICrossTabObjectMembers), crossTab.putVoid()), S_OK);
        const auto formulaOf = [](const Column& column) { return L"{Orders." + std::wstring(column.name) + L"}"; };
        ComPtr<ICrossTabGroups> rows, across;
        ASSERT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
        ASSERT_EQ(crossTab->get_ColumnGroups(across.put()), S_OK);
        for (const auto& [groups, chosen] : {std::pair{rows.get(), &choice.rows}, {across.get(), &choice.columns}})
            for (const Column* column : *chosen) {
                ComPtr<ICrossTabGroup> group;
                ASSERT_EQ(groups->Add(Variant(formulaOf(*column).c_str()), group.put()), S_OK);
            }
        ComPtr<IObjectSummaryFieldDefinitions> summaries;
        ASSERT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
        // Each summary takes its operation as it comes, before the next is added and laid out beside it.
        for (std::size_t at = 0; at < choice.summaries.size(); ++at) {
            ASSERT_EQ(summaries->Add(Variant(formulaOf(*choice.summaries[at].column).c_str())), S_OK);
            if (choice.summaries[at].isDefault())
                continue;
            ComPtr<ISummaryFieldDefinition> summary;
            ASSERT_EQ(summaries->get_Item(static_cast<LONG>(at + 1), summary.put()), S_OK);
            ASSERT_EQ(summary->put_SummaryType(choice.summaries[at].operation->type), S_OK);
        }
        ASSERT_EQ(header->put_Height(sectionHeight), S_OK);
    }

    static std::vector<Group> groupsOf(const std::vector<const Column*>& chosen)
    {
        std::vector<Group> groups;
        for (const Column* column : chosen)
            groups.push_back({nullptr, column->type, false, column->sql});
        return groups;
    }

    /// A cell as the SQL below writes it: each summary, "|" between them.
    static std::string shownCell(const DSSummaryValues* cell, const Choice& choice)
    {
        if (cell == nullptr)
            return "empty";
        if (cell->size() != choice.summaries.size())
            return "detached";
        std::string text;
        for (std::size_t i = 0; i < choice.summaries.size(); ++i) {
            const void* bytes = cell->getResultInfo(i).bytes;
            text += i == 0 ? "" : "|";
            if (!bytes) {
                text += "NULL";
                continue;
            }
            switch (choice.summaries[i].shown()) {
            case Shown::whole: text += std::to_string(valueAs<std::uint32_t>(bytes)); break;
            case Shown::number: text += numberText(valueAs<double>(bytes)); break;
            }
        }
        return text;
    }

    /// Whether a cell is SQL's: numbers to a part in 10^10, since SQL divides in another order; the rest exactly.
    static testing::AssertionResult sameCell(const std::string& shown, const std::string& expected,
                                             const Choice& choice)
    {
        constexpr double tolerance = 1e-10;
        const std::vector<std::string> got = columnsOf(shown);
        const std::vector<std::string> want = columnsOf(expected);
        // A cell of no records is "empty" to both.
        const bool hasRecords = shown != "empty" && expected != "empty";
        bool same = got.size() == want.size() && (hasRecords || shown == expected);
        for (std::size_t i = 0; same && hasRecords && i < got.size(); ++i) {
            const bool isNumber = i < choice.summaries.size() && choice.summaries[i].shown() == Shown::number &&
                                  got[i] != "NULL" && want[i] != "NULL";
            same = isNumber ? std::abs(std::stod(got[i]) - std::stod(want[i])) <=
                                  tolerance * std::max(1.0, std::abs(std::stod(want[i])))
                            : got[i] == want[i];
        }
        if (same)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "shown \"" << shown << "\" against SQL's \"" << expected << "\"";
    }

    /// Every heading and cell of the grid that the report's first record shows, judged by SQL over the sales.
    void judgeGrid(TestReport& report, const Choice& choice)
    {
        RDCrossTabObject* made = crossTabOf(report);
        ASSERT_NE(made, nullptr);
        DSDataSource* dataSource = dataSourceOf(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        RefPtr<DSValueGrid> grid;
        ASSERT_OK(dataSource->getValueGrid(*window, *made, grid));
        const auto* crossTabGrid = dynamic_cast<const DSCrossTabGrid*>(grid.get());
        ASSERT_NE(crossTabGrid, nullptr);
        crossTab.rows = groupsOf(choice.rows);
        crossTab.columns = groupsOf(choice.columns);
        const auto row = [&](std::uint32_t i) -> const DSGridHeading& { return crossTabGrid->getRow(i); };
        const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return crossTabGrid->getColumn(i); };
        const std::uint32_t rows = crossTabGrid->getRowCount();
        const std::uint32_t across = crossTabGrid->getColumnCount();
        ASSERT_EQ(shownHeadings(crossTab.rows, rows, row), expectedHeadings(crossTab.rows));
        ASSERT_EQ(shownHeadings(crossTab.columns, across, column), expectedHeadings(crossTab.columns));
        std::string cells = "SELECT CASE WHEN count(*) = 0 THEN 'empty' ELSE ''";
        for (std::size_t i = 0; i < choice.summaries.size(); ++i)
            cells +=
                std::string(i == 0 ? " || " : " || '|' || ") + "coalesce(" + choice.summaries[i].sql() + ", 'NULL')";
        cells += " END FROM Sales";
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < across; ++c) {
                const std::string path =
                    pathOf(crossTab.rows, r, rows, row) + pathOf(crossTab.columns, c, across, column);
                EXPECT_TRUE(sameCell(shownCell(crossTabGrid->getValues(r, c), choice),
                                     sales.rows(cells + where(path)).at(0), choice))
                    << "row " << r << ", column " << c << path;
            }
    }

    static constexpr TwipsPoint place{120, 60};
    InstalledProxies proxies;
    ScriptedUser user;
};

TEST_F(CrossTabExpertRound, RandomCrossTabsOfTheExpertSaveAsAScriptsHaveSqlsFiguresAndUndoToTheBytesFromBefore)
{
    ui::installSummaryDialogsFolder(true);
    const std::uint32_t seed = zentyr::test::printedSeed(expertSeedVariable, "cross-tab expert");
    SCOPED_TRACE(testing::Message() << "cross-tab expert seed " << seed);
    std::mt19937 random(seed);
    makeOrders(salesCount, static_cast<std::uint32_t>(random()));
    const int rounds = roundCount(L"ZENTYR_CROSSTAB_EXPERT_ROUNDS", defaultRounds);
    int changed = 0;
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        const Choice choice = drawChoice(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << described(choice));
        const std::unique_ptr<TestReport> byExpert = ordersReport();
        const std::unique_ptr<TestReport> byScript = ordersReport();
        const std::vector<std::byte> before = saved(*byExpert);
        ASSERT_EQ(before, saved(*byScript)) << "the twins start equal";
        // A new grid takes an id at random; the twins' take the same.
        const auto gridIds = static_cast<unsigned>(random());
        GridObjects::seedGridIds(gridIds);
        ASSERT_NO_FATAL_FAILURE(makeInExpert(*byExpert, choice));
        ASSERT_TRUE(user.messages.empty()) << toUtf8(user.messages.front().text);
        GridObjects::seedGridIds(gridIds);
        ASSERT_NO_FATAL_FAILURE(
            makeThroughAutomation(*byScript, choice, byExpert->section(AreaPairKind::report).getHeight()));
        changed += static_cast<int>(
            std::ranges::count_if(choice.summaries, [](const Summary& each) { return !each.isDefault(); }));

        const std::vector<std::byte> after = saved(*byExpert);
        EXPECT_EQ(after, saved(*byScript));
        CommandHistory& history = byExpert->document->history();
        ASSERT_EQ(history.getUndoNames(), std::vector<std::wstring>{L"Insert Cross-Tab"});
        ASSERT_OK(history.undo());
        EXPECT_EQ(saved(*byExpert), before);
        ASSERT_OK(history.redo());
        EXPECT_EQ(saved(*byExpert), after);
        ASSERT_NO_FATAL_FAILURE(judgeGrid(*byExpert, choice));
    }
    ui::installSummaryDialogsFolder(false);
    std::printf("%d cross-tab expert rounds, %d summaries changed in the summary dialog\n", rounds, changed);
}

} // namespace
} // namespace zentyr::test
