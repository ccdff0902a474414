// Binding, conversion, drawing and printing. Fonts and text are in CSDrawContextText.cpp.
#include "support/drawing/CSDrawContext.h"

#include "support/drawing/StretchModeScope.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/system/Platform.h"

namespace zentyr {

namespace {

// Stands in for the page and its printable area while no DC is attached.
constexpr TwipsSize defaultPageSize{twipsPerInch, twipsPerInch};

// From logical units to device units, which GDI regions are measured in.
RECT toPixels(HDC dc, const RECT& rect)
{
    POINT corners[] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc, corners, std::size(corners));
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace

CSDrawContext::CSDrawContext(DeviceContext dc, Zoom zoom, TwipsPoint origin)
{
    attach(dc, zoom, origin);
}

CSDrawContext::~CSDrawContext()
{
    // Dependents are told while this object is still whole, so that they can drop their pointers
    // to it.
    if (m_nativeFonts)
        notifyDependents(Notice::senderDestroyed);
    // Takes this context off the reference's list of dependents, which would otherwise keep a
    // pointer to a destroyed object.
    setReferenceContext(nullptr);
    // GDI does not delete a font that is selected into a DC, so a stock font takes its place
    // first. After detach there is no output DC and nothing to put back.
    if (m_currentFont && m_dc.output)
        selectObject(GetStockObject(SYSTEM_FONT));
}

void CSDrawContext::attach(DeviceContext dc, Zoom zoom, TwipsPoint origin)
{
    // The current font was sized for, and selected into, what went before.
    if (dc != m_dc || zoom != m_zoom)
        setFont(nullptr);
    // Set only after the comparison above, which needs the old values, and before computeScale,
    // which reads the new ones.
    m_dc = dc;
    m_zoom = zoom;
    computeScale();
    setOrigin(origin);
}

// The DC is handed back, not released, and the context is left without one. The font goes first,
// while the DC it was selected into is still there.
DeviceContext CSDrawContext::detach()
{
    setFont(nullptr);
    setReferenceContext(nullptr);
    return std::exchange(m_dc, {});
}

void CSDrawContext::computeScale()
{
    const HDC dc = m_dc.attribute;
    // One inch in pixels is converted to logical units, so the scale follows the DC's mapping
    // mode. With MM_TEXT at 96 dpi and a zoom of 1/1 the ratio is 96 to 1440, so 720 twips become
    // 48 units. Using the difference of two points cancels the DC's own origin.
    POINT inch[] = {{0, 0}, {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)}};
    DPtoLP(dc, inch, std::size(inch));

    const std::int64_t numerator = m_zoom.numerator;
    const int denominator = m_zoom.denominator * twipsPerInch;
    m_scale.setRatios(saturatedLength(numerator * (inch[1].x - inch[0].x)), denominator,
                      saturatedLength(numerator * (inch[1].y - inch[0].y)), denominator);
}

// The reference is not owned. Registering as its dependent is what lets onDependencyChanged clear
// the pointer when it is destroyed; null ends the link.
void CSDrawContext::setReferenceContext(CSDrawContext* reference)
{
    if (reference)
        reference->addDependent(*this);
    if (m_reference)
        m_reference->removeDependent(*this);
    m_reference = reference;
}

void CSDrawContext::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    if (notice == Notice::senderDestroyed && &sender == m_reference)
        setReferenceContext(nullptr);
}

TwipsSize CSDrawContext::getDeviceSize(int widthIndex, int heightIndex, TwipsSize fallback) const
{
    if (!m_dc.attribute)
        return fallback;
    // The zoom is divided out along with the resolution: with MM_TEXT at 96 dpi, 816 pixels are
    // 12240 twips at a zoom of 1/1, and half that at 2/1.
    return unscaleSize({GetDeviceCaps(m_dc.attribute, widthIndex), GetDeviceCaps(m_dc.attribute, heightIndex)});
}

TwipsSize CSDrawContext::getPhysicalPageSize() const
{
    return getDeviceSize(PHYSICALWIDTH, PHYSICALHEIGHT, defaultPageSize);
}

TwipsSize CSDrawContext::getPrintableAreaSize() const
{
    return getDeviceSize(HORZRES, VERTRES, defaultPageSize);
}

TwipsSize CSDrawContext::getPhysicalOffset() const
{
    // Without a DC the offset is zero, not the default page size.
    return getDeviceSize(PHYSICALOFFSETX, PHYSICALOFFSETY, {});
}

// Logical units are what GDI drawing calls take; pixels are one step further, through the DC's own
// mapping.
POINT CSDrawContext::mapPoint(TwipsPoint point, DeviceUnits units) const
{
    POINT mapped{m_scale.x.map(point.x), m_scale.y.map(point.y)};
    if (units == DeviceUnits::pixels)
        LPtoDP(m_dc.attribute, &mapped, 1);
    return mapped;
}

// The corners are mapped, not the size, so rectangles that share an edge in twips still share it
// after rounding.
RECT CSDrawContext::mapRect(const TwipsRect& rect, DeviceUnits units) const
{
    const POINT topLeft = mapPoint(rect.topLeft(), units);
    const POINT bottomRight = mapPoint(rect.bottomRight(), units);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

TwipsPoint CSDrawContext::unmapPoint(POINT point, DeviceUnits units) const
{
    // The steps of mapPoint in reverse: pixels must become logical units before the scale can be
    // undone.
    if (units == DeviceUnits::pixels)
        DPtoLP(m_dc.attribute, &point, 1);
    return {m_scale.x.unmap(point.x), m_scale.y.unmap(point.y)};
}

TwipsRect CSDrawContext::unmapRect(const RECT& rect, DeviceUnits units) const
{
    const TwipsPoint topLeft = unmapPoint({rect.left, rect.top}, units);
    const TwipsPoint bottomRight = unmapPoint({rect.right, rect.bottom}, units);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT CSDrawContext::scalePoint(TwipsPoint point) const
{
    return {m_scale.x.scale(point.x), m_scale.y.scale(point.y)};
}

SIZE CSDrawContext::scaleSize(TwipsSize size) const
{
    return {m_scale.x.scale(size.width), m_scale.y.scale(size.height)};
}

TwipsSize CSDrawContext::unscaleSize(SIZE size) const
{
    return {m_scale.x.unscale(size.cx), m_scale.y.unscale(size.cy)};
}

bool CSDrawContext::fillRect(const TwipsRect& rect, HBRUSH brush)
{
    const RECT mapped = mapRect(rect);
    return FillRect(m_dc.output, &mapped, brush) != 0;
}

// Both DCs get the object, so that what is measured on the attribute DC matches what the output DC
// draws.
HGDIOBJ CSDrawContext::selectObject(HGDIOBJ object)
{
    return callOnBothDcs([&](HDC dc) { return SelectObject(dc, object); });
}

HPEN CSDrawContext::selectPen(HPEN pen)
{
    const HGDIOBJ previous = selectObject(pen);
    // If the pen can't be selected, the stock black pen is used instead, and the null returned
    // still tells the caller of the failure.
    if (!previous)
        selectObject(GetStockObject(BLACK_PEN));
    return static_cast<HPEN>(previous);
}

TwipsPoint CSDrawContext::moveTo(TwipsPoint point)
{
    const POINT mapped = mapPoint(point);
    POINT previous{};
    callOnBothDcs([&](HDC dc) { return MoveToEx(dc, mapped.x, mapped.y, &previous); });
    return unmapPoint(previous);
}

bool CSDrawContext::lineTo(TwipsPoint point)
{
    const POINT mapped = mapPoint(point);
    // LineTo moves the current position of the output DC only, so a separate attribute DC is moved
    // to the same end to keep the two in step.
    if (m_dc.attribute != m_dc.output)
        MoveToEx(m_dc.attribute, mapped.x, mapped.y, nullptr);
    return LineTo(m_dc.output, mapped.x, mapped.y);
}

// GDI on Windows 9x takes 16-bit coordinates. Elsewhere the points are left as they are, without
// the rounding of a trip to logical units and back.
void CSDrawContext::clampLinePoints(TwipsPoint& from, TwipsPoint& to) const
{
    if (!isWindows9x())
        return;
    RECT ends = mapRect({from.x, from.y, to.x, to.y});
    clampRect16(ends);
    from = unmapPoint({ends.left, ends.top});
    to = unmapPoint({ends.right, ends.bottom});
}

bool CSDrawContext::drawDIB(const CSGlobalMemory& bitmap, const TwipsRect& rect)
{
    return bitmap.stretchDraw(m_dc.output, mapRect(rect), StretchModeScope::trueColourDepth);
}

// The region is the bounding box of the clipping, not its exact shape. It is in pixels, as
// selectClipRegion expects; the handle is empty if the box can't be had.
RegionHandle CSDrawContext::getClipRegion() const
{
    RECT box{};
    if (GetClipBox(m_dc.output, &box) == ERROR)
        return {};
    box = toPixels(m_dc.attribute, box);
    return RegionHandle(CreateRectRgnIndirect(&box));
}

// SelectClipRgn works on a copy, so the caller keeps the region; null removes the clipping.
bool CSDrawContext::selectClipRegion(HRGN region)
{
    return callOnBothDcs([&](HDC dc) { return SelectClipRgn(dc, region); }) != ERROR;
}

// Can only narrow the clipping; selectClipRegion is the way to widen it again. The result is GDI's
// region type, or ERROR.
int CSDrawContext::intersectClipRect(const TwipsRect& rect)
{
    RECT clip = mapRect(rect);
    clampRect16(clip);
    return callOnBothDcs([&](HDC dc) { return IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom); });
}

// On failure `box` keeps the value it came with.
bool CSDrawContext::getClipBox(TwipsRect& box) const
{
    RECT mapped{};
    if (GetClipBox(m_dc.output, &mapped) == ERROR)
        return false;
    box = unmapRect(mapped);
    return true;
}

bool CSDrawContext::startDoc(const std::wstring& documentName, const std::wstring& outputName)
{
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName.c_str();
    // A null output name sends the document to the DC's own device; an empty string stands for
    // that here.
    info.lpszOutput = outputName.empty() ? nullptr : outputName.c_str();
    return StartDocW(m_dc.output, &info) > 0;
}

bool CSDrawContext::endDoc(bool abort)
{
    if (!abort)
        return EndDoc(m_dc.output) >= 0;
    // An abort is reported as done whatever AbortDoc returns.
    AbortDoc(m_dc.output);
    return true;
}

bool CSDrawContext::startPage()
{
    // A printer may reset its selected objects between pages, so the font must be selected afresh.
    setFont(nullptr);
    return StartPage(m_dc.output) > 0;
}

bool CSDrawContext::endPage()
{
    setFont(nullptr);
    return EndPage(m_dc.output) > 0;
}

} // namespace zentyr
