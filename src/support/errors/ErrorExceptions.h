// The bridge between statuses and exceptions. Failures travel as statuses; only std::bad_alloc, and a
// CSReturnException out of code that has no way to return one, are thrown, and a boundary turns both back.
#pragma once

#include "support/errors/ErrorChain.h"

#include <exception>
#include <utility>

namespace zentyr {

/// Carries an error chain.
class CSReturnException : public std::exception
{
public:
    explicit CSReturnException(CSErrorRef error) noexcept : m_error(std::move(error)) {}

    const CSErrorRef& error() const noexcept { return m_error; }
    const char* what() const noexcept override { return "CSReturnException"; }

private:
    CSErrorRef m_error;
};

/// Throws std::bad_alloc for a chain that contains memoryFull, a CSReturnException for any other, nothing for none.
void throwCurrentError();

/// Puts `code` on top of the chain and throws that.
void throwErrorCode(Status code);

/// Makes a caught exception the current error and gives its code. Only a null exception gives Status::ok.
Status setErrorFromException(const std::exception_ptr& exception = std::current_exception()) noexcept;

/// Runs work that returns a Status at a boundary that no exception may cross.
template <typename Work>
Status catchErrors(Work&& work) noexcept
{
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return setErrorFromException();
    }
}

} // namespace zentyr
