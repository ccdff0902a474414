// The printing progress window as the print sink asks for it. The window layer installs its Printing Records dialog at
// start-up; without one (or when it makes none, for a user who is not at the desktop) the sink asks the user interface.
// Everything runs on the host's thread.
#pragma once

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

/// Makes the progress window of a print, whose Cancel cancels `owner`; null to leave it to the user interface.
using PrintProgressOpener = std::unique_ptr<ProgressWindow> (*)(HWND parent, DSPrintSink& owner);

/// Installs the opener, or with null takes it away. Gives the one installed before.
PrintProgressOpener installPrintProgressOpener(PrintProgressOpener opener);

/// The installed opener's window, else the user interface's; null when there is none.
std::unique_ptr<ProgressWindow> openPrintProgress(HWND parent, std::wstring_view title, DSPrintSink& owner);

} // namespace zentyr
