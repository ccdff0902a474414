// How the export model allocates its records and texts. The records are plain structures that a module reads through
// raw pointers, so each builder frees what it made through these two pairs, and nowhere else.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>

namespace zentyr::exportHeap {

/// A new record with its defaults, or null when memory runs out.
template <class Record>
Record* make()
{
    return new (std::nothrow) Record();
}

template <class Record>
void destroy(Record* record)
{
    std::unique_ptr<Record> owner(record);
}

/// Frees what a record owns, through `freeOwned(record)`, and then the record; nothing for a null record.
template <class Record, class FreeOwned>
void destroyWith(Record* record, FreeOwned freeOwned)
{
    if (!record)
        return;
    freeOwned(*record);
    destroy(record);
}

/// A zero-terminated copy, or null when memory runs out. An empty text is a block holding only the terminator.
inline const wchar_t* copyText(std::wstring_view text, std::size_t extra = 0)
{
    wchar_t* copy = new (std::nothrow) wchar_t[text.size() + 1 + extra]();
    if (copy)
        std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    return copy;
}

// The fields of packed records may lie at any address, so texts go in and out by value, never by reference.

inline void freeText(const wchar_t* text)
{
    std::unique_ptr<wchar_t[]> owner(const_cast<wchar_t*>(text));
}

inline void freeTexts(std::initializer_list<const wchar_t*> texts)
{
    for (const wchar_t* text : texts)
        freeText(text);
}

/// Frees `old` and gives a copy of `text`; null, with `ok` cleared, when memory runs out.
inline const wchar_t* replacedText(const wchar_t* old, std::wstring_view text, bool& ok)
{
    freeText(old);
    const wchar_t* copy = copyText(text);
    ok = ok && copy;
    return copy;
}

/// An element of an array in a packed record, by its address: read and written whole, whatever its alignment.
template <class Value>
Value loadField(const void* field)
{
    Value value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

template <class Value>
void storeField(void* field, Value value)
{
    std::memcpy(field, &value, sizeof value);
}

/// An array of `count` null pointers, or null for none (and when memory runs out: check `count`).
template <class Pointer>
Pointer* makeArray(std::size_t count)
{
    return count == 0 ? nullptr : new (std::nothrow) Pointer[count]();
}

template <class Pointer>
void destroyArray(Pointer* array)
{
    std::unique_ptr<Pointer[]> owner(array);
}

} // namespace zentyr::exportHeap
