/*
 * Keeps the engine's viewpoint for one OLAP grid instance, sets it to the members of the
 * instance's group, and saves and restores it. The other methods get the viewpoint from
 * engineObject(), which prefers the instance's own and falls back to the one in the grid's
 * definition. captureEngineState and the two read methods give the instance its own;
 * applyEngineSlice then sets one current member for each slice condition, while applyGroupMembers
 * chooses the members on the axes from the window's current record. Each read method takes its
 * parts in the order in which the matching write method put them.
 */
#include "grids/DSOlapGridInstance.h"

#include "document/RDReportDocument.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formula/FLFormulaInterface.h"
#include "framework/Bstr.h"
#include "grids/ObjectInstanceRecords.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapMemberChoice.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/OlapSubtotals.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// The test of the kind is what makes the static cast valid. A null object or one of another kind
// gives null, so callers can pass on a key's object as it is and test only the result.
RDOlapGridObject* olapGridOf(RDReportObject* object)
{
    return object && object->kind().is(ObjectKind::olapGrid) ? static_cast<RDOlapGridObject*>(object) : nullptr;
}

/// Empties the viewpoint's filters or sorts.
template <HRESULT (STDMETHODCALLTYPE IOlapObject::*entries)(IOlapEntries**)>
Status clearEntries(IOlapObject& viewpoint, Status failure)
{
    // The accessor is a template argument, so the same steps serve filters and sorts; the caller
    // passes the error that tells the two apart.
    ComPtr<IOlapEntries> list;
    if (FAILED((viewpoint.*entries)(list.put())) || !list ||
        FAILED(list->clear(static_cast<long>(OlapEntryScope::all))))
        return reportError(failure);
    return Status::ok;
}

/// Makes the member of that unique name the dimension's current one.
Status setCurrentMember(IOlapDimension& dimension, const std::wstring& member, ComPtr<IOlapMember>& found)
{
    ComPtr<IOlapHierarchy> hierarchy;
    // The member lookup has to return exactly S_OK: any other success code counts as not found,
    // just as a null member does. The dimension's current member is changed last, after every
    // lookup has succeeded.
    if (FAILED(dimension.hierarchy(hierarchy.put())) || !hierarchy ||
        hierarchy->member(Bstr(member).get(), found.put()) != S_OK || !found ||
        FAILED(dimension.setCurrentMember(found.get())))
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

} // namespace

RDOlapGridObject* DSOlapGridInstance::gridObject() const
{
    return olapGridOf(getKey().getObject());
}

Status DSOlapGridInstance::captureEngineState()
{
    // Only a grid with field links gets a viewpoint of its own here. For any other grid the
    // instance is left as it is, and unless it already holds a viewpoint, engineObject() goes on
    // giving the grid's.
    bool has = false;
    RETURN_IF_ERROR(hasEngineSlice(has));
    RDOlapGridObject* grid = gridObject();
    if (!has || !grid)
        return Status::ok;
    ComPtr<IOlapObject> made;
    RETURN_IF_ERROR(createEngineObject(made));
    RETURN_IF_ERROR(createOlapViewpoint(grid->olapDefinition().viewpoint(), *made));
    return setEngineObject(made.get());
}

Status DSOlapGridInstance::setEngineObject(IUnknown* object)
{
    // Null lets go of the held viewpoint and succeeds. An object without the IOlapObject interface
    // also leaves the instance with none, but is reported; after either, engineObject() falls back
    // to the grid's viewpoint.
    m_engineObject = object ? queryInterface<IOlapObject>(object) : nullptr;
    return object && !m_engineObject ? reportError(Status::notSupported) : Status::ok;
}

ComPtr<IOlapObject> DSOlapGridInstance::engineObject() const
{
    if (m_engineObject)
        return m_engineObject;
    // What is returned from here on belongs to the grid's definition, so a change made through it
    // is a change to the grid's own viewpoint and not to this instance alone.
    if (const RDOlapGridObject* grid = gridObject())
        return ComPtr<IOlapObject>(grid->olapDefinition().viewpoint());
    return nullptr;
}

Status DSOlapGridInstance::getEngineObject(IUnknown** object) const
{
    if (!object)
        return reportError(Status::notSupported);
    *object = nullptr;
    // detach() hands the reference over to the caller, who has to release it. When there is no
    // viewpoint the result is null and the status is still ok, so callers must test the pointer
    // too.
    if (const ComPtr<IOlapObject> held = engineObject())
        *object = ComPtr<IUnknown>(held.get()).detach();
    return Status::ok;
}

Status DSOlapGridInstance::hasEngineSlice(bool& has) const
{
    const RDOlapGridObject* grid = gridObject();
    has = grid && grid->usesFieldLinks();
    return Status::ok;
}

Status DSOlapGridInstance::applyEngineSlice(bool& allSet)
{
    return applySlice(getKey().getGroupValueTexts(), allSet);
}

Status DSOlapGridInstance::applyEngineSlice(const std::vector<std::wstring>& members)
{
    // The flag is dropped here: a list whose length does not match the conditions sets nothing,
    // and the caller sees only an ok status.
    bool allSet = false;
    return applySlice(members, allSet);
}

Status DSOlapGridInstance::applySlice(const std::vector<std::wstring>& members, bool& allSet)
{
    const ComPtr<IOlapObject> viewpoint = engineObject();
    bool has = false;
    RETURN_IF_ERROR(hasEngineSlice(has));
    // This reset comes before the members are set, and only for a grid with field links. Without
    // them engineObject() may be the grid's own viewpoint, whose filters and sorts have to stay.
    if (has && viewpoint) {
        // The instance's own viewpoint starts from the grid's totals, with nothing filtered or sorted.
        RETURN_IF_ERROR((clearEntries<&IOlapObject::filters>(*viewpoint, OlapError::filteringFailed)));
        RETURN_IF_ERROR((clearEntries<&IOlapObject::sorts>(*viewpoint, OlapError::sortingFailed)));
        ComPtr<IOlapObject> parent;
        // The subtotals are copied from the viewpoint's engine parent, so a viewpoint without one
        // cannot be reset and the slice is not applied.
        RETURN_IF_ERROR(getEngineParent(viewpoint.get(), parent));
        if (!parent)
            return reportError(OlapError::savingFailed);
        RETURN_IF_ERROR(copySubtotals(*parent, *viewpoint));
    }
    RDOlapGridObject* grid = gridObject();
    // Without a grid object the call succeeds and allSet keeps the value that the caller gave it.
    return grid ? applySliceMembers(viewpoint.get(), *grid, members, allSet) : Status::ok;
}

Status DSOlapGridInstance::applySliceMembers(IOlapObject* viewpoint, RDOlapGridObject& grid,
                                             const std::vector<std::wstring>& members, bool& allSet)
{
    const SliceConditions& conditions = grid.olapDefinition().sliceConditions();
    // The key holds one member a condition, or it was made for another arrangement of the grid.
    allSet = members.size() == conditions.size();
    if (!allSet)
        return Status::ok;
    if (!viewpoint)
        return reportError(OlapError::cannotOpenCube);
    // Conditions and members are paired by index, and a fixed condition uses up its place too.
    // With a fixed condition first and a linked one second, members[0] is passed over and
    // members[1] goes to the linked one; leaving the fixed one's text out of the list would fail
    // the length test above.
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const RDOlapGridQualifyDimCondition& condition = *conditions[i];
        // A condition fixed to its own member keeps it.
        if (condition.getLevelFields().empty() && condition.getParameterName().empty())
            continue;
        ComPtr<IOlapDimension> dimension;
        RETURN_IF_ERROR(findDimension(*viewpoint, condition.getDimensionKey(), dimension));
        ComPtr<IOlapMember> member;
        RETURN_IF_ERROR(setCurrentMember(*dimension, members[i], member));
        // The heading's label of the same parameter shows the member's caption; a member without one shows
        // nothing there.
        std::wstring caption;
        ignoreStatus(getMemberText(*member, getMemberDisplayKind(*dimension, true), caption));
        if (RDOlapGridSectionHeadingObject* heading = grid.getHeading())
            heading->setParameterValueByName(condition.getParameterName(), std::move(caption));
    }
    return Status::ok;
}

Status DSOlapGridInstance::applyGroupMembers(DSRecordWindow& window, const std::vector<std::wstring>& /*members*/)
{
    // The members come from the field values of the window's current record, so the given texts
    // play no part. The null viewpoint stands for the one that engineObject() gives.
    return applyGroupMembers(window, nullptr);
}

Status DSOlapGridInstance::applyGroupMembers(DSRecordWindow& window, IOlapObject* viewpoint)
{
    RDOlapGridObject* grid = gridObject();
    // This is tested before the viewpoint is looked for, so that a grid without field entries
    // succeeds even when no cube is open.
    if (!grid || !grid->olapDefinition().hasFieldEntries())
        return Status::ok;
    const ComPtr<IOlapObject> target = viewpoint ? ComPtr<IOlapObject>(viewpoint) : engineObject();
    if (!target)
        return reportError(OlapError::cannotOpenCube);
    return applyFieldEntries(*grid, *target, window);
}

Status DSOlapGridInstance::applyFieldEntries(RDOlapGridObject& grid, IOlapObject& viewpoint, DSRecordWindow& window)
{
    // The lambda holds its arguments by reference, which is enough because the overload below
    // calls it only before it returns.
    return applyFieldEntries(
        grid, [&](const RDOlapGridFieldEntry& entry) { return applyAxisMembers(entry, grid, viewpoint, window); });
}

Status DSOlapGridInstance::applyFieldEntries(RDOlapGridObject& grid,
                                             const std::function<Status(const RDOlapGridFieldEntry&)>& choose)
{
    RETURN_IF_ERROR(openOlapGridViewpoint(grid));
    IOlapObject* gridViewpoint = grid.olapDefinition().viewpoint();
    if (!gridViewpoint)
        return reportError(OlapError::cannotOpenCube);
    // These are the axes of the grid's own viewpoint, even when the members are to be chosen on
    // another one; applyAxisMembers looks up the dimension again on its target.
    ComPtr<IOlapDimensions> rows;
    ComPtr<IOlapDimensions> columns;
    RETURN_IF_ERROR(getAxisDimensions(*gridViewpoint, OlapAxisNumber::rows, rows));
    RETURN_IF_ERROR(getAxisDimensions(*gridViewpoint, OlapAxisNumber::columns, columns));
    // On a copy: choosing members may change what the grid holds.
    OlapGridFieldEntries entries;
    copyFieldEntries(entries, grid.olapDefinition().fieldEntries());
    for (const auto& entry : entries) {
        ComPtr<IOlapDimension> onGrid;
        // An error from this lookup ends the loop before the entry's members are chosen. Entries
        // handled earlier keep their choice: nothing is rolled back.
        RETURN_IF_ERROR(findEngineItemByName(entry->text(), entry->isOnRows() ? *rows : *columns, onGrid));
        RETURN_IF_ERROR(choose(*entry));
    }
    return Status::ok;
}

Status DSOlapGridInstance::selectByFieldValues(IOlapDimension& dimension, OlapLevelSpan levels,
                                               RDFieldDefinition& field, DSRecordWindow& window)
{
    std::vector<FieldValueRef> values;
    std::vector<RangeBounds> bounds;
    RETURN_IF_ERROR(window.getFieldValuesAt(RecordPosition::current, field, values, bounds));
    std::vector<std::wstring> texts;
    // Each value adds one text, an empty one where it is null or unreadable, so that texts[i]
    // always belongs to values[i]. Skipping such a value would shift the texts after it against
    // the bounds that are passed along with them.
    for (const FieldValueRef& value : values) {
        const void* bytes = nullptr;
        // A value that cannot be read names no member.
        texts.push_back(value && !failed(value->getValue(bytes)) ? formatValueForKey(value->getValueType(), bytes)
                                                                 : std::wstring());
    }
    std::vector<std::uint8_t> flags;
    for (const RangeBounds bound : bounds)
        flags.push_back(static_cast<std::uint8_t>(bound));
    std::vector<std::wstring> defaults;
    // Only a parameter field has default values; for any other field the list stays empty. The
    // defaults go through the same formatting as the values, so that both lists reach
    // selectMembersByValues in the same form of text.
    if (const auto* parameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(&field))
        for (std::size_t i = 0; i < parameter->getNumberOfDefaultValues(); ++i)
            defaults.push_back(formatValueForKey(parameter->getValueType(), parameter->getNthDefaultValue(i)));
    return selectMembersByValues(dimension, levels, texts, flags, defaults);
}

Status DSOlapGridInstance::applyAxisMembers(const RDOlapGridFieldEntry& entry, RDOlapGridObject& grid,
                                            IOlapObject& viewpoint, DSRecordWindow& window)
{
    ComPtr<IOlapDimensions> side;
    RETURN_IF_ERROR(
        getAxisDimensions(viewpoint, entry.isOnRows() ? OlapAxisNumber::rows : OlapAxisNumber::columns, side));
    ComPtr<IOlapDimension> dimension;
    RETURN_IF_ERROR(findEngineItemByName(entry.text(), *side, dimension));
    // An entry whose dimension is not on this side of the target viewpoint is passed over without
    // an error, and so is one without a field or without a level range below. Only an entry that
    // has all three changes the selection.
    if (!dimension)
        return Status::ok;
    long flag = 0;
    if (FAILED(dimension->flag(&flag)))
        return reportError(OlapError::readingMetaDataFailed);
    RDFieldDefinition* field = entry.field();
    if (!field)
        return Status::ok;
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    // Rows and columns keep separate level ranges, so the range has to be taken from the same side
    // as the dimension above.
    const RDOlapLevelRange* range =
        entry.isOnRows() ? definition.findRowLevelRange(entry.text()) : definition.findColumnLevelRange(entry.text());
    if (!range)
        return Status::ok;
    RETURN_IF_ERROR(selectByFieldValues(*dimension, {range->lowestLevel(), range->highestLevel()}, *field, window));
    // What the engine recorded of the choice is not the user's to undo, and the user's steps no longer meet the
    // engine's state.
    if (RDReportDefinition* report = grid.getReportDefinition(); report && report->getReportDocument())
        report->getReportDocument()->clearHistory();
    return Status::ok;
}

Status DSOlapGridInstance::restoreViewpoint(const std::wstring& state)
{
    ComPtr<IOlapObject> made;
    RETURN_IF_ERROR(createEngineObject(made));
    // The state is restored into the new object before the instance takes it over, so a state that
    // cannot be restored leaves the viewpoint held until then in place.
    RETURN_IF_ERROR(restoreEngineState(*made, state));
    RETURN_IF_ERROR(setEngineObject(made.get()));
    return Status::ok;
}

Status DSOlapGridInstance::writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const
{
    const ComPtr<IOlapObject> viewpoint = engineObject();
    if (!viewpoint)
        return reportError(OlapError::savingFailed);
    std::wstring state;
    // The state is fetched before the record is begun, so that a failure of the engine does not
    // leave a record open in the stream.
    RETURN_IF_ERROR(saveEngineState(*viewpoint, state));
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::olapGrid));
    RETURN_IF_ERROR(stream.writeString(state));
    RETURN_IF_ERROR(stream.endRecord());
    // The key is written between the state's record and the end record, and readRecords relies on
    // that order.
    RETURN_IF_ERROR(writeObjectInstanceKey(stream, getKey(), places));
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::olapGridEnd));
    return stream.endRecord();
}

Status DSOlapGridInstance::readRecords(CSRecordStream& stream, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::olapGrid));
    Bstr state;
    RETURN_IF_ERROR(stream.readBSTR(state));
    RETURN_IF_ERROR(restoreViewpoint(state.str()));
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readObjectInstanceKey(stream, places, key()));
    setStored(true);
    // The grid is found through the key, so it can be asked for only after the key has been read.
    // That is why createOlapViewpoint is called here, although the state was restored before the
    // key.
    RDOlapGridObject* grid = gridObject();
    if (!grid)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(createOlapViewpoint(grid->olapDefinition().viewpoint(), *m_engineObject));
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::olapGridEnd));
    return stream.closeRecord();
}

Status DSOlapGridInstance::writeArchive(CSArchive& archive) const
{
    const ComPtr<IOlapObject> viewpoint = engineObject();
    if (!viewpoint)
        return reportError(OlapError::savingFailed);
    // The archive has the key first and the state after it, the other way round from the records,
    // and it has no end mark. A change of this order has to be made in readArchive as well.
    RETURN_IF_ERROR(writeObjectInstanceKey(archive, getKey()));
    std::wstring state;
    RETURN_IF_ERROR(saveEngineState(*viewpoint, state));
    return archive.writeBSTR(Bstr(state).get());
}

Status DSOlapGridInstance::readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(readObjectInstanceKey(archive, object, places, key()));
    setStored(true);
    Bstr state;
    RETURN_IF_ERROR(archive.readBSTR(state));
    RETURN_IF_ERROR(restoreViewpoint(state.str()));
    // The grid is taken from the object that the caller passes in, the same one that the key was
    // read for, and not looked up through the key as in readRecords.
    const RDOlapGridObject* grid = olapGridOf(&object);
    if (!grid)
        return reportError(Status::notSupported);
    return createOlapViewpoint(grid->olapDefinition().viewpoint(), *m_engineObject);
}

} // namespace zentyr
