/*
 * Lets a host read and change the lines and boxes of a report: their ends, line style, thickness
 * and rounded corners. Nearly all setters here run inside ownSetter, which tests the target and
 * the edit state and asks the host's sinks before the body runs. Those that move an end go on
 * through place, which validates the value, works out both end points, makes the sections tall
 * enough and turns the points into one rectangle for the base class. Lines and boxes share this
 * path and differ in what they accept and in which points move with a value.
 */
#include "automation/objects/RDDrawingObjectProxy.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/objects/ObjectMessages.h"
#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"

#include <limits>

namespace zentyr {
namespace {

enum DrawingMember : DISPID {
    leftId = 102,
    topId = 103,
    dropShadowId = 111,
    closeAtPageBreakId = 115,
    rightId = 202,
    bottomId = 203,
    lineStyleId = 204,
    lineThicknessId = 208,
    extendToBottomId = 209,
    cornerEllipseHeightId = 543,
    cornerEllipseWidthId = 544,
};

/// A horizontal line, a vertical line within its section and a box within its section keep this length.
constexpr Twips shortestSide = 60;
// The limit itself is allowed: 70 twips, or 3.5 points, pass and 71 are refused.
constexpr Twips thickestLine = 70;

/// The flag is recorded and announced as a change of the object's format.
constexpr SetterRule extendToBottomRule{extendToBottomId, EditPermission::design, EditGate::afterChecks,
                                        HistoryEntry::afterChange};

using Points = std::pair<TwipsPoint, TwipsPoint>;

/// A section that must reach down to `y` grows, and its views hear of it.
void growSection(RDSection& section, Twips y)
{
    // A section only ever grows here. One that is already tall enough is left alone, and its views
    // are not told.
    if (y <= section.getHeight())
        return;
    // The record takes the old height, so it has to be made before the new one is set.
    RDSectionHeightChange grown(section, section.getHeight());
    section.setHeight(y);
    section.getReportDefinition()->updateViews(ViewHint::sectionHeight, &grown);
}

/// The rectangle in the object's own section from the start to the end point, which is measured in the end section.
std::optional<TwipsRect> spanning(const RDDrawingObject& object, TwipsPoint start, TwipsPoint end)
{
    const RDReportDefinition& report = *object.getReportDefinition();
    // The end point counts from the top of the end section, so the heights of the sections from
    // the object's own up to the one before the end are added. With end.y at 100 and sections of
    // 500 and 300 before it, the bottom is 900. The sum has 64 bits, so that one too large for
    // Twips is noticed below and gives no rectangle.
    std::int64_t bottom = end.y;
    const int last = report.indexOfSection(object.getEndSection());
    for (int index = report.indexOfSection(object.getSection()); index >= 0 && index < last; ++index)
        bottom += report.getSectionAt(static_cast<std::size_t>(index))->getHeight();
    if (bottom > std::numeric_limits<Twips>::max())
        return std::nullopt;
    return TwipsRect{start.x, start.y, end.x, static_cast<Twips>(bottom)};
}

bool endsInOwnSection(const RDDrawingObject& object)
{
    // An object without an end section ends in the section it starts in.
    return object.getEndSection() == nullptr || object.getEndSection() == object.getSection();
}

bool isBroken(LineStyle style)
{
    // These two styles go only with a thickness of 0: put_LineThickness refuses any other for
    // them, and both put_LineStyle methods ask for 0 before they set such a style.
    return style == LineStyle::dashedLine || style == LineStyle::dottedLine;
}

AutomationResult invalidUnless(bool valid)
{
    return valid ? S_OK : E_INVALIDARG;
}

} // namespace

// What lines and boxes share

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::get_Right(LONG* right)
{
    return this->read(right, [](Object& object) { return object.getEndPoint().x; });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::get_Bottom(LONG* bottom)
{
    // Measured from the top of the end section. For an object that ends 100 down in a later
    // section this is 100, however tall the sections before it are.
    return this->read(bottom, [](Object& object) { return object.getEndPoint().y; });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::get_LineThickness(LONG* thickness)
{
    return this->read(thickness, [](Object& object) { return object.getAdornment().lineWidth; });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::put_LineThickness(LONG thickness)
{
    return ownSetter(lineThicknessId, true, [&]() -> AutomationResult {
        // A thickness of 0 passes both tests, whatever the style.
        if (thickness < 0 || thickness > thickestLine)
            return E_INVALIDARG;
        // A dashed or dotted line is drawn one pixel wide.
        if (thickness != 0 && isBroken(target()->getLineStyle()))
            return E_INVALIDARG;
        return changeBorder(
            lineThicknessId, [&](const RDAdornmentType& border) { return border.lineWidth == thickness; },
            [&](RDAdornmentType& border) { border.lineWidth = thickness; });
    });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::get_ExtendToBottomOfSection(VARIANT_BOOL* extend)
{
    return this->read(extend, [](Object& object) { return object.isExtendToBottomOfSection(); });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::put_ExtendToBottomOfSection(VARIANT_BOOL extend)
{
    // This setter goes through setProperty with a rule of its own instead of ownSetter: apply
    // changes the flag, and announce then tells the views.
    return this->setProperty(extendToBottomRule,
                             {
                                 .apply = [&]() -> AutomationResult {
                                     target()->setExtendToBottomOfSection(extend != VARIANT_FALSE);
                                     return S_OK;
                                 },
                                 .announce =
                                     [&] {
                                         Object& object = *target();
                                         RDObjectFormatChange record(object, object.isLayoutVariable());
                                         object.getReportDefinition()->updateViews(ViewHint::objectFormat, &record);
                                     },
                             });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::get_LineStyle(ZTLineStyle* style)
{
    return this->read(style, [](Object& object) { return object.getLineStyle(); });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::getEndSection(ISection** section) const noexcept
{
    // The object's own section stands in for a missing end section, so the host is still given the
    // section in which the object ends.
    return this->read(
        section, [](Object& object) { return object.getEndSection() ? object.getEndSection() : object.getSection(); });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::ownSetter(DISPID member, bool inDesign,
                                                           const std::function<AutomationResult()>& body) const noexcept
{
    return this->call([&]() -> AutomationResult {
        // The bodies use target() without a test of their own and rely on this one.
        if (!target())
            return E_POINTER;
        // Only a section in design changes its lines and boxes, even while it is being formatted.
        if (inDesign && this->editState() != EditState::design)
            return E_ACCESSDENIED;
        // When the request is turned down, the host still gets S_OK, and nothing has changed.
        if (!this->requestEdit(member))
            return S_OK;
        // Lives until the body has returned, and so covers the setters of the base class that the
        // body calls.
        const typename RDReportObjectProxy::SinksAsked asked(*this);
        return body();
    });
}

template <class Object, class Interface>
HRESULT RDDrawingObjectProxy<Object, Interface>::place(
    DISPID member, const std::function<AutomationResult()>& validate,
    const std::function<std::pair<TwipsPoint, TwipsPoint>(const Object&)>& points) const noexcept
{
    return ownSetter(member, true, [&]() -> AutomationResult {
        // A refused value returns here, before a section has grown or the object has moved.
        RETURN_IF_FAILED(validate().toHResult(this->getDispatchIID()));
        return this->putRect(member, {}, [&](const RDReportObject&) -> std::optional<TwipsRect> {
            Object& object = *target();
            const auto [start, end] = points(object);
            RDSection& own = *object.getSection();
            // Both sections must have grown before spanning adds up their heights. If the start
            // moves to 700 in a section 500 tall and the end lies 100 down in the next one, the
            // bottom is 800; with the old height it would be 600, above the start.
            growSection(own, start.y);
            growSection(object.getEndSection() ? *object.getEndSection() : own, end.y);
            return spanning(object, start, end);
        });
    });
}

// The template's methods are defined in this source file, so other source files can link to them
// only for the two kinds instantiated here. A third kind of object needs a line of its own.
template class RDDrawingObjectProxy<RDLineObject, ILineObject>;
template class RDDrawingObjectProxy<RDBoxObject, IBoxObject>;

// Lines

RDLineObjectProxy::RDLineObjectProxy(RDLineObject& line) : RDDrawingObjectProxy(line) {}

HRESULT RDLineObjectProxy::put_Left(LONG left)
{
    // A vertical line moves whole; a horizontal one moves its left end, and keeps at least the shortest length.
    return place(
        leftId,
        [&] {
            const RDLineObject& line = *target();
            // The sum is made in 64 bits, so that a huge value from the host cannot overflow. For
            // a horizontal line that ends at 1000, 940 is the last left that passes.
            return invalidUnless(left >= 0 &&
                                 (!line.isHorizontal() || std::int64_t{left} + shortestSide <= line.getEndPoint().x));
        },
        [&](const RDLineObject& line) {
            const TwipsPoint end = line.getEndPoint();
            // Both ends of a vertical line take the new x, and each keeps its height.
            if (!line.isHorizontal())
                return Points{{left, line.getPosition().y}, {left, end.y}};
            return Points{{left, end.y}, end};
        });
}

HRESULT RDLineObjectProxy::put_Top(LONG top)
{
    return place(
        topId,
        [&] {
            const RDLineObject& line = *target();
            // The two heights can be compared only if both are measured in the same section, so a
            // line that ends in a later section is not tested for length. Within one section, a
            // vertical line that ends at 500 takes a top of up to 440.
            const bool shortened = !line.isHorizontal() && endsInOwnSection(line) &&
                                   line.getEndPoint().y < std::int64_t{top} + shortestSide;
            return invalidUnless(top >= 0 && !shortened);
        },
        [&](const RDLineObject& line) {
            const TwipsPoint end = line.getEndPoint();
            // A horizontal line moves whole, so both of its ends take the new top.
            return Points{{line.getPosition().x, top}, {end.x, line.isHorizontal() ? top : end.y}};
        });
}

HRESULT RDLineObjectProxy::put_Right(LONG right)
{
    return place(
        rightId,
        [&] {
            const RDLineObject& line = *target();
            // The width of the line's own section limits both kinds of line.
            if (right > line.getSection()->getWidth())
                return invalidUnless(false);
            // A horizontal line moves its right end only and must keep its length: with the left
            // end at 100, the smallest right is 160. A vertical line moves whole and has no length
            // to lose.
            if (line.isHorizontal())
                return invalidUnless(right >= std::int64_t{line.getPosition().x} + shortestSide);
            return invalidUnless(right >= 0);
        },
        [&](const RDLineObject& line) {
            const TwipsPoint start = line.getPosition();
            const TwipsPoint end = line.getEndPoint();
            if (line.isHorizontal())
                return Points{start, {right, end.y}};
            return Points{{right, start.y}, {right, end.y}};
        });
}

HRESULT RDLineObjectProxy::put_Bottom(LONG bottom)
{
    return place(
        bottomId,
        [&] {
            const RDLineObject& line = *target();
            // The counterpart of the test in put_Top, with the top fixed: a vertical line that
            // starts at 200 in its own section can end no higher than 260.
            const bool shortened = !line.isHorizontal() && endsInOwnSection(line) &&
                                   bottom < std::int64_t{line.getPosition().y} + shortestSide;
            return invalidUnless(bottom >= 0 && !shortened);
        },
        [&](const RDLineObject& line) {
            const TwipsPoint end = line.getEndPoint();
            // For a horizontal line this has the same effect as put_Top, since both ends take the
            // new height.
            if (line.isHorizontal())
                return Points{{line.getPosition().x, bottom}, {end.x, bottom}};
            return Points{line.getPosition(), {end.x, bottom}};
        });
}

HRESULT RDLineObjectProxy::put_LineStyle(ZTLineStyle given)
{
    const std::int32_t style = enumArgument(given);
    return ownSetter(lineStyleId, true, [&]() -> AutomationResult {
        // A line without a style, or of two lines, is no line.
        if (style == ztLSNoLine || style == ztLSDoubleLine)
            return E_INVALIDARG;
        // The line's own thickness setter asks the sinks again, under its own member.
        if (style == ztLSDashLine || style == ztLSDotLine)
            static_cast<void>(put_LineThickness(0));
        // The style goes to a single side of the border: the top one for a horizontal line and the
        // left one for a vertical line. The answer of the thickness setter above is dropped, so
        // the style is set even if the thickness was refused.
        return target()->isHorizontal() ? put_TopLineStyle(given) : put_LeftLineStyle(given);
    });
}

// Boxes

RDBoxObjectProxy::RDBoxObjectProxy(RDBoxObject& box) : RDDrawingObjectProxy(box) {}

bool RDBoxObjectProxy::isRounded() const
{
    const RDAdornmentType& border = target()->getAdornment();
    // Both extents must be above 0. A box with a width of 100 and a height of 0 does not count as
    // rounded.
    return border.cornerEllipseWidth > 0 && border.cornerEllipseHeight > 0;
}

HRESULT RDBoxObjectProxy::put_Left(LONG left)
{
    // The left side may go as far as the right side itself. The shortest side is asked for in
    // put_Right and put_Bottom.
    return place(
        leftId, [&] { return invalidUnless(left >= 0 && left <= target()->getEndPoint().x); },
        [&](const RDBoxObject& box) { return Points{{left, box.getPosition().y}, box.getEndPoint()}; });
}

HRESULT RDBoxObjectProxy::put_Top(LONG top)
{
    return place(
        topId,
        [&]() -> AutomationResult {
            const RDBoxObject& box = *target();
            // Tested only for a box that ends in its own section, since otherwise the two heights
            // have different origins. A top equal to the bottom passes.
            if (endsInOwnSection(box) && top > box.getEndPoint().y)
                return E_INVALIDARG;
            return top < 0 ? AutomationResult(AutomationText::invalidNegativeValue) : S_OK;
        },
        [&](const RDBoxObject& box) { return Points{{box.getPosition().x, top}, box.getEndPoint()}; });
}

HRESULT RDBoxObjectProxy::put_Right(LONG right)
{
    return place(
        rightId,
        [&] {
            const RDBoxObject& box = *target();
            // The limit is the width of the section in which the box ends, where a line is held to
            // the section in which it starts.
            const RDSection& end = box.getEndSection() ? *box.getEndSection() : *box.getSection();
            return invalidUnless(right >= std::int64_t{box.getPosition().x} + shortestSide && right <= end.getWidth());
        },
        [&](const RDBoxObject& box) { return Points{box.getPosition(), {right, box.getEndPoint().y}}; });
}

HRESULT RDBoxObjectProxy::put_Bottom(LONG bottom)
{
    return place(
        bottomId,
        [&] {
            const RDBoxObject& box = *target();
            // A box that ends in a later section may have a bottom smaller than its top, because
            // the bottom counts from that section's own top. Only a negative one is refused there.
            const bool shortened = endsInOwnSection(box) && bottom < std::int64_t{box.getPosition().y} + shortestSide;
            return invalidUnless(bottom >= 0 && !shortened);
        },
        [&](const RDBoxObject& box) { return Points{box.getPosition(), {box.getEndPoint().x, bottom}}; });
}

HRESULT RDBoxObjectProxy::put_LineStyle(ZTLineStyle given)
{
    const std::int32_t style = enumArgument(given);
    return ownSetter(lineStyleId, true, [&]() -> AutomationResult {
        // Unlike a line, a box may be given ztLSNoLine.
        if (style == ztLSDoubleLine)
            return E_INVALIDARG;
        if (style == ztLSDashLine || style == ztLSDotLine)
            static_cast<void>(put_LineThickness(0));
        // The four sides in turn; the last one's answer is the box's.
        static_cast<void>(put_LeftLineStyle(given));
        // Every side is set even if one before it failed, and such a failure does not show in the
        // result.
        static_cast<void>(put_RightLineStyle(given));
        static_cast<void>(put_TopLineStyle(given));
        return put_BottomLineStyle(given);
    });
}

HRESULT RDBoxObjectProxy::put_HasDropShadow(VARIANT_BOOL shadow)
{
    // The false leaves out ownSetter's test for a section in design; the target is still tested
    // and the sinks are still asked.
    return ownSetter(dropShadowId, false, [&]() -> AutomationResult {
        // Only turning the shadow on is refused. A rounded box can still be told to have none.
        if (shadow != VARIANT_FALSE && isRounded())
            return AutomationText::roundedBoxHasNoShadow;
        return RDReportObjectProxy::put_HasDropShadow(shadow);
    });
}

HRESULT RDBoxObjectProxy::put_CloseAtPageBreak(VARIANT_BOOL close)
{
    return ownSetter(closeAtPageBreakId, false, [&]() -> AutomationResult {
        // The reverse of the shadow's rule: here it is turning the property off that a rounded box
        // refuses.
        if (close == VARIANT_FALSE && isRounded())
            return AutomationText::roundedBoxIsClosed;
        return RDReportObjectProxy::put_CloseAtPageBreak(close);
    });
}

HRESULT RDBoxObjectProxy::get_CornerEllipseHeight(LONG* height)
{
    return read(height, [](RDBoxObject& box) { return box.getAdornment().cornerEllipseHeight; });
}

HRESULT RDBoxObjectProxy::put_CornerEllipseHeight(LONG height)
{
    return putCornerEllipse(cornerEllipseHeightId, height, &RDAdornmentType::cornerEllipseHeight);
}

HRESULT RDBoxObjectProxy::get_CornerEllipseWidth(LONG* width)
{
    return read(width, [](RDBoxObject& box) { return box.getAdornment().cornerEllipseWidth; });
}

HRESULT RDBoxObjectProxy::put_CornerEllipseWidth(LONG width)
{
    return putCornerEllipse(cornerEllipseWidthId, width, &RDAdornmentType::cornerEllipseWidth);
}

// The pointer to member says which extent is meant, so width and height follow the same rules. A
// value above 0 in either one already turns on closing at a page break and removes the shadow,
// though isRounded asks for both.
HRESULT RDBoxObjectProxy::putCornerEllipse(DISPID member, LONG value, Twips RDAdornmentType::* extent) const noexcept
{
    return ownSetter(member, true, [&]() -> AutomationResult {
        if (value < 0)
            return E_INVALIDARG;
        // Setting the value that is already there ends here and touches neither the shadow nor the
        // closing at a page break.
        if (target()->getAdornment().*extent == value)
            return S_OK;
        // Rounded corners cast no shadow and close at a page break.
        if (value > 0)
            RETURN_IF_FAILED(
                const_cast<RDBoxObjectProxy*>(this)->RDReportObjectProxy::put_CloseAtPageBreak(VARIANT_TRUE));
        // The test for an unchanged border can answer false outright, as an equal value has
        // returned above. If the box could not be made to close at a page break, this is not
        // reached and the corners stay as they were.
        return changeBorder(
            member, [](const RDAdornmentType&) { return false; },
            [&](RDAdornmentType& border) {
                border.*extent = value;
                // The shadow goes in the same change of the border as the new extent. Setting an
                // extent back to 0 does not bring it back.
                if (value > 0)
                    border.dropShadow = false;
            });
    });
}

} // namespace zentyr
