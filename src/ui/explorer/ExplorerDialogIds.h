// The ids of the data explorer's dialogs and pictures. Plain macros, because the resource compiler reads them too.
#pragma once

#define dataExplorerTemplate 22743
#define dataExplorerTree 18067
#define dataExplorerAddButton 17174
#define dataExplorerRemoveButton 17589
#define dataExplorerAddFavoriteButton 17691
#define dataExplorerDeleteFavoriteButton 17701
#define dataExplorerOptionsButton 17653
#define dataExplorerHelpButton 57670
#define dataExplorerCloseButton 17644
#define dataExplorerInstruction 17661
#define dataExplorerFrame 17662

// The pictures of the items; each one's selected picture is the next id.
#define explorerSavedConnectionBitmap 22744
#define explorerSavedConnectionMarkedBitmap 22745
#define explorerFileSourceBitmap 22746
#define explorerFileSourceMarkedBitmap 22747
#define explorerFolderBitmap 22748
#define explorerFolderOpenBitmap 22749
#define explorerCategoryBitmap 22750
#define explorerCategoryOpenBitmap 22751
#define explorerActionBitmap 16774
#define explorerProcedureBitmap 16775
#define explorerProcedureMarkedBitmap 16776
#define explorerPlaceholderBitmap 16583
#define explorerCommandBitmap 16906

#define explorerPropertiesTemplate 16896
#define explorerPropertiesList 4102

// The tree's context menu and its commands.
#define dataExplorerMenu 17539
#define explorerAddToReportCommand 45467
#define explorerAddToFavoritesCommand 45472
#define explorerRemoveFromReportCommand 45508
#define explorerPropertiesCommand 45468
#define explorerRenameFavoriteCommand 45473
#define explorerDeleteFavoriteCommand 45474
#define explorerOptionsCommand 45606
#define explorerRefreshCommand 45520
