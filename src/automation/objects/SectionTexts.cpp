/*
 * Adds a text object by checking the option, fetching the default text font, making the object and
 * measuring the text for its rectangle, each step returning early on failure before the object is
 * placed.
 */
#include "automation/objects/SectionTexts.h"

#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "support/com/VariantArguments.h"

namespace zentyr {

AutomationResult SectionTexts::addText(std::wstring_view text, LONG left, LONG top, const VARIANT& formatText,
                                       ITextObject** object)
{
    if (!isAbsentVariant(formatText) && !isBooleanVariant(formatText))
        return E_INVALIDARG;
    FontManager* fonts = m_placement.report().getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    if (!font)
        return E_OUTOFMEMORY;
    std::unique_ptr<RDTextObject> made =
        RDTextObject::createTextObjectWithText(m_placement.section(), text, font, RGB(0, 0, 0));
    if (!made)
        return E_OUTOFMEMORY;
    // The measured extent becomes the object's size. A negative position, or an edge past the
    // largest twips value, gives no rectangle, and the unplaced object is then freed on return.
    const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, m_placement.measureText(text, *font));
    if (!rect)
        return E_INVALIDARG;
    return m_placement.placeAndAnswer(std::move(made), *rect, object);
}

} // namespace zentyr
