// Shared ownership for objects that count their own references, so that a plain pointer can be made an owner again.
//
// The counts are not atomic: such objects belong to one thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zentyr {

/// A base that gives a class the count. A new object has no references, and the last release destroys it.
class RefCounted
{
public:
    void addRef() const { ++m_referenceCount; }
    void release() const
    {
        if (--m_referenceCount == 0)
            delete this;
    }
    std::uint32_t getRefCount() const { return m_referenceCount; }

protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

private:
    mutable std::uint32_t m_referenceCount = 0;
};

/// Holds one reference of an object that has `addRef` and `release`.
template <typename Object>
class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Adds a reference of its own.
    explicit RefPtr(Object* object) : m_object(object)
    {
        if (m_object)
            m_object->addRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename Other>
        requires std::convertible_to<Other*, Object*>
    RefPtr(const RefPtr<Other>& other) : RefPtr(other.get())
    {}
    ~RefPtr()
    {
        if (m_object)
            m_object->release();
    }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void reset(Object* object = nullptr) { *this = RefPtr(object); }
    Object* get() const { return m_object; }
    Object* operator->() const { return m_object; }
    Object& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr&) const = default;

private:
    Object* m_object = nullptr;
};

template <typename Object, typename... Arguments>
RefPtr<Object> makeRef(Arguments&&... arguments)
{
    return RefPtr<Object>(new Object(std::forward<Arguments>(arguments)...));
}

} // namespace zentyr
