// The ids of the alert dialogs, Create Alerts and Create Alert: their templates and controls. Plain macros, because
// the resource compiler reads them too.
#pragma once

#define alertListTemplate 16866
#define alertCreateTemplate 16867

/// The pictures of an alert's state in the list: disabled, then enabled, sixteen pixels each.
#define alertStatesPicture 16867

#define alertBoxList 17716
#define alertBoxNew 45470
#define alertBoxEdit 17719
#define alertBoxDelete 17709
#define alertBoxDescription 17700
#define alertBoxBelowList 17607

#define alertBoxName 17706
#define alertBoxMessage 17707
#define alertBoxCondition 17710
#define alertBoxMessageFormula 16712
#define alertBoxEnabled 17273
#define alertBoxHelp 57670
