#include "pages/formatted/PFSpareStorage.h"

#include "formats/valuetext/FormattedValueText.h"
#include "pages/formatted/PFFormattedReportObject.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <utility>

namespace zentyr {
namespace {

/// About two pages of a report of many narrow fields: the page being made, and the one being written.
constexpr std::size_t keptCount = 1024;
/// The few classes that ask for spare blocks, each of one size.
constexpr std::size_t shelfCount = 8;
/// A text that held a longer value gives its memory back to the heap rather than keep it.
constexpr std::size_t keptTextLength = 256;
/// A section of more objects than that gives its list's room back to the heap.
constexpr std::size_t keptListLength = 64;

/// A free block holds the next one of its shelf.
struct FreeBlock
{
    FreeBlock* next;
};

struct Shelf
{
    std::size_t size = 0;
    FreeBlock* first = nullptr;
    std::size_t count = 0;
};

class Store
{
public:
    constexpr Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store()
    {
        // What is given back while the module is being unloaded is freed at once.
        {
            const Locked locked(m_lock);
            m_closed = true;
        }
        freeAll();
    }

    std::shared_ptr<FormattedValueText> takeText()
    {
        std::shared_ptr<FormattedValueText> text;
        {
            const Locked locked(m_lock);
            if (m_textCount > 0)
                text = std::move(m_texts[--m_textCount]);
        }
        if (!text)
            return std::make_shared<FormattedValueText>();
        // As made: reset keeps what a continued fragment takes over, and the owner sets truncateAllowed.
        text->reset();
        text->linesBefore = 0;
        text->rotation = 0;
        text->truncateAllowed = false;
        return text;
    }

    void giveBack(std::shared_ptr<FormattedValueText>&& given)
    {
        std::shared_ptr<FormattedValueText> text = std::move(given);
        if (!text || text.use_count() != 1 || text->valueText.capacity() > keptTextLength)
            return;
        // Its font and colour would otherwise stay held until the text is taken again.
        text->setFontColour(nullptr);
        const Locked locked(m_lock);
        if (!m_closed && m_textCount < keptCount)
            m_texts[m_textCount++] = std::move(text);
    }

    PFSpareStorage::ObjectList takeObjectList()
    {
        const Locked locked(m_lock);
        return m_listCount > 0 ? std::move(m_lists[--m_listCount]) : PFSpareStorage::ObjectList();
    }

    void giveBack(PFSpareStorage::ObjectList&& given)
    {
        PFSpareStorage::ObjectList list = std::move(given);
        if (!list.empty() || list.capacity() == 0 || list.capacity() > keptListLength)
            return;
        const Locked locked(m_lock);
        if (!m_closed && m_listCount < keptCount)
            m_lists[m_listCount++] = std::move(list);
    }

    void* takeBlock(std::size_t size) noexcept
    {
        {
            const Locked locked(m_lock);
            if (Shelf* shelf = shelfOf(size); shelf && shelf->first) {
                FreeBlock* block = shelf->first;
                shelf->first = block->next;
                --shelf->count;
                return block;
            }
        }
        return ::operator new(size, std::nothrow);
    }

    void giveBackBlock(void* block, std::size_t size) noexcept
    {
        if (!block)
            return;
        if (size >= sizeof(FreeBlock)) {
            const Locked locked(m_lock);
            if (Shelf* shelf = m_closed ? nullptr : shelfOf(size); shelf && shelf->count < keptCount) {
                shelf->first = new (block) FreeBlock{shelf->first};
                ++shelf->count;
                return;
            }
        }
        ::operator delete(block);
    }

    void freeAll() noexcept
    {
        std::array<std::shared_ptr<FormattedValueText>, keptCount> texts;
        std::array<PFSpareStorage::ObjectList, keptCount> lists;
        std::array<FreeBlock*, shelfCount> blocks{};
        {
            const Locked locked(m_lock);
            for (std::size_t index = 0; index < m_textCount; ++index)
                texts[index] = std::move(m_texts[index]);
            m_textCount = 0;
            for (std::size_t index = 0; index < m_listCount; ++index)
                lists[index] = std::move(m_lists[index]);
            m_listCount = 0;
            for (std::size_t index = 0; index < shelfCount; ++index) {
                blocks[index] = std::exchange(m_shelves[index].first, nullptr);
                m_shelves[index].count = 0;
            }
        }
        for (FreeBlock* block : blocks)
            while (block)
                ::operator delete(std::exchange(block, block->next));
    }

private:
    /// Held for a few instructions at a time, and by one thread at a time in all but rare cases: a word that is
    /// taken in one step costs far less than the system's locks, which the store takes four times a field.
    class Locked
    {
    public:
        explicit Locked(std::atomic<bool>& lock) : m_held(lock)
        {
            int spins = 0;
            while (m_held.exchange(true, std::memory_order_acquire))
                while (m_held.load(std::memory_order_relaxed))
                    if (++spins < 64)
                        YieldProcessor();
                    else
                        SwitchToThread();
        }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
        ~Locked() { m_held.store(false, std::memory_order_release); }

    private:
        std::atomic<bool>& m_held;
    };

    /// The shelf of blocks of that size, made on the first block given back; null when every shelf holds another.
    Shelf* shelfOf(std::size_t size)
    {
        for (Shelf& shelf : m_shelves) {
            if (shelf.size == size)
                return &shelf;
            if (shelf.size == 0) {
                shelf.size = size;
                return &shelf;
            }
        }
        return nullptr;
    }

    std::atomic<bool> m_lock = false;
    bool m_closed = false;
    std::array<std::shared_ptr<FormattedValueText>, keptCount> m_texts{};
    std::size_t m_textCount = 0;
    std::array<PFSpareStorage::ObjectList, keptCount> m_lists{};
    std::size_t m_listCount = 0;
    std::array<Shelf, shelfCount> m_shelves{};
};

constinit Store store;

} // namespace

std::shared_ptr<FormattedValueText> PFSpareStorage::takeText()
{
    return store.takeText();
}

void PFSpareStorage::giveBack(std::shared_ptr<FormattedValueText>&& text)
{
    store.giveBack(std::move(text));
}

PFSpareStorage::ObjectList PFSpareStorage::takeObjectList()
{
    return store.takeObjectList();
}

void PFSpareStorage::giveBack(ObjectList&& list)
{
    store.giveBack(std::move(list));
}

void* PFSpareStorage::takeBlock(std::size_t size) noexcept
{
    return store.takeBlock(size);
}

void PFSpareStorage::giveBackBlock(void* block, std::size_t size) noexcept
{
    store.giveBackBlock(block, size);
}

void PFSpareStorage::freeAll() noexcept
{
    store.freeAll();
}

} // namespace zentyr
