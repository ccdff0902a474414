/*
 * Reads the texts, levels and ancestors of cube members through the OLAP engine. A member's text
 * depends on a display kind, which comes from the dimension's description or, failing that, from
 * the caller's preference; one template then reads that text from a hierarchy member or an axis
 * position. The functions that take an undo manager, and the listing of a level's members, do
 * their navigation between the opening and closing of a read scope. In those, a failure of the
 * work itself takes precedence over a failure to close the scope.
 */
#include "model/olap/OlapMemberNames.h"

#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

constexpr wchar_t captionNameSeparator[] = L" : ";

// Looks no further than the object's direct container. The result is null when neither is an OLAP
// grid, since a dynamic_cast of a null pointer is null too.
const RDOlapGridObject* gridOf(const RDReportObject& object)
{
    if (const auto* grid = dynamic_cast<const RDOlapGridObject*>(&object))
        return grid;
    return dynamic_cast<const RDOlapGridObject*>(object.getContainingObject());
}

/// The members of the level that the selection shows, page by page, in the grid's member texts.
Status appendLevelMembers(IOlapDimension& dimension, std::int16_t levelNumber, OlapMemberDisplayKind kind,
                          std::vector<std::wstring>& names)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    ComPtr<IOlapLevel> level;
    ComPtr<IOlapMember> first;
    ComPtr<IOlapMemberList> list;
    // The levels collection is asked for one more than levelNumber, so 1 reads item 2. The level's
    // first member then serves as the pattern for the list of members.
    if (FAILED(dimension.selection(selection.put())) || FAILED(dimension.hierarchy(hierarchy.put())) ||
        FAILED(hierarchy->levels(levels.put())) ||
        FAILED(levels->item(Variant(static_cast<short>(levelNumber + 1)), level.put())) || !level ||
        FAILED(level->member(1, first.put())) || FAILED(selection->membersLike(first.get(), list.put())))
        return reportError(OlapError::readingMetaDataFailed);
    // At least one page is read, because the page itself tells, after its members are taken,
    // whether it was the last. Texts appended before a failure stay in `names`.
    for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
        ComPtr<IOlapMemberPage> page;
        long count = 0;
        if (FAILED(list->nextPage(page.put())) || FAILED(page->count(&count)))
            return reportError(OlapError::readingMetaDataFailed);
        // The index only counts: the page keeps its own current member, and next() has to follow
        // each read or the same member would be read again.
        for (long i = 1; i <= count; ++i) {
            ComPtr<IOlapMember> member;
            std::wstring text;
            if (FAILED(page->member(member.put())) || !member)
                return reportError(OlapError::readingMetaDataFailed);
            RETURN_IF_ERROR(getMemberText(*member, kind, text));
            names.push_back(std::move(text));
            if (FAILED(page->next()))
                return reportError(OlapError::readingMetaDataFailed);
        }
        if (FAILED(page->isLastPage(&last)))
            return reportError(OlapError::readingMetaDataFailed);
    }
    return Status::ok;
}

} // namespace

// A description that cannot be read, or that lacks the attribute, is no error and leaves the
// preferred kind. With preferCaption false, an attribute of "3" gives captionAndName instead of
// the unique name. The number is not checked against the enumerators here; memberTextOf answers an
// unlisted one with an empty text.
OlapMemberDisplayKind getMemberDisplayKind(IOlapDimension& dimension, bool preferCaption)
{
    OlapMemberDisplayKind kind = preferCaption ? OlapMemberDisplayKind::caption : OlapMemberDisplayKind::uniqueName;
    Bstr description;
    std::wstring value;
    if (SUCCEEDED(dimension.description(description.put())) &&
        readRootAttribute(description.str(), olapMemberDisplayAttribute, value) && !value.empty())
        kind = static_cast<OlapMemberDisplayKind>(std::wcstol(value.c_str(), nullptr, 10));
    return kind;
}

namespace {

/// The member of the unique name and its level's number, read in the scope that the caller holds.
Status findMemberLevel(IOlapDimension& dimension, std::wstring_view uniqueName, ComPtr<IOlapMember>& member,
                       std::int32_t& level)
{
    level = -1;
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevel> memberLevel;
    unsigned short number = 0;
    // The lookup is compared with S_OK because a COM call may succeed with another code, such as
    // S_FALSE.
    if (FAILED(dimension.hierarchy(hierarchy.put())) || !hierarchy ||
        hierarchy->member(Bstr(uniqueName).get(), member.put()) != S_OK || !member ||
        FAILED(member->level(memberLevel.put())) || !memberLevel || FAILED(memberLevel->number(&number)))
        return reportError(OlapError::readingMetaDataFailed);
    level = number;
    return Status::ok;
}

/// The ancestor `steps` levels up, and its text and unique name.
Status readAncestor(IOlapDimension& dimension, ComPtr<IOlapMember> member, std::int32_t steps, std::wstring& caption,
                    std::wstring& uniqueName)
{
    // `member` is the function's own copy of the pointer, so the climb leaves the caller's member
    // as it was. From level 3 to level 1 it takes two steps; with 0 steps the member itself is
    // read. Running out of parents early is a failure.
    for (; steps > 0; --steps) {
        ComPtr<IOlapMember> parent;
        if (member->parent(parent.put()) != S_OK || !parent)
            return reportError(OlapError::readingMetaDataFailed);
        member = parent;
    }
    Bstr name;
    if (FAILED(member->uniqueName(name.put())))
        return reportError(OlapError::readingMetaDataFailed);
    uniqueName = name.str();
    return getMemberText(*member, getMemberDisplayKind(dimension, true), caption);
}

} // namespace

Status getMemberLevel(IOlapDimension& dimension, IOleUndoManager* undoManager, std::wstring_view uniqueName,
                      std::int32_t& level)
{
    level = -1;
    EngineReadScope scope(undoManager);
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapMember> member;
    // The status is kept rather than returned at once, so that the scope is closed on failure as
    // well.
    const Status status = findMemberLevel(dimension, uniqueName, member, level);
    const Status closed = scope.close();
    return failed(status) ? status : closed;
}

Status getAncestorAtLevel(IOlapDimension& dimension, IOleUndoManager* undoManager, std::wstring_view uniqueName,
                          std::int32_t level, std::wstring& caption, std::wstring& ancestorUniqueName)
{
    EngineReadScope scope(undoManager);
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapMember> member;
    std::int32_t own = -1;
    Status status = findMemberLevel(dimension, uniqueName, member, own);
    // Levels grow downward from the top, so a member whose own number is smaller than `level` lies
    // above it and has no ancestor there. Otherwise the difference is the number of parents to
    // climb.
    if (!failed(status))
        status = own < level ? Status::notSupported
                             : readAncestor(dimension, member, own - level, caption, ancestorUniqueName);
    const Status closed = scope.close();
    return failed(status) ? status : closed;
}

namespace {

/// The text of a member of the hierarchy or of an axis's position, which answer the same questions.
template <class Member>
Status memberTextOf(Member& member, OlapMemberDisplayKind kind, std::wstring& text)
{
    Bstr caption;
    Bstr name;
    Bstr uniqueName;
    // Each case assigns `text` after its reads have succeeded, so a failing call leaves the
    // caller's text unchanged.
    switch (kind) {
    case OlapMemberDisplayKind::caption:
        if (FAILED(member.caption(caption.put())))
            return reportError(OlapError::readingMetaDataFailed);
        text = caption.str();
        return Status::ok;
    case OlapMemberDisplayKind::name:
        if (FAILED(member.name(name.put())))
            return reportError(OlapError::readingMetaDataFailed);
        text = name.str();
        return Status::ok;
    case OlapMemberDisplayKind::captionAndName:
        if (FAILED(member.caption(caption.put())) || FAILED(member.name(name.put())))
            return reportError(OlapError::readingMetaDataFailed);
        text = caption.str() + captionNameSeparator + name.str();
        return Status::ok;
    case OlapMemberDisplayKind::uniqueName:
        if (FAILED(member.uniqueName(uniqueName.put())))
            return reportError(OlapError::readingMetaDataFailed);
        text = uniqueName.str();
        return Status::ok;
    }
    // Reached for a kind outside the enumerators, which a dimension's description can yield.
    text.clear();
    return Status::ok;
}

/// The dimension of the grid's viewpoint that stands for `dimension`, which may be one of another viewpoint.
Status resolveDimensionForGrid(const RDOlapGridObject& grid, IOlapDimension& dimension,
                               ComPtr<IOlapDimension>& resolved)
{
    IOlapObject* gridViewpoint = grid.olapDefinition().viewpoint();
    ComPtr<IOlapObject> own;
    if (FAILED(dimension.viewpoint(own.put())))
        return reportError(OlapError::cannotOpenCube);
    // Without a viewpoint of the grid to search, or when the dimension already belongs to it, the
    // dimension stands for itself.
    if (!gridViewpoint || isSameObject(own.get(), gridViewpoint)) {
        resolved = ComPtr<IOlapDimension>(&dimension);
        return Status::ok;
    }
    // Dimensions of two viewpoints are different objects, so the counterpart is sought by its
    // unique name.
    ComPtr<IOlapDescriptor> descriptor;
    Bstr uniqueName;
    if (FAILED(dimension.descriptor(descriptor.put())) || !descriptor ||
        FAILED(descriptor->uniqueName(uniqueName.put())))
        return reportError(OlapError::readingMetaDataFailed);
    return findDimension(*gridViewpoint, uniqueName.view(), resolved);
}

} // namespace

Status getMemberText(IOlapMember& member, OlapMemberDisplayKind kind, std::wstring& text)
{
    return memberTextOf(member, kind, text);
}

Status getMemberText(IOlapPositionPage& position, OlapMemberDisplayKind kind, std::wstring& text)
{
    return memberTextOf(position, kind, text);
}

Status getGridMemberDisplayText(const RDOlapGridObject& grid, IOlapDimension& dimension, IOlapPositionPage& position,
                                bool preferCaption, std::wstring& text)
{
    ComPtr<IOlapDimension> resolved;
    RETURN_IF_ERROR(resolveDimensionForGrid(grid, dimension, resolved));
    // The grid's own dimension decides the kind of text, while the text itself comes from the
    // position that was passed in.
    return getMemberText(position, getMemberDisplayKind(resolved ? *resolved : dimension, preferCaption), text);
}

Status listMemberNames(const RDOlapGenerationFieldDefinition& level, const RDReportObject& object,
                       std::vector<std::wstring>& names)
{
    const RDOlapDimensionFieldDefinition* dimensionField = level.getDimensionField();
    const RDOlapGridObject* constGrid = gridOf(object);
    if (!dimensionField || !constGrid)
        return reportError(Status::notSupported);
    // Opening the viewpoint needs a grid that is not const, and it must come before the viewpoint
    // is dereferenced below.
    auto& grid = const_cast<RDOlapGridObject&>(*constGrid);
    RETURN_IF_ERROR(grid.openViewpoint());

    // The pointer stays null when the grid has no cube info, and the scope is built on it all the
    // same.
    ComPtr<IOleUndoManager> undo;
    if (const RDOlapCubeInfo* cube = grid.getCubeInfo())
        cube->getUndoManager(undo);
    EngineReadScope scope(undo.get());
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapDimension> dimension;
    const Status found = findDimension(*grid.olapDefinition().viewpoint(), dimensionField->getStoredName(), dimension);
    // An answer of notSupported from the search counts as success with nothing appended, while
    // other failures are passed on.
    Status status = found == Status::notSupported ? Status::ok : found;
    if (succeeded(found) && dimension) {
        // Generation 2 is passed as level number 1, which appendLevelMembers raises again to ask
        // for item 2.
        const bool preferCaption = grid.olapDefinition().getMemberLabelKind() != 0;
        status = appendLevelMembers(*dimension, static_cast<std::int16_t>(level.getGeneration() - 1),
                                    getMemberDisplayKind(*dimension, preferCaption), names);
    }
    const Status closed = scope.close();
    return failed(status) ? status : closed;
}

} // namespace zentyr
