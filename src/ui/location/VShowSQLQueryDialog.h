// Show SQL Query: the SQL text that the query engine will run for a report's data source, in a dialog that the user
// can resize. The text is there to be read; what the user types into it is not used. When the report's database
// definition holds clauses of the query that the user set by hand, Reset discards them and shows the text built
// without them; without such clauses Reset is disabled from the start, and it is disabled once it has run.
//
//     VShowSQLQueryDialog dialog(text, dataSource, nullptr);
//     dialog.doModal(); // the answer is not used
//
// The dialog keeps its place and size in the user's profile under its caption. Neither the text nor the data source
// is owned; the data source may be null, and Reset then does nothing.
#pragma once

#include "ui/dialogs/CSResizeDialog.h"

#include <string>

namespace zentyr {
class DSDataSource;
}

namespace zentyr::ui {

class VShowSQLQueryDialog final : public CSResizeDialog
{
public:
    /// A text whose lines end in a bare "\n" alone is shown with "\r\n", so that the edit control breaks its lines.
    VShowSQLQueryDialog(std::wstring sqlText, DSDataSource* dataSource, HWND parent);

    const std::wstring& sqlText() const { return m_sqlText; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onReset();

    std::wstring m_sqlText;
    DSDataSource* m_dataSource;
};

/// Installs the dialog as the desktop's answer to ShowSqlQueryPrompt, or with `on` false takes it away.
void installShowSqlQueryDialog(bool on);

} // namespace zentyr::ui
