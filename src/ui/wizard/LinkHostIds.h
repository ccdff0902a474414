// The ids of the link page's host: the child dialog that holds the table-linking control, with its buttons in a column
// on the right. Plain macros, because the resource compiler reads them too.
#pragma once

#define linkHostTemplate 16900
// The control's window.
#define linkHostControlWindow 1
#define linkHostArrangeButton 1033
#define linkHostAutoLinkGroup 1039
#define linkHostByNameRadio 1034
#define linkHostByKeyRadio 1035
#define linkHostLinkButton 1036
#define linkHostOrderLinksButton 1038
#define linkHostClearLinksButton 1037
#define linkHostDeleteLinkButton 1041
#define linkHostLinkOptionsButton 1040
#define linkHostIndexLegendButton 18500
