// A seeded round of the group dialogs: in each round a random field, order, interval and pair of section settings are
// chosen for a report's group in the Group Expert's options sheet, and, for a group of customers, sometimes a
// hierarchy under a manager with a random indent in Hierarchical Group Options; the same choices are set on a twin
// report through the group area's automation properties. The two saved reports are equal, and the dialogs' steps undo
// to the bytes from before.
// ZENTYR_GROUP_EXPERT_SEED runs a round again; ZENTYR_GROUP_EXPERT_ROUNDS makes it longer.
#include "automation/arguments/GroupConditions.h"
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CommandHistory.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertFolder.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <random>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr wchar_t seedVariable[] = L"ZENTYR_GROUP_EXPERT_SEED";
constexpr int defaultRounds = 10;

/// A report with four fields of four types in its details and one group on the customer.
struct GroupedReport
{
    GroupedReport()
    {
        report.database.columns.push_back({L"Orders", L"Manager", ValueType::string, 82});
        large = &report.addFormula(L"Large", L"{Orders.Amount} > 100");
        for (RDFieldDefinition* field : fields())
            report.placeField(report.detail(), *field);
        report.addGroup(report.column(L"Orders.Customer"));
    }

    std::vector<RDFieldDefinition*> fields() const
    {
        return {&report.column(L"Orders.Customer"), &report.column(L"Orders.Date"), &report.column(L"Orders.Amount"),
                large};
    }

    test::TestReport report;
    RDFieldDefinition* large = nullptr;
};

struct Choice
{
    std::size_t field = 0;
    SortDirection direction = SortDirection::ascending;
    int interval = 0;
    bool keepTogether = false;
    bool repeatHeader = false;
    /// A hierarchy of customers under their managers, indented by this many quarter inches.
    bool hierarchy = false;
    int indentQuarters = 0;
    /// In specified order, the customers named as groups of their own, in this order.
    std::vector<const wchar_t*> namedGroups;
};

constexpr const wchar_t* customerNames[] = {L"Ann Lee", L"Bo Ek", L"Cy Dunn"};

Choice randomChoice(std::mt19937& random, const std::vector<RDFieldDefinition*>& fields)
{
    Choice choice;
    choice.field = random() % fields.size();
    constexpr SortDirection directions[] = {SortDirection::ascending, SortDirection::descending,
                                            SortDirection::original};
    choice.direction = directions[random() % 3];
    const std::size_t intervals = conditionsOf(fields[choice.field]).size();
    choice.interval = static_cast<int>(random() % intervals);
    // Of a Boolean field, every interval but a plain change takes the records as they come.
    if (fields[choice.field]->getValueType() == ValueType::boolean && choice.interval != 0)
        choice.direction = SortDirection::original;
    choice.keepTogether = random() % 2 == 0;
    choice.repeatHeader = random() % 2 == 0;
    // A hierarchy pairs two database fields of one type: the customer and the manager.
    choice.hierarchy = choice.field == 0 && choice.interval == 0 && random() % 2 == 0;
    choice.indentQuarters = static_cast<int>(random() % 5);
    // The customers in an order of named groups, each one customer.
    if (choice.field == 0 && !choice.hierarchy && random() % 3 == 0) {
        choice.direction = SortDirection::specified;
        const std::size_t first = random() % std::size(customerNames);
        for (std::size_t at = 0, count = 1 + random() % 2; at < count; ++at)
            choice.namedGroups.push_back(customerNames[(first + at) % std::size(customerNames)]);
    }
    return choice;
}

std::wstring describe(const Choice& choice)
{
    return L"field " + std::to_wstring(choice.field) + L", order " +
           std::to_wstring(static_cast<int>(choice.direction)) + L", interval " + std::to_wstring(choice.interval) +
           (choice.keepTogether ? L", kept together" : L"") + (choice.repeatHeader ? L", header repeated" : L"") +
           (choice.hierarchy ? L", hierarchy indented " + std::to_wstring(choice.indentQuarters) + L"/4 inch" : L"") +
           (choice.namedGroups.empty() ? L"" : L", " + std::to_wstring(choice.namedGroups.size()) + L" named groups");
}

void choose(HWND page, int id, int entry)
{
    test::chooseEntry(page, id, entry);
}

/// The sort list's entry of a direction: ascending, descending, specified, original.
int sortEntry(SortDirection direction)
{
    switch (direction) {
    case SortDirection::descending: return 1;
    case SortDirection::specified: return 2;
    case SortDirection::original: return 3;
    default: return 0;
    }
}

/// The choice made in the Group Expert, on the options sheet of its only group.
void chooseInExpert(GroupedReport& twin, const Choice& choice)
{
    RDFieldDefinition* field = twin.fields()[choice.field];
    DialogDriver expert;
    DialogDriver sheet;
    bool sheetDone = false;
    sheet.then([&](HWND window) {
        HWND common = PropSheet_IndexToHwnd(window, 0);
        EXPECT_TRUE(test::chooseText(common, groupCommonFieldCombo, {field->getDisplayName(), field->getStoredName()}))
            << "the field is offered";
        choose(common, groupCommonSortList, sortEntry(choice.direction));
        if (IsWindowVisible(GetDlgItem(common, groupCommonIntervalList)))
            choose(common, groupCommonIntervalList, choice.interval);
        // The specified order opens its own page, where each name typed becomes a group of that customer.
        if (choice.namedGroups.empty())
            PropSheet_SetCurSel(window, nullptr, 1);
    });
    for (const wchar_t* name : choice.namedGroups)
        sheet.then([name](HWND window) { test::typeNamedGroup(PropSheet_GetCurrentPageHwnd(window), name); });
    if (!choice.namedGroups.empty())
        sheet.then([](HWND window) { PropSheet_SetCurSel(window, nullptr, 1); });
    sheet.then([&](HWND window) {
        HWND options = PropSheet_GetCurrentPageHwnd(window);
        CheckDlgButton(options, groupNameKeepTogetherCheck, choice.keepTogether ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(options, groupNameRepeatHeaderCheck, choice.repeatHeader ? BST_CHECKED : BST_UNCHECKED);
        DialogDriver::click(window, IDOK);
        sheetDone = true;
    });
    expert.then([&](HWND dialog) {
        HWND page = FindWindowExW(dialog, nullptr, L"#32770", nullptr);
        HWND tree = GetDlgItem(page, groupPageGroupTree);
        TreeView_SelectItem(tree, TreeView_GetRoot(tree));
        sheet.startOnNextDialog();
        DialogDriver::click(page, groupPageOptionsButton);
    });
    expert.thenWhen([&](HWND dialog) { return sheetDone && IsWindowEnabled(dialog) != FALSE; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    DesignerDialogRequest request(*twin.report.document, nullptr);
    expert.startOnNextDialog();
    EXPECT_EQ(openDesignerDialog(DialogId::groupExpert, request), Status::ok);
    EXPECT_EQ(sheet.stepsRun(), 2u + choice.namedGroups.size() + (choice.namedGroups.empty() ? 0 : 1));
}

/// The hierarchy in Hierarchical Group Options, on the only group.
void chooseHierarchyInDialog(GroupedReport& twin, const Choice& choice)
{
    DialogDriver dialog;
    dialog.then([&](HWND window) {
        SendDlgItemMessageW(window, hierarchyGroupList, LB_SETCURSEL, 0, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(hierarchyGroupList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, hierarchyGroupList)));
        CheckDlgButton(window, hierarchySortCheck, BST_CHECKED);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(hierarchySortCheck, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, hierarchySortCheck)));
        EXPECT_TRUE(test::chooseText(window, hierarchyParentCombo, {L"Orders.Manager", L"Manager"}))
            << "the manager is offered";
        const std::wstring indent = std::to_wstring(choice.indentQuarters / 4) + L"." +
                                    std::to_wstring(choice.indentQuarters % 4 * 25 / 10) +
                                    std::to_wstring(choice.indentQuarters % 4 * 25 % 10);
        DialogDriver::setText(window, hierarchyIndentEdit, indent.c_str());
        DialogDriver::click(window, IDOK);
    });
    DesignerDialogRequest request(*twin.report.document, nullptr);
    dialog.startOnNextDialog();
    EXPECT_EQ(openDesignerDialog(DialogId::hierarchicalGroupOptions, request), Status::ok);
    EXPECT_EQ(dialog.stepsRun(), 1u);
}

/// The same choice through the automation properties of the group's header area, as a script sets them.
void chooseThroughAutomation(GroupedReport& twin, const Choice& choice)
{
    RDFieldDefinition* field = twin.fields()[choice.field];
    CMReport& automation = CMReport::attachTo(*twin.report.document);
    ComPtr<IAreas> areas;
    ComPtr<IArea> area;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Areas(areas.put()), S_OK);
    ASSERT_EQ(areas->get_Item(Variant(L"GH1"), area.put()), S_OK);
    ComPtr<IDispatch> fieldObject = field->getProxyInterface<IDispatch>();
    ASSERT_TRUE(fieldObject);
    ASSERT_EQ(area->put_GroupConditionField(fieldObject.get()), S_OK);
    ASSERT_EQ(area->put_GroupCondition(conditionsOf(field)[static_cast<std::size_t>(choice.interval)]), S_OK);
    ASSERT_EQ(area->put_SortDirection(static_cast<ZTSortDirection>(choice.direction)), S_OK);
    ASSERT_EQ(area->put_KeepGroupTogether(choice.keepTogether ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    ASSERT_EQ(area->put_RepeatGroupHeader(choice.repeatHeader ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    if (!choice.namedGroups.empty()) {
        // Two rows, a column for each group: its name, and its condition as the Specified Order page writes it.
        const SAFEARRAYBOUND bounds[] = {{2, 0}, {static_cast<ULONG>(choice.namedGroups.size()), 0}};
        SafeArray array(VT_BSTR, bounds);
        {
            const SafeArrayData<BSTR> elements = array.data<BSTR>();
            std::size_t index = 0;
            for (const wchar_t* name : choice.namedGroups) {
                elements[index++] = SysAllocString(name);
                elements[index++] = SysAllocString((L"{Orders.Customer} = \"" + std::wstring(name) + L"\"").c_str());
            }
        }
        ASSERT_EQ(area->put_SpecifiedGroups(std::move(array).toVariant()), S_OK);
    }
    if (!choice.hierarchy)
        return;
    ComPtr<IDispatch> manager = twin.report.column(L"Orders.Manager").getProxyInterface<IDispatch>();
    ASSERT_TRUE(SUCCEEDED(area->SetInstanceIDField(Variant(fieldObject.get()))));
    ASSERT_TRUE(SUCCEEDED(area->SetParentIDField(Variant(manager.get()))));
    ASSERT_TRUE(SUCCEEDED(area->put_EnableHierarchicalGroupSorting(VARIANT_TRUE)));
    ASSERT_TRUE(SUCCEEDED(area->put_GroupIndent(choice.indentQuarters * 360)));
}

TEST(GroupExpertRound, RandomChoicesInTheExpertGiveTheReportThatTheSameChoicesThroughAutomationGive)
{
    zentyr::test::InstalledProxies proxies;
    ScriptedUser user;
    installGroupExpertFolder(true);
    const std::uint32_t seed = zentyr::test::printedSeed(seedVariable, "group expert");
    SCOPED_TRACE(testing::Message() << "group expert seed " << seed);
    std::mt19937 random(seed);
    const int rounds = zentyr::test::roundCount(L"ZENTYR_GROUP_EXPERT_ROUNDS", defaultRounds);
    int hierarchies = 0;
    int named = 0;
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        GroupedReport byExpert;
        GroupedReport byScript;
        const Choice choice = randomChoice(random, byExpert.fields());
        const std::wstring described = describe(choice);
        SCOPED_TRACE(testing::Message() << "round " << round << ": "
                                        << std::string(described.begin(), described.end()));
        const std::vector<std::byte> before = byExpert.report.records();
        ASSERT_EQ(before, byScript.report.records()) << "the twins start equal";
        chooseInExpert(byExpert, choice);
        if (choice.hierarchy) {
            chooseHierarchyInDialog(byExpert, choice);
            ++hierarchies;
        }
        chooseThroughAutomation(byScript, choice);
        named += choice.namedGroups.empty() ? 0 : 1;
        EXPECT_EQ(byExpert.report.records(), byScript.report.records());
        const RDGroupOptions& options = byExpert.report->getGroupAreaPair(0)->getGroupOptions();
        EXPECT_EQ(options.getConditionField(), byExpert.fields()[choice.field]);
        EXPECT_EQ(options.getSortDirection(), choice.direction);
        EXPECT_EQ(options.isHierarchical(), choice.hierarchy);
        EXPECT_EQ(options.getSpecifiedGroups() ? options.getSpecifiedGroups()->ranges.size() : 0,
                  choice.namedGroups.size());
        const std::size_t steps = choice.hierarchy ? 2 : 1;
        ASSERT_EQ(byExpert.report.document->history().getUndoNames().size(), steps);
        for (std::size_t step = 0; step < steps; ++step)
            ASSERT_OK(byExpert.report.document->history().undo());
        EXPECT_EQ(byExpert.report.records(), before);
    }
    installGroupExpertFolder(false);
    std::printf("%d group expert rounds, %d of them with a hierarchy, %d with named groups\n", rounds, hierarchies,
                named);
}

} // namespace
} // namespace zentyr::ui
