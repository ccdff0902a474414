/*
 * Lets hosts list, add, delete and edit the row or column groups of a cross-tab. The collection
 * and its items hold the cross-tab's automation object and a rows flag, and an item also its
 * position, so the model is looked up again in each call. Most properties of an item go through
 * readGroup, which passes the options for reading, or changeGroup, which lets a callback edit a
 * copy of the options, stores it and then updates the layout, the history and the modified mark.
 * Changes first have to pass checkInDesign.
 */
#include "automation/crosstab/CMCrossTabGroups.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/GroupConditions.h"
#include "automation/arguments/SpecifiedGroupsArgument.h"
#include "automation/crosstab/CrossTabEditing.h"
#include "automation/proxies/PropertySetter.h"
#include "document/RDReportDocument.h"
#include "model/crosstab/GroupAliases.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"
#include "framework/SafeArray.h"
#include "support/com/VariantArguments.h"

#include <algorithm>

namespace zentyr {
namespace {

using OptionsFlag = bool (RDGroupOptions::*)() const;
using OptionsFlagSetter = void (RDGroupOptions::*)(bool);

/// Reading a flag of the group's options, for readGroup.
auto readFlag(OptionsFlag get, VARIANT_BOOL* value)
{
    // Captures by value, since the callback runs after this function has returned; the pointer is
    // the host's and has to last for the property call.
    return [get, value](RDGridGroup&, const RDGroupOptions& options) { return returnValue((options.*get)(), value); };
}

/// Setting a flag of the group's options, for changeGroup: an unchanged value changes nothing.
auto changeFlag(OptionsFlag get, OptionsFlagSetter set, VARIANT_BOOL given)
{
    // S_FALSE tells changeGroup to stop without storing, recording or announcing anything, and
    // becomes S_OK for the host.
    return [get, set, given](RDGridGroup&, RDGroupOptions& options) -> AutomationResult {
        const bool value = given != VARIANT_FALSE;
        if ((options.*get)() == value)
            return S_FALSE;
        (options.*set)(value);
        return S_OK;
    };
}

RDCrossTabObject* crossTabOf(ICrossTabObject* owner)
{
    return getProxiedObject<RDCrossTabObject>(owner);
}

RDReportDocument* documentOf(RDCrossTabObject& crossTab)
{
    // Null when the cross-tab's document is of another kind; callers then skip the history and the
    // modified mark.
    return dynamic_cast<RDReportDocument*>(crossTab.getDocument());
}

/// Only groups on fields known while the records are read, and of no memo, BLOB or picture.
bool isGroupable(const RDFieldDefinition& field)
{
    return field.isSortableField();
}

} // namespace

// The collection

CMCrossTabGroups::CMCrossTabGroups(ObjectDocument* document, ICrossTabObject& owner, bool rows)
    : Collection(document), m_owner(&owner), m_rows(rows)
{}

RDCrossTabObject* CMCrossTabGroups::owner() const
{
    return crossTabOf(m_owner.get());
}

std::int32_t CMCrossTabGroups::getCount() const
{
    const RDCrossTabObject* crossTab = owner();
    if (!crossTab)
        return noCount;
    return m_rows ? crossTab->getRowGroupCount() : crossTab->getColumnGroupCount();
}

ComPtr<IDispatch> CMCrossTabGroups::getItem(std::int32_t position) const
{
    // Every request makes a new item that knows only its position. After group 1 is deleted, an
    // item made for position 2 stands for the former third group.
    const ComPtr<CMCrossTabGroup> group =
        makeComObject<CMCrossTabGroup>(getDocument(), *m_owner, static_cast<std::uint16_t>(position), m_rows);
    // QueryInterface adds the reference that the result keeps; the one in group ends with this
    // function, and frees the item if the query fails.
    ComPtr<IDispatch> item;
    if (FAILED(group->QueryInterface(__uuidof(IDispatch), item.putVoid())))
        return nullptr;
    return item;
}

HRESULT CMCrossTabGroups::get_Parent(ICrossTabObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        return owner() ? m_owner->QueryInterface(__uuidof(ICrossTabObject), reinterpret_cast<void**>(parent))
                       : E_POINTER;
    });
}

HRESULT CMCrossTabGroups::get_Item(LONG index, ICrossTabGroup** group)
{
    return call(group, [&]() -> HRESULT {
        if (!owner())
            return E_POINTER;
        // Tested before the cast to 16 bits, which would turn 65537 into 1.
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        const ComPtr<CMCrossTabGroup> item =
            makeComObject<CMCrossTabGroup>(getDocument(), *m_owner, static_cast<std::uint16_t>(index), m_rows);
        return item->QueryInterface(__uuidof(ICrossTabGroup), reinterpret_cast<void**>(group));
    });
}

HRESULT CMCrossTabGroups::Add(VARIANT field, ICrossTabGroup** group)
{
    return call(group, [&]() -> AutomationResult {
        RDCrossTabObject* crossTab = owner();
        // The cross-tab is dereferenced from here on, so this check has to refuse a null one as
        // well.
        RETURN_IF_FAILED(CrossTabEditing::checkInDesign(crossTab));
        // A use taken by a lookup by name is given back when the argument goes, once the group holds the field.
        FieldArgument argument;
        if (!CrossTabEditing::resolveField(*crossTab, field, argument) || !isGroupable(*argument.field))
            return E_INVALIDARG;
        // The alias that the Cross-Tab Expert gives a group that it adds: formulas name the group by it.
        const std::wstring alias = defaultGroupAlias(argument.field->getDisplayName(), groupAliasesOf(*crossTab));
        RETURN_IF_ERROR(m_rows ? crossTab->addRow(*argument.field, alias)
                               : crossTab->addColumn(*argument.field, alias));
        // The new group is the last one, so the count after adding is its position: with two
        // groups before, it is 3.
        const auto position = static_cast<std::uint16_t>(getCount());
        const ComPtr<CMCrossTabGroup> item = makeComObject<CMCrossTabGroup>(getDocument(), *m_owner, position, m_rows);
        RETURN_IF_FAILED(item->QueryInterface(__uuidof(ICrossTabGroup), reinterpret_cast<void**>(group)));
        CrossTabEditing::growSection(*crossTab);
        if (RDReportDocument* document = documentOf(*crossTab))
            document->setModified();
        return S_OK;
    });
}

HRESULT CMCrossTabGroups::Delete(LONG index)
{
    return call([&]() -> AutomationResult {
        RDCrossTabObject* crossTab = owner();
        RETURN_IF_FAILED(CrossTabEditing::checkInDesign(crossTab));
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        // Announced while the group still exists, and only once the index is known to be in range.
        CrossTabEditing::announceContent(*crossTab);
        const auto at = static_cast<std::size_t>(index) - 1;
        RETURN_IF_ERROR(m_rows ? crossTab->removeRowGroup(at) : crossTab->removeColumnGroup(at));
        if (RDReportDocument* document = documentOf(*crossTab))
            document->setModified();
        return S_OK;
    });
}

// One group

CMCrossTabGroup::CMCrossTabGroup(ObjectDocument* document, ICrossTabObject& owner, std::uint16_t position, bool rows)
    : Dual(document), m_owner(&owner), m_position(position), m_rows(rows)
{}

RDCrossTabObject* CMCrossTabGroup::owner() const
{
    return crossTabOf(m_owner.get());
}

RDGridGroup* CMCrossTabGroup::group() const
{
    RDCrossTabObject* crossTab = owner();
    // Position 0 would wrap round to a huge index below.
    if (!crossTab || m_position < 1)
        return nullptr;
    const std::size_t index = m_position - 1u;
    // Row and column groups have different types; the cast gives both branches of the conditional
    // their common base.
    return m_rows ? static_cast<RDGridGroup*>(crossTab->getRowGroup(index)) : crossTab->getColumnGroup(index);
}

namespace {

RDCrossTabGroupCondition& conditionOf(RDGridGroup& group)
{
    // The static cast is not tested at run time: it relies on the group coming from a cross-tab
    // and having a condition.
    return static_cast<RDCrossTabGroupCondition&>(*group.getCondition());
}

} // namespace

// The callback runs before this returns, so it may capture the caller's locals by reference. It is
// not called when the group has gone; the host then gets E_POINTER and the value that clearResult
// left.
HRESULT
CMCrossTabGroup::readGroup(const std::function<HRESULT(RDGridGroup&, const RDGroupOptions&)>& read) const noexcept
{
    return call([&]() -> HRESULT {
        RDGridGroup* found = group();
        if (!found)
            return E_POINTER;
        return read(*found, conditionOf(*found).getGroupOptions());
    });
}

// A callback answers S_OK to have its change stored, S_FALSE for no change, or an error, which is
// passed on. It edits options only in the copy it receives, while the group itself is there for
// values kept outside them, such as the background colour.
HRESULT
CMCrossTabGroup::changeGroup(const std::function<AutomationResult(RDGridGroup&, RDGroupOptions&)>& change) noexcept
{
    return call([&]() -> AutomationResult {
        RDCrossTabObject* crossTab = owner();
        RETURN_IF_FAILED(CrossTabEditing::checkInDesign(crossTab));
        RDGridGroup* found = group();
        if (!found)
            return E_POINTER;
        // Working on a copy keeps the stored options whole when the callback fails halfway.
        RDGroupOptions copy = conditionOf(*found).getGroupOptions();
        const AutomationResult changed = change(*found, copy);
        const HRESULT result = changed.toHResult(__uuidof(ICrossTabGroup));
        // Has to be tested apart from failures: S_FALSE is a success code and would pass the next
        // line, so an unchanged value would be stored and recorded.
        if (result == S_FALSE)
            return S_OK;
        RETURN_IF_FAILED(result);
        conditionOf(*found).setGroupOptions(copy);
        // After the options are stored, so that the layout is worked out from the new ones.
        crossTab->recalcLayout();
        RDReportDocument* document = documentOf(*crossTab);
        if (document)
            RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ICrossTabGroup)));
        CrossTabEditing::announceContent(*crossTab);
        if (document)
            document->setModified();
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::get_Parent(ICrossTabObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        return owner() ? m_owner->QueryInterface(__uuidof(ICrossTabObject), reinterpret_cast<void**>(parent))
                       : E_POINTER;
    });
}

HRESULT CMCrossTabGroup::get_Field(IFieldDefinition** field)
{
    RETURN_IF_FAILED(clearResult(field));
    return readGroup([&](RDGridGroup&, const RDGroupOptions& options) -> HRESULT {
        RDFieldDefinition* condition = options.getConditionField();
        // A group without a field is no error: the host gets S_OK and the cleared result.
        return condition ? returnValue(*condition, field) : S_OK;
    });
}

HRESULT CMCrossTabGroup::put_Field(VARIANT field)
{
    return changeGroup([&](RDGridGroup&, RDGroupOptions& options) -> AutomationResult {
        FieldArgument argument;
        if (!CrossTabEditing::resolveField(*owner(), field, argument) || !isGroupable(*argument.field))
            return E_INVALIDARG;
        options.setConditionField(argument.field);
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::get_Condition(ZTGroupCondition* condition)
{
    RETURN_IF_FAILED(clearResult(condition));
    return readGroup([&](RDGridGroup&, const RDGroupOptions& options) -> HRESULT {
        // The model stores an index into the list of conditions that suits the field, not the
        // host's value: with a stored 2, the host gets known[2]. An index outside the list leaves
        // the cleared value.
        const std::span<const ZTGroupCondition> known = conditionsOf(options.getConditionField());
        const GroupCondition stored = options.getGroupCondition();
        // A field of no particular type groups on any value, which hosts read as 0.
        if (known.size() == 1)
            *condition = static_cast<ZTGroupCondition>(0);
        else if (stored >= 0 && static_cast<std::size_t>(stored) < known.size())
            *condition = known[static_cast<std::size_t>(stored)];
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::put_Condition(ZTGroupCondition given)
{
    const std::int32_t condition = enumArgument(given);
    return changeGroup([&](RDGridGroup&, RDGroupOptions& options) -> AutomationResult {
        const std::span<const ZTGroupCondition> known = conditionsOf(options.getConditionField());
        // Any value stands for the one condition of a field of no particular type.
        if (known.size() == 1) {
            options.setGroupCondition(0);
            return S_OK;
        }
        // The reverse of get_Condition: the place in the list is stored, so the third entry
        // becomes 2. A condition that is not in the field's list is refused.
        const auto found = std::ranges::find(known, condition);
        if (found == known.end())
            return E_INVALIDARG;
        options.setGroupCondition(static_cast<GroupCondition>(found - known.begin()));
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::get_SortDirection(ZTSortDirection* direction)
{
    RETURN_IF_FAILED(clearResult(direction));
    return readGroup([&](RDGridGroup&, const RDGroupOptions& options) {
        return returnValue(options.getSortDirection(), direction);
    });
}

HRESULT CMCrossTabGroup::put_SortDirection(ZTSortDirection given)
{
    const std::int32_t direction = enumArgument(given);
    return changeGroup([&](RDGridGroup&, RDGroupOptions& options) -> AutomationResult {
        // The records' own order has no meaning for a cross-tab's groups.
        if (direction != ztAscendingOrder && direction != ztDescendingOrder && direction != ztSpecifiedOrder)
            return E_INVALIDARG;
        // Setting the present order again leaves the history and the modified mark alone.
        if (static_cast<std::int32_t>(options.getSortDirection()) == direction)
            return S_FALSE;
        options.setSortDirection(static_cast<SortDirection>(direction));
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::get_BackColor(OLE_COLOR* colour)
{
    RETURN_IF_FAILED(clearResult(colour));
    return readGroup(
        [&](RDGridGroup& found, const RDGroupOptions&) { return returnValue(found.getBackgroundColour(), colour); });
}

HRESULT CMCrossTabGroup::put_BackColor(OLE_COLOR colour)
{
    return changeGroup([&](RDGridGroup& found, RDGroupOptions&) -> AutomationResult {
        // The colour belongs to the group, not to its options, so it is set on the group directly
        // and the copy goes back unaltered.
        if (found.getBackgroundColour() == colour)
            return S_FALSE;
        found.setBackgroundColour(colour);
        return S_OK;
    });
}

HRESULT CMCrossTabGroup::get_EnableSuppressSubtotal(VARIANT_BOOL* suppress)
{
    RETURN_IF_FAILED(clearResult(suppress));
    return readGroup(readFlag(&RDGroupOptions::suppressesSubtotalInGrid, suppress));
}

HRESULT CMCrossTabGroup::put_EnableSuppressSubtotal(VARIANT_BOOL suppress)
{
    return changeGroup(
        changeFlag(&RDGroupOptions::suppressesSubtotalInGrid, &RDGroupOptions::setSuppressSubtotalInGrid, suppress));
}

HRESULT CMCrossTabGroup::get_EnableSuppressLabel(VARIANT_BOOL* suppress)
{
    RETURN_IF_FAILED(clearResult(suppress));
    return readGroup(readFlag(&RDGroupOptions::suppressesLabelInGrid, suppress));
}

HRESULT CMCrossTabGroup::put_EnableSuppressLabel(VARIANT_BOOL suppress)
{
    return changeGroup(
        changeFlag(&RDGroupOptions::suppressesLabelInGrid, &RDGroupOptions::setSuppressLabelInGrid, suppress));
}

HRESULT CMCrossTabGroup::get_SpecifiedGroups(VARIANT* groups)
{
    RETURN_IF_FAILED(clearResult(groups));
    // Uses call and not readGroup, whose callback can return only an HRESULT and so no
    // AutomationText.
    return call([&]() -> AutomationResult {
        RDGridGroup* found = group();
        if (!found)
            return E_POINTER;
        const RDGroupOptions& options = conditionOf(*found).getGroupOptions();
        if (options.getSortDirection() != SortDirection::specified)
            return AutomationText::notSpecifiedOrder;
        return returnSpecifiedGroups(options, groups);
    });
}

HRESULT CMCrossTabGroup::put_SpecifiedGroups(VARIANT* groups)
{
    return call([&]() -> AutomationResult {
        RDCrossTabObject* crossTab = owner();
        RETURN_IF_FAILED(CrossTabEditing::checkInDesign(crossTab));
        RDGridGroup* found = group();
        if (!found)
            return E_POINTER;
        // Also a copy: the group's options change only if the whole argument was taken over
        // without an error.
        RDGroupOptions options = conditionOf(*found).getGroupOptions();
        // The sort direction has to be set to specified order before the groups can be.
        if (options.getSortDirection() != SortDirection::specified)
            return AutomationText::notSpecifiedOrder;
        RETURN_IF_FAILED(takeSpecifiedGroups(groups, options));
        conditionOf(*found).setGroupOptions(options);
        RDReportDocument* document = documentOf(*crossTab);
        if (document) {
            RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ICrossTabGroup)));
            document->setModified();
        }
        return S_OK;
    });
}

} // namespace zentyr
