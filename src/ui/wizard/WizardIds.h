// The ids of the templates, controls and menus of the report wizard's data pages, which the Database Expert shows as
// its Data and Links tabs. Plain macros, because the resource compiler reads them too.
#pragma once

// The data source page: the data sources on the left, the report's tables by connection on the right, and the four
// buttons between them that move tables. The Database Expert's template adds a bold heading and a note.
#define dataSourceExpertTemplate 19300
#define dataSourceWizardTemplate 19201
#define dataSourceAvailableTree 1000
#define dataSourceSelectedTree 8150
#define dataSourceSelectedLabel 1018
#define dataSourceAddButton 17127
#define dataSourceAddAllButton 17128
#define dataSourceRemoveButton 17129
#define dataSourceRemoveAllButton 17130
#define dataSourceHeading 19301

// The selected tree's context menu: a command's pop-up first, then that of the other rows.
#define dataSourceMenu 16373
#define dataSourceEditCommand 16374
#define dataSourceViewCommand 40021
#define dataSourceAddToRepositoryCommand 40025
#define dataSourceDisconnectCommand 40020
#define dataSourceCancelMenuCommand 45167
#define dataSourceRenameCommand 40028
#define dataSourcePropertiesCommand 40027

// The link page: the Database Expert's template has two lines of explanation above the diagram; the wizard's is empty.
#define dataLinkExpertTemplate 19310
#define dataLinkWizardTemplate 19205
#define dataLinkHeading 19311

// The connection rows' state pictures: a connection of the repository, or one of the report's own.
#define dataSourceStatePicture 16970
