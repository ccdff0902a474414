/*
 * Borrows the report's data source from its print and export job, asks it for the query text and
 * shows that in a dialog. What prepareQueryDataSource records in the QueryLook goes back to
 * endQueryLook on every way out.
 */
#include "designer/interfaces/ReportSqlQuery.h"

#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "records/source/DSDataSource.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// A cancelled parameter prompt may come back under another status, so the error chain is searched
// too.
bool isCancel(Status status)
{
    return status == Status::userCancelled || PrintExportJob::errorChainHolds(Status::userCancelled);
}

} // namespace

Status showQueryOfReport(RDReportDocument& document, HWND owner)
{
    PrintExportJob& job = PrintExportJob::of(document);
    PrintExportJob::QueryLook made;
    // Declared before the prompt, so it runs after the dialog has closed and the prompt's pointer
    // to the data source is no longer in use.
    const ScopeExit letGo([&] { job.endQueryLook(made); });
    DSDataSource* dataSource = nullptr;
    if (const Status status = job.prepareQueryDataSource(dataSource, made); failed(status))
        return isCancel(status) ? Status::ok : status;
    if (!dataSource)
        return Status::ok;
    // A text that cannot be built shows no dialog, and is no error.
    std::wstring text;
    if (failed(dataSource->getSqlQueryText(text)))
        return Status::ok;
    ShowSqlQueryPrompt prompt(std::move(text), dataSource);
    prompt.owner = owner;
    const Status shown = promptUser(prompt);
    return shown == Status::userCancelled ? Status::ok : shown;
}

} // namespace zentyr
