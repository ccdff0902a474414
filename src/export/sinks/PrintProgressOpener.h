// The printing progress window as the print sink asks for it. The window layer installs its Printing Records dialog at
// start-up; without one (or when it makes none, for a user who is not at the desktop) the sink asks the user interface.
// Everything runs on the host's thread.
#pragma once

#include "support/user/DialogRegistry.h"
#include "support/user/UserInterface.h"

#include <windows.h>

#include <memory>

namespace zentyr {

class DSPrintSink;

/// A print's progress window that has a line of its own for the copy; the page goes to its text.
class PrintProgressWindow : public ProgressWindow
{
public:
    virtual void setCopyText(std::wstring_view text) = 0;
};

/// What the progress window of a print is given: the sink whose print its Cancel cancels.
struct PrintProgressRequest final : ProgressRequest
{
    PrintProgressRequest(HWND parent, DSPrintSink& printing) : ProgressRequest(parent), sink(printing) {}

    DSPrintSink& sink;
};

/// The window layer's Printing Records window (the dialog registry's), else the user interface's; null when there is
/// none.
std::unique_ptr<ProgressWindow> openPrintProgress(HWND parent, std::wstring_view title, DSPrintSink& owner);

} // namespace zentyr
