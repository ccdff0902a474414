// The looks of a page in rich text: the rich-text module given hand-made pages by the server's binder, its file read
// back by the office suite.
#include "export/DSExportFormatLibrary.h"
#include "framework/ResourceStrings.h"
#include "tests/exportformats/ExportFormatFixtures.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/EpfTestPages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>

namespace zentyr::test {
namespace {

struct Output
{
    std::string bytes;
    /// Writes fail as on a full disk.
    bool full = false;

    static std::int32_t __stdcall open(void*, std::uint16_t file, std::uint32_t, std::uint32_t*)
    {
        return file == 0 ? 0 : 1;
    }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        auto& output = *static_cast<Output*>(context);
        if (output.full)
            return 3;
        output.bytes.append(static_cast<const char*>(data), length);
        return 0;
    }
};

std::size_t countOf(const std::string& text, const std::string& pattern)
{
    const std::regex found(pattern);
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), found), std::sregex_iterator()));
}

/// The rich text of one page, as the module writes it; with `full`, what its end answers when nothing can be written.
std::string richTextOf(const std::vector<std::uint8_t>& page, bool full = false, std::wstring* endError = nullptr)
{
    DSExportFormatLibrary library(moduleFolder() + L"ztxf_rtf.dll", exportServerVersion);
    ExportPageRangeOptions everyPage;
    ExportJob job = nullptr;
    const void* information = nullptr;
    EXPECT_EQ(library.initJob(nullptr, nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&everyPage), &job,
                              &information),
              0);
    Output output;
    output.full = full;
    ExportEngineCallbacks callbacks;
    callbacks.context = &output;
    callbacks.openOutput = &Output::open;
    callbacks.writeOutput = &Output::write;
    EXPECT_EQ(library.startJob(job, &callbacks), 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, page.size());
    std::memcpy(GlobalLock(memory), page.data(), page.size());
    GlobalUnlock(memory);
    EXPECT_EQ(library.processMemPage(job, 1, true, memory, static_cast<std::uint32_t>(page.size())), 0);
    GlobalFree(memory);
    const std::int32_t ended = library.endJob(job);
    EXPECT_EQ(ended != 0, full);
    if (endError && library.getErrorText(job))
        *endError = library.getErrorText(job);
    (void)library.termJob(job, false);
    return output.bytes;
}

/// The office suite's flat document of a rich text.
std::string flatDocumentOf(const std::string& rtf)
{
    TempFolder folder;
    const std::wstring target = folder.file(L"page.rtf");
    std::ofstream(target.c_str(), std::ios::binary).write(rtf.data(), std::streamsize(rtf.size()));
    return officeConversion(target, L"rtf", L"fodt", L"fodt");
}

/// A shape of the office suite's flat document: its place in twips on the paper, its fill and its stacking.
struct ReadShape
{
    double x = 0, y = 0, width = 0, height = 0;
    std::string fill;
    int z = 0;
};

std::vector<ReadShape> shapesOf(const std::string& flat)
{
    std::map<std::string, std::string> fills;
    const std::regex style(
        R"re(<style:style style:name="([^"]+)" style:family="graphic"[^>]*>\s*<style:graphic-properties[^>]*draw:fill-color="(#[0-9a-f]{6})")re");
    for (auto it = std::sregex_iterator(flat.begin(), flat.end(), style); it != std::sregex_iterator(); ++it)
        fills[(*it)[1]] = (*it)[2];
    std::vector<ReadShape> shapes;
    const std::regex shape(R"re(<draw:(?:custom-shape|rect)\b([^>]*)>)re");
    const auto attribute = [](const std::string& element, const std::string& name) {
        std::smatch found;
        return std::regex_search(element, found, std::regex(" " + name + R"re(="([^"]*)")re")) ? found[1].str()
                                                                                               : std::string();
    };
    const auto twipsOf = [](const std::string& length) {
        const double value = std::atof(length.c_str());
        return length.ends_with("in") ? value * 1440 : length.ends_with("cm") ? value * 1440 / 2.54 : value * 20;
    };
    for (auto it = std::sregex_iterator(flat.begin(), flat.end(), shape); it != std::sregex_iterator(); ++it) {
        const std::string element = (*it)[1];
        shapes.push_back({twipsOf(attribute(element, "svg:x")), twipsOf(attribute(element, "svg:y")),
                          twipsOf(attribute(element, "svg:width")), twipsOf(attribute(element, "svg:height")),
                          fills[attribute(element, "draw:style-name")],
                          std::atoi(attribute(element, "draw:z-index").c_str())});
    }
    return shapes;
}

// A bold navy title in a pale yellow box on the left, and an italic, underlined amount aligned to the right of its
// object in another face.
std::vector<std::uint8_t> lookedPage()
{
    const auto definition = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return Fields{P::cL(x), P::cL(y), P::cL(w), P::cL(h), P::cL(0), P::cL(0), P::cL(0), P::cL(0)};
    };
    const auto field = [](std::uint16_t format, std::uint16_t borderIndex, std::uint16_t definitionIndex,
                          std::uint16_t fontIndex, std::string_view line) {
        return Fields{P::byte(0x08), P::cW(format),    P::cW(borderIndex), P::cW(definitionIndex),
                      P::cW(0),      P::cW(fontIndex), P::word(1),         P::byte(0),
                      P::text(line), P::text(""),      P::text("")};
    };
    Fields emphasised = font("Courier New", 200, 400, black);
    // The font's effects: 2 italic, 4 underlined.
    emphasised[8] = P::dword(2 | 4);
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::objectFormat, objectFormat(3, 0))
        .record(EpfTag::fontColour, font("Arial", 360, 700, navy))
        .record(EpfTag::fontColour, emphasised)
        .record(EpfTag::border, border(1, black, paleYellow))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::fieldDefinitionObject, definition(0, 100, 4000, 500))
        .record(EpfTag::fieldDefinitionObject, definition(6000, 100, 3000, 300))
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(2000), P::dword(none), P::byte(0)})
        .record(EpfTag::field, field(0, 0, 0, 0, "Quarterly figures"))
        .record(EpfTag::field, field(1, 1, 1, 1, "1 234,50"))
        .endSectionAndPage();
    return page.bytes;
}

TEST(RichTextLooks, FontsColoursBordersAndAlignmentReachTheReader)
{
    const std::string rtf = richTextOf(lookedPage());
    // The amount's object ends 9000 twips into the printable area, where the paragraph starts.
    EXPECT_NE(rtf.find("\\tqr\\tx9000 "), std::string::npos) << rtf;
    const std::string flat = flatDocumentOf(rtf);
    for (const char* expected :
         {"Quarterly figures", "1 234,50", "fo:font-weight=\"bold\"", "fo:color=\"#000080\"", "fo:font-size=\"18pt\"",
          "fo:font-style=\"italic\"", "style:text-underline-style=\"solid\"", "Courier New", "fo:font-size=\"10pt\"",
          "style:type=\"right\""})
        EXPECT_NE(flat.find(expected), std::string::npos) << expected;
    // The title's box: its pale yellow background over the object's place on the paper, and its four edges.
    const std::vector<ReadShape> shapes = shapesOf(flat);
    EXPECT_EQ(std::ranges::count_if(shapes,
                                    [](const ReadShape& shape) {
                                        return std::abs(shape.x - 720) < 2 && std::abs(shape.y - 460) < 2 &&
                                               std::abs(shape.width - 4000) < 2 && std::abs(shape.height - 500) < 2 &&
                                               shape.fill == "#ffffcc";
                                    }),
              1);
    EXPECT_EQ(std::ranges::count(shapes, std::string("#000000"), &ReadShape::fill), 4);
}

// Where the office suite sets the texts of a row when it lays the document out (converted to PDF and read back by
// poppler): the title, whose object stands at the printable area's left edge, starts at the margin, and the amount
// ends at its object's right edge, as the printed and the HTML page place them.
TEST(RichTextLooks, TextsAtTheLeftEdgeAndAlignedRightStandWhereThePageHasThem)
{
    TempFolder folder;
    const std::wstring rtf = folder.file(L"page.rtf");
    const std::string bytes = richTextOf(lookedPage());
    std::ofstream(rtf.c_str(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const std::string pdf = officeConversion(rtf, L"rtf", L"pdf", L"pdf");
    ASSERT_FALSE(pdf.empty());
    const std::wstring converted = folder.file(L"page.pdf");
    std::ofstream(converted.c_str(), std::ios::binary).write(pdf.data(), std::streamsize(pdf.size()));
    const std::vector<Page> pages = readPdfPagesAt(converted, nullptr, 72);
    ASSERT_EQ(pages.size(), 1u);
    const auto word = [&](const std::string& text) {
        const auto found = std::ranges::find(pages[0], text, &Word::text);
        return found == pages[0].end() ? Word{} : *found;
    };
    // Points on the paper: the left margin is 720 twips; the amount's object ends 9000 twips into the printable area.
    constexpr double pointsPerTwip = 1.0 / 20;
    EXPECT_NEAR(word("Quarterly").left, 720 * pointsPerTwip, 1.5);
    EXPECT_NEAR(word("234,50").right, (720 + 9000) * pointsPerTwip, 1.5);
}

// A write that the server refuses as on a full disk fails the export, saying that the disk is full.
TEST(RichTextLooks, AFileThatCannotBeWrittenFailsTheExportSayingSo)
{
    std::wstring error;
    EXPECT_TRUE(richTextOf(lookedPage(), true, &error).empty());
    EXPECT_EQ(error, L"The rich text file could not be written. Disk full.");
}

// The page's lines and boxes, its sections' backgrounds and a sub-page's of its own, as the office suite reads them:
// each a shape where the printed page draws it (the places of the HTML page, which is judged against the printed one),
// the sections' colours under the boxes, the boxes under the lines.
TEST(RichTextLooks, LinesBoxesAndBackgroundsStandWhereThePrintedPageHasThem)
{
    const std::vector<ReadShape> shapes = shapesOf(flatDocumentOf(richTextOf(layeredPage(navy, paleYellow))));
    struct Expected
    {
        const char* what;
        double x, y, width, height;
        const char* fill;
    };
    // Twips on the paper; the page's margins are 720 across and 360 down, the sub-page's frame 5000 to the right.
    const Expected expected[] = {
        {"the page's section", 720, 360, 10800, 7000, "#000080"},
        {"the box's fill", 1220, 1360, 4000, 1000, "#ffffcc"},
        {"the box's top edge", 1220, 1360, 4000, 20, "#000000"},
        {"the box's left edge", 1220, 1360, 20, 1000, "#000000"},
        {"the line", 1720, 1860, 3000, 20, "#000000"},
        {"the sub-page's section", 5720, 360, 10800, 7000, "#ffffcc"},
        {"the sub-page's box", 6220, 2360, 4000, 1000, "#ffffcc"},
        {"the sub-page's line", 6720, 2860, 3000, 20, "#000000"},
    };
    std::vector<int> stacking;
    for (const Expected& want : expected) {
        const auto found = std::ranges::find_if(shapes, [&](const ReadShape& shape) {
            return std::abs(shape.x - want.x) < 2 && std::abs(shape.y - want.y) < 2 &&
                   std::abs(shape.width - want.width) < 2 && std::abs(shape.height - want.height) < 2 &&
                   shape.fill == want.fill;
        });
        EXPECT_NE(found, shapes.end()) << want.what;
        stacking.push_back(found == shapes.end() ? -1 : found->z);
    }
    for (const auto [under, over] :
         {std::pair(0, 1), std::pair(1, 2), std::pair(1, 4), std::pair(4, 5), std::pair(5, 6), std::pair(6, 7)})
        EXPECT_LT(stacking[under], stacking[over]) << expected[under].what << " under " << expected[over].what;
}

TEST(RichTextPictures, EachShownPictureIsInTheDocumentAndTheReaderTakesIt)
{
    const std::string rtf = richTextOf(picturePage());

    // Two bitmaps and a metafile shown, each as large as its object; the hidden one and the damaged one are not.
    EXPECT_EQ(countOf(rtf, R"(\\pict\\dibitmap0\\picw80\\pich40\\picwgoal2000\\pichgoal1000)"), 2u);
    EXPECT_EQ(countOf(rtf, R"(\\pict\\emfblip\\picwgoal2000\\pichgoal1000)"), 1u);

    const std::string flat = flatDocumentOf(rtf);
    EXPECT_NE(flat.find("meta:image-count=\"3\""), std::string::npos) << flat.substr(0, 3000);
}

} // namespace
} // namespace zentyr::test
