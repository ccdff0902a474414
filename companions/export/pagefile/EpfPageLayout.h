// EpfPageLayout reads what a page file says about how its page is laid out, as every module that draws pages needs
// it: the tables of fonts, object formats and borders that objects refer to by index; the definition objects with
// their places, insets and, for texts, their lines of runs; the common part of each object's record; and the lines that
// follow a text object whose runs it carries itself. A drawer hands it the records that it does not draw itself.
//
// Definition objects and pictures are numbered within their report definition's group: group 0 is the page's own,
// and each in-place subreport's definition has a group of its own (records 5 to 6) around its nested pages, with its
// definition objects and, at the page's end, its pictures (records 70 to 71). Pictures are therefore found by their
// group and their number.
//
// Lengths are twips. An index past its table gives the table's default, so that a damaged file draws something sane.
#pragma once

#include "companions/export/pagefile/EpfReader.h"
#include "interfaces/EpfRecords.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// Background and font colours meaning none.
inline constexpr std::uint32_t epfNoColour = 0xFFFFFFFF;

/// A picture of the page: its report definition's group and its number there.
struct EpfPictureKey
{
    std::uint16_t group = 0;
    std::uint16_t entry = 0;

    auto operator<=>(const EpfPictureKey&) const = default;
};

/// Record 13.
struct EpfFont
{
    static constexpr std::uint32_t italic = 2;
    static constexpr std::uint32_t underline = 4;
    static constexpr std::uint32_t strikeOut = 8;

    std::wstring face = L"Arial";
    std::int32_t sizeTwips = 200;
    std::uint32_t effects = 0;
    std::uint32_t weight = 400;
    std::uint32_t colour = 0; ///< 0x00BBGGRR
};

/// Record 15. A record that ends before its fill style (as a writer of fewer fields leaves it) keeps the defaults of
/// the rest.
struct EpfBorder
{
    std::int16_t lineStyles[4] = {}; ///< left, right, top, bottom
    bool dropShadow = false;
    /// The lines keep a gap of their own width (20 twips at least) from the object's edges.
    bool gapOn = false;
    std::uint32_t colour = 0;
    std::uint32_t background = epfNoColour;
    std::int32_t lineWidth = 20;
    std::int16_t fillStyle = 1; ///< 0 none; any other fills the background
    std::int16_t placement = 0; ///< EpfBorderPlacement
    /// The ellipse that rounds a box's corners, in twips.
    std::int32_t cornerWidth = 0, cornerHeight = 0;
};

/// Record 87: the style and colour of grid lines, which their records 88 name by their place in the page's table.
struct EpfGridLineStyle
{
    std::int16_t style = 1; ///< EpfLineStyle: single, dashed or dotted; any other draws single
    std::uint32_t colour = 0;
};

/// A grid's line (record 88), on the paper: a hairline from (x1, y1) to (x2, y2) when the two ends share a side, else
/// the rectangle between them, which the line fills.
struct EpfGridLine
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EpfGridLineStyle style;

    bool isHairline() const { return x1 == x2 || y1 == y2; }
};

/// Record 14, as far as drawing goes.
struct EpfObjectFormat
{
    std::int16_t alignment = 0;
    std::uint16_t rotation = 0;
    /// Where a page break cuts the object, its border stays open there.
    bool splitBorder = false;
};

struct EpfRect
{
    double x = 0, y = 0, width = 0, height = 0;
};

/// The space between an object's edges and its text.
struct EpfInsets
{
    double left = 0, top = 0, right = 0, bottom = 0;
};

/// The common part of an object's record.
struct EpfObjectHead
{
    std::uint8_t flags = 0; ///< EpfObjectFlag bits
    std::uint16_t format = 0, border = 0, definition = 0;
    std::optional<EpfRect> place; ///< within its section; only when it differs from the definition's
};

/// A run of a text line, from where its segment starts: its characters in one font.
struct EpfTextPiece
{
    double x = 0;
    std::string text; ///< UTF-8
    std::uint16_t font = 0;
    bool followsPrevious = false; ///< a run in another font that goes on where the piece before it ends
    /// The width in twips of each character's cell, in which the character stands centred; 0 where the characters
    /// take their own widths.
    std::int32_t characterSpacing = 0;
};

/// The characters of a UTF-8 text, each with the combining marks that follow it: what a character spacing gives a
/// cell each.
std::vector<std::string_view> epfClustersOf(std::string_view text);

/// One line of a text; its baseline is measured from the top of the text. Its pieces stand where a left-aligned line
/// puts them: the paragraph's alignment moves them by the room that the line leaves.
struct EpfTextLine
{
    double baseline = 0;
    double ascent = 0; ///< how far the line reaches above its baseline
    std::int16_t alignment = 0;
    double rightIndent = 0;
    std::vector<EpfTextPiece> pieces;
    bool endsParagraph = false; ///< the last line of its paragraph, or of the lines that the page has of its text
};

/// The beginning of record 46: where a section stands on the page, and its kind.
struct EpfSectionPlace
{
    EpfRect rect;
    std::uint32_t background = epfNoColour;
    std::uint8_t flags = 0; ///< EpfSectionFlag bits
    /// A group header or footer's group path, by its index in the page's table of paths.
    std::optional<std::uint16_t> groupPath;
};

/// A field's own record (48, or 49 for a field whose lines are its own).
struct EpfFieldRecord
{
    EpfObjectHead head;
    std::uint16_t font = 0;
    std::uint8_t fieldFlags = 0; ///< EpfFieldFlag bits
    /// Only a visible field's lines, tool tip and hyperlink are read.
    std::vector<std::string> lines;
    std::string toolTip;
    std::string hyperlink;
};

/// The beginning of a picture object's record (64, 69): its common part and the picture entry that it shows.
struct EpfPictureObject
{
    EpfObjectHead head;
    std::optional<std::uint16_t> entry; ///< none when the object shows no picture
};

/// A text object on the page: the lines `first` to `last` (from 1) of its text, from `startY` down.
struct EpfPlacedText
{
    EpfObjectHead head;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::string toolTip;
    std::string hyperlink;
    double startY = 0;
};

/// Reads a page's records in order up to its end, handing each to `read`, which answers false to stop. False, with the
/// reason in `error` unless `read` stopped, when the records are damaged.
bool readPageRecords(std::span<const std::byte> records, const std::function<bool(const EpfRecord&)>& read,
                     std::wstring& error);

/// Whether an object's record is of the page's form or of a grid's cells and headings (records 58, 59 and 61), which
/// carry the object's row and column in the grid.
enum class EpfObjectForm { page, grid };

class EpfPageLayout
{
public:
    /// Takes a record of the tables or of a text's lines; false for any other, which is left unread.
    bool read(std::uint16_t tag, EpfFieldReader& fields);

    static EpfObjectHead readHead(EpfFieldReader& fields);
    static EpfPlacedText readPlacedText(EpfFieldReader& fields, EpfObjectForm form = EpfObjectForm::page);
    /// Record 9 up to its page number.
    static EpfPageGeometry readGeometry(EpfFieldReader& fields);
    /// The paper's size: the printable area and the margins around it.
    static EpfRect paperOf(const EpfPageGeometry& geometry);
    static EpfSectionPlace readSection(EpfFieldReader& fields);
    /// Reads a field's record into `field`, whose lines' storage serves again: a page holds many fields.
    static void readField(EpfFieldReader& fields, EpfObjectForm form, EpfFieldRecord& field);
    static EpfPictureObject readPictureObject(EpfFieldReader& fields);

    /// Where an object stands on the paper: its place, or its definition's, in its section on a page whose printable
    /// area starts at (left, top).
    EpfRect placeOf(const EpfObjectHead& head, double left, double top, const EpfRect& section) const;

    /// For a record 49: a text, or a string field with runs, whose lines follow it is read and kept until
    /// endObjectText (true). For any other object nothing is read (false), and the lines that follow are passed over.
    bool beginObjectText(EpfFieldReader& fields, EpfObjectForm form = EpfObjectForm::page);
    /// For a record 50 or 60: the text begun last, with its lines, numbered from 1 as its records come; none when the
    /// lines were passed over.
    std::optional<EpfPlacedText> endObjectText(std::vector<EpfTextLine>& lines);
    /// Record 96: the lines of an on-demand subreport's caption follow, and the object's own record (80) after them.
    void beginCaption(EpfFieldReader& fields);
    /// Record 80: the caption begun last, as a text whose lines are all that the page has of it, with the object's
    /// place, tool tip and hyperlink; none when no caption was begun.
    std::optional<EpfPlacedText> endCaption(EpfFieldReader& fields, std::vector<EpfTextLine>& lines);

    /// The picture that a picture object's entry names: in the group of the definition being drawn.
    EpfPictureKey pictureOfObject(std::uint16_t entry) const { return {m_definitionGroup, entry}; }
    /// The group of the pictures that records 72 and 106 carry: the one that the last record 70 began.
    std::uint16_t pictureGroup() const { return m_pictureGroup; }

    const EpfFont& font(std::uint16_t index) const;
    /// How many fonts the page's table has; font() gives the table's default at any index from there on.
    std::size_t fontCount() const { return m_fonts.size(); }
    const EpfBorder* border(std::uint16_t index) const;
    /// A single black line past the table's end.
    const EpfGridLineStyle& gridLineStyle(std::uint16_t index) const;
    const EpfObjectFormat& format(std::uint16_t index) const;
    /// The definition's place within its section.
    EpfRect definitionPlace(std::uint16_t index) const;
    EpfInsets definitionInsets(std::uint16_t index) const;
    /// The lines of a text's definition; none for other objects.
    const std::vector<EpfTextLine>* definitionLines(std::uint16_t index) const;

private:
    struct Definition
    {
        std::uint16_t tag = 0;
        EpfRect place;
        EpfInsets insets;
        std::vector<EpfTextLine> lines;
    };

    void readTextLayout(std::uint16_t tag, EpfFieldReader& fields, std::vector<EpfTextLine>& lines);
    void readDefinition(std::uint16_t tag, EpfFieldReader& fields);
    /// The definition objects of the group being read.
    std::vector<Definition>& definitions() { return m_definitions[m_definitionGroup]; }
    const Definition* definitionAt(std::uint16_t index) const;

    std::vector<EpfFont> m_fonts;
    std::vector<EpfBorder> m_borders;
    std::vector<EpfObjectFormat> m_formats;
    std::vector<EpfGridLineStyle> m_gridLineStyles;
    /// By group. Only as many groups as a page has in-place subreports with definitions of their own are kept.
    std::vector<std::vector<Definition>> m_definitions{1};
    std::uint16_t m_definitionGroup = 0;
    std::uint16_t m_pictureGroup = 0;
    /// The definition whose lines are being read, if any.
    std::optional<std::size_t> m_textDefinition;
    /// A text object whose own lines are being read, up to the end of its text.
    std::optional<EpfPlacedText> m_objectText;
    std::vector<EpfTextLine> m_objectLines;
    /// An object whose lines follow it but are not a text's: they are passed over.
    bool m_skippingObjectText = false;
    /// Where the first line of the caption being read stands in the caption's text.
    double m_captionTop = 0;
    /// Of the paragraph whose lines are being read.
    std::int16_t m_paragraphAlignment = 0;
    double m_paragraphRightIndent = 0;
};

} // namespace zentyr
