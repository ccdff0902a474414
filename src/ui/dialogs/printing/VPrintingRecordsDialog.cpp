#include "ui/dialogs/printing/VPrintingRecordsDialog.h"

#include "export/sinks/DSPrintSink.h"
#include "export/sinks/PrintProgressOpener.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/ModelessProgressWindow.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/resources/UiResourceIds.h"

#include <string>

namespace zentyr::ui {
namespace {

class PrintingProgressWindow final : public ModelessProgressWindow<PrintProgressWindow, VPrintingRecordsDialog>
{
public:
    using ModelessProgressWindow::ModelessProgressWindow;

    void setText(std::wstring_view text) override { m_dialog.setPageText(text); }
    void setCopyText(std::wstring_view text) override { m_dialog.setCopyText(text); }
    /// The page is what is shown of how far the print has come.
    void setPosition(std::int64_t, std::int64_t) override {}
    /// Cancel Printing tells the sink itself, which the print loop asks.
    bool isCancelled() override { return false; }
};

} // namespace

VPrintingRecordsDialog::VPrintingRecordsDialog(HWND parent, DSPrintSink& owner)
    : ModelessBehaviour<CSDialog>(printingRecordsTemplate, parent, ModelessOptions{}), m_owner(owner)
{}

void VPrintingRecordsDialog::setPageText(std::wstring_view text)
{
    setItemText(handle(), print_ids::printingPageLine, text);
}

void VPrintingRecordsDialog::setCopyText(std::wstring_view text)
{
    setItemText(handle(), print_ids::printingCopyLine, text);
}

void VPrintingRecordsDialog::onCancel()
{
    // The window stays; the sink closes it when the print has stopped.
    m_owner.setCancelled(true);
}

std::unique_ptr<ProgressWindow> openPrintingProgress(HWND parent, DSPrintSink& owner)
{
    return openDesktopProgressWindow<PrintingProgressWindow>(parent, owner);
}

void installPrintingProgress(bool on)
{
    dialogRegistry().installOrRemove<PrintProgressRequest>(
        on, DialogId::printingProgress, [](PrintProgressRequest& request) {
            request.window = openPrintingProgress(request.owner, request.sink);
            return Status::ok;
        });
}

} // namespace zentyr::ui
