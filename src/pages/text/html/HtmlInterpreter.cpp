/*
 * Turns the body of a parsed HTML tree into paragraphs of formatted runs by one recursive descent.
 * interpretHtmlText makes the document and starts HtmlWalk, whose walk saves the formatting in
 * force, lets applyFormatting change it for the element, visits the children and puts it back.
 * Text goes through addText to addRun, which opens a paragraph when none is open. Blocks only
 * close the open paragraph, so one without text adds nothing to the list. Two tables turn names
 * into codes, and the order of those codes matters to the range tests.
 */
#include "pages/text/html/HtmlInterpreter.h"

#include "model/RDReportDefinition.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/html/HtmlColourNames.h"
#include "pages/text/html/HtmlDocument.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zentyr {
namespace {

// The codes of the nodes that the walk tells apart. Text nodes have their own; every other kind of node (end tags,
// self-closing tags, comments, declarations) and every tag not in the table is `other`.
enum class NodeCode {
    other,
    text,
    html,
    body,
    // From here to heading6 the codes are the blocks that isBlock tests as a range, so a code put
    // between them becomes a block. The six headings must also stay consecutive, as applyTag
    // computes with their distance from heading1.
    div,
    tableRow,
    listItem,
    paragraph,
    lineBreak,
    center,
    heading1,
    heading2,
    heading3,
    heading4,
    heading5,
    heading6,
    span,
    font,
    big,
    small,
    bold,
    italic,
    strike,
    underline,
    script,
    object,
};

struct TagEntry
{
    const char* name;
    NodeCode code;
};

// Searched in order, without regard to case.
constexpr TagEntry tagTable[] = {
    {"html", NodeCode::html},     {"body", NodeCode::body},     {"div", NodeCode::div},
    {"tr", NodeCode::tableRow},   {"li", NodeCode::listItem},   {"p", NodeCode::paragraph},
    {"br", NodeCode::lineBreak},  {"center", NodeCode::center}, {"h1", NodeCode::heading1},
    {"h2", NodeCode::heading2},   {"h3", NodeCode::heading3},   {"h4", NodeCode::heading4},
    {"h5", NodeCode::heading5},   {"h6", NodeCode::heading6},   {"span", NodeCode::span},
    {"font", NodeCode::font},     {"big", NodeCode::big},       {"small", NodeCode::small},
    {"b", NodeCode::bold},        {"i", NodeCode::italic},      {"s", NodeCode::strike},
    {"strike", NodeCode::strike}, {"u", NodeCode::underline},   {"script", NodeCode::script},
    {"object", NodeCode::object},
};
static_assert(std::size(tagTable) == 25);

// The order carries meaning: isAttribute takes the range from align to style, and isDeclaration
// takes color and everything from fontFamily on. With none in front, an unknown name fails both
// tests.
enum class Property { none, align, dir, face, size, color, style, fontFamily, fontSize, fontStyle, fontWeight };

struct PropertyEntry
{
    std::wstring_view name;
    Property property;
};

// Attributes of an element take the first six; declarations in a style value take color and the font properties.
constexpr PropertyEntry propertyTable[] = {
    {L"align", Property::align},
    {L"dir", Property::dir},
    {L"face", Property::face},
    {L"size", Property::size},
    {L"color", Property::color},
    {L"style", Property::style},
    {L"font-family", Property::fontFamily},
    {L"font-size", Property::fontSize},
    {L"font-style", Property::fontStyle},
    {L"font-weight", Property::fontWeight},
};

constexpr bool isAttribute(Property property)
{
    return property >= Property::align && property <= Property::style;
}

constexpr bool isDeclaration(Property property)
{
    return property == Property::color || property >= Property::fontFamily;
}

constexpr bool isBlock(NodeCode code)
{
    return code >= NodeCode::div && code <= NodeCode::heading6;
}

constexpr Twips twipsPerPoint = 20;
constexpr Twips bigStep = 40;
// "small" makes no text smaller than this.
constexpr Twips smallestBeforeSmall = 140;
constexpr std::int32_t boldWeight = 700;
constexpr std::int32_t normalWeight = 400;
constexpr std::int32_t lightestWeight = 100;
constexpr std::int32_t heaviestWeight = 900;
constexpr int largestSizeLevel = 7;
// Deeper elements than this are not walked, so that no input can exhaust the stack.
constexpr int deepestNesting = 200;

// The size of an HTML size level (1 to 7) for a base size.
Twips sizeOfLevel(int level, Twips base)
{
    // The amounts added before the integer divisions set the rounding. For a base of 200 twips the
    // levels 1 to 7 give 125, 167, 200, 225, 300, 400 and 600.
    switch (level) {
    case 1: return (5 * base + 4) / 8;
    case 2: return (5 * base + 3) / 6;
    case 3: return base;
    case 4: return (9 * base + 4) / 8;
    case 5: return (3 * base + 1) / 2;
    case 6: return 2 * base;
    default: return 3 * base;
    }
}

NodeCode codeOf(TidyNode node)
{
    const TidyNodeType type = tidyNodeGetType(node);
    if (type == TidyNode_Text)
        return NodeCode::text;
    const ctmbstr name = tidyNodeGetName(node);
    if (type != TidyNode_Start || !name)
        return NodeCode::other;
    for (const TagEntry& entry : tagTable)
        if (_stricmp(entry.name, name) == 0)
            return entry.code;
    return NodeCode::other;
}

Property propertyOf(std::wstring_view name)
{
    for (const PropertyEntry& entry : propertyTable)
        if (equalsNoCase(entry.name, name))
            return entry.property;
    return Property::none;
}

// The integer at the start of `text`, if it begins with one.
std::optional<std::int32_t> leadingInteger(std::wstring_view text)
{
    std::int64_t value = 0;
    std::size_t digits = 0;
    // Stops after ten digits, which 64 bits hold with ease; the result is then cut to INT32_MAX.
    // "9999999999" gives 2147483647, "12pt" gives 12.
    while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9' && digits < 10)
        value = value * 10 + (text[digits++] - L'0');
    if (digits == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

// The decimal number at the start of `text`, with "." as its separator, if it begins with one.
std::optional<double> leadingNumber(std::wstring_view text)
{
    double value = 0;
    std::size_t at = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at, digits = true)
        value = value * 10 + (text[at] - L'0');
    // The loop's own ++at steps over the point first. "1.5" gives 1 + 5 * 0.1, ".5" is a number
    // too, and a lone "." has no digit and gives none.
    if (at < text.size() && text[at] == L'.')
        for (double scale = 0.1; ++at < text.size() && text[at] >= L'0' && text[at] <= L'9'; scale /= 10, digits = true)
            value += (text[at] - L'0') * scale;
    return digits ? std::optional(value) : std::nullopt;
}

// HTML puts red in the highest of the three bytes, a COLORREF in the lowest: 0xFF8000 becomes
// 0x0080FF.
COLORREF fromHtmlRgb(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A "#" and hexadecimal digits, read up to the first that is none; or a colour name. None leaves the colour as it is.
std::optional<COLORREF> parseColour(std::wstring_view value)
{
    if (!value.empty() && value.front() == L'#') {
        std::uint32_t rgb = 0;
        for (const wchar_t c : value.substr(1)) {
            const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                              : c >= L'a' && c <= L'f' ? c - L'a' + 10
                              : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                       : -1;
            if (digit < 0)
                break;
            rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
        }
        return fromHtmlRgb(rgb);
    }
    if (const std::optional<std::uint32_t> named = findHtmlColourName(value))
        return fromHtmlRgb(*named);
    return std::nullopt;
}

// A face list keeps its first face; quotes around it go.
std::wstring firstFace(std::wstring_view value)
{
    // The cut at the comma comes first, so that the closing quote is the last character: "Arial"
    // in quotes, followed by a comma and "serif", gives Arial.
    std::wstring_view face = value.substr(0, value.find(L','));
    if (!face.empty() && face.front() == L'"')
        face = face.size() >= 2 ? face.substr(1, face.size() - 2) : std::wstring_view{};
    return std::wstring(face);
}

// Holds the formatting in force at the current node. It borrows the report, the list, the document
// and the fonts, so they must outlive it, and the report must have a font manager.
class HtmlWalk
{
public:
    HtmlWalk(RDReportDefinition& report, RDParagraphList& paragraphs, const HtmlDocument& document,
             LogicalFont& defaultFont)
        : m_report(report),
          m_paragraphs(paragraphs),
          m_document(document),
          m_fonts(*report.getFontManager()),
          m_baseSize(defaultFont.style().size),
          m_font(&defaultFont)
    {}

    void walk(TidyNode node, int depth);

private:
    // What an element hands down to its children but not to the siblings after it. m_current is
    // not among these: text after an inline element such as "b" continues the same paragraph.
    struct Saved
    {
        HorizontalAlignment alignment;
        ReadingOrder readingOrder;
        LogicalFont* font;
        COLORREF colour;
    };

    void applyFormatting(TidyNode node, NodeCode code);
    void applyTag(NodeCode code, CSCharFormat& format);
    void applyAttribute(Property property, std::wstring_view value, CSCharFormat& format);
    void applyStyle(std::wstring_view style, CSCharFormat& format);
    void applySize(std::wstring_view value, CSCharFormat& format) const;
    void addText(TidyNode node);
    void addRun(std::wstring_view text);

    RDReportDefinition& m_report;
    RDParagraphList& m_paragraphs;
    const HtmlDocument& m_document;
    FontManager& m_fonts;
    // Fixed for the whole walk, so a heading or size level inside "big" text is still measured
    // from the default font.
    const Twips m_baseSize;
    // The paragraph that takes the next run, owned by the list; null makes addRun open a new one.
    RDParagraph* m_current = nullptr;
    HorizontalAlignment m_alignment = HorizontalAlignment::left;
    ReadingOrder m_readingOrder = ReadingOrder::leftToRight;
    LogicalFont* m_font;
    COLORREF m_colour = RGB(0, 0, 0);
};

// The recursion itself is the stack of formatting: for an "i" inside a "b", the inner call merges
// italic into the bold font, and on its return the bold font is in force again. The save must
// therefore come before applyFormatting, and the restore after the last child.
void HtmlWalk::walk(TidyNode node, int depth)
{
    const Saved saved{m_alignment, m_readingOrder, m_font, m_colour};
    const NodeCode code = codeOf(node);
    if (isBlock(code))
        m_current = nullptr;
    applyFormatting(node, code);
    if (code == NodeCode::text)
        addText(node);
    else if (code != NodeCode::script && code != NodeCode::object && depth < deepestNesting)
        for (TidyNode child = tidyGetChild(node); child; child = tidyGetNext(child))
            walk(child, depth + 1);
    // Closed a second time, so that text after the block does not join its last paragraph.
    if (isBlock(code))
        m_current = nullptr;
    m_alignment = saved.alignment;
    m_readingOrder = saved.readingOrder;
    m_font = saved.font;
    m_colour = saved.colour;
}

// Builds the element's font from its parent's: a copy of the current format is changed by the tag,
// then by the attributes in the parser's order, and merged once at the end. An attribute thus
// overrides its tag: "b" with the style "font-weight:normal" is not bold. Alignment, direction and
// colour are no part of this format and go straight into the walk's state.
void HtmlWalk::applyFormatting(TidyNode node, NodeCode code)
{
    if (code == NodeCode::other || code == NodeCode::text)
        return;
    CSCharFormat format = m_font->getCharFormat();
    applyTag(code, format);
    for (TidyAttr attribute = tidyAttrFirst(node); attribute; attribute = tidyAttrNext(attribute)) {
        const ctmbstr name = tidyAttrName(attribute);
        const ctmbstr value = tidyAttrValue(attribute);
        const Property property = name ? propertyOf(toWide(name, CP_UTF8)) : Property::none;
        if (isAttribute(property))
            applyAttribute(property, value ? toWide(value, CP_UTF8) : std::wstring(), format);
    }
    // A null result leaves the element's text in its parent's font.
    if (LogicalFont* merged = m_fonts.mergeCharFormat(format, *m_font))
        m_font = merged;
}

void HtmlWalk::applyTag(NodeCode code, CSCharFormat& format)
{
    switch (code) {
    case NodeCode::center: m_alignment = HorizontalAlignment::centred; break;
    case NodeCode::heading1:
    case NodeCode::heading2:
    case NodeCode::heading3:
    case NodeCode::heading4:
    case NodeCode::heading5:
    case NodeCode::heading6:
        format.weight = boldWeight;
        // h1 is level 6 of the base size, h6 level 1.
        format.size = sizeOfLevel(6 - (static_cast<int>(code) - static_cast<int>(NodeCode::heading1)), m_baseSize);
        break;
    // Added to the current size, not the base, so nested "big" elements add up by two points each.
    case NodeCode::big: format.size += bigStep; break;
    case NodeCode::small:
        if (format.size > smallestBeforeSmall)
            format.size -= bigStep;
        break;
    case NodeCode::bold: format.weight = boldWeight; break;
    case NodeCode::italic: format.effects |= CSCharFormat::italicBit; break;
    case NodeCode::strike: format.effects |= CSCharFormat::strikeOutBit; break;
    case NodeCode::underline: format.effects |= CSCharFormat::underlineBit; break;
    default: break;
    }
}

void HtmlWalk::applyAttribute(Property property, std::wstring_view value, CSCharFormat& format)
{
    switch (property) {
    case Property::align:
        // An unknown or empty value sets left instead of keeping the inherited alignment. "dir"
        // works the same way: anything but "rtl" means left to right.
        m_alignment = equalsNoCase(value, L"center")    ? HorizontalAlignment::centred
                      : equalsNoCase(value, L"right")   ? HorizontalAlignment::right
                      : equalsNoCase(value, L"justify") ? HorizontalAlignment::justified
                                                        : HorizontalAlignment::left;
        break;
    case Property::dir:
        m_readingOrder = equalsNoCase(value, L"rtl") ? ReadingOrder::rightToLeft : ReadingOrder::leftToRight;
        break;
    case Property::face:
        if (std::wstring face = firstFace(value); !face.empty()) {
            format.faceName = std::move(face);
            // Zero is DEFAULT_PITCH with FF_DONTCARE, so the pitch and family of the old face do
            // not steer the choice of the new one.
            format.pitchAndFamily = 0;
        }
        break;
    case Property::size: applySize(value, format); break;
    case Property::color:
        if (const std::optional<COLORREF> colour = parseColour(value))
            m_colour = *colour;
        break;
    case Property::style: applyStyle(value, format); break;
    default: break;
    }
}

void HtmlWalk::applySize(std::wstring_view value, CSCharFormat& format) const
{
    if (value.empty())
        return;
    if (value.front() == L'+' || value.front() == L'-') {
        if (const std::optional<std::int32_t> steps = leadingInteger(value.substr(1))) {
            // In 64 bits, because INT32_MAX steps times 20 would overflow 32. "+2" on a size of
            // 200 twips gives 240.
            const std::int64_t change = static_cast<std::int64_t>(*steps) * twipsPerPoint;
            const std::int64_t size = value.front() == L'+' ? format.size + change : format.size - change;
            format.size = static_cast<std::int32_t>(std::clamp<std::int64_t>(size, INT32_MIN, INT32_MAX));
        }
        return;
    }
    const std::optional<std::int32_t> level = leadingInteger(value);
    // The length test lets only the bare digit pass: "5" is a level, "5px" and "05" are not.
    if (level && *level >= 1 && *level <= largestSizeLevel && value.size() == std::to_wstring(*level).size())
        format.size = sizeOfLevel(*level, m_baseSize);
}

// Takes the declarations from left to right, so the later of two for the same property wins. Font
// changes collect in the caller's format; a colour takes effect at once.
void HtmlWalk::applyStyle(std::wstring_view style, CSCharFormat& format)
{
    while (!style.empty()) {
        const std::size_t semicolon = style.find(L';');
        const std::wstring_view declaration = style.substr(0, semicolon);
        style = semicolon == std::wstring_view::npos ? std::wstring_view{} : style.substr(semicolon + 1);
        const std::size_t colon = declaration.find(L':');
        // A piece that lacks its colon, name or value ends the reading, and what was set before it
        // stays. A final semicolon does no harm, since the loop ends on the empty rest.
        if (colon == std::wstring_view::npos || colon == 0 || colon + 1 == declaration.size())
            return;
        const std::wstring_view name = declaration.substr(0, colon);
        const std::wstring_view value = declaration.substr(colon + 1);
        const Property property = propertyOf(name);
        if (!isDeclaration(property))
            continue;
        switch (property) {
        case Property::color:
            if (const std::optional<COLORREF> colour = parseColour(value))
                m_colour = *colour;
            break;
        case Property::fontFamily: applyAttribute(Property::face, value, format); break;
        // The number counts as points: "10.5pt" becomes 210 twips.
        case Property::fontSize:
            // A size without a number, such as "large", would give the text a size of nothing: it is ignored.
            if (const std::optional<double> points = leadingNumber(value))
                format.size = static_cast<std::int32_t>(std::min<double>(*points * twipsPerPoint, INT32_MAX));
            break;
        case Property::fontStyle:
            if (equalsNoCase(value, L"normal"))
                format.effects &= ~CSCharFormat::italicBit;
            else if (equalsNoCase(value, L"italic") || equalsNoCase(value, L"oblique"))
                format.effects |= CSCharFormat::italicBit;
            break;
        // "bolder" and "lighter" are fixed weights here, not steps from the parent's. Numbers from
        // 100 to 900 are taken as they stand; other values keep the weight.
        case Property::fontWeight:
            if (equalsNoCase(value, L"normal"))
                format.weight = normalWeight;
            else if (equalsNoCase(value, L"bold"))
                format.weight = boldWeight;
            else if (equalsNoCase(value, L"bolder"))
                format.weight = heaviestWeight;
            else if (equalsNoCase(value, L"lighter"))
                format.weight = 200;
            else if (const std::optional<std::int32_t> weight = leadingInteger(value);
                     weight && *weight >= lightestWeight && *weight <= heaviestWeight)
                format.weight = *weight;
            break;
        default: break;
        }
    }
}

void HtmlWalk::addText(TidyNode node)
{
    // Text kept as it was written, as in "pre", keeps its line ends. No run can show one, so each begins a paragraph,
    // and a blank line between two of them is an empty paragraph.
    const std::wstring text = toWide(m_document.textOf(node), CP_UTF8);
    // For "a", two line ends and "b", the first pass adds "a" to the open paragraph, the second an
    // empty run to a new one, and the third "b" to another.
    for (std::size_t start = 0, line = 0;; ++line) {
        const std::size_t end = text.find_first_of(L"\r\n", start);
        const std::wstring_view piece = std::wstring_view(text).substr(start, end - std::min(end, start));
        if (line > 0)
            m_current = nullptr;
        // A single line end at the very start or end of the text makes no empty paragraph: the
        // first piece and the last are added only if they have characters.
        if (!piece.empty() || (line > 0 && end != std::wstring::npos))
            addRun(piece);
        if (end == std::wstring::npos)
            return;
        // A carriage return with its line feed is one line end, so both are stepped over;
        // otherwise they would yield an extra empty paragraph.
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
}

void HtmlWalk::addRun(std::wstring_view text)
{
    if (!m_current) {
        auto paragraph = std::make_unique<RDParagraph>(&m_report);
        // Settled by the state at the first run: an inline element that changes the alignment
        // later in the paragraph has no effect on it.
        paragraph->style().alignment = m_alignment;
        paragraph->style().readingOrder = m_readingOrder;
        m_current = &m_paragraphs.appendParagraph(std::move(paragraph));
    }
    m_current->appendElement(std::make_unique<RDTextElement>(std::wstring(text), m_font, m_colour));
}

} // namespace

Status interpretHtmlText(RDReportDefinition& report, RDParagraphList& paragraphs, std::wstring_view html,
                         LogicalFont& defaultFont)
{
    // Must precede HtmlWalk, whose constructor dereferences the font manager.
    if (!report.getFontManager())
        return reportError(Status::notSupported);
    const RefPtr<RDParagraphList> held(&paragraphs);
    // Keeps the parser lock until this function returns, so nothing called during the walk may
    // parse HTML on the same thread: the mutex is not recursive.
    const HtmlDocument document(toMultiByte(html, CP_UTF8));
    const TidyNode body = document.findBody();
    if (!body)
        return reportError(Status::memoryFull);
    HtmlWalk(report, paragraphs, document, defaultFont).walk(body, 0);
    return Status::ok;
}

} // namespace zentyr
