/*
 * Places an OLAP grid and its section heading in a report and keeps what depends on the grid in
 * step with it. The constructor makes the definition, registers the grid and then adds the
 * heading; the destructor leaves the report and lets the viewpoint go. Many methods run the base
 * grid's version first and then do the same for the heading, which can be absent. A change of cube
 * or a pivot drops grids read earlier, since they show the old state. The grid's own size is
 * remembered apart from the object's size, which also covers the heading.
 */
#include "model/olap/RDOlapGridObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/FieldCollector.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "olap/OlapMessages.h"
#include "records/manager/DataSourceManager.h"
#include "support/commands/RDObjectLocator.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapMemberPaths.h"
#include "model/olap/OlapTableViewNames.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "formula/text/FormulaWriting.h"
#include "olap/RDOlapCubeInfo.h"
#include "model/objects/ObjectKinds.h"
#include "model/olap/RDOlapGridStyle.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/grid/PFFormattedOlapGridObject.h"

#include <algorithm>

namespace zentyr {

RDOlapGridObject::RDOlapGridObject(RDSection& section) : RDGridObject(&section, nullptr)
{
    // The base is built without a definition, so it is made before the steps below. The heading
    // comes last and is handed a grid that has already been through the other steps.
    ignoreStatus(createDefinition());
    designObjectFormat().canGrow = true;
    // A grid is split at a page break, never kept together: as one read from a file is.
    designObjectFormat().keepTogether = false;
    registerWithReport(false);
    ignoreStatus(RDOlapGridSectionHeadingObject::createForGrid(*this, m_heading));
}

RDOlapGridObject::~RDOlapGridObject()
{
    leaveReport();
    // The viewpoint is held by the definition, which can be absent, hence the test.
    if (getDefinition())
        olapDefinition().setViewpoint(nullptr);
}

const ObjectKindRow& RDOlapGridObject::kind() const
{
    return ObjectKinds::olapGrid;
}

Status RDOlapGridObject::createDefinition()
{
    auto style = std::make_unique<RDOlapGridStyle>();
    // The style stays in its own pointer until the definition exists, so it is not lost if making
    // the definition throws.
    auto definition = std::make_unique<RDOlapGridDefinition>(*style);
    style.release(); // held by the definition
    definition->setOwner(this);
    setDefinition(definition.release());
    return Status::ok;
}

// A report that holds every id it can give keeps the grid out of its registry, and the grid id at 0.
void RDOlapGridObject::registerWithReport(bool keepGridId)
{
    RDReportDefinition* report = getReportDefinition();
    // A second call for the same report does nothing.
    if (!report || m_report == report)
        return;
    GridId id = RDGridObject::getGridId();
    // The old id is kept only on request and only while the report finds no grid under it. With
    // `keepGridId` set and id 7 free the grid stays 7; if 7 is taken, the report is asked for a
    // new id.
    const bool keeps = keepGridId && !report->gridObjects().findOlapGridById(id);
    if (!keeps && failed(report->gridObjects().newGridId(*this, id)))
        return;
    setGridId(id);
    report->gridObjects().registerGridObject(*this);
    // Noted last, so leaveReport unregisters only a grid that was really registered.
    m_report = report;
}

void RDOlapGridObject::leaveReport()
{
    // The remembered report is used rather than the present one, so the grid leaves the registry
    // it entered even if getReportDefinition would now answer otherwise.
    if (m_report)
        m_report->gridObjects().unregisterGridObject(*this);
    m_report = nullptr;
}

void RDOlapGridObject::recalcLayout()
{
    // The grid lays itself out at its own size; the heading's room comes on top of it.
    if (m_gridWidth > 0 || m_gridHeight > 0)
        setSize({m_gridWidth, m_gridHeight});
    RDGridObject::recalcLayout();
    // Taken after the base layout and before the heading's share, so these hold the grid alone.
    // For a grid of 5000 by 3000 with a heading of 2000 by 600 above it, the object becomes 5000
    // by 3600. The next run starts again from 5000 by 3000 instead of counting the 600 as the
    // grid's own.
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    if (!m_heading)
        return;
    m_heading->layoutLines();
    if (!m_heading->lines().empty()) {
        const TwipsRect outer = m_heading->getOuterRect();
        switch (m_heading->getPlacement()) {
        case OlapHeadingPlacement::above:
            setSize({std::max(m_gridWidth, outer.width()), m_gridHeight + outer.height()});
            break;
        case OlapHeadingPlacement::left:
            setSize({m_gridWidth + outer.width(), std::max(m_gridHeight, outer.height())});
            break;
        case OlapHeadingPlacement::none: break;
        }
    }
    // Runs for a heading without lines too, and only after the object has its final size.
    m_heading->placeElements();
}

TwipsPoint RDOlapGridObject::getGridOrigin() const
{
    const TwipsPoint origin = getPosition();
    // Follows the same cases as recalcLayout, and the two must change together: a heading above
    // moves the grid down by its height, one on the left moves it right by its width. With the
    // object at (100, 200) and a heading 600 high above, the grid starts at (100, 800).
    if (!m_heading || m_heading->lines().empty())
        return origin;
    const TwipsRect outer = m_heading->getOuterRect();
    switch (m_heading->getPlacement()) {
    case OlapHeadingPlacement::above: return {origin.x, origin.y + outer.height()};
    case OlapHeadingPlacement::left: return {origin.x + outer.width(), origin.y};
    case OlapHeadingPlacement::none: break;
    }
    return origin;
}

Status RDOlapGridObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    // The heading is drawn first, and a failure there leaves the grid undrawn. Of `colour` it
    // learns only whether one was given.
    if (m_heading && m_heading->getPlacement() != OlapHeadingPlacement::none && !m_heading->lines().empty())
        RETURN_IF_ERROR(m_heading->drawInDesigner(context, offset, colour.has_value()));
    return RDGridObject::drawContent(context, offset, colour);
}

void RDOlapGridObject::collectFieldReferences(FieldCollector& collector) const
{
    RDGridObject::collectFieldReferences(collector);
    // The dimension and level fields of the slices count as used by the grid too, so they are
    // added to what the base collects.
    if (getDefinition())
        for (const auto& condition : olapDefinition().sliceConditions()) {
            collector.add(condition->getDimensionField());
            for (RDFieldDefinition* level : condition->getLevelFields())
                collector.add(level);
        }
    if (m_heading)
        m_heading->collectFieldReferences(collector);
}

std::optional<GridHit> RDOlapGridObject::hitTestOwnParts(TwipsPoint point) const
{
    std::ptrdiff_t element = -1;
    RDReportObject* object = nullptr;
    if (!m_heading || !m_heading->hitTestHeading(point, element, object))
        return std::nullopt;
    // A negative index means that the heading was hit but none of its elements; otherwise the
    // index goes into the hit.
    if (element < 0)
        return GridHit{GridHitCode::onSectionHeading, -1, -1, object};
    return GridHit{GridHitCode::onSectionHeadingElement, static_cast<int>(element), -1, object};
}

Status RDOlapGridObject::setContainerSection(RDSection* section)
{
    // The heading follows only after the grid itself has moved, so a failed move leaves it in its
    // old section.
    RETURN_IF_ERROR(RDGridObject::setContainerSection(section));
    return m_heading ? m_heading->setContainerSection(section) : Status::ok;
}

bool RDOlapGridObject::containsObject(const RDReportObject& object) const
{
    if (RDGridObject::containsObject(object))
        return true;
    return m_heading && (&object == m_heading.get() || m_heading->containsObject(object));
}

bool RDOlapGridObject::locateObject(const RDReportObject& object, RDObjectLocator& locator) const
{
    // The base class is asked first, and the heading only for what the base does not find.
    if (RDGridObject::locateObject(object, locator))
        return true;
    if (!m_heading)
        return false;
    if (&object == m_heading.get()) {
        // The heading itself: outside the cells, with no label's number.
        locator.isAuxiliary = true;
        locator.row = RDObjectLocator::none;
        return true;
    }
    return m_heading->locateObject(object, locator);
}

RDReportObject* RDOlapGridObject::findNested(const RDObjectLocator& locator) const
{
    if (!locator.isAuxiliary)
        return RDGridObject::findNested(locator);
    if (!m_heading)
        return nullptr;
    // Reads back what locateObject wrote: `none` as the row of an auxiliary locator is the heading
    // itself, and any other row is left to the heading to resolve. A change to one of the two
    // methods needs the same change in the other.
    return locator.row == RDObjectLocator::none ? m_heading.get() : m_heading->findNested(locator);
}

void RDOlapGridObject::refreshTextLayout()
{
    RDGridObject::refreshTextLayout();
    if (m_heading)
        m_heading->refreshTextLayout();
}

Twips RDOlapGridObject::getInnerRowLabelWidth() const
{
    // Only indented labels need the sum below; otherwise the label area's width is the answer.
    if (!getIndentRowLabels())
        return getLabelAreaSize().width;
    const RDOlapGridDefinition& definition = olapDefinition();
    const std::size_t runs = definition.getRowDimensionCount();
    Twips width = 0;
    for (std::size_t run = runs; run-- > 0;) {
        const std::size_t first = definition.getFirstRowOfRowDimension(run);
        const std::size_t count = definition.getRowCountOfRowDimension(run);
        Twips widest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The levels of one dimension share a column, each a step further in, so the column is
            // as wide as its widest label with its indent. Labels of 1000, 900 and 1200 with a
            // step of 200 reach 1000, 1100 and 1600, which makes the column 1600.
            const Twips indent = static_cast<Twips>(i) * getIndentWidth();
            widest = std::max(widest, definition.getRow(first + i)->getLabelOuterWidth() + indent);
        }
        width += widest;
    }
    // One line stands between neighbouring dimensions, so three dimensions add two. The test also
    // keeps the unsigned `runs - 1` from wrapping round when there are no row dimensions.
    if (runs > 1)
        width += getLineWidth(GridLineKind::rowLabelVertical) * static_cast<Twips>(runs - 1);
    return width + getLineWidth(GridLineKind::rowLabelRight) + getLineWidth(GridLineKind::rowLabelLeft);
}

bool RDOlapGridObject::levelRangesStorable() const
{
    return getDefinition() && olapDefinition().rowRunsConsistent() && olapDefinition().columnRunsConsistent();
}

Status RDOlapGridObject::changeCube(RDOlapCubeInfo* cube)
{
    const Status moved = olapDefinition().changeCube(cube);
    // A dimension missing from the new cube does not stop the work: the saved data still goes, the
    // heading is resynchronised, and the caller learns of it from the returned status. Any other
    // failure returns before those steps.
    if (failed(moved) && moved != OlapError::dimensionNotFound)
        return moved;
    discardSavedData();
    if (m_heading)
        RETURN_IF_ERROR(m_heading->resynchronise(false));
    return moved;
}

Status RDOlapGridObject::reconcileWithViewpoint(IOlapObject& viewpoint, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                                std::uint8_t& changes)
{
    RETURN_IF_ERROR(olapDefinition().reconcileWithViewpoint(viewpoint, fields, cube, changes));
    // The heading's status is held back so that the layout runs either way, and is returned
    // afterwards.
    const Status heading = m_heading ? m_heading->updateAfterLayoutChange() : Status::ok;
    recalcLayout();
    return heading;
}

void RDOlapGridObject::discardSavedData()
{
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!document)
        return;
    // The grid's data lies in two stores: the object instances, whose manager can be absent, and
    // the OLAP grids. Both are emptied of this object.
    if (DSObjectInstanceManager* instances = document->savedData().manager().getObjectInstanceManager())
        instances->removeInstancesOfObject(*this);
    document->savedData().olapGridManager().removeGridsOfObject(*this);
}

namespace {

/// The named groups of the selection's members at the level, each named by its path as quoting leaves it; whether any
/// member lay at the level.
Status addLevelMembers(const RDOlapGridQualifyDimCondition& slice, const RDFieldDefinition& field, bool odbo,
                       RDValueRangeList& groups, bool& added)
{
    const std::int32_t level = getGenerationLevel(field);
    const std::wstring key = slice.getDimensionKey();
    for (const OlapMemberEntry& entry : slice.getSelection()->members().entries()) {
        // Members at another depth belong to other levels and give no group for this field.
        if (!memberPathHasDepth(entry.name, level))
            continue;
        std::wstring path = entry.name;
        const std::wstring quoted = quoteMemberPath(path, odbo);
        // The text compared must match the server's way of naming members. For an ODBO type the
        // key goes in brackets with a dot after it and the key suffixes are stripped from the
        // path; for others the key and the quoted path are joined directly. The group's condition
        // then compares the field with this text as a string literal.
        const std::wstring member = odbo ? L"[" + key + L"]." + stripMemberKeySuffixes(quoted) : key + quoted;
        RETURN_IF_ERROR(addNamedGroupValue(path, field.getFormulaForm() + L" = " + toStringLiteral(member), groups));
        // Set but never cleared here, so the caller has to start it as false.
        added = true;
    }
    return Status::ok;
}

} // namespace

Status RDOlapGridObject::synchronizeGroups()
{
    RDReportDefinition* report = getReportDefinition();
    if (!getDistinctDimension(0) || !report)
        return Status::ok;
    const RDOlapCubeInfo* cube = getCubeInfo();
    const bool odbo = cube && isOdboServerType(cube->location().serverType.value_or(L""));
    // Groups are tried from the last to the first, and the work ends at the first that gains
    // members, so one call adds members to at most one group.
    for (std::size_t number = report->getGroupCount(); number-- > 0;) {
        RDGroupAreaPair* group = report->getGroupAreaPair(number);
        if (!group)
            continue;
        const RDGroupOptions& options = group->getGroupOptions();
        const RDFieldDefinition* field = options.getConditionField();
        // Only groups in specified order over a database field are matched with the grid's slices.
        if (options.getSortDirection() != SortDirection::specified || !field || !field->isDatabaseField())
            continue;
        for (const auto& slice : olapDefinition().sliceConditions()) {
            if (!slice || slice->getLevelFields().empty() || !fieldMatchesSliceDimension(slice.get(), field))
                continue;
            for (const RDFieldDefinition* level : slice->getLevelFields()) {
                if (level != field || !slice->getSelection())
                    continue;
                // Starts from the named groups that the report group already has, so the members
                // join them instead of taking their place.
                RDValueRangeList groups;
                if (const RDValueRangeList* specified = options.getSpecifiedGroups())
                    groups = *specified;
                bool added = false;
                RETURN_IF_ERROR(addLevelMembers(*slice, *field, odbo, groups, added));
                // The options are held by const reference, so a changed copy is given back to the
                // group. This happens even if no member was added, and the search then goes on.
                RDGroupOptions changed(options);
                changed.setSpecifiedGroups(&groups);
                group->setGroupOptions(changed);
                if (added)
                    return Status::ok;
            }
        }
    }
    return Status::ok;
}

void RDOlapGridObject::setSectionHeading(std::unique_ptr<RDOlapGridSectionHeadingObject> heading)
{
    m_heading = std::move(heading);
    // A null heading is accepted and leaves the grid without one; a new heading has to be told
    // which grid it belongs to.
    if (m_heading)
        m_heading->setGridObject(this);
}

Status RDOlapGridObject::refreshDependentAnalysisObjects()
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::ok;
    Status status = Status::ok;
    for (RDSection* section : report->sectionOrder()) {
        // The search serves as a walk over the section's objects: the callback answers true only
        // when a refresh failed. The failure is kept in `status`, and the check after each section
        // stops the walk before the next one.
        section->findObject([&](RDReportObject& object) {
            RDAnalysisObject* analysis = object.asAnalysis();
            auto* values =
                analysis ? dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition()) : nullptr;
            // Objects that are no analysis, or whose values come from another grid, are passed
            // over.
            if (!values || values->getGridObject() != this)
                return false;
            // Each step needs the one before: the values are refreshed from the grid, then the
            // slices are rebuilt, and only then is the object laid out.
            status = values->refreshFromGrid();
            if (succeeded(status))
                status = values->rebuildSlicesFromGrid();
            if (succeeded(status))
                analysis->layOutValues();
            return failed(status);
        });
        RETURN_IF_ERROR(status);
    }
    return Status::ok;
}

// A slice that takes its member from a parameter names the parameter, in the grid and in its heading's labels.
void RDOlapGridObject::renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind kind)
{
    if (kind != FieldKind::parameter || !getDefinition())
        return;
    for (const auto& condition : olapDefinition().sliceConditions())
        if (condition)
            condition->renameParameter(oldName, newName);
    if (m_heading)
        for (const auto& element : m_heading->elements())
            if (RDOlapGridQualifyDimCondition* condition = element->getCondition())
                condition->renameParameter(oldName, newName);
}

// The grids read so far and the charts over the grid show the axes as they were.
Status RDOlapGridObject::pivot()
{
    RDReportDefinition* report = getReportDefinition();
    // The saved grids go before the viewpoint is opened, so they are gone even if opening fails
    // and nothing is pivoted.
    if (RDReportDocument* document = report ? report->getReportDocument() : nullptr)
        document->savedData().olapGridManager().removeGridsOfObject(*this);
    RETURN_IF_ERROR(openViewpoint());
    const Status pivoted = RDGridObject::pivot();
    // Dependents are told whether or not the pivot succeeded, and the pivot's own status is
    // returned after that.
    notifyDependents(RDOlapValueGridDefinition::gridArrangementChanged);
    return pivoted;
}

Status RDOlapGridObject::openViewpoint()
{
    return openOlapGridViewpoint(*this);
}

Status RDOlapGridObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    // The formatted object is made from the grid alone; the record window is not used.
    formatted = std::make_unique<PFFormattedOlapGridObject>(*this, nullptr);
    return Status::ok;
}

} // namespace zentyr
