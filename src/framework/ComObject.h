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

/// The id of the interface that an entry of an interface list stands for: the entry itself, or what a partial
/// implementation such as Dispatch<I> names as its `ImplementedInterface`.
template <class Entry>
const IID& interfaceIdOf()
{
    if constexpr (requires { typename Entry::ImplementedInterface; })
        return __uuidof(typename Entry::ImplementedInterface);
    else
        return __uuidof(Entry);
}

/// The first of an object's listed interfaces that answers to the id, or null.
template <class... Entries, class Object>
IUnknown* findInterfaceAmong(Object& object, REFIID interfaceId)
{
    IUnknown* found = nullptr;
    [[maybe_unused]] const auto consider = [&]<class Entry>(Entry& entry) {
        const bool asDispatch = std::derived_from<Entry, IDispatch> && interfaceId == __uuidof(IDispatch);
        if (!found && (asDispatch || interfaceId == interfaceIdOf<Entry>()))
            found = &entry;
    };
    (consider(static_cast<Entries&>(object)), ...);
    return found;
}

/// Answers a QueryInterface with the interface that was found, or with null.
inline HRESULT returnInterface(IUnknown* found, void** result)
{
    if (!result)
        return E_POINTER;
    *result = ComPtr<IUnknown>(found).detach();
    return found ? S_OK : E_NOINTERFACE;
}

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
        return returnInterface(interfaceId == __uuidof(IUnknown) ? identity() : findInterface(interfaceId), result);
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
        return findInterfaceAmong<Primary, Others...>(*this, interfaceId);
    }

private:
    std::atomic<ULONG> m_references = 1;
    ModuleLock m_moduleLock;
};

/// Makes an object and owns its one reference. A class whose count starts at zero says so with a member
/// `startsUnreferenced`. Throws std::bad_alloc.
template <class T, class... Arguments>
ComPtr<T> makeComObject(Arguments&&... arguments)
{
    T* object = new T(std::forward<Arguments>(arguments)...);
    if constexpr (requires { T::startsUnreferenced; })
        return ComPtr<T>(object);
    else
        return ComPtr<T>::adopt(object);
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
