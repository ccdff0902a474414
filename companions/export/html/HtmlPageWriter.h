// HtmlPageWriter turns the records of one encapsulated page into an HTML document that looks like the printed page:
// a box of the page's size in which every section background, field, text, line and box stands where the page file
// puts it, in its font, colour and border. The page reader (companions/export/pagefile/EpfPageReader.h) decodes the
// records and hands the writer what they show. Lengths in a page file are twips, and become points.
//
// A page file is untrusted input: every text is escaped, a link is written only where its scheme is harmless, CSS is
// built from numbers and sanitised font names, an index past its table takes the table's defaults, and damage stops
// the page with an error text. Records that the writer does not know are passed over. Pictures go into the page as
// bitmaps in data addresses, so that the page needs no files beside it: a metafile is played into one first.
#pragma once

#include "companions/export/pagefile/EpfBorderGeometry.h"
#include "companions/export/pagefile/EpfPageDrawer.h"
#include "companions/export/pagefile/EpfPageLayout.h"
#include "companions/export/pagefile/EpfPageReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

class HtmlPageWriter final : public EpfPageDrawer
{
public:
    explicit HtmlPageWriter(HtmlPageSettings settings) : m_settings(std::move(settings)) {}

    /// The page as a document of its own. False with the error in errorText() when the page is damaged.
    bool write(std::span<const std::byte> records, std::string& document);
    /// The page alone, as a box of its size that a document of several pages stacks below the one before; `id`
    /// names the box when it is not empty (it must be safe in an attribute). False, with the error in errorText(),
    /// when the page is damaged. A writer may write one page after another: each keeps nothing of the one before
    /// but the room of its texts, and `pageBox` keeps its own.
    bool writePage(std::span<const std::byte> records, std::string& pageBox, std::string_view id = {});
    const std::wstring& errorText() const { return m_error; }
    /// The number that the page's geometry gives it, once the page is written.
    std::uint32_t pageNumber() const { return m_pageNumber; }

    /// The start of a document of pages, through its <body>, with the styles that the pages use; `title` is escaped.
    static std::string documentStart(std::string_view title);
    /// What closes a document of pages.
    static std::string_view documentEnd() { return "</body>\n</html>\n"; }

private:
    using Rect = EpfRect;
    using Font = EpfFont;
    using Border = EpfBorder;
    using TextLine = EpfTextLine;
    using TextPiece = EpfTextPiece;
    using Insets = EpfInsets;
    using PlacedText = EpfPlacedText;
    using ObjectHead = EpfObjectHead;

    // What the page reader hands over.
    void pageSize(const EpfPageGeometry& geometry, const EpfRect& paper) override;
    void sectionBackground(const EpfRect& rect, std::uint32_t colour) override;
    void field(const EpfRect& place, const EpfFieldRecord& field) override;
    void text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) override;
    void piece(const EpfPiece& piece) override;
    /// A grid's backgrounds and lines stand among the objects, in the order of their records, as the printed page
    /// draws a grid: its backgrounds, its cells' objects, then its lines.
    void gridFill(const EpfRect& rect, std::uint32_t colour) override;
    void gridLine(const EpfGridLine& line) override;
    /// A picture object's border, and where its picture goes.
    bool picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture) override;
    /// Records 72 and 106: the picture of an entry that an object placed, as a bitmap file in the page itself; a
    /// metafile is played at the size of its place. Where an entry comes both ways, its bitmap is shown.
    void pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes) override;
    // In-place subreports: the sub-page places its sections and objects within its frame, which clips them.
    bool inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head) override;
    bool beginSubPage(const std::optional<EpfRect>& frame) override;
    void endSubPage() override;

    bool fail(std::wstring text);
    /// Forgets what the page before showed.
    void startPage();
    /// The tables of the page being read.
    const EpfPageLayout& layout() const { return m_page->layout(); }
    void showPicture(EpfPictureKey key, const std::vector<std::byte>& file, bool isBitmap);
    /// The border of an object at `rect`, in twips on the page, written to `out`.
    void writeBorder(const Rect& rect, const Border& border, std::string& out);
    /// The border that an object's record names, open where a page break cuts the object.
    void writeObjectBorder(const Rect& rect, const ObjectHead& head);
    /// Opens the box of an object's content, turned as its format says; `link` wraps it.
    void openContent(const Rect& rect, std::uint16_t rotation, const std::string& toolTip, const std::string& link);
    void closeContent(const std::string& link);
    /// The link of an object: its own hyperlink, or else the drill-down of the section's group.
    std::string linkOf(const std::string& hyperlink) const;
    /// An object format's alignment.
    enum class Alignment : std::int16_t { byValueType = 0, left = 1, centred = 2, right = 3, justified = 4 };
    /// The opening of the box of a field's lines in a font of the page's table, aligned as the field is.
    const std::string& fieldOpening(std::uint16_t fontIndex, const Font& font, Alignment alignment);
    /// By the font's index and the alignment.
    std::vector<std::pair<std::uint32_t, std::string>> m_fieldOpenings;
    /// Whether a font's style draws its underline and strike-out, or leaves them to the runs within.
    enum class Decoration { drawn, none };
    const std::string& fontStyle(const Font& font, Decoration decoration = Decoration::drawn) const;
    static std::string styleOf(const Font& font, Decoration decoration);
    /// The styles of the page's fonts made so far, with their lines drawn and without.
    mutable std::vector<std::pair<Font, std::string>> m_fontStyles[2];
    std::string toolbar(bool top) const;

    HtmlPageSettings m_settings;
    /// What the page or the sub-page being written shows, in the order in which the printed page draws it: the
    /// sections' backgrounds, then the boxes, then the lines, then the sections' objects.
    struct Layers
    {
        std::string backgrounds, boxes, lines;
        std::string joined(const std::string& objects) const { return backgrounds + boxes + lines + objects; }
    };
    Layers m_layers;
    std::string m_body;
    std::wstring m_error;

    /// The reader of the page being written.
    const EpfPageReader* m_page = nullptr;
    /// What the page's own objects are written into, kept while a sub-page is written inside its frame.
    struct PageOrigin
    {
        Layers layers;
        std::string body;
    };
    std::optional<PageOrigin> m_pageOrigin;

    /// Where each picture is shown.
    std::map<EpfPictureKey, Rect> m_picturePlaces;
    /// What the page shows of each entry, written after everything else.
    struct Picture
    {
        std::string html;
        bool isBitmap = false;
    };
    std::map<EpfPictureKey, Picture> m_pictures;
    /// The pictures in the order in which their objects stand, each marked in the page where it is drawn: its data
    /// comes at the end of the page, and a picture shows in the last place that the page gives it.
    std::vector<EpfPictureKey> m_pictureMarks;
    std::map<EpfPictureKey, std::size_t> m_lastPictureMark;
    /// `page` with each picture's mark replaced by its image.
    std::string withPictures(const std::string& page) const;
    double m_width = 0, m_height = 0;
    std::uint32_t m_pageNumber = 0;
};

} // namespace zentyr
