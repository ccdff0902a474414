// The fields that a database works out: SQL expressions and summaries.
#pragma once

#include "companions/queryengine/objects/DescribedField.h"
#include "companions/queryengine/sql/Term.h"

namespace zentyr::qe {

class Expression final : public ComputedField<IQEExpression>, public TermSource
{
public:
    Expression(Column column, std::wstring_view text, std::span<IQETable* const> reportTables);

    const wchar_t* text() override { return m_text.c_str(); }
    HRESULT addDependency(IQEField* field) override;
    HRESULT check() override;

    /// Asks the database for the type, if that is not known yet.
    Term term() override;

private:
    Term termAsItIs() const;
    void askDatabase();

    std::wstring m_text;
    std::vector<ComPtr<IQETable>> m_tables;

    /// Whose database evaluates a text that uses no table.
    ComPtr<IQETable> m_firstTable;
};

class Summary final : public ComputedField<IQESummary>, public TermSource
{
public:
    Summary(QESummaryOperation operation, IQEField* field);

    QESummaryOperation operation() override { return m_operation; }
    IQEField* summarizedField() override { return m_field.get(); }
    Term term() override;

private:
    QESummaryOperation m_operation;
    ComPtr<IQEField> m_field;
};

} // namespace zentyr::qe
