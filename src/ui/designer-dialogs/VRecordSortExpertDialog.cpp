/*
 * Lets the user build the ordered list of fields that sorts the records, taking fields from one
 * tree and arranging them in another. The sort list exists twice, as m_entries and as the root
 * items of m_sortTree, and each change must keep both in the same order, because a position in one
 * serves as an index into the other. Group entries fill the first m_groupCount positions and stay
 * fixed; record sorts follow. Buttons, double clicks and drags share addField, remove and move,
 * and updateAll then refreshes the controls. The caller's list stays untouched until onOK.
 */
#include "ui/designer-dialogs/VRecordSortExpertDialog.h"

#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/DragCursors.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogMessages.h"
#include "ui/dialogs/ControlState.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace zentyr::ui {
namespace {

/// Records are sorted as they are read: only fields that have a value for each record can sort them.
constexpr FieldListOptions sortableFields{.recordTimeOnly = true};

constexpr ResizeShares availableShares{0.5, 1, 0, 0};
constexpr ResizeShares addRemoveShares{0, 0, 0.5, 0.5};
constexpr ResizeShares sortListShares{0.5, 1, 0.5, 0};
constexpr ResizeShares moveShares{0, 0, 1, 0};
constexpr ResizeShares directionShares{0, 0, 0.5, 1};
constexpr ResizeShares buttonShares{0, 0, 1, 1};

} // namespace

bool SortListTree::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The drop message is handled without a point of its own, so the point of the last query is
    // kept for it. The fields land where the pointer was last asked about.
    if (message == dragQueryDrop) {
        if (lParam)
            m_lastQuery = *reinterpret_cast<const POINT*>(lParam);
        result = 1;
        return true;
    }
    if (message == dragDropItems) {
        if (m_onDrop && lParam)
            m_onDrop(*reinterpret_cast<const std::vector<DragSourceItem*>*>(lParam), m_lastQuery);
        result = 0;
        return true;
    }
    return CSTreeCtrl::handleMessage(message, wParam, lParam, result);
}

VRecordSortExpertDialog::VRecordSortExpertDialog(HWND parent, RDReportDefinition& report, SortFields& sortFields)
    : CSResizeDialog(recordSortTemplate, parent, true, true),
      m_report(report),
      m_sortFields(sortFields),
      m_fieldsBuilder(report, sortableFields),
      m_available(m_fieldsBuilder)
{}

BOOL VRecordSortExpertDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    m_moveUp.attach(recordSortUpButton, dialog);
    m_moveDown.attach(recordSortDownButton, dialog);
    if (Status status = m_available.attach(dialog, recordSortAvailableTree); failed(status))
        ignoreStatus(showError(status, dialog));
    if (Status status = m_sortTree.subclassItem(dialog, recordSortSortTree); failed(status))
        ignoreStatus(showError(status, dialog));
    m_sortTree.setDropHandler(
        [this](std::span<DragSourceItem* const> items, POINT screen) { onFieldsDropped(items, screen); });
    if (HTREEITEM first = m_available.getRootItem())
        m_available.selectItem(first, true);
    addControl(recordSortAvailableTree, availableShares);
    addControl(recordSortAddButton, addRemoveShares);
    addControl(recordSortRemoveButton, addRemoveShares);
    addControl(recordSortSortTree, sortListShares);
    addControl(recordSortUpButton, moveShares);
    addControl(recordSortDownButton, moveShares);
    for (const int id : {recordSortAscending, recordSortDescending})
        addControl(id, directionShares);
    for (const int id : {IDOK, IDCANCEL, recordSortHelp})
        addControl(id, buttonShares);
    fill();
    updateAll();
    return TRUE;
}

void VRecordSortExpertDialog::fill()
{
    for (const RDGroupAreaPair* group : m_report.getGroupAreaPairs()) {
        const RDGroupOptions& options = group->getGroupOptions();
        // A group without a condition field gets no entry and is not counted, so m_groupCount
        // counts entries, not groups: with three groups, one of them lacking a field, positions 0
        // and 1 are groups and record sorts start at 2.
        if (!options.getConditionField())
            continue;
        m_entries.push_back({.text = group->getDisplayName(),
                             .groupField = options.getConditionField(),
                             .groupDirection = options.getSortDirection()});
        ++m_groupCount;
    }
    // The entries get copies, so edits made before Cancel do not touch the caller's sort fields.
    // Sort fields that are null or have no field are skipped here, and so are absent from the list
    // that onOK writes back.
    for (const std::unique_ptr<RDSortField>& sortField : m_sortFields) {
        if (!sortField || !sortField->getField())
            continue;
        m_entries.push_back(
            {.text = sortField->getField()->getDisplayName(), .sortField = std::make_unique<RDSortField>(*sortField)});
    }
    for (std::size_t at = 0; at < m_entries.size(); ++at)
        insertTreeItem(m_entries[at], static_cast<int>(at));
    if (m_entries.size() > m_groupCount)
        select(static_cast<int>(m_groupCount));
}

std::wstring VRecordSortExpertDialog::entryText(const SortEntry& entry) const
{
    if (!entry.isRecordSort())
        return entry.text;
    const StringId form = entry.sortField->getDirection() == SortDirection::descending
                              ? DesignerDialogText::descendingSortEntry
                              : DesignerDialogText::ascendingSortEntry;
    return formatMessageText(form, entry.text);
}

HTREEITEM VRecordSortExpertDialog::insertTreeItem(const SortEntry& entry, int position)
{
    // Position 0 goes first, -1 goes last, and any other goes behind the item now at position - 1,
    // or last if there is no such item. Only the tree is consulted, so the entry need not be in
    // m_entries yet.
    const HTREEITEM after = position == 0 ? TVI_FIRST : position == -1 ? TVI_LAST : itemAt(position - 1);
    return m_sortTree.insertItem(entryText(entry), TVI_ROOT, after ? after : TVI_LAST, -1, false,
                                 reinterpret_cast<LPARAM>(entry.field()));
}

HTREEITEM VRecordSortExpertDialog::itemAt(int position) const
{
    if (position < 0)
        return nullptr;
    HTREEITEM item = m_sortTree.getRootItem();
    for (int at = 0; item && at < position; ++at)
        item = m_sortTree.getNextSiblingItem(item);
    return item;
}

int VRecordSortExpertDialog::positionOf(HTREEITEM item) const
{
    int at = 0;
    for (HTREEITEM each = m_sortTree.getRootItem(); each; each = m_sortTree.getNextSiblingItem(each), ++at)
        if (each == item)
            return at;
    return -1;
}

int VRecordSortExpertDialog::selectedPosition() const
{
    const HTREEITEM selected = m_sortTree.getSelectedItem();
    return selected ? positionOf(selected) : -1;
}

// Also rejects -1, the position of no selection, so callers can pass selectedPosition() unchecked.
// After a true answer, the position is a valid index into m_entries and the entry there is a
// record sort with its sortField set.
bool VRecordSortExpertDialog::isMovable(int position) const
{
    return position >= static_cast<int>(m_groupCount) && position < static_cast<int>(m_entries.size());
}

void VRecordSortExpertDialog::select(int position)
{
    if (HTREEITEM item = itemAt(position)) {
        m_sortTree.selectItem(item, true);
        m_sortTree.ensureVisible(item);
    }
}

// A record sort on the field blocks a second one. A group on it blocks too, unless the field holds
// dates or times: a report grouped by an order date can still sort its records by that date, while
// one grouped by a customer name cannot add that name.
bool VRecordSortExpertDialog::isAlreadySorted(const RDFieldDefinition& field) const
{
    return std::ranges::any_of(m_entries, [&](const SortEntry& entry) {
        if (entry.field() != &field)
            return false;
        return entry.isRecordSort() || !isDateOrTimeType(field.getValueType());
    });
}

RDFieldDefinition* VRecordSortExpertDialog::availableField(HTREEITEM item) const
{
    const FieldTreeNode* node = item ? VFieldTreeBuilder::nodeOf(m_available, item) : nullptr;
    if (!node || !node->carriesField())
        return nullptr;
    RDFieldDefinition* field = nullptr;
    if (const Status status = m_fieldsBuilder.fieldOf(node, field); failed(status)) {
        ignoreStatus(showError(status, handle()));
        return nullptr;
    }
    return field;
}

void VRecordSortExpertDialog::add(HTREEITEM availableItem, int position)
{
    addField(availableField(availableItem), position);
}

void VRecordSortExpertDialog::addField(RDFieldDefinition* field, int position)
{
    if (!field || isAlreadySorted(*field))
        return;
    SortEntry entry{.text = field->getDisplayName(),
                    .sortField = std::make_unique<RDSortField>(field, SortDirection::ascending)};
    const HTREEITEM item = insertTreeItem(entry, position);
    // Must agree with insertTreeItem, which also appends for -1 or a position past the end.
    // Callers pass -1 or a position that starts from dropPosition and is not below m_groupCount,
    // so new entries do not land among the groups.
    if (position < 0 || position > static_cast<int>(m_entries.size()))
        m_entries.push_back(std::move(entry));
    else
        m_entries.insert(m_entries.begin() + position, std::move(entry));
    m_sortTree.selectItem(item, true);
    m_sortTree.ensureVisible(item);
}

int VRecordSortExpertDialog::dropPosition(POINT screen) const
{
    POINT client = screen;
    ScreenToClient(m_sortTree.handle(), &client);
    UINT flags = 0;
    const HTREEITEM under = m_sortTree.hitTest(client.x, client.y, flags);
    const int position = under ? positionOf(under) : -1;
    // -1 means append. It covers a point that hits no item and a list without record sorts, where
    // each item is a group.
    if (position < 0 || m_entries.size() == m_groupCount)
        return -1;
    // With two groups, a point over item 0 gives 2 and one over item 3 gives 3; the dropped entry
    // goes before the item at that position.
    return std::max(position, static_cast<int>(m_groupCount));
}

void VRecordSortExpertDialog::showDropMark(POINT screen)
{
    HWND tree = m_sortTree.handle();
    const int position = dropPosition(screen);
    if (position < 0)
        TreeView_SetInsertMark(tree, itemAt(static_cast<int>(m_entries.size()) - 1), TRUE);
    else
        TreeView_SetInsertMark(tree, itemAt(position), FALSE);
}

void VRecordSortExpertDialog::onFieldsDropped(std::span<DragSourceItem* const> items, POINT screen)
{
    TreeView_SetInsertMark(m_sortTree.handle(), nullptr, FALSE);
    // Worked out once, before insertions shift the items. Stepping it after each added field keeps
    // the dropped order: fields A and B dropped at 2 end up at 2 and 3, where a fixed position
    // would reverse them. -1 is left alone, since appending already keeps the order.
    int position = dropPosition(screen);
    for (DragSourceItem* item : items) {
        const auto* node = dynamic_cast<const FieldTreeNode*>(item);
        RDFieldDefinition* field = nullptr;
        if (!node || failed(m_fieldsBuilder.fieldOf(node, field)) || !field || isAlreadySorted(*field))
            continue;
        addField(field, position);
        if (position >= 0)
            ++position;
    }
    updateAll();
}

void VRecordSortExpertDialog::beginEntryDrag(HTREEITEM item)
{
    const int position = positionOf(item);
    if (!isMovable(position))
        return;
    // A value of 0 or above is what marks a drag in progress for handleMessage. The capture then
    // brings the mouse messages to the dialog even while the pointer is over the tree or outside
    // the window.
    m_draggedEntry = position;
    SetCapture(handle());
    SetCursor(dragMoveCursor());
}

void VRecordSortExpertDialog::onEntryDragMove(POINT screen)
{
    const bool overList = WindowFromPoint(screen) == m_sortTree.handle();
    SetCursor(overList ? dragMoveCursor() : dragRemoveCursor());
    if (overList)
        showDropMark(screen);
    else
        TreeView_SetInsertMark(m_sortTree.handle(), nullptr, FALSE);
}

void VRecordSortExpertDialog::endEntryDrag(POINT screen)
{
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // the drag branch of handleMessage must no longer run by then.
    const int dragged = std::exchange(m_draggedEntry, -1);
    if (GetCapture() == handle())
        ReleaseCapture();
    TreeView_SetInsertMark(m_sortTree.handle(), nullptr, FALSE);
    if (WindowFromPoint(screen) != m_sortTree.handle()) {
        remove(dragged);
    } else {
        // -1 is turned into the end of the list, because move() takes a real insertion position
        // and would refuse it.
        const int position = dropPosition(screen);
        move(dragged, position < 0 ? static_cast<int>(m_entries.size()) : position);
    }
    updateAll();
}

void VRecordSortExpertDialog::remove(int position)
{
    if (!isMovable(position))
        return;
    const HTREEITEM item = itemAt(position);
    m_entries.erase(m_entries.begin() + position);
    m_sortTree.deleteItem(item);
    // Removing the first record sort selects the last group, if there is one; after a removal at
    // position 0, select() finds no item and changes nothing.
    select(position - 1);
}

// `position` is an insertion point counted before the entry is taken out, so `from` and `from + 1`
// both mean no change. Moving A down in G, A, B, C is move(1, 3): inserting at 3 gives G, an
// emptied slot, B, A, C, and erasing index 1 gives G, B, A, C. Moving C up is move(3, 2): the
// insertion pushes the old slot to 4, so index 4 is erased.
void VRecordSortExpertDialog::move(int from, int position)
{
    if (!isMovable(from) || position < static_cast<int>(m_groupCount) ||
        position > static_cast<int>(m_entries.size()) || position == from || position == from + 1)
        return;
    const HTREEITEM old = itemAt(from);
    SortEntry moved = std::move(m_entries[from]);
    const HTREEITEM item = insertTreeItem(moved, position);
    m_entries.insert(m_entries.begin() + position, std::move(moved));
    const int oldAt = position < from ? from + 1 : from;
    m_entries.erase(m_entries.begin() + oldAt);
    m_sortTree.deleteItem(old);
    m_sortTree.selectItem(item, true);
    m_sortTree.ensureVisible(item);
}

void VRecordSortExpertDialog::setDirection(SortDirection direction)
{
    const int position = selectedPosition();
    if (!isMovable(position))
        return;
    SortEntry& entry = m_entries[position];
    entry.sortField->setDirection(direction);
    m_sortTree.setItemText(itemAt(position), entryText(entry));
}

void VRecordSortExpertDialog::updateDirection()
{
    const int position = selectedPosition();
    const bool sorts = isMovable(position);
    // `sorts` has to be tested first: for -1 or a group there is no sort field to read, and both
    // radio buttons then end up clear.
    const bool descending = sorts && m_entries[position].sortField->getDirection() == SortDirection::descending;
    check(handle(), recordSortAscending, sorts && !descending);
    check(handle(), recordSortDescending, descending);
}

void VRecordSortExpertDialog::updateButtons()
{
    HWND dialog = handle();
    const HTREEITEM available = m_available.getSelectedItem();
    const FieldTreeNode* node = available ? VFieldTreeBuilder::nodeOf(m_available, available) : nullptr;
    // A column has no field of the report until it is added, and so none that sorts already.
    bool canAdd = node && node->carriesField();
    if (canAdd && node->item().field)
        canAdd = !isAlreadySorted(*node->item().field);
    enable(dialog, recordSortAddButton, canAdd);
    const int position = selectedPosition();
    const bool sorts = isMovable(position);
    for (const int id : {recordSortRemoveButton, recordSortAscending, recordSortDescending})
        enable(dialog, id, sorts);
    enable(dialog, recordSortUpButton, position > static_cast<int>(m_groupCount));
    enable(dialog, recordSortDownButton, sorts && position + 1 < static_cast<int>(m_entries.size()));
    // Disabling the button that was just clicked can leave no window with the focus; the dialog
    // then takes it so that the keyboard keeps working.
    if (!GetFocus())
        SetFocus(dialog);
}

void VRecordSortExpertDialog::updateAll()
{
    updateDirection();
    updateButtons();
}

void VRecordSortExpertDialog::onOK()
{
    // The caller's list is rewritten in the order shown. Moving the sort fields out empties the
    // entries, so m_entries must not be used after this loop.
    m_sortFields.clear();
    for (SortEntry& entry : m_entries)
        if (entry.isRecordSort())
            m_sortFields.push_back(std::move(entry.sortField));
    endDialog(IDOK);
}

bool VRecordSortExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_draggedEntry >= 0) {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle(), &screen);
        switch (message) {
        case WM_MOUSEMOVE:
            onEntryDragMove(screen);
            result = 0;
            return true;
        case WM_LBUTTONUP:
            endEntryDrag(screen);
            result = 0;
            return true;
        // When another window takes the capture, the drag is dropped without changing the list.
        // lParam is a window handle here, so the point worked out above has no meaning for this
        // message.
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != handle()) {
                m_draggedEntry = -1;
                TreeView_SetInsertMark(m_sortTree.handle(), nullptr, FALSE);
            }
            break;
        default: break;
        }
    }
    // wParam is taken as a tree's control id only for the tree messages, so each use of `tree` is
    // paired with a test of the message code.
    const int tree = static_cast<int>(wParam);
    if (message == code(TreeMessage::beginDrag) && tree == recordSortSortTree) {
        beginEntryDrag(reinterpret_cast<HTREEITEM>(lParam));
        result = 0;
        return true;
    }
    const bool fromTrees = tree == recordSortAvailableTree || tree == recordSortSortTree;
    if (message == code(TreeMessage::selChanged) && fromTrees) {
        updateAll();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && fromTrees) {
        if (tree == recordSortAvailableTree)
            add(m_available.getSelectedItem(), -1);
        else
            remove(selectedPosition());
        updateAll();
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        if (notification != BN_CLICKED)
            return;
        switch (id) {
        case recordSortAddButton: add(m_available.getSelectedItem(), -1); break;
        case recordSortRemoveButton: remove(selectedPosition()); break;
        case recordSortAscending: setDirection(SortDirection::ascending); break;
        case recordSortDescending: setDirection(SortDirection::descending); break;
        case recordSortUpButton: move(selectedPosition(), selectedPosition() - 1); break;
        // The step is 2 because move() counts insertion points before the removal; a step of 1
        // would leave the entry where it is.
        case recordSortDownButton: move(selectedPosition(), selectedPosition() + 2); break;
        default: return;
        }
        updateAll();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

bool runRecordSortExpert(HWND parent, RDReportDefinition& report, VRecordSortExpertDialog::SortFields& sortFields)
{
    VRecordSortExpertDialog dialog(parent, report, sortFields);
    return dialog.doModal() == IDOK;
}

Status runRecordSortExpertDialog(DesignerDialogRequest& request)
{
    RDReportDefinition* report = request.document.getReportDefinition();
    if (!report)
        return reportError(Status::notSupported);
    VRecordSortExpertDialog::SortFields sortFields;
    for (const std::unique_ptr<RDSortField>& sortField : report->recordSortFields())
        sortFields.push_back(std::make_unique<RDSortField>(*sortField));
    if (!runRecordSortExpert(request.owner, *report, sortFields))
        return Status::userCancelled;
    // These pointers are borrowed from sortFields, which is destroyed when this function returns.
    std::vector<const RDSortField*> chosen;
    for (const std::unique_ptr<RDSortField>& sortField : sortFields)
        chosen.push_back(sortField.get());
    request.command = std::make_unique<RDSortRecordsCommand>(request.document, chosen, SortListKind::records);
    return Status::ok;
}

} // namespace zentyr::ui
