// The data source page: the data explorer's tree of data sources on the left, and on the right the report's tables
// under their connections, read again from the database definition after every change (the page keeps no list of its
// own). ">" and ">>" add what is selected on the left, "<" removes the selected table and "<<" all of them; a table's
// alias is edited in place (F2, "Rename", or a click on the selected row). A command's menu edits or views its text,
// publishes it to the repository, or turns a command of the repository back into one of the report's own.
//
// The Database Expert shows it as its Data tab (template 19300), the report wizard as its first page (19201). Every
// change goes straight into the report's database definition, which the sheet gives, and the sheet is told of it
// (`VWizardSheet::tablesChanged`), so that its link page follows the number of tables.
#pragma once

#include "framework/Handles.h"
#include "ui/explorer/DbItem.h"
#include "ui/explorer/VDataExplorerTree.h"
#include "ui/wizard/SelectedTablesTree.h"
#include "ui/wizard/VWizardPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class DBDatabaseDefinition;
class QEObjectRef;
} // namespace zentyr

namespace zentyr::ui {

class VDataSourcePage : public VWizardPage
{
public:
    /// The row map's entry of a connection row.
    static constexpr std::uint16_t connectionRow = 0xFFFF;

    VDataSourcePage(VWizardSheet& sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                    unsigned headerSubtitleId);
    ~VDataSourcePage() override;

    VDataExplorerTree& availableTree() { return m_availableTree; }
    CSTreeCtrl& selectedTree() { return m_selectedTree; }
    /// For each row of the selected tree, depth first: its table's index in the definition's list, or connectionRow.
    const std::vector<std::uint16_t>& rowMap() const { return m_rowMap; }

    /// Empties the selected tree and fills it again from the database definition.
    void rebuildSelectedTree();

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onQueryCancel() override;
    bool preTranslateMessage(MSG& message) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // A drag from the available tree onto the report's tables adds its selection; a table row dragged off them goes.
    bool canStartDrag(HWND tree, HTREEITEM item) const override;
    void markDropPlace(HWND tree, POINT screen) override;
    void showDragCursor(HWND source, HWND under) override;
    void dropOnto(HWND source, HTREEITEM item, HWND under, POINT screen) override;

    /// Enables the four buttons by the two trees' selections.
    virtual void updateButtons();
    /// Removes the table from the report, asking first (with `ask`) when the report uses its fields; unless
    /// `noRebuild`, the selected tree is read again. True when it went.
    virtual bool removeTable(const std::wstring& name, bool ask, bool noRebuild);
    /// Whether "<<" asks before it removes every table: when the report uses database fields.
    virtual bool confirmRemoveAll();

private:
    DBDatabaseDefinition* database() const;
    void addSelection();
    void removeSelectedTable();
    void removeAllTables();
    /// The available tree added tables.
    void tablesAdded();
    /// The table's alias of a row: its engine object's, else the row's text.
    std::wstring tableNameOf(HTREEITEM row) const;
    bool isCommand(const std::wstring& name) const;
    bool isRepositoryCommand(const std::wstring& name) const;
    bool allowsRename(HTREEITEM row) const;
    bool rename(HTREEITEM row, const std::wstring& text);
    void showContextMenu(POINT place);
    void runMenuCommand(UINT id);
    void showConnectionProperties();
    /// Made from the table's connection: its text, its type and its properties but those that carry a logon. Null
    /// when they cannot be read.
    std::unique_ptr<DbItem> makeConnectionItem(const QEObjectRef& table) const;
    HTREEITEM appendTableRow(HTREEITEM connection, const QEObjectRef& table);
    void setUpImages();

    SelectedTablesTree m_selectedTree;
    VDataExplorerTree m_availableTree;
    std::vector<std::unique_ptr<DbItem>> m_connectionItems;
    std::vector<std::uint16_t> m_rowMap;
    std::wstring m_menuTarget;
    FontHandle m_headingFont;
    int m_connectionImage = 0;
    int m_tableImage = 0;
    bool m_focusRequest = false;
};

} // namespace zentyr::ui
