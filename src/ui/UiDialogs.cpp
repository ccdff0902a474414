#include "ui/UiDialogs.h"

#include "pages/printers/PrinterDialogs.h"
#include "ui/controls/filedialog/ReportFilePrompts.h"
#include "ui/dialogs/InsertObjectDialog.h"
#include "ui/dialogs/VLinkUpdateDialog.h"
#include "ui/dialogs/printing/DesktopPrinterDialogs.h"
#include "ui/dialogs/printing/VPrintingRecordsDialog.h"
#include "ui/export-dialogs/DesktopExportDialogs.h"
#include "ui/field-dialogs/DesktopFindDialog.h"
#include "ui/link-dialogs/DesktopSubreportDialogs.h"
#include "ui/logon-dialogs/DesktopLogonSheet.h"
#include "ui/logon-dialogs/QueryFileDialog.h"
#include "ui/map-dialogs/DesktopMapFields.h"
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"
#include "ui/parameter-dialogs/VParameterFieldDialog.h"
#include "ui/repository-dialogs/VRepositoryPublicationDialog.h"

#include <iterator>

namespace zentyr::ui {
namespace {

void installPrinters(bool on)
{
    installPrinterDialogs(on ? &desktopPrinterDialogs() : nullptr);
}

/// Installed in this order, and removed in the reverse one.
constexpr void (*dialogInstalls[])(bool on) = {
    installPrinters,
    installExportDialogs,
    installPrintingProgress,
    installLinkUpdateWindow,
    installParameterDialogs,
    installSubreportDialogs,
    installParameterFieldDialog,
    installLogonSheet,
    installQueryFileDialog,
    installLocateQueryFileDialog,
    installMapFieldsDialog,
    installReportFilePrompt,
    installFindDialog,
    installInsertObjectDialog,
    installRepositoryPublicationDialog,
};

} // namespace

void installDialogs(bool on)
{
    if (on)
        for (const auto install : dialogInstalls)
            install(true);
    else
        for (auto install = std::rbegin(dialogInstalls); install != std::rend(dialogInstalls); ++install)
            (*install)(false);
}

} // namespace zentyr::ui
