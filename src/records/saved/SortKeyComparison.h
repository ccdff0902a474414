// The comparison of two stored records by a list of sort keys, with what one comparison needs to hold: the values it
// read and, for the sort of a whole batch, the ranks of its texts, so that the report's text order is asked once for
// each distinct text and not for every pair.
#pragma once

#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSortKey.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zentyr {

/// A text key's slots in two records, where both records hold their texts there; both empty otherwise.
struct TextsInSlots
{
    std::span<const std::byte> first;
    std::span<const std::byte> second;
};

struct SortKeyComparison
{
    /// Orders the values of one key of two records, or is empty to compare them as typed values.
    using RankOrder = std::function<int(const StoredRecordPair& a, const StoredRecordPair& b)>;

    const SRSortKeyList& keys;
    LongKeyReader* longValues = nullptr;
    /// By key; may be shorter than the keys.
    const std::vector<RankOrder>* ranks = nullptr;
    /// The texts' keys that an order check holds from one comparison to the next; none to hold nothing.
    HeldTextKeys* held = nullptr;

    Status compare(const StoredRecordPair& a, const StoredRecordPair& b, std::size_t startKey,
                   RecordComparison& result) const;

private:
    struct ValueHold
    {
        /// A text that fits, taken up to its terminator, is copied here rather than into `longValue`, so that the
        /// order check of every record read allocates nothing.
        static constexpr std::size_t shortRoom = 256;

        bool present = false;
        const void* bytes = nullptr;
        std::vector<std::byte> longValue;
        alignas(std::uint64_t) std::array<std::byte, shortRoom> shortCopy;
    };

    Status valueOf(const SRSortKey& key, const StoredRecordPair& side, ValueHold& hold) const;
    /// The order of two present texts of the key by their sort keys, using and holding them as `held` allows; 0
    /// when the platform makes no key of either, for the whole comparison to decide.
    int orderOfHeldTexts(std::size_t index, const ValueHold& first, const ValueHold& second,
                         std::uint32_t previous) const;
    /// The same for texts that both records hold in their slots, read where they lie; `asked` tells whether the
    /// sort keys were asked for (not when the slots are empty: either text missing or kept outside its record).
    int orderOfTextsInPlace(std::size_t index, const TextsInSlots& texts, std::uint32_t previous, bool& asked) const;
    /// The order by the keys of the texts; `textOfSecond` gives the second text when its key is not held.
    template <typename TextOfSecond>
    int orderOfKeys(SortKeyCache& cache, std::size_t index, SortKeyCache::PackedText first, TextOfSecond&& textOfSecond,
                    std::uint32_t previous) const;
};

} // namespace zentyr
