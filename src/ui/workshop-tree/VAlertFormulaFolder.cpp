/*
 * Fills one root of the workshop's tree with the report's alerts and their formulas, and leads
 * from an item back to the object behind it. The data of an item below the root is the address of
 * a record in m_data, and dataOf() accepts an address only when m_data has it. buildRoot() comes
 * first, then expandItem() fills the root, and refresh() empties it and fills it again.
 * selectAlertFormula() runs the whole chain: it notes the formula as existing or new, refreshes,
 * lets showCurrent() find or add the item, and selects it.
 */
#include "ui/workshop-tree/VAlertFormulaFolder.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop/VFormulaEditorRequest.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr bool withoutSubreports = false;

/// The text of a formula's item: its kind's title ("Condition", "Message"), else its name.
std::wstring formulaText(const RDFieldDefinition* formula)
{
    if (!formula)
        return {};
    if (formula->isFormulaFieldBase()) {
        std::wstring title = getFormulaKindDisplayName(static_cast<const RDFormulaFieldDefinitionBase&>(*formula));
        if (!title.empty())
            return title;
    }
    return formula->getStoredName();
}

// A field that is not a formula counts as named, so selectAlertFormula() treats it as new to the
// alert.
FormulaKind kindOf(const RDFieldDefinition& field)
{
    return field.isFormulaFieldBase() ? static_cast<const RDFormulaFieldDefinitionBase&>(field).getKind()
                                      : FormulaKind::named;
}

} // namespace

VAlertFormulaFolder::VAlertFormulaFolder(VFormulaEditorRequest& request)
    : m_fields(request.fieldManager),
      m_report(m_fields ? m_fields->getReportDefinition() : nullptr),
      m_requestAlert(request.alert),
      m_requestAlertName(request.alertName)
{}

VAlertFormulaFolder::~VAlertFormulaFolder() = default;

Status VAlertFormulaFolder::buildRoot(CSTreeCtrl& tree)
{
    // With no alert to show, m_root stays null, and that is how the other methods know that the
    // folder is absent.
    if (!m_report || m_report->getAlertCount(withoutSubreports) == 0)
        return Status::ok;
    m_root = tree.insertRootItem(loadString(WorkshopTreeText::alertingFormulas), WorkshopImage::folder, true, 0);
    return Status::ok;
}

bool VAlertFormulaFolder::belongsHere(const CSTreeCtrl& tree, HTREEITEM item) const
{
    for (HTREEITEM step = item; step; step = tree.getParentItem(step)) {
        if (step == m_root)
            return true;
    }
    return false;
}

bool VAlertFormulaFolder::holds(const VAlertTreeItemData* data) const
{
    // Compares addresses and does not read through the pointer, so it can be asked about data that
    // another folder put on its items.
    return data && std::ranges::any_of(m_data, [&](const auto& held) { return held.get() == data; });
}

VAlertTreeItemData* VAlertFormulaFolder::dataOf(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || item == m_root)
        return nullptr;
    auto* data = reinterpret_cast<VAlertTreeItemData*>(tree.getItemData(item));
    return holds(data) ? data : nullptr;
}

VAlertTreeItemData& VAlertFormulaFolder::addData(void* object, AlertItemKind kind)
{
    // Each record is allocated on its own, so its address, which the tree item keeps as a number,
    // stays good when m_data grows and moves its pointers.
    return *m_data.emplace_back(std::make_unique<VAlertTreeItemData>(VAlertTreeItemData{object, kind}));
}

Status VAlertFormulaFolder::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    // Only the root is filled here, and the alerts get their formulas in the same pass. Called
    // again without the clearing that refresh() does, this would add the alerts twice.
    if (!m_root || !m_report || !belongsHere(tree, item) || item != m_root)
        return Status::ok;
    const std::size_t count = m_report->getAlertCount(withoutSubreports);
    for (std::size_t index = 0; index < count; ++index) {
        RDReportAlert* alert = m_report->getAlertAt(index, withoutSubreports);
        if (!alert)
            continue;
        m_alerts.emplace_back(alert);
        VAlertTreeItemData& data = addData(alert, AlertItemKind::alert);
        const HTREEITEM alertItem = tree.insertChildItem(
            m_root, alert->getName(), alert->isEnabled() ? WorkshopImage::enabledAlert : WorkshopImage::disabledAlert,
            false, reinterpret_cast<LPARAM>(&data));
        const std::pair<RDFormulaFieldDefinition*, AlertItemKind> formulas[] = {
            {alert->getConditionFormula(), AlertItemKind::condition},
            {alert->getMessageFormula(), AlertItemKind::message},
        };
        for (const auto& [formula, kind] : formulas) {
            if (!formula)
                continue;
            // The cast to the base comes before the pointer turns into void*, because
            // getItemObject() casts it back to RDFieldDefinition* and a void* must return to the
            // type it came from.
            VAlertTreeItemData& formulaData = addData(static_cast<RDFieldDefinition*>(formula), kind);
            tree.insertChildItem(alertItem, formulaText(formula), WorkshopImage::alertFormula, false,
                                 reinterpret_cast<LPARAM>(&formulaData));
        }
    }
    return Status::ok;
}

RDFieldDefinition* VAlertFormulaFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const VAlertTreeItemData* data = dataOf(tree, item);
    return data && data->kind != AlertItemKind::alert ? static_cast<RDFieldDefinition*>(data->object) : nullptr;
}

void VAlertFormulaFolder::setItemObject(CSTreeCtrl& tree, HTREEITEM item, RDFieldDefinition& formula)
{
    VAlertTreeItemData* data = dataOf(tree, item);
    if (data && data->kind != AlertItemKind::alert)
        data->object = &formula;
}

bool VAlertFormulaFolder::isFormulaItem(const CSTreeCtrl& tree, HTREEITEM item) const
{
    return getItemObject(tree, item) != nullptr;
}

void VAlertFormulaFolder::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    std::vector<std::wstring> expanded;
    tree.saveExpandedState(expanded);
    {
        const TreeNoticesHold hold(tree);
        // The items go first, while the records that their data points to still exist, and the
        // records go before the references on the alerts that they point to. What was open was
        // saved as texts, since the handles end here.
        deleteChildren(tree, m_root);
        m_data.clear();
        m_alerts.clear();
        (void)expandItem(tree, m_root);
    }
    tree.restoreExpandedState(expanded);
}

HTREEITEM VAlertFormulaFolder::findAlertItem(const CSTreeCtrl& tree) const
{
    for (HTREEITEM item = m_root ? tree.getChildItem(m_root) : nullptr; item; item = tree.getNextSiblingItem(item)) {
        const VAlertTreeItemData* data = dataOf(tree, item);
        if (!data || data->kind != AlertItemKind::alert)
            return nullptr;
        if (data->object == m_requestAlert)
            return item;
    }
    return nullptr;
}

HTREEITEM VAlertFormulaFolder::showCurrent(CSTreeCtrl& tree)
{
    if ((!m_existingFormula && !m_newFormula) || !m_requestAlert)
        return nullptr;
    const HTREEITEM alertItem = findAlertItem(tree);
    if (!alertItem)
        return nullptr;
    // The alert dialog is about to give the alert this name.
    if (!m_requestAlertName.empty() && m_requestAlertName != m_requestAlert->getName())
        tree.setItemText(alertItem, m_requestAlertName);

    // A new formula is not in the alert, so expandItem() made no item for it and one is added
    // here. A kind other than the alert message is shown as a condition.
    if (m_newFormula && !m_existingFormula) {
        const std::wstring text = formulaText(m_newFormula.get());
        const AlertItemKind kind = kindOf(*m_newFormula.get()) == FormulaKind::alertMessage ? AlertItemKind::message
                                                                                            : AlertItemKind::condition;
        if (text.empty() || !dataOf(tree, alertItem))
            return nullptr;
        VAlertTreeItemData& data = addData(m_newFormula.get(), kind);
        // A message follows the condition; anything else comes first.
        const bool last = kind == AlertItemKind::message && m_requestAlert->getConditionFormula();
        // A new message under an alert with a condition goes last; a new condition goes first,
        // above a message that is already there.
        return tree.insertItem(text, alertItem, last ? TVI_LAST : TVI_FIRST, WorkshopImage::alertFormula, false,
                               reinterpret_cast<LPARAM>(&data));
    }
    const std::wstring text = formulaText(m_existingFormula.get());
    // The children are told apart by their text. The one found then gets m_existingFormula as its
    // object in place of the alert's own, so that getItemObject() returns the formula that the
    // dialog opened.
    for (HTREEITEM child = tree.getChildItem(alertItem); child; child = tree.getNextSiblingItem(child)) {
        if (tree.getItemText(child) == text) {
            setItemObject(tree, child, *m_existingFormula.get());
            return child;
        }
    }
    return nullptr;
}

bool VAlertFormulaFolder::isReportAlert(const RDReportAlert* alert) const
{
    if (!alert || !m_report)
        return false;
    const std::size_t count = m_report->getAlertCount(withoutSubreports);
    for (std::size_t index = 0; index < count; ++index) {
        if (m_report->getAlertAt(index, withoutSubreports) == alert)
            return true;
    }
    return false;
}

bool VAlertFormulaFolder::selectAlertFormula(RDFieldDefinition& field, CSTreeCtrl& tree)
{
    if (!isReportAlert(m_requestAlert))
        return false;
    const FormulaKind kind = kindOf(field);
    // Asks whether the alert has a formula of this kind, not whether it is this very field. For an
    // alert with a condition and no message, a condition field becomes m_existingFormula and a
    // message field becomes m_newFormula; the other of the two is cleared.
    const bool held = (kind == FormulaKind::alertCondition && m_requestAlert->getConditionFormula()) ||
                      (kind == FormulaKind::alertMessage && m_requestAlert->getMessageFormula());
    m_existingFormula.reset(held ? &field : nullptr);
    m_newFormula.reset(held ? nullptr : &field);
    // Refreshing first removes an item that an earlier call added for a new formula, which would
    // otherwise appear twice.
    refresh(tree);
    const HTREEITEM item = showCurrent(tree);
    if (!item)
        return false;
    tree.selectItem(item, true);
    return true;
}

} // namespace zentyr::ui
