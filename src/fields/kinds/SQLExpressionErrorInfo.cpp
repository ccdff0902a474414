/*
 * Builds, finds and shows the errors of refused SQL expressions in the thread's error chain.
 * Raising puts a new error on top of its cause, finding walks from a given error down its causes,
 * and showing walks the same way, but only for one field, and then clears the current error.
 */
#include "fields/kinds/SQLExpressionErrorInfo.h"

#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"

#include <new>

namespace zentyr {

// Takes `end` before `start`, while the error's constructor takes them the other way round; two
// swapped integers would compile unnoticed.
Status raiseSQLExpressionError(Status code, const RDSQLExpressionFieldDefinition* field, std::int32_t end,
                               std::int32_t start, Status cause, std::wstring_view insertText) noexcept
{
    if (succeeded(code))
        return code;
    const CSErrorRef causes = succeeded(cause) ? CSErrorRef() : setCurrentErrorCode(cause);
    try {
        ignoreStatus(setCurrentError(
            std::make_shared<const SQLExpressionErrorInfo>(code, causes, std::wstring(insertText), field, start, end)));
    } catch (const std::bad_alloc&) {
        // The cause stands in for the error, or without one the shared "Memory full." error does.
        if (causes)
            ignoreStatus(setCurrentError(causes));
        else
            static_cast<void>(setCurrentErrorCode(Status::memoryFull));
    }
    return code;
}

const SQLExpressionErrorInfo* findSQLExpressionError(const CSErrorRef& chain) noexcept
{
    for (const CSErrorInfo* error = chain.get(); error; error = error->cause().get()) {
        if (const auto* expression = dynamic_cast<const SQLExpressionErrorInfo*>(error))
            return expression;
    }
    return nullptr;
}

void showSQLExpressionErrors(const CSErrorRef& chain, HWND owner, const RDSQLExpressionFieldDefinition* field)
{
    // A null field starts the walk at null, so no box appears, yet the clearing below still runs.
    for (const CSErrorInfo* error = field ? chain.get() : nullptr; error; error = error->cause().get()) {
        const auto* expression = dynamic_cast<const SQLExpressionErrorInfo*>(error);
        if (!expression || expression->field() != field)
            continue;
        if (error->code() == Status::memoryFull)
            showMemoryMessageBox();
        else if (const std::wstring message = error->getMessage(); !message.empty())
            showMessageBox(owner, message, {}, MB_OK | MB_ICONEXCLAMATION);
    }
    clearCurrentError();
}

} // namespace zentyr
