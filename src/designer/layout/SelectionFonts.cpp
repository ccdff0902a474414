/*
 * Each setter looks up the object's current font, returns true at once when there is nothing to
 * change, and otherwise describes the one changed attribute in a CSCharFormat. applyItem merges
 * that item into the current font, hands the result to applyFontToObject and then notifies the
 * automation object. The setters hold no state between calls.
 */
#include "designer/layout/SelectionFonts.h"

#include "designer/layout/ReportFormatStyle.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/com/CSProxy.h"
#include "support/strings/CSCharFormat.h"

#include <cmath>
#include <optional>

namespace zentyr {
namespace {

// The members of a field's or a text's automation object that show its font.
constexpr DISPID textColourMember = 117;
constexpr DISPID fontMember = 118;

constexpr double twipsPerPointExactly = 20.0;

/// Merges the item into the object's font and gives the object the result; nothing when `item` is empty, which is
/// an object already so.
bool applyItem(RDReportDocument& document, RDReportObject& object, const std::optional<CSCharFormat>& item)
{
    if (!item)
        return true;
    // A document without a report definition has no font manager; that case and an object without
    // a font both end as a null font below and so return false.
    FontManager* fonts = document.getReportDefinition() ? document.getReportDefinition()->getFontManager() : nullptr;
    const LogicalFont* current = object.getFont();
    LogicalFont* font = fonts && current ? fonts->mergeCharFormat(*item, *current) : nullptr;
    if (!font || !applyFontToObject(document, object, *font))
        return false;
    // Told only once the new font is in place, so a listener that reads the font back does not get
    // the old one.
    notifyFontChanged(object);
    return true;
}

/// The font of a field or text object, which the toolbar changes; null for the other kinds.
const LogicalFont* toolbarFontOf(const RDReportObject& object)
{
    // Null makes every setter return true, so a mixed selection does not fail on a line or a box.
    return object.isField() || object.isText() ? object.getFont() : nullptr;
}

} // namespace

bool setFontFaceOfObject(RDReportDocument& document, RDReportObject& object, std::wstring_view face)
{
    const LogicalFont* font = toolbarFontOf(object);
    if (!font || font->getFaceName() == face)
        return true;
    return applyItem(document, object, CSCharFormat{.mask = CSCharFormat::faceBit, .faceName = std::wstring(face)});
}

bool setFontSizeOfObject(RDReportDocument& document, RDReportObject& object, double points)
{
    const LogicalFont* font = toolbarFontOf(object);
    // Truncated before the comparison: 10.49 points gives 209.8, thus 209 twips, and an object
    // already at 209 is left alone.
    const auto size = static_cast<std::int32_t>(std::trunc(points * twipsPerPointExactly));
    if (!font || font->style().size == size)
        return true;
    return applyItem(document, object, CSCharFormat{.mask = CSCharFormat::sizeBit, .size = size});
}

bool setFontStyleOfObject(RDReportDocument& document, RDReportObject& object, FontStyleChange style, bool on)
{
    const LogicalFont* font = toolbarFontOf(object);
    if (!font)
        return true;
    const FontStyle& current = font->style();
    switch (style) {
    case FontStyleChange::bold: {
        const std::int32_t weight = on ? FW_BOLD : FW_NORMAL;
        // The weights are compared exactly, so a font of weight 600 becomes 700 when bold is
        // switched on, and one of 300 becomes 400 when it is switched off.
        if (current.weight == weight)
            return true;
        return applyItem(document, object, CSCharFormat{.mask = CSCharFormat::boldBit, .weight = weight});
    }
    case FontStyleChange::italic:
        if (current.italic == on)
            return true;
        // The mask names the attribute to change and the effects carry its value, so switching
        // italic off still sets the mask bit but leaves the effects at 0.
        return applyItem(document, object,
                         CSCharFormat{.mask = CSCharFormat::italicBit, .effects = on ? CSCharFormat::italicBit : 0u});
    case FontStyleChange::underline:
        if (current.underline == on)
            return true;
        return applyItem(
            document, object,
            CSCharFormat{.mask = CSCharFormat::underlineBit, .effects = on ? CSCharFormat::underlineBit : 0u});
    }
    // Reached only by a value outside the enum, which changes nothing.
    return true;
}

void notifyFontChanged(const RDReportObject& object)
{
    if (!object.isField() && !object.isText())
        return;
    if (CSProxy* proxy = object.existingProxy()) {
        proxy->onTargetPropertyChanged(textColourMember);
        proxy->onTargetPropertyChanged(fontMember);
    }
}

} // namespace zentyr
