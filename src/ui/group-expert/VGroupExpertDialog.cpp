#include "ui/group-expert/VGroupExpertDialog.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

/// A group may be based on any field that has a value for each record.
constexpr FieldListOptions groupableFields{.recordTimeOnly = true};

StringId letterOf(SortDirection direction)
{
    switch (direction) {
    case SortDirection::ascending: return AreaText::ascendingLetter;
    case SortDirection::descending: return AreaText::descendingLetter;
    case SortDirection::original: return AreaText::originalLetter;
    case SortDirection::specified: return AreaText::specifiedLetter;
    }
    return AreaText::ascendingLetter;
}

HTREEITEM itemAtDepth(HWND tree, int depth)
{
    HTREEITEM item = TreeView_GetRoot(tree);
    for (int at = 0; item && at < depth; ++at)
        item = TreeView_GetChild(tree, item);
    return item;
}

} // namespace

// The grouping page

VWizardGroupPage::VWizardGroupPage(RDReportDocument& document, WizardGroups& groups,
                                   std::vector<GroupSectionSettings>& settings)
    : Dialog(groupPageTemplate, nullptr),
      m_document(document),
      m_groups(groups),
      m_settings(settings),
      m_builder(*document.getReportDefinition(), groupableFields),
      m_available(m_builder)
{}

BOOL VWizardGroupPage::onInitDialog()
{
    Dialog::onInitDialog();
    HWND page = handle();
    m_up.attach(groupPageUpButton, page);
    m_down.attach(groupPageDownButton, page);
    if (const Status status = m_available.attach(page, groupPageAvailableTree); failed(status))
        ignoreStatus(showError(status, page));
    if (HTREEITEM first = m_available.getRootItem())
        m_available.selectItem(first, true);
    rebuildGroupTree(0);
    updateButtons();
    // The two trees share the width that the page gains; the buttons between them keep to the middle.
    m_layout.setOwner(page);
    m_layout.add(groupPageAvailableTree, {0.5, 1, 0, 0}, true);
    m_layout.add(groupPageGroupTree, {0.5, 1, 0.5, 0}, true);
    for (const int id :
         {groupPageAddButton, groupPageAddAllButton, groupPageRemoveButton, groupPageRemoveAllButton, groupByLabel})
        m_layout.add(id, {0, 0, 0.5, 0}, true);
    for (const int id : {groupPageUpButton, groupPageDownButton})
        m_layout.add(id, {0, 0, 1, 0}, true);
    for (const int id : {groupPageBrowseButton, groupPageFindButton})
        m_layout.add(id, {0, 0, 0, 1}, true);
    m_layout.add(groupPageOptionsButton, {0, 0, 0.5, 1}, true);
    RECT client{};
    GetClientRect(page, &client);
    m_initialSize = {client.right, client.bottom};
    return FALSE;
}

RDFieldDefinition* VWizardGroupPage::fieldOf(HTREEITEM item) const
{
    const FieldTreeNode* node = item ? VFieldTreeBuilder::nodeOf(m_available, item) : nullptr;
    if (!node || !node->carriesField())
        return nullptr;
    RDFieldDefinition* field = nullptr;
    if (failed(m_builder.fieldOf(node, field)))
        return nullptr;
    return field;
}

int VWizardGroupPage::selectedGroup() const
{
    HWND tree = GetDlgItem(handle(), groupPageGroupTree);
    HTREEITEM selected = TreeView_GetSelection(tree);
    int depth = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item), ++depth)
        if (item == selected)
            return depth;
    return -1;
}

void VWizardGroupPage::rebuildGroupTree(int selected)
{
    HWND tree = GetDlgItem(handle(), groupPageGroupTree);
    m_filling = true;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    HTREEITEM parent = TVI_ROOT;
    for (std::size_t at = 0; at < m_groups.size(); ++at) {
        const GroupWizardInfo& group = *m_groups[at];
        const RDFieldDefinition* field = group.getField();
        std::wstring text =
            field ? field->getDisplayName() : formatMessageText(AreaText::groupCaption, static_cast<int>(at + 1));
        if (const std::wstring letter = loadString(letterOf(group.options.getSortDirection())); !letter.empty())
            text += L" - " + letter;
        TVINSERTSTRUCTW insert{.hParent = parent, .hInsertAfter = TVI_LAST};
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text.data();
        insert.item.lParam = reinterpret_cast<LPARAM>(&group);
        parent = TreeView_InsertItem(tree, &insert);
    }
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetChild(tree, item))
        TreeView_Expand(tree, item, TVE_EXPAND);
    if (HTREEITEM item = itemAtDepth(tree, std::min<int>(selected, static_cast<int>(m_groups.size()) - 1)))
        TreeView_SelectItem(tree, item);
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    m_filling = false;
}

void VWizardGroupPage::updateButtons()
{
    HWND page = handle();
    const int selected = selectedGroup();
    const int count = static_cast<int>(m_groups.size());
    HTREEITEM available = m_available.getSelectedItem();
    enable(page, groupPageRemoveAllButton, count > 0);
    enable(page, groupPageAddButton, fieldOf(available) != nullptr);
    enable(page, groupPageBrowseButton, fieldOf(available) != nullptr);
    enable(page, groupPageUpButton, selected > 0);
    enable(page, groupPageDownButton, selected >= 0 && selected < count - 1);
    enable(page, groupPageRemoveButton, selected >= 0);
    enable(page, groupPageOptionsButton, selected >= 0);
}

bool VWizardGroupPage::addField(HTREEITEM item, int index)
{
    RDFieldDefinition* field = fieldOf(item);
    if (!field)
        return false;
    // A date is grouped by the week from the start.
    const bool dated = field->getValueType() == ValueType::date || field->getValueType() == ValueType::dateTime;
    auto group = std::make_unique<GroupWizardInfo>(RDGroupOptions(field, dated ? 1 : 0, SortDirection::ascending));
    const std::size_t at = index < 0 ? m_groups.size() : std::min<std::size_t>(index, m_groups.size());
    m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(at), std::move(group));
    m_settings.insert(m_settings.begin() + static_cast<std::ptrdiff_t>(at), GroupSectionSettings{});
    return true;
}

void VWizardGroupPage::addSelected()
{
    HTREEITEM item = m_available.getSelectedItem();
    if (!addField(item))
        return;
    // The next field is at hand for the next add.
    if (HTREEITEM next = TreeView_GetNextSibling(m_available.handle(), item))
        m_available.selectItem(next, true);
    rebuildGroupTree(static_cast<int>(m_groups.size()) - 1);
}

void VWizardGroupPage::addAll(HTREEITEM first)
{
    HWND tree = m_available.handle();
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        if (!addField(item)) {
            TreeView_Expand(tree, item, TVE_EXPAND);
            addAll(TreeView_GetChild(tree, item));
        }
    }
}

void VWizardGroupPage::remove(int index)
{
    if (index < 0 || index >= static_cast<int>(m_groups.size()))
        return;
    m_groups.erase(m_groups.begin() + index);
    m_settings.erase(m_settings.begin() + index);
    rebuildGroupTree(index);
}

void VWizardGroupPage::move(int from, int to)
{
    const int count = static_cast<int>(m_groups.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    auto group = std::move(m_groups[static_cast<std::size_t>(from)]);
    const GroupSectionSettings settings = m_settings[static_cast<std::size_t>(from)];
    m_groups.erase(m_groups.begin() + from);
    m_settings.erase(m_settings.begin() + from);
    m_groups.insert(m_groups.begin() + to, std::move(group));
    m_settings.insert(m_settings.begin() + to, settings);
    rebuildGroupTree(to);
}

void VWizardGroupPage::editOptions()
{
    const int selected = selectedGroup();
    if (selected < 0)
        return;
    GroupWizardInfo& group = *m_groups[static_cast<std::size_t>(selected)];
    GroupSectionSettings& settings = m_settings[static_cast<std::size_t>(selected)];
    RDGroupOptions options(group.options);
    bool repeatHeader = settings.repeatHeader;
    bool keepTogether = settings.keepTogether;
    const Status status =
        runInsertGroupSheet(handle(), options, *m_document.getReportDefinition(), repeatHeader, keepTogether, false);
    if (failed(status)) {
        if (status != Status::userCancelled)
            ignoreStatus(showError(status, handle()));
        return;
    }
    group.options = options;
    settings = {repeatHeader, keepTogether};
    rebuildGroupTree(selected);
}

void VWizardGroupPage::browse()
{
    if (RDFieldDefinition* field = fieldOf(m_available.getSelectedItem()))
        browseFieldData(handle(), *m_document.getReportDefinition()->getFieldManager(), *field, nullptr);
}

bool VWizardGroupPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SIZE && m_initialSize.cx > 0)
        m_layout.apply(LOWORD(lParam) - m_initialSize.cx, HIWORD(lParam) - m_initialSize.cy, false);
    const int tree = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && tree == groupPageAvailableTree) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && tree == groupPageAvailableTree) {
        addSelected();
        updateButtons();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == groupPageGroupTree && header->code == TVN_SELCHANGEDW && !m_filling)
            updateButtons();
    }
    const auto onControl = [this](int id, int notification) {
        if (notification != BN_CLICKED)
            return;
        const int selected = selectedGroup();
        switch (id) {
        case groupPageAddButton: addSelected(); break;
        case groupPageAddAllButton:
            addAll(m_available.getRootItem());
            rebuildGroupTree(static_cast<int>(m_groups.size()) - 1);
            break;
        case groupPageRemoveButton: remove(selected); break;
        case groupPageRemoveAllButton:
            m_groups.clear();
            m_settings.clear();
            rebuildGroupTree(0);
            break;
        case groupPageUpButton: move(selected, selected - 1); break;
        case groupPageDownButton: move(selected, selected + 1); break;
        case groupPageOptionsButton: editOptions(); break;
        case groupPageBrowseButton: browse(); break;
        case groupPageFindButton: findFieldInTree(m_available, handle()); break;
        default: return;
        }
        updateButtons();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return Dialog::handleMessage(message, wParam, lParam, result);
}

// The expert

VGroupExpertDialog::VGroupExpertDialog(RDReportDocument& document, HWND parent)
    : CSResizeDialog(groupExpertTemplate, parent, true, true), m_document(document)
{
    const RDReportDefinition& report = *document.getReportDefinition();
    for (std::uint16_t at = 0; at < report.getGroupCount(); ++at) {
        const RDGroupAreaPair& pair = *report.getGroupAreaPair(at);
        auto group = std::make_unique<GroupWizardInfo>(pair.getGroupOptions());
        m_origins[group.get()] = &pair;
        m_groups.push_back(std::move(group));
        m_settings.push_back({pair.getRepeatGroupHeader(), pair.getKeepGroupTogether()});
    }
}

VGroupExpertDialog::~VGroupExpertDialog() = default;

BOOL VGroupExpertDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    m_page = std::make_unique<VWizardGroupPage>(m_document, m_groups, m_settings);
    if (const Status status = m_page->create(dialog); failed(status)) {
        ignoreStatus(showError(status, dialog));
        return TRUE;
    }
    // The page takes the place of its static, which would paint over it.
    HWND marker = GetDlgItem(dialog, groupExpertPagePlace);
    RECT place{};
    GetWindowRect(marker, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    ShowWindow(marker, SW_HIDE);
    SetWindowPos(m_page->handle(), HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_SHOWWINDOW);
    // The page grows with the dialog; the buttons keep to its lower right corner.
    addControl(m_page->handle(), {1, 1, 0, 0}, false, &place);
    addControl(groupExpertNote, {1, 0, 0, 1});
    for (const int id : {IDOK, IDCANCEL, groupExpertHelp})
        addControl(id, {0, 0, 1, 1});
    return TRUE;
}

bool VGroupExpertDialog::haveGroupsChanged() const
{
    return m_groups.size() != m_document.getReportDefinition()->getGroupCount() || !m_groups.empty();
}

std::unique_ptr<CSCommand> VGroupExpertDialog::makeChangeGroupsCommand() const
{
    if (!haveGroupsChanged())
        return nullptr;
    std::vector<EditedGroup> edited;
    for (std::size_t at = 0; at < m_groups.size(); ++at) {
        const auto origin = m_origins.find(m_groups[at].get());
        GroupValues values;
        values.repeatHeader = m_settings[at].repeatHeader;
        values.keepTogether = m_settings[at].keepTogether;
        const RDGroupAreaPair* from = origin == m_origins.end() ? nullptr : origin->second;
        if (from)
            values.indent = from->getGroupIndent();
        edited.push_back({from, &m_groups[at]->options, values});
    }
    return std::make_unique<RDChangeGroupsCommand>(m_document, edited);
}

Status runGroupExpertDialog(DesignerDialogRequest& request)
{
    if (!request.document.getReportDefinition())
        return reportError(Status::notSupported);
    VGroupExpertDialog expert(request.document, request.owner);
    RETURN_IF_ERROR(modalAnswer(expert.doModal()));
    request.command = expert.makeChangeGroupsCommand();
    return Status::ok;
}

} // namespace zentyr::ui
