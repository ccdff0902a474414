// Set Datasource Location: points a report's tables at other data sources. The upper tree shows the report's current
// connections and tables with their location properties (VCurrentSourceTree over a CurrentSourceModel); the lower one
// is the data explorer's tree (ReplacementTree), from which the user chooses a connection, a table or "Add Command".
// Update replaces what is selected above by what is chosen below:
//
// - a connection by another connection: every table of the main report on it, or under "Subreports" every
//   subreport's, goes to its counterpart on the new one (a message names the tables that found none);
// - a table by another table or by a new command;
// - one or more tables by a connection: each moves to its counterpart there.
//
// A property line is edited in place (double click, F2 or "Edit"), or by "Same as Report" (the file name alone,
// relative to the report's folder) and "Convert to UNC" (the network form of a path); a connection's property makes
// a new connection with it, to which the report is moved, and a table takes a changed overridden qualified name or
// file. After each applied change the model and the tree are built again from the report.
//
//     VSetDatasourceLocationDialog dialog(mainReport, owner);
//     if (dialog.doModal() == IDOK) {
//         RETURN_IF_ERROR(dialog.lastStatus());
//         if (dialog.isChanged()) ... // the document is modified
//     }
//
// The results count only after Close (IDOK). Replacements already made stay in the report whatever closes it. The
// dialog keeps its place and size in the user's profile under its caption.
#pragma once

#include "ui/dialogs/CSResizeDialog.h"
#include "ui/location/CurrentSourceModel.h"
#include "ui/location/ReplacementTree.h"
#include "ui/location/VCurrentSourceTree.h"

#include <memory>
#include <vector>

namespace zentyr {
class DBDatabaseDefinition;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VSetDatasourceLocationDialog final : public CSResizeDialog
{
public:
    VSetDatasourceLocationDialog(RDReportDefinition& mainReport, HWND parent);

    /// The latest Update replaced something.
    bool isChanged() const { return m_changed; }
    /// The status of the latest replacement or failure of an Update.
    Status lastStatus() const { return m_lastStatus; }

    /// Whether the selection may be replaced by the chosen item.
    bool canUpdate() const;
    std::span<DbItem* const> selection() const { return m_selection; }
    const CurrentSourceModel& model() const { return m_model; }
    VCurrentSourceTree& currentTree() { return m_currentTree; }

    /// A context menu's popup for the entry, or null when it gets none. The caller destroys it.
    HMENU makeContextMenu(const DbItemBase& entry) const;
    /// A table of the main database definition, by alias, that is a command.
    bool isCommandTable(std::wstring_view alias) const;

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool preTranslateMessage(MSG& message) override;

private:
    void registerLayout();
    void buildCurrentTree(std::ptrdiff_t tableIndex);
    void refreshCurrentTree();
    void updateUpdateButton();
    void onTreeSelChanged(int controlId, HTREEITEM node);
    void selectWithKeys(HTREEITEM node);
    void onContextMenu(HWND window, POINT point);
    void onUpdate();
    bool updateAt(std::size_t position, DbItemKind replacementKind, std::wstring& nameText);
    LocationSource getReplacementSource();
    std::ptrdiff_t findTableToSelect(const std::wstring& nameText);
    void showNoMatchMessage();

    // Property lines
    bool allowsLabelEdit();
    void onEndLabelEdit();
    bool getSelectedProperty(std::wstring& name, std::wstring& value) const;
    void onSameAsReport();
    void onConvertToUnc();
    void onViewCommand();
    void setLocationProperty(const std::wstring& name, const std::wstring& value);
    void markDocumentModified();

    RDReportDefinition& m_report;
    DBDatabaseDefinition& m_database;
    VCurrentSourceTree m_currentTree;
    std::unique_ptr<ReplacementTree> m_replaceTree;
    HTREEITEM m_anchor = nullptr;
    CurrentSourceModel m_model;
    std::vector<DbItem*> m_selection;
    DbItem* m_replaceItem = nullptr;
    bool m_changed = false;
    Status m_lastStatus = Status::ok;
};

/// The owner's side (the designer's member): runs the dialog over the main report and, after Close, gives the last
/// status and whether anything was changed.
Status runSetDatasourceLocationDialog(RDReportDefinition& mainReport, HWND owner, bool& changed);

} // namespace zentyr::ui
