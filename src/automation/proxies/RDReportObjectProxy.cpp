/*
 * Serves the automation properties that report objects of different kinds share: name, place,
 * border, format, hyperlink and condition formulas. Getters mostly go through read. Most setters
 * pair a SetterRule with steps (validate, isUnchanged, apply, announce) and hand both to
 * setProperty; putRect, putBorder and putObjectFormat build the steps for their groups of members.
 * Border and format setters edit a copy of the options and give the whole copy back to the object.
 * Hyperlink setters skip this route and write to the object directly. The end of the code sorts
 * members into categories for property browsers.
 */
#include "automation/proxies/RDReportObjectProxy.h"

#include "automation/proxies/Renaming.h"
#include "model/objects/ObjectKinds.h"

#include "automation/AutomationMessages.h"
#include "automation/arguments/ColourArgument.h"
#include "support/com/EnumArgument.h"
#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulaTypes.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/com/VariantArguments.h"
#include "support/strings/StringTable.h"

#include <olectl.h>

#include <limits>
#include <optional>

namespace zentyr {
namespace {

using Property = FormatPropertyId;

// categoryRanges sorts members by these same numbers: 102 to 105 are the place, 106 to 113 the
// appearance, 114 to 116 the behaviour. An id changed here has to be changed there too. The ids
// -800 and 760 lie in no range and so fall into the miscellaneous category.
enum ObjectMember : DISPID {
    nameId = -800,
    leftId = 102,
    topId = 103,
    widthId = 104,
    heightId = 105,
    leftLineStyleId = 106,
    rightLineStyleId = 107,
    topLineStyleId = 108,
    bottomLineStyleId = 109,
    tightHorizontalId = 110,
    dropShadowId = 111,
    backColorId = 112,
    borderColorId = 113,
    suppressId = 114,
    closeAtPageBreakId = 115,
    keepTogetherId = 116,
    canGrowId = 122,
    textRotationAngleId = 502,
    cssClassId = 549,
    conditionFormulaId = 760,
};

/// The angles that ZTRotationAngle names, in its order.
constexpr std::uint16_t rotationDegrees[] = {0, 90, 270};

/// The smallest width or height that an object may be given; lines and boxes have no least height.
constexpr Twips smallestSize = 60;

// How each kind of setter takes the protocol's steps.
constexpr SetterRule rectRule(DISPID member)
{
    // The definition tells the views of a new rectangle and marks the report itself.
    return {member,
            EditPermission::designOrFormatting,
            EditGate::atEntry,
            HistoryEntry::beforeChange,
            WhileFormatting::unrecorded,
            ModifiedMark::none};
}

// The order of the permission check is an argument because put_BackColor differs from the other
// border members: it lets an equal colour through before permission is asked.
constexpr SetterRule borderRule(DISPID member, PermissionOrder order)
{
    return {member,
            EditPermission::designOrFormatting,
            EditGate::atEntry,
            HistoryEntry::afterChange,
            WhileFormatting::recorded,
            ModifiedMark::afterViews,
            order};
}

// applyObjectFormat uses the same settings except for the gate, which it leaves out. A change to
// the history or formatting behaviour here probably belongs there as well.
constexpr SetterRule formatRule(DISPID member)
{
    return {member, EditPermission::designOrFormatting, EditGate::atEntry, HistoryEntry::afterChange,
            WhileFormatting::historyOnly};
}

// A name asks for plain design permission, while the rectangle, border and format rules also
// accept the formatting state.
constexpr SetterRule nameRule{nameId, EditPermission::design, EditGate::atEntry, HistoryEntry::afterChange};

/// A formula is part of the design, whatever the section is doing: nothing is asked, but the report is marked and
/// its undo history ends, except while formatting.
constexpr SetterRule conditionFormulaRule{conditionFormulaId, EditPermission::unchecked, EditGate::none,
                                          HistoryEntry::afterChange, WhileFormatting::unrecorded};

/// The condition formulas that an object's border and format offer to automation.
constexpr std::int32_t borderConditionTypes[] = {40, 41, 42, 43, 44, 45, 46, 47};
// The list skips 66, so readConditionType refuses that number with E_INVALIDARG even though its
// neighbours 65 and 67 pass.
constexpr std::int32_t formatConditionTypes[] = {60, 61, 62, 63, 64, 65, 67, 68};

/// The views hear of a new object format, and whether the object may now grow.
void announceObjectFormat(RDReportObject& object)
{
    // The record takes canGrow from the object as it is now, so this must run after the new format
    // has been set. It lives on the stack and is valid for the views only while updateViews runs.
    RDObjectFormatChange record(object, object.getObjectFormat().canGrow);
    object.getReportDefinition()->updateViews(ViewHint::objectFormat, &record);
}

// The array is taken by reference so that its length is deduced; as a plain pointer it would lose
// its end.
template <std::size_t count>
bool isOneOf(const std::int32_t (&types)[count], std::int32_t type)
{
    return std::ranges::find(types, type) != std::end(types);
}

// Reads the type and then admits it only if one of the two lists holds it. The first step does not
// judge numbers: an integer 66 is read without complaint and refused here. By then type has
// already been written, so callers must look at the result before they use it.
HRESULT readConditionType(const VARIANT& given, std::int32_t& type)
{
    RETURN_IF_FAILED(RDReportObjectProxy::readConditionTypeArgument(given, type));
    return isOneOf(borderConditionTypes, type) || isOneOf(formatConditionTypes, type) ? S_OK : E_INVALIDARG;
}

/// The rectangle at that place and of that size, unless an edge would lie beyond what twips can count.
std::optional<TwipsRect> rectAt(std::int64_t left, std::int64_t top, TwipsSize size)
{
    constexpr std::int64_t largest = std::numeric_limits<Twips>::max();
    // The sums are made in 64 bits, so an edge beyond the range is noticed instead of wrapping
    // round. With a width of 60, a left of largest - 60 is accepted and largest - 59 gives no
    // rectangle. Only the far edges are tested; the setters of Left and Top refuse negative values
    // themselves.
    if (left + size.width > largest || top + size.height > largest)
        return std::nullopt;
    const auto x = static_cast<Twips>(left);
    const auto y = static_cast<Twips>(top);
    return TwipsRect{x, y, x + size.width, y + size.height};
}

/// Reported as VARIANT_BOOL by the border path: any value but 0 is true.
bool isTrue(VARIANT_BOOL value)
{
    // VARIANT_TRUE is -1, but some hosts pass 1. A comparison with VARIANT_TRUE would read that 1
    // as false.
    return value != VARIANT_FALSE;
}

// The negative numbers are the standard categories of COM's ICategorizeProperties, which a
// property browser can name itself. That is why categoryNames has no entry for them.
constexpr LONG miscCategory = -2;
constexpr LONG fontCategory = -3;
constexpr LONG positionCategory = -4;
constexpr LONG appearanceCategory = -5;
constexpr LONG behaviorCategory = -6;
constexpr LONG textCategory = -9;

/// The proxy's own categories, from 100, in the order of their names below.
constexpr LONG firstOwnCategory = 100;
// The distance from firstOwnCategory is the index into categoryNames: dateCategory is 103 and so
// finds entry 3. Reordering one list without the other would give the browser wrong headings.
constexpr LONG numberCategory = firstOwnCategory;
constexpr LONG currencyCategory = firstOwnCategory + 1;
constexpr LONG booleanCategory = firstOwnCategory + 2;
constexpr LONG dateCategory = firstOwnCategory + 3;
constexpr LONG timeCategory = firstOwnCategory + 4;
constexpr LONG pictureCategory = firstOwnCategory + 5;
constexpr LONG graphCategory = firstOwnCategory + 6;

// Both ends belong to the range, so a single member is written with the same number twice, as in
// {200, 200}.
struct CategoryRange
{
    DISPID first;
    DISPID last;
    LONG category;
};

// clang-format off
constexpr CategoryRange categoryRanges[] = {
    {102, 105, positionCategory}, {202, 203, positionCategory},
    {106, 113, appearanceCategory}, {200, 200, appearanceCategory}, {204, 204, appearanceCategory},
    {208, 208, appearanceCategory},
    {114, 116, behaviorCategory}, {120, 120, behaviorCategory}, {122, 123, behaviorCategory},
    {125, 125, behaviorCategory}, {156, 156, behaviorCategory}, {209, 209, behaviorCategory},
    {549, 549, behaviorCategory},
    {118, 118, fontCategory}, {508, 517, fontCategory},
    {117, 117, textCategory}, {499, 502, textCategory}, {504, 507, textCategory},
    {124, 124, numberCategory}, {126, 132, numberCategory}, {497, 498, numberCategory},
    {133, 136, currencyCategory},
    {137, 137, booleanCategory},
    {138, 146, dateCategory}, {399, 403, dateCategory},
    {147, 155, timeCategory},
    {237, 242, pictureCategory},
    {353, 364, graphCategory}, {366, 368, graphCategory}, {372, 372, graphCategory}, {412, 438, graphCategory},
    {458, 458, graphCategory},
};
// clang-format on

/// The names of the proxy's own categories, from firstOwnCategory.
constexpr StringId categoryNames[] = {
    AutomationText::numberFormatCategory, AutomationText::currencyFormatCategory, AutomationText::booleanFormatCategory,
    AutomationText::dateFormatCategory,   AutomationText::timeFormatCategory,     AutomationText::pictureFormatCategory,
    AutomationText::graphFormatCategory,
};
// graphCategory is the last of the proxy's own categories, so 106 - 100 + 1 = 7 names are
// required. If a category is added after it, this line has to name the new last one, or a
// forgotten name goes unnoticed.
static_assert(std::size(categoryNames) == graphCategory - firstOwnCategory + 1);

} // namespace

// Turns the host's argument into a type number: an integer is taken as it stands, a string is
// looked up as a name, and anything else is a type mismatch. It needs no object and does not test
// whether the number is a usable type, so callers have to do that.
HRESULT RDReportObjectProxy::readConditionTypeArgument(const VARIANT& given, std::int32_t& type)
{
    if (isIntegerVariant(given)) {
        type = getIntegerFromVariant(given);
        return S_OK;
    }
    if (!isStringVariant(given))
        return DISP_E_TYPEMISMATCH;
    ConditionFormulaType named{};
    // A failed lookup returns here and leaves type as the caller had it.
    RETURN_IF_FAILED(conditionFormulaTypeFromName(getStringFromVariant(given), named));
    type = static_cast<std::int32_t>(named);
    return S_OK;
}

RDReportObjectProxy::RDReportObjectProxy(RDReportObject& object) : EditableProxy(object) {}

// The object's state is that of its section. An object without a section has no such state to ask
// for and counts as being in design. The target is used without a test, so it must still exist
// when this is called.
EditState RDReportObjectProxy::editState() const
{
    const RDSection* section = target()->getSection();
    return section ? RDSectionProxy::editStateOf(*section) : EditState::design;
}

// Name, kind, place

HRESULT RDReportObjectProxy::get_Name(BSTR* name)
{
    return read(name, [](RDReportObject& object) { return object.getName(); });
}

HRESULT RDReportObjectProxy::put_Name(BSTR name)
{
    // The target is handed over as a lambda, so it is looked up when a step runs and not when the
    // steps are put together.
    return setProperty(nameRule, renameSteps<RDReportObject>([this] { return target(); }, name));
}

HRESULT RDReportObjectProxy::get_Kind(ZTObjectKind* kind)
{
    return read(kind, [](RDReportObject& object) { return object.kind().typeLibraryKind; });
}

HRESULT RDReportObjectProxy::get_Parent(ISection** section)
{
    return read(section, [](RDReportObject& object) { return object.getSection(); });
}

// The common path of Left, Top, Width and Height. validate judges the given number, and rect then
// works out the whole new rectangle from the object as it stands when apply runs. There is no
// announce step because setObjectRect tells the views itself, and no isUnchanged step, so putting
// the present value still takes the full path.
HRESULT
RDReportObjectProxy::putRect(DISPID member, const std::function<AutomationResult()>& validate,
                             const std::function<std::optional<TwipsRect>(const RDReportObject&)>& rect) const noexcept
{
    return setProperty(rectRule(member), {
                                             .validate = validate,
                                             .apply = [&]() -> AutomationResult {
                                                 RDReportObject& object = *target();
                                                 const std::optional<TwipsRect> placed = rect(object);
                                                 // No rectangle means that an edge would pass the
                                                 // largest twip value. The call fails before the
                                                 // object is touched.
                                                 if (!placed)
                                                     return E_INVALIDARG;
                                                 return object.getReportDefinition()->setObjectRect(object, *placed);
                                             },
                                         });
}

// Left is the edge of the outer rectangle, border included, and not the x of the object's own
// position. put_Left has to convert between the two.
HRESULT RDReportObjectProxy::get_Left(LONG* left)
{
    return read(left, [](RDReportObject& object) { return object.getOuterRect().left; });
}

HRESULT RDReportObjectProxy::put_Left(LONG left)
{
    return putRect(
        leftId, [&]() -> AutomationResult { return left < 0 ? E_INVALIDARG : S_OK; },
        [&](const RDReportObject& object) {
            // The extent is the distance from the outer edge to the object's own position. With a
            // position of 300 and an outer left of 280 it is 20, so a Left of 500 places the
            // object at 520 and its outer edge at 500. Without it, putting back the value just
            // read would shift a bordered object.
            const Twips extent = object.getPosition().x - object.getOuterRect().left;
            // Widening left first keeps the addition from overflowing before rectAt can test the
            // result.
            return rectAt(std::int64_t{left} + extent, object.getPosition().y, object.getSize());
        });
}

HRESULT RDReportObjectProxy::get_Top(LONG* top)
{
    return read(top, [](RDReportObject& object) { return object.getOuterRect().top; });
}

// A negative value is refused with a message text, whereas put_Left answers with a bare
// E_INVALIDARG.
HRESULT RDReportObjectProxy::put_Top(LONG top)
{
    return putRect(
        topId,
        [&]() -> AutomationResult { return top < 0 ? AutomationResult(AutomationText::invalidNegativeValue) : S_OK; },
        [&](const RDReportObject& object) {
            // As for Left, the host means the outer edge: a Top of 1000 with a border extent of 20
            // puts the object's own y at 1020.
            return rectAt(object.getPosition().x, std::int64_t{top} + object.getTopBorderExtent(), object.getSize());
        });
}

HRESULT RDReportObjectProxy::get_Width(LONG* width)
{
    return read(width, &RDReportObject::getWidth);
}

HRESULT RDReportObjectProxy::put_Width(LONG width)
{
    // A width of 60 is accepted and 59 refused, for drawings as well; only put_Height makes an
    // exception for them.
    return putRect(
        widthId, [&]() -> AutomationResult { return width < smallestSize ? E_INVALIDARG : S_OK; },
        [&](const RDReportObject& object) {
            // No border extent is added, because the width counts from the object's own position:
            // 1000 at a position of 300 gives a right edge of 1300.
            return rectAt(object.getPosition().x, object.getPosition().y, {width, object.getHeight()});
        });
}

HRESULT RDReportObjectProxy::get_Height(LONG* height)
{
    return read(height, &RDReportObject::getHeight);
}

HRESULT RDReportObjectProxy::put_Height(LONG height)
{
    return putRect(
        heightId,
        [&]() -> AutomationResult {
            // Drawings are let off the least height, so a line can be given a height of 0, which a
            // text object is refused.
            const bool isDrawing = target()->isDrawing();
            return height < smallestSize && !isDrawing ? E_INVALIDARG : S_OK;
        },
        [&](const RDReportObject& object) {
            return rectAt(object.getPosition().x, object.getPosition().y, {object.getWidth(), height});
        });
}

// The border

HRESULT RDReportObjectProxy::putBorder(DISPID member, const std::function<bool(const RDAdornmentType&)>& isUnchanged,
                                       const std::function<void(RDAdornmentType&)>& change, bool checksPermissionFirst,
                                       const std::function<AutomationResult()>& validate) const noexcept
{
    // apply fills this and announce reads it. It has to be taken before the new border is set,
    // since a border can change the outer rectangle and the old one could not be had afterwards.
    TwipsRect oldOuter;
    return setProperty(
        borderRule(member,
                   checksPermissionFirst ? PermissionOrder::beforeValidation : PermissionOrder::afterNoChangeTest),
        {
            .validate = validate,
            .isUnchanged = [&] { return isUnchanged(target()->getAdornment()); },
            .apply = [&]() -> AutomationResult {
                RDReportObject& object = *target();
                oldOuter = object.getOuterRect();
                // setAdornment receives a complete set of border options, so the change is made on
                // a copy that carries the other settings and their formulas along.
                RDAdornmentType copy(object.getAdornment());
                change(copy);
                return object.setAdornment(copy);
            },
            .announce =
                [&] {
                    RDReportObject& object = *target();
                    RDSection& section = *object.getSection();
                    RDReportDefinition& report = *object.getReportDefinition();
                    // A border that would reach past the section's left or top edge moves the object off it.
                    const TwipsRect outer = object.getOuterRect();
                    // Only a negative edge counts as overhang. An outer left of -20 with an outer
                    // top of 10 gives {20, 0}, which moves the object 20 to the right and leaves
                    // its height on the page alone.
                    const TwipsSize overhang{std::max<Twips>(0, -outer.left), std::max<Twips>(0, -outer.top)};
                    // The new border is already in place at this point, so the result of the move
                    // is dropped and cannot turn the setter into a failure.
                    if (overhang.width > 0 || overhang.height > 0)
                        static_cast<void>(report.setObjectRect(object, object.getRect().movedBy(overhang)));
                    // The outer rectangle is read again because the move above may have lowered
                    // its bottom edge. A section of 500 grows to 520 for an object that ends at
                    // 520; it is never shrunk here, and drawings do not make it grow.
                    if (!object.isDrawing() && object.getOuterRect().bottom > section.getHeight()) {
                        // The record is built before setHeight so that it receives the old height.
                        RDSectionHeightChange grown(section, section.getHeight());
                        section.setHeight(object.getOuterRect().bottom);
                        report.updateViews(ViewHint::sectionHeight, &grown);
                    }
                    // This goes out last, when the place of the object and the height of the
                    // section are settled. The old rectangle is passed along because the object
                    // can no longer supply it.
                    RDObjectRectChange moved(object, section, oldOuter, true, object.isLayoutVariable());
                    report.updateViews(ViewHint::objectRect, &moved);
                },
        });
}

// Makes the getter and setter for one edge: edge is the field of the border options, and property
// is the condition formula for that field. The setter stores the fixed style and removes the
// formula. A style outside ztLSNoLine to ztLSDotLine is refused by the validate step, before it
// can reach the border. The final true asks for permission ahead of validation.
#define ZENTYR_LINE_STYLE(Member, id, edge, property)                                                                  \
    HRESULT RDReportObjectProxy::get_##Member(ZTLineStyle* style)                                                      \
    {                                                                                                                  \
        return read(style, [](RDReportObject& object) { return object.getAdornment().edge; });                         \
    }                                                                                                                  \
    HRESULT RDReportObjectProxy::put_##Member(ZTLineStyle given)                                                       \
    {                                                                                                                  \
        const std::int32_t style = enumArgument(given);                                                                \
        const auto wanted = static_cast<LineStyle>(style);                                                             \
        return putBorder(                                                                                              \
            id,                                                                                                        \
            [&](const RDAdornmentType& border) {                                                                       \
                return border.edge == wanted && !border.conditions().get(property);                                    \
            },                                                                                                         \
            [&](RDAdornmentType& border) {                                                                             \
                border.edge = wanted;                                                                                  \
                border.setConditionFormula(nullptr, property);                                                         \
            },                                                                                                         \
            true,                                                                                                      \
            [&]() -> AutomationResult {                                                                                \
                if (style < ztLSNoLine || style > ztLSDotLine)                                                         \
                    return AutomationText::invalidLineStyle;                                                           \
                return S_OK;                                                                                           \
            });                                                                                                        \
    }

// The id, the field and the property must all mean the same edge. A mix-up would still compile,
// since the fields have one type and the properties another, and would then clear the formula of a
// different edge.
ZENTYR_LINE_STYLE(LeftLineStyle, leftLineStyleId, leftLineStyle, Property::leftLineStyle)
ZENTYR_LINE_STYLE(RightLineStyle, rightLineStyleId, rightLineStyle, Property::rightLineStyle)
ZENTYR_LINE_STYLE(TopLineStyle, topLineStyleId, topLineStyle, Property::topLineStyle)
ZENTYR_LINE_STYLE(BottomLineStyle, bottomLineStyleId, bottomLineStyle, Property::bottomLineStyle)

#undef ZENTYR_LINE_STYLE

HRESULT RDReportObjectProxy::get_EnableTightHorizontal(VARIANT_BOOL* tight)
{
    return read(tight, [](RDReportObject& object) { return object.getAdornment().tightHorizontal; });
}

HRESULT RDReportObjectProxy::put_EnableTightHorizontal(VARIANT_BOOL tight)
{
    // No validate step is passed, because any VARIANT_BOOL can be read as true or false.
    return putBorder(
        tightHorizontalId,
        [&](const RDAdornmentType& border) {
            return border.tightHorizontal == isTrue(tight) && !border.conditions().get(Property::tightHorizontal);
        },
        [&](RDAdornmentType& border) {
            border.tightHorizontal = isTrue(tight);
            // A null formula removes the one in place, so that the value just stored is not left
            // beside a condition for the same property.
            border.setConditionFormula(nullptr, Property::tightHorizontal);
        });
}

HRESULT RDReportObjectProxy::get_HasDropShadow(VARIANT_BOOL* shadow)
{
    return read(shadow, [](RDReportObject& object) { return object.getAdornment().dropShadow; });
}

HRESULT RDReportObjectProxy::put_HasDropShadow(VARIANT_BOOL shadow)
{
    return putBorder(
        dropShadowId,
        [&](const RDAdornmentType& border) {
            // Both halves are needed. If the shadow is already on but has a formula, putting true
            // is still a change, because it takes the formula away.
            return border.dropShadow == isTrue(shadow) && !border.conditions().get(Property::dropShadow);
        },
        [&](RDAdornmentType& border) {
            border.dropShadow = isTrue(shadow);
            border.setConditionFormula(nullptr, Property::dropShadow);
        });
}

HRESULT RDReportObjectProxy::get_BackColor(OLE_COLOR* colour)
{
    return read(colour, [](RDReportObject& object) { return object.getAdornment().backColour; });
}

HRESULT RDReportObjectProxy::put_BackColor(OLE_COLOR colour)
{
    // The validate step writes this, and the later steps read it through their captures.
    // Validation therefore has to come before the test for no change, which would otherwise
    // compare the border with 0.
    COLORREF converted = 0;
    // A colour that is there already is no change, even where nothing may change.
    return putBorder(
        backColorId,
        [&](const RDAdornmentType& border) {
            // The comparison uses the converted colour, because an OLE_COLOR can name a system
            // colour instead of holding red, green and blue.
            return border.backColour == converted && !border.conditions().get(Property::backColor);
        },
        [&](RDAdornmentType& border) {
            border.backColour = converted;
            border.setConditionFormula(nullptr, Property::backColor);
        },
        false, [&]() -> AutomationResult { return colourFromHost(colour, converted); });
}

HRESULT RDReportObjectProxy::get_BorderColor(OLE_COLOR* colour)
{
    return read(colour, [](RDReportObject& object) { return object.getAdornment().borderColour; });
}

HRESULT RDReportObjectProxy::put_BorderColor(OLE_COLOR colour)
{
    COLORREF converted = 0;
    // Permission is asked first here, so putting the present colour is refused where editing is
    // not allowed, unlike in put_BackColor.
    return putBorder(
        borderColorId,
        [&](const RDAdornmentType& border) {
            // The condition formula of the border colour is kept under foreColor. The test and the
            // removal below must use the same property, or an old formula would outlive the new
            // colour.
            return border.borderColour == converted && !border.conditions().get(Property::foreColor);
        },
        [&](RDAdornmentType& border) {
            border.borderColour = converted;
            border.setConditionFormula(nullptr, Property::foreColor);
        },
        true, [&]() -> AutomationResult { return colourFromHost(colour, converted); });
}

// The object's format

HRESULT RDReportObjectProxy::putObjectFormat(DISPID member,
                                             const std::function<bool(const RDReportObjectFormat&)>& isUnchanged,
                                             const std::function<void(RDReportObjectFormat&)>& change,
                                             const std::function<AutomationResult()>& validate) const noexcept
{
    // isUnchanged may be empty, and then the step has to stay empty too. A lambda wrapped round an
    // empty std::function would look like a usable test and throw std::bad_function_call when it
    // ran.
    return setProperty(formatRule(member), {
                                               .validate = validate,
                                               .isUnchanged = isUnchanged ? std::function<bool()>([&] {
                                                   return isUnchanged(target()->getObjectFormat());
                                               })
                                                                          : std::function<bool()>(),
                                               .apply = [&]() -> AutomationResult {
                                                   // The object's options are replaced as a whole, so
                                                   // the copy has to start from the present format; a
                                                   // fresh one would reset the options that change does
                                                   // not mention.
                                                   RDReportObjectFormat copy(target()->getObjectFormat());
                                                   change(copy);
                                                   return target()->setObjectFormat(copy);
                                               },
                                               .announce = [&] { announceObjectFormat(*target()); },
                                           });
}

// Takes a finished format instead of a change to the present one. It has neither validation nor a
// test for no change, so a format equal to the present one is also set and announced.
HRESULT RDReportObjectProxy::applyObjectFormat(DISPID member, const RDReportObjectFormat& format) const noexcept
{
    const SetterRule rule{member, EditPermission::designOrFormatting, EditGate::none, HistoryEntry::afterChange,
                          WhileFormatting::historyOnly};
    return setProperty(rule, {
                                 .apply = [&]() -> AutomationResult { return target()->setObjectFormat(format); },
                                 .announce = [&] { announceObjectFormat(*target()); },
                             });
}

// Makes the getter and setter of a yes-or-no option. inverted is for options stored as the
// opposite of what the property says, and the same != turns the value round in both directions.
// Putting Suppress to true gives true != true, so visible becomes false; reading it gives false !=
// true, which is true again.
#define ZENTYR_FORMAT_FLAG(Member, id, option, inverted, property)                                                     \
    HRESULT RDReportObjectProxy::get_##Member(VARIANT_BOOL* value)                                                     \
    {                                                                                                                  \
        return read(value, [](RDReportObject& object) { return object.getObjectFormat().option != (inverted); });      \
    }                                                                                                                  \
    HRESULT RDReportObjectProxy::put_##Member(VARIANT_BOOL value)                                                      \
    {                                                                                                                  \
        const bool wanted = isTrue(value) != (inverted);                                                               \
        return putObjectFormat(                                                                                        \
            id,                                                                                                        \
            [&](const RDReportObjectFormat& format) {                                                                  \
                return format.option == wanted && !format.conditions().get(property);                                  \
            },                                                                                                         \
            [&](RDReportObjectFormat& format) {                                                                        \
                format.option = wanted;                                                                                \
                format.setConditionFormula(nullptr, property);                                                         \
            });                                                                                                        \
    }

// Suppress and CloseAtPageBreak are the opposites of visible and splitBorder, hence true.
// KeepTogether has the same sense as its option, hence false.
ZENTYR_FORMAT_FLAG(Suppress, suppressId, visible, true, Property::objectVisibility)
ZENTYR_FORMAT_FLAG(CloseAtPageBreak, closeAtPageBreakId, splitBorder, true, Property::splitAdornment)
ZENTYR_FORMAT_FLAG(KeepTogether, keepTogetherId, keepTogether, false, Property::keepObjectTogether)

#undef ZENTYR_FORMAT_FLAG

HRESULT RDReportObjectProxy::get_CssClass(BSTR* cssClass)
{
    return read(cssClass, [](RDReportObject& object) { return object.getObjectFormat().cssClass; });
}

HRESULT RDReportObjectProxy::put_CssClass(BSTR cssClass)
{
    // The empty braces leave out the test for no change, so even an identical class name is set,
    // recorded and announced.
    return putObjectFormat(cssClassId, {}, [&](RDReportObjectFormat& format) {
        // In automation a null BSTR stands for an empty string, and a wide string cannot be
        // assigned from a null pointer.
        format.cssClass = cssClass ? cssClass : L"";
        format.setConditionFormula(nullptr, Property::cssClassText);
    });
}

// Members of several kinds of object

HRESULT RDReportObjectProxy::getCanGrow(VARIANT_BOOL* canGrow) const noexcept
{
    return read(canGrow, [](RDReportObject& object) { return object.getObjectFormat().canGrow; });
}

HRESULT RDReportObjectProxy::putCanGrow(VARIANT_BOOL canGrow) const noexcept
{
    const bool wanted = isTrue(canGrow);
    return putObjectFormat(
        canGrowId,
        [&](const RDReportObjectFormat& format) {
            // The condition formula for growing is kept under expand, so that is the property to
            // test and to clear along with canGrow.
            return format.canGrow == wanted && !format.conditions().get(Property::expand);
        },
        [&](RDReportObjectFormat& format) {
            format.canGrow = wanted;
            format.setConditionFormula(nullptr, Property::expand);
        });
}

HRESULT RDReportObjectProxy::getTextRotationAngle(ZTRotationAngle* angle) const noexcept
{
    return call([&]() -> HRESULT {
        // The pointer is tested here because the value is written by hand further down, and only
        // for some rotations.
        if (!angle)
            return E_POINTER;
        if (!target())
            return E_POINTER;
        // The host receives the position in the table and not the degrees: 270 is found at index
        // 2, so the angle returned is 2. A rotation that the table does not hold writes nothing,
        // and the call still succeeds.
        const auto found = std::ranges::find(rotationDegrees, target()->getObjectFormat().rotation);
        if (found != std::end(rotationDegrees))
            *angle = static_cast<ZTRotationAngle>(found - std::begin(rotationDegrees));
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::putTextRotationAngle(ZTRotationAngle given) const noexcept
{
    const std::int32_t angle = enumArgument(given);
    // The sign is tested before the cast, which would turn -1 into a huge index. An angle of 2 is
    // known and gives 270 degrees; 3 is not known, and the table is not read for it. The 0 used in
    // its place is not stored, since validation refuses the call.
    const bool known = angle >= 0 && static_cast<std::size_t>(angle) < std::size(rotationDegrees);
    const std::uint16_t degrees = known ? rotationDegrees[angle] : 0;
    // Only the degrees are compared, and no condition formula is tested or cleared, unlike in the
    // setters of the other format options.
    return putObjectFormat(
        textRotationAngleId, [&](const RDReportObjectFormat& format) { return format.rotation == degrees; },
        [&](RDReportObjectFormat& format) { format.setRotationDegrees(degrees); },
        [&]() -> AutomationResult { return known ? S_OK : E_INVALIDARG; });
}

// Sets a finished font and colour without a test for no change. It differs from applyObjectFormat
// in two ways: a change during formatting goes unrecorded, and the views get the general
// objectProperty hint instead of the format one.
HRESULT RDReportObjectProxy::applyFontColour(DISPID member, const RDFontColour& fontColour) const noexcept
{
    const SetterRule rule{member, EditPermission::designOrFormatting, EditGate::none, HistoryEntry::afterChange,
                          WhileFormatting::unrecorded};
    return setProperty(rule, {
                                 .apply = [&]() -> AutomationResult { return target()->setFontColour(fontColour); },
                                 .announce =
                                     [&] {
                                         CSOwnedChangeData change(*target());
                                         target()->getReportDefinition()->updateViews(ViewHint::objectProperty,
                                                                                      &change);
                                     },
                             });
}

// Hyperlinks: they change the format directly, and nobody is asked or told.

HRESULT RDReportObjectProxy::get_HyperlinkType(ZTHyperlinkType* type)
{
    return read(type, [](RDReportObject& object) { return object.getHyperlinkType(); });
}

HRESULT RDReportObjectProxy::put_HyperlinkType(ZTHyperlinkType given)
{
    const std::int32_t type = enumArgument(given);
    return call([&]() -> AutomationResult {
        // A host may keep the proxy longer than its object exists, so the target is tested before
        // it is used.
        if (!target())
            return E_POINTER;
        if (type < ztHyperlinkWebsite || type > ztHyperlinkReportObject)
            return AutomationText::invalidAlignmentType;
        // The object's answer is dropped: once the number is in range, the host gets S_OK.
        static_cast<void>(target()->setHyperlinkType(static_cast<HyperlinkType>(type)));
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::get_HyperlinkText(BSTR* text)
{
    return read(text, [](RDReportObject& object) { return object.getHyperlinkText().text; });
}

HRESULT RDReportObjectProxy::put_HyperlinkText(BSTR text)
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // A null BSTR becomes the empty string here too, so a host can clear the text by passing
        // either.
        static_cast<void>(target()->setHyperlinkText(text ? text : L"", false));
        return S_OK;
    });
}

// Condition formulas

HRESULT RDReportObjectProxy::get_ConditionFormula(VARIANT formulaType, BSTR* text)
{
    return call(text, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        std::int32_t type = 0;
        RETURN_IF_FAILED(readConditionType(formulaType, type));
        // Two tests decide: the lists say which types are offered at all, and this one says
        // whether the present object takes the type.
        if (!acceptsConditionType(type))
            return E_INVALIDARG;
        // The type has passed the lists by now, so whatever is not a border type must be a format
        // type: 43 reads from the border and 65 from the format. The cast gives both branches a
        // common base type; without it the two unrelated classes could not stand in one
        // conditional expression.
        const RDFormatOptionsBase& holder = isOneOf(borderConditionTypes, type)
                                                ? static_cast<const RDFormatOptionsBase&>(target()->getAdornment())
                                                : target()->getObjectFormat();
        // The hold is kept in a local variable, so it lasts until the text has been copied for the
        // host.
        const FieldHold formula = getConditionFormulaByType(holder, static_cast<ConditionFormulaType>(type));
        const auto* definition = dynamic_cast<const RDFormulaFieldDefinition*>(formula.get());
        // Having no formula is not an error; the host gets an empty string.
        return copyStringToBstr(text, definition ? definition->getText() : std::wstring());
    });
}

// Gives the copy a new formula text and compiles it for this object. On failure the caller must
// drop the copy, and a text that was overwritten in place has been put back by then. field is
// passed on to the compiler step as context.
HRESULT RDReportObjectProxy::setCompiledCondition(RDFormatOptionsBase& copy, ConditionFormulaType type,
                                                  const std::wstring& text, RDFieldDefinition* field) const
{
    RDReportObject& object = *target();
    RDReportDefinition& report = *object.getReportDefinition();
    const auto* document = dynamic_cast<const RDReportDocument*>(report.getDocument());
    // If the report's document is not an RDReportDocument, there is no setting to ask for and
    // zentyrScript is assumed.
    const FormulaSyntax syntax = document ? document->getAutomationFormulaSyntax() : FormulaSyntax::zentyrScript;
    const FormatPropertyId property = propertyOfConditionFormulaType(type);

    // A formula may be given its new text in place, where the object's own options see it too: a text that does not
    // compile gives the old one back.
    RDFormulaFieldDefinition* before = copy.getConditionFormula(property);
    // The text and syntax are copied before the next call, because that call may overwrite them in
    // the very formula that before points to.
    const std::optional<std::wstring> oldText = before ? std::optional(before->getText()) : std::nullopt;
    const FormulaSyntax oldSyntax = before ? before->getSyntax() : syntax;
    setConditionFormulaByType(copy, type, text, syntax, *report.getFieldManager());
    // The formula is looked up again, since setting the text may have kept the old object or put
    // another in its place.
    RDFormulaFieldDefinition* formula = copy.getConditionFormula(property);
    // With no formula or an empty text there is nothing to compile, so clearing a condition cannot
    // fail on its syntax.
    if (!formula || text.empty())
        return S_OK;
    const Status compiled = formula->setFormulaOwner(&object, field);
    if (succeeded(compiled))
        return S_OK;
    // Only a formula that was there before and was altered in place needs its old text back. A new
    // one has no earlier text.
    if (formula == before && oldText) {
        formula->setText(*oldText, oldSyntax);
        // The result of recompiling is ignored, because the error that the host should hear about
        // is the one from its own text.
        ignoreStatus(formula->compile());
    }
    return AutomationResult(compiled).toHResult(getDispatchIID());
}

HRESULT RDReportObjectProxy::put_ConditionFormula(VARIANT formulaType, BSTR text)
{
    // validate fills the type and apply uses it, so apply relies on validation having run. The
    // text is copied once up front, with null taken as empty.
    std::int32_t type = 0;
    const std::wstring given = text ? text : L"";
    return setProperty(conditionFormulaRule,
                       {
                           .validate = [&]() -> AutomationResult {
                               RETURN_IF_FAILED(readConditionType(formulaType, type));
                               return acceptsConditionType(type) ? S_OK : E_INVALIDARG;
                           },
                           .apply = [&]() -> AutomationResult {
                               RDReportObject& object = *target();
                               const auto conditionType = static_cast<ConditionFormulaType>(type);
                               if (isOneOf(borderConditionTypes, type)) {
                                   RDAdornmentType copy(object.getAdornment());
                                   // A text that does not compile leaves here, before
                                   // setAdornment, so the object keeps the border options it had.
                                   RETURN_IF_FAILED(setCompiledCondition(copy, conditionType, given));
                                   return object.setAdornment(copy);
                               }
                               RDReportObjectFormat copy(object.getObjectFormat());
                               RETURN_IF_FAILED(setCompiledCondition(copy, conditionType, given));
                               return object.setObjectFormat(copy);
                           },
                           .announce =
                               [&] {
                                   RDReportObject& object = *target();
                                   // The same format record goes out for border formulas too, so
                                   // views have to expect a changed border behind the objectFormat
                                   // hint.
                                   RDObjectFormatChange record(object, object.getObjectFormat().canGrow);
                                   object.getReportDefinition()->updateViews(ViewHint::objectFormat, &record);
                               },
                       });
}

// Property browsers

HRESULT RDReportObjectProxy::MapPropertyToCategory(DISPID member, LONG* category)
{
    // A member that no range holds stays in the miscellaneous category set below, and the call
    // still succeeds, so the host gets a category for any id.
    if (!category)
        return E_POINTER;
    *category = miscCategory;
    // The loop runs on after a match, so where two ranges overlapped the later would win. The
    // ranges in the table do not overlap, and their order has no effect as long as that holds.
    for (const CategoryRange& range : categoryRanges) {
        if (member >= range.first && member <= range.last)
            *category = range.category;
    }
    return S_OK;
}

// The locale parameter is left unnamed because it is not used: a host cannot choose the language
// of the name through it.
HRESULT RDReportObjectProxy::GetCategoryName(LONG category, LCID, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // Category 103 gives index 3, the date format name. The standard category -4 gives -104, which
    // the next test turns away.
    const LONG index = category - firstOwnCategory;
    // A number without a name here is answered with S_OK and the null name set above. The sign is
    // tested first, since a negative index cast to size_t would become a very large one.
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(categoryNames))
        return S_OK;
    return returnBstr(formatMessageText(categoryNames[index]), name);
}

// The designer part is asked first, so for an interface that both could supply its answer wins.
// Only what it does not know goes on to the base class.
IUnknown* RDReportObjectProxy::findInterface(REFIID interfaceId)
{
    if (IUnknown* found = m_designer.findInterface(interfaceId))
        return found;
    return EditableProxy::findInterface(interfaceId);
}

} // namespace zentyr
