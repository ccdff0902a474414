// A map from texts to objects that it owns, which also lists the objects in an order that its owner chooses.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// `Less` says whether its first value stands before its second. Equal values keep the order in which they came.
template <typename Value, typename Less = std::less<Value>>
class CSOrderedMap
{
public:
    explicit CSOrderedMap(Less less = {}) : m_less(std::move(less)) {}

    Value* find(std::wstring_view key) const
    {
        const auto found = m_byKey.find(key);
        return found == m_byKey.end() ? nullptr : found->second.get();
    }

    /// Destroys the value that the key had before.
    Value& setAtOrdered(std::wstring key, std::unique_ptr<Value> value)
    {
        m_ordered.reserve(m_ordered.size() + 1); // Nothing can fail once the map has changed.
        std::unique_ptr<Value>& slot = m_byKey[std::move(key)];
        std::erase(m_ordered, slot.get());
        slot = std::move(value);
        const auto follower = std::ranges::find_if(m_ordered, [&](Value* listed) { return m_less(*slot, *listed); });
        return **m_ordered.insert(follower, slot.get());
    }

    /// Gives the key's value to the caller; null when it has none.
    std::unique_ptr<Value> removeKey(std::wstring_view key)
    {
        const auto found = m_byKey.find(key);
        if (found == m_byKey.end())
            return nullptr;
        std::erase(m_ordered, found->second.get());
        return std::move(m_byKey.extract(found).mapped());
    }

    void removeAll()
    {
        m_ordered.clear();
        m_byKey.clear();
    }

    std::span<Value* const> values() const { return m_ordered; }

private:
    std::map<std::wstring, std::unique_ptr<Value>, std::less<>> m_byKey;
    std::vector<Value*> m_ordered;
    Less m_less;
};

} // namespace zentyr
