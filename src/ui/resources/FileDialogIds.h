// The ids of the file dialog's child template, pictures and commands. Plain macros, because the resource compiler
// reads them too.
#pragma once

#define fileDialogChildTemplate 4102
#define fileDialogStandardControls 1119
#define fileDialogPlacesBar 4352
#define fileDialogCheckBox 4353
#define fileDialogPropertiesPicture 4363
#define fileDialogPreviewPicture 4364
#define fileDialogDesktopIcon 4368
#define fileDialogFavoritesIcon 4369
#define fileDialogFolderIcon 4370
#define fileDialogHistoryIcon 4371
#define fileDialogDocumentsIcon 4372
#define fileDialogWebFoldersIcon 4373
