/*
 * Edits the hierarchy settings of a report's groups in a modal dialog and gathers what changed
 * into one command group. The runner copies the groups' options into items, the dialog works on
 * those copies, and after OK the runner compares them with the live pairs. One item is on show at
 * a time: m_shown says which, storeShown writes the controls back to it and showSelected loads the
 * next. setGroups must come before doModal, because onInitDialog reads m_items without a check.
 */
#include "ui/group-expert/VHierarchicalGroupOptionsDialog.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/GroupExpertMessages.h"

#include <cmath>

namespace zentyr::ui {
namespace {

namespace Text = HierarchyText;

/// The deepest indent of a level: four inches.
constexpr Twips mostIndent = 5760;

/// Twips in the user's unit, rounded to two decimals with halves away from zero.
float unitsOf(Twips twips)
{
    // At 1440 twips to the inch, 720 twips show as 0.5 and 700, which is 0.4861 inch, as 0.49.
    const double units = static_cast<double>(twips) / twipsPerUnit(getMeasurementUnits());
    return static_cast<float>(std::round(units * 100) / 100);
}

/// Units in twips, cut to whole twips.
Twips twipsOf(float units)
{
    // The cast drops the fraction: 0.49 inch is 705.6 twips and becomes 705.
    return static_cast<Twips>(static_cast<double>(units) * twipsPerUnit(getMeasurementUnits()));
}

ValueType typeOfItem(const FieldListItem& item)
{
    // An entry that already has a field answers with the field's type, and a bare database column
    // with the column's; an entry with neither is of unknown type.
    if (item.field)
        return item.field->getValueType();
    return item.column ? item.column->valueType : ValueType::unknown;
}

} // namespace

// The options are copied, so edits stay off the report until the runner builds its commands. The
// pair is merely pointed to and must outlive the item.
VHierarchicalGroupItem::VHierarchicalGroupItem(RDGroupAreaPair& pair)
    : m_options(std::make_unique<RDGroupOptions>(pair.getGroupOptions())),
      m_pair(&pair),
      m_indent(pair.getGroupIndent())
{}

std::wstring VHierarchicalGroupItem::displayName() const
{
    // A group without a condition field gets an empty name; it still takes its line in the list
    // box, which keeps the lines in step with the items.
    const RDFieldDefinition* field = m_options->getConditionField();
    return field ? field->getDisplayName() : std::wstring();
}

// The dialog uses list box positions as indices into this vector, so both must keep the same
// order.
std::vector<VHierarchicalGroupItem> hierarchicalGroupItems(const RDReportDefinition& report)
{
    std::vector<VHierarchicalGroupItem> items;
    for (RDGroupAreaPair* pair : report.getGroupAreaPairs())
        items.emplace_back(*pair);
    return items;
}

VHierarchicalGroupOptionsDialog::VHierarchicalGroupOptionsDialog(HWND parent) : CSDialog(hierarchyTemplate, parent) {}

int VHierarchicalGroupOptionsDialog::setGroups(std::vector<VHierarchicalGroupItem>& items, RDFieldManager& fields)
{
    // Just the addresses are kept: the vector and the field manager must outlive the modal run.
    m_items = &items;
    m_fields = &fields;
    return 0;
}

BOOL VHierarchicalGroupOptionsDialog::onInitDialog()
{
    HWND dialog = handle();
    // The parent combo has to be attached first, because showSelected fills it through m_parents.
    ignoreStatus(m_parents.subclassItem(dialog, hierarchyParentCombo));
    if (m_fields) {
        const FieldListOptions options{.includeUnusedFormulas = true, .excludePrintTimeFormulas = true};
        addReportFieldItems(*m_fields, m_fieldList, options);
        // When the database fields cannot be listed, the report fields added just before go too,
        // so a failure leaves no half-filled list.
        if (failed(addDatabaseFieldItems(*m_fields, m_fieldList, options)))
            m_fieldList.clear();
    }
    for (const VHierarchicalGroupItem& item : *m_items)
        SendDlgItemMessageW(dialog, hierarchyGroupList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(item.displayName().c_str()));
    if (!m_items->empty())
        SendDlgItemMessageW(dialog, hierarchyGroupList, LB_SETCURSEL, 0, 0);
    CSDialog::onInitDialog();
    // m_shown is still -1 here, so the storeShown inside writes nothing, and the first group's
    // settings go to the controls.
    showSelected();
    // In other units the label keeps the text of the dialog template.
    if (getMeasurementUnits() == MeasurementUnit::inches)
        setItemText(dialog, hierarchyIndentUnit, loadString(inchesLabel));
    return TRUE;
}

Status VHierarchicalGroupOptionsDialog::doDataExchange(DataExchange& exchange)
{
    // The parent field takes no part in the exchange; storeShown reads it from the combo. The
    // range is asked for only when saving with the box ticked, so an unticked group is not held to
    // the bounds.
    RETURN_IF_ERROR(exchangeCheck(exchange, hierarchySortCheck, m_sort));
    RETURN_IF_ERROR(ddxFloat(exchange, hierarchyIndentEdit, m_indent, false));
    // The bounds are told with every decimal of the unit's: 10.16 cm, not a float's three digits.
    if (exchange.saving() && m_sort)
        RETURN_IF_ERROR(ddvNumberRange(exchange, m_indent, 0, unitsOf(mostIndent)));
    return Status::ok;
}

RDFieldDefinition* VHierarchicalGroupOptionsDialog::chosenParent()
{
    return m_parents.selectedField();
}

Twips VHierarchicalGroupOptionsDialog::shownIndent() const
{
    // Reads m_indent and not the edit control, so updateData(true) must have succeeded before
    // storeShown is called for an edited entry.
    return twipsOf(m_indent);
}

void VHierarchicalGroupOptionsDialog::storeShown()
{
    // m_shown names the entry whose settings fill the controls, which after a click in the list is
    // no longer the selected one. At -1 there is nothing to store.
    if (m_shown < 0 || m_shown >= static_cast<int>(m_items->size()))
        return;
    VHierarchicalGroupItem& item = (*m_items)[static_cast<std::size_t>(m_shown)];
    m_sort = isChecked(handle(), hierarchySortCheck) ? 1 : 0;
    item.setSortedHierarchically(m_sort != 0);
    if (m_sort) {
        // A record's own ID is the group's condition field, so the user chooses just the parent.
        item.setInstanceIDField(item.options().getConditionField());
        item.setParentIDField(chosenParent());
        item.setGroupIndent(shownIndent());
    } else {
        // Unticking clears both fields and the indent, so ticking the box again after a change of
        // entry starts from nothing.
        item.setInstanceIDField(nullptr);
        item.setParentIDField(nullptr);
        item.setGroupIndent(0);
    }
}

void VHierarchicalGroupOptionsDialog::fillParents(const VHierarchicalGroupItem& item)
{
    // Only fields of the group's own type can name a parent, and never the group's own field.
    const RDFieldDefinition* own = item.options().getConditionField();
    // Without a condition field the type is unknown, and then only fields and columns of unknown
    // type pass the test below.
    const ValueType type = own ? own->getValueType() : ValueType::unknown;
    FieldList offered;
    for (const FieldListItem& entry : m_fieldList) {
        // Entries of other kinds skip the type test.
        const bool carriesField = entry.kind == FieldListItem::Kind::field || entry.kind == FieldListItem::Kind::column;
        if (carriesField && typeOfItem(entry) != type)
            continue;
        if (entry.field && entry.field == own)
            continue;
        // A column that is not yet a field has no pointer to compare, so its formula form is built
        // instead: column ID of table Staff gives {Staff.ID}.
        if (entry.kind == FieldListItem::Kind::column && own && entry.column &&
            own->getFormulaForm() == L"{" + entry.column->tableName + L"." + entry.column->name + L"}")
            continue;
        offered.push_back(entry);
    }
    // The placeholder goes in at 0 after the fields, which moves them down by one. m_placeholder
    // must stay true as long as that entry stands there, since index arithmetic elsewhere depends
    // on it.
    m_parents.fillFields(*m_fields, ReportFieldsMode::all, offered);
    m_parents.insertEntry(0, loadString(Text::selectField), nullptr);
    m_parents.select(0);
    m_placeholder = true;
}

void VHierarchicalGroupOptionsDialog::dropPlaceholder(bool opening)
{
    // A choice away from the placeholder drops it; opening the list drops it too and starts at the first entry.
    if (!m_placeholder || (!opening && m_parents.selection() == 0))
        return;
    // Read before the deletion, which shifts the entries up: a choice at 3 is at 2 afterwards.
    const int chosen = m_parents.selection();
    SendMessageW(m_parents.handle(), CBEM_DELETEITEM, 0, 0);
    m_placeholder = false;
    m_parents.select(opening ? 0 : chosen - 1);
}

void VHierarchicalGroupOptionsDialog::showSelected()
{
    HWND dialog = handle();
    // Must come first, while the controls still hold the settings of the entry shown before.
    storeShown();
    const int selected = static_cast<int>(SendDlgItemMessageW(dialog, hierarchyGroupList, LB_GETCURSEL, 0, 0));
    if (selected < 0 || selected >= static_cast<int>(m_items->size())) {
        setItemText(dialog, hierarchyInstanceEdit, {});
        SendMessageW(m_parents.handle(), CB_RESETCONTENT, 0, 0);
        m_parents.insertEntry(0, loadString(Text::selectInstanceField), nullptr);
        m_parents.select(0);
        enable(dialog, hierarchyParentCombo, false);
        // With no item behind the controls, -1 makes storeShown and applyEnablingRules treat them
        // as belonging to none.
        m_shown = -1;
        return;
    }
    const VHierarchicalGroupItem& item = (*m_items)[static_cast<std::size_t>(selected)];
    setItemText(dialog, hierarchyInstanceEdit, item.displayName());
    fillParents(item);
    m_sort = item.isSortedHierarchically() ? 1 : 0;
    check(dialog, hierarchySortCheck, m_sort != 0);
    m_indent = 0;
    if (m_sort) {
        m_indent = unitsOf(item.getGroupIndent());
        if (const RDFieldDefinition* parent = item.getParentIDField()) {
            // The parent is sought by formula form and then by display name. Index 0 is the
            // placeholder, so just a higher index counts as found; with the placeholder gone,
            // entry 4 is selected as 3. If neither search finds it, the placeholder stays.
            int entry = m_parents.findField(parent->getFormulaForm());
            if (entry < 0)
                entry = m_parents.findText(parent->getDisplayName());
            if (entry > 0) {
                SendMessageW(m_parents.handle(), CBEM_DELETEITEM, 0, 0);
                m_placeholder = false;
                m_parents.select(entry - 1);
            }
        }
    }
    // Loads the indent alone; the check box was set directly above.
    DataExchange exchange(*this, false);
    ignoreStatus(ddxFloat(exchange, hierarchyIndentEdit, m_indent, false));
    // Set once the controls hold the new entry, so that a later storeShown writes to the right
    // item.
    m_shown = selected;
    applyEnablingRules();
}

void VHierarchicalGroupOptionsDialog::applyEnablingRules()
{
    HWND dialog = handle();
    // Asks the check box itself and not m_sort, because a click on it reaches this method without
    // a data exchange.
    const bool on = isChecked(dialog, hierarchySortCheck) && m_shown >= 0;
    for (const int id : {hierarchyInstanceLabel, hierarchyParentLabel, hierarchyParentCombo, hierarchyIndentLabel,
                         hierarchyIndentEdit, hierarchyIndentUnit})
        enable(dialog, id, on);
}

void VHierarchicalGroupOptionsDialog::onOK()
{
    if (!updateData(true))
        return;
    storeShown();
    // Looks through the whole list and not just the shown entry, since a group left earlier may be
    // ticked without a parent. The first such group is brought up and the dialog stays open.
    for (std::size_t at = 0; at < m_items->size(); ++at) {
        const VHierarchicalGroupItem& item = (*m_items)[at];
        if (!item.isSortedHierarchically() || item.getParentIDField())
            continue;
        SendDlgItemMessageW(handle(), hierarchyGroupList, LB_SETCURSEL, at, 0);
        // storeShown has already run, so -1 keeps showSelected from storing the controls a second
        // time. Setting the selection by message sends no LBN_SELCHANGE, hence the direct call.
        m_shown = -1;
        showSelected();
        showMessageBox(handle(), loadString(Text::selectParentField), loadString(Text::invalidSettingsCaption),
                       MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    endDialog(IDOK);
}

bool VHierarchicalGroupOptionsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int notification) {
        if (id == hierarchyGroupList && notification == LBN_SELCHANGE) {
            // The entry shown before keeps what the dialog shows, when it is a number in range.
            if (m_shown >= 0 && !updateData(true)) {
                // The list box has already moved on; this returns the selection to the entry whose
                // rejected number is still in the edit.
                SendDlgItemMessageW(handle(), hierarchyGroupList, LB_SETCURSEL, static_cast<WPARAM>(m_shown), 0);
                return;
            }
            showSelected();
        } else if (id == hierarchySortCheck && notification == BN_CLICKED) {
            applyEnablingRules();
        } else if (id == hierarchyParentCombo && (notification == CBN_SELCHANGE || notification == CBN_DROPDOWN)) {
            dropPlaceholder(notification == CBN_DROPDOWN);
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runHierarchicalGroupOptionsDialog(DesignerDialogRequest& request)
{
    RDReportDefinition* report = request.document.getReportDefinition();
    if (!report || !report->getFieldManager())
        return reportError(Status::notSupported);
    std::vector<VHierarchicalGroupItem> items = hierarchicalGroupItems(*report);
    VHierarchicalGroupOptionsDialog dialog(request.owner);
    dialog.setGroups(items, *report->getFieldManager());
    // An error status from modalAnswer returns here, before a command is built.
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    // Each group whose hierarchy changed takes its new options and indent, all in one step.
    auto change = std::make_unique<CSCommandGroup>(&request.document, SectionCommandText::changeGroups);
    for (const VHierarchicalGroupItem& item : items) {
        // The pair still holds the settings from before the dialog, because the edits went to the
        // copies.
        const RDGroupOptions& before = item.pair().getGroupOptions();
        const RDGroupOptions& after = item.options();
        if (before.isHierarchical() == after.isHierarchical() &&
            before.getParentIDField() == after.getParentIDField() &&
            before.getInstanceIDField() == after.getInstanceIDField() &&
            item.pair().getGroupIndent() == item.getGroupIndent())
            continue;
        // Starts from the pair's present values and replaces just the indent.
        GroupValues values = GroupValues::of(item.pair());
        values.indent = item.getGroupIndent();
        change->add(std::make_unique<RDChangeGroupOptionsCommand>(request.document, item.pair(), after, values));
    }
    // With no change request.command is left as it was.
    if (!change->children().empty())
        request.command = std::move(change);
    return Status::ok;
}

} // namespace zentyr::ui
