// A column of one of the report's tables. The field manager makes one when the column is first asked for, and points it
// at another column when the data source changes.
#pragma once

#include "fields/FieldDatabase.h"
#include "fields/RDFieldDefinition.h"

namespace zentyr {

class RDDatabaseFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDDatabaseFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::database;

    RDDatabaseFieldDefinition() : RDFieldDefinition(fieldKind) {}
    RDDatabaseFieldDefinition(RDFieldManager* owner, DatabaseColumn column);

    const DatabaseColumn& getColumn() const { return m_column; }
    const std::wstring& getTableName() const { return m_column.tableName; }
    /// Whether a selection on the field can be handed to the database.
    bool getColumnCapability() const { return m_column.canBeSelectedOnServer; }

    /// Takes the column's name, type and length, and sends no notice.
    void setColumn(DatabaseColumn column);
    void setTableName(std::wstring name);
    Status refresh() override;

    EvaluationTime getEvaluationTime() const override;
    bool dependsOnSinglyUsedDatabaseField() const override { return getUseCount() < 2; }

    std::wstring getDisplayName(bool forceBoth = false) const override { return getDescribedName(true, forceBoth); }
    std::wstring getListName() const override { return getDescribedName(false, false); }
    std::wstring getDescription() const override { return m_column.description; }
    std::wstring getDescribedName(bool qualified, bool forceBoth) const override;
    std::wstring getHeading() const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    Status serialize(CSArchive& archive) override;

protected:
    std::wstring buildFullName() const override { return m_column.qualifiedName(); }

private:
    FieldDatabase* database() const;
    template <typename Stream>
    Status readColumn(Stream& stream);

    DatabaseColumn m_column;
    /// A file can ask that the field stay in use whatever refers to it.
    bool m_isKeptUsed = false;
};

} // namespace zentyr
