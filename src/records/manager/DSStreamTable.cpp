/*
 * Keeps an entry for each stream in use and lets its users share the open file. openStream() opens
 * a stream without counting it; addUse() does the counting, and releaseStream() closes and forgets
 * the entry when the count falls to zero. They all look entries up through find(), so a user must
 * name its stream the same way throughout. closeAll() closes the files but keeps the counts, so a
 * numbered entry can be opened again later.
 */
#include "records/manager/DSStreamTable.h"

#include "document/RDReportDocument.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"

namespace zentyr {

// Defined here, where CSOleStreamFile is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
DSStreamTable::Entry::Entry() = default;
DSStreamTable::Entry::~Entry() = default;

DSStreamTable::~DSStreamTable()
{
    for (const std::unique_ptr<Entry>& entry : m_entries)
        ignoreStatus(close(*entry)); // Nobody is left to hear of a failure.
}

DSStreamTable::Entry* DSStreamTable::find(std::uint32_t number, std::wstring_view baseName, IStorage* storage) const
{
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        // Storage tells only open streams apart: a closed entry, or a null storage argument,
        // matches on number and name alone. A stream open in one storage gets a second entry when
        // it is asked for in another.
        const bool inStorage = !entry->stream || !storage || entry->storage == storage;
        if (entry->number == number && entry->baseName == baseName && inStorage)
            return entry.get();
    }
    return nullptr;
}

DSStreamTable::Entry& DSStreamTable::findOrAdd(std::uint32_t number, std::wstring_view baseName, IStorage* storage)
{
    if (Entry* entry = find(number, baseName, storage))
        return *entry;
    auto entry = std::make_unique<Entry>();
    entry->number = number;
    entry->baseName = baseName;
    return *m_entries.emplace_back(std::move(entry));
}

CSOleStreamFile* DSStreamTable::openStream(std::uint32_t number, std::wstring_view baseName, StreamOpenMode mode,
                                           IStorage* storage)
{
    if (!storage)
        storage = m_document.getRootStorage();
    Entry& entry = findOrAdd(number, baseName, storage);
    // The mode matters only for the opening: a stream that is open already is returned as it is,
    // even for create.
    if (entry.stream)
        return entry.stream.get();

    const DWORD flags = mode == StreamOpenMode::create ? StorageMode::create : StorageMode::read;
    const std::wstring name(baseName);
    entry.stream = m_document.openStream(number, flags, name.c_str(), storage);
    if (!entry.stream)
        return nullptr;
    entry.storage = storage ? storage : m_document.getRootStorage();
    return entry.stream.get();
}

Status DSStreamTable::addUse(std::uint32_t number, std::wstring_view baseName, IStorage* storage)
{
    ++findOrAdd(number, baseName, storage).useCount;
    return Status::ok;
}

std::uint32_t DSStreamTable::newStreamNumber(std::uint32_t number, std::wstring_view baseName, IStorage* storage,
                                             bool forceNew)
{
    Entry& entry = findOrAdd(forceNew ? 0 : number, baseName, storage);
    if (entry.newNumber == 0)
        entry.newNumber = m_document.allocateBinaryDataId();
    return entry.newNumber;
}

Status DSStreamTable::releaseStream(std::uint32_t number, std::wstring_view baseName, IStorage* storage, bool remove)
{
    Entry* entry = find(number, baseName, storage);
    if (!entry)
        return Status::notSupported;
    // With two users the first release leaves 1 and stops here; the second reaches 0 and goes on.
    // An entry that was never counted stays, with its stream.
    if (entry->useCount == 0 || --entry->useCount > 0)
        return Status::ok;

    // The file is closed before its stream is removed from the document, and the status is kept so
    // that the entry goes even if closing failed.
    const Status closing = close(*entry);
    std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& each) { return each.get() == entry; });
    if (remove && storage) {
        const std::wstring name(baseName);
        m_document.removeStream(number, name.c_str());
    }
    return closing;
}

Status DSStreamTable::close(Entry& entry)
{
    if (!entry.stream)
        return Status::ok;
    const Status status = entry.stream->close();
    entry.stream.reset();
    entry.storage = nullptr;
    return status;
}

Status DSStreamTable::closeAll()
{
    // Every stream is closed, even after one fails: one left open would fail the next save in its turn.
    Status first = Status::ok;
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (const Status status = close(*entry); failed(status) && succeeded(first))
            first = status;
    }
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& entry) { return entry->number == 0; });
    return first;
}

std::uint32_t DSStreamTable::useCountOf(std::uint32_t number, std::wstring_view baseName, IStorage* storage) const
{
    const Entry* entry = find(number, baseName, storage);
    return entry ? entry->useCount : 0;
}

} // namespace zentyr
