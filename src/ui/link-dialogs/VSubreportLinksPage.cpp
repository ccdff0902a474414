/*
 * Edits subreport links as rows in `m_rows`, of which the list shows those of the subreport chosen
 * in the combo. A change of row or subreport runs through refreshRowControls, which refills the
 * parameter and select-field combos, and ends in updateControls, which sets what is enabled,
 * checked and visible. The user's changes go back into the selected row at once. On OK the dialog
 * turns all rows into one command group; in insert mode the rows belong to a document without an
 * object, arrive and leave as link specs, and become commands in makeInsertCommands.
 */
#include "ui/link-dialogs/VSubreportLinksPage.h"

#include "document/RDReportDocument.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/SubreportLinkMessages.h"

#include <commctrl.h>

#include <algorithm>
#include <new>

namespace zentyr::ui {
namespace {

/// The controls that show and hide with the rows of the chosen subreport.
constexpr int rowControlIds[] = {linksLinkingFieldGroup, linksParameterLabel, linksParameterCombo, linksSelectCheck,
                                 linksSelectCombo};

// TVS_SHOWSELALWAYS keeps the selection visible when the focus moves to the Add button, which acts
// on that selection.
constexpr DWORD fieldTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_SHOWSELALWAYS;

} // namespace

/// The page's controls, made again each time its window is.
struct VSubreportLinksPage::Controls
{
    explicit Controls(VFieldTreeBuilder& fields) : tree(fields) {}

    DragSourceTreeCtrl tree;
    VLinkListBox list;
    VSubreportComboBox subreports;
    links::VParameterComboBox parameters;
    links::VFieldComboBox selectFields;
};

// `chosen` may be null or some other kind of object: the cast then leaves `m_initialObject` null,
// and fillSubreports starts with the report's first subreport.
VSubreportLinksPage::VSubreportLinksPage(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen, Mode mode)
    : VWizardPageDialog(mode == Mode::dialog ? subreportLinksTemplate : subreportLinksPageTemplate, parent,
                        keptByOwner),
      m_mainReport(mainReport),
      m_initialObject(dynamic_cast<RDSubreportObject*>(chosen)),
      m_mode(mode),
      m_fields(mainReport)
{}

VSubreportLinksPage::~VSubreportLinksPage()
{
    // The controls let go of their windows before the rows that the list points at go.
    m_controls.reset();
}

std::vector<RDSubreportObject*> VSubreportLinksPage::subreportObjects() const
{
    std::vector<RDSubreportObject*> objects;
    for (SubreportRole* role : m_mainReport.subreportObjects())
        if (auto* object = dynamic_cast<RDSubreportObject*>(&role->asReportObject()))
            objects.push_back(object);
    return objects;
}

// Replaces the template's placeholder with the field tree, at the same place and under the same
// control id. If the tree can't be created, the placeholder stays and the tree has no handle,
// which handleMessage tests.
Status VSubreportLinksPage::createFieldTree()
{
    HWND placeholder = GetDlgItem(handle(), linksAvailableFields);
    if (!placeholder)
        return Status::notSupported;
    RECT place{};
    GetWindowRect(placeholder, &place);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates; the 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
    RETURN_IF_ERROR(m_controls->tree.create(fieldTreeStyle, place, handle(), linksAvailableFields, false));
    // The tree takes the list's place in the tab order, after its label.
    SetWindowPos(m_controls->tree.handle(), placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Goes last, because the call above still needs the placeholder as the window to stand behind.
    DestroyWindow(placeholder);
    return Status::ok;
}

// The tree is created after the other controls are bound, so its handle tells handleMessage that
// all of them are ready. After a failure the dialog stays open, but its messages go to the base
// class.
BOOL VSubreportLinksPage::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    m_controls = std::make_unique<Controls>(m_fields);
    const std::pair<Window*, int> bound[] = {{&m_controls->list, linksRowList},
                                             {&m_controls->subreports, linksSubreportCombo},
                                             {&m_controls->parameters, linksParameterCombo},
                                             {&m_controls->selectFields, linksSelectCombo}};
    for (const auto& [control, id] : bound)
        if (failed(control->subclassItem(handle(), id))) {
            static_cast<void>(showError(windowNotCreated, handle()));
            return TRUE;
        }
    if (failed(createFieldTree()))
        return TRUE;

    fillSubreports();
    // In insert mode the rows came from importLinkSpecs, possibly before this window existed, and
    // must be kept. Otherwise they are read anew from the report's links.
    if (!m_insertDocument) {
        m_rows.clear();
        const std::vector<RDSubreportObject*> objects = subreportObjects();
        rowsFromLinks(m_mainReport, objects, m_rows);
    }
    // Needs the combo filled and selected first, since the chosen entry decides which rows are
    // shown.
    showRows();
    if (m_controls->list.count() > 0) {
        m_controls->list.select(0);
        refreshRowControls();
    }
    updateControls();
    return TRUE;
}

// Fills the combo and selects the subreport to start with. In insert mode the one entry leaves
// nothing to choose, so the combo is disabled.
void VSubreportLinksPage::fillSubreports()
{
    VSubreportComboBox& combo = m_controls->subreports;
    combo.clearChoices();
    if (m_insertDocument) {
        combo.addChoice({nullptr, m_insertDocument});
        combo.select(0);
        EnableWindow(combo.handle(), FALSE);
        return;
    }
    const std::vector<RDSubreportObject*> objects = subreportObjects();
    for (RDSubreportObject* object : objects)
        combo.addChoice({object, object->getSubreportDocument()});
    combo.select(0);
    // The rows shown are those of the chosen object, else of the report's first subreport: the combo shows the same.
    RDSubreportObject* start = m_initialObject ? m_initialObject : (objects.empty() ? nullptr : objects.front());
    // The combo's order can differ from the report's, so the first subreport may be, say, entry 2
    // and has to be searched for. `start` is tested as well because find with a null object would
    // compare documents instead.
    if (const int entry = combo.find(start, nullptr); start && entry >= 0)
        combo.select(entry);
}

// Prefers the definition of the choice's document and asks the object only when the choice has no
// document. Null when nothing is chosen.
RDReportDefinition* VSubreportLinksPage::chosenSubreport() const
{
    const VSubreportChoice* choice = m_controls->subreports.selectedChoice();
    if (!choice)
        return nullptr;
    if (choice->document)
        return choice->document->getReportDefinition();
    return choice->object ? choice->object->getSubreportDefinition() : nullptr;
}

// A row of a placed subreport is matched by its object alone. A row made during an insert has no
// object yet and is matched by its document.
bool VSubreportLinksPage::isOfChosenSubreport(const VLinkListItem& row) const
{
    const VSubreportChoice* choice = m_controls->subreports.selectedChoice();
    if (!choice)
        return false;
    if (choice->object)
        return row.getSubreportObject() == choice->object;
    return !row.getSubreportObject() && row.getSubreportDocument() == choice->document;
}

// Leaves the list without a selection, so callers select an entry and refresh the row controls
// afterwards. List indexes aren't indexes into `m_rows`: with rows of subreports A, B, A and A
// chosen, list entry 1 is `m_rows[2]`, which is why entries are traced back by row address.
void VSubreportLinksPage::showRows()
{
    m_controls->list.clear();
    for (const auto& row : m_rows)
        if (isOfChosenSubreport(*row))
            m_controls->list.addRow(*row);
}

// Serves the Add button, a double click in the tree and a drop on the list alike: each adds the
// tree's selected field to the chosen subreport. Headings and other nodes without a field are
// ignored.
void VSubreportLinksPage::addField()
{
    DragSourceTreeCtrl& tree = m_controls->tree;
    const HTREEITEM item = tree.getSelectedItem();
    const FieldTreeNode* node = VFieldTreeBuilder::nodeOf(tree, item);
    const VSubreportChoice* choice = m_controls->subreports.selectedChoice();
    if (!node || !node->carriesField() || !choice)
        return;
    RDFieldDefinition* field = nullptr;
    if (const Status status = m_fields.fieldOf(node, field); failed(status) || !field) {
        static_cast<void>(showError(failed(status) ? status : Status::notSupported, handle()));
        return;
    }
    VLinkListItem* added = nullptr;
    // The document is passed only when there is no object, so the new row can be found again by
    // the same rule as in isOfChosenSubreport.
    if (const Status status = addLinkRow(m_mainReport, choice->object, choice->object ? nullptr : choice->document,
                                         *field, m_rows, added);
        failed(status)) {
        static_cast<void>(showError(status, handle()));
        return;
    }
    if (!added)
        return; // the subreport has a row of that field already
    m_controls->list.select(m_controls->list.addRow(*added));
    // Moves on in the tree, so that repeated clicks on Add link one field after another.
    tree.selectNextItem(item);
    m_checked = true;
    CheckDlgButton(handle(), linksSelectCheck, BST_CHECKED);
    // Ends in updateControls, which derives the final check mark from the new row's own select
    // field.
    refreshRowControls();
}

void VSubreportLinksPage::removeRow()
{
    VLinkListBox& list = m_controls->list;
    const int index = list.selectedIndex();
    VLinkListItem* row = index < 0 ? nullptr : list.rowAt(index);
    if (!row)
        return;
    // The entry holds the row's address, so it leaves the list before the row is destroyed.
    list.removeAt(index);
    std::erase_if(m_rows, [&](const auto& each) { return each.get() == row; });
    const int count = list.count();
    // Keeps the position where it can: removing entry 0 of three selects the former second row,
    // now entry 0. Removing entry 2 of three leaves two, and min(2, 1) selects the new last one.
    if (count > 0)
        list.select(std::min(index, count - 1));
    refreshRowControls();
}

// Rebuilds what depends on the selected row: the group's title and the choices of both combos.
// Without a row the choices come from the chosen subreport; without a subreport both combos are
// emptied.
void VSubreportLinksPage::refreshRowControls()
{
    VLinkListItem* row = m_controls->list.selectedRow();
    SetDlgItemTextW(handle(), linksLinkingFieldGroup,
                    row ? formatMessageText(linkingFieldTitle, row->getDisplayText()).c_str() : L"");
    RDReportDefinition* subreport = row ? row->getSubreportDefinition() : chosenSubreport();
    if (!subreport) {
        m_controls->parameters.clearChoices();
        m_controls->selectFields.clearChoices();
        updateControls();
        return;
    }
    const VSubreportChoice* choice = m_controls->subreports.selectedChoice();
    // Null while inserting, since the choice then has no object that could have links.
    const RDPromptingVarLinkObject* links = choice && choice->object ? choice->object->getLinks() : nullptr;
    std::size_t selected = 0;
    m_controls->parameters.setChoices(linkParameterChoices(row, *subreport, links, selected));
    m_controls->parameters.select(static_cast<int>(selected));
    fillSelectFields(row, *subreport);
    // Must follow the filling of both combos, because it reads the shown select field and may move
    // that combo to entry 0.
    updateControls();
}

// Offers the subreport's fields and shows the row's select field, or entry 0 when the row has none
// or its field isn't among the choices.
void VSubreportLinksPage::fillSelectFields(VLinkListItem* row, RDReportDefinition& subreport)
{
    std::vector<LinkChoice> choices;
    if (const Status status = selectFieldChoices(row, subreport, choices); failed(status))
        static_cast<void>(showError(status, handle()));
    links::VFieldComboBox& combo = m_controls->selectFields;
    combo.setChoices(std::move(choices));
    const int selected = row ? combo.findField(row->getSelectField()) : -1;
    combo.select(selected >= 0 ? selected : 0);
}

// Brings enabling, visibility and the check mark in line with the tree, the list and the selected
// row. It changes no row, so it can run after any event.
void VSubreportLinksPage::updateControls()
{
    const FieldTreeNode* node = VFieldTreeBuilder::nodeOf(m_controls->tree, m_controls->tree.getSelectedItem());
    VLinkListItem* row = m_controls->list.selectedRow();
    EnableWindow(GetDlgItem(handle(), linksAddField), node && node->carriesField());
    EnableWindow(GetDlgItem(handle(), linksRemoveRow), row != nullptr);

    // Depends on the number of entries, not on the selection: the row controls vanish only when
    // the chosen subreport has no rows.
    const bool showRowControls = m_controls->list.count() > 0;
    for (int id : rowControlIds)
        ShowWindow(GetDlgItem(handle(), id), showRowControls ? SW_SHOW : SW_HIDE);

    HWND check = GetDlgItem(handle(), linksSelectCheck);
    links::VFieldComboBox& combo = m_controls->selectFields;
    const RDPromptingVarFieldDefinition* parameter = row ? row->getLinkParameter() : nullptr;
    // A row without a parameter counts like one whose parameter is made for the link: it may still
    // select records by a field.
    if (parameter && !parameter->isMadeForLink()) {
        // A link through a parameter of the subreport's own only passes the value.
        m_checked = false;
        EnableWindow(check, FALSE);
        CheckDlgButton(handle(), linksSelectCheck, BST_UNCHECKED);
        EnableWindow(combo.handle(), FALSE);
        combo.select(0);
        return;
    }
    m_checked = row && row->getSelectField();
    EnableWindow(check, TRUE);
    ui::check(handle(), linksSelectCheck, m_checked);
    EnableWindow(combo.handle(), m_checked);
    // An unchecked combo may go on showing a field, greyed out, which onCheckClicked takes when
    // the box is ticked again. A heading or an empty selection gives way to entry 0.
    if (!m_checked) {
        const LinkChoice* shown = combo.selectedChoice();
        if (!shown || !shown->carriesField())
            combo.select(0);
    }
}

void VSubreportLinksPage::onParameterChanged()
{
    VLinkListItem* row = m_controls->list.selectedRow();
    if (!row)
        return;
    const LinkChoice* choice = m_controls->parameters.selectedChoice();
    // An entry without a prompting parameter field sets null on the row. The controls are then
    // updated, because the kind of parameter decides whether a select field can be chosen.
    row->setLinkParameter(choice ? dynamic_cast<RDPromptingVarFieldDefinition*>(choice->field) : nullptr);
    updateControls();
}

// Stores the field that the choice stands for. With a null choice, or a row without a subreport
// definition, the row's select field is cleared.
void VSubreportLinksPage::takeSelectField(VLinkListItem& row, const LinkChoice* choice)
{
    RDFieldDefinition* field = nullptr;
    if (RDReportDefinition* subreport = row.getSubreportDefinition(); subreport && choice)
        if (const Status status = fieldOfChoice(*subreport, *choice, field); failed(status))
            static_cast<void>(showError(status, handle()));
    row.setSelectField(field);
}

void VSubreportLinksPage::onCheckClicked()
{
    VLinkListItem* row = m_controls->list.selectedRow();
    RDReportDefinition* subreport = row ? row->getSubreportDefinition() : nullptr;
    links::VFieldComboBox& combo = m_controls->selectFields;
    m_checked = isChecked(handle(), linksSelectCheck);
    EnableWindow(combo.handle(), m_checked);
    if (!row || !subreport)
        return;
    const LinkChoice* shown = combo.selectedChoice();
    // Ticking the box with no field shown takes a proposal made from the row's main field. With a
    // field shown, that field is taken as it is.
    if (m_checked && (!shown || !shown->carriesField())) {
        // The proposal points into the combo's present choices, so it is used before
        // fillSelectFields replaces them.
        takeSelectField(*row, proposeSelectField(row->getMainField(), combo.choices()));
        fillSelectFields(row, *subreport);
    } else if (m_checked) {
        takeSelectField(*row, shown);
    } else {
        // Remembers the field and not the choice, because refilling the combo replaces the choices
        // that `shown` points into. The field is then selected again for display while the row has
        // none, so ticking the box once more brings it back.
        const RDFieldDefinition* previous = shown ? shown->field : nullptr;
        row->setSelectField(nullptr);
        fillSelectFields(row, *subreport);
        if (const int entry = combo.findField(previous); entry >= 0)
            combo.select(entry);
    }
}

void VSubreportLinksPage::onSelectFieldChanged()
{
    links::VFieldComboBox& combo = m_controls->selectFields;
    const auto count = static_cast<int>(combo.choices().size());
    int index = combo.selectedIndex();
    // A heading carries no field: the first field below it is meant.
    while (index >= 0 && index < count - 1 && !combo.choices()[static_cast<std::size_t>(index)].carriesField())
        ++index;
    if (index >= 0)
        combo.select(index);
    if (VLinkListItem* row = m_controls->list.selectedRow()) {
        const LinkChoice* choice = combo.selectedChoice();
        takeSelectField(*row, choice && choice->carriesField() ? choice : nullptr);
    }
    updateControls();
}

// Builds the links group from the rows of all subreports, not just those shown. An embedded or
// inserting page builds nothing here and still reports success, as its links leave by
// exportLinkSpecs or makeInsertCommands.
bool VSubreportLinksPage::apply()
{
    if (m_insertDocument || m_mode == Mode::embedded)
        return true;
    auto* document = dynamic_cast<RDReportDocument*>(m_mainReport.getDocument());
    if (!document)
        return true;
    const std::vector<RDSubreportObject*> objects = subreportObjects();
    if (const Status status = buildLinksGroup(*document, m_rows, objects, m_group); failed(status)) {
        // Drops whatever was built before the failure, so that takeCommandGroup can't hand out
        // part of the links.
        m_group.reset();
        static_cast<void>(showError(status, handle()));
        return false;
    }
    return true;
}

void VSubreportLinksPage::onOK()
{
    if (m_mode == Mode::embedded)
        return;
    // On failure the dialog stays open with its rows, and the user can correct them or cancel.
    if (apply())
        endDialog(IDOK);
}

void VSubreportLinksPage::onCancel()
{
    // An embedded page isn't a modal dialog of its own, so closing is left to its host.
    if (m_mode == Mode::dialog)
        endDialog(IDCANCEL);
}

// Returns whether the notification was dealt with. The two buttons claim all their notifications,
// the other controls only the one they act on; the rest goes to the base class.
bool VSubreportLinksPage::handleCommand(int id, int code)
{
    switch (id) {
    case linksAddField:
        if (code == BN_CLICKED)
            addField();
        return true;
    case linksRemoveRow:
        if (code == BN_CLICKED)
            removeRow();
        return true;
    case linksRowList:
        if (code == LBN_SELCHANGE)
            refreshRowControls();
        return code == LBN_SELCHANGE;
    case linksSubreportCombo:
        if (code != CBN_SELCHANGE)
            return false;
        showRows();
        // Selecting by message sends no LBN_SELCHANGE, so the refresh has to be called explicitly.
        // In an empty list the selection fails, and the refresh then runs without a row.
        m_controls->list.select(0);
        refreshRowControls();
        return true;
    case linksParameterCombo:
        if (code == CBN_SELCHANGE)
            onParameterChanged();
        return code == CBN_SELCHANGE;
    case linksSelectCheck:
        if (code == BN_CLICKED)
            onCheckClicked();
        return code == BN_CLICKED;
    case linksSelectCombo:
        if (code == CBN_SELCHANGE)
            onSelectFieldChanged();
        return code == CBN_SELCHANGE;
    default: return false;
    }
}

bool VSubreportLinksPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Messages arrive before and during onInitDialog too, when the controls or the tree don't
    // exist yet; the handlers below use both without testing them.
    if (!m_controls || !m_controls->tree.handle())
        return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
    try {
        switch (message) {
        case WM_COMMAND:
            // A nonzero `lParam` marks a notification from a control; menu and accelerator
            // commands carry 0 and go to the base class.
            if (lParam && handleCommand(LOWORD(wParam), HIWORD(wParam))) {
                result = 0;
                return true;
            }
            break;
        case code(TreeMessage::selChanged):
            // The tree's selection decides whether Add is enabled.
            updateControls();
            result = 0;
            return true;
        case code(TreeMessage::doubleClick):
            addField();
            result = 0;
            return true;
        case dragDropItems:
            addField();
            // VLinkListBox passes this 1 back as its own answer to the drop.
            result = 1;
            return true;
        default: break;
        }
    } catch (const std::bad_alloc&) {
        // A C++ exception must not leave through the window procedure into the system's code, so
        // running out of memory ends here with a message.
        showMemoryMessageBox();
        result = 0;
        return true;
    }
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

bool VSubreportLinksPage::importLinkSpecs(RDReportDocument& subreport, std::span<const VLinkSpec> specs)
{
    // Clears the rows and the controls that refer to them, and resets `m_insertDocument`, so the
    // new document is set only afterwards.
    leaveInsertMode();
    m_insertDocument = &subreport;
    try {
        rowsFromLinkSpecs(m_mainReport, subreport, specs, m_rows);
    } catch (const std::bad_alloc&) {
        showMemoryMessageBox();
    }
    // Without a window the rows just wait in `m_rows`, and onInitDialog shows them when the page
    // opens.
    if (m_controls && handle()) {
        fillSubreports();
        showRows();
        m_controls->list.select(0);
        refreshRowControls();
    }
    return true;
}

// Copies all rows in their order, replacing what `specs` held. On false, memory ran out and
// `specs` may hold only some of the rows.
bool VSubreportLinksPage::exportLinkSpecs(std::vector<VLinkSpec>& specs) const
{
    try {
        specs.clear();
        for (const auto& row : m_rows)
            specs.push_back(toLinkSpec(*row));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// True with a null group means that the main report has no document to make commands for; only
// false means failure.
bool VSubreportLinksPage::makeInsertCommands(std::unique_ptr<CSCommandGroup>& group)
{
    group.reset();
    auto* document = dynamic_cast<RDReportDocument*>(m_mainReport.getDocument());
    if (!document)
        return true;
    try {
        return succeeded(buildInsertLinksGroup(*document, m_rows, group));
    } catch (const std::bad_alloc&) {
        showMemoryMessageBox();
        return false;
    }
}

// The list goes before `m_rows`, because its entries hold plain addresses of those rows.
void VSubreportLinksPage::leaveInsertMode()
{
    m_insertDocument = nullptr;
    if (m_controls && handle()) {
        m_controls->list.clear();
        m_controls->subreports.clearChoices();
        m_controls->parameters.clearChoices();
        m_controls->selectFields.clearChoices();
    }
    m_rows.clear();
}

// Cancel also gives Status::ok, with `links` left null, so the caller has to test `links` before
// using it. The group is taken while `page`, which owns it until then, still exists.
Status showLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                       std::unique_ptr<CSCommandGroup>& links)
{
    links.reset();
    VSubreportLinksPage page(parent, mainReport, chosen);
    const INT_PTR result = page.doModal();
    if (result == -1)
        return windowNotCreated;
    if (result == IDOK)
        links = page.takeCommandGroup();
    return Status::ok;
}

} // namespace zentyr::ui
