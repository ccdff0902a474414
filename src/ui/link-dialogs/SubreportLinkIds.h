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

#define insertSubreportTemplate 16593
#define insertSubreportPageTemplate 16589

#define insertTabs 17183
#define insertFromDesigner 17165
#define insertDesignerLabel 17169
#define insertDesignerCombo 17166
#define insertFromFile 17121
#define insertFileLabel 17128
#define insertFileName 17124
#define insertBrowse 17125
#define insertFromWizard 17122
#define insertNewNameLabel 17129
#define insertNewName 17123
#define insertWizard 17126
#define insertOnDemand 17273
