// The evaluator's stack. Its slots never move, and keep the memory of their last value for the next one.
#pragma once

#include "formula/runtime/FLValue.h"

#include <span>
#include <vector>

namespace zentyr {

class FLValueStack
{
public:
    static constexpr std::size_t capacity = 8080;

    std::size_t size() const { return m_size; }

    /// A slot for the caller to overwrite; null when the stack is full.
    FLValue* push()
    {
        if (m_size == m_slots.size() && !grow())
            return nullptr;
        return &m_slots[m_size++];
    }
    void pop(std::size_t count = 1) { m_size -= count; }
    void truncate(std::size_t size) { m_size = size; }

    /// Depth 0 is the top.
    FLValue& peek(std::size_t depth = 0) { return m_slots[m_size - 1 - depth]; }
    /// The top `count` values, the deepest first.
    std::span<FLValue> top(std::size_t count) { return std::span(m_slots).subspan(m_size - count, count); }

private:
    bool grow()
    {
        if (m_size == capacity)
            return false;
        // Only the pages of the slots in use are ever touched.
        m_slots.reserve(capacity);
        m_slots.emplace_back();
        return true;
    }

    std::vector<FLValue> m_slots;
    std::size_t m_size = 0;
};

} // namespace zentyr
