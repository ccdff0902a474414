/*
 * Keeps named byte streams of a report in a scratch compound file and moves them between that and
 * the report file. Loading takes ids and names from the record, then passes each stream it finds
 * to the same copying step that a direct addition uses. Saving writes the list and copies each
 * scratch element into the document's stream of that id. The list and the scratch file are emptied
 * together, since an element is named by its place in the list.
 */
#include "document/NamedBinaryEntries.h"

#include "document/CSDoc.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

Status NamedBinaryEntries::add(std::wstring name, std::uint32_t streamId, CSOleStreamFile& content)
{
    if (!m_scratch)
        RETURN_IF_ERROR(createTemporaryStorage(m_scratch));
    // The count serves as the name: the first entry gets element "0", the third "2". Names stay
    // distinct because entries are only appended, or dropped all at once with the scratch file.
    std::wstring element = std::to_wstring(m_entries.size());
    CSOleStreamFile copy;
    RETURN_IF_ERROR(copy.createStream(*m_scratch, element));
    RETURN_IF_ERROR(content.copyAllTo(copy));
    RETURN_IF_ERROR(copy.close());
    m_entries.push_back({std::move(name), streamId, std::move(element)});
    return Status::ok;
}

std::vector<std::wstring> NamedBinaryEntries::names() const
{
    std::vector<std::wstring> names;
    for (const Entry& entry : m_entries)
        names.push_back(entry.name);
    return names;
}

void NamedBinaryEntries::clear()
{
    m_entries.clear();
    m_scratch.reset();
}

Status NamedBinaryEntries::write(CSRecordStream& stream, CSDoc& document, bool withSavedData) const
{
    // The filter works on a copy, so a save without data removes nothing from the entries held.
    std::vector<Entry> entries = m_entries;
    if (!withSavedData)
        std::erase_if(entries, [](const Entry& entry) { return entry.name.find(L".data") != std::wstring::npos; });

    return stream.write(listOf<std::uint32_t>(entries, [&](const Entry& entry) {
        const auto target = document.openStream(entry.streamId, StorageMode::createWriteOnly, entry.name.c_str());
        if (!target)
            return reportError(FileError::generic, entry.name);
        CSOleStreamFile content;
        RETURN_IF_ERROR(content.openStream(*m_scratch, entry.element));
        RETURN_IF_ERROR(content.copyAllTo(*target));
        RETURN_IF_ERROR(target->close());
        return stream.write(entry.streamId, entry.name);
    }));
}

Status NamedBinaryEntries::read(CSRecordStream& stream, CSDoc& document)
{
    std::vector<Entry> listed;
    RETURN_IF_ERROR(stream.read(
        listOf<std::uint32_t>(listed, [&](Entry& entry) { return stream.read(entry.streamId, entry.name); })));
    // The whole list has been read by now, so a failure in the record leaves the held entries as
    // they were.
    for (Entry& entry : listed) {
        if (const auto content = document.openStream(entry.streamId, StorageMode::read, entry.name.c_str()))
            RETURN_IF_ERROR(add(std::move(entry.name), entry.streamId, *content));
    }
    return Status::ok;
}

} // namespace zentyr
