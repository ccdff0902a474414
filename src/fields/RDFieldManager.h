// The owner of all the field definitions of one report. The report definition owns it.
//
// Fields are made only here. Each `get` and `add` gives the equal field if there is one already, and gives it without a
// use: take one at once, since only that makes the field part of the report. After a failure the field is null.
// The bodies are in fields/manager/, a file for each concern. One thread only.
#pragma once

#include "fields/RDFieldManagerInterface.h"
#include "fields/RDFormulaFieldDefinitionBase.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace zentyr {

class CSFileBase;
class RDReportAlert;
class RDRunningTotalCondition;
struct DatabaseColumn;
struct ParameterOptions;

class RDOlapCubeInfo;
class RDOlapDimensionFieldDefinition;
class RDOlapGenerationFieldDefinition;
class RDOlapGridSummaryFieldDefinition;

class RDFieldManager final : public RDFieldManagerInterface
{
    DECLARE_PERSISTENT_CLASS(RDFieldManager, RDFieldManagerInterface)

public:
    /// Empty. A new report calls createSpecialVarFields next, and one that is being loaded readRecords.
    explicit RDFieldManager(FieldHost* host = nullptr) : RDFieldManagerInterface(host) {}
    /// Fields that are still in use are removed too, and their dependents told.
    ~RDFieldManager() override;

    // What fields ask of their owner

    bool isInStructureChange() const { return m_isClosing || (getHost() && getHost()->isInStructureChange()); }
    FLFormulaInterface* getFormulaInterface() const { return getHost() ? getHost()->getFormulaInterface() : nullptr; }
    void sendHint(FieldHint hint, RDFieldDefinition* field = nullptr);
    /// Keeps the lookups right.
    void onNameChanged(RDFieldDefinition& field);
    std::uint32_t takeOrdinal() { return m_ordinalLimit++; }
    std::uint32_t getOrdinalLimit() const { return m_ordinalLimit; }

    // Finding and making

    /// `name` has the prefix of its kind. Only the name of a database field can fail.
    Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field);
    RDFormulaFieldDefinition* findFormulaField(std::wstring_view name) const override;
    RDDatabaseFieldDefinition* findDatabaseFieldByName(std::wstring_view qualifiedName) const override;

    /// Both ask the database for a column that has no field yet; FieldError::notInDatabase when it has none.
    Status findDatabaseField(std::wstring_view qualifiedName, RDDatabaseFieldDefinition*& field);
    Status getDatabaseField(std::wstring_view fieldName, std::wstring_view tableName,
                            RDDatabaseFieldDefinition*& field);
    RDDatabaseFieldDefinition& getDatabaseFieldForColumn(const DatabaseColumn& column);

    /// Only a named formula is looked for: one of any other kind is always new.
    RDFormulaFieldDefinition& addFormulaField(std::wstring_view name, const FormulaRole& role = {});
    RDCustomFunctionFieldDefinition& addCustomFunction(std::wstring_view name);
    /// An existing parameter is given the options.
    Status addPromptingVarField(std::wstring_view name, const ParameterOptions& options,
                                RDPromptingVarFieldDefinition*& field);
    RDSQLExpressionFieldDefinition& addSQLExpressionField(std::wstring_view name);
    /// `total` has no place.
    Status addRunningTotalField(std::wstring_view name, const SummaryKey& total, RDRunningTotalCondition* reset,
                                RDRunningTotalCondition* evaluate, RDRunningTotalFieldDefinition*& field);

    Status getSpecialVarField(SpecialVarType type, RDSpecialVarFieldDefinition*& field);
    /// Those that are missing, in the order that gives each its fixed index.
    Status createSpecialVarFields();
    RDGroupNameFieldDefinition& getGroupNameField(GroupNameKind kind, std::uint16_t groupIndex);

    // The fields of OLAP grids (fields/manager/OlapFields.cpp)

    /// The field of a cube's dimension, found by the cube and its unique name (by its name when it has none).
    RDOlapDimensionFieldDefinition& getOlapDimensionField(RDOlapCubeInfo* cube, std::wstring_view name,
                                                          const std::optional<std::wstring>& uniqueName);
    RDOlapGenerationFieldDefinition& getOlapGenerationField(RDOlapDimensionFieldDefinition& dimension,
                                                            std::int16_t generation);
    /// The one field of the value of an OLAP grid's cell.
    RDOlapGridSummaryFieldDefinition& getOlapGridSummaryField();
    /// By which records name a dimension field: its place in the list, or the count when it is not there.
    std::size_t indexOfOlapDimensionField(const RDOlapDimensionFieldDefinition* field) const;
    RDOlapDimensionFieldDefinition* olapDimensionFieldAt(std::size_t index) const;

    /// For a group, the report or a cross-tab, as the key says.
    Status getSummaryField(const SummaryKey& key, RDSummaryFieldDefinition*& field);
    /// The same summary of another field; null stands for its own.
    Status getSummaryFieldLike(const RDSummaryFieldDefinition& summary, RDFieldDefinition* summarizedField,
                               RDSummaryFieldDefinition*& field);
    Status getSummaryFieldForPair(const RDSummaryFieldDefinition& summary, RDAreaPair& areaPair,
                                  RDSummaryFieldDefinition*& field);

    /// Appends a field that was made elsewhere to the list of its kind, without looking for an equal one.
    template <typename Field>
    Field& adoptField(std::unique_ptr<Field> field)
    {
        return static_cast<Field&>(adopt(std::move(field)));
    }
    /// Marks a formula that its object makes from what it holds, and makes again after reading
    /// (RDFormulaFieldDefinition
    /// ::isGenerated). Such formulas stand after all others in the list, so that the others keep the places by which a
    /// file, which holds none of them, names the formulas.
    void markAsGenerated(RDFormulaFieldDefinition& formula);

    /// Status::ok, or one of CustomFunctionError.
    Status checkCustomFunctionName(std::wstring_view name) const;

    // Removing. A field that is in no list is left alone.

    /// Tells the dependents, and destroys the field even if it is in use.
    void removeField(RDFieldDefinition& field);
    /// Takes the field out of its list, and leaves it to the caller.
    std::unique_ptr<RDFieldDefinition> takeField(RDFieldDefinition& field);
    /// Puts a field at a place among those of its kind, which saved references count: where undo makes a removed
    /// field again, it goes back where it was. A place past the end is the end.
    void moveFieldInKind(RDFieldDefinition& field, std::uint16_t index);
    /// Removes the summaries that have lost their place or their field and the formatting formulas that nothing wants,
    /// and lets unused SQL expressions give back their database fields.
    void purgeUnusedFields();
    /// Whether there were any.
    bool removeUnusedRecordSelectionFormulas();

    // Bulk work. Each is switched on around it, and off again afterwards.

    /// Makes findFormulaField a binary search that passes over formatting formulas. The index holds its formulas.
    void buildFormulaNameIndex();
    void dropFormulaNameIndex();
    void setNameCaching(bool caching);
    bool isNameCaching() const { return m_isNameCaching; }

    // The order of the parameters, which is the order of prompting

    bool sortsParametersByName() const { return m_sortsParametersByName; }
    void setSortsParametersByName(bool sorts) { m_sortsParametersByName = sorts; }
    /// Sorts the list for good, if the manager is set to.
    void sortParameters();

    // Renaming. These rewrite formula texts; the caller gives the field, table or alert its new name.

    /// With FieldKind::database the names are those of a table, whose fields follow.
    void renameFieldReferences(std::wstring_view oldName, std::wstring_view newName, FieldKind kind);
    void renameCustomFunction(std::wstring_view newName, RDCustomFunctionFieldDefinition& function);
    void renameAlertReferences(std::wstring_view newName, RDReportAlert& alert);
    /// The name of a grid's row or column.
    void renameQuotedName(std::wstring_view newName, std::wstring_view oldName);
    /// Without `qualified`, the column is renamed in whichever table it is named with.
    void renameDatabaseFieldReferences(const ColumnRename& rename, bool qualified = true);

    // Following a change of the database

    /// Points the field of one column at another. False when the old column has no field. The formulas always follow a
    /// new name, and with `renameInReport` so do the texts that the report keeps itself.
    bool remapDatabaseField(const DatabaseColumn& oldColumn, const DatabaseColumn& newColumn,
                            bool renameInReport = true);
    /// Takes the column's field out of the report. False when it has none.
    bool removeDatabaseFieldForColumn(const DatabaseColumn& column);
    /// Brings the parameters of stored procedures and commands in line with the database.
    Status remapDatabaseFields(bool verifyLinksFirst = false);
    /// Unlinks the parameters whose linked field the database no longer has.
    void verifyLinkedFields();
    /// Takes, or gives back, a use of each database field that a parameter is linked to.
    void useLinkedFields(bool use);
    Status refreshRepositoryCustomFunctions();

    // References: a field by its kind and its index in kind. A null field can be written, and is read as null.

    /// noFieldIndex for a field that is in no list, and for a database field that is neither used nor held.
    std::uint16_t getFieldIndexInKind(const RDFieldDefinition& field);
    /// The same, but a special field that older versions lack stands in for one that they have.
    std::uint16_t getFieldIndexForSaving(const RDFieldDefinition& field);
    RDFieldDefinition* getNthFieldOfKind(FieldKind kind, std::uint16_t index) const;

    Status writeFieldDefinition(const RDFieldDefinition* field, CSRecordStream& stream);
    /// What writeFieldDefinition writes for null, which needs no report.
    static Status writeNoField(CSRecordStream& stream);
    Status readFieldRefEx(RDFieldDefinition*& field, CSRecordStream& stream) const;
    /// The field that a stored reference names: a database field by its name where the report has it, else by its
    /// kind and index. None is StreamError::badVersion; noFieldIndex is null.
    Status resolveFieldRef(const StoredFieldRef& reference, RDFieldDefinition*& field) const;
    /// The same into a slot. A field of another class is StreamError::badVersion.
    template <typename Field>
    Status readFieldRefEx(FieldRef<Field>& slot, CSRecordStream& stream) const
    {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(readFieldRefOfClass(field, stream, Field::classRecord));
        slot.set(static_cast<Field*>(field));
        return Status::ok;
    }
    static Status readPendingFieldRef(PendingFieldRefs& pending, CSRecordStream& stream, RDFieldDefinition& owner);
    Status resolvePendingFieldRefs(const PendingFieldRefs& pending) const;

    Status writeFieldRef(const RDFieldDefinition* field, CSArchive& archive);
    Status readFieldRefByIndex(RDFieldDefinition*& field, CSArchive& archive) const;
    Status writeFieldRefToFile(const RDFieldDefinition* field, CSFileBase& file);
    Status readFieldRefFromFile(RDFieldDefinition*& field, CSFileBase& file) const;

    /// Reads what a field's `store` wrote, and finds or makes that field. A summary is made for the group of `section`.
    Status readFieldDefinition(CSArchive& archive, RDFieldDefinition*& field, const RDSection* section = nullptr);

    // The manager as a whole

    Status writeRecords(CSRecordStream& stream) const override;
    /// The manager must be empty, and after a failure is fit only to be destroyed.
    Status readRecords(CSRecordStream& stream);
    /// Once the rest of the report is read: gives summaries their places and running totals their conditions.
    Status resolveAfterLoading();
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    RDFieldDefinition& adopt(std::unique_ptr<RDFieldDefinition> field);
    void enterInLookups(RDFieldDefinition& field);
    void removeFromLookups(const RDFieldDefinition& field);
    void traceFieldsInUse() const;

    Status readFieldRefOfClass(RDFieldDefinition*& field, CSRecordStream& stream, const RuntimeClass& required) const;
    Status readSpecialFields(CSRecordStream& stream, std::size_t count);

    std::unordered_map<const RDFieldDefinition*, std::unique_ptr<RDFieldDefinition>> m_ownedFields;
    std::unordered_map<std::wstring, RDDatabaseFieldDefinition*> m_databaseFieldsByName; ///< in lower case
    std::optional<std::vector<FieldHold>> m_formulaNameIndex;
    std::vector<FieldUse> m_linkedFieldUses;
    std::uint32_t m_ordinalLimit = 0;
    unsigned m_archiveDepth = 0; ///< of the fields within fields that readFieldDefinition is reading
    bool m_sortsParametersByName = false;
    bool m_isNameCaching = false;
    bool m_isClosing = false;
};

} // namespace zentyr
