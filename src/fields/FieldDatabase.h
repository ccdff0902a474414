// What fields need to know of a report's database. The report's database definition implements it.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/ParameterOptions.h"
#include "fields/values/ValueBytes.h"
#include "framework/ComPtr.h"
#include "interfaces/QueryEngineSchema.h"
#include "support/Status.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDPromptingVarFieldDefinition;

/// A column as the report sees it. The facts are copies, so that asking for them never calls the query engine.
struct DatabaseColumn
{
    std::wstring tableName = {}; ///< the alias
    std::wstring name = {};
    ValueType valueType = ValueType::string; ///< after the report's conversion of date-times
    std::int32_t length = maxStringBytes;
    std::wstring description = {};
    bool isKnownBeforeReading = false;
    bool canBeSelectedOnServer = true;
    ComPtr<IQEField> object = nullptr;

    std::wstring qualifiedName() const { return tableName.empty() ? name : tableName + L'.' + name; }
    /// The name (qualified when asked), its description, or both as "name [description]", as the database options
    /// say the fields are captioned; with `forceBoth` both whenever there is a description.
    std::wstring describedName(bool qualified, bool forceBoth = false) const;
};

struct DatabaseTable
{
    std::wstring name;
    std::wstring displayName;
    std::vector<DatabaseColumn> columns;
};

/// How the database would have a parameter's values asked for, in the report's terms: what a parameter field made
/// for it takes over.
struct DatabasePrompting
{
    DiscreteOrRangeKind kind = DiscreteOrRangeKind::discrete;
    bool isPlacedInGroup = false;
    std::uint16_t groupNumber = 0;
    bool isGroupExclusive = true;
    /// The database's mode of the parameter, 0 to 2; none for another number.
    std::optional<std::int32_t> mode = 0;
    /// Enabled only when the database gives both ends.
    ParameterLimits limits = {};
    std::wstring editMask = {};
    bool disallowsEditing = false;
    PickListOrder sortOrder = PickListOrder::none;
    bool sortsOnDescription = false;
    bool showsDescriptionOnly = false;

    bool operator==(const DatabasePrompting&) const = default;
};

/// An input parameter of a stored procedure or of a command.
struct DatabaseParameter
{
    std::wstring name = {};
    std::wstring prompt = {};
    ValueType valueType = ValueType::string;
    bool allowsNull = true;
    bool allowsMultipleValues = false;
    ValueBytes defaultValue = {};
    /// The connection's property "VendorType", or else its "ServerType".
    std::wstring vendor = {};
    DatabasePrompting prompting = {};
};

/// Gives a parameter field the way of asking that the database describes, in the order that the field's own rules
/// need: the limits before the edit mask, which ends them for a text.
void applyDatabasePrompting(RDPromptingVarFieldDefinition& field, const DatabasePrompting& prompting);

class FieldDatabase
{
public:
    // Columns

    /// `qualifiedName` is "table.column". FieldError::columnNotFound when there is none.
    virtual Status findColumn(std::wstring_view qualifiedName, DatabaseColumn& column) = 0;
    /// Takes the facts afresh from the column's object.
    virtual void refreshColumn(DatabaseColumn& column) = 0;
    /// Sorted by name when the user's options say so.
    virtual Status listTables(std::vector<DatabaseTable>& tables) = 0;

    /// How a database field's record names its column: by a 32-bit id, or in a converted report by name. The readers
    /// are given the column with the type and the length that the field had, in case its table lacks it.
    virtual Status writeColumnReference(CSRecordStream& stream, const DatabaseColumn& column) = 0;
    virtual Status readColumnReference(CSRecordStream& stream, DatabaseColumn& column) = 0;
    virtual Status readColumnReference(CSArchive& archive, DatabaseColumn& column) = 0;

    /// Has the database check an SQL expression that names these fields, and gives the type and the length of its
    /// result.
    virtual Status getSQLExpressionType(std::wstring_view text, std::span<RDFieldDefinition* const> fields,
                                        ValueType& type, std::int32_t& length) = 0;

    // Parameters

    virtual Status listProcedureParameters(std::vector<DatabaseParameter>& parameters) = 0;
    virtual Status listCommandParameters(std::vector<DatabaseParameter>& parameters) = 0;
    /// Hands over, in order, the parameter fields that were made while the data source changed; then null.
    virtual std::unique_ptr<RDFieldDefinition> takePendingParameter() = 0;
    /// The report has such a parameter already; `pending` is about to be destroyed.
    virtual void replacePendingParameter(const RDPromptingVarFieldDefinition& pending,
                                         RDPromptingVarFieldDefinition& existing) = 0;

protected:
    ~FieldDatabase() = default;
};

} // namespace zentyr
