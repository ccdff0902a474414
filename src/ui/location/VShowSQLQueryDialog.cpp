#include "ui/location/VShowSQLQueryDialog.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "records/source/DSDataSource.h"
#include "support/strings/Strings.h"
#include "support/user/PromptRunners.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/location/LocationDialogIds.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The query text grows with the dialog; Reset keeps to the lower left corner, OK to the lower right.
constexpr ResizeShares queryTextShares{1, 1, 0, 0};
constexpr ResizeShares okShares{0, 0, 1, 1};
constexpr ResizeShares resetShares{0, 0, 0, 1};

/// Whether the clauses that the user set by hand hold anything: a clause marked as edited, or any text kept for one.
bool hasSqlOverrides(const QueryOptions& options)
{
    return std::ranges::any_of(options.clauses, [](const EditedClause& clause) {
        return clause.isEdited || !clause.generatedText.empty() || !clause.editedText.empty();
    });
}

void clearSqlOverrides(QueryOptions& options)
{
    std::ranges::fill(options.clauses, EditedClause{});
}

std::wstring withWindowsLineEnds(std::wstring text)
{
    if (text.find(L"\r\n") == std::wstring::npos)
        replaceAll(text, L"\n", L"\r\n");
    return text;
}

} // namespace

VShowSQLQueryDialog::VShowSQLQueryDialog(std::wstring sqlText, DSDataSource* dataSource, HWND parent)
    : CSResizeDialog(showSqlQueryTemplate, parent, true, true),
      m_sqlText(withWindowsLineEnds(std::move(sqlText))),
      m_dataSource(dataSource)
{}

Status VShowSQLQueryDialog::doDataExchange(DataExchange& exchange)
{
    return exchangeText(exchange, showSqlQueryEdit, m_sqlText);
}

BOOL VShowSQLQueryDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    addControl(showSqlQueryEdit, queryTextShares, true);
    addControl(IDOK, okShares, true);
    addControl(showSqlQueryResetButton, resetShares, true);
    if (m_dataSource && m_dataSource->getDatabaseDefinition() &&
        !hasSqlOverrides(m_dataSource->getDatabaseDefinition()->queryOptions()))
        enable(handle(), showSqlQueryResetButton, false);
    return TRUE;
}

bool VShowSQLQueryDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == showSqlQueryResetButton && HIWORD(wParam) == BN_CLICKED) {
        onReset();
        result = 0;
        return true;
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

void VShowSQLQueryDialog::onReset()
{
    if (!m_dataSource || !m_dataSource->getDatabaseDefinition())
        return;
    clearSqlOverrides(m_dataSource->getDatabaseDefinition()->queryOptions());
    // A text that cannot be built again leaves the edit empty, as the data source gives it.
    std::wstring text;
    ignoreStatus(m_dataSource->getSqlQueryText(text));
    SetDlgItemTextW(handle(), showSqlQueryEdit, text.c_str());
    enable(handle(), showSqlQueryResetButton, false);
}

void installShowSqlQueryDialog(bool on)
{
    promptRunners().installOrRemove<ShowSqlQueryPrompt>(on, [](ShowSqlQueryPrompt& prompt) {
        VShowSQLQueryDialog dialog(prompt.text, prompt.dataSource, prompt.owner);
        // Whatever closes it, the dialog changes nothing that the caller reads.
        const INT_PTR result = dialog.doModal();
        return result == -1 ? modalAnswer(result) : Status::ok;
    });
}

} // namespace zentyr::ui
