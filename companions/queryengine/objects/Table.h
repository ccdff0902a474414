// Table is a report's description of one table, view, stored procedure, command or data object.
#pragma once

#include "companions/queryengine/objects/Connection.h"
#include "companions/queryengine/objects/TableMembers.h"

namespace zentyr::qe {

class Table final : public ComObject<IQETable>
{
public:
    Table(Connection& connection, TableName location);

    const wchar_t* alias() override { return m_alias.c_str(); }
    HRESULT setAlias(std::wstring_view alias) override;
    const wchar_t* name() override { return m_location.name.c_str(); }
    const wchar_t* qualifiedName() override { return m_qualifiedName.c_str(); }
    std::size_t qualifierCount() override { return m_location.schema.empty() ? 0 : 1; }
    const wchar_t* qualifierAt(std::size_t index) override { return index == 0 ? m_location.schema.c_str() : L""; }
    const wchar_t* overriddenName() override { return m_overriddenName.c_str(); }
    HRESULT setOverriddenName(std::wstring_view name) override;
    const wchar_t* description() override { return m_location.description.c_str(); }
    HRESULT setDescription(std::wstring_view description) override;
    QETableKind kind() override { return m_location.kind; }
    IQEConnection* connection() override { return m_connection.get(); }
    HRESULT setConnection(IQEConnection* connection) override;
    bool needsConnection() override { return !m_readsDataObject; }
    std::size_t fieldCount() override { return m_fields.size(); }
    IQEField* fieldAt(std::size_t index) override { return index < m_fields.size() ? m_fields[index] : nullptr; }
    IQEField* findField(std::wstring_view name) override;
    HRESULT defineField(std::wstring_view name, std::wstring_view description, QEValueType type, std::int32_t length,
                        IQEField** field) override;
    const wchar_t* commandText() override { return m_commandText.c_str(); }
    HRESULT setCommandText(std::wstring_view text) override;
    HRESULT setCommandBytes(const VARIANT& bytes) override;
    std::size_t parameterCount() override { return m_parameters.size(); }
    IQEParameter* parameterAt(std::size_t index) override;
    IQEParameter* findParameter(std::wstring_view name) override;
    HRESULT defineParameter(const QEParameterDefinition& definition) override;
    HRESULT clone(IQETable** copy) override;
    HRESULT verify(QEVerify mode, QETableChanges& changes) override;
    const wchar_t* legacySecondText() override { return m_legacy.secondText.c_str(); }
    HRESULT setLegacySecondText(std::wstring_view text) override;
    const wchar_t* legacyLocation() override { return m_legacy.location.c_str(); }
    HRESULT setLegacyLocation(std::wstring_view location) override;
    std::span<const std::uint8_t> legacyDescription() override { return m_legacy.description; }
    HRESULT setLegacyDescription(std::span<const std::uint8_t> bytes) override;
    HRESULT addIndex(const QEIndex& index) override;
    std::size_t indexCount() override { return m_legacy.indexes.size(); }
    QEIndex indexAt(std::size_t index) override;
    const wchar_t* indexInUse() override { return m_legacy.indexInUse.c_str(); }
    HRESULT setIndexInUse(std::wstring_view name) override;

    // Describing:

    /// Reads the fields of a table that was just found, or the parameters of a stored procedure.
    void describeFirst();

    /// Makes it a table of a data object; without one, as a saved report has it.
    void readFrom(IUnknown* recordset);

    /// Each makes a member that the table owns, and lists a field unless it was dropped from the database.
    Field& addField(Column column, bool isListed = true);
    Parameter& addParameter(Column column, Parameter::Settings settings);

    /// With the dropped ones, which links and the report's fields may still hold.
    const std::vector<std::unique_ptr<Field>>& allFields() const { return m_allFields; }
    const std::vector<Field*>& fields() const { return m_fields; }
    const std::vector<Parameter*>& parameters() const { return m_parameters; }
    const TableName& location() const { return m_location; }

    // Reading:

    /// Throws when the connection is not open, or the data object is gone.
    std::shared_ptr<Database> database() const;

    bool sharesDatabaseWith(Table& other) const;

    /// Whether it is read by a statement of its own, and not by its name.
    bool hasOwnStatement() const;

    /// That statement. See Parameter::values for `values`.
    Statement ownStatement(const Dialect& dialect, const ParameterValues* values) const;

    /// Whether the dialect can take it as one table of a larger statement.
    bool fitsInFromClause(const Dialect& dialect) const;

private:
    void moveTo(TableName location);
    void updateFields(std::vector<Column> current, QETableChanges& changes);
    void updateParameters(const std::vector<ProcedureParameter>& current, QETableChanges& changes);
    void update(QETableChanges& changes);
    ComPtr<Table> copy() const;

    ComPtr<Connection> m_connection;
    TableName m_location;
    std::wstring m_qualifiedName;
    std::wstring m_alias;
    std::wstring m_overriddenName;
    std::wstring m_commandText;
    /// What an older report's conversion handed on.
    struct Legacy
    {
        std::wstring secondText;
        std::wstring location;
        std::vector<std::uint8_t> description;
        struct Index
        {
            std::wstring name;
            std::uint32_t keyCount = 0;
            std::array<std::uint16_t, 3> words = {};
        };
        std::vector<Index> indexes;
        std::wstring indexInUse;
    } m_legacy;
    bool m_readsDataObject = false;
    std::shared_ptr<Database> m_dataObject;

    // A member lives as long as the table, even when it is no longer listed.
    std::vector<std::unique_ptr<Field>> m_allFields;
    std::vector<std::unique_ptr<Parameter>> m_allParameters;
    std::vector<Field*> m_fields;
    std::vector<Parameter*> m_parameters;
};

} // namespace zentyr::qe
