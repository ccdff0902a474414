#include "model/objects/RDContainerRef.h"

#include "model/areas/RDSection.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

std::unique_ptr<RDContainerRef> makeReference(std::uint16_t tag)
{
    switch (tag) {
    case ObjectFileRecord::inSection.tag: return std::make_unique<RDSectionContainerRef>();
    case ObjectFileRecord::inGrid.tag: return std::make_unique<RDGridObjectContainerRef>();
    case ObjectFileRecord::inGridSectionHeading.tag: return std::make_unique<RDGridSectionHeadingContainerRef>();
    default: return nullptr;
    }
}

Status loadOffset(CSArchive& archive, TwipsPoint& offset)
{
    RETURN_IF_ERROR(archive.read(offset));
    offset = ObjectFileRecord::checkedPoint(offset);
    return Status::ok;
}

} // namespace

TwipsPoint RDContainerRef::offsetFrom(const RDReportObject* origin) const
{
    return origin ? origin->getPosition() + TwipsSize{m_offset.x, m_offset.y} : m_offset;
}

Status RDContainerRef::readContainerRef(CSRecordStream& stream, std::unique_ptr<RDContainerRef>& reference)
{
    reference.reset();
    RecordHeader header;
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    std::unique_ptr<RDContainerRef> loaded = makeReference(header.tag);
    if (!loaded)
        return reportError(StreamError::invalidData);

    TwipsPoint offset;
    RETURN_IF_ERROR(stream.readRecord({header.tag, ObjectFileRecord::version}, asCompactLong(offset)));
    loaded->m_offset = ObjectFileRecord::checkedPoint(offset);
    reference = std::move(loaded);
    return Status::ok;
}

Status RDContainerRef::serialize(CSArchive& archive)
{
    return archive.readLegacyVersion(ObjectFileRecord::legacyVersion);
}

Status RDContainerRef::loadHolder(CSArchive& archive)
{
    RETURN_IF_ERROR(RDContainerRef::serialize(archive));
    RETURN_IF_ERROR(archive.readObject(m_holder));

    // Positions are found by walking outwards, and so the holder must stand directly in a section or the report. The
    // archive has told it where by now, since that comes before all that it holds.
    const RDContainerRef* outer = m_holder ? m_holder->getContainerRef() : nullptr;
    if (m_holder && (!outer || outer->getHolder())) {
        m_holder = nullptr;
        return reportError(StreamError::invalidData);
    }
    return loadOffset(archive, m_offset);
}

// In a section

Status RDSectionContainerRef::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDContainerRef::serialize(archive));
    RETURN_IF_ERROR(archive.readObject(m_section));
    return loadOffset(archive, m_offset);
}

Status RDSectionContainerRef::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(ObjectFileRecord::inSection, asCompactLong(m_offset));
}

// In a grid

RDGridObjectContainerRef::RDGridObjectContainerRef(RDReportObject& grid, TwipsPoint offset)
    : RDContainerRef(grid.getSection(), &grid, offset)
{}

Status RDGridObjectContainerRef::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(loadHolder(archive));
    m_section = m_holder ? m_holder->getSection() : nullptr;
    return Status::ok;
}

Status RDGridObjectContainerRef::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(ObjectFileRecord::inGrid, asCompactLong(m_offset));
}

// In a grid's section heading

RDGridSectionHeadingContainerRef::RDGridSectionHeadingContainerRef(RDReportObject& heading, TwipsPoint offset)
    : RDContainerRef(nullptr, &heading, offset)
{
    if (const RDReportObject* grid = heading.getContainingObject())
        m_section = grid->getSection();
}

TwipsPoint RDGridSectionHeadingContainerRef::getPosition() const
{
    return offsetFrom(m_holder ? m_holder->getContainingObject() : nullptr);
}

Status RDGridSectionHeadingContainerRef::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(ObjectFileRecord::inGridSectionHeading, asCompactLong(m_offset));
}

// The places that only older files know

RDSection* RDTextContainerRef::getSection() const
{
    return m_holder ? m_holder->getSection() : nullptr;
}

Status RDTextContainerRef::serialize(CSArchive& archive)
{
    return loadHolder(archive);
}

Status RDReportContainerRef::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDContainerRef::serialize(archive));
    RETURN_IF_ERROR(archive.readObject(m_section));
    RETURN_IF_ERROR(loadOffset(archive, m_offset));

    // Where the object ends, which the objects that need it store again themselves.
    CSObject* endSection = nullptr;
    RETURN_IF_ERROR(archive.readObject(endSection));
    return archive.read(unused<TwipsPoint>());
}

} // namespace zentyr
