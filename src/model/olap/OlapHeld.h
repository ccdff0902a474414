// A counted hold on an object that several parts of an OLAP grid share and that goes with its last holder: a member
// selection, held by the groups of one dimension and by slice conditions, or a level range, held by the groups of one
// dimension. The object keeps its own count (addHolder, release); the handle takes one count and gives it back.
//
//     OlapHeld<RDOlapDimensionSelection> held(selection);   // one more holder
//     held.reset();                                          // one fewer; the last deletes the selection
#pragma once

#include <utility>

namespace zentyr {

template <class Shared>
class OlapHeld
{
public:
    OlapHeld() = default;
    explicit OlapHeld(Shared* object) : m_object(object)
    {
        if (m_object)
            m_object->addHolder();
    }
    OlapHeld(const OlapHeld& other) : OlapHeld(other.m_object) {}
    OlapHeld(OlapHeld&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    OlapHeld& operator=(OlapHeld other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~OlapHeld() { reset(); }

    /// Holding the object already held changes no count.
    void reset(Shared* object = nullptr)
    {
        if (object == m_object)
            return;
        if (object)
            object->addHolder();
        if (Shared* old = std::exchange(m_object, object))
            old->release();
    }

    Shared* get() const { return m_object; }
    Shared* operator->() const { return m_object; }
    Shared& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    Shared* m_object = nullptr;
};

} // namespace zentyr
