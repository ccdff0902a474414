// Placing the pieces of a formatted value in its field's rectangle and drawing them: a fixed symbol at the edge,
// floating text next to the digits, "#" characters for a number that does not fit, and the lines of a string.
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/FormattedValueText.h"
#include "framework/Handles.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/RotationRecord.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

/// A right-aligned line must not be clipped at its own end.
constexpr Twips unclippedRightEdge = twipsPerInch;
/// What a number that does not fit starts as, before it is widened to the field.
constexpr std::wstring_view overflowMark = L"########################################";

// The values are GDI alignment flags and are cast straight to UINT for drawing. With TA_TOP in
// each, y is the top of the line, while x is its left end, right end or middle.
enum class Align : UINT { left = TA_LEFT | TA_TOP, right = TA_RIGHT | TA_TOP, centre = TA_CENTER | TA_TOP };

/// Draws in the upright space of a field, which the rotation turns onto the page.
class ValuePainter
{
public:
    // Both references are kept, and the rotation's address is handed on with each drawn text, so
    // context and rotation must outlive the painter.
    ValuePainter(CSDrawContext& context, const RotationRecord& rotation) : m_context(context), m_rotation(rotation) {}

    // The width depends on the font now set in the context, so setFont has to come first.
    Twips width(std::wstring_view text) { return text.empty() ? 0 : m_context.getTextExtent(text).width; }

    void text(std::wstring_view text, Twips x, Twips y, Align align, const TwipsRect& clip)
    {
        if (text.empty())
            return;
        TextPlacement placement{.position = {x, y},
                                .clip = clip,
                                .options = ETO_CLIPPED,
                                .alignment = static_cast<UINT>(align),
                                .rotation = m_rotation.rotates() ? &m_rotation : nullptr};
        (void)m_context.drawText(placement, text);
    }

    CSDrawContext& context() { return m_context; }

private:
    CSDrawContext& m_context;
    const RotationRecord& m_rotation;
};

// Widths of the pieces around a value, filled by position in draw and tightBounds; a change in the
// order of the fields must be made there too. Fixed pieces take their room from the box edges,
// floating ones move with the value.
struct PieceWidths
{
    Twips fixedLead = 0;
    Twips fixedTrail = 0;
    Twips floatLead = 0;
    Twips floatTrail = 0;
    Twips value = 0;

    Twips floating() const { return floatLead + value + floatTrail; }
};

} // namespace

// Works with the font that is already set in the context. Without lines it measures the plain
// value text.
Twips FormattedValueText::widestLineWidth(CSDrawContext& context) const
{
    if (lines.empty())
        return valueText.empty() ? 0 : context.getTextExtent(valueText).width;
    // The line with the most characters, which is not always the widest.
    const auto longest = std::ranges::max_element(
        lines, [](const FormattedTextRun& a, const FormattedTextRun& b) { return a.text.size() < b.text.size(); });
    return longest->text.empty() ? 0 : context.getTextExtent(longest->text).width;
}

void FormattedValueText::draw(CSDrawContext& context, const TwipsRect& rect, TwipsRect& drawn)
{
    // The whole rectangle is reported first and narrowed only once a floating position is known,
    // so the early returns leave it whole.
    drawn = rect;
    if (!hasText)
        return;
    const std::uint16_t angle = this->rotation;
    // Angles other than the two quarter turns are drawn upright. From here on the layout works in
    // the unrotated box, and the painter's rotation puts the text on the page.
    const RotationRecord rotation{
        rect, angle == RotationRecord::upwards || angle == RotationRecord::downwards ? angle : std::uint16_t{0}};
    const TwipsRect box = rotation.rotates() ? rotation.unrotateRect(rect) : rect;
    const LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    if (!font || !context.setFont(font, rotation.angle))
        return;
    // The text stands over what lies beneath it; what is drawn after it gets the background mode that it had before.
    std::optional<DcBackgroundMode> transparent;
    // Without an output DC, colour and background mode are left alone, but the layout below still
    // runs.
    if (HDC dc = context.outputDc()) {
        transparent.emplace(dc, TRANSPARENT);
        SetTextColor(dc, m_fontColour->colour);
    }
    ValuePainter painter(context, rotation);
    // Wrapped lines replace the whole arrangement of symbols and value, so none of the pieces
    // below are drawn with them.
    if (!lines.empty()) {
        drawLines(painter.context(), box, rotation);
        return;
    }

    PieceWidths w{painter.width(fixedLeading.measure), painter.width(fixedTrailing.measure),
                  painter.width(floatingLeading.measure), painter.width(floatingTrailing.measure),
                  widestLineWidth(context)};
    const Twips top = box.top;
    Twips x = box.left;
    // The room comes from `measure`, but `text` is what gets drawn, and the two may differ in
    // width. With 300 reserved and a text of 200, the first branch fills 100 to 300 from the box
    // edge, the second 0 to 200.
    if (!fixedLeading.measure.empty()) {
        if (!fixedLeadingInsideSign)
            painter.text(fixedLeading.text, box.left + w.fixedLead, top, Align::right, box);
        else
            painter.text(fixedLeading.text, box.left, top, Align::left, box);
    }
    // The fixed pieces are taken off both sides before the value is placed. If they use up the
    // box, the value is not drawn at all.
    x = box.left + w.fixedLead;
    if (x >= box.right)
        return;
    Twips right = box.right;
    if (!fixedTrailing.measure.empty()) {
        if (!fixedTrailingInsideSign)
            painter.text(fixedTrailing.text, box.right - w.fixedTrail, top, Align::left, box);
        else
            painter.text(fixedTrailing.text, box.right, top, Align::right, box);
    }
    right -= w.fixedTrail;
    if (x >= right)
        return;

    TwipsRect valueBox = box;
    // A number cut short would read as a different number, so unless clipping is allowed, "#"
    // marks replace it when the room is too small. They are lengthened until they cover the box
    // and are then clipped to it.
    const auto drawValue = [&](Twips at, Align align, Twips room) {
        if (!allowClipping && room < w.value) {
            std::wstring marks(overflowMark);
            while (painter.width(marks) < valueBox.right - valueBox.left)
                marks += L'#';
            painter.text(marks, at, top, align, valueBox);
            return;
        }
        painter.text(valueText, at, top, align, valueBox);
    };
    switch (alignment) {
    case HorizontalAlignment::centred: {
        // Centres the value with its floating pieces between the fixed ones. With x 100, right
        // 1100, floating widths of 50 each and a value of 300, the spare 600 is halved and start
        // is 400; the group ends at 800, leaving 300 on either side.
        const Twips start = x + (right - w.floatTrail - w.floatLead - w.value - x) / 2;
        // The start lies left of the box when the group is wider than the room, so the clip is
        // held to the box edge.
        valueBox.left = std::max(start, box.left);
        if (fixedLeading.measure.empty())
            drawn.left = std::max(drawn.left, start);
        if (fixedTrailing.measure.empty())
            drawn.right = std::min(drawn.right, start + w.floating());
        x = start;
        // From its computed start, a centred value is drawn from left to right like a left-aligned
        // one.
        [[fallthrough]];
    }
    case HorizontalAlignment::left:
    case HorizontalAlignment::justified:
        // A centred value has already set its right bound above.
        if (alignment != HorizontalAlignment::centred && fixedTrailing.measure.empty())
            drawn.right = std::min(drawn.right, x + w.floating());
        if (w.floatLead > 0)
            painter.text(floatingLeading.text, x, top, Align::left, box);
        x += w.floatLead;
        // Pieces are placed in reading order, and drawing stops as soon as the room is used up, so
        // the trailing text is the first to be lost.
        if (x >= right)
            return;
        drawValue(x, Align::left, right - x);
        x += w.value;
        if (x < right && w.floatTrail > 0)
            painter.text(floatingTrailing.text, x, top, Align::left, box);
        return;
    case HorizontalAlignment::right:
        // This side is built from the right edge inwards: trailing text, value, then leading text.
        // Here the leading text is the first to be lost.
        if (fixedLeading.measure.empty())
            drawn.left = std::max(drawn.left, right - w.floating());
        if (w.floatTrail > 0)
            painter.text(floatingTrailing.text, right, top, Align::right, box);
        right -= w.floatTrail;
        if (x >= right)
            return;
        drawValue(right, Align::right, right - x);
        right -= w.value;
        if (x >= right)
            return;
        if (w.floatLead > 0)
            painter.text(floatingLeading.text, right, top, Align::right, box);
        return;
    default: return;
    }
}

void FormattedValueText::drawLines(CSDrawContext& context, const TwipsRect& box, const RotationRecord& rotation) const
{
    if (!hasText || lines.empty() || !m_fontColour || !m_fontColour->getFont())
        return;
    const LogicalFont& font = *m_fontColour->getFont();
    ValuePainter painter(context, rotation);
    const Twips advance = font.metrics().lineHeight();
    const Twips width = box.right - box.left;
    const Twips average = font.metrics().averageCharWidth;
    // Cuts very long lines before they are measured and drawn. The limit is twice the number of
    // average characters that fill the width: 6000 twips at an average of 100 allow 120
    // characters. The 64-bit product keeps the doubling from overflowing, and an average of 0
    // means no limit.
    const std::size_t longest = average > 0 ? static_cast<std::size_t>(2 * std::int64_t{width} / average) : SIZE_MAX;
    Twips y = box.top;
    // The left and justified cases switch to `leftIndent` after their first line; right-aligned
    // and centred lines do not use x.
    Twips x = firstLineIndent;
    for (const FormattedTextRun& run : lines) {
        const std::wstring_view line = std::wstring_view(run.text).substr(0, longest);
        switch (alignment) {
        case HorizontalAlignment::left:
            painter.text(line, box.left + x, y, Align::left, box);
            x = leftIndent;
            break;
        case HorizontalAlignment::right: {
            TwipsRect clip = box;
            clip.right += unclippedRightEdge;
            painter.text(line, box.left + width - rightIndent, y, Align::right, clip);
            break;
        }
        case HorizontalAlignment::justified: {
            const Twips lineWidth = painter.width(line);
            const auto spaces = static_cast<Twips>(std::ranges::count(line, L' '));
            // A line that fills the width, ends a paragraph or has no space is set flush left. The
            // last test also keeps the division below from dividing by zero.
            if (std::int64_t{lineWidth} + x + rightIndent >= width || run.endsWithBreak || spaces == 0) {
                painter.text(line, box.left + x, y, Align::left, box);
            } else {
                // The natural width of the spaces is added back, because the gap replaces them.
                // With width 5000, indents 200 and 100, a line of 4000 and 7 spaces of 50, the gap
                // is (700 + 350) / 7 = 150. The division rounds down, so a line may end a few
                // twips short.
                const Twips gap = (width - rightIndent - x - lineWidth + spaces * painter.width(L" ")) / spaces;
                Twips at = box.left + x;
                std::size_t from = 0;
                // Two spaces in a row give an empty word, which draws nothing but still moves on
                // by one gap. The word after the last space is drawn after the loop.
                for (std::size_t space = line.find(L' '); space != std::wstring_view::npos;
                     from = space + 1, space = line.find(L' ', from)) {
                    const std::wstring_view word = line.substr(from, space - from);
                    painter.text(word, at, y, Align::left, box);
                    at += painter.width(word) + gap;
                }
                painter.text(line.substr(from), at, y, Align::left, box);
            }
            x = leftIndent;
            break;
        }
        // Centred lines use the middle of the box and ignore the indents.
        default: painter.text(line, box.left + width / 2, y, Align::centre, box); break;
        }
        y += advance;
    }
}

// Gives the part of the rectangle that the text needs, without drawing. The horizontal arithmetic
// repeats that of draw, so the two have to change together. Without a usable font the rectangle
// comes back unchanged.
TwipsRect FormattedValueText::tightBounds(const TwipsRect& rect, bool tightHorizontal, bool tightVertical,
                                          CSDrawContext& context, std::uint16_t angle)
{
    const RotationRecord rotation{rect, angle};
    const LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    if (!font || !context.setFont(font, rotation.rotates() ? angle : 0))
        return rect;
    // Turned, the text's horizontal tightness acts on the page's vertical axis.
    const TwipsRect box = rotation.rotates() ? rotation.unrotateRect(rect) : rect;
    if (rotation.rotates())
        std::swap(tightHorizontal, tightVertical);
    TwipsRect result = box;
    ValuePainter painter(context, rotation);
    const PieceWidths w{painter.width(fixedLeading.measure), painter.width(fixedTrailing.measure),
                        painter.width(floatingLeading.measure), painter.width(floatingTrailing.measure),
                        widestLineWidth(context)};
    if (tightHorizontal) {
        const bool leading = !fixedLeading.measure.empty();
        const bool trailing = !fixedTrailing.measure.empty();
        const Twips left = box.left + (leading ? w.fixedLead : 0);
        const Twips right = box.right - (trailing ? w.fixedTrail : 0);
        // If the fixed pieces leave no room, the full width is kept.
        if (left < box.right && right > left) {
            switch (alignment) {
            case HorizontalAlignment::left:
                // A side with a fixed symbol is not pulled in, since that symbol stands at the
                // edge of the box.
                if (!trailing)
                    result.right = std::min(result.right, left + w.floating());
                break;
            case HorizontalAlignment::centred: {
                const Twips start = left + (right - left - w.floating()) / 2;
                // max and min hold the result inside the box when the text is wider than the room.
                if (!leading)
                    result.left = std::max(result.left, start);
                if (!trailing)
                    result.right = std::min(result.right, start + w.floating());
                break;
            }
            case HorizontalAlignment::right:
                if (!leading)
                    result.left = std::max(result.left, right - w.floating());
                break;
            // Justified text keeps the full width.
            default: break;
            }
        }
    }
    if (tightVertical) {
        const Twips advance = font->metrics().height + font->metrics().externalLeading;
        // A value without lines counts as one. Three lines of height 240 with an external leading
        // of 20 need 780. The new bottom is not held to the box and may lie below it.
        const auto count = static_cast<Twips>(std::max<std::size_t>(lines.size(), 1));
        result.bottom = result.top + count * advance;
    }
    return rotation.rotates() ? rotation.rotateRect(result) : result;
}

} // namespace zentyr
