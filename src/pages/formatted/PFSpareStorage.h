// What the field objects, sections and page start states of finished pages leave behind, kept for those of the
// records that follow: the objects' memory, their values' copies, their texts with the storage of their strings, and
// the sections' lists of objects. They are made for every record and live until the page that holds them is written;
// taking the last page's storage for the next page's records spares the heap most of an allocation and a free for
// each of them.
//
// The store is the process's, and locked: a page may be freed on another thread than the one that made it. It keeps
// no more than about two pages' worth of each (what is given back past that is freed), so memory stays flat however
// many records a report has.
//
//     std::shared_ptr<FormattedValueText> text = PFSpareStorage::takeText(); // as a new one
//     ...
//     PFSpareStorage::giveBack(std::move(text));
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace zentyr {

class FormattedValueText;
class PFFormattedReportObject;

class PFSpareStorage
{
public:
    using ObjectList = std::vector<std::unique_ptr<PFFormattedReportObject>>;

    /// A text as a newly made one, with the memory of one given back where there is one.
    static std::shared_ptr<FormattedValueText> takeText();
    /// Keeps the text for a later field when nothing else holds it; `text` is empty afterwards.
    static void giveBack(std::shared_ptr<FormattedValueText>&& text);

    /// An empty list, with the room of one given back where there is one.
    static ObjectList takeObjectList();
    /// Keeps the room of the list, which must be empty.
    static void giveBack(ObjectList&& list);

    /// Memory for the objects of the classes that ask for it by their size: a block given back where there is one.
    /// Null when the heap has none.
    static void* takeBlock(std::size_t size) noexcept;
    static void giveBackBlock(void* block, std::size_t size) noexcept;

    /// Frees all that is kept.
    static void freeAll() noexcept;
};

/// A base that makes a class whose objects are made for every record take its memory from the spare blocks. The
/// size that `delete` is given is that of the whole object, so a derived class of another size keeps blocks of its own.
struct PFSpareBlockMemory
{
    static void* operator new(std::size_t size)
    {
        if (void* block = PFSpareStorage::takeBlock(size))
            return block;
        throw std::bad_alloc();
    }
    static void operator delete(void* block, std::size_t size) noexcept { PFSpareStorage::giveBackBlock(block, size); }
};

} // namespace zentyr
