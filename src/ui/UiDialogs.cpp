/*
 * Switches the dialog folders of the window layer on or off together. A constant table holds the
 * folders' install functions, and installDialogs() passes that table to runInstallSteps() with the
 * caller's flag. The functions share one signature, so a single table serves both start-up and
 * shut-down, and the order of its rows fixes the order in both directions. A new folder needs its
 * header included above and a row in the table; with the header alone the program still builds,
 * but this call does not reach the folder's function.
 */
#include "ui/UiDialogs.h"

#include "ui/chart-expert/ChartExpertFolder.h"
#include "ui/alert-dialogs/AlertDialogsFolder.h"
#include "ui/command-dialogs/CommandDialogsFolder.h"
#include "ui/controls/filedialog/FileDialogFolder.h"
#include "ui/database-expert/DatabaseExpertFolder.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"
#include "ui/dialogs/DialogsFolder.h"
#include "ui/dialogs/InstallSteps.h"
#include "ui/dialogs/printing/PrintingFolder.h"
#include "ui/explorer/ExplorerFolder.h"
#include "ui/export-dialogs/ExportDialogsFolder.h"
#include "ui/field-dialogs/FieldDialogsFolder.h"
#include "ui/format-dialogs/FormatDialogsFolder.h"
#include "ui/gallery/GalleryFolder.h"
#include "ui/crosstab-expert/CrossTabExpertFolder.h"
#include "ui/group-expert/GroupExpertFolder.h"
#include "ui/highlighting/HighlightingFolder.h"
#include "ui/link-dialogs/LinkDialogsFolder.h"
#include "ui/location/LocationDialogsFolder.h"
#include "ui/olap-location/OlapLocationFolder.h"
#include "ui/logon-dialogs/LogonDialogsFolder.h"
#include "ui/map-dialogs/MapDialogsFolder.h"
#include "ui/option-pages/OptionPagesFolder.h"
#include "ui/parameter-dialogs/ParameterDialogsFolder.h"
#include "ui/repository-dialogs/RepositoryDialogsFolder.h"
#include "ui/section-expert/SectionExpertFolder.h"
#include "ui/select-expert/SelectExpertFolder.h"
#include "ui/style-pages/StylePagesFolder.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"
#include "ui/wizard/WizardFolder.h"
#include "ui/workshop/WorkshopFolder.h"

namespace zentyr::ui {
namespace {

/// One row a folder of dialogs: its install file's function.
constexpr InstallStep folderInstalls[] = {
    installPrintingFolder,       installExportDialogsFolder,
    installDialogsFolder,        installParameterDialogsFolder,
    installLinkDialogsFolder,    installLogonDialogsFolder,
    installMapDialogsFolder,     installFileDialogFolder,
    installFieldDialogsFolder,   installRepositoryDialogsFolder,
    installCommandDialogsFolder, installLocationDialogsFolder,
    installExplorerFolder,       installOptionPagesFolder,
    installSectionExpertFolder,  installWorkshopFolder,
    installFormatDialogsFolder,  installDesignerDialogsFolder,
    installStylePagesFolder,     installGroupExpertFolder,
    installHighlightingFolder,   installChartExpertFolder,
    installSelectExpertFolder,   installSummaryDialogsFolder,
    installAlertDialogsFolder,   installDatabaseExpertFolder,
    installCrossTabExpertFolder, installWizardFolder,
    installGalleryFolder,        installOlapLocationFolder,
};

} // namespace

// Pass true once at start-up and false once at shut-down; the same rows serve both, so nothing has
// to be listed a second time for removal.
void installDialogs(bool on)
{
    // The array goes over as a whole with no separate count, so a row added to the table is picked
    // up without a change here.
    runInstallSteps(on, folderInstalls);
}

} // namespace zentyr::ui
