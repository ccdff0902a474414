// The formats of a text object's characters and paragraphs, taken as a whole.
#include "model/objects/text/RDTextObject.h"

#include "model/RDReportDefinition.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/RDParagraph.h"

namespace zentyr {
namespace {

// Returns a reference so that getIndent and setIndent can share the choice of field. Any kind
// other than firstLine and left ends up as the right indent.
Twips& indentOf(ParagraphStyle& style, IndentKind kind)
{
    if (kind == IndentKind::firstLine)
        return style.firstLineIndent;
    return kind == IndentKind::left ? style.leftIndent : style.rightIndent;
}

// An empty optional is unequal to any value, so a difference once found is final: 10, 12, 10 gives
// empty, although the last value matches the first.
template <class Value>
void keepIfSame(std::optional<Value>& common, Value value)
{
    if (common != value)
        common.reset();
}

} // namespace

// Characters

LogicalFont* RDTextObject::getFont() const
{
    // The override that setFont leaves during formatting wins over the content's own font.
    if (m_overrides.font)
        return m_overrides.font.get();
    return m_content ? m_content->getFirstFont() : nullptr;
}

Status RDTextObject::setFont(LogicalFont& font)
{
    // During formatting the font goes into the override alone. The elements keep the font of the
    // design, and the paragraphs are not updated.
    if (isBeingFormatted()) {
        m_overrides.font.reset(&font);
        return Status::ok;
    }
    for (RDParagraphElement* element : elements())
        element->setFont(&font);
    return updateParagraphs();
}

std::optional<CSCharFormat> RDTextObject::getCharFormat() const
{
    const LogicalFont* font = getFont();
    return font ? std::optional(font->getCharFormat()) : std::nullopt;
}

Status RDTextObject::setFontFromCharFormat(const CSCharFormat& format)
{
    FontManager* fonts = getFontManager();
    LogicalFont* font = fonts ? fonts->getFontForCharFormat(format) : nullptr;
    // A missing font manager and a format without a matching font both end as notSupported.
    return font ? setFont(*font) : Status::notSupported;
}

std::optional<COLORREF> RDTextObject::getTextColour() const
{
    // With no override and no element, this returns the empty override, which tells the caller
    // that there is no colour.
    if (m_overrides.colour || !firstElement())
        return m_overrides.colour;
    return firstElement()->getColour();
}

void RDTextObject::setTextColour(COLORREF colour)
{
    if (isBeingFormatted()) {
        m_overrides.colour = colour;
        return;
    }
    for (RDParagraphElement* element : elements())
        element->setColour(colour);
}

void RDTextObject::applyFontColour(const RDFontColour& fontColour)
{
    // The layout is dropped even if no element changes, and it is not rebuilt here.
    m_layout.reset();
    for (RDParagraphElement* element : elements()) {
        // The comparison is by address, not by value: an element is skipped if it already refers
        // to this very object.
        if (&element->getFontColour() != &fontColour)
            element->setFontColour(fontColour);
    }
}

std::optional<Twips> RDTextObject::getCharacterSpacing() const
{
    return firstElement() ? std::optional(firstElement()->getCharacterSpacing()) : std::nullopt;
}

Status RDTextObject::setCharacterSpacing(Twips spacing)
{
    // Colour is left out of the style, so setCharFormat gives the elements back their own. It also
    // updates the paragraphs, unless its relayout argument says otherwise.
    return setCharFormat({.spacing = spacing});
}

CharacterStyle RDTextObject::getCommonCharFormat() const
{
    const std::vector<RDParagraphElement*> all = elements();
    if (all.empty())
        return {};

    // Starts with everything the first element has, then narrows it. What remains set is shared by
    // all elements, and an empty colour or spacing means that they differ.
    CharacterStyle common{all[0]->getFontColour().getCharFormat(), all[0]->getColour(), all[0]->getCharacterSpacing()};
    for (const RDParagraphElement* element : std::span(all).subspan(1)) {
        common.format.intersectWith(element->getFontColour().getCharFormat());
        keepIfSame(common.colour, element->getColour());
        keepIfSame(common.spacing, element->getCharacterSpacing());
    }
    return common;
}

Status RDTextObject::setCharFormat(const CharacterStyle& style, bool relayout)
{
    m_layout.reset();
    // A mask of 0 leaves this pointer null, which skips the font merge below. A style that sets
    // just a colour or a spacing thus leaves the fonts alone.
    FontManager* fonts = style.format.mask != 0 ? getFontManager() : nullptr;
    for (RDParagraphElement* element : elements()) {
        if (fonts && element->getFont()) {
            // The style is merged into the element's own font, so elements with different fonts
            // keep the properties that the style does not name.
            LogicalFont* font = fonts->mergeCharFormat(style.format, *element->getFont());
            if (!font)
                return Status::noSystemResources;
            element->setFont(font);
        }
        // An item missing from the style is written back with the element's present value, which
        // leaves it unchanged.
        element->setColour(style.colour.value_or(element->getColour()));
        element->setCharacterSpacing(style.spacing.value_or(element->getCharacterSpacing()));
    }
    return relayout ? updateParagraphs() : Status::ok;
}

// Paragraphs

std::optional<HorizontalAlignment> RDTextObject::getHorAlignment() const
{
    if (m_overrides.alignment || paragraphs().empty())
        return m_overrides.alignment;
    const HorizontalAlignment alignment = paragraphs().front()->style().alignment;
    // A paragraph's byValueType is reported as left. An override is returned above as it stands,
    // without this mapping.
    return alignment == HorizontalAlignment::byValueType ? HorizontalAlignment::left : alignment;
}

Status RDTextObject::setHorAlignment(HorizontalAlignment alignment)
{
    if (isBeingFormatted()) {
        m_overrides.alignment = alignment;
        return Status::ok;
    }
    // Outside formatting, all paragraphs get the alignment, while getHorAlignment reads the first
    // one alone.
    for (const auto& paragraph : paragraphs())
        paragraph->style().alignment = alignment;
    return updateParagraphs();
}

std::optional<Twips> RDTextObject::getIndent(IndentKind kind) const
{
    return paragraphs().empty() ? std::nullopt : std::optional(indentOf(paragraphs().front()->style(), kind));
}

Status RDTextObject::setIndent(IndentKind kind, Twips indent)
{
    for (const auto& paragraph : paragraphs())
        indentOf(paragraph->style(), kind) = indent;
    return updateParagraphs();
}

std::optional<LineSpacing> RDTextObject::getLineSpacing() const
{
    const std::optional<RDParagraphFormat> format = getParagraphFormat(0);
    return format ? std::optional(LineSpacing{format->lineSpacing, format->lineSpacingType}) : std::nullopt;
}

Status RDTextObject::setLineSpacing(LineSpacing spacing)
{
    // The mask limits the change to the line spacing, so the other paragraph settings survive. The
    // relayout is turned off because updateParagraphs follows in any case.
    setParagraphFormatAll(
        {.mask = RDParagraphFormat::lineSpacingBit, .lineSpacingType = spacing.type, .lineSpacing = spacing.value},
        false);
    return updateParagraphs();
}

std::optional<RDParagraphFormat> RDTextObject::getParagraphFormat(std::size_t index) const
{
    return index < paragraphs().size() ? std::optional(RDParagraphFormat::of(*paragraphs()[index])) : std::nullopt;
}

std::optional<RDParagraphFormat> RDTextObject::getCommonParagraphFormat() const
{
    std::optional<RDParagraphFormat> common = getParagraphFormat(0);
    // Without paragraphs, common is empty and the loop does not run, so the dereference happens
    // just when getParagraphFormat(0) gave a value. The first round compares the first paragraph
    // with itself.
    for (const auto& paragraph : paragraphs())
        common->keepCommon(RDParagraphFormat::of(*paragraph));
    return common;
}

bool RDTextObject::setParagraphFormat(const RDParagraphFormat& format, std::size_t index, bool relayout)
{
    // The index is checked before the paragraph is accessed. A format that applyTo reports as
    // changing nothing keeps the present layout.
    if (index >= paragraphs().size() || !format.applyTo(*paragraphs()[index]))
        return false;
    m_layout.reset();
    if (relayout)
        refreshTextLayout();
    return true;
}

bool RDTextObject::setParagraphFormatAll(const RDParagraphFormat& format, bool relayout)
{
    bool hasChanged = false;
    // The call must stay on the left of ||. The other way round, the first change would
    // short-circuit the rest and leave the later paragraphs unformatted.
    for (std::size_t index = 0; index < paragraphs().size(); ++index)
        hasChanged = setParagraphFormat(format, index, false) || hasChanged;
    // The single calls ran without relayout, so the text is laid out once here instead of once per
    // paragraph.
    if (hasChanged && relayout)
        refreshTextLayout();
    return hasChanged;
}

} // namespace zentyr
