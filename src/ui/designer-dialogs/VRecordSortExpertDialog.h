// The Record Sort Expert: the fields by which the report's records are sorted, each ascending or descending. The
// report's groups stand first in the list of sort fields, as the report sorts by them before anything else; they can
// be neither moved, removed nor turned. A field that a group already sorts by cannot be added again, unless it holds
// dates or times, which a group may cut into periods.
//
//     std::vector<std::unique_ptr<RDSortField>> sortFields = ...copies of the report's...;
//     if (runRecordSortExpert(owner, report, sortFields)) ... sortFields holds the chosen ones, in order ...
#pragma once

#include "model/groups/RDSortField.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/dialogs/CSResizeDialog.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {
struct DesignerDialogRequest;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// One line of the sort list: a group of the report, or a record sort field, which holds its own sort field.
struct SortEntry
{
    std::wstring text;
    RDFieldDefinition* groupField = nullptr;
    SortDirection groupDirection = SortDirection::ascending;
    std::unique_ptr<RDSortField> sortField;

    bool isRecordSort() const { return sortField != nullptr; }
    RDFieldDefinition* field() const { return sortField ? sortField->getField() : groupField; }
};

/// The list of sort fields, which takes the fields dragged from the tree of available fields; it hands them to its
/// dialog with the point of the drop.
class SortListTree final : public CSTreeCtrl
{
public:
    using DropHandler = std::function<void(std::span<DragSourceItem* const> items, POINT screen)>;

    void setDropHandler(DropHandler handler) { m_onDrop = std::move(handler); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    DropHandler m_onDrop;
    POINT m_lastQuery{};
};

class VRecordSortExpertDialog final : public CSResizeDialog
{
public:
    using SortFields = std::vector<std::unique_ptr<RDSortField>>;

    VRecordSortExpertDialog(HWND parent, RDReportDefinition& report, SortFields& sortFields);

    const std::vector<SortEntry>& entries() const { return m_entries; }
    std::size_t groupEntryCount() const { return m_groupCount; }
    const DragSourceTreeCtrl& availableTree() const { return m_available; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fill();
    bool isAlreadySorted(const RDFieldDefinition& field) const;
    /// The field of an item of the available fields, made for a column; null for a heading or a table.
    RDFieldDefinition* availableField(HTREEITEM item) const;
    /// Adds the field at the position of the list (-1: at the end), unless it is sorted already.
    void add(HTREEITEM availableItem, int position);
    void addField(RDFieldDefinition* field, int position);
    /// Where a drop at the screen point goes in the list: before the entry under it, never among the groups; -1 at
    /// the end.
    int dropPosition(POINT screen) const;
    void showDropMark(POINT screen);
    void onFieldsDropped(std::span<DragSourceItem* const> items, POINT screen);
    void beginEntryDrag(HTREEITEM item);
    void onEntryDragMove(POINT screen);
    void endEntryDrag(POINT screen);
    void remove(int position);
    /// Moves the entry to stand in front of the entry now at `position`.
    void move(int from, int position);
    void setDirection(SortDirection direction);
    void updateDirection();
    void updateButtons();
    void updateAll();

    HTREEITEM insertTreeItem(const SortEntry& entry, int position);
    std::wstring entryText(const SortEntry& entry) const;
    HTREEITEM itemAt(int position) const;
    int positionOf(HTREEITEM item) const;
    int selectedPosition() const;
    bool isMovable(int position) const;
    void select(int position);

    RDReportDefinition& m_report;
    SortFields& m_sortFields;
    std::vector<SortEntry> m_entries;
    VFieldTreeBuilder m_fieldsBuilder;
    DragSourceTreeCtrl m_available;
    SortListTree m_sortTree;
    /// The entry being dragged within the list, or -1.
    int m_draggedEntry = -1;
    std::size_t m_groupCount = 0;
    CSImageButton m_moveUp;
    CSImageButton m_moveDown;
};

/// Runs the expert over the sort fields; true when the user pressed OK, and then they are the chosen ones in order.
bool runRecordSortExpert(HWND parent, RDReportDefinition& report, VRecordSortExpertDialog::SortFields& sortFields);

/// The runner of the designer's Record Sort Expert: copies of the report's record sort fields, and OK's "Sort Records"
/// command with the list chosen.
Status runRecordSortExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
