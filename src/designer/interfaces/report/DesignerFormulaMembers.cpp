/*
 * Opens the dialogs in which formulas, parameters and alerts are edited, and answers what a host
 * asks before it offers them. Most members only name a dialog and pass the window on through
 * openDialog. A new parameter takes another path: its prompt leaves a command behind, which is run
 * here.
 */
#include "designer/interfaces/report/DesignerFormulaMembers.h"

#include "database/engine/QEObjectRef.h"
#include "designer/commands/formulas/ParameterFieldPrompt.h"
#include "designer/interfaces/GetterAnswer.h"

namespace zentyr {

HRESULT DesignerFormulaMembers::newRunningTotalField(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::runningTotalExpert, window); });
}

HRESULT DesignerFormulaMembers::editRecordSelectionFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::recordSelectionFormula, window); });
}

HRESULT DesignerFormulaMembers::editGroupSelectionFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupSelectionFormula, window); });
}

HRESULT DesignerFormulaMembers::newFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::newFormulaName, window); });
}

HRESULT DesignerFormulaMembers::newSQLExpressionField(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::newSqlExpressionName, window); });
}

HRESULT DesignerFormulaMembers::newParameterField(UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        ParameterFieldPrompt prompt(m_document, nullptr);
        // Window handles fit in 32 bits even in a 64-bit process, so the number is widened to
        // pointer size before it becomes a handle.
        prompt.owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        const Status status = promptUser(prompt);
        // Closing the prompt is no error for the host: it gets success, and no command runs.
        if (status == Status::userCancelled)
            return S_OK;
        if (status != Status::ok)
            return fromStatus(status);
        // The prompt has only prepared the command. Ownership moves to the history, and the
        // parameter field is made when the command runs there.
        return runConfirmed(std::move(prompt.command));
    });
}

HRESULT DesignerFormulaMembers::selectExpert(UINT window, IFieldObject* field)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::selectExpert, window, field); });
}

HRESULT DesignerFormulaMembers::setReportAlerts(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::reportAlerts, window); });
}

HRESULT DesignerFormulaMembers::formulaWorkshop(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::formulaWorkshop, window); });
}

HRESULT DesignerFormulaMembers::needSQLExpressions(VARIANT_BOOL* need)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(need, [&] {
            // One table that supports expressions is enough; a report with no database definition
            // or no tables answers no.
            return flag(anyTable(
                report, [](const QEObjectRef& table) { return table.getPropertyBag().expressionsSupported(); }));
        });
    });
}

// A member that the interface keeps and defines to do nothing: it answers success and changes nothing.
HRESULT DesignerFormulaMembers::storeProcParam(UINT)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

HRESULT DesignerFormulaMembers::canStoreProcParam(VARIANT_BOOL* can)
{
    // A fixed answer that matches storeProcParam, which does nothing.
    return call([&](RDReportDefinition&) { return answerGetter(can, [] { return no; }); });
}

} // namespace zentyr
