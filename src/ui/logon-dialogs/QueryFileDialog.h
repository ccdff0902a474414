// Choose Query: a report's query file is not where the report says, and the user either locates it or goes on with
// the query that the report keeps. The message line names the missing file; the path starts empty and can be typed
// once "Use Cached Query" is cleared, or browsed to. OK closes the dialog only on a path of a file that exists or with
// the cached query chosen; another path is named on the message line and emptied.
//
//     QueryFileDialog dialog(nullptr, missingPath, true);
//     std::wstring chosen;
//     bool useCached = true;
//     runQueryFileDialog(dialog, chosen, useCached);
#pragma once

#include "database/definition/QueryFilePrompt.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"

#include <string>

namespace zentyr::ui {

/// What the dialog shows, each value bound to its control.
struct QueryFileValues
{
    std::wstring path;
    std::wstring message;
    bool useCachedQuery = false;
};

class QueryFileDialog final : public CSDialog
{
public:
    QueryFileDialog(HWND parent, std::wstring path, bool useCachedQuery);

    const std::wstring& path() const { return m_values.path; }
    bool useCachedQuery() const { return m_values.useCachedQuery; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// A query file, by its extension in any case, that is there.
    bool isValidPath() const;
    void onPathChanged();
    void onBrowse();
    void onUseCachedClicked();
    void enableOk();
    /// The message line names the path, and the path is emptied.
    void tellMissing();
    void showFields();

    QueryFileValues m_values;
    BoundControls<QueryFileValues> m_controls;
    bool m_showing = false;
};

/// Shows the dialog and gives its path and choice however it was closed. Status::ok for OK, else why not.
Status runQueryFileDialog(QueryFileDialog& dialog, std::wstring& path, bool& useCachedQuery);

/// Installs the dialog as the desktop's answer to QueryFilePrompt, or with `on` false takes it away.
void installQueryFileDialog(bool on);

/// Where an older report's query file went: a file dialog of query files, offering the missing file's name.
class LocateQueryFileDialog
{
public:
    LocateQueryFileDialog(HWND owner, std::wstring path) : m_owner(owner), m_path(std::move(path)) {}

    /// The file chosen, or `cancelled` when none was.
    Status run(std::wstring& path, bool& cancelled);

private:
    HWND m_owner;
    std::wstring m_path;
};

/// Installs the file dialog as the desktop's answer to LocateQueryFilePrompt, or with `on` false takes it away.
void installLocateQueryFileDialog(bool on);

} // namespace zentyr::ui
