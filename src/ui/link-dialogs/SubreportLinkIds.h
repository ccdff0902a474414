// The ids of the subreport dialogs: the Subreport Links dialog, its page in the Insert Subreport dialog, and their
// controls. Plain macros, because the resource compiler reads them too.
#pragma once

#define subreportLinksTemplate 16570
/// The same controls without the dialog's buttons, for the Link tab of the Insert Subreport dialog.
#define subreportLinksPageTemplate 16594

#define linksSubreportLabel 17178
#define linksSubreportCombo 17126
#define linksMainFieldsGroup 17414
#define linksAvailableFields 17135
#define linksAddField 17127
#define linksRemoveRow 17142
#define linksRowList 17138
#define linksLinkingFieldGroup 17416
#define linksParameterLabel 17415
#define linksParameterCombo 17326
#define linksSelectCheck 17273
#define linksSelectCombo 17128
#define linksHelpButton 57670
