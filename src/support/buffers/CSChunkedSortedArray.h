// A sorted list that stays quick to insert into when it holds hundreds of thousands of items, as the lists behind
// distinct counts, medians and percentiles do. It is a row of bounded chunks, so an insertion moves one chunk at most.
//
// The list holds its items by value: a list of unique_ptr owns what they point to and destroys what it removes, and a
// list of plain pointers does not, and can be copied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace zentyr {

/// Orders sortable objects, given as themselves or through any kind of pointer.
struct SortableObjectOrder
{
    bool isLessThan(const auto& left, const auto& right) const { return objectOf(left).isLessThan(objectOf(right)); }
    bool isEqual(const auto& left, const auto& right) const { return objectOf(left).isEqual(objectOf(right)); }

private:
    static const auto& objectOf(const auto& item)
    {
        if constexpr (requires { *item; })
            return *item;
        else
            return item;
    }
};

/// Whether a sorted list takes an item that equals one it holds.
enum class EqualItems { allow, refuse };

/// `Order` has `isLessThan(a, b)` and `isEqual(a, b)`, for items and for whatever keys are looked up.
template <class Item, class Order = SortableObjectOrder>
class CSChunkedSortedArray
{
public:
    /// A chunk of this many items is split in half before it takes another.
    static constexpr std::size_t chunkLimit = 5064;

    explicit CSChunkedSortedArray(Order order = {}) : m_order(std::move(order)) {}

    std::size_t size() const { return m_chunks.empty() ? 0 : m_starts.back() + m_chunks.back().size(); }
    bool empty() const { return m_chunks.empty(); }

    /// Null past the end. A change to an item must keep its place in the order.
    const Item* getAt(std::size_t index) const { return index < size() ? &itemAt(locate(index)) : nullptr; }
    Item* getAt(std::size_t index) { return const_cast<Item*>(std::as_const(*this).getAt(index)); }

    /// The item that equals the key, or null. `index` receives its position, or the position where the key belongs.
    const Item* find(const auto& key, std::size_t& index) const
    {
        const auto [place, found] = search(key);
        index = empty() ? 0 : m_starts[place.chunk] + place.offset;
        return found ? &itemAt(place) : nullptr;
    }

    Item* find(const auto& key, std::size_t& index) { return const_cast<Item*>(std::as_const(*this).find(key, index)); }

    /// Inserts an item where it belongs, which is before an equal one. False if it is refused.
    bool insertSorted(Item item, EqualItems equalItems = EqualItems::allow)
    {
        const auto [place, found] = search(item);
        if (found && equalItems == EqualItems::refuse)
            return false;
        insert(place, std::move(item));
        return true;
    }

    /// Inserts an item at the position that `find` gave; past the end, appends it. False if it is out of order there.
    bool insertAt(Item item, std::size_t index)
    {
        index = std::min(index, size());
        if (index > 0 && m_order.isLessThan(item, *getAt(index - 1)))
            return false;
        if (index < size() && m_order.isLessThan(*getAt(index), item))
            return false;
        insert(empty() ? Place{} : locate(index), std::move(item));
        return true;
    }

    /// Removes an item and hands it over. The index must be below the size.
    Item takeAt(std::size_t index)
    {
        const Place place = locate(index);
        Chunk& chunk = m_chunks[place.chunk];
        Item item = std::move(chunk[place.offset]);
        chunk.erase(chunk.begin() + place.offset);
        for (std::size_t later = place.chunk + 1; later < m_starts.size(); ++later)
            --m_starts[later];
        if (chunk.empty()) {
            m_chunks.erase(m_chunks.begin() + place.chunk);
            m_starts.erase(m_starts.begin() + place.chunk);
        }
        return item;
    }

    /// Does nothing past the end.
    void removeAt(std::size_t index)
    {
        if (index < size())
            takeAt(index);
    }

    void removeAll()
    {
        m_chunks.clear();
        m_starts.clear();
    }

private:
    using Chunk = std::vector<Item>;

    struct Place
    {
        std::size_t chunk = 0;
        std::size_t offset = 0;
    };

    const Item& itemAt(Place place) const { return m_chunks[place.chunk][place.offset]; }

    /// The place of an index up to the size, in a list that is not empty.
    Place locate(std::size_t index) const
    {
        const std::size_t chunk = std::ranges::upper_bound(m_starts, index) - m_starts.begin() - 1;
        return {chunk, index - m_starts[chunk]};
    }

    /// The place of an equal item and true, or the place where the key belongs and false.
    std::pair<Place, bool> search(const auto& key) const
    {
        const auto isNotAfterKey = [&](const Item& item) { return !m_order.isLessThan(key, item); };
        const auto nextChunk =
            std::ranges::partition_point(m_chunks, [&](const Chunk& chunk) { return isNotAfterKey(chunk.front()); });
        if (nextChunk == m_chunks.begin())
            return {Place{}, false};

        const std::size_t chunkNumber = nextChunk - m_chunks.begin() - 1;
        const Chunk& chunk = m_chunks[chunkNumber];
        const std::size_t next = std::partition_point(chunk.begin() + 1, chunk.end(), isNotAfterKey) - chunk.begin();
        const bool found = m_order.isEqual(key, chunk[next - 1]);
        return {Place{chunkNumber, found ? next - 1 : next}, found};
    }

    void insert(Place place, Item item)
    {
        if (empty()) {
            Chunk first;
            first.push_back(std::move(item));
            m_starts.assign(1, 0);
            m_chunks.push_back(std::move(first));
            return;
        }
        if (m_chunks[place.chunk].size() >= chunkLimit)
            place = split(place);
        Chunk& chunk = m_chunks[place.chunk];
        chunk.insert(chunk.begin() + place.offset, std::move(item));
        for (std::size_t later = place.chunk + 1; later < m_starts.size(); ++later)
            ++m_starts[later];
    }

    /// Splits the chunk of a place, and tells where that place is afterwards.
    Place split(Place place)
    {
        constexpr std::size_t half = chunkLimit / 2;

        // Everything is allocated before an item moves, so that running out of memory loses none.
        Chunk upper;
        upper.reserve(half);
        m_chunks.reserve(m_chunks.size() + 1);
        m_starts.reserve(m_starts.size() + 1);

        Chunk& lower = m_chunks[place.chunk];
        std::move(lower.begin() + half, lower.end(), std::back_inserter(upper));
        lower.erase(lower.begin() + half, lower.end());
        lower.shrink_to_fit();
        m_chunks.insert(m_chunks.begin() + place.chunk + 1, std::move(upper));
        m_starts.insert(m_starts.begin() + place.chunk + 1, m_starts[place.chunk] + half);
        return place.offset < half ? place : Place{place.chunk + 1, place.offset - half};
    }

    /// None is empty.
    std::vector<Chunk> m_chunks;
    /// The index of the first item of each chunk.
    std::vector<std::size_t> m_starts;
    [[no_unique_address]] Order m_order;
};

} // namespace zentyr
