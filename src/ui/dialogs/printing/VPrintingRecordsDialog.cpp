#include "ui/dialogs/printing/VPrintingRecordsDialog.h"

#include "export/sinks/DSPrintSink.h"
#include "export/sinks/PrintProgressOpener.h"
#include "support/user/DesktopUser.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/resources/UiResourceIds.h"

#include <string>

namespace zentyr::ui {
namespace {

void setItemText(HWND dialog, int id, std::wstring_view text)
{
    if (dialog)
        SetDlgItemTextW(dialog, id, std::wstring(text).c_str());
}

class PrintingProgressWindow final : public PrintProgressWindow
{
public:
    PrintingProgressWindow(HWND parent, DSPrintSink& owner) : m_dialog(parent, owner) {}
    ~PrintingProgressWindow() override
    {
        if (m_dialog.handle())
            m_dialog.destroy();
    }

    bool open()
    {
        if (!m_dialog.create())
            return false;
        ShowWindow(m_dialog.handle(), SW_SHOWNORMAL);
        return true;
    }

    void setText(std::wstring_view text) override { m_dialog.setPageText(text); }
    void setCopyText(std::wstring_view text) override { m_dialog.setCopyText(text); }
    /// The page is what is shown of how far the print has come.
    void setPosition(std::int64_t, std::int64_t) override {}
    /// Cancel Printing tells the sink itself, which the print loop asks.
    bool isCancelled() override { return false; }

private:
    VPrintingRecordsDialog m_dialog;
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
    if (!dynamic_cast<DesktopUser*>(&userInterface()))
        return nullptr;
    auto window = std::make_unique<PrintingProgressWindow>(parent, owner);
    if (!window->open())
        return nullptr;
    return window;
}

void installPrintingProgress(bool on)
{
    installPrintProgressOpener(on ? &openPrintingProgress : nullptr);
}

} // namespace zentyr::ui
