// The pictures of a page in rich text: the rich-text module given a page of pictures by the server's binder, its file
// read back by the office suite.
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

    static std::int32_t __stdcall open(void*, std::uint16_t file, std::uint32_t, std::uint32_t*)
    {
        return file == 0 ? 0 : 1;
    }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        static_cast<Output*>(context)->bytes.append(static_cast<const char*>(data), length);
        return 0;
    }
};

std::size_t countOf(const std::string& text, const std::string& pattern)
{
    const std::regex found(pattern);
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), found), std::sregex_iterator()));
}

TEST(RichTextPictures, EachShownPictureIsInTheDocumentAndTheReaderTakesIt)
{
    DSExportFormatLibrary library(moduleFolder() + L"ztxf_rtf.dll", exportServerVersion);
    ExportPageRangeOptions everyPage;
    ExportJob job = nullptr;
    const void* information = nullptr;
    ASSERT_EQ(library.initJob(nullptr, nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&everyPage), &job,
                              &information),
              0);
    Output output;
    ExportEngineCallbacks callbacks;
    callbacks.context = &output;
    callbacks.openOutput = &Output::open;
    callbacks.writeOutput = &Output::write;
    ASSERT_EQ(library.startJob(job, &callbacks), 0);
    const std::vector<std::uint8_t> page = picturePage();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, page.size());
    std::memcpy(GlobalLock(memory), page.data(), page.size());
    GlobalUnlock(memory);
    EXPECT_EQ(library.processMemPage(job, 1, true, memory, static_cast<std::uint32_t>(page.size())), 0);
    GlobalFree(memory);
    EXPECT_EQ(library.endJob(job), 0);
    (void)library.termJob(job, false);

    // Two bitmaps and a metafile shown, each as large as its object; the hidden one and the damaged one are not.
    EXPECT_EQ(countOf(output.bytes, R"(\\pict\\dibitmap0\\picw80\\pich40\\picwgoal2000\\pichgoal1000)"), 2u);
    EXPECT_EQ(countOf(output.bytes, R"(\\pict\\emfblip\\picwgoal2000\\pichgoal1000)"), 1u);

    TempFolder folder;
    const std::wstring target = folder.file(L"pictures.rtf");
    std::ofstream(target.c_str(), std::ios::binary).write(output.bytes.data(), std::streamsize(output.bytes.size()));
    const std::string flat = officeConversion(target, L"rtf", L"fodt", L"fodt");
    EXPECT_NE(flat.find("meta:image-count=\"3\""), std::string::npos) << flat.substr(0, 3000);
}

} // namespace
} // namespace zentyr::test
