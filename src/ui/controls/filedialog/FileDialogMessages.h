// The strings of the designer's open and save dialog and of its side pane and network view.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FileDialogText {

DEFINE_STRING(summaryNotAvailable, 4403, "Summary not available.");
DEFINE_STRING(previewNotAvailable, 4404, "Preview not available.");
DEFINE_STRING(titleLabel, 4407, "-- Title --");
DEFINE_STRING(subjectLabel, 4408, "-- Subject --");
DEFINE_STRING(authorLabel, 4409, "-- Author --");
DEFINE_STRING(keywordsLabel, 4410, "-- Keywords --");
DEFINE_STRING(commentsLabel, 4411, "-- Comments --");
DEFINE_STRING(webFolders, 4421, "Web Folders");
DEFINE_STRING(nameColumn, 4423, "Name");
DEFINE_STRING(internetAddressColumn, 4424, "Internet Address");
DEFINE_STRING(fileNotFound, 4427, "%1s\nFile not found.\nPlease verify the correct file name was given.");
DEFINE_STRING(pathNotFound, 4428, "%1s\nPath does not exist.\nPlease verify the correct path was given.");
DEFINE_STRING(propertiesTip, 10000, "Properties");
DEFINE_STRING(previewTip, 10001, "Preview");
DEFINE_STRING(historyTip, 10002, "History Folder");
DEFINE_STRING(desktopTip, 10003, "Desktop");
DEFINE_STRING(documentsTip, 10004, "Stores and manages documents");
DEFINE_STRING(favoritesTip, 10005, "Favorites");
DEFINE_STRING(webFoldersTip, 10006, "Web folders");

} // namespace zentyr::ui::FileDialogText
