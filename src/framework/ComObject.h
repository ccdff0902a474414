// ComObject implements IUnknown for a class and the interfaces that it lists. Its references own it.
//
//     class Connection final : public ComObject<IConnection, IPersistStream> { ... };
//     ComPtr<Connection> connection = makeComObject<Connection>(name);
#pragma once

#include "framework/ComPtr.h"
#include "framework/ModuleLock.h"

#include <atomic>
#include <concepts>
#include <new>
#include <utility>

namespace zentyr {

/// Each interface needs a `__uuidof`: generated headers have one, hand-written ones use __CRT_UUID_DECL. The first is
/// the object's identity. IDispatch is answered by the first interface that derives from it; for any other base
/// interface, override `findInterface`. An object keeps the module loaded while it lives.
template <class Primary, class... Others>
class ComObject : public Primary, public Others...
{
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        if (!result)
            return E_POINTER;
        IUnknown* found = interfaceId == __uuidof(IUnknown) ? identity() : findInterface(interfaceId);
        *result = found;
        if (!found)
            return E_NOINTERFACE;
        found->AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG remaining = --m_references;
        if (remaining == 0) {
            // A destructor that lends the object out must not bring the count to zero again.
            m_references = 1;
            delete this;
        }
        return remaining;
    }

    IUnknown* identity() { return static_cast<Primary*>(this); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

    /// The interface with this id, or null. Adds no reference.
    virtual IUnknown* findInterface(REFIID interfaceId)
    {
        IUnknown* found = match<Primary>(interfaceId);
        ((found = found ? found : match<Others>(interfaceId)), ...);
        return found;
    }

private:
    template <class Interface>
    IUnknown* match(REFIID interfaceId)
    {
        const bool asDispatch = std::derived_from<Interface, IDispatch> && interfaceId == __uuidof(IDispatch);
        return asDispatch || interfaceId == __uuidof(Interface) ? static_cast<Interface*>(this) : nullptr;
    }

    std::atomic<ULONG> m_references = 1;
    ModuleLock m_moduleLock;
};

/// Makes an object, whose count starts at one, and owns that reference. Throws std::bad_alloc.
template <class T, class... Arguments>
ComPtr<T> makeComObject(Arguments&&... arguments)
{
    return ComPtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

/// Runs the body of a COM method so that no exception leaves it.
template <std::invocable Body>
HRESULT comBoundary(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace zentyr
