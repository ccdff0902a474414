/*
 * Builds and compares the look that a grid style gives one object. The border defaults come from
 * makeDefaultBorderWords, which the constructor, the span overload and setGridObjectBorder all
 * use, so a changed default reaches new formats and replaced borders alike.
 */
#include "model/grid/ObjectInGridFmtOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

/// What the border format of a new object has.
constexpr std::int32_t defaultThickness = 20;
constexpr std::int32_t defaultFirstCarried = 1;
// applyGridBorder reads this word as the gap flag, so 1 switches the gap on.
constexpr std::int32_t defaultSecondCarried = 1;

} // namespace

GridBorderWords makeDefaultBorderWords()
{
    // The braces zero the whole array. Words not set below stay 0: no line styles, a black border
    // colour, and placement 0, which grows the object by its lines.
    GridBorderWords words{};
    words[GridBorderWord::backColour] = noGridColour;
    words[GridBorderWord::thickness] = defaultThickness;
    words[GridBorderWord::firstCarried] = defaultFirstCarried;
    words[GridBorderWord::secondCarried] = defaultSecondCarried;
    return words;
}

void makeDefaultBorderWords(std::span<std::int32_t, 14> words)
{
    const GridBorderWords defaults = makeDefaultBorderWords();
    std::ranges::copy(defaults, words.begin());
}

ObjectInGridFmtOptions::ObjectInGridFmtOptions() : m_border(makeDefaultBorderWords()) {}

void ObjectInGridFmtOptions::getBorder(std::span<std::int32_t, 14> words) const
{
    std::ranges::copy(m_border, words.begin());
}

void ObjectInGridFmtOptions::setFont(std::uint32_t mask, std::wstring_view faceName, std::uint32_t pitchAndFamily,
                                     std::uint32_t charSet, std::int32_t size, std::uint32_t effects,
                                     std::int32_t weight)
{
    // The reset keeps items of an earlier font that are not set below from surviving.
    m_font = {};
    m_font.mask = mask;
    m_font.faceName = faceName;
    m_font.pitchAndFamily = pitchAndFamily;
    m_font.faceData = charSet;
    m_font.size = size;
    m_font.effects = effects;
    m_font.weight = weight;
}

bool ObjectInGridFmtOptions::operator==(const ObjectInGridFmtOptions& other) const
{
    return m_border == other.m_border && m_textColour == other.m_textColour && m_font == other.m_font &&
           m_alignment == other.m_alignment;
}

void setGridObjectBorder(ObjectInGridFmtOptions& format, const GridBorderSides& sides)
{
    // Starts from the defaults, not from the format's present border, so an earlier thickness,
    // placement or carried word is lost. Sides of {.left = 1} give line styles 1, 0, 0, 0 with
    // thickness 20 and no background.
    GridBorderWords words = makeDefaultBorderWords();
    words[GridBorderWord::leftStyle] = sides.left;
    words[GridBorderWord::rightStyle] = sides.right;
    words[GridBorderWord::topStyle] = sides.top;
    words[GridBorderWord::bottomStyle] = sides.bottom;
    // Each flag is stored as 0 or 1, which fits the low 16 bits that applyGridBorder tests.
    words[GridBorderWord::tightHorizontal] = static_cast<std::uint16_t>(sides.tightHorizontal);
    words[GridBorderWord::dropShadow] = static_cast<std::uint16_t>(sides.dropShadow);
    words[GridBorderWord::borderColour] = sides.borderColour;
    words[GridBorderWord::backColour] = sides.backColour;
    format.setBorder(words);
}

} // namespace zentyr
