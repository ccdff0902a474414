/*
 * Joins the text of a paragraph's elements into one string, lets the script processor divide it
 * into items, and cuts it where an element or item ends, at tabs, and where a run would be too
 * long. Each piece of text between the cuts is looked up in a shaping cache and shaped only if it
 * is not there. The joined text, the element ends and the items are members reused from one
 * paragraph to the next, and they have to be filled before any run of text is made.
 */
#include "pages/text/layout/ParagraphShaper.h"

#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "pages/text/RDTextElement.h"
#include "support/drawing/ComplexText.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The glyphs of a longer run could not all be numbered in 16 bits.
constexpr std::size_t longestRun = 32768;

/// Where to end the first run of a text that is too long for one.
std::size_t findCut(std::wstring_view text, const SCRIPT_ANALYSIS& analysis)
{
    // One character more than fits is examined, because a cut at 32768 needs to know whether a
    // line may break before the character with that index. The caller must therefore pass more
    // than 32768 characters.
    std::vector<SCRIPT_LOGATTR> breaks(longestRun + 1);
    if (SUCCEEDED(uniscribe().findBreaks(text.data(), longestRun + 1, &analysis, breaks.data()))) {
        for (std::size_t cut = longestRun; cut > 0; --cut) {
            if (breaks[cut].fSoftBreak)
                return cut;
        }
    }
    // With no break to be found, a surrogate pair across the limit goes whole into the next run.
    return IS_LOW_SURROGATE(text[longestRun]) ? longestRun - 1 : longestRun;
}

/// An empty paragraph is as tall as its first font.
ComplexTextRun emptyRunOf(const RDParagraph& paragraph)
{
    ComplexTextRun run;
    const auto elements = paragraph.elements();
    const auto first = std::ranges::find_if(elements, &RDParagraphElement::getFont);
    if (first != elements.end()) {
        run.font.reset((*first)->getFont());
        run.element = static_cast<std::uint32_t>(first - elements.begin());
    }
    return run;
}

} // namespace

Status ParagraphShaper::shapeParagraph(const RDParagraph& paragraph, std::vector<ComplexTextRun>& runs)
{
    runs.clear();
    m_text.clear();
    m_elementEnds.clear();
    for (const auto& element : paragraph.elements()) {
        if (element->isTextElement())
            m_text += static_cast<const RDTextElement&>(*element).text();
        else
            m_text += element->getText();
        m_elementEnds.push_back(m_text.size());
    }
    if (m_text.empty()) {
        runs.push_back(emptyRunOf(paragraph));
        return Status::ok;
    }

    RETURN_IF_ERROR(itemize(paragraph.style().isRightToLeft()));
    std::uint32_t element = 0;
    std::size_t item = 0;
    for (std::size_t position = 0; position < m_text.size();) {
        // Elements without text have the same end as what stands before them and are passed over:
        // with ends 2, 2 and 4, position 2 leads from element 0 straight to element 2.
        while (m_elementEnds[element] <= position)
            ++element;
        while (static_cast<std::size_t>(m_items[item + 1].iCharPos) <= position)
            ++item;

        const std::size_t end = std::min<std::size_t>(m_elementEnds[element], m_items[item + 1].iCharPos);
        RETURN_IF_ERROR(addRuns({*paragraph.getElement(element), element, runs},
                                std::wstring_view(m_text).substr(position, end - position), m_items[item].a));
        position = end;
    }
    return Status::ok;
}

Status ParagraphShaper::itemize(bool rightToLeft)
{
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = rightToLeft;
    uniscribe().applyDigitSubstitution(&uniscribe().digitSubstitution, &control, &state);

    const auto length = static_cast<int>(m_text.size());
    // Each character may become an item of its own, then comes the closing item, and the processor
    // wants room for one more than the count it is given.
    m_items.resize(m_text.size() + 2);
    int itemCount = 0;
    const HRESULT result =
        uniscribe().itemize(m_text.c_str(), length, length + 1, &control, &state, m_items.data(), &itemCount);
    return FAILED(result) ? reportError(statusFromScriptResult(result)) : Status::ok;
}

Status ParagraphShaper::addRuns(const Source& source, std::wstring_view text, SCRIPT_ANALYSIS analysis)
{
    if (!source.element.getFont())
        return reportError(Status::notSupported);

    while (!text.empty()) {
        // The search covers 32769 characters, so a tab right after a run of full length still ends
        // it without a search for a break.
        std::size_t length = left(text, longestRun + 1).find(L'\t');
        if (length == 0) {
            source.runs.push_back(
                {.shaped = nullptr, .font = RefPtr(source.element.getFont()), .element = source.index, .isTab = true});
            length = 1;
        } else {
            if (length == text.npos)
                length = text.size() > longestRun ? findCut(text, analysis) : text.size();
            RETURN_IF_ERROR(addTextRun(source, text.substr(0, length), analysis));
        }
        text.remove_prefix(length);
    }
    return Status::ok;
}

/// The system finds the characters that a font lacks in another one only if it is given characters, and not glyphs.
bool ParagraphShaper::needsCharacters(const RDParagraphElement& element, std::wstring_view text) const
{
    if (!m_useGlyphIndexes || element.getFont()->metrics().charSet == SYMBOL_CHARSET)
        return true;
    return !element.isFieldElement() &&
           std::ranges::any_of(text, [](wchar_t c) { return isSymbolOrCJKCharacter(c) || isPrivateUseCharacter(c); });
}

ShapingCache& ParagraphShaper::cacheOf(const LogicalFont& font)
{
    // The font's own cache belongs to its printer, so it serves only when measuring on that very
    // context; widths from another device would spoil it.
    Printer* printer = font.getManager() ? font.getManager()->getPrinter() : nullptr;
    return printer && &printer->getDC() == &m_context ? font.shapingCache() : m_foreignCaches[&font];
}

Status ParagraphShaper::addTextRun(const Source& source, std::wstring_view text, SCRIPT_ANALYSIS analysis)
{
    LogicalFont& font = *source.element.getFont();
    analysis.fLogicalOrder = true;
    // The flags are settled before the request is made, since they are part of the cache's key: a
    // text shaped as characters is not found for a request for glyphs, or the other way round.
    analysis.fNoGlyphIndex = analysis.fNoGlyphIndex || needsCharacters(source.element, text);
    const ShapingRequest request{text, analysis, source.element.getCharacterSpacing()};

    ShapingCache& cache = cacheOf(font);
    RefPtr<const ShapedText> shaped = cache.find(request);
    if (!shaped) {
        if (!m_context.setFont(&font))
            return reportError(Status::noSystemResources);
        const auto fresh = makeRef<ShapedText>(request);
        if (const Status status =
                fresh->shapeAndPlace(m_context.attributeDc(), cache.forMeasuring(), m_context.getScale());
            failed(status))
            return reportError(status);
        shaped = fresh;
        cache.remember(shaped);
    }
    source.runs.push_back({.shaped = shaped, .font = RefPtr(&font), .element = source.index, .end = text.size()});
    return Status::ok;
}

} // namespace zentyr
