/*
 * Links one report object with one guideline and carries that link through the stored forms.
 * setObject is the only place that changes m_object, and it keeps the object's own list in step,
 * so loading and destruction go through it too. Records name the object by a locator, which is
 * resolved through the guideline and therefore needs the guideline to be set beforehand. The older
 * archive form holds the object itself and leaves the guideline pointer to be set by the owner
 * afterwards.
 */
#include "model/guidelines/RDConnection.h"

#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/guidelines/RDGuideline.h"

namespace zentyr {
namespace {

constexpr RecordType connectionRecord = layoutRecord(273);
constexpr RecordType guidelineConnectionRecord = layoutRecord(274);

} // namespace

// The old object drops the connection before the new one lists it, so it is in one list at most.
// Passing the present object changes nothing, which keeps it from being listed twice. Null only
// detaches, as the destructor does.
void RDConnection::setObject(RDReportObject* object)
{
    if (object == m_object)
        return;
    if (m_object)
        m_object->removeConnection(*this);
    m_object = object;
    if (object)
        object->addConnection(*this);
}

Status RDConnection::writeRecords(CSRecordStream& stream) const
{
    const RDObjectLocator place = locateInReport(m_object);
    return stream.writeRecord(connectionRecord, place.section, place.object, m_value1, m_value2, asCompact(xEdge),
                              asCompact(yEdge), place.row, place.column, place.positionInCell, place.positionInHeading);
}

// Needs getGuideline() to be non-null once the record names an object, which RDGuideline::connect
// sees to before the read.
Status RDConnection::readConnectionRecord(CSRecordStream& stream)
{
    RDObjectLocator place;
    // The edges are held to the codes 0 to 3 because RDEdgePositions::at uses them as array
    // indexes.
    RETURN_IF_ERROR(stream.readRecord(connectionRecord, place.section, place.object, m_value1, m_value2,
                                      asCompact(xEdge).within(XEdge::left, XEdge::reserved),
                                      asCompact(yEdge).within(YEdge::top, YEdge::baseline),
                                      ifMore(place.row, place.column, place.positionInCell, place.positionInHeading)));
    // A locator without section and object stands for a connection without an object, which is
    // valid. One that names an object which can't be found fails below.
    if (place.section == RDObjectLocator::none && place.object == RDObjectLocator::none)
        return Status::ok;
    setObject(getGuideline()->findObject(place));
    return m_object ? Status::ok : Status::notSupported;
}

Status RDConnection::serialize(CSArchive& archive)
{
    // From the second version on, the object enters itself.
    bool isWithoutObject = false;
    RETURN_IF_ERROR(readEitherLayoutVersion(archive, isWithoutObject));
    if (!isWithoutObject) {
        RDReportObject* object = nullptr;
        RETURN_IF_ERROR(archive.readObject(object));
        setObject(object);
    }
    RETURN_IF_ERROR(loadEdges(archive));
    return archive.read(m_value1, m_value2);
}

Status RDConnection::storeEdges(CSArchive& archive) const
{
    return archive.write(layoutArchiveVersion, asShort(xEdge), asShort(yEdge));
}

Status RDConnection::loadEdges(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.read(asShort(xEdge).within(XEdge::left, XEdge::reserved),
                        asShort(yEdge).within(YEdge::top, YEdge::baseline));
}

Status RDGuidelineConnection::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(guidelineConnectionRecord, [&] { return RDConnection::writeRecords(stream); });
}

Status RDGuidelineConnection::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(guidelineConnectionRecord, [&] { return readConnectionRecord(stream); });
}

Status RDGuidelineConnection::serialize(CSArchive& archive)
{
    // The stored guideline is read only to get past it in the archive. RDGuideline::serialize sets
    // m_guideline once the whole list is loaded.
    RETURN_IF_ERROR(RDConnection::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    // What counts is the guideline that lists the connection, and so owns it.
    RDGuideline* storedGuideline = nullptr;
    return archive.readObject(storedGuideline);
}

RDObjectLocator locateInReport(const RDReportObject* object)
{
    const RDReportDefinition* report = object ? object->getReportDefinition() : nullptr;
    RDObjectLocator locator;
    // A failed lookup gives a fresh locator, so that nothing half filled in gets out.
    return report && report->makeObjectLocator(*object, locator) ? locator : RDObjectLocator{};
}

} // namespace zentyr
