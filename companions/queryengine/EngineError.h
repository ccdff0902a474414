// Inside the engine a failure travels as an EngineError. Every method of the interface runs its body through `guarded`,
// which turns it into an HRESULT and the thread's error information.
#pragma once

#include "framework/ComObject.h"
#include "interfaces/QueryEngineTypes.h"

#include <string>

namespace zentyr::qe {

struct EngineError
{
    HRESULT result;
    std::wstring description;
};

/// Makes the error the thread's error information, and gives its result.
HRESULT publish(const EngineError& error);

template <class Body>
HRESULT guarded(Body&& body) noexcept
{
    return comBoundary([&] {
        try {
            body();
            return S_OK;
        } catch (const EngineError& error) {
            return publish(error);
        }
    });
}

/// The body of a method that hands out the object which `make` gives.
template <class Interface, class Make>
HRESULT handOut(Interface** result, Make&& make) noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    return guarded([&] { *result = make().detach(); });
}

/// The engine's object behind an interface that a caller passed.
template <class Class, class Interface>
Class& own(Interface* object)
{
    auto* found = dynamic_cast<Class*>(object);
    if (!found)
        throw EngineError{E_INVALIDARG, L"An object is missing, or is not of the kind that the query engine needs."};
    return *found;
}

/// A name as it stands in a message.
inline std::wstring inQuotes(std::wstring_view name)
{
    return L'\'' + std::wstring(name) + L'\'';
}

} // namespace zentyr::qe
