// The Printing Records dialog: a modeless window that shows which page and which copy is being printed, and whose
// Cancel Printing tells the print sink that the user cancelled. The print goes on until the sink next tests the flag,
// between pages, when it also pumps the messages that reach the button; the window stays until the sink closes it.
//
// openPrintingProgress makes one for a print as the print sink asks for it; with a user who is not at the desktop (a
// test's scripted one) it makes none, and the sink asks the user interface instead.
#pragma once

#include "support/user/UserInterface.h"
#include "ui/dialogs/CSModelessDialog.h"

#include <memory>
#include <string_view>

namespace zentyr {
class DSPrintSink;
}

namespace zentyr::ui {

class VPrintingRecordsDialog final : public ModelessBehaviour<CSDialog>
{
public:
    VPrintingRecordsDialog(HWND parent, DSPrintSink& owner);

    void setPageText(std::wstring_view text);
    void setCopyText(std::wstring_view text);

protected:
    void onCancel() override;

private:
    DSPrintSink& m_owner;
};

/// The progress window of a print over `parent`; null when the user is not at the desktop or it cannot be made.
std::unique_ptr<ProgressWindow> openPrintingProgress(HWND parent, DSPrintSink& owner);

/// Installs the dialog for the print sink, or with `on` false takes it away.
void installPrintingProgress(bool on);

} // namespace zentyr::ui
