// Hierarchical Group Options through the designer's dialog registry, driven by control id: the parent fields offered,
// the refusal of a hierarchy without a parent and of an indent past four inches, and OK's one "Change groups" step,
// which undoes to the saved records.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CommandHistory.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertFolder.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Lines = std::vector<std::wstring>;

Lines comboTexts(HWND dialog, int id)
{
    return test::comboEntries(dialog, id);
}

void chooseEntry(HWND dialog, int id, const std::wstring& text)
{
    EXPECT_TRUE(test::chooseText(dialog, id, {text})) << "no entry " << std::string(text.begin(), text.end());
}

void clickCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

struct Hierarchy : testing::Test
{
    Hierarchy()
    {
        installGroupExpertFolder(true);
        boss = &report.addFormula(L"Boss", L"{Orders.Customer} + \"'s boss\"");
        report.placeField(report.detail(), *boss);
        report.addGroup(customer);
        report.addGroup(amount);
    }
    ~Hierarchy() override { installGroupExpertFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::hierarchicalGroupOptions, request);
    }

    /// With Boss as the parent, an indent past the deepest and OK, then the deepest and OK; `refusals` counts the
    /// messages shown by then.
    void tooDeepThenDeepest(const wchar_t* tooDeep, const wchar_t* deepest, std::size_t& refusals)
    {
        driver.then([tooDeep](HWND dialog) {
            chooseEntry(dialog, hierarchyParentCombo, L"Boss");
            DialogDriver::setText(dialog, hierarchyIndentEdit, tooDeep);
            DialogDriver::click(dialog, IDOK);
        });
        driver.then([this, deepest, &refusals](HWND dialog) {
            refusals = user.messages.size();
            DialogDriver::setText(dialog, hierarchyIndentEdit, deepest);
            DialogDriver::click(dialog, IDOK);
        });
    }

    const RDGroupOptions& options(std::uint16_t group) const
    {
        return report->getGroupAreaPair(group)->getGroupOptions();
    }

    ScriptedUser user;
    test::TestReport report;
    RDDatabaseFieldDefinition& customer = report.column(L"Orders.Customer");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition* boss = nullptr;
    DialogDriver driver;
};

// The parent list offers the fields of the group's type but its own; a hierarchy without a parent and an indent past
// four inches are refused; OK makes one step that undoes to the records before.
TEST_F(Hierarchy, OffersFieldsOfTheGroupsTypeRefusesAMissingParentOrTooDeepAnIndentAndOkIsOneStep)
{
    const std::vector<std::byte> before = report.records();
    Lines groups, parents;
    bool disabledUnchecked = false;
    std::size_t messagesAfterNoParent = 0, messagesAfterDeepIndent = 0;
    driver.then([&](HWND dialog) {
        groups = DialogDriver::lines(dialog, hierarchyGroupList);
        parents = comboTexts(dialog, hierarchyParentCombo);
        disabledUnchecked = !IsWindowEnabled(GetDlgItem(dialog, hierarchyParentCombo));
        clickCheck(dialog, hierarchySortCheck, true);
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND) { messagesAfterNoParent = user.messages.size(); });
    tooDeepThenDeepest(L"4.01", L"4", messagesAfterDeepIndent);
    ASSERT_OK(open());
    EXPECT_EQ(driver.stepsRun(), 4u);
    EXPECT_THAT(groups, testing::ElementsAre(L"Orders.Customer", L"Orders.Amount"));
    ASSERT_FALSE(parents.empty());
    EXPECT_EQ(parents[0], L"Select a field");
    EXPECT_THAT(parents, testing::Contains(L"Boss"));
    EXPECT_THAT(parents, testing::Not(testing::Contains(L"Orders.Customer")));
    EXPECT_THAT(parents, testing::Not(testing::Contains(L"Customer")));
    EXPECT_THAT(parents, testing::Not(testing::Contains(L"Orders.Amount")));
    EXPECT_THAT(parents, testing::Not(testing::Contains(L"Amount")));
    EXPECT_TRUE(disabledUnchecked);
    EXPECT_EQ(messagesAfterNoParent, 1u);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages[0].text, L"Please select a parent ID field for this group.");
    EXPECT_EQ(user.messages[0].caption, L"Invalid hierarchical group settings");
    EXPECT_EQ(messagesAfterDeepIndent, 2u);

    EXPECT_TRUE(options(0).isHierarchical());
    EXPECT_EQ(options(0).getInstanceIDField(), &customer);
    EXPECT_EQ(options(0).getParentIDField(), boss);
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupIndent(), 5760);
    EXPECT_FALSE(options(1).isHierarchical());
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Change groups"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_FALSE(options(0).isHierarchical());
    EXPECT_EQ(report.records(), before);
}

// In centimetres the deepest indent is 10.16: 10.17 is refused with the bounds in centimetres, 10.16 is kept as the
// four inches that it stands for, to the twip cut.
TEST_F(Hierarchy, InCentimetresTheDeepestIndentIsTenPointOneSix)
{
    installMeasurementUnitSource([] { return MeasurementUnit::centimetres; });
    std::wstring unit;
    std::size_t refusals = 0;
    driver.then([&](HWND dialog) {
        unit = DialogDriver::text(dialog, hierarchyIndentUnit);
        clickCheck(dialog, hierarchySortCheck, true);
    });
    tooDeepThenDeepest(L"10.17", L"10.16", refusals);
    const Status opened = open();
    installMeasurementUnitSource(nullptr);
    ASSERT_OK(opened);
    EXPECT_EQ(unit, L"cm");
    EXPECT_EQ(refusals, 1u);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 0 and 10.16.");
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupIndent(), 5760);
}

// Opening the parent list takes its placeholder away and chooses the first entry; a parent chosen then stays chosen
// when the list is opened again, and OK keeps it.
TEST_F(Hierarchy, OpeningTheParentListDropsThePlaceholderAndChoosesTheFirstEntry)
{
    Lines before, after;
    LRESULT chosenOnOpening = -1, chosenOnOpeningAgain = -1;
    driver.then([&](HWND dialog) {
        clickCheck(dialog, hierarchySortCheck, true);
        before = comboTexts(dialog, hierarchyParentCombo);
        SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_SHOWDROPDOWN, TRUE, 0);
        SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_SHOWDROPDOWN, FALSE, 0);
        after = comboTexts(dialog, hierarchyParentCombo);
        chosenOnOpening = SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_GETCURSEL, 0, 0);
        chooseEntry(dialog, hierarchyParentCombo, L"Boss");
        SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_SHOWDROPDOWN, TRUE, 0);
        SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_SHOWDROPDOWN, FALSE, 0);
        chosenOnOpeningAgain = SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_GETCURSEL, 0, 0);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0], L"Select a field");
    EXPECT_EQ(after, Lines(before.begin() + 1, before.end()));
    EXPECT_EQ(chosenOnOpening, 0);
    const auto boss = std::find(after.begin(), after.end(), L"Boss");
    ASSERT_NE(boss, after.end());
    EXPECT_EQ(chosenOnOpeningAgain, boss - after.begin());
    EXPECT_EQ(options(0).getParentIDField(), this->boss);
}

// Clearing the check box takes the group's two fields and its indent away; OK without a change makes no step.
TEST_F(Hierarchy, ClearingTheCheckBoxDropsTheFieldsAndTheIndentAndNoChangeMakesNoStep)
{
    RDGroupOptions hierarchical = options(0);
    hierarchical.setHierarchical(true);
    hierarchical.setInstanceIDField(&customer);
    hierarchical.setParentIDField(boss);
    report->getGroupAreaPair(0)->setGroupOptions(hierarchical);
    report->getGroupAreaPair(0)->setGroupIndent(720);
    std::wstring indent, parent;
    driver.then([&](HWND dialog) {
        indent = DialogDriver::text(dialog, hierarchyIndentEdit);
        const Lines shown = comboTexts(dialog, hierarchyParentCombo);
        const auto at = SendDlgItemMessageW(dialog, hierarchyParentCombo, CB_GETCURSEL, 0, 0);
        parent = at >= 0 && at < static_cast<LRESULT>(shown.size()) ? shown[static_cast<std::size_t>(at)] : L"";
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_EQ(indent, L"0.5");
    EXPECT_EQ(parent, L"Boss");
    EXPECT_TRUE(report.document->history().getUndoNames().empty());

    driver.then([&](HWND dialog) {
        clickCheck(dialog, hierarchySortCheck, false);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_FALSE(options(0).isHierarchical());
    EXPECT_EQ(options(0).getParentIDField(), nullptr);
    EXPECT_EQ(options(0).getInstanceIDField(), nullptr);
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupIndent(), 0);
}

} // namespace
} // namespace zentyr::ui
