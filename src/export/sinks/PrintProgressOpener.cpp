/*
 * Asks the shared opener for the printing dialog, with a request that lives only for the call.
 */
#include "export/sinks/PrintProgressOpener.h"

namespace zentyr {

std::unique_ptr<ProgressWindow> openPrintProgress(HWND parent, std::wstring_view title, DSPrintSink& owner)
{
    PrintProgressRequest request(parent, owner);
    return openProgressWindow(DialogId::printingProgress, request, title);
}

} // namespace zentyr
