// The fonts and text of CSDrawContext.
#include "support/drawing/CSDrawContext.h"

#include "support/drawing/ComplexText.h"
#include "support/system/Platform.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr int escapementPerDegree = 10;
constexpr int largestPortableExtent = 32767;

/// How many characters lie within an extent, given where each of them ends.
std::size_t countWithin(std::span<const int> ends, int extent)
{
    return std::ranges::find_if(ends, [&](int end) { return end > extent; }) - ends.begin();
}

/// Turns each position but the last into the distance to the next.
void positionsToWidths(std::span<int> positions)
{
    for (std::size_t i = 0; i + 1 < positions.size(); ++i)
        positions[i] = positions[i + 1] - positions[i];
}

/// Whether text may be drawn in a fallback font, which a metafile only records when it is asked to.
bool hasComplexCharacters(std::wstring_view text)
{
    return isWindows9x() ||
           std::ranges::any_of(text, [](wchar_t c) { return isSymbolOrCJKCharacter(c) || isPrivateUseCharacter(c); });
}

} // namespace

bool CSDrawContext::setFont(const DrawableFont* font, std::uint16_t angle)
{
    if (font == m_currentFont && angle == m_currentAngle)
        return true;

    // Deleted on the way out, when it is no longer selected.
    const FontHandle previous = std::move(m_font);

    const bool selected = font && selectFont(*font, angle);
    if (!selected)
        selectObject(GetStockObject(m_nativeFonts ? DEVICE_DEFAULT_FONT : SYSTEM_FONT));
    m_currentFont = selected ? font : nullptr;
    m_currentAngle = selected ? angle : 0;
    return selected || !font;
}

bool CSDrawContext::selectFont(const DrawableFont& font, std::uint16_t angle)
{
    if (m_nativeFonts && angle == 0)
        return selectObject(font.getHandle()) != nullptr;

    LOGFONTW logFont{};
    if (!describeFont(font, logFont))
        return false;
    if (angle != 0)
        logFont.lfEscapement = logFont.lfOrientation = angle * escapementPerDegree;

    FontHandle created(CreateFontIndirectW(&logFont));
    if (!created || !selectObject(created.get()))
        return false;
    m_font = std::move(created);
    return true;
}

bool CSDrawContext::describeFont(const DrawableFont& font, LOGFONTW& logFont) const
{
    if (m_nativeFonts)
        return GetObjectW(font.getHandle(), sizeof logFont, &logFont) != 0;

    font.getLogFont(logFont, true);
    const SIZE size = scaleSize({logFont.lfWidth, logFont.lfHeight});
    logFont.lfWidth = size.cx;
    logFont.lfHeight = size.cy;
    return true;
}

/// The last of the chain of reference contexts, with this context's font selected.
CSDrawContext& CSDrawContext::measuringContext()
{
    CSDrawContext* context = this;
    for (; context->m_reference; context = context->m_reference)
        context->m_reference->setFont(context->m_currentFont, context->m_currentAngle);
    return *context;
}

/// Finds where each character ends, in the device context's units.
bool CSDrawContext::measureEnds(std::wstring_view text, SIZE& extent)
{
    m_characterEnds.resize(text.size());
    // Asking for no fit count makes the system fill in every end, however long the text.
    return text.empty() || GetTextExtentExPointW(m_dc.output, text.data(), static_cast<int>(text.size()), 0, nullptr,
                                                 m_characterEnds.data(), &extent);
}

TwipsSize CSDrawContext::getTextExtent(std::wstring_view text)
{
    const CSDrawContext& measuring = measuringContext();
    SIZE extent{};
    GetTextExtentPoint32W(measuring.m_dc.attribute, text.data(), static_cast<int>(text.size()), &extent);
    return measuring.unscaleSize(extent);
}

std::optional<CSDrawContext::Fit> CSDrawContext::fitCharacters(std::wstring_view text, Twips maxWidth)
{
    if (isWindows9x())
        return std::nullopt;

    CSDrawContext& measuring = measuringContext();
    SIZE extent{};
    if (!measuring.measureEnds(text, extent))
        return std::nullopt;

    const AxisScale& scale = measuring.m_scale.x;
    const std::vector<int>& ends = measuring.m_characterEnds;
    const std::size_t count = countWithin(ends, scale.scale(maxWidth));
    return Fit{count, count == 0 ? 0 : scale.unscale(ends[count - 1])};
}

bool CSDrawContext::getCharPositions(std::wstring_view text, PositionForm form, CharPositions& result)
{
    if (isWindows9x())
        return false;

    CSDrawContext& measuring = measuringContext();
    measuring.callOnBothDcs([](HDC dc) { return SetTextJustification(dc, 0, 0); });
    SIZE extent{};
    if (!measuring.measureEnds(text, extent))
        return false;

    result.values.resize(text.size() + 1);
    result.values.front() = 0;
    measuring.m_scale.x.unscaleWidths(measuring.m_characterEnds, std::span(result.values).subspan(1));
    if (form == PositionForm::widths)
        positionsToWidths(result.values);
    result.fitCount = countWithin(measuring.m_characterEnds, largestPortableExtent);
    result.extent = measuring.unscaleSize(extent);
    return true;
}

bool CSDrawContext::drawText(const TextPlacement& placement, std::wstring_view text, std::span<const Twips> widths)
{
    const bool horizontal = m_currentAngle == 0;
    const AxisScale& scale = horizontal ? m_scale.x : m_scale.y;

    m_advances.clear();
    if (!widths.empty()) {
        m_advances.resize(widths.size());
        scale.scaleAdvances(widths, horizontal ? placement.position.x : placement.position.y, m_advances);
    } else if (!m_nativeFonts && getCharPositions(text, PositionForm::positions, m_positions)) {
        m_advances.resize(m_positions.values.size());
        scale.scaleWidths(m_positions.values, m_advances);
        positionsToWidths(m_advances);
    }
    return drawShapedText(placement, text, m_advances);
}

bool CSDrawContext::drawShapedText(const TextPlacement& placement, std::wstring_view text,
                                   std::span<const int> advances)
{
    if (text.empty())
        return true;

    const RotationRecord* rotation = placement.rotation && placement.rotation->rotates() ? placement.rotation : nullptr;
    POINT position = mapPoint(rotation ? rotation->rotatePoint(placement.position) : placement.position);
    RECT clip = mapRect(rotation ? rotation->rotateRect(placement.clip) : placement.clip);
    clampRect16(clip);

    // Shaped text is drawn run by run, each from where it starts, so it is always drawn from its left end: a text
    // aligned at its right end or its centre is moved back by its width first. Left to the device, each run would be
    // aligned on its own and the runs would overlap.
    const UINT horizontalAlignment = placement.alignment & TA_CENTER;
    const UINT previousAlignment =
        callOnBothDcs([&](HDC dc) { return SetTextAlign(dc, placement.alignment & ~TA_CENTER); });
    const ScopeExit restoreAlignment(
        [&] { callOnBothDcs([&](HDC dc) { return SetTextAlign(dc, previousAlignment); }); });

    const bool complex = hasComplexCharacters(text);
    std::optional<SavedDcState> savedState;
    // The shaping engine does not always keep a run within the rectangle that it is given (a text aligned at its
    // right end or its centre ran out past the left edge), so an asked-for clip is made the device's own.
    if (complex || (placement.options & ETO_CLIPPED)) {
        savedState.emplace(m_dc.output);
        IntersectClipRect(m_dc.output, clip.left, clip.top, clip.right, clip.bottom);
    }

    const ShapedString shaped(m_dc.output, text,
                              {.advances = advances, .forMetafile = complex, .substituteDigits = true});
    if (horizontalAlignment != TA_LEFT) {
        const LONG width = shaped.size().cx;
        const LONG back = horizontalAlignment == TA_RIGHT ? width : width / 2;
        if (!rotation)
            position.x -= back;
        else if (rotation->angle == RotationRecord::upwards)
            position.y += back;
        else
            position.y -= back;
    }
    return shaped.draw(position, placement.options & (ETO_OPAQUE | ETO_CLIPPED), &clip);
}

} // namespace zentyr
