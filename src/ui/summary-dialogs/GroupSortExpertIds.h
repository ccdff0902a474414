// The ids of the Group Sort Expert: its template and its controls. Plain macros, because the resource compiler reads
// them too.
#pragma once

#define groupSortTemplate 16682

#define groupSortTabs 1700
#define groupSortBasedOnLabel 1701
#define groupSortKindLabel 1042
#define groupSortKind 1710
#define groupSortBasedOn 1713
#define groupSortList 1714
#define groupSortRemove 1715
#define groupSortDirectionFrame 1716
#define groupSortAscending 1717
#define groupSortDescending 1718
#define groupSortN 1719
#define groupSortIncludeOthers 1720
#define groupSortNLabel 1723
#define groupSortOthersName 1724
#define groupSortPercentage 1728
#define groupSortPercentageLabel 1729
#define groupSortDescription 21610
#define groupSortIncludeTies 21613
#define groupSortHelp 57670
