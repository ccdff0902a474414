/*
 * Creates, clears and copies formatting formulas under the areas, sections and objects of the
 * report tree. Every action first resolves an item to its owner: a formula item to its parent, an
 * owner node to itself. The owner's kind then picks the command class, and its lock decides
 * whether formulas may be added or cleared there. Creating, deleting and dropping all do their
 * checks first, then close the editor, and only then run a command and refresh the tree by path.
 */
#include "ui/workshop-tree/VFormattingFormulaNodeHandler.h"

#include "designer/commands/format/FormattingFormulaCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "ui/workshop-tree/RVReportTreeBuilder.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using Kind = ReportTreeItemKind;

/// The properties whose formulas the tree does not take away.
constexpr FormatPropertyId keptProperties[] = {
    FormatPropertyId::wordWrap,     FormatPropertyId::firstLineIndent, FormatPropertyId::leftIndent,
    FormatPropertyId::rightIndent,  FormatPropertyId::maxNLines,       FormatPropertyId::tightVertical,
    FormatPropertyId::verAlignment, FormatPropertyId::rotation,
};

bool isOwnerKind(Kind kind)
{
    return kind == Kind::area || kind == Kind::section || kind == Kind::reportObject;
}

} // namespace

RVReportTreeItemInfo* VFormattingFormulaNodeHandler::infoOf(HTREEITEM item) const
{
    // Items of other folders carry other data, such as a field's address under the custom
    // functions, so the category is tested before the report tree's info is asked for.
    if (!item || model().getItemCategory(tree(), item) != WorkshopCategory::formattingFormulas)
        return nullptr;
    return RVReportTreeBuilder::infoOf(tree(), item);
}

bool VFormattingFormulaNodeHandler::isFormulaItem(HTREEITEM item) const
{
    const RVReportTreeItemInfo* info = infoOf(item);
    return info && info->kind == Kind::formattingFormula;
}

// Gives null for a null item, for an item of another category and for a node that is no area,
// section or report object. Callers can therefore use the result as their test for a valid target.
HTREEITEM VFormattingFormulaNodeHandler::ownerItemOf(HTREEITEM item) const
{
    const HTREEITEM owner = isFormulaItem(item) ? tree().getParentItem(item) : item;
    const RVReportTreeItemInfo* info = infoOf(owner);
    return info && isOwnerKind(info->kind) ? owner : nullptr;
}

std::vector<HTREEITEM> VFormattingFormulaNodeHandler::selection() const
{
    std::vector<HTREEITEM> items;
    tree().getSelectedItems(items);
    // Falls back to the single selected item when the tree lists no multiple selection. The result
    // can still be empty, so callers test it before they use the first entry.
    if (items.empty() && tree().getSelectedItem())
        items.push_back(tree().getSelectedItem());
    return items;
}

bool VFormattingFormulaNodeHandler::isLocked(HTREEITEM owner) const
{
    const RVReportTreeItemInfo* info = infoOf(owner);
    // Missing info counts as not locked, so a false result does not prove that the item is an
    // owner; canCreate asks ownerItemOf for that first.
    if (!info || !info->object)
        return false;
    // The kind alone guides the casts, here and in makePutCommand, so it must match the real type
    // of the object.
    switch (info->kind) {
    case Kind::area: return static_cast<const RDArea*>(info->object)->getOptions().isLocked();
    case Kind::section: return static_cast<const RDSection*>(info->object)->getSectionOptions().isLocked();
    case Kind::reportObject: {
        const auto* object = static_cast<const RDReportObject*>(info->object);
        // Either of the two locks is enough to block changes.
        return object->isSectionLocked() || object->isReportLocked();
    }
    default: return false;
    }
}

bool VFormattingFormulaNodeHandler::canDelete(HTREEITEM item)
{
    // A formula is judged by the lock of the node that it stands under.
    return isFormulaItem(item) && !isLocked(tree().getParentItem(item));
}

bool VFormattingFormulaNodeHandler::canCreate(HTREEITEM item)
{
    const HTREEITEM owner = ownerItemOf(item);
    return owner && !isLocked(owner);
}

bool VFormattingFormulaNodeHandler::updateCommandUI(CommandUpdate& command, SelectedItems selected)
{
    switch (command.id) {
    case WorkshopCommand::newItem: command.enabled = selected.size() == 1 && canCreate(selected[0]); return true;
    case WorkshopCommand::rename: command.enabled = false; return true;
    case WorkshopCommand::remove:
        // The test for an empty selection is needed because all_of is true for an empty range. One
        // locked formula disables Delete for the whole selection.
        command.enabled =
            !selected.empty() && std::ranges::all_of(selected, [&](HTREEITEM item) { return canDelete(item); });
        return true;
    default: return false;
    }
}

bool VFormattingFormulaNodeHandler::onCommand(UINT command, SelectedItems selected)
{
    switch (command) {
    case WorkshopCommand::newItem:
        if (!selected.empty())
            newFormula(selected[0]);
        return true;
    case WorkshopCommand::remove:
        // Repeats the test of updateCommandUI, so a command that arrives without a fresh update
        // still leaves locked formulas alone.
        if (!selected.empty() && std::ranges::all_of(selected, [&](HTREEITEM item) { return canDelete(item); }))
            deleteSelection(selected);
        return true;
    default: return false;
    }
}

bool VFormattingFormulaNodeHandler::buildContextMenu(HMENU menu)
{
    return appendWorkshopMenu(menu, WorkshopMenu::formattingFormulas, host().showsProperties(), false);
}

bool VFormattingFormulaNodeHandler::makeDeleteCommand(HTREEITEM, std::unique_ptr<CSCommand>& command)
{
    // Deletion runs through onCommand and deleteSelection instead, which clear the property on the
    // owner.
    command.reset();
    return false;
}

// Sets the property's formula on the owner; makeClearCommand passes a null formula to take it
// away. Areas and sections share one command class, while report objects have their own. An owner
// without info, or of another kind, gives null, which callers must check.
std::unique_ptr<CSCommand> VFormattingFormulaNodeHandler::makePutCommand(HTREEITEM owner,
                                                                         const RDFormulaFieldDefinition* formula,
                                                                         FormatPropertyId property) const
{
    const RVReportTreeItemInfo* info = infoOf(owner);
    if (!info)
        return nullptr;
    switch (info->kind) {
    case Kind::reportObject:
        return std::make_unique<RDObjectFormattingFormulaCommand>(document(), formula, property,
                                                                  *static_cast<RDReportObject*>(info->object));
    case Kind::section:
        return std::make_unique<RDSectionFormattingFormulaCommand>(document(), formula, property,
                                                                   *static_cast<RDSection*>(info->object));
    case Kind::area:
        return std::make_unique<RDSectionFormattingFormulaCommand>(document(), formula, property,
                                                                   *static_cast<RDArea*>(info->object));
    default: return nullptr;
    }
}

// Builds one outer group with an inner group for each owner. For a selection of two formulas under
// a section with one of an object between them, the first pass takes both of the section's, the
// second takes the object's, and the third item is skipped as done. It is all or nothing:
// `command` is filled only at the end, so an item that is refused leaves it null.
Status VFormattingFormulaNodeHandler::makeClearCommand(SelectedItems items, std::unique_ptr<CSCommand>& command)
{
    command.reset();
    auto outer = std::make_unique<CSCommandGroup>(&document(), items.size() == 1 ? WorkshopTreeText::formatObject
                                                                                 : WorkshopTreeText::formatObjects);
    std::vector<bool> done(items.size());
    for (std::size_t first = 0; first < items.size(); ++first) {
        if (done[first])
            continue;
        const HTREEITEM owner = ownerItemOf(items[first]);
        if (!owner || !isFormulaItem(items[first]))
            return Status::notSupported;
        // The run of this item's selected siblings is cleared by one inner step.
        auto inner = std::make_unique<CSCommandGroup>(&document(), WorkshopTreeText::formatObject);
        // Starts at `first` itself, so that item is cleared and marked done by the same steps as
        // its siblings.
        for (std::size_t next = first; next < items.size(); ++next) {
            if (done[next] || !isFormulaItem(items[next]) || tree().getParentItem(items[next]) != owner)
                continue;
            done[next] = true;
            const RDFieldDefinition* formula = infoOf(items[next])->formula.get();
            // The property is found through the formula's stored name; a missing formula gives
            // none and is refused below.
            const FormatPropertyId property =
                formula ? findFormatPropertyIndex(formula->getStoredName()) : FormatPropertyId::none;
            // One formula of a kept property, such as wordWrap, refuses the whole selection,
            // including the items already gathered.
            if (property == FormatPropertyId::none || std::ranges::count(keptProperties, property) > 0)
                return Status::notSupported;
            std::unique_ptr<CSCommand> clear = makePutCommand(owner, nullptr, property);
            if (!clear)
                return Status::notSupported;
            inner->add(std::move(clear));
        }
        outer->add(std::move(inner));
    }
    command = std::move(outer);
    return Status::ok;
}

void VFormattingFormulaNodeHandler::deleteSelection(SelectedItems items)
{
    std::unique_ptr<CSCommand> command;
    // The command is built before the editor is closed, so a refused selection leaves the editor
    // as it was.
    if (const Status status = makeClearCommand(items, command); status != Status::ok) {
        static_cast<void>(showError(status, host().window()));
        return;
    }
    bool closed = false;
    {
        const TreeNoticesHold hold(tree());
        closed = host().closeEditor(EditorCloseReason::beforeDeleting);
    }
    if (!closed)
        return;
    // The parent's path is used because the formula items themselves are about to go, and it is
    // read before the command runs.
    const std::vector<std::wstring> path = model().getItemPath(tree(), tree().getParentItem(items[0]));
    if (!run(std::move(command)))
        return;
    for (const WorkshopCategory category : {WorkshopCategory::formattingFormulas, WorkshopCategory::formulaFields,
                                            WorkshopCategory::reportCustomFunctions})
        host().refreshCategory(category, path);
}

void VFormattingFormulaNodeHandler::newFormula(HTREEITEM item)
{
    if (!canCreate(item))
        return;
    const HTREEITEM owner = ownerItemOf(item);
    const RVReportTreeItemInfo* info = infoOf(owner);
    if (!info || !info->object)
        return;
    std::vector<std::wstring> existing;
    // Gathers the names of the formulas already under the owner, which the host receives for the
    // choice of a new property.
    for (HTREEITEM child = tree().getChildItem(owner); child; child = tree().getNextSiblingItem(child)) {
        if (isFormulaItem(child))
            existing.push_back(tree().getItemText(child));
    }
    FormatPropertyId property = FormatPropertyId::none;
    bool expert = false;
    if (!host().chooseNewFormattingProperty(*info->object, existing, property, expert))
        return;
    // The formula is added only after both the choice and the closing of the editor went through,
    // so backing out at either point leaves no new field behind.
    if (!host().closeEditor(EditorCloseReason::beforeCreating))
        return;
    RDFormulaFieldDefinition& formula = fields().addFormulaField(
        {}, FormulaRole{.kind = FormulaKind::formatting, .property = property, .owningObject = info->object});
    {
        // The command keeps the formula's own hold once it runs.
        const FieldHold hold(&formula);
        if (!run(makePutCommand(owner, &formula, property)))
            return;
    }
    // The path is the owner's plus the display name of the new formula, so it points at the item
    // that the refresh is to show.
    std::vector<std::wstring> path = model().getItemPath(tree(), owner);
    path.push_back(getFormulaKindDisplayName(formula));
    // The editor's start mode and focus are set before the refresh, because they must be in place
    // when the new item gets selected.
    host().setEditorStart(expert ? WorkshopEditorStart::expert : WorkshopEditorStart::textEditor);
    host().focusEditorOnNextSelection();
    host().refreshCategory(WorkshopCategory::formattingFormulas, path);
}

// A drag needs formulas alone, all under the same parent: two formulas of one section can be
// dragged together, but not one of a section with one of an object.
bool VFormattingFormulaNodeHandler::canDrag()
{
    const std::vector<HTREEITEM> items = selection();
    if (items.empty() || !isFormulaItem(items[0]))
        return false;
    const HTREEITEM owner = tree().getParentItem(items[0]);
    return std::ranges::all_of(
        items, [&](HTREEITEM item) { return isFormulaItem(item) && tree().getParentItem(item) == owner; });
}

bool VFormattingFormulaNodeHandler::canDropOn(HTREEITEM item)
{
    const HTREEITEM target = ownerItemOf(item);
    const std::vector<HTREEITEM> items = selection();
    // canDrag comes before items[0] because it also proves that the selection is not empty.
    // Dropping onto the formulas' present owner is refused, and so is dropping onto one of its
    // formulas, which resolves to that owner.
    return target && canDrag() && canCreate(item) && tree().getParentItem(items[0]) != target;
}

// Copies the dragged formulas to the target: the commands only put them there and nothing is
// cleared at the source, which is why only the target's lock matters.
void VFormattingFormulaNodeHandler::dropOn(HTREEITEM item)
{
    if (!canDropOn(item) || !host().closeEditor(EditorCloseReason::beforeCreating))
        return;
    const HTREEITEM target = ownerItemOf(item);
    auto group = std::make_unique<CSCommandGroup>(&document(), WorkshopTreeText::formatObject);
    for (const HTREEITEM dragged : selection()) {
        // The cast of a null formula gives null too, so an item without a formula is skipped and
        // the others still go on.
        const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(infoOf(dragged)->formula.get());
        if (!formula)
            continue;
        if (std::unique_ptr<CSCommand> put =
                makePutCommand(target, formula, findFormatPropertyIndex(formula->getStoredName())))
            group->add(std::move(put));
    }
    // An empty group is not run, so a drop that yields no command ends without a refresh.
    if (group->children().empty() || !run(std::move(group)))
        return;
    host().refreshCategory(WorkshopCategory::formattingFormulas, model().getItemPath(tree(), target));
}

} // namespace zentyr::ui
