// Catches overruns and uses after free, for which this target has no sanitizer.
#pragma once

#include <atomic>
#include <cstddef>

namespace zentyr::test {

/// While one of these lives, each `new` block ends at an unreadable page, and becomes unreadable itself when it is
/// deleted. It is slow: make it a member of the fixtures that exercise lifetimes or garbled input. Setting the
/// environment variable ZENTYR_GUARD_PAGES turns it on for every test.
class GuardPages
{
public:
    GuardPages();
    ~GuardPages();
    GuardPages(const GuardPages&) = delete;
    GuardPages& operator=(const GuardPages&) = delete;

    /// While one of these lives, blocks come from the ordinary heap again, and spend none of the arena: for work that
    /// a program does afresh each time it starts, on sound input, such as making the files that it then damages.
    /// Blocks are released the same way whichever way they came.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

    /// Called, in place of allocating, for each block of more than `bytes` that anything asks for. A program given
    /// hostile input names such a request a fault, since a size read from the input should have been checked.
    static void limitBlocks(std::size_t bytes, void (*onLarger)(std::size_t requested));

    /// How much of the address space set aside for blocks has been used. Addresses are never used twice, so a long
    /// run starts afresh before it runs out, after which blocks would no longer be guarded.
    static double arenaUsedFraction();

    /// Takes `length` bytes and the unreadable page after them from an arena of `size` bytes of which `used` are
    /// taken, and gives where they start; false, leaving `used` alone, when they do not fit.
    static bool takeArenaRange(std::atomic<std::size_t>& used, std::size_t size, std::size_t length,
                               std::size_t& offset);
};

} // namespace zentyr::test
