/*
 * Stores and loads the ordered member entries as records, as a snapshot and, for loading only, in
 * the older archived form. Both archived forms share loadLegacyEntries, which appends to the list;
 * load clears the list first, while serialize and readRecords add to what is there. The count goes
 * ahead of the entries as a 16-bit word in each form.
 */
#include "model/olap/RDOlapFieldInfoList.h"

#include "model/olap/OlapRecords.h"
#include "model/olap/OlapTexts.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

// A name and the smallest value take at least these bytes in either form.
constexpr std::size_t leastEntryBytes = 2;

/// The archived value is a signed 16-bit number, kept widened with its sign.
std::uint32_t widened(std::int16_t value)
{
    // For example, -2 (0xFFFE in the archive) becomes 0xFFFFFFFE.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

Status loadArchivedEntry(CSArchive& archive, OlapMemberEntry& entry)
{
    OptionalText name;
    std::int16_t value = 0;
    RETURN_IF_ERROR(loadOptionalText(archive, name));
    RETURN_IF_ERROR(archive.read(value));
    entry = {name.value_or(std::wstring()), widened(value)};
    return Status::ok;
}

} // namespace

Status RDOlapFieldInfoList::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(OlapRecord::memberList, listOf<std::uint16_t>(m_entries, [&](const OlapMemberEntry& e) {
                                  return stream.write(e.name, asCompact(e.value));
                              }));
}

Status RDOlapFieldInfoList::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(OlapRecord::memberList));
    std::size_t count = 0;
    RETURN_IF_ERROR(stream.readCount<std::uint16_t>(count, leastEntryBytes));
    // Room is made for the entries already held too, as the new ones go behind them: 3 held and 4
    // read need 7.
    m_entries.reserve(m_entries.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        OlapMemberEntry entry;
        RETURN_IF_ERROR(stream.read(entry.name, asCompact(entry.value)));
        m_entries.push_back(std::move(entry));
    }
    return stream.closeRecord();
}

Status RDOlapFieldInfoList::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(m_entries.size()));
    for (const OlapMemberEntry& entry : m_entries) {
        RETURN_IF_ERROR(storeOptionalText(archive, entry.name));
        // Only the low 16 bits are kept, which is enough for the modes 0 to 2. The load extends
        // the sign, so 0x8000 would come back as 0xFFFF8000.
        RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(entry.value)));
    }
    return Status::ok;
}

Status RDOlapFieldInfoList::load(CSArchive& archive)
{
    // Without this, loading into a used list would put the snapshot's entries behind the old ones.
    m_entries.clear();
    return loadLegacyEntries(archive);
}

Status RDOlapFieldInfoList::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(OlapRecord::legacyVersion));
    return loadLegacyEntries(archive);
}

Status RDOlapFieldInfoList::loadLegacyEntries(CSArchive& archive)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(count, leastEntryBytes));
    for (std::size_t i = 0; i < count; ++i) {
        OlapMemberEntry entry;
        RETURN_IF_ERROR(loadArchivedEntry(archive, entry));
        // Added only once name and value are both read: if the third of five entries fails, the
        // first two stay in the list.
        m_entries.push_back(std::move(entry));
    }
    return Status::ok;
}

} // namespace zentyr
