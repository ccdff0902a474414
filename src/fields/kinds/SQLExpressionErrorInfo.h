// The error of an SQL expression field whose expression the database refused: which field, and where in its text the
// fault lies, so that the expression's editor can mark the range and name the field. The field's verification raises
// it; the editor finds it in the thread's error chain and shows it.
//
//     const Status status = expression.verify();           // FieldError::badSqlExpression, with the field
//     if (const auto* error = findSQLExpressionError(getCurrentError())) mark(error->start(), error->end());
//     showSQLExpressionErrors(getCurrentError(), window, &expression);
#pragma once

#include "support/errors/CSErrorInfo.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zentyr {

class RDSQLExpressionFieldDefinition;

class SQLExpressionErrorInfo final : public CSErrorInfo
{
public:
    SQLExpressionErrorInfo(Status code, CSErrorRef cause, std::wstring insertText,
                           const RDSQLExpressionFieldDefinition* field, std::int32_t start, std::int32_t end) noexcept
        : CSErrorInfo(code, std::move(cause), std::move(insertText)), m_field(field), m_start(start), m_end(end)
    {}

    /// Not owned: the field may have gone since.
    const RDSQLExpressionFieldDefinition* field() const { return m_field; }
    /// The faulty range of the expression's text; both negative when the fault has no place.
    std::int32_t start() const { return m_start; }
    std::int32_t end() const { return m_end; }

private:
    const RDSQLExpressionFieldDefinition* m_field;
    std::int32_t m_start;
    std::int32_t m_end;
};

/// Makes the error the thread's current one, on top of `cause` (none for Status::ok), and gives `code`. Status::ok
/// makes nothing. Without memory the cause, or "Memory full.", stands in for it.
Status raiseSQLExpressionError(Status code, const RDSQLExpressionFieldDefinition* field, std::int32_t end,
                               std::int32_t start, Status cause, std::wstring_view insertText) noexcept;

/// The first error of the chain, from `chain` down its causes, that is an SQL expression's; null for none.
const SQLExpressionErrorInfo* findSQLExpressionError(const CSErrorRef& chain) noexcept;

/// Shows each error of the chain that is an SQL expression's and names `field`, one message box an error over
/// `owner`; with no field nothing is shown. The thread's current error is cleared in every case.
void showSQLExpressionErrors(const CSErrorRef& chain, HWND owner, const RDSQLExpressionFieldDefinition* field);

} // namespace zentyr
