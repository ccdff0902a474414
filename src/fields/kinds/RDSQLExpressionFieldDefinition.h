// A piece of SQL that the database evaluates for each record: {%Name}. Made by RDFieldManager::addSQLExpressionField.
//
// The report does not understand the text. It only finds the columns that the text names, and asks the database for the
// type of the result.
#pragma once

#include "fields/RDFieldDefinition.h"

#include <vector>

namespace zentyr {

class RDSQLExpressionFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDSQLExpressionFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::sqlExpression;

    explicit RDSQLExpressionFieldDefinition(RDFieldManager* owner = nullptr, std::wstring name = {})
        : RDFieldDefinition(fieldKind, owner, std::move(name))
    {}

    const std::wstring& getExpressionText() const { return m_text; }
    /// A new text is not verified, and sends Notice::formulaTextChanged with the address of the old one. A text that
    /// is not one expression is refused (checkText), and the old one kept.
    Status setExpressionText(std::wstring text);
    /// The query engine sets the text into the report's query as it stands, so a text that would end the expression or
    /// the statement before its own end would run SQL of its own. FieldError::badSqlExpression names where it ends.
    static Status checkText(std::wstring_view text);
    void setLength(std::int32_t length);
    /// What an earlier check gave, for an expression that is made again as it was.
    void setTypeAndLength(ValueType type, std::int32_t length);

    /// Whether the type, the length and the referenced fields are those of the text.
    bool isVerified() const { return m_isVerified; }
    /// Has the database check the text. The first use does this, as does a change in a referenced field; during a
    /// structure change nothing happens. After a failure the expression keeps what it had.
    Status verify();

    /// The database fields that the text names, each once. The expression has a use of them while it is in use.
    std::vector<RDFieldDefinition*> getReferencedFields() const;
    /// Does nothing to an unused expression, unless forced.
    void setReferencedFields(std::span<RDFieldDefinition* const> fields, bool force = false);
    /// Leaves the expression unverified.
    void releaseReferencedFields();

    EvaluationTime getEvaluationTime() const override { return EvaluationTime::whileReadingRecords; }
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status resolvePendingReferences(std::span<RDFieldDefinition* const> fields) override;
    Status store(CSArchive& archive) const override;

protected:
    void onFirstUse() override;
    void onLastUse() override { releaseReferencedFields(); }

private:
    std::wstring m_text;
    std::vector<FieldRef<>> m_referencedFields;
    bool m_isVerified = false;
};

} // namespace zentyr
