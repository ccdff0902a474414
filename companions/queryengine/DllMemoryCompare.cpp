// The module's own memcmp, which SQLite calls for every comparison of its sorts: ordering by sort keys compares two
// BLOBs whose first tens of bytes are mostly alike. The C library of some platforms compares a byte a step, a few
// instructions a byte; this compares eight bytes a step, and ranks the first unequal word by its bytes in order.
// Being part of the module, not of its archive, it is what the module's own code and the SQLite that it links call.
#include <cstddef>
#include <cstdint>

namespace {

/// The word of eight bytes at `bytes`, with its first byte the most significant, so that words order as their bytes.
std::uint64_t wordInOrderAt(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    __builtin_memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
}

} // namespace

extern "C" int __cdecl memcmp(const void* first, const void* second, std::size_t count)
{
    const auto* left = static_cast<const unsigned char*>(first);
    const auto* right = static_cast<const unsigned char*>(second);
    for (; count >= sizeof(std::uint64_t); count -= sizeof(std::uint64_t)) {
        const std::uint64_t a = wordInOrderAt(left);
        const std::uint64_t b = wordInOrderAt(right);
        if (a != b)
            return a < b ? -1 : 1;
        left += sizeof(std::uint64_t);
        right += sizeof(std::uint64_t);
    }
    for (; count != 0; --count, ++left, ++right) {
        if (*left != *right)
            return *left < *right ? -1 : 1;
    }
    return 0;
}
