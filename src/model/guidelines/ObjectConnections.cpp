// A report object's side of its connections to guidelines.
#include "model/RDReportDefinition.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "support/collections/ArchivedLists.h"

#include <initializer_list>

namespace zentyr {
namespace {

// Compares a guideline only along its own axis, and exactly: a vertical one at 700 matches an x
// position of 700, but not a y position of 700 or an x of 701.
bool liesAt(const RDGuideline& guideline, const RDEdgePositions& positions)
{
    const Twips position = guideline.getPosition();
    return (guideline.isVertical() && positions.hasX(position)) ||
           (guideline.isHorizontal() && positions.hasY(position));
}

/// Gives whether any guideline passed the test.
template <class Test>
bool detachWhere(const RDReportObject& object, Test test)
{
    bool hasDetached = false;
    // Runs from the end because disconnecting takes the connection out of this list: removing
    // index 2 of three leaves 0 and 1 in place for the next rounds. Connections without a
    // guideline are passed over and stay.
    for (std::size_t index = object.connections().size(); index-- > 0;) {
        const RDConnection& connection = *object.connections()[index];
        if (RDGuideline* guideline = connection.getGuideline(); guideline && std::invoke(test, *guideline)) {
            guideline->disconnect(connection);
            hasDetached = true;
        }
    }
    return hasDetached;
}

/// The first of the edges that the positions put at the guideline's position; liesAt tells that there is one.
template <class Edge>
Edge edgeAt(RDEdgePositions positions, std::initializer_list<Edge> edges, Twips position)
{
    // The order of the list settles ties: if left and centre are both at 700, a guideline at 700
    // gets left.
    for (const Edge edge : edges) {
        if (positions.at(edge) == position)
            return edge;
    }
    return *edges.begin();
}

// Connects the object to each guideline of the ruler that lies at one of the positions. A
// guideline it already hangs on is skipped, so that connection keeps its edge.
void attachToRuler(RDReportObject& object, const RDRulerDefinition* ruler, const RDEdgePositions& positions)
{
    if (!ruler)
        return;
    for (const auto& guideline : ruler->guidelines()) {
        if (!liesAt(*guideline, positions) || object.findConnection(*guideline))
            continue;
        // The positions say by which edge the object hangs there, also when that edge no longer lies on the
        // guideline (a font that has grown since): it hangs there again as it did.
        if (!object.attachToGuideline(*guideline)) {
            // Lines and boxes hang on vertical guidelines alone.
            if (object.isDrawing() && guideline->isHorizontal())
                continue;
            guideline->connect(&object);
        }
        // Not null: either attachToGuideline or connect has just made the connection.
        RDGuidelineConnection& connection = *object.findConnection(*guideline);
        const Twips position = guideline->getPosition();
        // The edge found from the object's present place stands only if the positions agree. Take
        // a vertical guideline at 2000 and positions with left at 500 and right at 2000: if the
        // object was attached by its left edge, 500 differs from 2000, and the edge becomes right.
        RDEdgePositions recorded = positions;
        if (guideline->isVertical() && recorded.at(connection.xEdge) != position)
            connection.xEdge = edgeAt(positions, {XEdge::left, XEdge::right, XEdge::centre, XEdge::reserved}, position);
        else if (guideline->isHorizontal() && recorded.at(connection.yEdge) != position)
            connection.yEdge = edgeAt(positions, {YEdge::top, YEdge::bottom, YEdge::middle, YEdge::baseline}, position);
    }
}

} // namespace

// Matches by address; null if the object does not hang on the guideline. The cast relies on every
// connection that has a guideline being an RDGuidelineConnection.
RDGuidelineConnection* RDReportObject::findConnection(const RDGuideline& guideline) const
{
    const auto found = std::ranges::find(m_connections, &guideline, &RDConnection::getGuideline);
    return found == m_connections.end() ? nullptr : static_cast<RDGuidelineConnection*>(*found);
}

RDGuideline* RDReportObject::getBaselineGuideline() const
{
    for (const RDConnection* connection : m_connections) {
        if (connection->isGuidelineConnection() && connection->yEdge == YEdge::baseline)
            return connection->getGuideline();
    }
    return nullptr;
}

// Overwrites only the edges that a guideline holds; the others keep what the caller put there. If
// two guidelines hold the same edge, the later connection wins. The result suits
// attachToGuidelinesAt and detachAtPositions.
void RDReportObject::getAttachedPositions(RDEdgePositions& positions) const
{
    for (const RDConnection* connection : m_connections) {
        const RDGuideline* guideline = connection->getGuideline();
        if (guideline && guideline->isVertical())
            positions.at(connection->xEdge) = guideline->getPosition();
        else if (guideline && guideline->isHorizontal())
            positions.at(connection->yEdge) = guideline->getPosition();
    }
}

// Attaches by the edge that lies on the guideline now. Without one it gives false and leaves an
// existing connection as it was. For a drawing no y edge is looked for, so only an x edge can
// attach it.
bool RDReportObject::attachToGuideline(RDGuideline& guideline)
{
    const auto xEdge = guideline.findXEdge(*this);
    const auto yEdge = isDrawing() ? std::nullopt : guideline.findYEdge(*this);
    if (!xEdge && !yEdge)
        return false;

    // An existing connection is reused with new edges, so the object never gets a second one to
    // the same guideline here.
    RDGuidelineConnection* existing = findConnection(guideline);
    RDGuidelineConnection& connection = existing ? *existing : guideline.connect(this);
    // The axis on which no edge was found gets the middle value, so both edges are set whichever
    // way the guideline runs.
    connection.xEdge = xEdge.value_or(XEdge::centre);
    connection.yEdge = yEdge.value_or(YEdge::middle);
    return true;
}

// Tries the report's ruler and then that of the object's section; an object without a section gets
// only the first.
void RDReportObject::attachToGuidelinesAt(const RDEdgePositions& positions)
{
    if (const RDReportDefinition* report = getReportDefinition())
        attachToRuler(*this, report->getRuler(), positions);
    if (const RDSection* section = getSection())
        attachToRuler(*this, section->getRuler(), positions);
}

bool RDReportObject::detachFromGuideline(const RDGuideline& guideline)
{
    return detachWhere(*this, [&](const RDGuideline& other) { return &other == &guideline; });
}

void RDReportObject::detachAtPositions(const RDEdgePositions& positions)
{
    // Goes by where the guideline lies, not by the connected edge: one at any of the positions is
    // let go, even if the object hangs on it by another edge.
    detachWhere(*this, [&](const RDGuideline& guideline) { return liesAt(guideline, positions); });
}

void RDReportObject::detachVerticalGuidelines()
{
    detachWhere(*this, &RDGuideline::isVertical);
}

void RDReportObject::detachHorizontalGuidelines()
{
    detachWhere(*this, &RDGuideline::isHorizontal);
}

Status RDReportObject::loadConnections(CSArchive& archive)
{
    std::vector<RDConnection*> loaded;
    RETURN_IF_ERROR(serializeObjects(archive, loaded));
    std::erase(loaded, nullptr);
    // Runs only after the whole list has been read, so a failed load ties no connection to the
    // object. Null entries are dropped first, as each remaining one is dereferenced.
    for (RDConnection* connection : loaded)
        connection->setObject(this);
    return Status::ok;
}

void RDReportObject::destroyConnections()
{
    // Those with a guideline must go first, through the guideline. The loop then lets go of the
    // rest, and it ends only because setObject(nullptr) takes the connection out of m_connections.
    detachWhere(*this, [](const RDGuideline&) { return true; });
    // Those of an older file that no guideline has taken belong to whoever loaded it.
    while (!m_connections.empty())
        m_connections.back()->setObject(nullptr);
}

} // namespace zentyr
