/*
 * Edits the summaries of the wizard's groups and keeps a tree in step with them. The vectors in
 * choices() hold the data, while the right tree and m_rows mirror them: an operation changes a
 * vector first, then calls rebuildTree, which refills both, selects a row and refreshes details
 * and buttons. Row pointers and references are good only until that call. A typed parameter is
 * stored later than other changes: m_editedSummary remembers whose text waits in the edit until
 * commitParameter reads it. m_filling mutes notifications that the page's own refilling causes.
 */
#include "ui/wizard/VWizardSummariesPage.h"

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/summary-dialogs/SummaryOperations.h"
#include "ui/wizard/SummaryControls.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned summariesHeaderPicture = 19328;

/// The depth-first position of the summary at the place, once the tree shows it.
int positionOf(const std::vector<std::unique_ptr<GroupWizardInfo>>& groups, int group, int index)
{
    // Each earlier group takes one row for its folder and one per summary. With 2 summaries in
    // group 0, the place {1, 0} gives 3 + 1 + 0 = 4: rows 0 to 2 belong to group 0 and row 3 is
    // the folder of group 1. Callers that want the folder itself pass index 0 and subtract 1.
    int position = 0;
    for (int at = 0; at < group; ++at)
        position += 1 + static_cast<int>(groups[static_cast<std::size_t>(at)]->summaries.size());
    return position + 1 + index;
}

} // namespace

// The sheet's document and its report definition are dereferenced here, so the sheet needs its
// report before this page is made. m_builder must stay declared ahead of m_available, which is
// constructed from it.
VWizardSummariesPage::VWizardSummariesPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardSummariesPageTemplate, idOf(summariesHeaderTitle), idOf(summariesHeaderSubtitle),
                        summariesHeaderPicture),
      m_builder(*sheet.document()->getReportDefinition()),
      m_available(m_builder)
{}

VWizardSummariesPage::~VWizardSummariesPage() = default;

BOOL VWizardSummariesPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    m_up.attach(summariesUpButton, page);
    m_down.attach(summariesDownButton, page);
    if (const Status status = m_available.attach(page, summariesAvailableTree); failed(status))
        ignoreStatus(showError(status, page));
    setDragTrees(&m_available, GetDlgItem(page, summariesTree));
    // Runs before the page is first activated, so the first rebuildTree already shows the sums.
    addDefaultSummaries();
    addControl(summariesAvailableTree, {0.5, 1, 0, 0});
    addControl(summariesTree, {0.5, 1, 0.5, 0});
    for (const int control : {summariesOperationCombo, summariesSecondFieldCombo, summariesParameterEdit})
        addControl(control, {0.5, 0, 0.5, 1});
    for (const int control : {summariesTreeLabel, summariesAddButton, summariesAddAllButton, summariesRemoveButton,
                              summariesRemoveAllButton})
        addControl(control, {0, 0, 0.5, 0});
    for (const int control : {summariesUpButton, summariesDownButton})
        addControl(control, {0, 0, 1, 0});
    for (const int control : {summariesBrowseButton, summariesFindButton})
        addControl(control, {0, 0, 0, 1});
    return TRUE;
}

void VWizardSummariesPage::addDefaultSummaries()
{
    if (m_defaultsGiven)
        return;
    // Nothing in this class resets the flag, so a group that the user empties later stays empty
    // even if the dialog is initialized again.
    m_defaultsGiven = true;
    WizardInfo& info = choices();
    for (auto& group : info.groups) {
        if (!group->summaries.empty())
            continue;
        // Only a number that each record gives can be added up for the group.
        for (RDFieldDefinition* field : info.getFields())
            if (field->isRecurringNumericField())
                group->summaries.push_back(
                    std::make_unique<SummaryWizardInfo>(field, SummaryOperation::sum, nullptr, 0, true));
    }
}

bool VWizardSummariesPage::onSetActive()
{
    // Posted rather than sent, so that the sheet handles it after it has finished activating the
    // page.
    PostMessageW(sheet()->handle(), PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    refillAvailableTree();
    // The entries must be in m_secondFields before rebuildTree, whose showDetails hands them to
    // the summary controls.
    fillSecondFieldCombo();
    rebuildTree(0);
    m_lastSecondEntry = -1;
    return VWizardChoicePage::onSetActive();
}

bool VWizardSummariesPage::onKillActive()
{
    // Comes first, while the edit still holds its text and the rows exist: a commit may rebuild
    // the tree that is emptied next.
    commitParameter();
    m_filling = true;
    TreeView_DeleteAllItems(GetDlgItem(handle(), summariesTree));
    m_rows.clear();
    m_filling = false;
    SendDlgItemMessageW(handle(), summariesOperationCombo, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(handle(), summariesSecondFieldCombo, CB_RESETCONTENT, 0, 0);
    m_secondFields.clear();
    // Waits until m_rows is empty, since dropping summaries shifts the indexes that rows hold. The
    // commit above has cleared m_editedSummary, so it cannot point to a dropped one.
    dropRepeatedSummaries();
    return VWizardChoicePage::onKillActive();
}

void VWizardSummariesPage::dropRepeatedSummaries()
{
    // The ui:: is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    for (auto& group : choices().groups)
        ui::dropRepeatedSummaries(group->summaries);
}

void VWizardSummariesPage::storeChoices()
{
    // Other edits are in the choices already; only the parameter's text can still be waiting in
    // its control.
    commitParameter();
}

LRESULT VWizardSummariesPage::nextPage()
{
    return choices().hasGroupSummaries() ? 0 : wizardRecordFilterPageTemplate;
}

// The rows of the tree

const VWizardSummariesPage::Row* VWizardSummariesPage::rowOf(HTREEITEM item) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [item](const Row& row) { return row.item == item; });
    return found == m_rows.end() ? nullptr : &*found;
}

const VWizardSummariesPage::Row* VWizardSummariesPage::selectedRow() const
{
    return rowOf(TreeView_GetSelection(GetDlgItem(handle(), summariesTree)));
}

SummaryWizardInfo* VWizardSummariesPage::summaryAt(const Row& row) const
{
    // Null for a folder. Otherwise the indexes are used unchecked, so the row must come from a
    // rebuild made after the last change to the vectors.
    if (row.summary < 0)
        return nullptr;
    return choices()
        .groups[static_cast<std::size_t>(row.group)]
        ->summaries[static_cast<std::size_t>(row.summary)]
        .get();
}

// A place is the gap just above the item in depth-first order. On summary 2 of group 1 it is {1,
// 2}; on the folder of group 1 it is the end of group 0, which is how Up carries a group's first
// summary into the group before. The first folder has no group above and gives {0, 0}. Without
// groups the result is {-1, 0}, which addField and moveSummary refuse.
VWizardSummariesPage::Place VWizardSummariesPage::placeAt(HTREEITEM item) const
{
    const auto& groups = choices().groups;
    const auto endOf = [&groups](int group) {
        return Place{group, static_cast<int>(groups[static_cast<std::size_t>(group)]->summaries.size())};
    };
    const Row* row = rowOf(item);
    if (!row)
        return groups.empty() ? Place{-1, 0} : endOf(static_cast<int>(groups.size()) - 1);
    if (row->summary >= 0)
        return {row->group, row->summary};
    return row->group == 0 ? Place{0, 0} : endOf(row->group - 1);
}

void VWizardSummariesPage::rebuildTree(int selectedRow)
{
    HWND tree = GetDlgItem(handle(), summariesTree);
    m_filling = true;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    m_rows.clear();
    HTREEITEM folder = TVI_ROOT;
    const auto& groups = choices().groups;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const RDFieldDefinition* field = groups[group]->getField();
        std::wstring text = field ? field->getDisplayName() : std::wstring();
        TVINSERTSTRUCTW insert{.hParent = folder, .hInsertAfter = TVI_LAST};
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = text.data();
        // The new folder becomes the parent of the next group's, which nests the groups. That next
        // folder is inserted after this group's summaries, so m_rows gets the same depth-first
        // order that positionOf counts.
        folder = TreeView_InsertItem(tree, &insert);
        m_rows.push_back({folder, static_cast<int>(group), -1});
        const auto& summaries = groups[group]->summaries;
        for (std::size_t at = 0; at < summaries.size(); ++at) {
            std::wstring shown = summaries[at]->getDisplayText();
            TVINSERTSTRUCTW child{.hParent = folder, .hInsertAfter = TVI_LAST};
            child.item.mask = TVIF_TEXT;
            child.item.pszText = shown.data();
            m_rows.push_back({TreeView_InsertItem(tree, &child), static_cast<int>(group), static_cast<int>(at)});
        }
    }
    // Expanding waits until everything is inserted, because a tree view item without children does
    // not expand.
    for (const Row& row : m_rows)
        TreeView_Expand(tree, row.item, TVE_EXPAND);
    // The clamp brings any number into range: with 4 rows, 7 selects row 3 and -1 selects row 0.
    if (!m_rows.empty())
        TreeView_SelectItem(
            tree,
            m_rows[static_cast<std::size_t>(std::clamp(selectedRow, 0, static_cast<int>(m_rows.size()) - 1))].item);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    // The selection above was made with notifications muted, so details and buttons are refreshed
    // directly. The flag does not nest; showDetails sets and clears it itself.
    m_filling = false;
    showDetails();
    updateButtons();
}

// Adding, removing and moving

bool VWizardSummariesPage::addField(HTREEITEM available, Place place)
{
    RDFieldDefinition* field = fieldOfAvailable(available);
    auto& groups = choices().groups;
    if (!field || place.group < 0 || place.group >= static_cast<int>(groups.size()))
        return false;
    auto& summaries = groups[static_cast<std::size_t>(place.group)]->summaries;
    // An index below 0 becomes 0, and one past the end becomes the end. The tree is left alone, so
    // that addAll can add many fields before one rebuild, which is up to the caller.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(place.index, 0)), summaries.size());
    summaries.insert(summaries.begin() + static_cast<std::ptrdiff_t>(at),
                     std::make_unique<SummaryWizardInfo>(field, defaultSummaryOperation(*field), nullptr, 0, true));
    return true;
}

void VWizardSummariesPage::addSelected()
{
    const Row* row = selectedRow();
    HTREEITEM item = m_available.getSelectedItem();
    if (!row)
        return;
    // A folder's -1 becomes 0, the start of its group; with summary 2 selected the new one goes to
    // 3, right after it.
    const Place place{row->group, row->summary + 1};
    if (!addField(item, place))
        return;
    // Moving on to the next field lets repeated clicks add a run of fields.
    if (HTREEITEM next = TreeView_GetNextSibling(m_available.handle(), item))
        m_available.selectItem(next, true);
    rebuildTree(positionOf(choices().groups, place.group, place.index));
}

void VWizardSummariesPage::addAll(HTREEITEM first, int group)
{
    HWND tree = m_available.handle();
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        if (fieldOfAvailable(item)) {
            // The size is read anew for each field, which keeps the fields in the order of the
            // available tree: with 2 summaries present, the next ones go to 2, 3 and so on.
            addField(item,
                     {group, static_cast<int>(choices().groups[static_cast<std::size_t>(group)]->summaries.size())});
            continue;
        }
        // An item without a field is treated as a heading. Expanding it first means that children
        // filled in on expansion are found too.
        TreeView_Expand(tree, item, TVE_EXPAND);
        addAll(TreeView_GetChild(tree, item), group);
    }
}

void VWizardSummariesPage::removeSummary(const Row& row)
{
    if (row.summary < 0)
        return;
    auto& summaries = choices().groups[static_cast<std::size_t>(row.group)]->summaries;
    // The erase destroys the summary, and a later commitParameter would write through a dangling
    // pointer.
    if (m_editedSummary == summaries[static_cast<std::size_t>(row.summary)].get())
        m_editedSummary = nullptr;
    summaries.erase(summaries.begin() + row.summary);
    // Selects the row above the removed one: for summary 1 of group 0 that is 2 - 1 = 1, its
    // summary 0, and for summary 0 it is the folder.
    rebuildTree(positionOf(choices().groups, row.group, row.summary) - 1);
}

void VWizardSummariesPage::moveSummary(const Row& row, Place place)
{
    auto& groups = choices().groups;
    if (row.summary < 0 || place.group < 0)
        return;
    auto& from = groups[static_cast<std::size_t>(row.group)]->summaries;
    auto& to = groups[static_cast<std::size_t>(place.group)]->summaries;
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(place.index), to.size());
    // The move inserts a copy, then erases the original. In A B C D, moving B before D gives A B C
    // B D, erases index 1 and lands at 3 - 1 = 2. Moving D before B gives A D B C D, erases index
    // 3 + 1 = 4 and lands at 1. Between two groups neither index needs correcting.
    auto copy = std::make_unique<SummaryWizardInfo>(*from[static_cast<std::size_t>(row.summary)]);
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
    // Taking the copy in before the old place moves the old one down by one.
    const bool shifted = place.group == row.group && static_cast<int>(at) <= row.summary;
    const int old = row.summary + (shifted ? 1 : 0);
    m_editedSummary = nullptr;
    from.erase(from.begin() + old);
    const int landed = place.group == row.group && !shifted ? static_cast<int>(at) - 1 : static_cast<int>(at);
    rebuildTree(positionOf(groups, place.group, landed));
}

// The selected summary's details

void VWizardSummariesPage::fillSecondFieldCombo()
{
    fillSecondFieldEntries(GetDlgItem(handle(), summariesSecondFieldCombo), sheet()->document()->getFieldManager(),
                           m_secondFields);
}

void VWizardSummariesPage::showDetails()
{
    const Row* row = selectedRow();
    // Setting the edit's text sends EN_CHANGE, which would otherwise mark the summary as edited by
    // the user.
    m_filling = true;
    showSummaryControls(handle(), row ? summaryAt(*row) : nullptr, m_secondFields);
    m_filling = false;
}

void VWizardSummariesPage::setOperation(SummaryOperation operation)
{
    const Row* row = selectedRow();
    SummaryWizardInfo* summary = row ? summaryAt(*row) : nullptr;
    if (!summary)
        return;
    setSummaryOperation(*summary, operation);
    // Worked out before rebuildTree, which clears m_rows and leaves the pointer dangling.
    const int position = static_cast<int>(row - m_rows.data());
    rebuildTree(position);
}

void VWizardSummariesPage::setSecondField(int entry)
{
    const Row* row = selectedRow();
    SummaryWizardInfo* summary = row ? summaryAt(*row) : nullptr;
    if (!summary)
        return;
    if (takeSecondFieldChoice(handle(), *summary, sheet()->document()->getFieldManager(), m_secondFields, entry,
                              m_lastSecondEntry))
        rebuildTree(static_cast<int>(row - m_rows.data()));
}

void VWizardSummariesPage::commitParameter()
{
    // Cleared at once, so a further call finds nothing to commit.
    SummaryWizardInfo* summary = std::exchange(m_editedSummary, nullptr);
    if (!summary)
        return;
    if (!readSummaryParameter(handle(), *summary))
        return;
    // The rebuild keeps the current selection, which may already be a different summary from the
    // one edited.
    if (!m_rows.empty() && handle()) {
        const Row* row = selectedRow();
        rebuildTree(row ? static_cast<int>(row - m_rows.data()) : 0);
    }
}

void VWizardSummariesPage::updateButtons()
{
    HWND page = handle();
    HWND tree = GetDlgItem(page, summariesTree);
    const Row* row = selectedRow();
    const bool isSummary = row && row->summary >= 0;
    const bool groupHasSummaries = row && !choices().groups[static_cast<std::size_t>(row->group)]->summaries.empty();
    enable(page, summariesAddButton, row && canAddSelection(m_available.handle()));
    enable(page, summariesRemoveAllButton, groupHasSummaries);
    // A group's first summary has no sibling above it, yet can still move up into the group
    // before.
    enable(page, summariesUpButton, isSummary && (TreeView_GetPrevSibling(tree, row->item) || row->group > 0));
    // The next group's folder is a sibling of this group's summaries, so the last summary of any
    // group but the last can still move down.
    enable(page, summariesDownButton, isSummary && TreeView_GetNextSibling(tree, row->item));
    enable(page, summariesRemoveButton, isSummary);
    enable(page, summariesBrowseButton, fieldOfAvailable(m_available.getSelectedItem()) != nullptr);
}

// The drag

void VWizardSummariesPage::beginDrag(HWND tree, HTREEITEM item)
{
    // A group's folder stays where its group is.
    if (tree == GetDlgItem(handle(), summariesTree))
        if (const Row* row = rowOf(item); !row || row->summary < 0)
            return;
    VWizardChoicePage::beginDrag(tree, item);
}

void VWizardSummariesPage::drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination)
{
    HWND tree = GetDlgItem(handle(), summariesTree);
    const Place place = placeAt(target);
    if (source == tree) {
        const Row* row = rowOf(item);
        if (!row)
            return;
        // Dragging a summary out of the tree removes it; dropping it on itself changes nothing.
        if (!onDestination)
            removeSummary(*row);
        else if (target != item)
            moveSummary(*row, place);
    } else if (source == m_available.handle() && onDestination) {
        // placeAt gives no index past the end of its group, so addField inserts exactly there and
        // the computed position is the new row's.
        if (addField(item, place))
            rebuildTree(positionOf(choices().groups, place.group, place.index));
    }
    updateButtons();
}

bool VWizardSummariesPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int control = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && control == summariesAvailableTree) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && control == summariesAvailableTree) {
        addSelected();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == summariesTree && header->code == TVN_SELCHANGEDW && !m_filling) {
            // The selection has moved, but the edit still shows the former summary's text, so it
            // must be read before showDetails overwrites it.
            commitParameter();
            showDetails();
            updateButtons();
        }
    }
    if (message == WM_COMMAND) {
        const int from = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (takeSummaryComboChoice(
                handle(), wParam, [this](SummaryOperation operation) { setOperation(operation); },
                [this](int entry) { setSecondField(entry); })) {
            result = 0;
            return true;
        }
        // Typing only notes which summary is being edited; its value is read when the focus
        // leaves, the selection changes or the page is left.
        if (from == summariesParameterEdit && notification == EN_CHANGE && !m_filling) {
            const Row* row = selectedRow();
            m_editedSummary = row ? summaryAt(*row) : nullptr;
        }
        if (from == summariesParameterEdit && notification == EN_KILLFOCUS)
            commitParameter();
    }
    const auto onControl = [this](int button, int notification) {
        if (notification != BN_CLICKED)
            return;
        const Row* row = selectedRow();
        switch (button) {
        case summariesAddButton: addSelected(); break;
        case summariesAddAllButton:
            if (row) {
                const int group = row->group;
                addAll(m_available.getRootItem(), group);
                // Selects the group's folder, one row above its first place.
                rebuildTree(positionOf(choices().groups, group, 0) - 1);
            }
            break;
        case summariesRemoveButton:
            if (row)
                removeSummary(*row);
            break;
        case summariesRemoveAllButton:
            if (row) {
                const int group = row->group;
                m_editedSummary = nullptr;
                choices().groups[static_cast<std::size_t>(group)]->summaries.clear();
                rebuildTree(positionOf(choices().groups, group, 0) - 1);
            }
            break;
        case summariesUpButton:
            if (row && row > m_rows.data())
                moveSummary(*row, placeAt((row - 1)->item));
            break;
        case summariesDownButton:
            if (row) {
                // A place lies before its row, so going down one step means aiming two rows below.
                // With A, B and C in rows 1 to 3, moving A aims at row 3, index 2, and gives B A
                // C. Aiming at B would leave A where it was. For a group's last summary, two rows
                // below is past the next folder, so it enters the next group. Past the end, the
                // null item stands for the end of the last group.
                const std::size_t below = static_cast<std::size_t>(row - m_rows.data()) + 2;
                moveSummary(*row, placeAt(below < m_rows.size() ? m_rows[below].item : nullptr));
            }
            break;
        case summariesBrowseButton:
            if (RDFieldDefinition* field = fieldOfAvailable(m_available.getSelectedItem()))
                browseFieldData(handle(), *sheet()->document()->getFieldManager(), *field, nullptr);
            break;
        case summariesFindButton: findFieldInTree(m_available, handle()); break;
        default: return;
        }
        updateButtons();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
