/*
 * Paints a format page's sample box straight from the sheet's state record, keeping nothing
 * between calls. A WM_DRAWITEM enters through answerSampleDraw, which picks out the sample's
 * control id and hands its device context and rectangle to drawFormatSample. That clears the box,
 * draws the border in twips through a draw context, then writes one line of text in device pixels
 * with plain GDI calls. Three helpers read the state for it: one gives the words, one the font,
 * one the horizontal placement.
 */
#include "ui/format-dialogs/FormatSample.h"

#include "fields/ValueType.h"
#include "formats/valuetext/FormattedValueText.h"
#include "formats/valuetext/SampleValueText.h"
#include "framework/Handles.h"
#include "pages/fonts/LogicalFont.h"
#include "support/drawing/CSDrawContext.h"
#include "ui/format-dialogs/VFormatObjectState.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The margins around the sample, in twips.
constexpr Twips sampleMargin = 140;
constexpr Twips narrowSampleMargin = 100;
/// Below this in each of red, green and blue the window colour counts as black, and the sample is drawn on white.
constexpr int nearlyBlack = 10;
constexpr int pointsPerInch = 72;

bool isNearlyBlack(COLORREF colour)
{
    return GetRValue(colour) < nearlyBlack && GetGValue(colour) < nearlyBlack && GetBValue(colour) < nearlyBlack;
}

/// The state's font at its size on the device, or null when it has none.
FontHandle sampleFont(const VFormatObjectState& state, HDC dc)
{
    // A state without font and colour, and one whose font is missing, both end in a null handle;
    // the caller then draws with the font already selected in the device context.
    const LogicalFont* font = state.fontColour ? state.fontColour->getFont() : nullptr;
    if (!font)
        return FontHandle(nullptr);
    LOGFONTW shown{};
    font->getLogFont(shown, false);
    // The size is held in twips and the division drops the fraction, so 210 twips (10.5 points)
    // show as 10 points. The lower bound of 1 matters because a height of 0 makes GDI choose a
    // default size of its own.
    const int points = std::max(1, static_cast<int>(font->getCharFormat().size / twipsPerPoint));
    // A negative height asks GDI for the character height without internal leading, which is what
    // a point size means: 12 points at 96 pixels per inch give -16.
    shown.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), pointsPerInch);
    // Width 0 lets GDI pick the width that suits the height, and the cleared angles keep the
    // sample level even for a rotated font.
    shown.lfWidth = 0;
    shown.lfEscapement = shown.lfOrientation = 0;
    return FontHandle(CreateFontIndirectW(&shown));
}

// Gives only the horizontal DT_ flag; the caller adds the vertical and single-line flags. Without
// a field format the placement is that of a kind's name, otherwise that of a sample value.
UINT textPlacement(const VFormatObjectState& state)
{
    const HorizontalAlignment alignment =
        state.format ? state.format->horizontalAlignment : HorizontalAlignment::byValueType;
    const bool ofKindName = !state.fieldFormat;
    if (state.kind == FormatObjectKind::subreport && ofKindName) {
        // A subreport's name stands centred unless it is put to a side.
        if (alignment == HorizontalAlignment::left || alignment == HorizontalAlignment::justified)
            return DT_LEFT;
        return alignment == HorizontalAlignment::right ? DT_RIGHT : DT_CENTER;
    }
    // Only texts and selections place the name as their alignment says; every other kind has it at the left.
    const bool followsAlignment =
        state.kind == FormatObjectKind::text || state.kind == FormatObjectKind::subreportsAndFields ||
        state.kind == FormatObjectKind::subreportsOnly || state.kind == FormatObjectKind::selection ||
        state.kind == FormatObjectKind::textsAndFields;
    if (ofKindName && !followsAlignment)
        return DT_LEFT;
    switch (alignment) {
    case HorizontalAlignment::centred: return DT_CENTER;
    case HorizontalAlignment::right: return DT_RIGHT;
    case HorizontalAlignment::byValueType:
        // With no alignment of its own a sample value goes by its type, numbers to the right and
        // the rest to the left; a kind's name goes left.
        return !ofKindName && isNumericType(static_cast<ValueType>(state.valueType)) ? DT_RIGHT : DT_LEFT;
    // Justified ends here too, as a single line has nothing to spread.
    default: return DT_LEFT;
    }
}

// The kind's name stands in whenever a value cannot be formed. A value that fails to format gives
// an empty text, so the box then shows just its background and border.
std::wstring sampleText(const VFormatObjectState& state)
{
    if (!state.fieldFormat || !state.fontColour || state.valueType == noValueType)
        return state.kindName;
    FormattedValueText text;
    if (failed(formatSampleValueText(text, nullptr, static_cast<ValueType>(state.valueType), state.valueLength,
                                     *state.fieldFormat)))
        return {};
    return text.buildFullText();
}

} // namespace

void drawFormatSample(const VFormatObjectState& state, HDC dc, const RECT& box, bool narrowMargin)
{
    if (isNearlyBlack(GetSysColor(COLOR_WINDOW)))
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    else
        FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));

    CSDrawContext context{DeviceContext(dc)};
    TwipsRect inner = context.unmapRect(box);
    const Twips margin = narrowMargin ? narrowSampleMargin : sampleMargin;
    // The margin comes off all four sides: a box 1440 twips wide keeps 1160 with the normal margin
    // and 1240 with the narrow one.
    inner = {inner.left + margin, inner.top + margin, inner.right - margin, inner.bottom - margin};
    // A box no wider or no higher than two margins (280 twips, or 200 when narrow) has no room
    // left and stays a plain background.
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    if (state.border)
        state.border->draw(inner, context);
    // The text is placed in pixels, so the rectangle is mapped back while the context still holds
    // the device context; the calls below use the device context directly.
    RECT place = context.mapRect(inner);
    context.detach();

    const std::wstring text = sampleText(state);
    if (text.empty())
        return;
    FontHandle font = sampleFont(state, dc);
    const HGDIOBJ before = font ? SelectObject(dc, font.get()) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    // Only the three colour bytes go to GDI, which reads the top byte of a COLORREF as a palette
    // flag.
    SetTextColor(dc, state.fontColour ? state.fontColour->colour & 0xFFFFFF : RGB(0, 0, 0));
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter, and a text
    // too long for the box ends in an ellipsis.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              textPlacement(state) | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The former font goes back before the handle leaves scope, since a font must not be deleted
    // while it is selected.
    if (before)
        SelectObject(dc, before);
}

bool answerSampleDraw(const VFormatObjectState* state, UINT message, LPARAM lParam, int sampleId, LRESULT& result)
{
    if (message != WM_DRAWITEM)
        return false;
    // lParam points to a DRAWITEMSTRUCT for this message alone, so the cast has to follow the
    // message test.
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (static_cast<int>(draw.CtlID) != sampleId)
        return false;
    if (state)
        drawFormatSample(*state, draw.hDC, draw.rcItem);
    result = TRUE;
    return true;
}

} // namespace zentyr::ui
