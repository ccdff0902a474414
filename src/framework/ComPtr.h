// ComPtr owns one reference to a COM object.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <concepts>
#include <cstddef>
#include <utility>

/// Returns from the enclosing function with the HRESULT of the expression if it is a failure.
#define RETURN_IF_FAILED(...)                                                                                          \
    do {                                                                                                               \
        if (const HRESULT hresult_ = (__VA_ARGS__); FAILED(hresult_))                                                  \
            return hresult_;                                                                                           \
    } while (false)

namespace zentyr {

/// `T` is a COM interface, or any class with AddRef and Release.
///
///     ComPtr<IStream> stream;
///     RETURN_IF_FAILED(storage.OpenStream(name, nullptr, mode, 0, stream.put()));
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}

    /// Shares the object, adding a reference. Use `adopt` for a reference that the caller already owns.
    ComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(other.detach()) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    ComPtr(const ComPtr<U>& other) : ComPtr(other.get())
    {}

    template <class U>
        requires std::convertible_to<U*, T*>
    ComPtr(ComPtr<U>&& other) noexcept : m_object(other.detach())
    {}

    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    /// Takes over a reference that the caller owns.
    static ComPtr adopt(T* object)
    {
        ComPtr owner;
        owner.m_object = object;
        return owner;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void reset()
    {
        // Emptied first: the object's destructor may come back to this pointer's owner.
        if (T* object = detach())
            object->Release();
    }

    /// Gives the reference away, as to an out-argument.
    [[nodiscard]] T* detach() { return std::exchange(m_object, nullptr); }

    /// Empties the pointer and lends its address to an out-argument.
    T** put()
    {
        reset();
        return &m_object;
    }

    void** putVoid() { return reinterpret_cast<void**>(put()); }

    /// Another interface of the object; empty if it has none, or if this pointer is empty.
    template <class U>
    ComPtr<U> as() const
    {
        ComPtr<U> other;
        if (m_object && FAILED(m_object->QueryInterface(__uuidof(U), other.putVoid())))
            return nullptr;
        return other;
    }

    /// Hands a new reference (or null) to an out-argument.
    template <class U>
        requires std::convertible_to<T*, U*>
    HRESULT copyTo(U** result) const
    {
        if (!result)
            return E_POINTER;
        *result = ComPtr(*this).detach();
        return S_OK;
    }

    /// Creates an object of a registered class.
    HRESULT createInstance(REFCLSID classId, DWORD context = CLSCTX_INPROC_SERVER)
    {
        return CoCreateInstance(classId, nullptr, context, __uuidof(T), putVoid());
    }

    friend bool operator==(const ComPtr& left, const ComPtr& right) { return left.m_object == right.m_object; }
    friend bool operator==(const ComPtr& left, const T* right) { return left.m_object == right; }
    friend bool operator==(const ComPtr& left, std::nullptr_t) { return left.m_object == nullptr; }

private:
    T* m_object = nullptr;
};

/// The interface `T` of an object; empty if it has none, or if there is no object.
template <class T>
ComPtr<T> queryInterface(IUnknown* object)
{
    ComPtr<T> result;
    if (object && FAILED(object->QueryInterface(__uuidof(T), result.putVoid())))
        return nullptr;
    return result;
}

/// Whether two interface pointers belong to one object.
inline bool isSameObject(IUnknown* left, IUnknown* right)
{
    return left == right || queryInterface<IUnknown>(left) == queryInterface<IUnknown>(right);
}

} // namespace zentyr
