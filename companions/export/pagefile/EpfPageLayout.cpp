#include "companions/export/pagefile/EpfPageLayout.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace zentyr {
namespace {

// Tags of the definition objects, whose records begin with their place in their section.
constexpr std::uint16_t definitionTags[] = {26, 27, 28, 38, 39, 40, 41, 42, 43, 44, 45, 78, 84};

// A text object's definition is followed by the records of its lines, up to its end; a line's runs follow the
// segment that places them.
constexpr std::uint16_t textSegmentTag = 95;

constexpr std::uint16_t tagOf(EpfTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

bool isTextDefinition(std::uint16_t tag)
{
    return tag == tagOf(EpfTag::textDefinitionObject) || tag == tagOf(EpfTag::formattedTextDefinitionObject);
}

template <class Item>
const Item& entryOr(const std::vector<Item>& table, std::uint16_t index)
{
    static const Item fallback{};
    return index < table.size() ? table[index] : fallback;
}

EpfFont readFont(EpfFieldReader& fields)
{
    EpfFont font;
    fields.dword(); // what the character format holds
    font.face = fields.string();
    fields.string();
    fields.byte();
    fields.byte();
    fields.dword();
    font.sizeTwips = fields.compactLong();
    fields.compactLong();
    font.effects = fields.dword();
    font.weight = fields.dword();
    font.colour = fields.dword();
    if (font.face.empty())
        font.face = EpfFont{}.face;
    if (font.sizeTwips <= 0)
        font.sizeTwips = EpfFont{}.sizeTwips;
    return font;
}

// Bits of record 15's flags.
constexpr std::uint8_t dropShadowFlag = 0x04;
constexpr std::uint8_t gapOnFlag = 0x08;

EpfBorder readBorder(EpfFieldReader& fields)
{
    EpfBorder border;
    for (std::int16_t& style : border.lineStyles)
        style = fields.compactShort();
    const std::uint8_t flags = fields.byte();
    border.dropShadow = (flags & dropShadowFlag) != 0;
    border.gapOn = (flags & gapOnFlag) != 0;
    border.colour = fields.dword();
    border.background = fields.dword();
    border.lineWidth = fields.compactLong();
    if (fields.remaining() == 0)
        return border;
    border.fillStyle = fields.compactShort();
    border.placement = fields.compactShort();
    // The widths that follow are the line width's, which the drawers derive themselves.
    constexpr int derivedWidths = 5;
    for (int width = 0; width < derivedWidths; ++width)
        fields.compactLong();
    border.cornerWidth = fields.compactLong();
    border.cornerHeight = fields.compactLong();
    return border;
}

EpfRect readRect(EpfFieldReader& fields)
{
    EpfRect rect;
    rect.x = fields.compactLong();
    rect.y = fields.compactLong();
    rect.width = fields.compactLong();
    rect.height = fields.compactLong();
    return rect;
}

/// A page's groups of definitions: its own and one for each of its in-place subreports, at most one a sub-page.
constexpr std::uint16_t maxDefinitionGroups = 0x7FFF;

} // namespace

bool EpfPageLayout::read(std::uint16_t tag, EpfFieldReader& fields)
{
    switch (static_cast<EpfTag>(tag)) {
    case EpfTag::fontColour: m_fonts.push_back(readFont(fields)); return true;
    case EpfTag::objectFormat: {
        constexpr std::uint8_t splitBorderFlag = 0x02;
        EpfObjectFormat format;
        format.splitBorder = (fields.byte() & splitBorderFlag) != 0;
        format.alignment = fields.compactShort();
        format.rotation = fields.compactWord();
        m_formats.push_back(format);
        return true;
    }
    case EpfTag::border: m_borders.push_back(readBorder(fields)); return true;
    case EpfTag::gridLineStyle: {
        EpfGridLineStyle style;
        style.style = fields.compactShort();
        style.colour = fields.dword();
        m_gridLineStyles.push_back(style);
        return true;
    }
    case EpfTag::startOfSubreport: {
        // A group number past what a page can have is taken for the page's own.
        const std::uint16_t group = fields.compactWord();
        m_definitionGroup = group < maxDefinitionGroups ? group : 0;
        if (m_definitionGroup >= m_definitions.size())
            m_definitions.resize(m_definitionGroup + 1);
        definitions().clear();
        m_textDefinition.reset();
        return true;
    }
    case EpfTag::endOfSubreport:
        m_definitionGroup = 0;
        m_textDefinition.reset();
        return true;
    case EpfTag::startOfPictures: {
        const std::uint16_t group = fields.compactWord();
        m_pictureGroup = group < maxDefinitionGroups ? group : 0;
        return true;
    }
    default: break;
    }
    if (m_objectText) {
        readTextLayout(tag, fields, m_objectLines);
        return true;
    }
    if (m_skippingObjectText)
        return true;
    if (m_textDefinition && *m_textDefinition < definitions().size()) {
        readTextLayout(tag, fields, definitions()[*m_textDefinition].lines);
        return true;
    }
    if (std::ranges::find(definitionTags, tag) == std::end(definitionTags))
        return false;
    readDefinition(tag, fields);
    return true;
}

void EpfPageLayout::readDefinition(std::uint16_t tag, EpfFieldReader& fields)
{
    Definition definition;
    definition.tag = tag;
    definition.place = readRect(fields);
    // A text's insets follow its place; the records of other objects go on differently.
    if (isTextDefinition(tag)) {
        EpfFieldReader rest = fields;
        const EpfInsets read{static_cast<double>(rest.compactLong()), static_cast<double>(rest.compactLong()),
                             static_cast<double>(rest.compactLong()), static_cast<double>(rest.compactLong())};
        if (!rest.failed())
            definition.insets = read;
    }
    definitions().push_back(std::move(definition));
    if (tag == tagOf(EpfTag::textDefinitionObject))
        m_textDefinition = definitions().size() - 1;
}

void EpfPageLayout::readTextLayout(std::uint16_t tag, EpfFieldReader& fields, std::vector<EpfTextLine>& lines)
{
    if (tag == textSegmentTag) {
        if (!lines.empty()) {
            fields.compactWord(); // the kind of stop that ends it
            EpfTextPiece piece;
            piece.x = fields.compactLong();
            lines.back().pieces.push_back(piece);
        }
        return;
    }
    switch (static_cast<EpfTag>(tag)) {
    case EpfTag::endOfText:
        if (!lines.empty())
            lines.back().endsParagraph = true;
        m_textDefinition.reset();
        break;
    case EpfTag::textParagraph:
        if (!lines.empty())
            lines.back().endsParagraph = true;
        // The left indents are in the pieces' places already.
        m_paragraphAlignment = fields.compactShort();
        fields.compactLong();
        fields.compactLong();
        m_paragraphRightIndent = fields.compactLong();
        break;
    case EpfTag::textLine: {
        EpfTextLine line;
        line.baseline = fields.compactLong();
        line.ascent = fields.compactLong();
        line.alignment = m_paragraphAlignment;
        line.rightIndent = m_paragraphRightIndent;
        lines.push_back(line);
        break;
    }
    case EpfTag::textRun:
        if (!lines.empty()) {
            const std::uint16_t font = fields.compactWord();
            std::string text = fields.utf8String();
            const std::int32_t spacing = std::max(fields.compactLong(), std::int32_t{0});
            std::vector<EpfTextPiece>& pieces = lines.back().pieces;
            if (pieces.empty())
                pieces.emplace_back();
            EpfTextPiece& last = pieces.back();
            if (last.text.empty())
                last.font = font, last.characterSpacing = spacing;
            if (last.font == font && last.characterSpacing == spacing)
                last.text += text;
            else
                pieces.push_back(
                    {.text = std::move(text), .font = font, .followsPrevious = true, .characterSpacing = spacing});
        }
        break;
    default: break; // tab stops and line ends say nothing that the drawing needs
    }
}

EpfObjectHead EpfPageLayout::readHead(EpfFieldReader& fields)
{
    EpfObjectHead head;
    head.flags = fields.byte();
    head.format = fields.compactWord();
    head.border = fields.compactWord();
    head.definition = fields.compactWord();
    if (head.flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers))
        head.place = readRect(fields);
    return head;
}

namespace {

// The row and column in the grid of an object of a grid's cell or heading: the page draws by its place alone.
void skipGridPlace(EpfFieldReader& fields)
{
    fields.compactWord();
    fields.compactWord();
}

} // namespace

EpfPlacedText EpfPageLayout::readPlacedText(EpfFieldReader& fields, EpfObjectForm form)
{
    EpfPlacedText text;
    text.head = readHead(fields);
    text.first = fields.compactWord();
    text.last = fields.compactWord();
    if (form == EpfObjectForm::grid)
        skipGridPlace(fields);
    text.toolTip = fields.utf8String();
    text.hyperlink = fields.utf8String();
    text.startY = fields.compactLong();
    return text;
}

EpfPageGeometry EpfPageLayout::readGeometry(EpfFieldReader& fields)
{
    EpfPageGeometry geometry;
    geometry.contentWidth = fields.compactLong();
    geometry.printableHeight = fields.compactLong();
    geometry.leftMargin = fields.compactLong();
    geometry.topMargin = fields.compactLong();
    geometry.rightMargin = fields.compactLong();
    geometry.bottomMargin = fields.compactLong();
    geometry.pageNumber = fields.compactDWord();
    // The page's counts and its printable size follow in the page files that carry them.
    if (fields.remaining() == 0)
        return geometry;
    geometry.lastPageSoFar = fields.compactDWord();
    geometry.flags = fields.byte();
    geometry.inPlaceSubreports = fields.compactWord();
    geometry.printableWidth = fields.compactLong();
    geometry.printableHeightAgain = fields.compactLong();
    return geometry;
}

EpfRect EpfPageLayout::paperOf(const EpfPageGeometry& geometry)
{
    return {0, 0, static_cast<double>(geometry.contentWidth) + geometry.leftMargin + geometry.rightMargin,
            static_cast<double>(geometry.printableHeight) + geometry.topMargin + geometry.bottomMargin};
}

EpfSectionPlace EpfPageLayout::readSection(EpfFieldReader& fields)
{
    EpfSectionPlace section;
    section.rect = readRect(fields);
    section.background = fields.dword();
    section.flags = fields.byte();
    // A group's header and footer name their group path next.
    constexpr std::uint8_t kindMask = 0x7F;
    const std::uint8_t kind = section.flags & kindMask;
    if (kind == static_cast<std::uint8_t>(EpfSectionFlag::groupHeader) ||
        kind == static_cast<std::uint8_t>(EpfSectionFlag::groupFooter))
        section.groupPath = static_cast<std::uint16_t>(fields.compactShort());
    return section;
}

void EpfPageLayout::readField(EpfFieldReader& fields, EpfObjectForm form, EpfFieldRecord& field)
{
    constexpr std::size_t numberPieces = 10;
    field.toolTip.clear();
    field.hyperlink.clear();
    field.head = readHead(fields);
    fields.compactShort(); // the field format: the text comes formatted
    field.font = fields.compactWord();
    const std::uint16_t lineCount = fields.word();
    field.fieldFlags = fields.byte();
    // A visible number also carries the pieces of its formatted value before its lines.
    if (field.fieldFlags & static_cast<std::uint8_t>(EpfFieldFlag::numeric))
        fields.skipStrings(numberPieces);
    // The lines already held keep their storage for the lines that replace them.
    std::size_t lines = 0;
    if (field.head.flags & static_cast<std::uint8_t>(EpfObjectFlag::visible)) {
        for (; lines < lineCount && !fields.failed(); ++lines) {
            const std::string_view line = fields.stringBytes();
            if (lines < field.lines.size())
                field.lines[lines].assign(line);
            else
                field.lines.emplace_back(line);
        }
    }
    field.lines.resize(lines);
    if (!(field.head.flags & static_cast<std::uint8_t>(EpfObjectFlag::visible)))
        return;
    if (form == EpfObjectForm::grid)
        skipGridPlace(fields);
    // A field whose lines follow as records of their own ends here.
    if (fields.remaining() > 0) {
        // Most fields have neither, and the cleared strings stay so.
        if (const std::string_view toolTip = fields.stringBytes(); !toolTip.empty())
            field.toolTip.assign(toolTip);
        if (const std::string_view hyperlink = fields.stringBytes(); !hyperlink.empty())
            field.hyperlink.assign(hyperlink);
    }
}

EpfPictureObject EpfPageLayout::readPictureObject(EpfFieldReader& fields)
{
    constexpr std::int16_t noPictureEntry = 32767;
    EpfPictureObject picture;
    picture.head = readHead(fields);
    const std::int16_t entry = fields.compactShort();
    if (entry >= 0 && entry != noPictureEntry)
        picture.entry = static_cast<std::uint16_t>(entry);
    return picture;
}

EpfRect EpfPageLayout::placeOf(const EpfObjectHead& head, double left, double top, const EpfRect& section) const
{
    // An object's place is kept relative to its section; where it is the definition's, the record leaves it out.
    EpfRect place = head.place ? *head.place : definitionPlace(head.definition);
    place.x += left + section.x;
    place.y += top + section.y;
    return place;
}

bool readPageRecords(std::span<const std::byte> records, const std::function<bool(const EpfRecord&)>& read,
                     std::wstring& error)
{
    EpfRecordReader reader(records);
    EpfRecord record;
    bool ended = false;
    while (!ended && reader.next(record)) {
        ended = record.tag == tagOf(EpfTag::endOfPage);
        if (!read(record))
            return false;
    }
    if (reader.failed()) {
        error = L"The page file is damaged at byte " + std::to_wstring(reader.position()) + L".";
        return false;
    }
    return true;
}

bool EpfPageLayout::beginObjectText(EpfFieldReader& fields, EpfObjectForm form)
{
    // The record of a text object, or of a string field whose lines follow it with their runs, each in its own font
    // and colour; any other object's lines are its own.
    const std::uint16_t definition = [&] {
        EpfFieldReader peek = fields;
        return readHead(peek).definition;
    }();
    const Definition* found = definitionAt(definition);
    const std::uint16_t kind = found ? found->tag : 0;
    m_objectLines.clear();
    if (isTextDefinition(kind) || kind == tagOf(EpfTag::fieldDefinitionObject)) {
        m_objectText = readPlacedText(fields, form);
        return true;
    }
    m_skippingObjectText = true;
    return false;
}

void EpfPageLayout::beginCaption(EpfFieldReader& fields)
{
    fields.compactShort(); // the object's definition, which its own record names too
    m_captionTop = fields.compactLong();
    m_objectLines.clear();
    m_objectText = EpfPlacedText{};
    m_skippingObjectText = false;
}

std::optional<EpfPlacedText> EpfPageLayout::endCaption(EpfFieldReader& fields, std::vector<EpfTextLine>& lines)
{
    std::optional<EpfPlacedText> text = endObjectText(lines);
    if (!text)
        return std::nullopt;
    text->head = readHead(fields);
    fields.compactShort(); // the caption's font: each run names its own
    fields.utf8String();   // the caption, which its lines hold
    fields.utf8String();   // the text of the subreport's tab in a viewer
    text->toolTip = fields.utf8String();
    text->hyperlink = fields.utf8String();
    text->first = 1;
    text->last =
        static_cast<std::uint16_t>(std::min<std::size_t>(lines.size(), std::numeric_limits<std::uint16_t>::max()));
    text->startY = m_captionTop;
    return text;
}

std::optional<EpfPlacedText> EpfPageLayout::endObjectText(std::vector<EpfTextLine>& lines)
{
    std::optional<EpfPlacedText> text = std::move(m_objectText);
    if (!m_objectLines.empty())
        m_objectLines.back().endsParagraph = true;
    lines = std::move(m_objectLines);
    // The records carry only the lines that this page shows. A text of a grid's cell or heading that goes on from the
    // page before numbers them in the whole text; the first of them is the first record.
    if (text && text->first > 1) {
        // Its baselines are measured from the top of the whole text. A cell's text that starts at its second line
        // leaves the start's y at 0, so the top of its first line shown is taken from that line.
        if (text->startY == 0 && !lines.empty())
            text->startY = lines.front().baseline - lines.front().ascent;
        text->last = static_cast<std::uint16_t>(text->last - text->first + 1);
        text->first = 1;
    }
    m_objectText.reset();
    m_objectLines.clear();
    m_skippingObjectText = false;
    return text;
}

const EpfFont& EpfPageLayout::font(std::uint16_t index) const
{
    return entryOr(m_fonts, index);
}

const EpfBorder* EpfPageLayout::border(std::uint16_t index) const
{
    return index < m_borders.size() ? &m_borders[index] : nullptr;
}

const EpfGridLineStyle& EpfPageLayout::gridLineStyle(std::uint16_t index) const
{
    static const EpfGridLineStyle single;
    return index < m_gridLineStyles.size() ? m_gridLineStyles[index] : single;
}

const EpfObjectFormat& EpfPageLayout::format(std::uint16_t index) const
{
    return entryOr(m_formats, index);
}

const EpfPageLayout::Definition* EpfPageLayout::definitionAt(std::uint16_t index) const
{
    const std::vector<Definition>& group = m_definitions[m_definitionGroup];
    return index < group.size() ? &group[index] : nullptr;
}

EpfRect EpfPageLayout::definitionPlace(std::uint16_t index) const
{
    const Definition* definition = definitionAt(index);
    return definition ? definition->place : EpfRect{};
}

EpfInsets EpfPageLayout::definitionInsets(std::uint16_t index) const
{
    const Definition* definition = definitionAt(index);
    return definition ? definition->insets : EpfInsets{};
}

const std::vector<EpfTextLine>* EpfPageLayout::definitionLines(std::uint16_t index) const
{
    const Definition* definition = definitionAt(index);
    return definition ? &definition->lines : nullptr;
}

namespace {

/// Whether a character joins the one before it in one cluster: a combining mark.
bool isCombining(char32_t character)
{
    return (character >= 0x0300 && character <= 0x036F) || (character >= 0x1AB0 && character <= 0x1AFF) ||
           (character >= 0x20D0 && character <= 0x20FF) || (character >= 0xFE20 && character <= 0xFE2F);
}

} // namespace

std::vector<std::string_view> epfClustersOf(std::string_view text)
{
    std::vector<std::string_view> clusters;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length && at + next < text.size(); ++next)
            character = character << 6 | (static_cast<unsigned char>(text[at + next]) & 0x3F);
        if (at > start && !isCombining(character)) {
            clusters.push_back(text.substr(start, at - start));
            start = at;
        }
        at += length;
    }
    if (start < text.size())
        clusters.push_back(text.substr(start));
    return clusters;
}

} // namespace zentyr
