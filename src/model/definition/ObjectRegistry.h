// A list of objects that others own and that enter and leave it themselves, each at most once.
#pragma once

#include <algorithm>
#include <vector>

namespace zentyr {

template <typename Object>
class ObjectRegistry
{
public:
    void add(Object& object)
    {
        if (std::ranges::find(m_objects, &object) == m_objects.end())
            m_objects.push_back(&object);
    }

    void remove(const Object& object) { std::erase(m_objects, &object); }

    /// In the order of entering.
    const std::vector<Object*>& objects() const { return m_objects; }

    /// The first that passes the test, or null.
    template <typename Test>
    Object* find(Test test) const
    {
        const auto found = std::ranges::find_if(m_objects, [&](Object* object) { return test(*object); });
        return found != m_objects.end() ? *found : nullptr;
    }

private:
    std::vector<Object*> m_objects;
};

} // namespace zentyr
