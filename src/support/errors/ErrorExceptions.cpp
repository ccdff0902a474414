#include "support/errors/ErrorExceptions.h"

#include <new>
#include <stdexcept>

namespace zentyr {

void throwCurrentError()
{
    const CSErrorRef error = getCurrentError();
    if (!error)
        return;
    if (error->hasCode(Status::memoryFull))
        throw std::bad_alloc();
    throw CSReturnException(error);
}

void throwErrorCode(Status code)
{
    setCurrentErrorCode(code);
    throwCurrentError();
}

Status setErrorFromException(const std::exception_ptr& exception) noexcept
{
    if (!exception)
        return setCurrentError(nullptr);

    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    } catch (const std::length_error&) {
        // A container was asked for more than any memory could hold.
        return reportError(Status::memoryFull);
    } catch (const CSReturnException& carrier) {
        return carrier.error() ? setCurrentError(carrier.error()) : reportError(Status::notSupported);
    } catch (...) {
        return reportError(Status::notSupported);
    }
}

} // namespace zentyr
