// The strings of the group dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "ui/controls/values/ConditionOperatorMessages.h"
#include "support/Status.h"

namespace zentyr::ui::GroupExpertText {

DEFINE_STRING(insertGroupCaption, 17119, "Insert Group");
DEFINE_STRING(changeGroupCaption, 16878, "Change Group Options");
DEFINE_STRING(crossTabGroupCaption, 18047, "Cross-Tab Group Options");
DEFINE_STRING(chartSortCaption, 17298, "Chart Sort Order");

// The orders, in the order of the Common page's list.
DEFINE_STRING(inAscendingOrder, 20964, "in ascending order.");
DEFINE_STRING(inDescendingOrder, 20965, "in descending order.");
DEFINE_STRING(inSpecifiedOrder, 20966, "in specified order.");
DEFINE_STRING(inOriginalOrder, 20967, "in original order.");

// The intervals of a Boolean field.
DEFINE_STRING(onAnyChange, 20512, "on any change.");
DEFINE_STRING(onChangeToYes, 20513, "on change to yes.");
DEFINE_STRING(onChangeToNo, 20514, "on change to no.");
DEFINE_STRING(onEveryYes, 20515, "on every yes.");
DEFINE_STRING(onEveryNo, 20516, "on every no.");
DEFINE_STRING(onNextIsYes, 20517, "on next is yes.");
DEFINE_STRING(onNextIsNo, 20518, "on next is no.");

DEFINE_STRING(sectionOnChange, 25917, "The section will be printed on any change of:");
DEFINE_STRING(sectionPrinted, 25912, "The section will be printed:");
DEFINE_STRING(rowOnChange, 25918, "The row will be printed on any change of:");
DEFINE_STRING(rowPrinted, 25913, "The row will be printed:");
DEFINE_STRING(columnOnChange, 25911, "The column will be printed on any change of:");
DEFINE_STRING(columnPrinted, 25914, "The column will be printed:");

// What a cross-tab's group by dates prints for each period.
DEFINE_STRING(rowDatePrinted, 25915, "The value printed for the row will be:");
DEFINE_STRING(columnDatePrinted, 25916, "The value printed for the column will be:");
DEFINE_STRING(firstDateInPeriod, 20532, "the first date in the period");
DEFINE_STRING(lastDateInPeriod, 20533, "the last date in the period");

} // namespace zentyr::ui::GroupExpertText

namespace zentyr::ui::GroupExpertError {

DEFINE_STATUS(noField, 25927, "Choose the field that the group is based on.");

} // namespace zentyr::ui::GroupExpertError

namespace zentyr::ui::NamedGroupText {

using namespace ConditionOperatorText;

DEFINE_STRING(blankName, 26558, "Group name should contain at least one non-blank character.");
DEFINE_STRING(nameTaken, 26559, "This group name \"%1s\" is already being used. \nPlease enter a unique name.");
DEFINE_STRING(
    conditionTaken, 26560,
    "This group query:\n\n \"%1s\" \n\nis already being used by group \"%2s\".  Please specify a unique query.");

// The operators of a condition, one block a value type, in the order of the operator list.

} // namespace zentyr::ui::NamedGroupText

namespace zentyr::ui::HierarchyText {

DEFINE_STRING(selectInstanceField, 18088, "Select an Instance ID Field");
DEFINE_STRING(selectField, 18089, "Select a field");
DEFINE_STRING(invalidSettingsCaption, 18090, "Invalid hierarchical group settings");
DEFINE_STRING(selectParentField, 18091, "Please select a parent ID field for this group.");

} // namespace zentyr::ui::HierarchyText

namespace zentyr::ui::FindFieldText {

DEFINE_STRING(notFound, 17515, "The search string could not be found. ");

} // namespace zentyr::ui::FindFieldText
