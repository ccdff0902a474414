/*
 * Creates, shares, copies, stores and loads the member selection of one dimension. The selection
 * counts its own holders and deletes itself when the last one releases it, so it has to live on
 * the heap. The snapshot and the older archived form begin with the same header, read by
 * loadArchivedHeader, and differ in how the members follow. Each writer and its reader must keep
 * the same order of fields.
 */
#include "model/olap/RDOlapDimensionSelection.h"

#include "model/olap/OlapRecords.h"
#include "model/olap/OlapTexts.h"
#include "model/olap/RDOlapDimensionHierarchy.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <memory>

namespace zentyr {

RDOlapDimensionSelection* RDOlapDimensionSelection::createForDimension(std::wstring dimensionName)
{
    auto selection = std::make_unique<RDOlapDimensionSelection>();
    selection->m_dimensionName = std::move(dimensionName);
    selection->addHolder();
    return selection.release();
}

void RDOlapDimensionSelection::release()
{
    // A release at count zero does nothing, so a selection fresh from createFromRecords is not
    // deleted by it; a holder must be added first.
    if (m_holderCount > 0 && --m_holderCount == 0)
        delete this;
}

void RDOlapDimensionSelection::copyFrom(const RDOlapDimensionSelection& other)
{
    // The holder count stays as well, because it counts the pointers to this object and not to the
    // other.
    m_firstLevel = other.m_firstLevel;
    m_lastLevel = other.m_lastLevel;
    m_hasMembers = other.m_hasMembers;
    m_members.copyFrom(other.m_members);
}

Status RDOlapDimensionSelection::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(
        stream.writeRecord(OlapRecord::selection, m_dimensionName, m_firstLevel, m_lastLevel, asCompact(m_hasMembers)));
    RETURN_IF_ERROR(m_members.writeRecords(stream));
    return stream.writeRecord(OlapRecord::selectionEnd);
}

Status RDOlapDimensionSelection::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(
        stream.readRecord(OlapRecord::selection, m_dimensionName, m_firstLevel, m_lastLevel, asCompact(m_hasMembers)));
    RETURN_IF_ERROR(m_members.readRecords(stream));
    return stream.readRecord(OlapRecord::selectionEnd);
}

Status RDOlapDimensionSelection::createFromRecords(CSRecordStream& stream, RDOlapDimensionSelection*& selection)
{
    selection = nullptr;
    // Until the read succeeds the unique_ptr owns the object, so an early return frees it and the
    // caller keeps the null set above.
    auto read = std::make_unique<RDOlapDimensionSelection>();
    RETURN_IF_ERROR(read->readRecords(stream));
    selection = read.release();
    return Status::ok;
}

Status RDOlapDimensionSelection::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(storeOptionalText(archive, m_dimensionName));
    RETURN_IF_ERROR(archive.write(m_firstLevel, m_lastLevel, static_cast<std::int16_t>(m_hasMembers)));
    return m_members.store(archive);
}

Status RDOlapDimensionSelection::loadArchivedHeader(CSArchive& archive)
{
    OptionalText name;
    std::int16_t hasMembers = 0;
    RETURN_IF_ERROR(loadOptionalText(archive, name));
    // A missing name becomes an empty one; after loading the two can't be told apart.
    m_dimensionName = name.value_or(std::wstring());
    RETURN_IF_ERROR(archive.read(m_firstLevel, m_lastLevel, hasMembers));
    // The sign is carried into the upper bits: 1 stays 1, and -1 becomes 0xFFFFFFFF, which
    // hasMembers() still takes as true.
    m_hasMembers = static_cast<std::uint32_t>(static_cast<std::int32_t>(hasMembers));
    return Status::ok;
}

Status RDOlapDimensionSelection::createFromArchive(CSArchive& archive, RDOlapDimensionSelection*& selection)
{
    selection = nullptr;
    auto loaded = std::make_unique<RDOlapDimensionSelection>();
    RETURN_IF_ERROR(loaded->loadArchivedHeader(archive));
    RETURN_IF_ERROR(loaded->m_members.load(archive));
    loaded->addHolder();
    selection = loaded.release();
    return Status::ok;
}

Status RDOlapDimensionSelection::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(readOlapLegacyVersion(archive, version));
    RETURN_IF_ERROR(loadArchivedHeader(archive));
    // In this version a single list follows, with a version word of its own; otherwise an array of
    // hierarchies follows.
    if (version == OlapRecord::legacyVersionWithList)
        return m_members.serialize(archive);

    std::vector<std::unique_ptr<RDOlapDimensionHierarchy>> hierarchies;
    RETURN_IF_ERROR(serializeObjects(archive, hierarchies));
    for (const auto& hierarchy : hierarchies) {
        if (!hierarchy)
            continue;
        // Entries are appended without looking for duplicates: hierarchies with 2 and 3 entries
        // give 5, the first one's 2 in front.
        for (const OlapMemberEntry& entry : hierarchy->members().entries())
            m_members.add(entry);
    }
    return Status::ok;
}

} // namespace zentyr
