// HtmlPageWriter turns the records of one encapsulated page into an HTML document that looks like the printed page:
// a box of the page's size in which every section background, field, text, line and box stands where the page file
// puts it, in its font, colour and border. Lengths in a page file are twips, and become points.
//
// A page file is untrusted input: every text is escaped, a link is written only where its scheme is harmless, CSS is
// built from numbers and sanitised font names, an index past its table takes the table's defaults, and damage stops
// the page with an error text. Records that the writer does not know are passed over. The sub-pages of in-place
// subreports are passed over too: their frames stay empty.
#pragma once

#include "companions/export/pagefile/EpfReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

/// What the caller asks of the page beyond its records.
struct HtmlPageSettings
{
    /// Where drill-down links, the refresh button and the search box lead; links are left out when it is empty or
    /// not harmless.
    std::string baseAddress;
    /// The group path of the page's view, as "1-2".
    std::string groupPath;
    bool drillDownLinks = false;
    bool toolbarAtTop = false;
    bool toolbarAtBottom = false;
    bool refreshButton = false;
    bool searchBox = false;
};

class HtmlPageWriter
{
public:
    explicit HtmlPageWriter(HtmlPageSettings settings) : m_settings(std::move(settings)) {}

    /// False with the error in errorText() when the page is damaged.
    bool write(std::span<const std::byte> records, std::string& document);
    const std::wstring& errorText() const { return m_error; }

    struct Font
    {
        std::wstring face = L"Arial";
        std::int32_t sizeTwips = 200;
        std::uint32_t effects = 0;
        std::uint32_t weight = 400;
        std::uint32_t colour = 0; ///< 0x00BBGGRR
    };
    struct Border
    {
        std::int16_t lineStyles[4] = {}; ///< left, right, top, bottom
        std::uint32_t colour = 0;
        std::uint32_t background = noColour;
        std::int32_t lineWidth = 20;
    };
    static constexpr std::uint32_t noColour = 0xFFFFFFFF;

private:
    struct Rect
    {
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct ObjectHead
    {
        std::uint8_t flags = 0;
        std::uint16_t format = 0, border = 0, definition = 0;
        std::optional<Rect> place;
    };
    struct ObjectFormat
    {
        std::int16_t alignment = 0;
        std::uint16_t rotation = 0;
    };
    struct TextPiece
    {
        double x = 0;
        std::string text;
        std::uint16_t font = 0;
    };
    struct TextLine
    {
        double baseline = 0;
        std::int16_t alignment = 0;
        double rightIndent = 0;
        std::vector<TextPiece> pieces;
    };
    struct Insets
    {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    struct PlacedText
    {
        ObjectHead head;
        std::uint16_t first = 0, last = 0;
        std::string toolTip, hyperlink;
        double startY = 0;
    };

    bool fail(std::wstring text);
    bool read(const EpfRecord& record);
    ObjectHead readHead(EpfFieldReader& fields) const;
    Rect placeOf(const ObjectHead& head) const;
    void readTextLayout(std::uint16_t tag, EpfFieldReader& fields, std::vector<TextLine>& lines);
    PlacedText readPlacedText(EpfFieldReader& fields) const;

    void writeField(EpfFieldReader& fields);
    void writeTextLines(const PlacedText& text, const std::vector<TextLine>& lines);
    void writePiece(EpfFieldReader& fields, bool box);
    void writeBorder(const Rect& rect, const Border& border, std::uint8_t edges = 0x0F);
    /// Opens the box of an object's content, turned as its format says; `link` wraps it.
    void openContent(const Rect& rect, std::uint16_t rotation, const std::string& toolTip, const std::string& link);
    void closeContent(const std::string& link);
    /// The link of an object: its own hyperlink, or else the drill-down of the section's group.
    std::string linkOf(const std::string& hyperlink) const;
    std::string fontStyle(const Font& font) const;
    std::string toolbar(bool top) const;

    HtmlPageSettings m_settings;
    std::string m_body;
    std::wstring m_error;

    std::vector<Font> m_fonts;
    std::vector<Border> m_borders;
    std::vector<ObjectFormat> m_formats;
    std::vector<Rect> m_definitions;
    std::vector<Insets> m_definitionInsets;
    std::vector<std::uint16_t> m_definitionTags;
    std::vector<std::vector<TextLine>> m_definitionLines;
    std::optional<std::size_t> m_textDefinition;
    std::optional<PlacedText> m_objectText;
    std::vector<TextLine> m_objectLines;
    bool m_skippingObjectText = false;
    /// Within a sub-page of an in-place subreport.
    int m_nestedDepth = 0;
    std::int16_t m_paragraphAlignment = 0;
    double m_paragraphRightIndent = 0;

    /// The group paths of the page, as "1-2", by their index.
    std::vector<std::string> m_groupPaths;
    /// The group path of the section whose objects are being written; empty outside group sections.
    std::string m_sectionGroup;
    Rect m_section;
    double m_left = 0, m_top = 0;
    double m_width = 0, m_height = 0;
    std::uint32_t m_pageNumber = 0;
    bool m_sized = false;
};

} // namespace zentyr
