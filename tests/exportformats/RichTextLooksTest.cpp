// The looks of a page in rich text: the rich-text module given hand-made pages by the server's binder, its file read
// back by the office suite.
#include "export/DSExportFormatLibrary.h"
#include "framework/ResourceStrings.h"
#include "tests/exportformats/ExportFormatFixtures.h"
#include "tests/harness/EpfTestPages.h"

#include <cstring>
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
          "style:type=\"right\"", "fo:background-color=\"#ffffcc\""})
        EXPECT_NE(flat.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(flat.find("loext:border=\"") != std::string::npos || flat.find("fo:border=\"") != std::string::npos)
        << "the title's box";
}

TEST(RichTextLooks, AFileThatCannotBeWrittenFailsTheExportSayingSo)
{
    std::wstring error;
    EXPECT_TRUE(richTextOf(lookedPage(), true, &error).empty());
    EXPECT_EQ(error, L"The rich text file could not be written.");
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
