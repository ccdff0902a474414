// The rows of the subreport links dialog and what they become: each row links a field of the containing report to a
// subreport, through a parameter of the subreport and optionally selecting on one of its fields. Nothing changes
// while the rows are edited; on OK they turn into one "Change Subreport Links" command group of Change Subreport Link
// commands, formula edits and parameter deletions, which the caller runs through the document's history.
#pragma once

#include "designer/links/RDSubreportLinkCommand.h"
#include "fields/FieldRef.h"
#include "fields/ValueType.h"
#include "support/commands/CSCommandGroup.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class RDPromptingVarFieldDefinition;
class RDPromptingVarLinkObject;
class RDReportDefinition;
class RDSubreportObject;

/// Whether a subreport field or parameter can take the value of a main field in the links dialog: the same type, or
/// both integers or numbers. A currency goes only with a currency.
constexpr bool areLinkTypesCompatible(ValueType main, ValueType other)
{
    const auto plainNumber = [](ValueType type) { return type >= ValueType::int8 && type <= ValueType::number; };
    return main == other || (plainNumber(main) && plainNumber(other));
}

/// One row: a main field and, for the subreport object (or the subreport being inserted), the parameter that takes
/// its value and the field selected on it. The row holds uses of its main and select fields.
class VLinkListItem final : public CSObject
{
    DECLARE_CLASS(VLinkListItem, CSObject)

public:
    VLinkListItem(RDReportDefinition& mainReport, RDSubreportObject* object, RDReportDocument* subreport,
                  RDFieldDefinition& mainField);

    RDReportDefinition& getMainReport() const { return *m_mainReport; }
    RDSubreportObject* getSubreportObject() const { return m_object; }
    /// The subreport being inserted, or null.
    RDReportDocument* getSubreportDocument() const { return m_subreport; }
    void setSubreportDocument(RDReportDocument* subreport) { m_subreport = subreport; }
    /// The new subreport's definition when there is one, else the object's.
    RDReportDefinition* getSubreportDefinition() const;
    /// The document whose links the row describes: the new one, or the object's.
    RDReportDocument* getLinkedDocument() const;

    RDFieldDefinition& getMainField() const { return *m_mainField.get(); }
    RDFieldDefinition* getSelectField() const { return m_selectField.get(); }
    void setSelectField(RDFieldDefinition* field) { m_selectField.set(field); }
    /// Null: one is made for the link when the rows are applied.
    RDPromptingVarFieldDefinition* getLinkParameter() const { return m_parameter; }
    void setLinkParameter(RDPromptingVarFieldDefinition* parameter) { m_parameter = parameter; }
    const std::wstring& getDisplayText() const { return m_displayText; }

private:
    RDReportDefinition* m_mainReport;
    RDSubreportObject* m_object;
    RDReportDocument* m_subreport;
    FieldRef<> m_mainField;
    FieldRef<> m_selectField;
    std::wstring m_displayText;
    RDPromptingVarFieldDefinition* m_parameter = nullptr;
};

/// A row by names, kept while the row's subreport does not exist yet. The parameter's name is empty when the row has
/// none or its parameter was made for the link, which is then made again for the new subreport.
struct VLinkSpec
{
    std::wstring mainField;
    std::wstring selectField;
    std::wstring parameter;

    bool operator==(const VLinkSpec&) const = default;
};

using LinkRows = std::vector<std::unique_ptr<VLinkListItem>>;

/// A field of the report of exactly that name, looked for as a database field, a summary, a parameter, a group name
/// and a formula, in that order. An empty name is found as no field.
bool findLinkField(const RDReportDefinition& report, const std::wstring& name, RDFieldDefinition*& field);

/// A row for every complete link of the objects, in their order, with the parameter found again by the link's key.
void rowsFromLinks(RDReportDefinition& mainReport, std::span<RDSubreportObject* const> objects, LinkRows& rows);

/// Adds a row for the main field to the rows of the object (or of the subreport being inserted), with the select
/// field that the user would be offered first: the first entry that begins with the main field's name, else the first
/// of a suiting type. Null, and no row, when the subreport already has a row of that name.
Status addLinkRow(RDReportDefinition& mainReport, RDSubreportObject* object, RDReportDocument* subreport,
                  RDFieldDefinition& mainField, LinkRows& rows, VLinkListItem*& added);

VLinkSpec toLinkSpec(const VLinkListItem& row);
/// Rows of the subreport being inserted; a spec of which a name is not found gives no row.
void rowsFromLinkSpecs(RDReportDefinition& mainReport, RDReportDocument& subreport, std::span<const VLinkSpec> specs,
                       LinkRows& rows);

/// An entry of a combo of the rows' fields: its text, and its field or none. A database column that the report does
/// not use yet has no field but its name (table alias, full stop, column), and its field is made when it is chosen.
struct LinkChoice
{
    std::wstring text;
    RDFieldDefinition* field = nullptr;
    std::wstring column = {};
    ValueType columnType = ValueType::string;

    bool carriesField() const { return field || !column.empty(); }
    ValueType valueType() const;

    bool operator==(const LinkChoice&) const = default;
};

/// The entries of the parameter combo for the row (or for no row), in the field manager's order: the subreport's
/// parameters that suit the row's main field and that `links` does not give to another main field, behind the proposal
/// "?Pm-" + the row's text of the parameter that would be made, unless an entry already begins with it. `selected`
/// is the row's parameter, or else the first entry; a row without a parameter takes that of the first entry that
/// begins with the proposal, so that an unlinked "Pm-" parameter with a counter is taken over.
std::vector<LinkChoice> linkParameterChoices(VLinkListItem* row, const RDReportDefinition& subreport,
                                             const RDPromptingVarLinkObject* links, std::size_t& selected);

/// The entries of the select-field combo: the subreport's fields as the designer's pickers list them, each heading as
/// "-----" + heading + "-----" without a field; with a row only the fields that suit its main field.
Status selectFieldChoices(const VLinkListItem* row, RDReportDefinition& subreport, std::vector<LinkChoice>& choices);
/// The first entry of the choices with a field that suits the main field, or null.
const LinkChoice* proposeSelectField(const RDFieldDefinition& mainField, std::span<const LinkChoice> choices);
/// The field of an entry, made when it is a column not in use yet; null for a heading.
Status fieldOfChoice(RDReportDefinition& subreport, const LinkChoice& choice, RDFieldDefinition*& field);

/// The Change Subreport Link command of the row for `subreport`, with the parameter made for it when the row has none
/// and the selection formula edits of a parameter made for a link. Null when no parameter can be made.
Status makeLinkCommand(VLinkListItem& row, RDReportDocument& subreport,
                       std::unique_ptr<RDSubreportLinkCommand>& command);
/// The same for a row of a placed subreport object, and null when the object already has that very link.
Status makeLinkCommandIfChanged(VLinkListItem& row, std::unique_ptr<RDSubreportLinkCommand>& command);

/// Adds to `group` what takes away the object's links that no row of `rows` keeps: the link itself, its conditions in
/// the selection formulas, and a parameter made for a link that nothing else uses.
Status addRemovalCommands(RDSubreportObject& object, std::span<const std::unique_ptr<VLinkListItem>> rows,
                          CSCommandGroup& group);

/// The "Change Subreport Links" group of the rows, for the objects given; null when nothing changes.
Status buildLinksGroup(RDReportDocument& mainDocument, std::span<const std::unique_ptr<VLinkListItem>> rows,
                       std::span<RDSubreportObject* const> objects, std::unique_ptr<CSCommandGroup>& group);
/// The group of the rows of a subreport being inserted: a command for every row; null when there are no rows.
Status buildInsertLinksGroup(RDReportDocument& mainDocument, std::span<const std::unique_ptr<VLinkListItem>> rows,
                             std::unique_ptr<CSCommandGroup>& group);

} // namespace zentyr
