/*
 * Ties a dimension field to a cube in the report's list and carries that tie through the report's
 * stored forms. The cube pointer changes only through setCube, which keeps the cube's use count in
 * step. The record form names the cube by its index, so its list must be there before the field is
 * read. The archive form carries the cube's own data instead, and load goes through the field
 * manager to get the field rather than filling one itself.
 */
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType dimensionRecord{.tag = 123, .version = fieldRecordVersion, .width = LengthWidth::word};

// Null both for a field outside a report and for a report without a cube manager, so that callers
// need one test for the two.
RDOLAPCubeManager* cubesOf(const RDFieldDefinition& field)
{
    const RDReportDefinition* report = field.getReportDefinition();
    return report ? report->getOlapCubeManager() : nullptr;
}

} // namespace

RDOlapDimensionFieldDefinition::RDOlapDimensionFieldDefinition(RDFieldManager* owner, RDOlapCubeInfo* cube,
                                                               std::wstring dimensionName, OptionalText uniqueName)
    : OlapSelfRemovingField(fieldKind, owner, dimensionName),
      m_dimensionName(std::move(dimensionName)),
      m_uniqueName(std::move(uniqueName))
{
    // The base and the names are complete by now, and m_cube is still null, so this only adds a
    // use.
    setCube(cube);
}

RDOlapDimensionFieldDefinition::~RDOlapDimensionFieldDefinition()
{
    setCube(nullptr);
}

void RDOlapDimensionFieldDefinition::setCube(RDOlapCubeInfo* cube)
{
    // The new cube gains its use before the old one loses its own. Setting the same cube again
    // takes a count of 1 to 2 and back to 1, never through 0.
    if (cube)
        cube->incrementUseCount();
    if (m_cube)
        m_cube->decrementUseCount();
    m_cube = cube;
}

void RDOlapDimensionFieldDefinition::setDimensionNames(std::wstring name, std::wstring uniqueName)
{
    m_dimensionName = name;
    m_uniqueName = std::move(uniqueName);
    // Moved from last, because the dimension name above needs its own copy of the text.
    setName(std::move(name));
}

std::wstring RDOlapDimensionFieldDefinition::getQualifiedName() const
{
    if (m_cube && m_cube->cubeName())
        return *m_cube->cubeName() + L'.' + getStoredName();
    return getStoredName();
}

Status RDOlapDimensionFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const RDOLAPCubeManager* cubes = cubesOf(*this);
    const std::size_t cubeIndex = cubes ? cubes->indexOfSameCube(m_cube) : 0;
    // Handed over as a callable so that the common record lies inside this one, ahead of the
    // items, where readRecords looks for it.
    const auto common = [&] { return RDFieldDefinition::writeRecords(stream); };
    return stream.writeRecord(dimensionRecord, common, m_dimensionName, asWord(cubeIndex), m_uniqueName);
}

// A cube index beyond the list is invalid data: the record was damaged, or its list was.
Status RDOlapDimensionFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    std::uint16_t cubeIndex = 0;
    // Cleared first, since a record that ends after the index would otherwise leave an earlier
    // unique name in place.
    m_uniqueName.reset();
    RETURN_IF_ERROR(stream.openRecord(dimensionRecord));
    RETURN_IF_ERROR(RDFieldDefinition::readRecords(stream, pending));
    RETURN_IF_ERROR(stream.read(m_dimensionName, cubeIndex));
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(m_uniqueName));
    RETURN_IF_ERROR(stream.closeRecord());
    RDOLAPCubeManager* cubes = cubesOf(*this);
    RDOlapCubeInfo* cube = cubes ? cubes->cubeAt(cubeIndex) : nullptr;
    // Also reached without a report or a cube manager. The cube held before then stays, though the
    // names were already replaced.
    if (!cube)
        return reportError(StreamError::invalidData);
    setCube(cube);
    return Status::ok;
}

Status RDOlapDimensionFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    RETURN_IF_ERROR(storeOptionalText(archive, m_dimensionName));
    // An empty cube stands in for a missing one, so that load finds the same sequence of name,
    // cube and unique name either way.
    RDOlapCubeInfo none;
    RETURN_IF_ERROR((m_cube ? *m_cube : none).storeToArchive(archive));
    return storeOptionalText(archive, m_uniqueName);
}

Status RDOlapDimensionFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    OptionalText name;
    RETURN_IF_ERROR(loadOptionalText(archive, name));
    // A text stored as missing becomes an empty name.
    m_dimensionName = name.value_or(std::wstring());
    RDOlapCubeInfo* cube = nullptr;
    RETURN_IF_ERROR(archive.readObject(cube));
    setCube(cube);
    return Status::ok;
}

// The cube is found in the report's list, or added to it.
Status RDOlapDimensionFieldDefinition::load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    OptionalText name;
    OptionalText uniqueName;
    RDReportDefinition* report = manager.getReportDefinition();
    // Tested before the first read, so that a refusal leaves the archive where it was.
    if (!report || !report->getOlapCubeManager())
        return reportError(Status::notSupported);
    RDOlapCubeInfo* cube = nullptr;
    RETURN_IF_ERROR(loadOptionalText(archive, name));
    RETURN_IF_ERROR(report->getOlapCubeManager()->loadCubeInfo(archive, cube));
    RETURN_IF_ERROR(loadOptionalText(archive, uniqueName));
    // Set only once all three parts have been read; on a failure the caller's pointer is
    // untouched.
    field = &manager.getOlapDimensionField(cube, name.value_or(std::wstring()), uniqueName);
    return Status::ok;
}

} // namespace zentyr
