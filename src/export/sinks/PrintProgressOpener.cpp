#include "export/sinks/PrintProgressOpener.h"

#include <utility>

namespace zentyr {
namespace {

PrintProgressOpener installedOpener = nullptr;

} // namespace

PrintProgressOpener installPrintProgressOpener(PrintProgressOpener opener)
{
    return std::exchange(installedOpener, opener);
}

std::unique_ptr<ProgressWindow> openPrintProgress(HWND parent, std::wstring_view title, DSPrintSink& owner)
{
    std::unique_ptr<ProgressWindow> window;
    if (installedOpener)
        window = installedOpener(parent, owner);
    if (!window)
        window = userInterface().openProgress(title, parent);
    return window;
}

} // namespace zentyr
