// What the page translator writes of pages with subreports and pictures, from records encoded by hand.
#include "companions/export/html/HtmlPageWriter.h"
#include "companions/export/pagefile/EpfBitmap.h"
#include "interfaces/EpfRecords.h"
#include "tests/harness/EpfGridPage.h"
#include "tests/harness/EpfTestPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// A record with a two-byte length and big-endian fields; `text` ends a string with its zero.
class Records
{
public:
    Records& add(EpfTag tag, const std::vector<std::vector<std::uint8_t>>& fields = {})
    {
        std::vector<std::uint8_t> body;
        for (const auto& field : fields)
            body.insert(body.end(), field.begin(), field.end());
        const auto number = static_cast<std::uint16_t>(tag);
        const std::uint16_t head = static_cast<std::uint16_t>((body.empty() ? 0 : 2) << 14 | number);
        bytes.push_back(static_cast<std::byte>(head >> 8));
        bytes.push_back(static_cast<std::byte>(head));
        if (!body.empty()) {
            bytes.push_back(static_cast<std::byte>(body.size() >> 8));
            bytes.push_back(static_cast<std::byte>(body.size()));
        }
        for (const std::uint8_t byte : body)
            bytes.push_back(static_cast<std::byte>(byte));
        return *this;
    }

    static std::vector<std::uint8_t> small(std::uint8_t value) { return {value}; }
    /// A compact long below 0x8000.
    static std::vector<std::uint8_t> length(std::uint16_t value)
    {
        return {std::uint8_t(value >> 8), std::uint8_t(value)};
    }
    static std::vector<std::uint8_t> dword(std::uint32_t value)
    {
        return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
    }
    static std::vector<std::uint8_t> text(std::string_view value)
    {
        std::vector<std::uint8_t> out(value.begin(), value.end());
        out.push_back(0);
        return out;
    }

    std::vector<std::byte> bytes;
};

using R = Records;

TEST(HtmlPageWriter, WritesASubPageInsideItsSubreportsFrameAndLeavesAnUnplacedOneOut)
{
    constexpr std::uint8_t shown = 0x08, placed = 0x04 | shown, detail = 0x40;
    const auto section = [](std::uint16_t top) {
        return std::vector<std::vector<std::uint8_t>>{R::length(0),   R::length(top),       R::length(6000),
                                                      R::length(600), R::dword(0xFFFFFFFF), R::small(detail)};
    };
    const auto field = [](std::string_view line) {
        return std::vector<std::vector<std::uint8_t>>{R::small(placed), R::small(0),    R::small(0),     R::small(0),
                                                      R::length(100),   R::length(100), R::length(3000), R::length(300),
                                                      R::small(0),      R::small(0),    R::length(1),    R::small(0),
                                                      R::text(line),    R::text(""),    R::text("")};
    };
    const auto subreport = [](std::uint8_t flags, std::uint8_t index) {
        return std::vector<std::vector<std::uint8_t>>{R::small(flags | 0x04),
                                                      R::small(0),
                                                      R::small(0),
                                                      R::small(0),
                                                      R::length(1000),
                                                      R::length(500),
                                                      R::length(4000),
                                                      R::length(1200),
                                                      R::small(0),
                                                      R::small(index),
                                                      R::text(""),
                                                      R::text(""),
                                                      R::text("")};
    };
    Records page;
    page.add(EpfTag::startOfPage)
        .add(EpfTag::pageGeometry, {R::length(10800), R::length(15120), R::length(720), R::length(360), R::length(720),
                                    R::length(360), R::length(1)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::inPlaceSubreport, subreport(shown, 0))
        .add(EpfTag::inPlaceSubreport, subreport(0, 1))
        .add(EpfTag::endOfSection)
        .add(EpfTag::startOfNestedPage, {R::small(0)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::field, field("Widget & <Co>"))
        .add(EpfTag::endOfSection)
        .add(EpfTag::endOfNestedPage)
        .add(EpfTag::startOfNestedPage, {R::small(1)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::field, field("Hidden"))
        .add(EpfTag::endOfSection)
        .add(EpfTag::endOfNestedPage)
        .add(EpfTag::endOfPage);

    HtmlPageWriter writer({});
    std::string html;
    ASSERT_TRUE(writer.write(page.bytes, html)) << std::string(writer.errorText().begin(), writer.errorText().end());
    // The frame stands where the page puts its object: the printable area's corner (720, 360) and the object's place.
    const std::string frame = "<div class=\"zt-box\" style=\"left:86.00pt;top:43.00pt;width:200.00pt;height:60.00pt;"
                              "overflow:hidden\">\n";
    const std::size_t opened = html.find(frame);
    ASSERT_NE(opened, std::string::npos) << html;
    const std::size_t widget = html.find("Widget &amp; &lt;Co&gt;");
    ASSERT_NE(widget, std::string::npos) << html;
    EXPECT_GT(widget, opened);
    EXPECT_LT(widget, html.find("</div>\n</div>\n</body>")) << "inside the frame";
    EXPECT_NE(html.find("left:5.00pt;top:5.00pt;width:150.00pt"), std::string::npos)
        << "placed from the frame's corner";
    EXPECT_EQ(html.find("Hidden"), std::string::npos) << "the sub-page of a subreport that is not shown";
}

std::string writtenPage(const std::vector<std::uint8_t>& page)
{
    HtmlPageWriter writer({});
    std::string html;
    const std::span bytes(reinterpret_cast<const std::byte*>(page.data()), page.size());
    EXPECT_TRUE(writer.write(bytes, html)) << std::string(writer.errorText().begin(), writer.errorText().end());
    return html;
}

// An export writes every page with one writer: each page must come out as a writer of its own would write it, whatever
// pages, damaged ones too, came before it.
TEST(HtmlPageWriter, AWriterOfManyPagesWritesEachAsAFreshOneWould)
{
    // A field in the first font of the page's table, which is another on each of these pages.
    const auto fieldPage = [](std::int32_t fontSize, std::uint32_t colour) {
        PageBytes page;
        page.marker(EpfTag::startOfPage)
            .record(EpfTag::objectFormat, objectFormat(0, 0))
            .record(EpfTag::fontColour, font("Arial", fontSize, 400, colour))
            .record(EpfTag::border, border(0, black, none))
            .marker(EpfTag::endOfPageHead)
            .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                           P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
            .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(2000), P::dword(none), P::byte(0x40)})
            .record(EpfTag::field,
                    {P::byte(0x0C), P::cW(0), P::cW(0), P::cW(0), P::cL(100), P::cL(100), P::cL(3000), P::cL(300),
                     P::cW(0), P::cW(0), P::word(1), P::byte(0), P::text("Widget"), P::text(""), P::text("")})
            .endSectionAndPage();
        return page.bytes;
    };
    std::vector<std::uint8_t> damaged = captionPage();
    damaged.resize(damaged.size() / 2);
    const std::vector<std::vector<std::uint8_t>> pages = {picturePage(),
                                                          fieldPage(200, black),
                                                          layeredPage(navy, paleYellow),
                                                          gridPage(),
                                                          damaged,
                                                          fieldPage(300, navy),
                                                          captionPage(300),
                                                          subreportPicturePage(),
                                                          picturePage(),
                                                          captionPage(),
                                                          layeredPage(paleYellow, navy)};
    const auto bytesOf = [](const std::vector<std::uint8_t>& page) {
        return std::span(reinterpret_cast<const std::byte*>(page.data()), page.size());
    };
    for (const bool reversed : {false, true}) {
        HtmlPageWriter kept({});
        std::string keptBox = "what the box held before";
        for (std::size_t each = 0; each < pages.size(); ++each) {
            const std::vector<std::uint8_t>& page = pages[reversed ? pages.size() - 1 - each : each];
            HtmlPageWriter fresh({});
            std::string freshBox;
            const bool written = fresh.writePage(bytesOf(page), freshBox, "page-1");
            ASSERT_EQ(kept.writePage(bytesOf(page), keptBox, "page-1"), written) << each;
            EXPECT_EQ(kept.errorText(), fresh.errorText()) << each;
            if (written) {
                EXPECT_EQ(keptBox, freshBox) << each;
                EXPECT_EQ(kept.pageNumber(), fresh.pageNumber()) << each;
            }
        }
    }
}

// Where a border's boxes stand: a field at (2000, 1000) on the printable area (720 twips in, 360 down), 3000 by 600
// twips, with a single line of 20 twips outside it and a gap as wide, and a shadow; a box whose line of 40 lies inside
// it; a line whose border of 40 lies below it; a field at (6000, 1000) whose single line has rounded corners.
TEST(HtmlPageWriter, BordersStandWhereTheirPlacementPutsThem)
{
    constexpr std::int16_t outside = 0, inside = 1, mirrored = 2;
    constexpr std::uint8_t shadow = 0x04, gap = 0x08;
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, placedBorder({1, 1, 1, 1}, gap | shadow, 20, outside, paleYellow))
        .record(EpfTag::border, placedBorder({1, 1, 1, 1}, 0, 40, inside))
        .record(EpfTag::border, placedBorder({0, 0, 1, 0}, 0, 40, mirrored))
        .record(EpfTag::border, placedBorder({1, 1, 1, 1}, 0, 20, outside, none, 400))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::pageBoxes,
                {P::cL(2000), P::cL(3000), P::cL(5000), P::cL(3600), P::cW(0), P::cW(0), P::cW(1), P::byte(3)})
        .record(EpfTag::pageLines, {P::cL(5000), P::cL(5000), P::cL(2000), P::cL(5000), P::cW(0), P::cW(0), P::cW(2)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(14000), P::dword(none), P::byte(4)})
        .record(EpfTag::field,
                {P::byte(0x08 | 0x04), P::cW(0), P::cW(0), P::cW(0), P::cL(2000), P::cL(1000), P::cL(3000), P::cL(600),
                 P::cW(0), P::cW(0), P::word(1), P::byte(0), P::text(""), P::text(""), P::text("")})
        .record(EpfTag::field,
                {P::byte(0x08 | 0x04), P::cW(0), P::cW(3), P::cW(0), P::cL(6000), P::cL(1000), P::cL(3000), P::cL(600),
                 P::cW(0), P::cW(0), P::word(1), P::byte(0), P::text(""), P::text(""), P::text("")})
        .endSectionAndPage();
    const std::string html = writtenPage(page.bytes);
    const std::string_view wanted[] = {
        // The field's background fills the gap, its line stands 20 to 40 twips out, its shadow 60 beyond that.
        "left:135.00pt;top:67.00pt;width:152.00pt;height:32.00pt;background:#ffffcc",
        "left:134.00pt;top:66.00pt;width:154.00pt;height:34.00pt;border-left:solid 1.00pt #000000;"
        "border-right:solid 1.00pt #000000;border-top:solid 1.00pt #000000;border-bottom:solid 1.00pt #000000;",
        "left:288.00pt;top:69.00pt;width:3.00pt;height:34.00pt;background:#000000",
        "left:137.00pt;top:100.00pt;width:154.00pt;height:3.00pt;background:#000000",
        // The box's lines inside its edges.
        "left:136.00pt;top:168.00pt;width:150.00pt;height:30.00pt;border-left:solid 2.00pt #000000;",
        // The line's below it, from its left end, though it was written from its right.
        "left:136.00pt;top:268.00pt;width:150.00pt;height:2.00pt;border-left:none;border-right:none;"
        "border-top:solid 2.00pt #000000;border-bottom:none;",
        // A box with rounded corners: one outline, its corners quarters of the 400 twips' ellipse.
        "left:335.00pt;top:67.00pt;width:152.00pt;height:32.00pt;border-radius:10.00pt / 10.00pt;"
        "border:solid 1.00pt #000000;",
    };
    for (const std::string_view style : wanted)
        EXPECT_NE(html.find(style), std::string::npos) << style << "\n" << html;
}

// A field at (2000, 1000) on the printable area (720 twips in, 360 down) whose background is cross hatched in navy.
// The printed page fills it with the platform's hatched brush, whose tile is drawn here on a bitmap: the page's
// background is that tile in pixels, repeated from the page's corner.
TEST(HtmlPageWriter, AHatchedBackgroundIsThePrintedPagesTileRepeatedFromThePagesCorner)
{
    Fields hatched = placedBorder({0, 0, 0, 0}, 0, 20, 0, navy);
    hatched[8] = P::cW(4); // the fill style: a cross hatch
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, hatched)
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(14000), P::dword(none), P::byte(4)})
        .record(EpfTag::field,
                {P::byte(0x08 | 0x04), P::cW(0), P::cW(0), P::cW(0), P::cL(2000), P::cL(1000), P::cL(3000), P::cL(600),
                 P::cW(0), P::cW(0), P::word(1), P::byte(0), P::text(""), P::text(""), P::text("")})
        .endSectionAndPage();
    const std::string html = writtenPage(page.bytes);
    const std::string box = "left:136.00pt;top:68.00pt;width:150.00pt;height:30.00pt;background-color:#ffffff;";
    const std::size_t at = html.find(box);
    ASSERT_NE(at, std::string::npos) << html;
    const std::size_t end = html.find('"', at);
    const std::string style = html.substr(at, end - at);
    EXPECT_NE(style.find("background-size:6.00pt 6.00pt;background-position:-136.00pt -68.00pt;"), std::string::npos)
        << "eight pixels of a page shown at 96 to the inch, from the page's corner: " << style;

    // The tile, its escapes undone: the pixels in the background's colour.
    const std::string prefix = "url(data:image/svg+xml,";
    const std::size_t from = style.find(prefix);
    ASSERT_NE(from, std::string::npos);
    std::string tile;
    for (std::size_t index = from + prefix.size(); index < style.size() && style[index] != ')'; ++index) {
        if (style[index] == '%' && index + 2 < style.size()) {
            tile += static_cast<char>(std::stoi(style.substr(index + 1, 2), nullptr, 16));
            index += 2;
        } else {
            tile += style[index];
        }
    }
    std::set<std::pair<int, int>> written;
    const std::regex pixel("<rect x='([0-9]+)' y='([0-9]+)' width='1' height='1' fill='#000080'/>");
    for (auto found = std::sregex_iterator(tile.begin(), tile.end(), pixel); found != std::sregex_iterator(); ++found)
        written.emplace(std::stoi((*found)[1].str()), std::stoi((*found)[2].str()));

    const HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap && bits);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const HBRUSH brush = CreateHatchBrush(HS_CROSS, navy);
    const RECT all{0, 0, 8, 8};
    FillRect(memory, &all, brush);
    GdiFlush();
    std::set<std::pair<int, int>> printed;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((static_cast<const std::uint32_t*>(bits)[y * 8 + x] & 0xFFFFFF) != 0xFFFFFF)
                printed.emplace(x, y);
    DeleteObject(brush);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EXPECT_EQ(printed.size(), 15u) << "a line across and one down";
    EXPECT_EQ(written, printed);
}

// The page records give a page's lines and boxes before its sections, and a sub-page's before its own sections. The
// printed page fills the sections' backgrounds first, draws the boxes over them, the lines over the boxes and the
// objects last: a section's colour hides none of its frames, and a line across a filled box stays in sight.
TEST(HtmlPageWriter, DrawsBackgroundsThenBoxesThenLinesUnderTheObjects)
{
    const std::string html = writtenPage(layeredPage(navy, paleYellow));

    // On the page: its section's background, the box (its fill, then its lines), the line, and then its objects, the
    // subreport's frame last; in that frame the same order, its places measured from its corner.
    std::size_t previous = 0;
    for (const std::string_view style : {
             "width:540.00pt;height:350.00pt;background:#000080",
             "left:61.00pt;top:68.00pt;width:200.00pt;height:50.00pt;background:#ffffcc",
             "left:86.00pt;top:93.00pt;width:150.00pt;height:1.00pt;",
             "Page text",
             "left:286.00pt;top:18.00pt;width:250.00pt;height:350.00pt;overflow:hidden",
             "width:540.00pt;height:350.00pt;background:#ffffcc",
             "left:25.00pt;top:100.00pt;width:200.00pt;height:50.00pt;background:#ffffcc",
             "left:50.00pt;top:125.00pt;width:150.00pt;height:1.00pt;",
             "Sub-page text",
         }) {
        const std::size_t found = html.find(style);
        EXPECT_NE(found, std::string::npos) << style << "\n" << html;
        EXPECT_LT(previous, found) << style << " comes after what it covers\n" << html;
        previous = found;
    }
    EXPECT_LT(previous, html.find("</div>\n</div>\n</body>")) << "inside the frame";
}

std::vector<std::byte> fromBase64(std::string_view text)
{
    constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::byte> bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t digit = digits.find(c);
        if (digit == std::string_view::npos)
            break;
        group = group << 6 | static_cast<std::uint32_t>(digit);
        if ((bits += 6) >= 8)
            bytes.push_back(static_cast<std::byte>(group >> (bits -= 8)));
    }
    return bytes;
}

/// The middle row of a .bmp file as the system reads it from the offset that the file gives: for each pixel, whether
/// it is dark.
std::vector<bool> middleRowOf(const std::vector<std::byte>& file)
{
    BITMAPFILEHEADER head{};
    if (file.size() < sizeof head + sizeof(BITMAPINFOHEADER))
        return {};
    std::memcpy(&head, file.data(), sizeof head);
    // Copied, so that the system reads an aligned header.
    const std::vector<std::byte> dib(file.begin() + sizeof head, file.end());
    BITMAPINFOHEADER info{};
    std::memcpy(&info, dib.data(), sizeof info);
    const LONG width = info.biWidth, height = std::abs(info.biHeight);
    if (head.bfOffBits < sizeof head || head.bfOffBits > file.size())
        return {};
    const std::byte* bits = dib.data() + (head.bfOffBits - sizeof head);
    const std::vector<std::byte> drawn = drawnBitmap(width, height, [&](HDC dc) {
        return SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, bits,
                                 reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS) > 0;
    });
    std::vector<bool> row;
    for (LONG column = 0; column < width && !drawn.empty(); ++column) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, drawn.data() + sizeof info + (std::size_t(height / 2) * width + column) * 4, 4);
        row.push_back((pixel & 0xFFFFFF) < 0x404040);
    }
    return row;
}

TEST(HtmlPageWriter, ShowsEachPlacedPictureFromItsBitmapOrItsMetafileInItsFrame)
{
    const std::string html = writtenPage(picturePage());
    // Found by hand: a regular expression takes too long over the pictures' data.
    constexpr std::string_view opening = "<img class=\"zt-box\" alt=\"\" style=\"left:";
    constexpr std::string_view data = "\" src=\"data:image/bmp;base64,";
    std::vector<std::string> places;
    for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
        const std::size_t style = at + opening.size() - std::string_view("left:").size();
        const std::size_t source = html.find(data, style);
        const std::size_t end = html.find('"', source + data.size());
        ASSERT_NE(end, std::string::npos);
        places.push_back(html.substr(style, source - style));
        // The left half of each picture is dark and the right half light, however it came.
        const std::vector<bool> row =
            middleRowOf(fromBase64(std::string_view(html).substr(source + data.size(), end - source - data.size())));
        ASSERT_GE(row.size(), 8u) << places.back();
        EXPECT_TRUE(row[1] && row[row.size() / 2 - 2]) << places.back();
        EXPECT_FALSE(row[row.size() / 2 + 2] || row[row.size() - 2]) << places.back();
    }
    // The BLOB picture, the OLE picture with bit fields and the metafile, each where the printable area's corner and
    // its object put it; not the hidden one, nor an entry that no object placed.
    const auto place = [](std::string_view top) {
        return "left:86.00pt;top:" + std::string(top) + "pt;width:100.00pt;height:50.00pt;";
    };
    EXPECT_EQ(places, (std::vector<std::string>{place("68.00"), place("168.00"), place("368.00")}));
}

TEST(HtmlPageWriter, AnInPlaceSubreportsPicturesAreThoseOfItsOwnGroup)
{
    const std::string html = writtenPage(subreportPicturePage());
    // Both pictures are number 0, each of its own group: each shows in its own place.
    constexpr std::string_view opening = "<img class=\"zt-box\" alt=\"\" style=\"";
    std::vector<std::string> places;
    for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1))
        places.push_back(html.substr(at + opening.size(), html.find('"', at + opening.size()) - at - opening.size()));
    // The subreport's is drawn in its frame at (86, 168), placed from the frame's corner.
    EXPECT_EQ(places, (std::vector<std::string>{"left:86.00pt;top:68.00pt;width:100.00pt;height:50.00pt;",
                                                "left:5.00pt;top:5.00pt;width:100.00pt;height:50.00pt;"}));
    const std::size_t frame = html.find("left:86.00pt;top:168.00pt;width:300.00pt;height:100.00pt;overflow:hidden");
    ASSERT_NE(frame, std::string::npos) << html.substr(0, 2000);
    EXPECT_LT(frame, html.rfind(opening));
}

// A picture's data comes at the end of the page, but the picture is drawn where its object stands among the others:
// over a text before it and under a text after it, as the printed page draws them.
TEST(HtmlPageWriter, DrawsAPictureBetweenTheObjectsBeforeAndAfterIt)
{
    const auto field = [](std::string_view text) {
        return Fields{P::byte(0x08 | 0x04), P::cW(0),    P::cW(0),    P::cW(0),   P::cL(1000), P::cL(1000),
                      P::cL(3000),          P::cL(300),  P::cW(0),    P::cW(0),   P::word(1),  P::byte(0),
                      P::text(text),        P::text(""), P::text(""), P::text("")};
    };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageCounts, {P::cW(0), P::cW(1), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::blobDefinitionObject,
                {P::cL(1000), P::cL(1000), P::cL(2000), P::cL(1000), P::text("Photo"), P::text(""), P::text("")})
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(9000), P::dword(none), P::byte(0x40)})
        .record(EpfTag::field, field("Under the picture"))
        .record(EpfTag::blobPicture, {P::byte(0x08), P::cW(0), P::cW(0), P::cW(0), P::cW(0), P::text(""), P::text("")})
        .record(EpfTag::field, field("Over the picture"));
    endWithHalfBlackPicture(page);
    const std::string html = writtenPage(page.bytes);
    const std::size_t under = html.find("Under the picture"), picture = html.find("<img class=\"zt-box\""),
                      over = html.find("Over the picture");
    ASSERT_NE(picture, std::string::npos) << html;
    EXPECT_LT(under, picture);
    EXPECT_LT(picture, over);
    EXPECT_EQ(html.find('\x01'), std::string::npos) << "no mark is left";
}

// A chart's record and a map's place their pictures as a database picture's does: the metafile that the page keeps
// of each shows as an image in its frame, its left half dark.
TEST(HtmlPageWriter, ShowsAChartsAndAMapsMetafileInTheirFrames)
{
    for (const EpfTag tag : {EpfTag::chartPicture, EpfTag::mapPicture}) {
        const std::string html =
            writtenPage(oneMetafilePicturePage(tag, halfBlackMetafile(), {1000, 1000, 2000, 1000}));
        constexpr std::string_view opening = "<img class=\"zt-box\" alt=\"\" style=\"left:86.00pt;top:68.00pt;"
                                             "width:100.00pt;height:50.00pt;\" src=\"data:image/bmp;base64,";
        const std::size_t at = html.find(opening);
        ASSERT_NE(at, std::string::npos) << static_cast<int>(tag);
        const std::size_t source = at + opening.size();
        const std::vector<bool> row =
            middleRowOf(fromBase64(std::string_view(html).substr(source, html.find('"', source) - source)));
        ASSERT_GE(row.size(), 8u);
        EXPECT_TRUE(row[1] && row[row.size() / 2 - 2]);
        EXPECT_FALSE(row[row.size() / 2 + 2] || row[row.size() - 2]);
    }
}

TEST(HtmlPageWriter, AnOnDemandSubreportShowsItsCaptionInItsBox)
{
    const std::string html = writtenPage(captionPage());
    const std::size_t box = html.find("<div class=\"zt-object\" style=\"left:86.00pt;top:43.00pt;width:150.00pt;");
    ASSERT_NE(box, std::string::npos) << html;
    const std::size_t caption = html.find(">Order lines</span>");
    ASSERT_NE(caption, std::string::npos) << html;
    EXPECT_GT(caption, box);
}

TEST(HtmlPageWriter, ACharacterSpacingGivesEachCharacterACellOfItsWidth)
{
    // The caption's run with a spacing of 300 twips: each of its eleven characters, the space among them, stands
    // centred in a cell of 15 points.
    const std::string html = writtenPage(captionPage(300));
    const std::string cell = "<span style=\"display:inline-block;width:15.00pt;text-align:center\">";
    std::string shown;
    std::size_t cells = 0;
    for (std::size_t at = html.find(cell); at != std::string::npos; at = html.find(cell, at + 1), ++cells)
        shown += html.substr(at + cell.size(), html.find("</span>", at) - at - cell.size());
    EXPECT_EQ(cells, 11u) << html;
    EXPECT_EQ(shown, "Order lines");
}

// A grid stands as the printed page draws it: its strips' and headings' backgrounds, its cells' objects, then its
// lines, a thick one as the rectangle that it fills and a dashed hairline as a dashed border along it. Places are in
// points: the printable area starts at (36, 18).
TEST(HtmlPageWriter, DrawsAGridsBackgroundsThenItsCellsThenItsLines)
{
    const std::string html = writtenPage(gridPage());
    std::size_t previous = 0;
    for (const std::string_view style : {
             "left:161.00pt;top:73.00pt;width:120.00pt;height:15.00pt;background:#ffffcc",
             "left:161.00pt;top:43.00pt;width:60.00pt;height:15.00pt;background:#c0e0ff",
             "East",
             "left:221.00pt;top:43.00pt;width:60.00pt;height:15.00pt;background:#c0e0ff",
             "West",
             "Apples",
             "left:86.00pt;top:73.00pt;width:75.00pt;height:15.00pt;background:#ffffcc",
             "Total",
             ">30<",
             "left:161.00pt;top:72.00pt;width:120.00pt;height:0.00pt;border-top:solid 1.00pt #000000",
             "left:221.00pt;top:58.00pt;width:0.00pt;height:30.00pt;border-left:dashed 0.05pt #000080",
             "left:86.00pt;top:88.00pt;width:195.00pt;height:0.00pt;border-top:solid 2.00pt #000000",
         }) {
        const std::size_t found = html.find(style, previous);
        EXPECT_NE(found, std::string::npos) << style << " after what it covers\n" << html;
        if (found != std::string::npos)
            previous = found;
    }
}

} // namespace
} // namespace zentyr::test
