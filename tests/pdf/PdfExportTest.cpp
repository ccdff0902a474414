#include "interfaces/ChartLibrary.h"
#include "interfaces/EpfRecords.h"
#include "interfaces/ExportModule.h"
#include "tests/harness/EpfGridPage.h"
#include "tests/harness/EpfTestPages.h"
#include "tests/harness/GreyImage.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <regex>

namespace zentyr::test {
namespace {

// A letter page with a heading section: a bold title, a right-aligned amount, a rotated label, a box and a rule.
std::vector<std::uint8_t> samplePage(std::uint32_t pageNumber, std::string_view title)
{
    const auto definition = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return Fields{P::cL(x), P::cL(y), P::cL(w), P::cL(h), P::cL(0), P::cL(0), P::cL(0), P::cL(0)};
    };
    const auto field = [](std::uint16_t format, std::uint16_t borderIndex, std::uint16_t definitionIndex,
                          std::uint16_t fontIndex, std::uint8_t fieldFlags, std::string_view line) {
        Fields fields{P::byte(0x08), P::cW(format),    P::cW(borderIndex), P::cW(definitionIndex),
                      P::cW(0),      P::cW(fontIndex), P::word(1),         P::byte(fieldFlags)};
        // A numeric field carries the pieces of its formatted value before its lines.
        if (fieldFlags & 0x04)
            fields.insert(fields.end(), 10, P::text(""));
        fields.insert(fields.end(), {P::text(line), P::text(""), P::text("")});
        return fields;
    };

    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::documentFlags, {P::byte(0), P::word(100)}, 1)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::objectFormat, objectFormat(0, 0))
        .record(EpfTag::objectFormat, objectFormat(1, 90))
        .record(EpfTag::fontColour, font("Arial", 360, 700, navy))
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, border(1, black, paleYellow))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageCounts, {P::cW(0), P::cW(0), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::fieldDefinitionObject, definition(0, 100, 8000, 500))
        .record(EpfTag::fieldDefinitionObject, definition(7000, 800, 3000, 300))
        .record(EpfTag::fieldDefinitionObject, definition(200, 800, 300, 1200))
        // A text object of two lines; this page shows only the second, as where a text continues from a page before.
        .record(EpfTag::textDefinitionObject, definition(1000, 1200, 5000, 800))
        .record(EpfTag::textParagraph,
                {P::cW(1), P::cL(0), P::cL(0), P::cL(0), P::cW(0), P::dword(0), P::dword(0), P::byte(0)})
        .record(EpfTag::textLine, {P::cL(180), P::cL(180), P::cL(40), P::cL(2000)}, 1)
        .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
        .record(EpfTag::textRun, {P::cW(1), P::text("Figures of the last quarter"), P::cL(0), P::byte(0), P::cW(0)}, 4)
        .marker(static_cast<EpfTag>(33))
        .record(EpfTag::textLine, {P::cL(420), P::cL(180), P::cL(40), P::cL(2000)}, 1)
        .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
        .record(EpfTag::textRun, {P::cW(1), P::text("continued from before"), P::cL(0), P::byte(0), P::cW(0)}, 4)
        .marker(static_cast<EpfTag>(33))
        .marker(static_cast<EpfTag>(31))
        .marker(EpfTag::endOfText)
        // A text object with a field: its lines come with the object on the page, each page's own.
        .record(EpfTag::textDefinitionObject, definition(1000, 2000, 5000, 300))
        .marker(EpfTag::endOfText)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(static_cast<std::int32_t>(pageNumber)), P::cL(2), P::byte(0), P::cW(0),
                                       P::cL(10800), P::cL(15120)})
        .record(EpfTag::pageBoxes,
                {P::cL(6800), P::cL(700), P::cL(10200), P::cL(1300), P::cW(0), P::cW(0), P::cW(0), P::byte(3)})
        .record(EpfTag::pageLines, {P::cL(0), P::cL(2100), P::cL(10800), P::cL(2100), P::cW(0), P::cW(0), P::cW(0)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(2000), P::dword(none), P::byte(4)})
        .record(EpfTag::field, field(0, 1, 0, 0, 0, title))
        .record(EpfTag::field, field(1, 1, 1, 1, 0x04, "1 234,50 €"))
        .record(EpfTag::field, field(2, 1, 2, 1, 0, "Région"))
        .record(EpfTag::text, {P::byte(0x08), P::cW(0), P::cW(1), P::cW(3), P::cW(2), P::cW(2), P::text(""),
                               P::text(""), P::cL(240), P::byte(0)})
        .record(EpfTag::fieldWithText, {P::byte(0x08), P::cW(0), P::cW(1), P::cW(4), P::cW(1), P::cW(1), P::text(""),
                                        P::text(""), P::cL(0), P::byte(0)})
        .record(EpfTag::textParagraph,
                {P::cW(1), P::cL(0), P::cL(0), P::cL(0), P::cW(0), P::dword(0), P::dword(0), P::byte(0)})
        .record(EpfTag::textLine, {P::cL(180), P::cL(180), P::cL(40), P::cL(2000)}, 1)
        .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
        .record(EpfTag::textRun, {P::cW(1), P::text("Total for North:"), P::cL(0), P::byte(0), P::cW(0)}, 4)
        .record(EpfTag::textRun, {P::cW(1), P::text(" 1 234"), P::cL(0), P::byte(0), P::cW(0)}, 4)
        .marker(static_cast<EpfTag>(33))
        .marker(static_cast<EpfTag>(31))
        .marker(EpfTag::endOfObjectText);
    endWithoutPictures(page);
    return page.bytes;
}

// Text objects laid out as a left-aligned printer layout writes them: each line's pieces from the line's start, with
// the paragraph's alignment and indents beside them. Every box is 4000 twips wide from x 1000 of the printable area
// (720 twips in), with insets of 100 on the left and 200 on the right: the text stands between 1820 and 5520 twips.
enum class Edge { left, centre, right };

double edgeOf(double left, double right, Edge edge)
{
    return edge == Edge::left ? left : edge == Edge::right ? right : (left + right) / 2;
}

// Where a word runs across the page in pdftotext's boxes: from its first glyph's origin to the end of its last glyph's
// advance, in points. Both are 0 when the word is not there.
std::pair<double, double> wordSpan(const std::string& boxes, std::string_view text)
{
    std::smatch found;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>)re" + std::string(text) +
                          "</word>");
    if (!std::regex_search(boxes, found, word)) {
        ADD_FAILURE() << text << " is not on the page: " << boxes;
        return {0, 0};
    }
    return {std::stod(found[1].str()), std::stod(found[2].str())};
}

struct AlignedText
{
    std::string_view word;
    std::int16_t alignment;
    std::int32_t rightIndent;
    bool withField; ///< its lines come with the object, as those of a text with fields
    Edge edge;      ///< which of the word's edges is placed
    double at;      ///< where that edge must be, in points
};

constexpr AlignedText alignedTexts[] = {
    {"Leftward", 1, 0, false, Edge::left, 1820 / 20.0},   {"Middle", 2, 0, false, Edge::centre, (1820 + 5520) / 40.0},
    {"Rightward", 3, 0, false, Edge::right, 5520 / 20.0}, {"Indented", 3, 300, false, Edge::right, (5520 - 300) / 20.0},
    {"Unaligned", 0, 0, false, Edge::left, 1820 / 20.0},  {"Fielded", 3, 0, true, Edge::right, 5520 / 20.0},
};

std::vector<std::uint8_t> alignedTextPage()
{
    const auto lineRecords = [](PageBytes& page, const AlignedText& text) {
        page.record(EpfTag::textParagraph, {P::cW(static_cast<std::uint16_t>(text.alignment)), P::cL(0), P::cL(0),
                                            P::cL(text.rightIndent), P::cW(0), P::dword(0), P::dword(0), P::byte(0)})
            .record(EpfTag::textLine, {P::cL(180), P::cL(180), P::cL(40), P::cL(1000)}, 1)
            .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
            .record(EpfTag::textRun, {P::cW(0), P::text(text.word), P::cL(0), P::byte(0), P::cW(0)}, 4)
            .marker(static_cast<EpfTag>(33))
            .marker(static_cast<EpfTag>(31));
    };
    PageBytes page = pageWithPlainHead(1);
    page.marker(EpfTag::startOfDefinitionObjects);
    for (std::size_t i = 0; i < std::size(alignedTexts); ++i) {
        page.record(EpfTag::textDefinitionObject, {P::cL(1000), P::cL(static_cast<std::int32_t>(500 * i)), P::cL(4000),
                                                   P::cL(300), P::cL(100), P::cL(0), P::cL(200), P::cL(0)});
        if (!alignedTexts[i].withField)
            lineRecords(page, alignedTexts[i]);
        page.marker(EpfTag::endOfText);
    }
    page.marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(4000), P::dword(none), P::byte(4)});
    for (std::size_t i = 0; i < std::size(alignedTexts); ++i) {
        const Fields head{P::byte(0x08), P::cW(0),  P::cW(0),    P::cW(static_cast<std::uint16_t>(i)),
                          P::cW(1),      P::cW(1),  P::text(""), P::text(""),
                          P::cL(0),      P::byte(0)};
        if (!alignedTexts[i].withField) {
            page.record(EpfTag::text, head);
            continue;
        }
        page.record(EpfTag::fieldWithText, head);
        lineRecords(page, alignedTexts[i]);
        page.marker(EpfTag::endOfObjectText);
    }
    page.endSectionAndPage();
    return page.bytes;
}

// Fields of one box each, 4000 twips wide from x 1000 of the printable area (720 twips in): the value stands between
// 1720 and 5720 twips. The fonts take turns, so that a field is measured in its own font and not in the one before.
struct AlignedField
{
    std::string_view value;
    std::uint16_t font; ///< 0 a large bold face, 1 a small regular one
    std::int16_t alignment;
    Edge edge;
    double at; ///< where that edge must be, in points
};

// The first two are figures, which this face draws all of one width.
constexpr AlignedField alignedFields[] = {
    {"12,345.67", 0, 3, Edge::right, 5720 / 20.0}, {"98,765.43", 1, 3, Edge::right, 5720 / 20.0},
    {"Amount", 0, 2, Edge::centre, 7440 / 40.0},   {"Count", 1, 2, Edge::centre, 7440 / 40.0},
    {"Left", 0, 1, Edge::left, 1720 / 20.0},       {"Région", 1, 3, Edge::right, 5720 / 20.0},
    {"Rightmost", 0, 3, Edge::right, 5720 / 20.0},
};

// And a field turned a quarter and underlined, reading up a box of its own 400 twips wide.
constexpr std::int32_t turnedFieldLeft = 6000, turnedFieldHeight = 3000;

std::vector<std::uint8_t> alignedFieldsPage()
{
    PageBytes page;
    page.marker(EpfTag::startOfPage);
    for (const std::int16_t alignment : {0, 1, 2, 3})
        page.record(EpfTag::objectFormat, objectFormat(alignment, 0));
    Fields underlined = font("Arial", 200, 400, black);
    underlined[8] = P::dword(4); // the underline effect
    page.record(EpfTag::objectFormat, objectFormat(1, 90))
        .record(EpfTag::fontColour, font("Arial", 360, 700, black))
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::fontColour, underlined)
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects);
    for (std::size_t i = 0; i < std::size(alignedFields); ++i)
        page.record(EpfTag::fieldDefinitionObject, {P::cL(1000), P::cL(static_cast<std::int32_t>(500 * i)), P::cL(4000),
                                                    P::cL(450), P::cL(0), P::cL(0), P::cL(0), P::cL(0)});
    page.record(EpfTag::fieldDefinitionObject, {P::cL(turnedFieldLeft), P::cL(0), P::cL(400), P::cL(turnedFieldHeight),
                                                P::cL(0), P::cL(0), P::cL(0), P::cL(0)});
    page.marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(4000), P::dword(none), P::byte(4)});
    for (std::size_t i = 0; i < std::size(alignedFields); ++i) {
        const AlignedField& field = alignedFields[i];
        page.record(EpfTag::field,
                    {P::byte(0x08), P::cW(static_cast<std::uint16_t>(field.alignment)), P::cW(absentIndex),
                     P::cW(static_cast<std::uint16_t>(i)), P::cW(0), P::cW(field.font), P::word(1), P::byte(0),
                     P::text(field.value), P::text(""), P::text("")});
    }
    // A field turned a quarter, underlined, in a tall narrow box of its own.
    page.record(EpfTag::field, {P::byte(0x08), P::cW(4), P::cW(absentIndex),
                                P::cW(static_cast<std::uint16_t>(std::size(alignedFields))), P::cW(0), P::cW(2),
                                P::word(1), P::byte(0), P::text("Upwards"), P::text(""), P::text("")});
    page.endSectionAndPage();
    return page.bytes;
}

// Two text objects of one line each: one turned a quarter (reading upwards) in a tall narrow box, one underlined.
constexpr std::int32_t turnedLeft = 1000, turnedTop = 1000, turnedWidth = 400, turnedHeight = 3000;

std::vector<std::uint8_t> turnedAndUnderlinedPage()
{
    const auto oneLine = [](PageBytes& page, std::uint16_t fontIndex, std::string_view word) {
        page.record(EpfTag::textParagraph,
                    {P::cW(1), P::cL(0), P::cL(0), P::cL(0), P::cW(0), P::dword(0), P::dword(0), P::byte(0)})
            .record(EpfTag::textLine, {P::cL(240), P::cL(240), P::cL(60), P::cL(1000)}, 1)
            .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
            .record(EpfTag::textRun, {P::cW(fontIndex), P::text(word), P::cL(0), P::byte(0), P::cW(0)}, 4)
            .marker(static_cast<EpfTag>(33))
            .marker(static_cast<EpfTag>(31))
            .marker(EpfTag::endOfText);
    };
    Fields underlined = font("Arial", 240, 400, black);
    underlined[8] = P::dword(4); // the underline effect
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::objectFormat, objectFormat(1, 90))
        .record(EpfTag::fontColour, font("Arial", 240, 400, black))
        .record(EpfTag::fontColour, underlined)
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::textDefinitionObject, {P::cL(turnedLeft), P::cL(turnedTop), P::cL(turnedWidth),
                                               P::cL(turnedHeight), P::cL(0), P::cL(0), P::cL(0), P::cL(0)});
    oneLine(page, 0, "Upward");
    page.record(EpfTag::textDefinitionObject,
                {P::cL(3000), P::cL(1000), P::cL(3000), P::cL(300), P::cL(0), P::cL(0), P::cL(0), P::cL(0)});
    oneLine(page, 1, "Underlined");
    page.marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(5000), P::dword(none), P::byte(4)});
    for (const std::uint16_t index : {0, 1})
        page.record(EpfTag::text, {P::byte(0x08), P::cW(index == 0 ? 1 : 0), P::cW(0), P::cW(index), P::cW(1), P::cW(1),
                                   P::text(""), P::text(""), P::cL(0), P::byte(0)});
    page.endSectionAndPage();
    return page.bytes;
}

// Rules across a letter page and a box, one for each line style of the border records, each 20 twips wide (and a
// dotted one of 40, which is drawn solid). A line's border lies below it, as the server places a line's border.
struct StyledRule
{
    const char* style;
    std::int16_t code;
    std::int32_t width;
    std::int32_t y; ///< on the printable area, in twips
};
constexpr StyledRule styledRules[] = {{"single", 1, 20, 2000},
                                      {"double", 2, 20, 3000},
                                      {"dashed", 3, 20, 4000},
                                      {"dotted", 4, 20, 5000},
                                      {"wide dotted", 4, 40, 6000}};
constexpr std::int32_t ruleLeft = 1000, ruleRight = 9000;
// A box with double edges on its left and top, inside it as a box's border lies, its top edge at this height.
constexpr std::int32_t boxTop = 7000, boxBottom = 9000;
constexpr std::int16_t mirrored = 2, inside = 1;

std::vector<std::uint8_t> styledLinesPage()
{
    PageBytes page;
    page.marker(EpfTag::startOfPage);
    for (const StyledRule& rule : styledRules)
        page.record(EpfTag::border, placedBorder({rule.code, 0, rule.code, 0}, 0, rule.width, mirrored));
    page.record(EpfTag::border, placedBorder({2, 0, 2, 0}, 0, 20, inside));
    page.marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)});
    for (std::uint16_t index = 0; index < std::size(styledRules); ++index)
        page.record(EpfTag::pageLines, {P::cL(ruleLeft), P::cL(styledRules[index].y), P::cL(ruleRight),
                                        P::cL(styledRules[index].y), P::cW(0), P::cW(0), P::cW(index)});
    // The double border's style stands on its left and top edges only.
    page.record(EpfTag::pageBoxes, {P::cL(ruleLeft), P::cL(boxTop), P::cL(ruleRight), P::cL(boxBottom), P::cW(0),
                                    P::cW(0), P::cW(static_cast<std::uint16_t>(std::size(styledRules))), P::byte(3)})
        .marker(EpfTag::endOfPageBody)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

// A page with an in-place subreport: its object's frame stands at (1000, 500) in the section, 6000 by 1200 twips, and
// its sub-page, after the page's body, holds a section with two lines of the subreport. The second line lies below
// the frame's bottom, so the frame clips it away; a second subreport is hidden and its sub-page draws nothing.
constexpr std::int32_t frameLeft = 1000, frameTop = 500, frameWidth = 6000, frameHeight = 1200;

std::vector<std::uint8_t> subreportPage()
{
    const auto place = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return Fields{P::cL(x), P::cL(y), P::cL(w), P::cL(h)};
    };
    const auto field = [](std::uint16_t definitionIndex, std::string_view line) {
        return Fields{P::byte(0x08), P::cW(0),    P::cW(0),   P::cW(definitionIndex),
                      P::cW(0),      P::cW(0),    P::word(1), P::byte(0),
                      P::text(line), P::text(""), P::text("")};
    };
    const auto subreport = [](std::uint8_t flags, std::uint16_t index) {
        Fields fields{P::byte(flags), P::cW(0), P::cW(0), P::cW(0)};
        for (const auto& part : {P::cL(frameLeft), P::cL(frameTop), P::cL(frameWidth), P::cL(frameHeight)})
            fields.push_back(part);
        for (const auto& part : {P::cW(0), P::cW(index), P::text(""), P::text(""), P::text("")})
            fields.push_back(part);
        return fields;
    };
    PageBytes page = pageWithPlainHead(1);
    page.marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::subreportDefinitionObject, place(frameLeft, frameTop, frameWidth, 400))
        .record(EpfTag::fieldDefinitionObject, place(100, 100, 3000, 300))
        .record(EpfTag::fieldDefinitionObject, place(100, 100, 3000, 300))
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(2), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(4000), P::dword(none), P::byte(4)})
        .record(EpfTag::inPlaceSubreport, subreport(0x08 | 0x04, 0))
        .record(EpfTag::inPlaceSubreport, subreport(0x04, 1))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfNestedPage, {P::cW(0)}, 1)
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(6000), P::cL(600), P::dword(none), P::byte(0x40)})
        .record(EpfTag::field, field(1, "Widget"))
        .marker(EpfTag::endOfSection)
        .record(EpfTag::section, {P::cL(0), P::cL(1400), P::cL(6000), P::cL(600), P::dword(none), P::byte(0x40)})
        .record(EpfTag::field, field(2, "Beyond"))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfNestedPage)
        .record(EpfTag::startOfNestedPage, {P::cW(1)}, 1)
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(6000), P::cL(600), P::dword(none), P::byte(0x40)})
        .record(EpfTag::field, field(1, "Hidden"))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfNestedPage)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

// The module, found and bound by name as the server binds it.
class PdfModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = LoadLibraryW(L"ztxf_pdf.dll");
        ASSERT_NE(module, nullptr);
        bind(initialize, formatEntryPoint::initialize);
        bind(getVersion, formatEntryPoint::getVersion);
        bind(getFormats, formatEntryPoint::getExportFormats);
        bind(initJob, formatEntryPoint::initExportFormat);
        bind(termJob, formatEntryPoint::termExportFormat);
        bind(startJob, formatEntryPoint::startJob);
        bind(endJob, formatEntryPoint::endJob);
        bind(processPage, formatEntryPoint::processPage);
        bind(processMemPage, formatEntryPoint::processMemPage);
        bind(pageRanges, formatEntryPoint::getNPageRanges);
        bind(nthPageRange, formatEntryPoint::getNthPageRange);
        bind(errorText, formatEntryPoint::getErrorText);
        ASSERT_EQ(initialize(exportServerVersion), 0);
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }

    template <class Function>
    void bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        ASSERT_NE(function, nullptr) << name;
    }

    // The engine's side of the output file: bytes gathered in memory, or a refusal.
    static std::int32_t __stdcall openOutput(void* context, std::uint16_t file, std::uint32_t, std::uint32_t*)
    {
        return file == 0 && !static_cast<PdfModule*>(context)->refuseOpen ? 0 : 1;
    }
    static std::int32_t __stdcall writeOutput(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        auto& self = *static_cast<PdfModule*>(context);
        if (self.failWrites)
            return 3;
        self.pdf.append(static_cast<const char*>(data), length);
        return 0;
    }

    ExportEngineCallbacks callbacks()
    {
        ExportEngineCallbacks table;
        table.context = this;
        table.openOutput = &openOutput;
        table.writeOutput = &writeOutput;
        return table;
    }

    /// A job of the given options; without any, of every page, as a job given none would ask the user for its range.
    ExportJob begin(const ExportOptionBlock* options = nullptr)
    {
        static const ExportPageRangeOptions everyPage;
        ExportJob job = nullptr;
        const void* information = nullptr;
        EXPECT_EQ(initJob(nullptr, nullptr, 0,
                          options ? options : reinterpret_cast<const ExportOptionBlock*>(&everyPage), &job,
                          &information),
                  0);
        return job;
    }

    std::int32_t sendPage(ExportJob job, std::uint32_t number, const std::vector<std::uint8_t>& bytes)
    {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
        const std::int32_t result = processMemPage(job, number, 0, memory, static_cast<std::uint32_t>(bytes.size()));
        GlobalFree(memory);
        return result;
    }

    // A job that makes a PDF of one page.
    void exportOnePage(const std::vector<std::uint8_t>& page)
    {
        ExportJob job = begin();
        const ExportEngineCallbacks table = callbacks();
        ASSERT_EQ(startJob(job, &table), 0);
        EXPECT_EQ(sendPage(job, 1, page), 0) << errorText(job);
        EXPECT_EQ(endJob(job), 0) << errorText(job);
        termJob(job, 0);
    }

    // Runs a tool of this machine on the PDF made so far: `before` the file's name, `after` it. Gives what the tool
    // printed, and then its exit code on a line of its own.
    std::string runOnPdf(const std::wstring& before, const std::wstring& after = L"")
    {
        const UnixScratch scratch(L"zentyr-pdf-test");
        std::ofstream(scratch.drivePath(L"made.pdf").c_str(), std::ios::binary)
            .write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
        const std::wstring out = scratch.hostPath(L"made.out");
        const bool ran = runShell(before + L" " + scratch.hostPath(L"made.pdf") + L" " + after + L" > " + out +
                                      L" 2>&1; echo $? >> " + out,
                                  scratch.hostPath(L"made.done"));
        return ran ? fileText(scratch.drivePath(L"made.out")) : std::string();
    }

    // Draws a page of the PDF made so far as poppler does, at `pixelsPerPoint`.
    GreyImage renderPage(int page, int pixelsPerPoint)
    {
        const UnixScratch scratch(L"zentyr-pdf-image");
        std::ofstream(scratch.drivePath(L"page.pdf").c_str(), std::ios::binary)
            .write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
        return GreyImage::ofPdfPage(scratch.hostPath(L"page.pdf"), page, pixelsPerPoint);
    }
    GreyImage renderFirstPage(int pixelsPerPoint) { return renderPage(1, pixelsPerPoint); }

    // A PDF of one page, drawn as poppler draws it.
    GreyImage renderedPage(const std::vector<std::uint8_t>& page, int pixelsPerPoint)
    {
        exportOnePage(page);
        return renderFirstPage(pixelsPerPoint);
    }

    HMODULE module = nullptr;
    UXFInitializeW initialize = nullptr;
    UXFGetVersionW getVersion = nullptr;
    UXFGetExportFormatsW getFormats = nullptr;
    UXFInitExportFormatW initJob = nullptr;
    UXFTermExportFormatW termJob = nullptr;
    UXFStartJobW startJob = nullptr;
    UXFEndJobW endJob = nullptr;
    UXFProcessPageW processPage = nullptr;
    UXFProcessMemPageW processMemPage = nullptr;
    UXFGetNPageRangesW pageRanges = nullptr;
    UXFGetNthPageRangeW nthPageRange = nullptr;
    UXFGetErrorTextW errorText = nullptr;
    std::string pdf;
    bool refuseOpen = false;
    bool failWrites = false;
};

TEST_F(PdfModule, DescribesOnePageFormat)
{
    EXPECT_EQ(getVersion(), 0x0806);
    const ExportModuleList* list = getFormats();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    const auto* entry = static_cast<const ExportFormatEntry*>(list->entries[0]);
    // Packed fields are copied out before they are compared: a reference to one may be misaligned.
    const std::uint32_t index = entry->index;
    const std::uint16_t kind = entry->kind;
    const wchar_t* name = entry->displayName;
    const std::uint16_t pictures = entry->pictures;
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(pictures, static_cast<std::uint16_t>(FormatPictureFlag::metafiles));
    EXPECT_EQ(kind, static_cast<std::uint16_t>(ExportFormatKind::pages));
    EXPECT_STREQ(name, L"Acrobat Format (PDF)");

    ExportJob job = nullptr;
    const void* information = nullptr;
    EXPECT_NE(initJob(nullptr, nullptr, 5, nullptr, &job, &information), 0);
    EXPECT_EQ(job, nullptr);
    EXPECT_NE(errorText(nullptr), nullptr);
}

TEST_F(PdfModule, StreamsPagesIntoOnePdfWithSearchableTextInEmbeddedFonts)
{
    ExportJob job = begin();
    ASSERT_NE(job, nullptr);
    const ExportEngineCallbacks table = callbacks();
    ASSERT_EQ(startJob(job, &table), 0);
    ASSERT_EQ(sendPage(job, 1, samplePage(1, "Ventes par région")), 0) << errorText(job);
    const std::size_t afterFirstPage = pdf.size();

    // The second page comes as a file, as the server hands pages over without memory pages.
    TempFolder folder;
    const std::wstring pageFile = folder.file(L"page2.epf");
    const std::vector<std::uint8_t> second = samplePage(2, "Zweite Seite 2/2");
    std::ofstream(pageFile.c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(second.data()), static_cast<std::streamsize>(second.size()));
    ASSERT_EQ(processPage(job, 2, 1, pageFile.c_str()), 0) << errorText(job);
    ASSERT_EQ(endJob(job), 0) << errorText(job);
    termJob(job, 0);

    EXPECT_GT(pdf.size(), afterFirstPage) << "pages go out as they are drawn";
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos) << "fonts are embedded";
    const std::regex pageObject(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), std::sregex_iterator()), 2);
    // Letter paper: the geometry's width and height with the margins, in points.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);

    // The independent judges: poppler reads the text back in order, and qpdf finds nothing wrong.
    const std::string text = runOnPdf(L"pdftotext -layout", L"-");
    const std::string check = runOnPdf(L"qpdf --check");
    const std::size_t title = text.find("Ventes par région");
    const std::size_t amount = text.find("1 234,50 €");
    const std::size_t nextTitle = text.find("Zweite Seite 2/2");
    EXPECT_NE(title, std::string::npos) << text;
    EXPECT_NE(amount, std::string::npos) << text;
    EXPECT_NE(nextTitle, std::string::npos) << text;
    EXPECT_NE(text.find("continued from before"), std::string::npos) << "a text object's line" << text;
    EXPECT_EQ(text.find("Figures of the last quarter"), std::string::npos) << "a line of another page" << text;
    EXPECT_NE(text.find("Total for North: 1 234"), std::string::npos) << "a text object with a field" << text;
    EXPECT_LT(title, nextTitle);
    EXPECT_NE(text.find('\f'), std::string::npos) << "two pages";
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_TRUE(check.ends_with("\n0\n")) << check;
}

TEST_F(PdfModule, TextObjectsStandWhereTheirParagraphsAlignThem)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(alignedTextPage()));

    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    for (const AlignedText& text : alignedTexts) {
        const auto [left, right] = wordSpan(boxes, text.word);
        EXPECT_NEAR(edgeOf(left, right, text.edge), text.at, 0.05) << text.word << " from " << left << " to " << right;
    }
}

TEST_F(PdfModule, FieldsStandWhereTheirAlignmentPutsThemEachInItsOwnFont)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(alignedFieldsPage()));

    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    std::vector<double> widths;
    for (const AlignedField& field : alignedFields) {
        const auto [left, right] = wordSpan(boxes, field.value);
        // Poppler adds up widths that the embedded font gives in whole thousandths of its size.
        EXPECT_NEAR(edgeOf(left, right, field.edge), field.at, 0.1)
            << field.value << " from " << left << " to " << right;
        widths.push_back(right - left);
    }
    // As many figures in a bold face of 18 points and in a regular one of 10.
    EXPECT_GT(widths[0], 1.7 * widths[1]);
}

TEST_F(PdfModule, ATurnedFieldReadsUpInsideItsBoxWithItsUnderlineBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(alignedFieldsPage()));
    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");

    // The turned field reads up its box from the box's bottom, its ink within the box's width, its underline along it.
    std::smatch found;
    const std::regex turned(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">Upwards<)re");
    ASSERT_TRUE(std::regex_search(boxes, found, turned)) << boxes;
    const double top = std::stod(found[1].str()), bottom = std::stod(found[2].str());
    EXPECT_NEAR(bottom, (360 + turnedFieldHeight) / 20.0, 1.0);
    constexpr int scale = 4;
    const GreyImage image = renderFirstPage(scale);
    const auto inkBetween = [&](double fromPoints, double toPoints) {
        int count = 0;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
            for (int x = static_cast<int>(fromPoints * scale); x < static_cast<int>(toPoints * scale); ++x)
                count += image.inked(x, y) ? 1 : 0;
        return count;
    };
    const double boxLeft = (720 + turnedFieldLeft) / 20.0, boxRight = boxLeft + 400 / 20.0;
    EXPECT_GT(inkBetween(boxLeft, boxRight), 0);
    EXPECT_EQ(inkBetween(boxLeft - 20, boxLeft) + inkBetween(boxRight, boxRight + 20), 0);
    // The underline runs the word's length below its letters, apart from them: the first column of ink that long has
    // next to no ink beside it on the letters' side.
    const int length = static_cast<int>((bottom - top) * scale);
    const auto columnInk = [&](int x) { return inkBetween(static_cast<double>(x) / scale, (x + 1.0) / scale); };
    int underline = -1;
    for (int x = static_cast<int>(boxLeft * scale); x < static_cast<int>(boxRight * scale) && underline < 0; ++x)
        for (const int run : image.runs(x, static_cast<int>(top * scale), 0, 1, length))
            if (run > length * 0.9)
                underline = x;
    ASSERT_GE(underline, 0) << "no underline";
    EXPECT_LT(columnInk(underline - 1), length / 10) << "the underline touches the letters";
}

TEST_F(PdfModule, LinesAndEdgesAreDrawnInTheirBordersLineStyles)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(styledLinesPage()));

    // Four pixels a point: a twip is a fifth of a pixel. The printable area starts 720 twips in and 360 down.
    constexpr int scale = 4;
    const GreyImage image = renderFirstPage(scale);
    ASSERT_EQ(image.width, 612 * scale);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    const int left = pixel(ruleLeft, 720), right = pixel(ruleRight, 720), middle = (left + right) / 2;
    const auto across = [&](std::int32_t y) { return image.runs(middle, pixel(y, 360) - 6 * scale, 0, 1, 12 * scale); };
    const auto along = [&](std::int32_t y) { return image.runs(left, pixel(y, 360), 1, 0, right - left); };

    for (const StyledRule& rule : styledRules) {
        const std::vector<int> strokes = rule.code == 2 ? across(rule.y) : std::vector<int>{};
        const std::vector<int> pieces = along(rule.y);
        SCOPED_TRACE(rule.style);
        const int width = rule.width * scale / 20;
        if (rule.code == 1 || rule.width > 20) {
            EXPECT_EQ(pieces, std::vector<int>{right - left});
            continue;
        }
        switch (rule.code) {
        case 2:
            // Two strokes of a point with a point between them.
            ASSERT_EQ(strokes.size(), 2u);
            EXPECT_NEAR(strokes[0], width, 1);
            EXPECT_NEAR(strokes[1], width, 1);
            EXPECT_EQ(pieces.size(), 1u) << "each stroke is solid";
            break;
        case 3:
        case 4: {
            // Dashes three widths long, dots one, each followed by a gap of one width.
            const int step = rule.code == 3 ? 3 * width : width;
            ASSERT_GT(pieces.size(), 10u);
            EXPECT_NEAR(static_cast<double>(pieces.size()), (right - left) / double(step + width), 2);
            EXPECT_NEAR(pieces[1], step, 1);
            break;
        }
        }
    }
    // A box edge takes its own style: the double top edge has two strokes, the unlined right edge none.
    EXPECT_EQ(across(boxTop).size(), 2u);
    EXPECT_EQ(image.runs(pixel(ruleRight, 720) - 4 * scale, pixel(boxTop + 1000, 360), 1, 0, 8 * scale).size(), 0u);
    EXPECT_EQ(image.runs(pixel(ruleLeft, 720) - 4 * scale, pixel(boxTop + 1000, 360), 1, 0, 8 * scale).size(), 2u);
}

// Objects whose borders lie as each placement puts them, one to a row: where their lines, gaps, backgrounds and
// shadows fall across the left and right edges, through the middle of the object, and across its top and bottom.
// Offsets are in twips from the object's left or top; the object is 3000 twips wide and 600 high.
enum class Piece { field, box, line };
constexpr std::int32_t placedLeft = 2000, placedWidth = 3000, placedHeight = 600, placedRow = 1500;
struct PlacedCase
{
    const char* what;
    Piece piece;
    Fields border;
    std::vector<std::pair<int, int>> across; ///< the ink met from left to right
    std::vector<std::pair<int, int>> down;   ///< from top to bottom
    /// A field that a page break cuts above and below, whose border is split there.
    bool cut = false;
    /// Where `down` looks, in twips from the object's left.
    int downAt = placedWidth / 2;
    /// A field that is not shown (suppressed): nothing of it prints, its border and background included.
    bool hidden = false;
};

std::vector<PlacedCase> placedCases()
{
    constexpr std::int16_t outside = 0;
    constexpr std::uint8_t shadow = 0x04, gap = 0x08;
    constexpr int w = placedWidth, h = placedHeight;
    return {
        {"a single line outside, a gap from the edges",
         Piece::field,
         placedBorder({1, 1, 1, 1}, gap, 20, outside),
         {{-40, -20}, {w + 20, w + 40}},
         {{-40, -20}, {h + 20, h + 40}}},
        {"the same without the gap",
         Piece::field,
         placedBorder({1, 1, 1, 1}, 0, 20, outside),
         {{-20, 0}, {w, w + 20}},
         {{-20, 0}, {h, h + 20}}},
        {"a double line outside: two lines and a gap between them",
         Piece::field,
         placedBorder({2, 2, 2, 2}, gap, 20, outside),
         {{-80, -60}, {-40, -20}, {w + 20, w + 40}, {w + 60, w + 80}},
         {{-80, -60}, {-40, -20}, {h + 20, h + 40}, {h + 60, h + 80}}},
        {"a shadow beside the right line and below the bottom one",
         Piece::field,
         placedBorder({1, 1, 1, 1}, gap | shadow, 20, outside),
         {{-40, -20}, {w + 20, w + 100}},
         {{-40, -20}, {h + 20, h + 100}}},
        {"a background fills the gap too",
         Piece::field,
         placedBorder({1, 1, 1, 1}, gap, 20, outside, black),
         {{-40, w + 40}},
         {{-40, h + 40}}},
        {"a box's line inside its edges",
         Piece::box,
         placedBorder({1, 1, 1, 1}, 0, 40, inside),
         {{0, 40}, {w - 40, w}},
         {{0, 40}, {h - 40, h}}},
        {"a line's border below it", Piece::line, placedBorder({0, 0, 1, 0}, 0, 40, mirrored), {}, {{0, 40}}},
        {"a field cut above and below: no line there, and the shadow only beside it",
         Piece::field,
         placedBorder({1, 1, 1, 1}, gap | shadow, 20, outside),
         {{-40, -20}, {w + 20, w + 100}},
         {},
         true},
        // The corner's ellipse is 400 twips across; 50 twips in, its line runs at about 45 degrees, 20 twips thick.
        {"rounded corners",
         Piece::field,
         placedBorder({1, 1, 1, 1}, 0, 20, outside, none, 400),
         {{-20, 0}, {w, w + 20}},
         {{34, 62}, {h - 62, h - 34}},
         false,
         50},
        {"a hidden field with a border and a background",
         Piece::field,
         placedBorder({1, 1, 1, 1}, gap | shadow, 20, outside, black),
         {},
         {},
         false,
         placedWidth / 2,
         true},
    };
}

std::vector<std::uint8_t> placedBordersPage(const std::vector<PlacedCase>& cases)
{
    PageBytes page;
    // The second object format splits its objects' borders at page breaks.
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::objectFormat, objectFormat(0, 0))
        .record(EpfTag::objectFormat, {P::byte(0x01 | 0x02), P::cW(0), P::cW(0), P::word(0xFFFF), P::dword(0)});
    for (const PlacedCase& placed : cases)
        page.record(EpfTag::border, placed.border);
    page.marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)});
    for (std::uint16_t index = 0; index < cases.size(); ++index) {
        const std::int32_t top = placedRow * (index + 1);
        if (cases[index].piece == Piece::box)
            page.record(EpfTag::pageBoxes, {P::cL(placedLeft), P::cL(top), P::cL(placedLeft + placedWidth),
                                            P::cL(top + placedHeight), P::cW(0), P::cW(0), P::cW(index), P::byte(3)});
        else if (cases[index].piece == Piece::line)
            page.record(EpfTag::pageLines, {P::cL(placedLeft), P::cL(top), P::cL(placedLeft + placedWidth), P::cL(top),
                                            P::cW(0), P::cW(0), P::cW(index)});
    }
    page.record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(14000), P::dword(none), P::byte(4)});
    for (std::uint16_t index = 0; index < cases.size(); ++index)
        if (cases[index].piece == Piece::field)
            page.record(EpfTag::field,
                        {P::byte((cases[index].hidden ? 0 : 0x08) | 0x04 | (cases[index].cut ? 0x01 | 0x02 : 0)),
                         P::cW(cases[index].cut ? 1 : 0), P::cW(index), P::cW(0), P::cL(placedLeft),
                         P::cL(placedRow * (index + 1)), P::cL(placedWidth), P::cL(placedHeight), P::cW(0), P::cW(0),
                         P::word(1), P::byte(0), P::text(""), P::text(""), P::text("")});
    page.endSectionAndPage();
    return page.bytes;
}

TEST_F(PdfModule, BordersLieWhereTheirPlacementPutsThem)
{
    const std::vector<PlacedCase> cases = placedCases();
    ASSERT_NO_FATAL_FAILURE(exportOnePage(placedBordersPage(cases)));
    // Five pixels a point, a pixel every four twips; the printable area starts 720 twips in and 360 down, and every
    // edge lies on a pixel's edge.
    constexpr int scale = 5, twipsPerPixel = 4, reach = 200;
    const GreyImage image = renderFirstPage(scale);
    ASSERT_EQ(image.width, 612 * scale);
    const auto inTwips = [&](const std::vector<std::pair<int, int>>& spans) {
        std::vector<std::pair<int, int>> twips;
        for (const auto& [from, to] : spans)
            twips.push_back({from * twipsPerPixel - reach, to * twipsPerPixel - reach});
        return twips;
    };
    const auto matches = [](const std::vector<std::pair<int, int>>& seen,
                            const std::vector<std::pair<int, int>>& wanted) {
        if (seen.size() != wanted.size())
            return false;
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (std::abs(seen[i].first - wanted[i].first) > twipsPerPixel ||
                std::abs(seen[i].second - wanted[i].second) > twipsPerPixel)
                return false;
        return true;
    };
    const auto show = [](const std::vector<std::pair<int, int>>& spans) {
        std::string text;
        for (const auto& [from, to] : spans)
            text += " [" + std::to_string(from) + ", " + std::to_string(to) + ")";
        return text;
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const PlacedCase& placed = cases[index];
        const int left = 720 + placedLeft - reach, top = 360 + placedRow * static_cast<int>(index + 1) - reach;
        const auto across = inTwips(image.spans(
            left / twipsPerPixel, (360 + placedRow * static_cast<int>(index + 1) + placedHeight / 2) / twipsPerPixel, 1,
            0, (placedWidth + 2 * reach) / twipsPerPixel));
        const auto down = inTwips(image.spans((720 + placedLeft + placed.downAt) / twipsPerPixel, top / twipsPerPixel,
                                              0, 1, (placedHeight + 2 * reach) / twipsPerPixel));
        EXPECT_TRUE(matches(across, placed.across)) << placed.what << ": across" << show(across);
        EXPECT_TRUE(matches(down, placed.down)) << placed.what << ": down" << show(down);
    }
}

TEST_F(PdfModule, ATurnedTextReadsUpItsBoxAndAnUnderlinedOneIsUnderlined)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(turnedAndUnderlinedPage()));
    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    const auto boxOf = [&](const std::string& word) {
        std::smatch found;
        const std::regex pattern(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re" +
                                 word + "</word>");
        EXPECT_TRUE(std::regex_search(boxes, found, pattern)) << word << boxes;
        return std::array<double, 4>{std::stod(found[1].str()), std::stod(found[2].str()), std::stod(found[3].str()),
                                     std::stod(found[4].str())};
    };
    // The printable area starts 720 twips in and 360 down.
    const auto [left, top, right, bottom] = boxOf("Upward");
    EXPECT_GT(bottom - top, 2 * (right - left)) << "the word runs up the page";
    EXPECT_GE(left, (720 + turnedLeft) / 20.0 - 0.5);
    EXPECT_LE(right, (720 + turnedLeft + turnedWidth) / 20.0 + 0.5);
    EXPECT_NEAR(bottom, (360 + turnedTop + turnedHeight) / 20.0, 1.0) << "it starts at the bottom of its box";

    constexpr int scale = 4;
    const GreyImage image = renderFirstPage(scale);
    const auto [uLeft, uTop, uRight, uBottom] = boxOf("Underlined");
    // Below the letters, the underline runs the width of the word.
    int longest = 0;
    for (int y = static_cast<int>(uBottom * scale) - 6; y < static_cast<int>(uBottom * scale) + 4; ++y)
        for (const int run :
             image.runs(static_cast<int>(uLeft * scale) - 4, y, 1, 0, static_cast<int>((uRight - uLeft) * scale) + 8))
            longest = std::max(longest, run);
    EXPECT_GT(longest, (uRight - uLeft) * scale * 0.9);
}

TEST_F(PdfModule, AnInPlaceSubreportDrawsItsSubPageInsideItsFrame)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(subreportPage()));
    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    std::smatch found;
    const std::regex widget(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Widget</word>)re");
    ASSERT_TRUE(std::regex_search(boxes, found, widget)) << boxes;
    // The sub-page's field stands at its place in the frame: 720 + 1000 + 100 twips in, 360 + 500 + 100 down.
    EXPECT_NEAR(std::stod(found[1].str()), (720 + frameLeft + 100) / 20.0, 0.5);
    EXPECT_NEAR(std::stod(found[2].str()), (360 + frameTop + 100) / 20.0, 3);

    // Four pixels a point. The hidden subreport's line and the line below the frame leave no ink.
    constexpr int scale = 4;
    const GreyImage image = renderFirstPage(scale);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    const auto inkIn = [&](std::int32_t top, std::int32_t height) {
        int count = 0;
        for (int y = pixel(top, 360); y < pixel(top + height, 360); ++y)
            count += static_cast<int>(image.runs(pixel(frameLeft, 720), y, 1, 0, frameWidth * scale / 20).size());
        return count;
    };
    EXPECT_GT(inkIn(frameTop + 100, 300), 0) << "the first line";
    EXPECT_EQ(inkIn(frameTop + 1400 + 100, 300), 0) << "below the frame";
}

TEST_F(PdfModule, AnOnDemandSubreportShowsItsCaptionInItsBox)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(captionPage()));
    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    std::smatch found;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Order</word>)re");
    ASSERT_TRUE(std::regex_search(boxes, found, word)) << boxes;
    EXPECT_NEAR(std::stod(found[1].str()), (720 + 1000) / 20.0, 0.5) << "at the box's left, as its line places it";
    EXPECT_NEAR(std::stod(found[2].str()), (360 + 500) / 20.0, 3);
}

TEST_F(PdfModule, FailuresAreReportedWithTheirText)
{
    const ExportEngineCallbacks table = callbacks();
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> page;
    };
    std::vector<std::uint8_t> cut = samplePage(1, "Cut");
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> noGeometry;
    noGeometry.push_back(0x00);
    noGeometry.push_back(0x01);
    // A value's bytes come from the page file as they are: ones that are not UTF-8 stop the page, drawn or measured.
    for (const Case& c : {Case{"a cut page", cut}, Case{"a page without geometry", noGeometry},
                          Case{"a value that is not UTF-8", samplePage(1, "Sales \xC3( by region")}}) {
        ExportJob job = begin();
        ASSERT_EQ(startJob(job, &table), 0);
        EXPECT_NE(sendPage(job, 1, c.page), 0) << c.what;
        ASSERT_NE(errorText(job), nullptr) << c.what;
        EXPECT_NE(std::wstring(errorText(job)), L"") << c.what;
        termJob(job, 1);
    }

    // Nothing to export, an output that cannot be opened, and one that cannot be written.
    ExportJob empty = begin();
    ASSERT_EQ(startJob(empty, &table), 0);
    EXPECT_NE(endJob(empty), 0);
    termJob(empty, 0);

    refuseOpen = true;
    ExportJob refused = begin();
    EXPECT_NE(startJob(refused, &table), 0);
    termJob(refused, 1);
    refuseOpen = false;

    ExportJob broken = begin();
    ASSERT_EQ(startJob(broken, &table), 0);
    failWrites = true;
    const std::int32_t page = sendPage(broken, 1, samplePage(1, "Lost"));
    EXPECT_TRUE(page != 0 || endJob(broken) != 0);
    termJob(broken, 1);
}

TEST_F(PdfModule, PicturesAreDrawnInTheirObjectsFramesFromTheBitmapsAtThePagesEnd)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(picturePage()));
    constexpr int scale = 2;
    const GreyImage image = renderFirstPage(scale);
    ASSERT_GT(image.width, 0);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    // Across the middle of each frame: the left half of the frame is black, the right half white.
    const auto across = [&](std::int32_t top) {
        return image.runs(pixel(1000, 720) - 10, pixel(top + 500, 360), 1, 0, pixel(2000, 0) + 20);
    };
    for (const std::int32_t top : {1000, 3000, 7000}) {
        const std::vector<int> ink = across(top);
        ASSERT_EQ(ink.size(), 1u) << top;
        EXPECT_NEAR(ink[0], pixel(1000, 0), 2) << top;
        EXPECT_TRUE(image.inked(pixel(1000, 720) + 2, pixel(top + 500, 360)));
    }
    EXPECT_TRUE(across(5000).empty()) << "a hidden object shows no picture";
}

TEST_F(PdfModule, AnInPlaceSubreportsPicturesAreThoseOfItsOwnGroup)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(subreportPicturePage()));
    constexpr int scale = 2;
    const GreyImage image = renderFirstPage(scale);
    ASSERT_GT(image.width, 0);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    // Both pictures are number 0, each of its own group: each is drawn in its own frame, its left half black.
    for (const auto [left, top] : {std::pair(1000, 1000), std::pair(1100, 3100)}) {
        const std::vector<int> ink =
            image.runs(pixel(left, 720) - 10, pixel(top + 500, 360), 1, 0, pixel(2000, 0) + 20);
        ASSERT_EQ(ink.size(), 1u) << top;
        EXPECT_NEAR(ink[0], pixel(1000, 0), 2) << top;
        EXPECT_TRUE(image.inked(pixel(left, 720) + 2, pixel(top + 500, 360))) << top;
    }
}

// The page records give a page's lines and boxes before its sections, and a sub-page's before its own sections. The
// printed page fills the sections' backgrounds first, draws the boxes over them, the lines over the boxes and the
// objects last: a section's colour hides none of its frames, and a line across a filled box stays in sight. The
// sub-page's frame stands over the page's right half, and within it the same order holds.
constexpr std::uint32_t paleBlue = 0xFFC0C0;

TEST_F(PdfModule, DrawsBackgroundsThenBoxesThenLinesUnderTheObjects)
{
    constexpr int scale = 2;
    const GreyImage image = renderedPage(layeredPage(paleBlue, paleBlue), scale);
    ASSERT_GT(image.width, 0);
    const auto shade = [&](int x, int y) {
        return static_cast<int>(
            static_cast<unsigned char>(image.pixels[static_cast<std::size_t>(y) * image.width + x]));
    };
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    // Down through the middle of each box: its top edge, the line and its bottom edge are dark, the fill between them
    // pale yellow, and the section's pale blue shows around the box only.
    for (const auto [left, top] : {std::pair(720, 1000), std::pair(720 + 5000, 2000)}) {
        const int x = pixel(2500, left);
        EXPECT_EQ(image.runs(x, pixel(top, 360) - 4, 0, 1, pixel(1000, 0) + 8).size(), 3u) << left;
        EXPECT_GT(shade(x, pixel(top + 250, 360)), 240) << left << ": the box's fill over the section";
        EXPECT_LT(shade(x, pixel(top - 250, 360)), 220) << left << ": the section's colour";
        EXPECT_GT(shade(x, pixel(top - 250, 360)), 180) << left;
    }
}

// A text laid on a picture stands over it, as the printed page draws a section's objects in their order, though the
// picture's data comes at the end of the page: white words on the picture's black half show.
TEST_F(PdfModule, DrawsAPictureBetweenTheObjectsBeforeAndAfterIt)
{
    constexpr std::uint8_t shown = 0x08 | 0x04;
    const auto field = [&](std::string_view text) {
        return Fields{P::byte(shown), P::cW(0),    P::cW(0),      P::cW(0),    P::cL(1000),
                      P::cL(1300),    P::cL(1000), P::cL(400),    P::cW(0),    P::cW(0),
                      P::word(1),     P::byte(0),  P::text(text), P::text(""), P::text("")};
    };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::fontColour, font("Arial", 400, 700, 0xFFFFFF))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(9000), P::dword(none), P::byte(0x40)})
        .record(EpfTag::blobPicture, {P::byte(shown), P::cW(0), P::cW(0), P::cW(0), P::cL(1000), P::cL(1000),
                                      P::cL(2000), P::cL(1000), P::cW(0), P::text(""), P::text("")})
        .record(EpfTag::field, field("MMMM"));
    endWithHalfBlackPicture(page);
    constexpr int scale = 2;
    const GreyImage image = renderedPage(page.bytes, scale);
    ASSERT_GT(image.width, 0) << "the page is drawn";
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    int light = 0, dark = 0;
    for (int y = pixel(1300, 360); y < pixel(1700, 360); ++y)
        for (int x = pixel(1000, 720) + 2; x < pixel(2000, 720) - 2; ++x)
            ++(image.inked(x, y) ? dark : light);
    EXPECT_GT(dark, 0) << "the picture";
    EXPECT_GT(light, 20) << "the text over it";
}

TEST_F(PdfModule, AskedForARangeOfPagesOnly)
{
    ExportPageRangeOptions range;
    range.hasRange = 1;
    range.firstPage = 3;
    range.lastPage = 5;
    ExportJob job = begin(reinterpret_cast<const ExportOptionBlock*>(&range));
    ASSERT_EQ(pageRanges(job), 1);
    std::uint32_t first = 1, last = 1;
    ASSERT_EQ(nthPageRange(job, 0, &first, &last), 0);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 5u);
    EXPECT_NE(nthPageRange(job, 1, &first, &last), 0);
    termJob(job, 0);

    ExportJob all = begin();
    EXPECT_EQ(pageRanges(all), 0);
    termJob(all, 0);
}

// A grid drawn as the printed page draws it, judged by poppler's drawing at 288 dots to the inch (a twip is a fifth of
// a pixel) and by pdftotext's boxes: each heading and figure stands where its record places it, the total row is
// filled, the thick line between the rows and the border below them are as deep as their widths, and the dashed
// hairline between the columns is broken.
TEST_F(PdfModule, DrawsAGridsFillsItsCellsAndItsLinesWhereTheirRecordsPutThem)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(gridPage()));
    const std::string boxes = runOnPdf(L"pdftotext -bbox", L"-");
    for (const auto& [word, left] :
         {std::pair{"East", 2600}, std::pair{"West", 3800}, std::pair{"Apples", 1100}, std::pair{"Total", 1100}}) {
        const auto [from, to] = wordSpan(boxes, word);
        EXPECT_NEAR(from, (left + 720) / 20.0, 0.25) << word;
    }

    constexpr int scale = 4;
    const GreyImage image = renderFirstPage(scale);
    ASSERT_EQ(image.width, 612 * scale);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    const auto shade = [&](std::int32_t x, std::int32_t y) {
        return static_cast<int>(static_cast<unsigned char>(
            image.pixels[static_cast<std::size_t>(pixel(y, 360)) * image.width + pixel(x, 720)]));
    };
    EXPECT_LT(shade(3300, 1300), 253) << "the total row is filled";
    EXPECT_EQ(shade(3300, 1000), 255) << "the row above it is not";

    // Down through the value area, right of the figures: the line between the rows, then the border below them.
    const int x = pixel(3500, 720), top = pixel(900, 360);
    const std::vector<std::pair<int, int>> down = image.spans(x, top, 0, 1, pixel(1600, 360) - top);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_NEAR(down[0].first, pixel(gridRowLine - gridRowLineWidth, 360) - top, 1);
    EXPECT_NEAR(down[0].second - down[0].first, gridRowLineWidth * scale / 20, 1);
    EXPECT_NEAR(down[1].first, pixel(gridBorderTop, 360) - top, 1);
    EXPECT_NEAR(down[1].second - down[1].first, gridBorderWidth * scale / 20, 1);

    // Along the column line, below the row line: dashes.
    const int lineX = pixel(gridColumnLine, 720), from = pixel(gridRowLine + 10, 360);
    EXPECT_GT(image.runs(lineX, from, 0, 1, pixel(gridBorderTop, 360) - from).size(), 2u);
}

// A page of two horizontal pages, as a grid wider than the paper lays it out: its section spans twice the printable
// width of letter paper, with a word near the start of each horizontal page and a rule across the whole width.
std::vector<std::uint8_t> twoSheetPage()
{
    constexpr std::int32_t printable = 10800;
    const auto definition = [](std::int32_t x) {
        return Fields{P::cL(x), P::cL(400), P::cL(3000), P::cL(300), P::cL(0), P::cL(0), P::cL(0), P::cL(0)};
    };
    const auto field = [](std::uint16_t definitionIndex, std::string_view line) {
        return Fields{P::byte(0x08), P::cW(0),    P::cW(1),   P::cW(definitionIndex),
                      P::cW(0),      P::cW(0),    P::word(1), P::byte(0),
                      P::text(line), P::text(""), P::text("")};
    };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::documentFlags, {P::byte(0), P::word(100)}, 1)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, border(1, black, none))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageCounts, {P::cW(0), P::cW(0), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::fieldDefinitionObject, definition(1000))
        .record(EpfTag::fieldDefinitionObject, definition(printable + 2000))
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry,
                {P::cL(2 * printable), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360), P::cL(1), P::cL(1),
                 P::byte(0), P::cW(0), P::cL(printable), P::cL(15120)})
        .record(EpfTag::pageLines,
                {P::cL(0), P::cL(1000), P::cL(2 * printable), P::cL(1000), P::cW(0), P::cW(0), P::cW(0)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(2 * printable), P::cL(2000), P::dword(none), P::byte(4)})
        .record(EpfTag::field, field(0, "Northern"))
        .record(EpfTag::field, field(1, "Southern"));
    endWithoutPictures(page);
    return page.bytes;
}

// A page wider than its paper comes out as the printer prints it: one letter sheet for each horizontal page, the
// second showing the second printable width within the same margins, and the rule across both cut at the margins.
TEST_F(PdfModule, APageOfTwoHorizontalPagesTakesTwoSheetsOfItsPaper)
{
    ASSERT_NO_FATAL_FAILURE(exportOnePage(twoSheetPage()));
    const std::regex pageObject(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), std::sregex_iterator()), 2);
    const std::regex letter(R"(/MediaBox \[ 0 0 612 792 \])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), letter), std::sregex_iterator()), 2) << pdf;

    const std::string first = runOnPdf(L"pdftotext -f 1 -l 1 -bbox", L"-");
    const std::string second = runOnPdf(L"pdftotext -f 2 -l 2 -bbox", L"-");
    EXPECT_NEAR(wordSpan(first, "Northern").first, (1000 + 720) / 20.0, 0.25) << first;
    EXPECT_EQ(first.find("Southern"), std::string::npos) << first;
    EXPECT_NEAR(wordSpan(second, "Southern").first, (2000 + 720) / 20.0, 0.25) << second;
    EXPECT_EQ(second.find("Northern"), std::string::npos) << second;

    // The rule runs from margin to margin of each sheet, and not into them.
    constexpr int scale = 2;
    for (const int sheet : {1, 2}) {
        const GreyImage image = renderPage(sheet, scale);
        ASSERT_EQ(image.width, 612 * scale);
        const int y = (1000 + 360) * scale / 20;
        const std::vector<std::pair<int, int>> across = image.spans(0, y, 1, 0, image.width);
        ASSERT_EQ(across.size(), 1u) << "sheet " << sheet;
        EXPECT_NEAR(across[0].first, 720 * scale / 20, 1) << "sheet " << sheet;
        EXPECT_NEAR(across[0].second, (720 + 10800) * scale / 20, 1) << "sheet " << sheet;
    }
}

// A metafile picture of 400 × 200 pixels of its reference device, drawn in logical units ten times as fine: a red
// right half, a heading across the left half, a word turned to read upwards and a rule along the bottom.
std::vector<std::uint8_t> chartLikeMetafile()
{
    const RECT frame = screenPixelFrame(400, 200);
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 4000, 2000, nullptr);
    SetViewportExtEx(dc, 400, 200, nullptr);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, red);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 2000, 0, 4000, 2000);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 1950, nullptr);
    LineTo(dc, 4000, 1950);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    const HFONT heading = CreateFontW(-200, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, heading);
    ExtTextOutW(dc, 100, 400, 0, nullptr, L"Sales by region", 15, nullptr);
    const HFONT turned = CreateFontW(-150, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(dc, turned);
    ExtTextOutW(dc, 1500, 1800, 0, nullptr, L"Revenue", 7, nullptr);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(heading);
    DeleteObject(turned);
    DeleteObject(red);
    return closedMetafileBytes(dc);
}

// One picture object of 4000 × 2000 twips at (1000, 1000) whose picture is `metafile`.
std::vector<std::uint8_t> metafilePage(const std::vector<std::uint8_t>& metafile, EpfTag tag = EpfTag::blobPicture)
{
    return oneMetafilePicturePage(tag, metafile, {1000, 1000, 4000, 2000});
}

// The metafile's shapes are drawn where its mapping puts them and its texts are the page's text: pdftotext reads
// them, and the page holds no image at all.
TEST_F(PdfModule, AMetafilePictureReachesThePageAsShapesAndText)
{
    constexpr int scale = 2;
    const GreyImage image = renderedPage(metafilePage(chartLikeMetafile()), scale);
    ASSERT_GT(image.width, 0);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    // The red half fills the frame's right half; the left half is paper but for its texts and the rule.
    EXPECT_TRUE(image.inked(pixel(3000, 720) + 4, pixel(1500, 360)));
    EXPECT_TRUE(image.inked(pixel(5000, 720) - 4, pixel(2500, 360) - 8));
    EXPECT_FALSE(image.inked(pixel(1200, 720), pixel(2400, 360)));
    EXPECT_FALSE(image.inked(pixel(5000, 720) + 4, pixel(1500, 360)));
    const std::vector<int> rule = image.runs(pixel(1000, 720) + 10, pixel(2950, 360) - 6, 0, 1, 12);
    EXPECT_EQ(rule.size(), 1u) << "the rule along the bottom";

    const std::string text = runOnPdf(L"pdftotext -raw", L"-");
    EXPECT_NE(text.find("Sales by region"), std::string::npos) << text;
    EXPECT_NE(text.find("Revenue"), std::string::npos) << text;
    // pdfimages lists its two heading lines and then one line an image.
    const std::string images = runOnPdf(L"pdfimages -list");
    EXPECT_EQ(std::ranges::count(images, '\n'), 3) << images;
}

// A metafile that holds a record that the page cannot play as shapes, an arc here, is drawn as the system plays it,
// through a bitmap: the arc and the text show, and the text is no text of the page.
TEST_F(PdfModule, AMetafileWithARecordThatIsNotPlayedIsDrawnThroughABitmap)
{
    const RECT frame = screenPixelFrame(400, 200);
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 8, RGB(0, 0, 0)));
    Arc(dc, 220, 20, 380, 180, 380, 100, 220, 100);
    const HFONT font = CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 10, 80, 0, nullptr, L"Arched", 6, nullptr);
    SelectObject(dc, oldFont);
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(font);
    constexpr int scale = 2;
    const GreyImage image = renderedPage(metafilePage(closedMetafileBytes(dc)), scale);
    ASSERT_GT(image.width, 0);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    // The arc's top, at the middle of the frame's right half, a tenth of the frame down.
    EXPECT_FALSE(image.runs(pixel(4000, 720), pixel(1000, 360), 0, 1, pixel(600, 0)).empty()) << "the arc";
    EXPECT_FALSE(image.runs(pixel(1000, 720) + 4, pixel(2000, 360), 1, 0, pixel(1500, 0)).empty()) << "the text";
    EXPECT_EQ(runOnPdf(L"pdftotext -raw", L"-").find("Arched"), std::string::npos);
}

// A record that claims more bytes than the picture has ends it: what came before it is drawn, nothing after.
TEST_F(PdfModule, AMetafileCutShortDrawsUpToItsDamagedRecord)
{
    std::vector<std::uint8_t> metafile = chartLikeMetafile();
    std::size_t at = 0;
    while (at + 8 <= metafile.size()) {
        std::uint32_t type = 0, size = 0;
        std::memcpy(&type, metafile.data() + at, 4);
        std::memcpy(&size, metafile.data() + at + 4, 4);
        if (type == EMR_EXTTEXTOUTW) {
            const std::uint32_t wrong = 0x7FFFFFF0;
            std::memcpy(metafile.data() + at + 4, &wrong, 4);
            break;
        }
        ASSERT_GE(size, 8u);
        at += size;
    }
    constexpr int scale = 2;
    const GreyImage image = renderedPage(metafilePage(metafile), scale);
    ASSERT_GT(image.width, 0);
    const auto pixel = [](std::int32_t twips, std::int32_t margin) { return (twips + margin) * scale / 20; };
    EXPECT_TRUE(image.inked(pixel(3000, 720) + 4, pixel(1500, 360)));
    const std::string text = runOnPdf(L"pdftotext -raw", L"-");
    EXPECT_EQ(text.find("Sales"), std::string::npos) << text;
    EXPECT_EQ(text.find("Revenue"), std::string::npos) << text;
}

// Every record of a metafile cut down to its bare type and size, one at a time: whatever a record claims of itself
// that its bytes do not hold is not read, and the page is still made.
TEST_F(PdfModule, AMetafileWhoseRecordsHoldLessThanTheyClaimIsStillAPage)
{
    const std::vector<std::uint8_t> whole = chartLikeMetafile();
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 8 <= whole.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, whole.data() + at + 4, 4);
        ASSERT_GE(size, 8u);
        starts.push_back(at);
        at += size;
    }
    ASSERT_GT(starts.size(), 10u);
    for (std::size_t index = 1; index < starts.size(); ++index) {
        // The record keeps only its type and its size, now 8; the records after it follow at once.
        std::uint32_t size = 0;
        std::memcpy(&size, whole.data() + starts[index] + 4, 4);
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(starts[index] + 8));
        cut.insert(cut.end(), whole.begin() + static_cast<std::ptrdiff_t>(starts[index] + size), whole.end());
        const std::uint32_t eight = 8;
        std::memcpy(cut.data() + starts[index] + 4, &eight, 4);
        ExportJob job = begin();
        const ExportEngineCallbacks table = callbacks();
        ASSERT_EQ(startJob(job, &table), 0);
        EXPECT_EQ(sendPage(job, 1, metafilePage(cut)), 0) << index << ": " << errorText(job);
        EXPECT_EQ(endJob(job), 0) << index;
        termJob(job, 0);
    }
}

// A chart drawn by the chart library into a metafile, as a chart object's picture comes to the page in its record 63:
// its title, its labels and the steps of its value axis are the PDF's text.
TEST_F(PdfModule, AChartsMetafileReadsOnThePageWithItsTitleLabelsAndSteps)
{
    const HMODULE library = LoadLibraryW(L"kcxsdk80.dll");
    ASSERT_NE(library, nullptr);
    const auto entry = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
    const auto allocGraph = reinterpret_cast<decltype(&AllocGraphPtr)>(entry("AllocGraphPtr"));
    const auto freeGraph = reinterpret_cast<decltype(&FreeGraphPtr)>(entry("FreeGraphPtr"));
    const auto getInfo = reinterpret_cast<decltype(&GetGraphDataInfo)>(entry("GetGraphDataInfo"));
    const auto setInfo = reinterpret_cast<decltype(&SetGraphDataInfo)>(entry("SetGraphDataInfo"));
    const auto createRisers = reinterpret_cast<decltype(&CreateRisers)>(entry("CreateRisers"));
    const auto setValue = reinterpret_cast<decltype(&SetGraphRowColData)>(entry("SetGraphRowColData"));
    const auto seriesLabel = reinterpret_cast<decltype(&SetGraphSeriesLabel)>(entry("SetGraphSeriesLabel"));
    const auto groupLabel = reinterpret_cast<decltype(&SetGraphGroupsLabel)>(entry("SetGraphGroupsLabel"));
    const auto setTitle = reinterpret_cast<decltype(&SetGraphTitle)>(entry("SetGraphTitle"));
    const auto allocEnv = reinterpret_cast<decltype(&AllocDrawEnvPtr)>(entry("AllocDrawEnvPtr"));
    const auto freeEnv = reinterpret_cast<decltype(&FreeDrawEnvPtr)>(entry("FreeDrawEnvPtr"));
    const auto setPort = reinterpret_cast<decltype(&DESetPortInfo)>(entry("DESetPortInfo"));
    const auto setRect = reinterpret_cast<decltype(&DESetDestRect)>(entry("DESetDestRect"));
    const auto drawBegin = reinterpret_cast<decltype(&DrawBegin)>(entry("DrawBegin"));
    const auto drawGraph = reinterpret_cast<decltype(&DrawTheGraph)>(entry("DrawTheGraph"));
    const auto drawEnd = reinterpret_cast<decltype(&DrawEnd)>(entry("DrawEnd"));

    const TDGGraph graph = allocGraph();
    TDGDataInfo info{};
    getInfo(graph, &info);
    info.layout = 1;
    info.series = 1;
    info.groups = 3;
    info.flag = 1;
    ASSERT_EQ(setInfo(graph, &info), 0);
    createRisers(graph, 3);
    seriesLabel(graph, 0, "Sales");
    const char* regions[] = {"Alpine", "Coastal", "Prairie"};
    const double sums[] = {250, 125, 400};
    for (int16_t group = 0; group < 3; ++group) {
        groupLabel(graph, group, regions[group]);
        setValue(graph, 0, group, sums[group]);
    }
    setTitle(graph, "Sales by region");

    const RECT frame = screenPixelFrame(400, 200);
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    const TDGDrawEnv env = allocEnv(0, 0);
    RECT rect{0, 0, 400, 200};
    setPort(env, dc, 1);
    setRect(env, &rect);
    drawBegin(env);
    EXPECT_EQ(drawGraph(env, graph, 1, 1, 1), 0);
    drawEnd(env);
    freeEnv(env);
    freeGraph(graph);
    const std::vector<std::uint8_t> bytes = closedMetafileBytes(dc);

    exportOnePage(metafilePage(bytes, EpfTag::chartPicture));
    const std::string text = runOnPdf(L"pdftotext -raw", L"-");
    for (const char* word : {"Sales by region", "Alpine", "Coastal", "Prairie", "400", "200", "100"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    const std::string images = runOnPdf(L"pdfimages -list");
    EXPECT_EQ(std::ranges::count(images, '\n'), 3) << images;
    // The risers are drawn: the tallest, Prairie's, inks the frame's lower right part.
    const GreyImage image = renderFirstPage(2);
    int dark = 0;
    for (int y = (1000 + 360) / 10; y < (3000 + 360) / 10; ++y)
        for (int x = (1000 + 720) / 10; x < (5000 + 720) / 10; ++x)
            dark += image.inked(x, y) ? 1 : 0;
    EXPECT_GT(dark, 2000);
}

} // namespace
} // namespace zentyr::test
