// CSFileBuffer puts one window of memory in front of another file, so that small reads and writes, and short steps back
// and forth, cost no system calls. It does not own that file, the target, which must outlive it.
//
// Call `flush` or `close` after writing: the destructor writes the window out too, but cannot report a failure.
#pragma once

#include "support/files/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace zentyr {

class CSFileBuffer final : public CSFileBase
{
public:
    /// A whole number of cipher blocks, and small enough for 16-bit counts.
    static constexpr std::uint32_t defaultCapacity = 64512;

    /// Starts at the target's position. With a capacity of 0, transfers go straight to the target.
    explicit CSFileBuffer(CSFileBase* target, std::uint32_t capacity = defaultCapacity);
    ~CSFileBuffer() override;

    CSFileBase* getFile() const { return m_target; }

    /// Writes the window out and goes on at the position of another target, or with none.
    Status setFile(CSFileBase* target);

    /// Writes the window out, replaces it with an empty one and goes on at the target's position.
    Status resize(std::uint32_t capacity);

    /// Writes the window out if it holds anything new.
    Status flush();

    /// Copies bytes from this file's position to the other's; nothing moves where the other is this window.
    Status copyTo(CSFileBase& other, std::uint32_t count) override;

    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) override;
    [[gnu::always_inline]] Status write(const void* bytes, std::size_t count) override
    {
        // Most writes are a few bytes of a record that the window has room for: with a size that the caller knows,
        // they come to a store.
        if (count != 0 && m_offset <= m_plainEnd && count <= m_plainEnd - m_offset) {
            std::memcpy(m_window.get() + m_offset, bytes, count);
            m_offset += static_cast<std::uint32_t>(count);
            m_validLength = std::max(m_validLength, m_offset);
            m_dirty = true;
            return Status::ok;
        }
        return writeThroughWindows(bytes, count);
    }

    /// Writes over bytes already written at `position`, where all of them lie in the window; otherwise it changes
    /// nothing and answers false. The position does not move.
    bool overwriteInWindow(std::uint32_t position, const void* bytes, std::size_t count)
    {
        if (position < m_windowStart || position - m_windowStart > m_validLength ||
            count > m_validLength - (position - m_windowStart))
            return false;
        std::memcpy(m_window.get() + (position - m_windowStart), bytes, count);
        m_dirty = true;
        return true;
    }
    Status seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition) override;
    std::uint32_t getPosition() const override { return m_windowStart + m_offset; }
    std::uint32_t getLength() const override;

    /// Not implemented for a buffer.
    Status setLength(std::uint32_t length) override;

    /// Both give up the window and leave the target open.
    Status close() override { return resize(0); }
    void abort() override { ignoreStatus(close()); }

    bool lock() override { return m_target && m_target->lock(); }
    bool unlock() override { return m_target && m_target->unlock(); }

private:
    Status writeThroughWindows(const void* bytes, std::size_t count);
    void replaceWindow(std::uint32_t capacity);
    void placeWindow(std::uint32_t start);
    Status moveWindowTo(std::uint32_t position);
    Status readTarget(std::byte* buffer, std::uint32_t count, std::uint32_t& actual);
    std::uint32_t takeFromWindow(std::byte* buffer, std::uint32_t count);

    /// Windows are plain memory, so that one of the usual capacity can be kept for the next buffer.
    struct WindowMemory
    {
        void operator()(std::byte* window) const noexcept { ::operator delete(window); }
    };
    using Window = std::unique_ptr<std::byte[], WindowMemory>;
    static Window takeWindow(std::uint32_t capacity);
    static void giveBackWindow(Window window, std::uint32_t capacity);

    CSFileBase* m_target;
    Window m_window;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_windowStart = 0; ///< Where the window's first byte lies in the target.
    /// How far into the window a write may go without moving it: nowhere without a target, a window or a known
    /// start, and never past the longest file. placeWindow keeps it.
    std::uint32_t m_plainEnd = 0;
    std::uint32_t m_offset = 0; ///< The position within the window; never above m_validLength.
    std::uint32_t m_validLength = 0;
    bool m_dirty = false;
};

} // namespace zentyr
