/*
 * Keeps the rows of the link dialogs and turns them into one undoable group of commands. Rows come
 * from existing links, from stored names or from a main field that is added, and the choice lists
 * help to fill in their parameter and select field. Building the group makes the rows' commands
 * first, which may give a row a new parameter, and then the removals for parameters that no row
 * uses. Formulas are changed while the commands are being built; the link commands own those
 * edits, and KeptFormula puts back what the removals changed.
 */
#include "designer/links/SubreportLinkRows.h"

#include "designer/commands/formulas/ParameterCommands.h"
#include "designer/links/LinkFormulaEdits.h"
#include "document/RDReportDocument.h"
#include "fields/FieldList.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/LinkParameters.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

// Null when the definition has no document or one of another type; callers then make no commands.
RDReportDocument* documentOf(const RDReportDefinition& report)
{
    return dynamic_cast<RDReportDocument*>(report.getDocument());
}

bool rowUses(std::span<const std::unique_ptr<VLinkListItem>> rows, const RDSubreportObject& object,
             const RDPromptingVarFieldDefinition& parameter)
{
    // Both must match by address. A row that has only a document and no object matches nothing
    // here.
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return row->getSubreportObject() == &object && row->getLinkParameter() == &parameter;
    });
}

/// A selection formula's text and syntax, to be put back after the removals have been worked out on it.
struct KeptFormula
{
    // Text and syntax are copied now, because working out the removals changes the formula itself.
    // A missing formula gives an empty record.
    explicit KeptFormula(RDFormulaFieldDefinition* formula)
        : formula(formula),
          text(formula ? formula->getText() : std::wstring()),
          syntax(formula ? formula->getSyntax() : FormulaSyntax::zentyrScript)
    {}
    void restore(RDReportDefinition& report) const
    {
        // A formula that no removal has touched is not set again.
        if (formula && formula->getText() != text)
            report.setFormulaText(*formula, text, syntax);
    }
    RDFormulaFieldDefinition* formula;
    std::wstring text;
    FormulaSyntax syntax;
};

} // namespace

// The display text is copied once from the field's name. addLinkRow compares rows by it and the
// proposed parameter name is built on it, so neither follows a later renaming of the field.
VLinkListItem::VLinkListItem(RDReportDefinition& mainReport, RDSubreportObject* object, RDReportDocument* subreport,
                             RDFieldDefinition& mainField)
    : m_mainReport(&mainReport), m_object(object), m_subreport(subreport), m_displayText(mainField.getName())
{
    m_mainField.set(&mainField);
}

RDReportDefinition* VLinkListItem::getSubreportDefinition() const
{
    // A document given directly wins over the object's; a row for a subreport that no object shows
    // yet has only the document. getLinkedDocument must choose in the same order.
    if (m_subreport)
        return m_subreport->getReportDefinition();
    return m_object ? m_object->getSubreportDefinition() : nullptr;
}

RDReportDocument* VLinkListItem::getLinkedDocument() const
{
    if (m_subreport)
        return m_subreport;
    return m_object ? m_object->getSubreportDocument() : nullptr;
}

// An empty name gives true with a null field, which stands for nothing chosen. False means that a
// name was given and not found, so a caller that needs a field has to look at the field as well as
// the result.
bool findLinkField(const RDReportDefinition& report, const std::wstring& name, RDFieldDefinition*& field)
{
    field = nullptr;
    if (name.empty())
        return true;
    const RDFieldManager* fields = report.getFieldManager();
    if (!fields)
        return false;
    // The order of the kinds decides when two fields share a name: a database field is found
    // before a formula of that name. Names are compared exactly, case included.
    for (FieldKind kind :
         {FieldKind::database, FieldKind::summary, FieldKind::parameter, FieldKind::groupName, FieldKind::formula}) {
        for (RDFieldDefinition* each : fields->fieldsOfKind(kind))
            if (each->getName() == name) {
                field = each;
                return true;
            }
    }
    return false;
}

void rowsFromLinks(RDReportDefinition& mainReport, std::span<RDSubreportObject* const> objects, LinkRows& rows)
{
    for (RDSubreportObject* object : objects) {
        const RDPromptingVarLinkObject* links = object->getLinks();
        const RDReportDefinition* subreport = object->getSubreportDefinition();
        if (!links || !subreport || !subreport->getFieldManager())
            continue;
        for (std::size_t index = 0; index < links->getCount(); ++index) {
            const RDPromptingVarLinkItem& link = *links->getItem(index);
            // The row takes a reference to the main field, so a link without its fields cannot
            // become a row.
            if (!link.isComplete())
                continue;
            // The document stays null, since the object leads to it.
            auto row = std::make_unique<VLinkListItem>(mainReport, object, nullptr, *link.getMainField());
            row->setLinkParameter(subreport->getFieldManager()->findPromptingVarFieldById(link.getKey()));
            row->setSelectField(link.getSelectField());
            rows.push_back(std::move(row));
        }
    }
}

Status addLinkRow(RDReportDefinition& mainReport, RDSubreportObject* object, RDReportDocument* subreport,
                  RDFieldDefinition& mainField, LinkRows& rows, VLinkListItem*& added)
{
    added = nullptr;
    const std::wstring name = mainField.getName();
    // The same main field twice for one subreport is not an error: the result is ok, and `added`
    // stays null to tell the caller that no row was made.
    for (const auto& row : rows)
        if (row->getSubreportObject() == object && row->getSubreportDocument() == subreport &&
            row->getDisplayText() == name)
            return Status::ok;
    auto row = std::make_unique<VLinkListItem>(mainReport, object, subreport, mainField);
    if (RDReportDefinition* definition = row->getSubreportDefinition()) {
        std::vector<LinkChoice> choices;
        RETURN_IF_ERROR(selectFieldChoices(row.get(), *definition, choices));
        // A select field of the same name is preferred. Only the beginning has to agree and case
        // is ignored, so a main field Orders.ID picks a choice orders.id.
        const auto named = std::find_if(choices.begin(), choices.end(), [&](const LinkChoice& choice) {
            return choice.carriesField() && startsWith(choice.text, name, Case::ignore);
        });
        // The choices were already filtered by the row's type, so without a match by name the
        // proposal is the first field in the list.
        const LinkChoice* chosen = named != choices.end() ? &*named : proposeSelectField(mainField, choices);
        RDFieldDefinition* select = nullptr;
        if (chosen)
            RETURN_IF_ERROR(fieldOfChoice(*definition, *chosen, select));
        row->setSelectField(select);
    }
    // Taken before the move; the row keeps its address when the vector grows. A failure above
    // returns before this point and leaves the rows as they were.
    added = row.get();
    rows.push_back(std::move(row));
    return Status::ok;
}

// A parameter that was made for its link is left out of the spec. Its empty name gives a row
// without a parameter when the spec is read back, and makeLinkCommand then makes a new one.
VLinkSpec toLinkSpec(const VLinkListItem& row)
{
    const RDPromptingVarFieldDefinition* parameter = row.getLinkParameter();
    return {row.getMainField().getName(), row.getSelectField() ? row.getSelectField()->getName() : std::wstring(),
            parameter && !parameter->isMadeForLink() ? parameter->getName() : std::wstring()};
}

void rowsFromLinkSpecs(RDReportDefinition& mainReport, RDReportDocument& subreport, std::span<const VLinkSpec> specs,
                       LinkRows& rows)
{
    const RDReportDefinition& definition = *subreport.getReportDefinition();
    for (const VLinkSpec& spec : specs) {
        RDFieldDefinition* main = nullptr;
        RDFieldDefinition* select = nullptr;
        RDFieldDefinition* parameter = nullptr;
        // The empty main name is tested by itself, because findLinkField accepts it and gives
        // null, while the row needs a field. Empty select and parameter names pass and leave null.
        if (spec.mainField.empty() || !findLinkField(mainReport, spec.mainField, main) ||
            !findLinkField(definition, spec.selectField, select) ||
            !findLinkField(definition, spec.parameter, parameter))
            continue;
        auto* linkParameter = dynamic_cast<RDPromptingVarFieldDefinition*>(parameter);
        // The name may have found a field of another kind, as database and summary fields are
        // looked through before parameters. Such a spec is dropped, not linked without its
        // parameter.
        if (parameter && !linkParameter)
            continue;
        auto row = std::make_unique<VLinkListItem>(mainReport, nullptr, &subreport, *main);
        row->setSelectField(select);
        row->setLinkParameter(linkParameter);
        rows.push_back(std::move(row));
    }
}

std::vector<LinkChoice> linkParameterChoices(VLinkListItem* row, const RDReportDefinition& subreport,
                                             const RDPromptingVarLinkObject* links, std::size_t& selected)
{
    std::vector<LinkChoice> choices;
    selected = 0;
    if (const RDFieldManager* fields = subreport.getFieldManager())
        for (auto* parameter : fields->fields<RDPromptingVarFieldDefinition>()) {
            // Without a row every parameter is listed, with no test of type or of existing links.
            if (row) {
                if (!areLinkTypesCompatible(row->getMainField().getValueType(), parameter->getValueType()))
                    continue;
                // A parameter that is already linked to another main field is not offered; one
                // linked to this row's own field stays.
                const RDPromptingVarLinkItem* link = links ? links->findByParameter(*parameter) : nullptr;
                if (link && link->getMainField() && link->getMainField() != &row->getMainField())
                    continue;
            }
            choices.push_back({parameter->getName(), parameter});
        }
    if (!row)
        return choices;
    // For a row shown as Orders.ID the proposal is ?Pm-Orders.ID. A parameter whose name begins
    // with it in any case, such as ?pm-orders.id1, takes its place; if there is none, an entry
    // without a field goes to the front of the list.
    const std::wstring proposal = L"?Pm-" + row->getDisplayText();
    const auto beginsWithProposal = [&](const LinkChoice& choice) {
        return startsWith(choice.text, proposal, Case::ignore);
    };
    if (std::none_of(choices.begin(), choices.end(), beginsWithProposal))
        choices.insert(choices.begin(), {proposal, nullptr});
    // Positions are looked up only after the insertion above, which moves the other choices down
    // by one. A parameter that the filter left out selects entry 0.
    if (row->getLinkParameter()) {
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const LinkChoice& choice) {
            return choice.field == row->getLinkParameter();
        });
        selected = found == choices.end() ? 0 : static_cast<std::size_t>(found - choices.begin());
        return choices;
    }
    // Listing the choices changes the row here: it takes the parameter that is selected. For the
    // proposal entry that is null, and makeLinkCommand then makes the parameter.
    const auto taken = std::find_if(choices.begin(), choices.end(), beginsWithProposal);
    if (taken != choices.end()) {
        selected = static_cast<std::size_t>(taken - choices.begin());
        row->setLinkParameter(static_cast<RDPromptingVarFieldDefinition*>(taken->field));
    }
    return choices;
}

// With a row, only fields whose type can be linked to its main field are listed; a null row lists
// them without that test.
Status selectFieldChoices(const VLinkListItem* row, RDReportDefinition& subreport, std::vector<LinkChoice>& choices)
{
    choices.clear();
    RDFieldManager* fields = subreport.getFieldManager();
    if (!fields)
        return Status::notSupported;
    FieldList list;
    RETURN_IF_ERROR(getFieldsUsedList(*fields, list, {}));
    for (const FieldListItem& item : list) {
        LinkChoice choice{item.text, item.field};
        // A heading such as Orders becomes -----Orders-----. It stays even when the filter leaves
        // nothing below it, so code that picks a choice has to pass over entries without a field.
        if (item.kind == FieldListItem::Kind::heading) {
            choices.push_back({L"-----" + item.text + L"-----", nullptr});
            continue;
        }
        // A column that comes without a field is named by its table and column: Orders and ID give
        // Orders.ID. If no field has that name yet, the choice keeps just the name and type, and
        // fieldOfChoice gets the field when the choice is taken.
        if (!item.field && item.column) {
            choice.column = item.column->tableName + L"." + item.column->name;
            choice.columnType = item.column->valueType;
            choice.field = fields->findDatabaseFieldByName(choice.column);
        }
        if (choice.carriesField() &&
            (!row || areLinkTypesCompatible(row->getMainField().getValueType(), choice.valueType())))
            choices.push_back(std::move(choice));
    }
    return Status::ok;
}

ValueType LinkChoice::valueType() const
{
    // A column without a field is judged by the type that was copied from the column.
    return field ? field->getValueType() : columnType;
}

const LinkChoice* proposeSelectField(const RDFieldDefinition& mainField, std::span<const LinkChoice> choices)
{
    for (const LinkChoice& choice : choices)
        if (choice.carriesField() && areLinkTypesCompatible(mainField.getValueType(), choice.valueType()))
            return &choice;
    return nullptr;
}

Status fieldOfChoice(RDReportDefinition& subreport, const LinkChoice& choice, RDFieldDefinition*& field)
{
    field = choice.field;
    // Neither a field nor a column, as in a heading, is not an error: the field stays null, which
    // a row takes as no select field.
    if (field || choice.column.empty())
        return Status::ok;
    RDFieldManager* fields = subreport.getFieldManager();
    if (!fields)
        return Status::notSupported;
    RDDatabaseFieldDefinition* column = nullptr;
    RETURN_IF_ERROR(fields->findDatabaseField(choice.column, column));
    field = column;
    return Status::ok;
}

// Makes the parameter if the row has none, does the formula edits at once and hands both to a
// command that can undo them. Ok with a null command means that no parameter could be made, so
// callers have to test the command as well.
Status makeLinkCommand(VLinkListItem& row, RDReportDocument& subreport,
                       std::unique_ptr<RDSubreportLinkCommand>& command)
{
    command.reset();
    RDReportDocument* main = documentOf(row.getMainReport());
    RDReportDefinition* definition = subreport.getReportDefinition();
    if (!main || !definition || !definition->getFieldManager())
        return Status::notSupported;
    const RDPromptingVarLinkObject* links = row.getSubreportObject() ? row.getSubreportObject()->getLinks() : nullptr;
    // Noted before the row gets its parameter, because undo may delete the parameter only when it
    // was made here.
    const bool madeHere = !row.getLinkParameter();
    if (madeHere) {
        RDPromptingVarFieldDefinition* made = nullptr;
        if (failed(createLinkParameter(*definition->getFieldManager(), row.getMainField(), row.getSelectField(), links,
                                       made)) ||
            !made)
            return Status::ok;
        // The row keeps the new parameter, so that rowUses finds it and addRemovalCommands does
        // not take it for one left over.
        row.setLinkParameter(made);
    }
    RDPromptingVarFieldDefinition& parameter = *row.getLinkParameter();
    std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
    if (parameter.isMadeForLink())
        RETURN_IF_ERROR(
            buildLinkFormulaEdits(subreport, links, row.getMainField(), parameter, row.getSelectField(), edits));
    // Filled up with nulls, because both places are read below: a single edit becomes that edit
    // and a null.
    edits.resize(2);
    command = std::make_unique<RDSubreportLinkCommand>(*main, parameter, &row.getMainField(), row.getSelectField(),
                                                       subreport, std::move(edits[0]), std::move(edits[1]));
    if (madeHere)
        command->ownsParameter();
    return Status::ok;
}

Status makeLinkCommandIfChanged(VLinkListItem& row, std::unique_ptr<RDSubreportLinkCommand>& command)
{
    command.reset();
    RDSubreportObject* object = row.getSubreportObject();
    RDReportDocument* subreport = object ? object->getSubreportDocument() : nullptr;
    if (!subreport)
        return Status::ok;
    // Nothing has changed when the parameter's present link has the same main and select fields,
    // compared by address. A row without a parameter goes straight on to makeLinkCommand, which
    // makes one.
    if (const RDPromptingVarFieldDefinition* parameter = row.getLinkParameter()) {
        const RDPromptingVarLinkObject* links = object->getLinks();
        const RDPromptingVarLinkItem* link = links ? links->findByParameter(*parameter) : nullptr;
        if (link && link->getMainField() == &row.getMainField() && link->getSelectField() == row.getSelectField())
            return Status::ok;
    }
    return makeLinkCommand(row, *subreport, command);
}

// For each parameter that no row uses, adds the removal of its link, then the edits that take its
// conditions out of the two selection formulas, then its deletion. The last two are only for
// parameters made for a link. An object whose documents or definition cannot be reached adds
// nothing and is not an error.
Status addRemovalCommands(RDSubreportObject& object, std::span<const std::unique_ptr<VLinkListItem>> rows,
                          CSCommandGroup& group)
{
    RDReportDocument* subreport = object.getSubreportDocument();
    RDReportDefinition* definition = object.getSubreportDefinition();
    RDReportDocument* main = documentOf(*object.getReportDefinition());
    if (!subreport || !definition || !definition->getFieldManager() || !main)
        return Status::ok;
    // The removals below work on the live formulas: with two parameters to drop, the second one's
    // edits are worked out on the text that the first one left. These copies bring the text back
    // at the end, and the commands make the change when the group is done.
    const KeptFormula record(definition->getRecordSelection());
    const KeptFormula groupSelection(definition->getGroupSelection());
    const RDPromptingVarLinkObject* links = object.getLinks();

    // Deleting a parameter changes the list; take them all first.
    std::vector<RDPromptingVarFieldDefinition*> parameters;
    for (auto* parameter : definition->getFieldManager()->fields<RDPromptingVarFieldDefinition>())
        parameters.push_back(parameter);
    Status status = Status::ok;
    for (RDPromptingVarFieldDefinition* parameter : parameters) {
        if (rowUses(rows, object, *parameter))
            continue;
        const RDPromptingVarLinkItem* link = links ? links->findByParameter(*parameter) : nullptr;
        if (link)
            group.add(std::make_unique<RDRemoveSubreportLinkCommand>(*main, object, *parameter));
        if (!parameter->isMadeForLink())
            continue;
        // A parameter made for a link that is no longer there has no select field to look for.
        RDFieldDefinition* select = link ? link->getSelectField() : nullptr;
        bool recordRemoved = true;
        bool groupRemoved = true;
        auto recordEdits = std::make_unique<CSDeferredPrepareGroup>(subreport);
        auto groupEdits = std::make_unique<CSDeferredPrepareGroup>(subreport);
        status = removeLinkConditions(*subreport, record.formula, *parameter, select, *recordEdits, recordRemoved);
        if (succeeded(status))
            status =
                removeLinkConditions(*subreport, groupSelection.formula, *parameter, select, *groupEdits, groupRemoved);
        // Leaves the loop without returning, so that both formulas are still put back below.
        if (failed(status))
            break;
        // Formulas without a condition to remove add no empty group.
        for (auto* edits : {&recordEdits, &groupEdits})
            if (!(*edits)->children().empty())
                group.add(std::move(*edits));
        // The parameter stays if either formula still refers to it in another way. Its deletion
        // comes after the edits, so the conditions are gone by then.
        if (recordRemoved && groupRemoved)
            group.add(std::make_unique<RDDeleteParameterCommand>(*subreport, parameter->getStoredName()));
    }
    // Done on success and on failure alike, since building the commands must not leave the
    // formulas changed.
    record.restore(*definition);
    groupSelection.restore(*definition);
    return status;
}

Status buildLinksGroup(RDReportDocument& mainDocument, std::span<const std::unique_ptr<VLinkListItem>> rows,
                       std::span<RDSubreportObject* const> objects, std::unique_ptr<CSCommandGroup>& group)
{
    group = std::make_unique<CSDeferredPrepareGroup>(&mainDocument, SubreportLinkCommandText::changeSubreportLinks);
    // The rows come before the removals, because making their commands may give them new
    // parameters, which the removals must find in use.
    for (const auto& row : rows) {
        std::unique_ptr<RDSubreportLinkCommand> command;
        // A row whose parameter or formula edits fail gets no command; the others still do.
        if (succeeded(makeLinkCommandIfChanged(*row, command)) && command)
            group->add(std::move(command));
    }
    for (RDSubreportObject* object : objects)
        RETURN_IF_ERROR(addRemovalCommands(*object, rows, *group));
    // A null group tells the caller that nothing has changed.
    if (group->children().empty())
        group.reset();
    return Status::ok;
}

// Unlike buildLinksGroup, this makes a command for each row without comparing it with an existing
// link, and it looks for no parameters to remove.
Status buildInsertLinksGroup(RDReportDocument& mainDocument, std::span<const std::unique_ptr<VLinkListItem>> rows,
                             std::unique_ptr<CSCommandGroup>& group)
{
    group = std::make_unique<CSDeferredPrepareGroup>(&mainDocument, SubreportLinkCommandText::changeSubreportLinks);
    for (const auto& row : rows) {
        RDReportDocument* subreport = row->getLinkedDocument();
        std::unique_ptr<RDSubreportLinkCommand> command;
        // A row that has no subreport document, or whose command cannot be made, is passed over,
        // and the remaining rows are still linked.
        if (subreport && succeeded(makeLinkCommand(*row, *subreport, command)) && command)
            group->add(std::move(command));
    }
    if (group->children().empty())
        group.reset();
    return Status::ok;
}

} // namespace zentyr
