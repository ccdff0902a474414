/*
 * Serves one area of a report to automation callers, turning each property read or write into
 * checks on the area and then work on its options, its group pair or its report. Reads go through
 * readFor and writes through setFor, which test the area's kind before any code casts its pair to
 * a group or a detail. A write is a set of steps, to validate, compare, apply and announce, that
 * share local variables by reference and are run by runSetter. Group settings are edited on a copy
 * and stored whole, so a refused value leaves the stored ones alone. Top-N sorting is worked out
 * anew from the group options and the report's sort fields, and written back to both.
 */
#include "automation/proxies/RDAreaProxy.h"

#include "automation/arguments/GroupConditions.h"
#include "automation/arguments/SpecifiedGroupsArgument.h"

#include "automation/proxies/Renaming.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/FieldArgument.h"
#include "automation/collections/CMSections.h"
#include "automation/report/CMReport.h"
#include "designer/RDAreaHideCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "framework/SafeArray.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/groups/RDValueRangeList.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

using Property = FormatPropertyId;

// Dispatch ids of the setters, as the type library has them.
enum AreaMember : DISPID {
    nameId = -800,
    suppressId = 0x72,
    keepTogetherId = 0x74,
    newPageBeforeId = 0xc1,
    newPageAfterId = 0xc2,
    resetPageNumberAfterId = 0xc3,
    printAtBottomOfPageId = 0xc4,
    hideForDrillDownId = 0xdb,
    copiesToPrintId = 0xdd,
    sortDirectionId = 0xde,
    repeatGroupHeaderId = 0xdf,
    keepGroupTogetherId = 0xe0,
    groupConditionId = 0xe1,
    groupConditionFieldId = 0xe2,
    topNOrderId = 0x175,
    topNCountId = 0x176,
    discardOtherGroupsId = 0x177,
    topNSortFieldId = 0x178,
    hierarchicalId = 0x217,
    groupIndentId = 0x21a,
    parentIdFieldId = 0x2c0,
    instanceIdFieldId = 0x2c1,
    specifiedGroupsId = 0x2d2,
    conditionFormulaId = 0x2f7,
};

/// An area's setters need a document that may change, and enter the history after the change. The views of top-N
/// sorting and of specified groups hear of it after the document is marked.
constexpr SetterRule setterRule(DISPID member, ModifiedMark modified = ModifiedMark::afterViews)
{
    // Only the member and the moment of the modified mark differ between the setters that use this
    // rule. The top-N setters build their own in putTopNSettings.
    return {member,  EditPermission::design, EditGate::none, HistoryEntry::afterChange, WhileFormatting::recorded,
            modified};
}

/// The options that an area's option setters change, each with the formula that an explicit value removes.
struct AreaOptionRow
{
    DISPID member;
    // A pointer to member, so one setter can serve every row by applying it to whichever copy of
    // the options it holds.
    bool RDSectionOptionsInstance::* option;
    // True where the automation property is the opposite of the stored option: Suppress = true is
    // stored as visible = false.
    bool isInverted;
    Property formula;
    ViewHint hint;
};

// A new option setter that goes through putSectionOption needs a row here as well as its line in
// the macro list below. The inversion given in both places must agree, because the getter takes it
// from the macro and the setter from this table.
constexpr AreaOptionRow sectionOptionRows[] = {
    {suppressId, &RDSectionOptionsInstance::visible, true, Property::sectionVisibility, ViewHint::sectionVisibility},
    {hideForDrillDownId, &RDSectionOptionsInstance::showArea, true, Property::showArea, ViewHint::areaOption},
    {keepTogetherId, &RDSectionOptionsInstance::keepTogether, false, Property::keepAreaOrSectionTogether,
     ViewHint::sections},
    {newPageAfterId, &RDSectionOptionsInstance::newPageAfter, false, Property::newPageAfter, ViewHint::sections},
    {newPageBeforeId, &RDSectionOptionsInstance::newPageBefore, false, Property::newPageBefore, ViewHint::sections},
    {printAtBottomOfPageId, &RDSectionOptionsInstance::printAtBottomOfPage, false, Property::printAtBottomOfPage,
     ViewHint::sections},
    {resetPageNumberAfterId, &RDSectionOptionsInstance::resetPageNumberAfter, false, Property::resetPageNAfter,
     ViewHint::sections},
};

const AreaOptionRow& sectionOptionRow(DISPID member)
{
    // The result is dereferenced without a test for the end of the table, so the caller must pass
    // an id that has a row.
    return *std::ranges::find(sectionOptionRows, member, &AreaOptionRow::member);
}

/// The condition formulas of an area's options, by their automation type, and whether an area may set each.
struct AreaConditionRow
{
    Property formula;
    // Asked on the options themselves, so the answer can depend on the area at hand. Only writing
    // a formula asks it; reading one does not.
    bool (RDSectionOptionsInstance::*isAvailable)() const;
};

// The position of a row is the number that callers pass, so the order is part of the automation
// interface: type 0 is sectionVisibility, type 3 is newPageBefore. A new row belongs at the end,
// since one put in between would shift the meaning of the numbers after it. The last four
// conditions that have no test of their own share canEditSuppressIfBlank.
constexpr AreaConditionRow conditionRows[] = {
    {Property::sectionVisibility, &RDSectionOptionsInstance::canEditSuppress},
    {Property::printAtBottomOfPage, &RDSectionOptionsInstance::canEditPrintAtBottomOfPage},
    {Property::newPageAfter, &RDSectionOptionsInstance::canEditNewPageAfter},
    {Property::newPageBefore, &RDSectionOptionsInstance::canEditNewPageBefore},
    {Property::keepAreaOrSectionTogether, &RDSectionOptionsInstance::canEditKeepTogether},
    {Property::suppressBlankSection, &RDSectionOptionsInstance::canEditSuppressIfBlank},
    {Property::resetPageNAfter, &RDSectionOptionsInstance::canEditResetPageNumberAfter},
    {Property::underlaySection, &RDSectionOptionsInstance::canEditSuppressIfBlank},
    {Property::sectionBackColor, &RDSectionOptionsInstance::canEditSuppressIfBlank},
    {Property::showArea, &RDSectionOptionsInstance::canEditSuppressIfBlank},
};

/// The automation type of a condition formula, given as its number or as the option's name.
HRESULT readConditionType(const VARIANT& name, std::int32_t& type)
{
    // A number is passed on without a range check, which conditionRow makes later. A string is
    // looked up by name, and other variant types are a type mismatch.
    if (isIntegerVariant(name)) {
        type = getIntegerFromVariant(name);
        return S_OK;
    }
    if (!isStringVariant(name))
        return DISP_E_TYPEMISMATCH;
    return RDSectionOptions::conditionFormulaTypeFromName(getStringFromVariant(name), type);
}

const AreaConditionRow* conditionRow(std::int32_t type)
{
    // The ten rows answer to types 0 to 9; -1 or 10 gives null. The sign is tested first because
    // the cast to an unsigned size would turn a negative number into a huge one.
    return type >= 0 && static_cast<std::size_t>(type) < std::size(conditionRows) ? &conditionRows[type] : nullptr;
}

} // namespace

// The frame

RDReportDocument* RDAreaProxy::document() const
{
    // Null when there is no document or when it is of another class, so callers test the answer
    // before they use it.
    return dynamic_cast<RDReportDocument*>(getDocument());
}

// Needs a target that is not null. Serves::anyArea passes for every kind, while the other two
// refuse with a text that the callers turn into an error for IArea.
AutomationResult RDAreaProxy::checkServes(Serves serves) const
{
    const AreaPairKind kind = target()->getAreaPairKind();
    if (serves == Serves::groupArea && kind != AreaPairKind::group)
        return AutomationText::notGroupArea;
    if (serves == Serves::detailArea && kind != AreaPairKind::detail)
        return AutomationText::notDetailArea;
    return S_OK;
}

RDGroupAreaPair& RDAreaProxy::groupPair() const
{
    // The cast is unchecked: call this only after checkServes has passed for Serves::groupArea. On
    // a page, report or detail area it would treat the pair as an object of the wrong class.
    return static_cast<RDGroupAreaPair&>(*target()->getAreaPair());
}

RDDetailArea& RDAreaProxy::detailPair() const
{
    // The same holds here with Serves::detailArea: the kind must have been checked before the
    // cast.
    return static_cast<RDDetailArea&>(*target()->getAreaPair());
}

template <class Out, class Getter>
HRESULT RDAreaProxy::readFor(Serves serves, Out* result, Getter&& getter) const noexcept
{
    return call(result, [&]() -> AutomationResult {
        // The target comes first because checkServes dereferences it. The getter runs last, so it
        // may use target() and the matching pair without testing them again.
        if (!target())
            return E_POINTER;
        const HRESULT served = checkServes(serves).toHResult(__uuidof(IArea));
        if (FAILED(served))
            return served;
        return getter();
    });
}

HRESULT RDAreaProxy::setFor(Serves serves, const SetterRule& rule, SetterSteps steps) const noexcept
{
    return call([&] {
        SetterContext context;
        context.target = target();
        RDReportDocument* owner = document();
        // A busy document locks the setter. A proxy without a report document counts as being in
        // design, with a null document in the context.
        context.state = owner && owner->isBusy() ? EditState::locked : EditState::design;
        context.document = owner;
        context.interfaceId = __uuidof(IArea);
        // The caller's own check is moved out before its place is taken. The new function calls
        // this local one; if it called steps.validate instead, it would call itself without end.
        const auto validate = std::move(steps.validate);
        steps.validate = [&]() -> AutomationResult {
            // The kind is checked ahead of the caller's validation, because the steps of group and
            // detail setters cast the area pair. Steps without a validation of their own end with
            // this check.
            const HRESULT served = checkServes(serves).toHResult(__uuidof(IArea));
            if (FAILED(served) || !validate)
                return served;
            return validate();
        };
        return runSetter(rule, context, steps);
    });
}

void RDAreaProxy::announce(ViewHint hint, CSChangeData* change) const
{
    // An area outside a report has no views to tell. The change objects that callers pass live on
    // their stack, so they are good only for the duration of this call.
    if (RDReportDefinition* report = target()->getReportDefinition())
        report->updateViews(hint, change);
}

// Name, kind, place

HRESULT RDAreaProxy::get_Name(BSTR* name)
{
    return read(name, [](RDArea& area) { return area.getName(); });
}

HRESULT RDAreaProxy::put_Name(BSTR name)
{
    // The steps get a function that asks for the target when it is called, not a pointer taken
    // beforehand.
    return setFor(Serves::anyArea, setterRule(nameId), renameSteps<RDArea>([this] { return target(); }, name));
}

HRESULT RDAreaProxy::get_Kind(ZTAreaKind* kind)
{
    return readFor(Serves::anyArea, kind, [&] {
        const bool header = target()->isHeader();
        switch (target()->getAreaPairKind()) {
        case AreaPairKind::page: return returnValue(header ? ztPageHeader : ztPageFooter, kind);
        case AreaPairKind::report: return returnValue(header ? ztReportHeader : ztReportFooter, kind);
        case AreaPairKind::group: return returnValue(header ? ztGroupHeader : ztGroupFooter, kind);
        // Details make no difference between header and footer, so the flag is ignored here. A
        // pair kind not listed above is also answered as details.
        default: return returnValue(ztDetail, kind);
        }
    });
}

HRESULT RDAreaProxy::get_Sections(ISections** sections)
{
    return readFor(Serves::anyArea, sections, [&]() -> HRESULT {
        RDReportDocument* owner = document();
        if (!owner)
            return E_POINTER;
        // A collection is made for each call and given this proxy as its area. It needs the
        // document too, which is why a proxy without one fails above.
        return returnValue(makeComObject<CMSections>(*owner, static_cast<IArea*>(const_cast<RDAreaProxy*>(this))),
                           sections);
    });
}

HRESULT RDAreaProxy::get_Parent(IReport** report)
{
    return readFor(Serves::anyArea, report, [&]() -> HRESULT {
        CMReport* owner = document() ? CMReport::of(*document()) : nullptr;
        // QueryInterface adds the reference that the caller must release. Without a document, or
        // with no report object for it, the answer is E_POINTER.
        return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
    });
}

HRESULT RDAreaProxy::get_GroupNumber(short* number)
{
    // Callers count groups from 1 and the area from 0, so a stored 0 is returned as 1.
    return readFor(Serves::groupArea, number, [&] { return returnValue(target()->getGroupNumber() + 1, number); });
}

// Options of the area's sections

HRESULT RDAreaProxy::putSectionOption(DISPID member, bool value) const noexcept
{
    const AreaOptionRow& row = sectionOptionRow(member);
    // Filled by the comparison and used by the apply step, so the comparison must run first. It
    // outlives both because it is declared outside them.
    std::optional<RDSectionOptions> copy;
    return setFor(Serves::anyArea, setterRule(member),
                  {
                      .isUnchanged =
                          [&] {
                              copy.emplace(target()->getOptions());
                              // An equal value still counts as a change while a formula is set,
                              // since the explicit value has to remove that formula. For Suppress
                              // = true the row is inverted, so visible is compared with true !=
                              // true, which is false.
                              return (*copy).*row.option == (value != row.isInverted) && !copy->hasFormula(row.formula);
                          },
                      .apply = [&]() -> AutomationResult {
                          (*copy).*row.option = value != row.isInverted;
                          copy->setConditionFormula(nullptr, row.formula);
                          // Value and removed formula are stored together by one assignment, so
                          // the area does not show one without the other.
                          target()->getOptions() = *copy;
                          return S_OK;
                      },
                      .announce =
                          [&] {
                              if (row.member == suppressId) {
                                  // Suppressing the area is reported as a change of each of its
                                  // sections in turn. An area without sections therefore sends
                                  // nothing.
                                  for (const std::unique_ptr<RDSection>& section : target()->sections()) {
                                      RDSectionChange change(*section, true);
                                      announce(row.hint, &change);
                                  }
                              } else if (row.member == hideForDrillDownId) {
                                  // Hiding for drill-down concerns the area as a whole, so one
                                  // change naming the area is sent. The remaining options send
                                  // only their hint.
                                  RDAreaChange change(*target());
                                  announce(row.hint, &change);
                              } else {
                                  announce(row.hint);
                              }
                          },
                  });
}

// Defines the getter and setter of one yes-or-no option. The getter undoes the inversion by
// comparing with it: visible = false with inverted = true reads as Suppress = true. The setter
// takes any value but VARIANT_FALSE as true, so a caller that passes 1 instead of -1 is
// understood.
#define ZENTYR_AREA_OPTION(Member, id, option, inverted)                                                               \
    HRESULT RDAreaProxy::get_##Member(VARIANT_BOOL* value)                                                             \
    {                                                                                                                  \
        return readFor(Serves::anyArea, value,                                                                         \
                       [&] { return returnValue(target()->getOptions().option != (inverted), value); });               \
    }                                                                                                                  \
    HRESULT RDAreaProxy::put_##Member(VARIANT_BOOL value)                                                              \
    {                                                                                                                  \
        return putSectionOption(id, value != VARIANT_FALSE);                                                           \
    }

ZENTYR_AREA_OPTION(Suppress, suppressId, visible, true)
ZENTYR_AREA_OPTION(HideForDrillDown, hideForDrillDownId, showArea, true)
ZENTYR_AREA_OPTION(KeepTogether, keepTogetherId, keepTogether, false)
ZENTYR_AREA_OPTION(NewPageAfter, newPageAfterId, newPageAfter, false)
ZENTYR_AREA_OPTION(NewPageBefore, newPageBeforeId, newPageBefore, false)
ZENTYR_AREA_OPTION(PrintAtBottomOfPage, printAtBottomOfPageId, printAtBottomOfPage, false)
ZENTYR_AREA_OPTION(ResetPageNumberAfter, resetPageNumberAfterId, resetPageNumberAfter, false)

#undef ZENTYR_AREA_OPTION

// The details

HRESULT RDAreaProxy::get_CopiesToPrint(short* copies)
{
    return readFor(Serves::detailArea, copies, [&] { return returnValue(detailPair().getCopiesToPrint(), copies); });
}

HRESULT RDAreaProxy::put_CopiesToPrint(short copies)
{
    return setFor(Serves::detailArea, setterRule(copiesToPrintId),
                  {
                      .validate = [&]() -> AutomationResult { return copies < 1 ? E_INVALIDARG : S_OK; },
                      .isUnchanged = [&] { return detailPair().getCopiesToPrint() == copies; },
                      .apply = [&]() -> AutomationResult {
                          // The validation has refused anything below 1, so the cast to an
                          // unsigned number keeps the value: a short from 1 to 32767 fits.
                          detailPair().setCopiesToPrint(static_cast<std::uint16_t>(copies));
                          return S_OK;
                      },
                      .announce =
                          [&] {
                              RDAreaChange change(*target());
                              announce(ViewHint::areaOption, &change);
                          },
                  });
}

HRESULT RDAreaProxy::get_DetailWidth(long* width)
{
    // The size and gap of the details are settings of the whole report, not of the detail area, so
    // this getter and the next two read them from the report definition. The area serves only to
    // reach the report and to refuse callers that hold another kind of area.
    return readFor(Serves::detailArea, width, [&] {
        return returnValue(target()->getReportDefinition()->settings().kindLayout.detailWidth, width);
    });
}

HRESULT RDAreaProxy::get_DetailHeight(long* height)
{
    return readFor(Serves::detailArea, height, [&] {
        return returnValue(target()->getReportDefinition()->settings().kindLayout.detailHeight, height);
    });
}

HRESULT RDAreaProxy::get_HorizontalGap(long* gap)
{
    return readFor(Serves::detailArea, gap, [&] {
        return returnValue(target()->getReportDefinition()->settings().kindLayout.horizontalGap, gap);
    });
}

// Grouping

HRESULT RDAreaProxy::applyGroupOptions(DISPID member,
                                       const std::function<AutomationResult(RDGroupOptions&)>& change) const noexcept
{
    // The copy and the flag carry the result of the validation to the later steps. They are
    // declared out here because those steps are separate functions.
    std::optional<RDGroupOptions> copy;
    bool isUnchanged = false;
    return setFor(
        Serves::groupArea,
        setterRule(member, member == specifiedGroupsId ? ModifiedMark::beforeViews : ModifiedMark::afterViews),
        {
            // The change is made on a copy first: it may refuse, or find nothing to do (S_FALSE).
            .validate = [&]() -> AutomationResult {
                // The copy is taken from the stored options at this moment, so the change starts
                // from current values and keeps all the settings it does not touch.
                copy.emplace(groupPair().getGroupOptions());
                const HRESULT answer = change(*copy).toHResult(__uuidof(IArea));
                // S_FALSE is a success code, so it is remembered in the flag and passed on as
                // S_OK. A change that answers S_OK counts as one even if it set the value that was
                // there already, as put_GroupCondition does for an equal condition.
                isUnchanged = answer == S_FALSE;
                return FAILED(answer) ? answer : S_OK;
            },
            .isUnchanged = [&] { return isUnchanged; },
            .apply = [&]() -> AutomationResult {
                groupPair().setGroupOptions(*copy);
                return S_OK;
            },
            .announce = [&] { announce(ViewHint::areas); },
        });
}

HRESULT RDAreaProxy::get_SortDirection(ZTSortDirection* direction)
{
    return readFor(Serves::groupArea, direction,
                   [&] { return returnValue(groupPair().getGroupOptions().getSortDirection(), direction); });
}

HRESULT RDAreaProxy::put_SortDirection(ZTSortDirection given)
{
    // Taken as a plain integer, because an automation caller can pass a number that is none of the
    // enumerators. The range test below then works on what was really passed.
    const std::int32_t direction = enumArgument(given);
    std::optional<RDGroupOptions> copy;
    return setFor(Serves::groupArea, setterRule(sortDirectionId),
                  {
                      .validate = [&]() -> AutomationResult {
                          // The check comes before the casts to SortDirection in the later steps.
                          // Those casts keep the number, so both enumerations must give the same
                          // number to the same direction.
                          return direction < ztAscendingOrder || direction > ztSpecifiedOrder
                                     ? AutomationResult(AutomationText::invalidSortDirection)
                                     : S_OK;
                      },
                      .isUnchanged =
                          [&] {
                              return groupPair().getGroupOptions().getSortDirection() ==
                                     static_cast<SortDirection>(direction);
                          },
                      .apply = [&]() -> AutomationResult {
                          copy.emplace(groupPair().getGroupOptions());
                          copy->setSortDirection(static_cast<SortDirection>(direction));
                          groupPair().setGroupOptions(*copy);
                          return S_OK;
                      },
                      .announce = [&] { announce(ViewHint::areas); },
                  });
}

HRESULT RDAreaProxy::putGroupPairFlag(DISPID member, bool (RDGroupAreaPair::*get)() const,
                                      void (RDGroupAreaPair::*set)(bool), bool value) const noexcept
{
    // These flags belong to the group pair and not to its group options, so they are set directly,
    // with no copy to edit and store. The getter and setter passed in must be for the same flag,
    // or the comparison would guard the wrong one.
    return setFor(Serves::groupArea, setterRule(member),
                  {
                      .isUnchanged = [&] { return (groupPair().*get)() == value; },
                      .apply = [&]() -> AutomationResult {
                          (groupPair().*set)(value);
                          return S_OK;
                      },
                      .announce = [&] { announce(ViewHint::areas); },
                  });
}

HRESULT RDAreaProxy::get_RepeatGroupHeader(VARIANT_BOOL* repeat)
{
    return readFor(Serves::groupArea, repeat, [&] { return returnValue(groupPair().getRepeatGroupHeader(), repeat); });
}

HRESULT RDAreaProxy::put_RepeatGroupHeader(VARIANT_BOOL repeat)
{
    return putGroupPairFlag(repeatGroupHeaderId, &RDGroupAreaPair::getRepeatGroupHeader,
                            &RDGroupAreaPair::setRepeatGroupHeader, repeat != VARIANT_FALSE);
}

HRESULT RDAreaProxy::get_KeepGroupTogether(VARIANT_BOOL* keep)
{
    return readFor(Serves::groupArea, keep, [&] { return returnValue(groupPair().getKeepGroupTogether(), keep); });
}

HRESULT RDAreaProxy::put_KeepGroupTogether(VARIANT_BOOL keep)
{
    return putGroupPairFlag(keepGroupTogetherId, &RDGroupAreaPair::getKeepGroupTogether,
                            &RDGroupAreaPair::setKeepGroupTogether, keep != VARIANT_FALSE);
}

HRESULT RDAreaProxy::get_GroupIndent(long* indent)
{
    return readFor(Serves::groupArea, indent, [&] { return returnValue(groupPair().getGroupIndent(), indent); });
}

HRESULT RDAreaProxy::put_GroupIndent(long indent)
{
    return setFor(Serves::groupArea, setterRule(groupIndentId),
                  {
                      .isUnchanged = [&] { return groupPair().getGroupIndent() == indent; },
                      .apply = [&]() -> AutomationResult {
                          groupPair().setGroupIndent(indent);
                          return S_OK;
                      },
                      .announce = [&] { announce(ViewHint::areas); },
                  });
}

HRESULT RDAreaProxy::get_GroupCondition(ZTGroupCondition* condition)
{
    return readFor(Serves::groupArea, condition, [&] {
        const RDGroupOptions& options = groupPair().getGroupOptions();
        // The stored condition is a position in the list for the group's field, not an automation
        // value: a stored 2 stands for the third entry. The list depends on the field, so the same
        // stored number can mean something else for another field.
        const std::span<const ZTGroupCondition> known = conditionsOf(options.getConditionField());
        const GroupCondition stored = options.getGroupCondition();
        // A stored condition outside its field's list leaves the answer as it was.
        if (stored >= 0 && static_cast<std::size_t>(stored) < known.size())
            *condition = known[static_cast<std::size_t>(stored)];
        return S_OK;
    });
}

HRESULT RDAreaProxy::put_GroupCondition(ZTGroupCondition given)
{
    const std::int32_t condition = enumArgument(given);
    return applyGroupOptions(groupConditionId, [&](RDGroupOptions& options) -> AutomationResult {
        const RDFieldDefinition* field = options.getConditionField();
        // The field is judged before the condition, so a field that cannot be grouped by condition
        // gives E_INVALIDARG whatever condition was passed.
        if (isUngroupableType(field))
            return E_INVALIDARG;
        const std::span<const ZTGroupCondition> known = conditionsOf(field);
        const auto found = std::ranges::find(known, condition);
        if (found == known.end())
            return AutomationText::invalidGroupCondition;
        // The position in the list is stored, as the getter expects: the third entry is kept as 2.
        // Changing the order of a list in conditionsOf would change what stored positions mean.
        options.setGroupCondition(static_cast<GroupCondition>(found - known.begin()));
        return S_OK;
    });
}

HRESULT RDAreaProxy::get_GroupConditionField(IDispatch** field)
{
    return readFor(Serves::groupArea, field, [&]() -> HRESULT {
        RDFieldDefinition* condition = groupPair().getGroupOptions().getConditionField();
        // A group without a condition field is no error: the call succeeds and hands out no
        // object.
        return condition ? returnValue(*condition, field) : S_OK;
    });
}

HRESULT RDAreaProxy::put_GroupConditionField(IDispatch* field)
{
    return applyGroupOptions(groupConditionFieldId, [&](RDGroupOptions& options) -> AutomationResult {
        // A field of another report is none of this one's: the group would take that report's values.
        RDFieldDefinition* chosen = getProxiedObject<RDFieldDefinition>(field);
        if (!chosen || !chosen->isSortableField() || chosen->getReportDefinition() != target()->getReportDefinition())
            return E_INVALIDARG;
        options.setConditionField(chosen);
        // A boolean field is not left in specified order: a group that had that order falls back
        // to ascending. Both changes are made on the same copy and so are stored together.
        if (chosen->getValueType() == ValueType::boolean && options.getSortDirection() == SortDirection::specified)
            options.setSortDirection(SortDirection::ascending);
        return S_OK;
    });
}

HRESULT RDAreaProxy::get_EnableHierarchicalGroupSorting(VARIANT_BOOL* enable)
{
    return readFor(Serves::groupArea, enable,
                   [&] { return returnValue(groupPair().getGroupOptions().isHierarchical(), enable); });
}

HRESULT RDAreaProxy::put_EnableHierarchicalGroupSorting(VARIANT_BOOL enable)
{
    return applyGroupOptions(hierarchicalId, [&](RDGroupOptions& options) -> AutomationResult {
        const bool hierarchical = enable != VARIANT_FALSE;
        // S_FALSE tells applyGroupOptions that there is nothing to store.
        if (options.isHierarchical() == hierarchical)
            return S_FALSE;
        options.setHierarchical(hierarchical);
        return S_OK;
    });
}

// Hierarchical grouping

HRESULT RDAreaProxy::get_ParentIDField(IFieldDefinition** field)
{
    return readFor(Serves::groupArea, field, [&]() -> AutomationResult {
        RDFieldDefinition* parent = groupPair().getGroupOptions().getParentIDField();
        // An unset field is reported as an error here and in the instance getter, unlike the
        // condition field, where the call succeeds without an object.
        if (!parent)
            return AutomationText::idFieldsNotSet;
        return returnValue(*parent, field);
    });
}

HRESULT RDAreaProxy::get_InstanceIDField(IFieldDefinition** field)
{
    return readFor(Serves::groupArea, field, [&]() -> AutomationResult {
        RDFieldDefinition* instance = groupPair().getGroupOptions().getInstanceIDField();
        if (!instance)
            return AutomationText::idFieldsNotSet;
        return returnValue(*instance, field);
    });
}

HRESULT RDAreaProxy::setIdField(DISPID member, const VARIANT& field, bool isParent) const noexcept
{
    // A field that a name has just made is held until the group options hold it.
    FieldArgument argument;
    return applyGroupOptions(member, [&](RDGroupOptions& options) -> AutomationResult {
        // The steps run only for a group area, but the report is taken as present: the target must
        // belong to one.
        RDReportDefinition& report = *target()->getReportDefinition();
        const RDFieldDefinition* instance = options.getInstanceIDField();
        // The parent field's type is compared with the instance field's, so the instance field has
        // to be set first. This check also makes the use of instance below valid.
        if (isParent && !instance)
            return AutomationText::instanceFieldFirst;
        // The formula interface is what resolves the argument to a field, so a report without one
        // refuses the call. A field that resolves but belongs to another report is refused as
        // well.
        if (!report.getFormulaInterface() || !getFieldFromVariant(*report.getFormulaInterface(), field, argument) ||
            argument.field->getReportDefinition() != &report)
            return E_INVALIDARG;
        if (isParent) {
            // Both ids must be comparable values, so the parent must be a database field with the
            // value type of the instance field. A string parent for a numeric instance is answered
            // with the mismatch text.
            if (!argument.field->isDatabaseField() || argument.field->getValueType() != instance->getValueType())
                return AutomationText::idFieldsMismatch;
            if (options.getParentIDField() == argument.field)
                return S_FALSE;
            options.setParentIDField(argument.field);
            return S_OK;
        }
        if (!argument.field->isDatabaseField())
            return E_INVALIDARG;
        // This comes after the checks, so setting the same valid field again does nothing.
        if (instance == argument.field)
            return S_FALSE;
        options.setInstanceIDField(argument.field);
        return S_OK;
    });
}

HRESULT RDAreaProxy::SetParentIDField(VARIANT field)
{
    return setIdField(parentIdFieldId, field, true);
}

HRESULT RDAreaProxy::SetInstanceIDField(VARIANT field)
{
    return setIdField(instanceIdFieldId, field, false);
}

// Specified groups

HRESULT RDAreaProxy::get_SpecifiedGroups(VARIANT* groups)
{
    return readFor(Serves::groupArea, groups, [&]() -> AutomationResult {
        const RDGroupOptions& options = groupPair().getGroupOptions();
        // The groups can be read only while the order is specified; in any other order the answer
        // is an error, not an empty list.
        if (options.getSortDirection() != SortDirection::specified)
            return AutomationText::notSpecifiedOrder;
        return returnSpecifiedGroups(options, groups);
    });
}

HRESULT RDAreaProxy::put_SpecifiedGroups(VARIANT groups)
{
    return applyGroupOptions(specifiedGroupsId, [&](RDGroupOptions& options) -> AutomationResult {
        // The sort direction has to be set to specified order before groups are given, since the
        // setter does not switch it. takeSpecifiedGroups fills the copy, so groups it refuses do
        // not reach the stored options.
        if (options.getSortDirection() != SortDirection::specified)
            return AutomationText::notSpecifiedOrder;
        return takeSpecifiedGroups(&groups, options);
    });
}

// Top or bottom N

RDAreaProxy::TopNSettings RDAreaProxy::getTopNSettings() const
{
    // The order is not stored as such but follows from three facts: whether the report sorts by a
    // summary of this group, the count with the percentage, and the direction. With a sort field,
    // a count of 5 descending is ztTopNGroups and ascending ztBottomNGroups. A count and
    // percentage of 0 mean ztAllGroupsSorted, and a count of 0 with a percentage is
    // ztUnknownGroupsSortOrder.
    const RDGroupAreaPair& pair = groupPair();
    const RDReportDefinition& report = *target()->getReportDefinition();
    const RDSortField* sortField = nullptr;
    for (const std::unique_ptr<RDSortField>& each : report.groupSortFields()) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(each->getField());
        // The list holds the sort fields of all groups of the report, so a summary counts only if
        // it belongs to this group's pair. The first match decides.
        if (summary && summary->getAreaPair() == &pair) {
            sortField = each.get();
            break;
        }
    }
    const RDGroupOptions& options = pair.getGroupOptions();
    TopNSettings settings;
    settings.storedCount = options.getTopN();
    settings.discardsOthers = options.getDiscardOthers();
    const double percentage = options.getPercentage();
    if (!sortField)
        settings.order = ztAllGroupsUnsorted;
    else if (settings.storedCount == 0)
        settings.order = percentage == 0.0 ? ztAllGroupsSorted : ztUnknownGroupsSortOrder;
    else
        settings.order = sortField->getDirection() == SortDirection::descending ? ztTopNGroups : ztBottomNGroups;
    // Without a sort field the count is 0 for the setters, whatever the options hold. storedCount
    // keeps the raw number for the getter.
    settings.count = sortField ? settings.storedCount : 0;
    // While all groups are sorted the field is left empty, although the report has one. It is
    // named only when a count or a percentage picks groups by it.
    if (sortField && (settings.count != 0 || percentage != 0.0))
        settings.sortField = sortField->getField();
    return settings;
}

AutomationResult RDAreaProxy::applyTopNSettings(const TopNSettings& settings) const
{
    // This order can be read, for a group limited by percentage, but it cannot be set.
    if (settings.order == ztUnknownGroupsSortOrder)
        return E_NOTIMPL;
    if (settings.order < ztAllGroupsUnsorted || settings.order > ztBottomNGroups)
        return AutomationText::invalidSortDirection;
    RDGroupAreaPair& pair = groupPair();
    RDReportDefinition& report = *target()->getReportDefinition();
    RDGroupOptions copy(pair.getGroupOptions());
    CSDoc* owner = document();

    if (settings.order == ztAllGroupsUnsorted) {
        copy.setGroupSortOptions(0, false, false);
        pair.setGroupOptions(copy);
        if (owner)
            owner->setModified(true);
        announce(ViewHint::sorting);
        return S_OK;
    }

    // Sorting all groups is stored as a count of 0, which is how getTopNSettings recognises it.
    std::uint16_t count = settings.order == ztAllGroupsSorted ? 0 : static_cast<std::uint16_t>(settings.count);
    SortDirection direction = SortDirection::descending;
    if (settings.order == ztBottomNGroups)
        direction = SortDirection::ascending;
    else if (settings.order == ztAllGroupsSorted)
        direction =
            copy.getSortDirection() == SortDirection::descending ? SortDirection::descending : SortDirection::ascending;
    // Top or bottom N needs at least one group: a stored 0 would read back as a different order.
    // Changing the order of a group with count 0 to ztTopNGroups therefore gives the top 1.
    if (settings.order != ztAllGroupsSorted && count < 1)
        count = 1;

    RDFieldDefinition* field = settings.sortField;
    if (!field) {
        // Sorting all groups with no field in the settings leaves nothing to build a sort field
        // from, so the call ends here and stores nothing.
        if (settings.order == ztAllGroupsSorted)
            return S_OK;
        // The first summary of this group that its areas show: the group's own field, or a total of another group,
        // shown there too, could rank nothing, and the order would read back as unsorted.
        std::vector<RDFieldDefinition*> shown;
        pair.collectGroupFieldDefinitions(shown, true);
        const auto summary = std::ranges::find_if(shown, [&](RDFieldDefinition* each) {
            const auto* ofGroup = dynamic_cast<const RDSummaryFieldDefinition*>(each);
            return ofGroup && ofGroup->getAreaPair() == &pair;
        });
        if (summary == shown.end())
            return AutomationText::invalidSummaryField;
        field = *summary;
    }
    // The settings have been checked by now and a field is found. Nothing has been stored before
    // this point, so the refusals above leave the report as it was.
    auto sortField = std::make_unique<RDSortField>(field, direction);

    copy.setGroupSortOptions(count, settings.discardsOthers, false);
    pair.setGroupOptions(copy);
    // All earlier sort fields of this group go, or getTopNSettings would find an old one first.
    // The index stays put after a removal because the next field moves into the freed place: with
    // matches at 0 and 1, both are removed at index 0. Sort fields of other groups keep their
    // order.
    for (std::size_t index = 0; index < report.groupSortFields().size();) {
        const auto* summary =
            dynamic_cast<const RDSummaryFieldDefinition*>(report.groupSortFields()[index]->getField());
        if (summary && summary->getAreaPair() == &pair)
            report.removeGroupSortField(index, false);
        else
            ++index;
    }
    // The index is one past the last field, so this group's sort field comes after those of the
    // other groups.
    report.setGroupSortField(report.groupSortFields().size(), std::move(sortField));

    if (owner)
        RETURN_IF_FAILED(recordChangeInHistory(*owner, __uuidof(IArea)));
    if (owner)
        owner->setModified(true);
    announce(ViewHint::sorting);
    return S_FALSE;
}

HRESULT RDAreaProxy::putTopNSettings(DISPID member,
                                     const std::function<AutomationResult(TopNSettings&, bool&)>& change) const noexcept
{
    // applyTopNSettings keeps its own order of history, mark and views.
    constexpr HistoryEntry byTheChange = HistoryEntry::none;
    const SetterRule rule{member,      EditPermission::design,    EditGate::none,
                          byTheChange, WhileFormatting::recorded, ModifiedMark::none};
    return setFor(Serves::groupArea, rule, {.apply = [&]() -> AutomationResult {
                      // The settings are read whole, changed in one place and written back whole,
                      // so each property setter keeps what the others have set. The reading is
                      // done inside the step, after the area is known to be a group.
                      TopNSettings settings = getTopNSettings();
                      bool differs = false;
                      const HRESULT checked = change(settings, differs).toHResult(__uuidof(IArea));
                      // A change that finds no difference ends here, before history, mark and
                      // views are touched.
                      if (FAILED(checked) || !differs)
                          return checked;
                      return applyTopNSettings(settings);
                  }});
}

HRESULT RDAreaProxy::get_TopOrBottomNGroupSortOrder(ZTTopBottomNGroupSortOrder* order)
{
    return readFor(Serves::groupArea, order, [&] { return returnValue(getTopNSettings().order, order); });
}

HRESULT RDAreaProxy::put_TopOrBottomNGroupSortOrder(ZTTopBottomNGroupSortOrder given)
{
    const std::int32_t order = enumArgument(given);
    return putTopNSettings(topNOrderId, [&](TopNSettings& settings, bool& differs) -> AutomationResult {
        // Compared with the order worked out from the report, so setting the order that the group
        // already reads as does nothing.
        differs = settings.order != order;
        settings.order = order;
        return S_OK;
    });
}

HRESULT RDAreaProxy::get_NumberOfTopOrBottomNGroups(short* number)
{
    // Answers the number held in the group options even if the group has no sort field, where the
    // count that the setters work with is 0.
    return readFor(Serves::groupArea, number, [&] { return returnValue(getTopNSettings().storedCount, number); });
}

HRESULT RDAreaProxy::put_NumberOfTopOrBottomNGroups(short number)
{
    return putTopNSettings(topNCountId, [&](TopNSettings& settings, bool& differs) -> AutomationResult {
        // The order has to be chosen before the count, since applyTopNSettings stores 0 for an
        // unsorted group whatever number is given here.
        differs = settings.count != number;
        settings.count = number;
        return S_OK;
    });
}

HRESULT RDAreaProxy::get_DiscardOtherGroups(VARIANT_BOOL* discard)
{
    return readFor(Serves::groupArea, discard, [&] { return returnValue(getTopNSettings().discardsOthers, discard); });
}

HRESULT RDAreaProxy::put_DiscardOtherGroups(VARIANT_BOOL discard)
{
    return putTopNSettings(discardOtherGroupsId, [&](TopNSettings& settings, bool& differs) -> AutomationResult {
        differs = settings.discardsOthers != (discard != VARIANT_FALSE);
        settings.discardsOthers = discard != VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDAreaProxy::get_TopOrBottomNSortField(ISummaryFieldDefinition** field)
{
    return readFor(Serves::groupArea, field, [&]() -> HRESULT {
        RDFieldDefinition* sortField = getTopNSettings().sortField;
        // Unsorted groups, and groups that are all sorted, have no field in their settings: the
        // call succeeds and hands out no object.
        return sortField ? returnValue(*sortField, field) : S_OK;
    });
}

HRESULT RDAreaProxy::put_TopOrBottomNSortField(ISummaryFieldDefinition* field)
{
    return putTopNSettings(topNSortFieldId, [&](TopNSettings& settings, bool& differs) -> AutomationResult {
        auto* summary = getProxiedObject<RDSummaryFieldDefinition>(field);
        if (!summary)
            return AutomationText::invalidSummaryField;
        // Tested before the field is looked up among those shown, so naming the current field
        // again succeeds at once with differs still false.
        if (summary == settings.sortField)
            return S_OK;
        std::vector<RDFieldDefinition*> shown;
        groupPair().collectGroupFieldDefinitions(shown, true);
        // The summary must be among the fields collected from the group's areas, the same list
        // from which applyTopNSettings picks one when none is given.
        if (std::ranges::find(shown, summary) == shown.end())
            return AutomationText::invalidSummaryField;
        // An unsorted group has no sort field to keep it in: the order is chosen first, and until then the field is
        // refused rather than dropped behind a success.
        if (settings.order == ztAllGroupsUnsorted)
            return AutomationText::invalidSortDirection;
        settings.sortField = summary;
        differs = true;
        return S_OK;
    });
}

// Condition formulas

HRESULT RDAreaProxy::get_ConditionFormula(VARIANT name, BSTR* text)
{
    return readFor(Serves::anyArea, text, [&]() -> AutomationResult {
        std::int32_t type = 0;
        RETURN_IF_FAILED(readConditionType(name, type));
        const AreaConditionRow* row = conditionRow(type);
        // A number outside the table is an invalid name, but a condition that the area may not set
        // can still be read.
        if (!row)
            return AutomationText::invalidFormulaName;
        const RDFormulaFieldDefinition* formula = target()->getOptions().getConditionFormula(row->formula);
        // A condition without a formula reads as an empty text, not as an error.
        return copyStringToBstr(text, formula ? formula->getText() : std::wstring());
    });
}

HRESULT RDAreaProxy::put_ConditionFormula(VARIANT name, BSTR text)
{
    // The formula is part of the report like any option: its change marks the report and ends the undo history.
    std::optional<RDSectionOptions> copy;
    return setFor(Serves::anyArea, setterRule(conditionFormulaId),
                  {
                      .validate = [&]() -> AutomationResult {
                          std::int32_t type = 0;
                          RETURN_IF_FAILED(readConditionType(name, type));
                          const AreaConditionRow* row = conditionRow(type);
                          // Copied before the row is tested because the test asks the copy whether
                          // the condition may be set. The row is tested for null first in that
                          // expression, so an unknown type does not reach the call.
                          copy.emplace(target()->getOptions());
                          if (!row || !((*copy).*(row->isAvailable))())
                              return AutomationText::invalidFormulaName;
                          RDReportDefinition& report = *target()->getReportDefinition();
                          RDFormulaFieldDefinition* formula = copy->getConditionFormula(row->formula);
                          // A formula that exists is kept and gets the new text. A missing one is
                          // created in the report's field manager and attached to the copy, so the
                          // area refers to it only after the apply step has stored the copy.
                          if (!formula) {
                              // The background colour is the one condition here whose formula
                              // gives a colour; the others give yes or no.
                              const FormulaResultKind kind = row->formula == Property::sectionBackColor
                                                                 ? FormulaResultKind::backgroundColour
                                                                 : FormulaResultKind::boolean;
                              formula = &createFormattingFormula(*report.getFieldManager(), {}, kind, row->formula);
                              copy->setConditionFormula(formula, row->formula);
                          }
                          // A null BSTR is the usual COM form of an empty string, so it is taken
                          // as an empty text.
                          report.setFormulaText(*formula, text ? text : L"", FormulaSyntax::zentyrScript);
                          return S_OK;
                      },
                      .apply = [&]() -> AutomationResult {
                          target()->getOptions() = *copy;
                          return S_OK;
                      },
                      .announce = [&] { announce(ViewHint::sections); },
                  });
}

// The designer's face

HRESULT RDAreaProxy::showHideArea()
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RDReportDocument* owner = document();
        // No document, or an area that may not be hidden, counts as success with nothing done, so
        // the designer gets no error for it.
        if (!owner || !target()->getOptions().canEditHide())
            return S_OK;
        // The change is handed to the document as a command instead of going through setFor and
        // its rules. The document takes over the command object, and its status is turned into an
        // error for IDArea, the designer's interface, not for IArea.
        const HRESULT result = comErrorFromStatus(
            __uuidof(IDArea), owner->doCommand(std::make_unique<RDAreaHideCommand>(*owner, *target())));
        return result;
    });
}

} // namespace zentyr
