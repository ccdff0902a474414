#include "companions/export/rtf/RtfDocumentWriter.h"

#include "companions/export/pagefile/EpfBitmap.h"
#include "companions/export/rtf/RtfText.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

// Items whose tops are this close stand on one row.
constexpr double rowTolerance = 60;
// Tab stops of one paragraph keep at least this far apart, so that each item has a stop of its own.
constexpr long smallestStopGap = 20;
constexpr std::uint32_t boldWeight = 600;
constexpr int twipsPerHalfPoint = 10;
// US letter, in twips, for a document without a sized page.
constexpr long letterWidth = 12240, letterHeight = 15840;
constexpr long defaultMargin = 1440;

long twips(double value)
{
    return std::lround(value);
}

std::string number(long value)
{
    return std::to_string(value);
}

// A shape's line width is in English metric units.
constexpr long unitsPerTwip = 635;
// The shape types and line patterns of a drawing object.
enum class ShapeType { rectangle = 1, line = 20 };
enum class LineDashing { dashed = 1, dotted = 2 };

std::string property(const char* name, long value)
{
    return std::string("{\\sp{\\sn ") + name + "}{\\sv " + std::to_string(value) + "}}";
}

void appendHex(std::span<const std::byte> bytes, std::string& rtf)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::size_t column = 0;
    for (const std::byte byte : bytes) {
        const auto value = static_cast<unsigned>(byte);
        rtf += digits[value >> 4];
        rtf += digits[value & 0x0F];
        // Lines of the hex digits stay short, for readers that read a line at a time.
        if (++column % 64 == 0)
            rtf += "\r\n";
    }
}

} // namespace

std::size_t RtfDocumentWriter::fontIndex(const EpfFont& font)
{
    const auto found = std::ranges::find(m_fonts, font.face);
    if (found != m_fonts.end())
        return static_cast<std::size_t>(found - m_fonts.begin());
    m_fonts.push_back(font.face);
    return m_fonts.size() - 1;
}

std::size_t RtfDocumentWriter::colourIndex(std::uint32_t colour)
{
    // Entry 0 of the table is the reader's own colour; the page's start at 1.
    const auto found = std::ranges::find(m_colours, colour);
    if (found != m_colours.end())
        return static_cast<std::size_t>(found - m_colours.begin()) + 1;
    m_colours.push_back(colour);
    return m_colours.size();
}

void RtfDocumentWriter::addPage(const RtfPageContent& page)
{
    if (!m_sized && page.sized) {
        m_geometry = page.geometry;
        m_paper = page.paper;
        m_sized = true;
    }
    if (m_pages++ > 0)
        m_body += "\\page\r\n";

    std::vector<const RtfPageItem*> items;
    for (const RtfPageItem& item : page.items)
        if (item.picture ? page.pictures.contains(*item.picture) : !item.runs.empty())
            items.push_back(&item);
    std::ranges::stable_sort(items, [](const RtfPageItem* a, const RtfPageItem* b) { return a->y < b->y; });

    std::vector<Row> rows;
    for (const RtfPageItem* item : items) {
        if (rows.empty() || item->y - rows.back().top > rowTolerance)
            rows.push_back({item->y, 0, {}});
        rows.back().items.push_back(item);
        rows.back().height = std::max(rows.back().height, item->height);
    }

    double below = page.sized ? page.geometry.topMargin : 0;
    // The rows keep within the printable area, so that the reader breaks the page only where the report does.
    const double bottom = page.sized ? page.geometry.topMargin + page.geometry.printableHeight : letterHeight;
    // The page's drawing is anchored in its first paragraph, each shape placed on the paper.
    std::string shapes = shapesOf(page);
    for (Row& row : rows) {
        std::ranges::stable_sort(row.items, [](const RtfPageItem* a, const RtfPageItem* b) { return a->x < b->x; });
        const double room = std::max(0.0, bottom - below - row.height);
        const double spaceBefore = std::clamp(row.top - below, 0.0, room);
        writeRow(row, spaceBefore, page, shapes);
        shapes.clear();
        below = std::max(below, row.top) + row.height;
    }
    if (rows.empty())
        m_body += "\\pard\\plain " + shapes + "\\par\r\n";
}

std::string RtfDocumentWriter::shapesOf(const RtfPageContent& page)
{
    std::vector<const RtfShape*> shapes;
    for (const RtfShape& shape : page.shapes)
        shapes.push_back(&shape);
    std::ranges::stable_sort(shapes, [](const RtfShape* a, const RtfShape* b) {
        return std::pair(a->subPage, a->layer) < std::pair(b->subPage, b->layer);
    });
    std::string rtf;
    for (const RtfShape* shape : shapes) {
        const EpfRect& rect = shape->rect;
        long left = twips(rect.x), top = twips(rect.y), right = twips(rect.x + rect.width),
             bottom = twips(rect.y + rect.height);
        std::string properties;
        if (shape->kind == RtfShapeKind::filled) {
            properties = property("shapeType", long(ShapeType::rectangle)) + property("fFilled", 1) +
                         property("fillColor", long(shape->colour)) + property("fLine", 0);
        } else {
            // A patterned line runs along the middle of its strip, as thick as the strip is across.
            const bool across = rect.width >= rect.height;
            const double thickness = across ? rect.height : rect.width;
            if (across)
                top = bottom = twips(rect.y + rect.height / 2);
            else
                left = right = twips(rect.x + rect.width / 2);
            const LineDashing dashing =
                shape->kind == RtfShapeKind::dashedLine ? LineDashing::dashed : LineDashing::dotted;
            properties = property("shapeType", long(ShapeType::line)) + property("fFilled", 0) + property("fLine", 1) +
                         property("lineColor", long(shape->colour)) +
                         property("lineWidth", std::lround(thickness * unitsPerTwip)) +
                         property("lineDashing", long(dashing));
        }
        ++m_shapes;
        // Placed from the paper's corner, behind the texts, without pushing them aside.
        rtf += "{\\shp{\\*\\shpinst\\shpleft" + number(left) + "\\shptop" + number(top) + "\\shpright" + number(right) +
               "\\shpbottom" + number(bottom) +
               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" +
               number(long(m_shapes)) + "\\shplid" + number(long(m_shapes)) + properties +
               property("fBehindDocument", 1) + "}}\r\n";
    }
    return rtf;
}

void RtfDocumentWriter::writeRow(const Row& row, double spaceBefore, const RtfPageContent& page,
                                 const std::string& shapes)
{
    const double left = page.sized ? page.geometry.leftMargin : 0;
    m_body += "\\pard\\plain\\sb" + number(twips(spaceBefore)) + "\\sa0\\sl-" +
              number(std::max(1L, twips(row.height))) + "\\slmult0";
    // Each item's stop, in the order of the items. A reader's tab goes to the first stop past where the line stands,
    // so an item that starts the line at its left edge takes no stop and no tab: a stop at 0 would send it to the
    // next item's.
    long previous = -smallestStopGap;
    std::string stops;
    const RtfPageItem* atStart = nullptr;
    for (const RtfPageItem* item : row.items) {
        long stop = 0;
        const char* kind = "";
        switch (item->alignment) {
        case RtfAlignment::left: stop = twips(item->x - left); break;
        case RtfAlignment::centred:
            stop = twips(item->x + item->width / 2 - left);
            kind = "\\tqc";
            break;
        case RtfAlignment::right:
            stop = twips(item->x + item->width - left);
            kind = "\\tqr";
            break;
        }
        if (item == row.items.front() && item->alignment == RtfAlignment::left && stop <= 0) {
            atStart = item;
            previous = 0;
            continue;
        }
        stop = std::max(stop, previous + smallestStopGap);
        previous = stop;
        stops += std::string(kind) + "\\tx" + number(stop);
    }
    m_body += stops + ' ' + shapes;
    for (const RtfPageItem* item : row.items) {
        if (item != atStart)
            m_body += "\\tab ";
        if (item->picture)
            writePicture(*item, page);
        else
            writeRuns(*item);
    }
    m_body += "\\par\r\n";
}

void RtfDocumentWriter::writeRuns(const RtfPageItem& item)
{
    for (std::size_t i = 0; i < item.runs.size(); ++i) {
        const RtfRun& run = item.runs[i];
        const EpfFont& font = run.font;
        m_body += "{\\f" + std::to_string(fontIndex(font)) + "\\fs" +
                  std::to_string(std::max(2, static_cast<int>(font.sizeTwips / twipsPerHalfPoint))) + "\\cf" +
                  std::to_string(colourIndex(font.colour));
        if (font.weight >= boldWeight)
            m_body += "\\b";
        if (font.effects & EpfFont::italic)
            m_body += "\\i";
        if (font.effects & EpfFont::underline)
            m_body += "\\ul";
        if (font.effects & EpfFont::strikeOut)
            m_body += "\\strike";
        m_body += ' ';
        appendRtfText(run.text, m_body);
        m_body += '}';
    }
}

void RtfDocumentWriter::writePicture(const RtfPageItem& item, const RtfPageContent& page)
{
    const RtfPicture& picture = page.pictures.at(*item.picture);
    const std::string size = "\\picwgoal" + number(twips(item.width)) + "\\pichgoal" + number(twips(item.height));
    if (picture.form == EpfPictureForm::metafile) {
        m_body += "{\\pict\\emfblip" + size + "\r\n";
        appendHex(picture.bytes, m_body);
        m_body += '}';
        return;
    }
    const std::optional<BITMAPINFOHEADER> header = soundBitmapHeader(picture.bytes);
    if (!header)
        return;
    m_body += "{\\pict\\dibitmap0\\picw" + number(header->biWidth) + "\\pich" + number(std::labs(header->biHeight)) +
              size + "\r\n";
    appendHex(picture.bytes, m_body);
    m_body += '}';
}

std::string RtfDocumentWriter::finish() const
{
    // The tables are written from copies: finish() leaves the writer as it is.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\r\n{\\fonttbl";
    const std::vector<std::wstring> fonts = m_fonts.empty() ? std::vector<std::wstring>{L"Arial"} : m_fonts;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        rtf += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
        appendRtfText(fonts[i], rtf);
        rtf += ";}";
    }
    rtf += "}\r\n{\\colortbl;";
    for (const std::uint32_t colour : m_colours)
        rtf += "\\red" + std::to_string(colour & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) + "\\blue" +
               std::to_string((colour >> 16) & 0xFF) + ";";
    rtf += "}\r\n";
    if (m_sized)
        rtf += "\\paperw" + number(twips(m_paper.width)) + "\\paperh" + number(twips(m_paper.height)) + "\\margl" +
               number(m_geometry.leftMargin) + "\\margr" + number(m_geometry.rightMargin) + "\\margt" +
               number(m_geometry.topMargin) + "\\margb" + number(m_geometry.bottomMargin);
    else
        rtf += "\\paperw" + number(letterWidth) + "\\paperh" + number(letterHeight) + "\\margl" +
               number(defaultMargin) + "\\margr" + number(defaultMargin) + "\\margt" + number(defaultMargin) +
               "\\margb" + number(defaultMargin);
    rtf += "\r\n";
    rtf += m_body.empty() ? std::string("\\pard\\plain\\par\r\n") : m_body;
    rtf += "}\r\n";
    return rtf;
}

} // namespace zentyr
