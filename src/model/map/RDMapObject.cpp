/*
 * Draws a map object in the designer, makes its formatted object, and carries it through report
 * files and the clipboard. Most of the work is passed on: the analysis object writes the common
 * part, and the RDMapDefinition writes the field, values and style. Report files allow a map
 * without a definition, while a copy needs one. Each reader builds a new definition, gives it to
 * the object with setDefinition and only then sets the area pair from the section.
 */
#include "model/map/RDMapObject.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartObject.h"
#include "model/grid/RDGridObject.h"
#include "model/map/MapDrawingLock.h"
#include "model/map/MapMessages.h"
#include "model/map/MapRecords.h"
#include "model/map/RDMapDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "pages/formatted/PFFormattedMapObject.h"
#include "support/drawing/CSDrawContext.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

RDMapObject::RDMapObject(RDSection& section, RDMapDefinition* definition) : RDAnalysisObject(&section)
{
    setDefinition(definition);
}

const ObjectKindRow& RDMapObject::kind() const
{
    return ObjectKinds::map;
}

RDMapStyle* RDMapObject::getMapStyle() const
{
    const RDMapDefinition* definition = getMapDefinition();
    return definition ? definition->getStyle() : nullptr;
}

RDMapDefinition* RDMapObject::getMapDefinition() const
{
    // The cast is unchecked, so the definition set on a map must be an RDMapDefinition or null;
    // the constructor and both readers here set no other kind.
    return static_cast<RDMapDefinition*>(getAnalysisDefinition());
}

bool RDMapObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(MapText::displayName, text);
}

Status RDMapObject::validate()
{
    RDMapDefinition* definition = getMapDefinition();
    // A map that has no definition has nothing to resolve and passes as valid.
    return definition ? definition->resolveAfterLoad() : Status::ok;
}

Status RDMapObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> /*colour*/)
{
    const RECT frame = context.mapRect(getRect().movedBy(offset));
    SetBkMode(context.outputDc(), TRANSPARENT);
    // Without a drawing lock the frame is left as it is, and the drawing still reports ok.
    if (MapDrawingLock* drawer = getMapDrawingLock())
        drawer->draw(context.outputDc(), frame, nullptr);
    return Status::ok;
}

Status RDMapObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    formatted.reset();
    try {
        formatted = std::make_unique<PFFormattedMapObject>(*this, nullptr);
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a status here, so that callers need to handle only the
        // returned value; `formatted` is still null then.
        return Status::memoryFull;
    }
    return Status::ok;
}

// Report files

Status RDMapObject::writeRecords(CSRecordStream& stream) const
{
    // The function passed in runs inside record 182, so the analysis object's record 179 is nested
    // there, ahead of the two sizes. readObjectRecords passes its items in the same order.
    RETURN_IF_ERROR(stream.writeRecord(
        MapRecord::map, [&] { return RDAnalysisObject::writeRecords(stream); }, asCompactLong(m_sizePair.width),
        asCompactLong(m_sizePair.height)));
    RETURN_IF_ERROR(writePartRecords(stream));
    // A map whose definition was never set is written without one, and read back so.
    if (const RDMapDefinition* definition = getMapDefinition())
        RETURN_IF_ERROR(definition->writeRecords(stream));
    return stream.writeRecord(MapRecord::mapEnd);
}

Status RDMapObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(stream.readRecord(
        MapRecord::map, [&] { return RDAnalysisObject::readRecords(stream); }, asCompactLong(m_sizePair.width),
        asCompactLong(m_sizePair.height)));
    RETURN_IF_ERROR(readPartRecords(stream, section));
    // Only recordNotFound means a map written without a definition, and reading then goes on to
    // record 183. Any other failure is returned, so that a damaged stream is not taken for such a
    // map.
    const Status found = stream.openRecord(MapRecord::definition);
    if (succeeded(found)) {
        std::unique_ptr<RDMapDefinition> definition;
        RETURN_IF_ERROR(RDMapDefinition::readFromRecords(stream, section.getReportDefinition(), definition));
        setDefinition(definition.release());
        setAreaPair(section.getAreaPair());
    } else if (found != StreamError::recordNotFound) {
        return found;
    }
    return stream.readRecord(MapRecord::mapEnd);
}

// Copies

Status RDMapObject::store(CSArchive& archive) const
{
    const RDMapDefinition* definition = getMapDefinition();
    if (!definition)
        return Status::notSupported;
    // loadFromClipboard reads in exactly this order: graphic object, definition, size pair,
    // instances, report identity. An archive has no tags to find a place by, so a change on one
    // side needs the same change on the other.
    RETURN_IF_ERROR(RDGraphicObject::store(archive));
    RETURN_IF_ERROR(definition->store(archive));
    RETURN_IF_ERROR(archive.write(asLong(m_sizePair)));
    RETURN_IF_ERROR(storeInstances(archive));
    return archive.write(RDGridObject::reportIdentity(getReportDefinition()));
}

Status RDMapObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDGraphicObject::loadFromClipboard(archive, data, section));
    RETURN_IF_ERROR(setContainerSection(&section));
    auto definition = std::make_unique<RDMapDefinition>(section.getReportDefinition());
    RETURN_IF_ERROR(definition->load(archive, &section));
    setDefinition(definition.release());
    setAreaPair(section.getAreaPair());
    RETURN_IF_ERROR(archive.read(asLong(m_sizePair)));
    const RDReportDefinition& report = *section.getReportDefinition();
    RETURN_IF_ERROR(loadInstances(archive, report));
    std::wstring identity;
    RETURN_IF_ERROR(archive.read(identity));
    // The identity is the last item stored, so the instances have to be read before it can be
    // compared. When the map comes from another report, the instances just loaded are dropped, the
    // user is told, and the load ends as cancelled although the definition and size are already
    // set.
    if (identity != RDGridObject::reportIdentity(&report)) {
        dropInstances(report);
        RDGridObject::showPastedAcrossReports();
        return Status::userCancelled;
    }
    return Status::ok;
}

} // namespace zentyr
