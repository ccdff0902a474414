/*
 * Asks for a file with the save prompt and hands the chosen path to the document's saveAs. The
 * working environment selects only the dialog's filter and title here; it is not passed on to the
 * save.
 */
#include "designer/interfaces/ReportSaveAs.h"

#include "designer/interfaces/SaveAsMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status saveReportAsChosenFile(RDReportDocument& document, ZTWorkingEnvironment environment)
{
    const bool converting = environment == ztVS7;
    ReportFilePrompt prompt;
    prompt.operation = FileOperation::save;
    prompt.filter = loadString(converting ? SaveAsText::convertFilter : SaveAsText::filter);
    prompt.title = loadString(converting ? SaveAsText::convertTitle : SaveAsText::title);
    prompt.defaultExtension = L"rpt";
    const Status answer = promptUser(prompt);
    // What the dialog met on its way is no cause of the user's choice.
    if (answer == Status::userCancelled)
        return reportError(Status::userCancelled);
    // Other failures keep the causes gathered so far, unlike a cancellation.
    RETURN_IF_ERROR(answer);

    // Made only after the dialog has closed, so the wait cursor covers the save alone.
    const WaitCursor waiting;
    return document.saveAs(prompt.path);
}

} // namespace zentyr
