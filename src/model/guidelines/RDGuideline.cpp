/*
 * Finds which edge of an object lies on a guideline, ties the two by a connection that the
 * guideline owns, and moves guideline and objects so that they stay aligned. Section, report and
 * neighbours are reached through m_ruler; without it lookups give null and moveTo does nothing.
 * Spacing runs from the outer rectangles of the attached objects, or else the default font, into
 * the extents, then through realign into moveTo, which shifts what lies below in the section.
 * Records and copies name objects by locator, so the objects have to exist before the connections
 * are read.
 */
#include "model/guidelines/RDGuideline.h"

#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "pages/fonts/LogicalFont.h"
#include "support/collections/ArchivedLists.h"
#include "support/collections/Collections.h"

namespace zentyr {
namespace {

constexpr RecordType guidelineRecord = layoutRecord(268);
constexpr RecordType horizontalRecord = layoutRecord(269);
constexpr RecordType verticalRecord = layoutRecord(271);

// Null without a report, a font manager or such a font; the default extents then fall back on
// fixed values.
const LogicalFont* fieldFontOf(const RDReportDefinition* report)
{
    FontManager* fonts = report ? report->getFontManager() : nullptr;
    return fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::field) : nullptr;
}

Twips halfway(Twips a, Twips b)
{
    // Added in 64 bits so that large coordinates don't overflow. An odd sum loses its half towards
    // zero: 100 and 205 give 152.
    return static_cast<Twips>((std::int64_t{a} + b) / 2);
}

Twips baselineOf(const RDReportObject& object)
{
    return object.getPosition().y + object.getBaselineOrHeight();
}

Twips heightOfEdge(const RDReportObject& object, YEdge edge)
{
    const TwipsRect rect = object.getRect();
    switch (edge) {
    case YEdge::top: return rect.top;
    case YEdge::bottom: return rect.bottom;
    case YEdge::middle: return halfway(rect.top, rect.bottom);
    case YEdge::baseline: break;
    }
    // The baseline case leaves the switch for here, which also gives every path a return value.
    return baselineOf(object);
}

Twips roomAboveBaseline(const RDReportObject& object)
{
    // A distance within the object, so it stays the same wherever the object is moved. The outer
    // rectangle is used here, while the edges come from getRect.
    return baselineOf(object) - object.getOuterRect().top;
}

Twips roomBelowBaseline(const RDReportObject& object)
{
    return object.getOuterRect().bottom - baselineOf(object);
}

Twips greatestRoom(const RDGuideline::Connections& connections, Twips (*room)(const RDReportObject&))
{
    // Starting at 0 makes negative room count as none. Objects count whichever of their edges is
    // attached, and connections without an object are passed over.
    Twips greatest = 0;
    for (const auto& connection : connections) {
        if (const RDReportObject* object = connection->getObject())
            greatest = std::max(greatest, room(*object));
    }
    return greatest;
}

} // namespace

bool standsOnBaseline(const RDReportObject& object)
{
    return (object.isField() || object.isText()) && !object.kind().traits.gridMember;
}

// Place

RDSection* RDGuideline::getSection() const
{
    return m_ruler ? m_ruler->getSection() : nullptr;
}

RDReportDefinition* RDGuideline::getReportDefinition() const
{
    return m_ruler ? m_ruler->getReportDefinition() : nullptr;
}

RDGuideline* RDGuideline::getPreviousGuideline() const
{
    // The ruler is asked by position, so the answer follows m_position and not the order in which
    // guidelines were made.
    return m_ruler ? m_ruler->getGuidelineBefore(m_position) : nullptr;
}

RDGuideline* RDGuideline::getNextGuideline() const
{
    return m_ruler ? m_ruler->getGuidelineAfter(m_position) : nullptr;
}

Twips RDGuideline::getRelativePosition() const
{
    if (!m_ruler)
        return 0;
    const RDGuideline* previous = getPreviousGuideline();
    // At 1000 with the previous guideline at 700 this is 300; for the first guideline it is the
    // position itself.
    return m_position - (previous ? previous->m_position : 0);
}

// Objects

RDGuidelineConnection& RDGuideline::connect(RDReportObject* object)
{
    // The reference is to the heap object, so it stays valid when the vector grows. There is no
    // check for an existing connection: two calls with the same object make two.
    RDGuidelineConnection& connection = *m_connections.emplace_back(std::make_unique<RDGuidelineConnection>());
    // Set before the object, so that the connection already knows its guideline when the object
    // lists it.
    connection.m_guideline = this;
    connection.setObject(object);
    return connection;
}

void RDGuideline::disconnect(const RDConnection& connection)
{
    // The reference is dead after this, and the connection's destructor has taken it off its
    // object's list.
    takeObject(m_connections, &connection);
}

void RDGuideline::moveConnection(const RDConnection& connection, std::size_t place)
{
    const auto found = std::ranges::find(m_connections, &connection, &Connections::value_type::get);
    if (found == m_connections.end())
        return;
    std::unique_ptr<RDGuidelineConnection> moved = std::move(*found);
    m_connections.erase(found);
    // The place counts in the list without the moved connection: moving A to place 2 in A B C D
    // gives B C A D. Ownership is held in `moved` meanwhile, so the connection isn't destroyed.
    const std::size_t at = std::min(place, m_connections.size());
    m_connections.insert(m_connections.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
}

std::optional<XEdge> RDGuideline::findXEdge(const RDReportObject& object) const
{
    if (!isVertical())
        return std::nullopt;
    const TwipsRect rect = object.getRect();
    // Only exact matches count. The order decides when edges coincide: an object of no width is
    // attached by its left.
    if (m_position == rect.left)
        return XEdge::left;
    if (m_position == rect.right)
        return XEdge::right;
    return m_position == halfway(rect.left, rect.right) ? std::optional(XEdge::centre) : std::nullopt;
}

std::optional<YEdge> RDGuideline::findYEdge(const RDReportObject& object) const
{
    if (!isHorizontal())
        return std::nullopt;
    // The baseline goes first, so it wins over another edge at the same height. It is tried only
    // for objects that have one, as heightOfEdge gives a height for it in any case.
    for (const YEdge edge : {YEdge::baseline, YEdge::top, YEdge::bottom, YEdge::middle}) {
        if ((edge != YEdge::baseline || object.getBaseline()) && heightOfEdge(object, edge) == m_position)
            return edge;
    }
    return std::nullopt;
}

void RDGuideline::matchObjectPosition(const RDReportObject& object, RDEdgePositions& positions) const
{
    if (const auto edge = findXEdge(object))
        positions.at(*edge) = m_position;
    if (const auto edge = findYEdge(object))
        positions.at(*edge) = m_position;
}

RDReportObject* RDGuideline::findObject(const RDObjectLocator& locator) const
{
    // A ruler with a section limits the search to that section; only one without a section
    // searches the whole report.
    if (const RDSection* section = getSection())
        return section->objectFromLocator(locator);
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->findObjectByLocator(locator) : nullptr;
}

std::vector<RDReportObject*> RDGuideline::collectCandidateObjects() const
{
    std::vector<RDReportObject*> objects;
    if (const RDSection* section = getSection()) {
        for (const auto& object : section->objects())
            objects.push_back(object.get());
    } else if (const RDReportDefinition* report = getReportDefinition()) {
        objects = report->collectAllObjects();
    }
    return objects;
}

void RDGuideline::attachMatchingObjects()
{
    for (RDReportObject* object : collectCandidateObjects()) {
        RDEdgePositions attached;
        RDEdgePositions matching;
        object->getAttachedPositions(attached);
        matchObjectPosition(*object, matching);
        // Edges that are already attached at this position drop out in the comparison, so running
        // this again doesn't attach them twice. If left is 500 in both sets, nothing is passed on
        // for it.
        object->attachToGuidelinesAt(RDEdgePositions::takeChanged(matching, attached, false));
    }
}

void RDGuideline::pullAttachedObjects(MovedObject moved)
{
    for (const auto& connection : m_connections) {
        RDReportObject* object = connection->getObject();
        if (!object || !isHorizontal())
            continue;
        // The object being moved may not have its new baseline yet, so the offset handed in is
        // used instead, measured from the object's top.
        const bool isMoved =
            object == moved.object && moved.baselineOffset != unsetTwips && connection->yEdge == YEdge::baseline;
        const Twips edge =
            isMoved ? object->getPosition().y + moved.baselineOffset : heightOfEdge(*object, connection->yEdge);
        // Shifts the top by what the edge is off. With the top at 200, the bottom edge at 500 and
        // the guideline at 600, the top goes to 300.
        object->setTop(object->getPosition().y + m_position - edge);
    }
}

// Spacing

Twips RDGuideline::getUpperExtent() const
{
    const Twips room = greatestRoom(m_connections, roomAboveBaseline);
    // 0 means that no attached object needs room, as with an empty guideline; the row then gets
    // the height of default text.
    return room != 0 ? room : getDefaultUpperExtent();
}

Twips RDGuideline::getLowerExtent() const
{
    const Twips room = greatestRoom(m_connections, roomBelowBaseline);
    return room != 0 ? room : getDefaultLowerExtent();
}

Twips RDGuideline::getRequiredSpacing() const
{
    const RDGuideline* previous = getPreviousGuideline();
    // With 240 needed above this baseline and 60 below the previous one, the guidelines have to be
    // 300 apart. Both calls are virtual, so the overrides of horizontal guidelines count.
    return getUpperExtent() + (previous ? previous->getLowerExtent() : 0);
}

Twips RDGuideline::getDefaultUpperExtent() const
{
    // Never 0: sections are filled with guidelines in steps of at least this.
    const LogicalFont* font = fieldFontOf(getReportDefinition());
    return font && font->metrics().ascent > 0 ? font->metrics().ascent : RDSection::lineHeight;
}

Twips RDGuideline::getDefaultLowerExtent() const
{
    const LogicalFont* font = fieldFontOf(getReportDefinition());
    // A negative descent counts as 0. Unlike the upper extent, this one may be 0.
    return font ? std::max(font->metrics().descent, 0) : 0;
}

void RDGuideline::moveTo(Twips relativePosition, MovedObject moved)
{
    const Twips distance = relativePosition - getRelativePosition();
    RDSection* section = getSection();
    if (distance == 0 || !section)
        return;

    // Taken before space is inserted or removed, since the height set at the end must start from
    // the old one.
    const Twips height = section->getHeight();
    // One twip higher, so that this guideline itself is among those below and moves along.
    const Twips justAbove = m_position - 1;
    section->insertSpace(justAbove, distance, true, section->getSectionOptions().freeFormPlacement, moved);
    section->moveGuidelinesBelow(justAbove, distance, moved);
    // Moving up shortens the section by the same distance: from 500 to 300 in a section of 2000
    // leaves 1800.
    if (distance < 0)
        getReportDefinition()->setSectionHeight(*section, height + distance);
}

bool RDGuideline::realign(std::optional<Twips> upper, std::optional<Twips> lower, MovedObject moved)
{
    const RDGuideline* previous = getPreviousGuideline();
    const Twips current = getRelativePosition();
    // A given `lower` counts even when there is no previous guideline. With 240 above, 60 below
    // the previous one and a distance of 250, the guideline moves down by 50.
    Twips needed = upper.value_or(getUpperExtent()) + lower.value_or(previous ? previous->getLowerExtent() : 0);
    // Without any need the guideline keeps its distance, but gets at least one default row.
    if (needed == 0)
        needed = std::max(current, getDefaultSpacing());
    if (needed < 0 || needed == current)
        return false;
    moveTo(needed, moved);
    return true;
}

bool RDGuideline::snapByBaseline(RDReportObject& object, bool allowMove)
{
    if (!isHorizontal() || !standsOnBaseline(object))
        return false;
    // Only ever moves down, and looks at this object's room alone, not at the lower extent of the
    // previous row.
    if (const Twips needed = roomAboveBaseline(object); allowMove && getRelativePosition() < needed)
        moveTo(needed);
    // Uses m_position after the move. On a guideline at 1000, an object with its baseline at 180
    // gets its top at 820.
    object.setTop(m_position - object.getBaselineOrHeight());
    return object.attachToGuideline(*this);
}

void RDGuideline::realignBaselineObjects()
{
    RDSection* section = getSection();
    if (!section)
        return;

    // Gathered first, since moving an object may change the connections.
    std::vector<RDReportObject*> texts;
    Twips lowest = m_position;
    for (const auto& connection : m_connections) {
        RDReportObject* object = connection->getObject();
        if (connection->yEdge == YEdge::baseline && object && standsOnBaseline(*object)) {
            texts.push_back(object);
            // Begins at the guideline, so the guideline never moves up. With it at 1000 and
            // baselines at 980 and 1040, it goes down by 40 to the lowest.
            lowest = std::max(lowest, baselineOf(*object));
        }
    }
    moveTo(getRelativePosition() + lowest - m_position);

    RDReportDefinition& report = *getReportDefinition();
    for (RDReportObject* text : texts) {
        // Worked out after the guideline has moved, since that can shift texts as well.
        const TwipsSize offset{0, m_position - baselineOf(*text)};
        if (offset.height == 0)
            continue;
        // The section grows first, so that it has room for the text when moveObject puts it there.
        if (const Twips bottom = text->getOuterRect().movedBy(offset).bottom; bottom > section->getHeight())
            report.setSectionHeight(*section, bottom);
        // A failure is reported and the remaining texts are still moved.
        if (const Status status = report.moveObject(*text, *section, text->getRect().movedBy(offset));
            !succeeded(status))
            report.reportError(status);
    }
}

// Report files

Status RDGuideline::writeRecords(CSRecordStream& stream) const
{
    // Holds only the position and the number of connections. The connections themselves follow
    // after the enclosing record of the horizontal or vertical guideline.
    return stream.writeRecord(guidelineRecord, m_position,
                              [&] { return stream.writeCount<std::uint16_t>(m_connections.size()); });
}

Status RDGuideline::readGuidelineRecord(CSRecordStream& stream, std::size_t& connectionCount)
{
    return stream.readRecord(guidelineRecord, m_position, asWord(connectionCount));
}

Status RDGuideline::writeConnections(CSRecordStream& stream) const
{
    for (const auto& connection : m_connections)
        RETURN_IF_ERROR(connection->writeRecords(stream));
    return Status::ok;
}

Status RDGuideline::readConnections(CSRecordStream& stream, std::size_t count)
{
    // Each connection is made first and then read, because reading looks up its object through the
    // guideline. After a failure those made so far stay in the list.
    for (; count > 0; --count)
        RETURN_IF_ERROR(connect(nullptr).readRecords(stream));
    return Status::ok;
}

Status RDGuideline::serialize(CSArchive& archive)
{
    // What counts is the ruler that lists the guideline, and so owns it.
    RDRulerDefinition* storedRuler = nullptr;
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RETURN_IF_ERROR(archive.readObject(storedRuler));
    RETURN_IF_ERROR(archive.read(m_position));

    const Status status = serializeObjects(archive, m_connections);
    // Done even when loading failed: empty entries would break the loop below and every later walk
    // over the connections, and those that did load need their guideline.
    std::erase(m_connections, nullptr);
    for (const auto& connection : m_connections)
        connection->m_guideline = this;
    return status;
}

// Copies

Status RDGuideline::store(CSArchive& archive) const
{
    return archive.write(m_position, listOf<std::uint16_t>(m_connections, [&](const auto& connection) {
                             return storeConnection(archive, *connection);
                         }));
}

Status RDGuideline::storeConnection(CSArchive& archive, const RDConnection& connection) const
{
    RDObjectLocator place;
    // A vertical guideline passes through all sections, so the section is stored with each object.
    // For a horizontal one it is that of the guideline, and a copy can therefore be loaded into
    // another section. Without an object the locator stays at its defaults.
    if (isVertical()) {
        place = locateInReport(connection.getObject());
        RETURN_IF_ERROR(archive.write(place.section));
    } else if (getSection() && connection.getObject()) {
        getSection()->locateObject(*connection.getObject(), place);
    }
    RETURN_IF_ERROR(archive.write(place.object));
    return connection.storeEdges(archive);
}

Status RDGuideline::load(CSArchive& archive)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(m_position, count));
    // Adds to the connections that are already there; nothing is cleared first.
    for (; count > 0; --count)
        RETURN_IF_ERROR(loadConnection(archive));
    return Status::ok;
}

Status RDGuideline::loadConnection(CSArchive& archive)
{
    RDObjectLocator place;
    // Must take the same branch as storeConnection, or the rest of the archive is read out of
    // step.
    if (isVertical())
        RETURN_IF_ERROR(archive.read(place.section));
    RETURN_IF_ERROR(archive.read(place.object));
    RDReportObject* object = findObject(place);
    // Checked before connecting, so a missing object leaves no connection behind. A stored
    // connection without an object is made again as such.
    if (!object && place.object != RDObjectLocator::none)
        return Status::notSupported;
    return connect(object).loadEdges(archive);
}

// Horizontal guidelines

Twips RDHorizontalGuideline::getUpperExtent() const
{
    // Any value but 0 replaces the measured extent, even a smaller one.
    return upperExtentOverride != 0 ? upperExtentOverride : RDGuideline::getUpperExtent();
}

Twips RDHorizontalGuideline::getLowerExtent() const
{
    return lowerExtentOverride != 0 ? lowerExtentOverride : RDGuideline::getLowerExtent();
}

Status RDHorizontalGuideline::writeRecords(CSRecordStream& stream) const
{
    // The guideline's record is nested in this one, then come the connections, then the closing
    // record. readRecords has to follow the same order, as the count in the nested record tells it
    // how many connections to read.
    RETURN_IF_ERROR(stream.writeRecord(
        horizontalRecord, [&] { return RDGuideline::writeRecords(stream); }, upperExtentOverride, lowerExtentOverride));
    RETURN_IF_ERROR(writeConnections(stream));
    return stream.writeRecord(closingRecordOf(horizontalRecord.tag));
}

Status RDHorizontalGuideline::readRecords(CSRecordStream& stream)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(
        horizontalRecord, [&] { return readGuidelineRecord(stream, count); }, upperExtentOverride,
        lowerExtentOverride));
    RETURN_IF_ERROR(readConnections(stream, count));
    return stream.readRecord(closingRecordOf(horizontalRecord.tag));
}

Status RDHorizontalGuideline::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGuideline::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.read(upperExtentOverride, lowerExtentOverride);
}

Status RDHorizontalGuideline::store(CSArchive& archive) const
{
    // The extents come after the connections, and load reads them in that order.
    RETURN_IF_ERROR(RDGuideline::store(archive));
    return archive.write(upperExtentOverride, lowerExtentOverride);
}

Status RDHorizontalGuideline::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGuideline::load(archive));
    return archive.read(upperExtentOverride, lowerExtentOverride);
}

// Vertical guidelines

Status RDVerticalGuideline::writeRecords(CSRecordStream& stream) const
{
    // Laid out like the horizontal form but without extents. The base call is qualified because a
    // plain one would come back to this override.
    RETURN_IF_ERROR(stream.writeRecord(verticalRecord, [&] { return RDGuideline::writeRecords(stream); }));
    RETURN_IF_ERROR(writeConnections(stream));
    return stream.writeRecord(closingRecordOf(verticalRecord.tag));
}

Status RDVerticalGuideline::readRecords(CSRecordStream& stream)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(verticalRecord, [&] { return readGuidelineRecord(stream, count); }));
    RETURN_IF_ERROR(readConnections(stream, count));
    return stream.readRecord(closingRecordOf(verticalRecord.tag));
}

Status RDVerticalGuideline::serialize(CSArchive& archive)
{
    // The base part comes first, followed by a version of this class's own that has to be read
    // even though no fields follow it.
    RETURN_IF_ERROR(RDGuideline::serialize(archive));
    return archive.readLegacyVersion(layoutArchiveVersion);
}

} // namespace zentyr
