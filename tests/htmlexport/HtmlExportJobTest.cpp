// The HTML export job over pages encoded by hand: one file of pages, separated pages, the navigator, the option block,
// and the failures that must leave nothing behind.
#include "companions/export/htmlexport/HtmlExportJob.h"
#include "tests/harness/EpfTestPages.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// A letter page numbered `number` with one field that shows `line`, and a hyperlink `link` on it.
std::vector<std::uint8_t> onePage(std::uint32_t number, std::string_view line, std::string_view link = "")
{
    constexpr std::uint8_t shown = 0x08;
    PageBytes page;
    // The font comes before the end of the page head. The section is as wide as the sheet without
    // its margins: 12240 - 720 - 720 = 10800 twips.
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageGeometry, {P::cL(12240), P::cL(15840), P::cL(720), P::cL(720), P::cL(720), P::cL(720),
                                       P::cL(static_cast<std::int32_t>(number))})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(600), P::dword(none), P::byte(4)})
        .record(EpfTag::field,
                {P::byte(shown | 0x04), P::cW(0), P::cW(0), P::cW(0), P::cL(100), P::cL(100), P::cL(4000), P::cL(300),
                 P::cW(0), P::cW(0), P::word(1), P::byte(0), P::text(line), P::text(""), P::text(link)})
        .endSectionAndPage();
    return page.bytes;
}

/// The output files that the engine would give, each gathered in memory, and a write that fails when asked to.
struct Output
{
    // What was written to file 0, in the order of the writes.
    std::string file;
    /// Files 1 on, which the job announces as it ends.
    std::vector<std::string> later;
    // Stays false when a job is refused before it opens its destination.
    bool opened = false;
    // May be set between two calls of the job, so that a test chooses the step from which writes
    // fail.
    bool failWrites = false;

    // The table holds the address of this object as its context, so the object must neither move
    // nor end while a job can still call back.
    ExportEngineCallbacks callbacks()
    {
        ExportEngineCallbacks table;
        table.context = this;
        table.openOutput = &Output::open;
        table.writeOutput = &Output::write;
        return table;
    }

    // Functions of the callback table's own convention: a lambda does not become one in the 32-bit build.
    static std::int32_t __stdcall open(void* context, std::uint16_t file, std::uint32_t, std::uint32_t*)
    {
        auto& self = *static_cast<Output*>(context);
        self.opened = true;
        // File n is kept at index n - 1, so opening file 2 makes room for two. The maximum keeps
        // the files already gathered if a lower number is opened later.
        if (file > 0)
            self.later.resize(std::max<std::size_t>(self.later.size(), file));
        return 0;
    }
    static std::int32_t __stdcall write(void* context, std::uint16_t file, const void* data, std::uint32_t length)
    {
        auto& self = *static_cast<Output*>(context);
        // A later file must be opened before it is written. This check also keeps the index `file
        // - 1` below within the vector. A refused write appends nothing.
        if (self.failWrites || (file > 0 && file > self.later.size()))
            return 1;
        (file == 0 ? self.file : self.later[file - 1u]).append(static_cast<const char*>(data), length);
        return 0;
    }
};

// Cuts each wide character down to one `char`, which is enough for the ASCII messages and names
// compared here but not for other text.
std::string narrow(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

/// Runs a job over `pages`; the result of its end.
ExportResult exportPages(HtmlExportJob& job, Output& output, const std::vector<std::vector<std::uint8_t>>& pages)
{
    // The table lives until `job.end()` has returned, so every callback of the run finds it. The
    // first step that fails ends the run, and `end` is then not called.
    const ExportEngineCallbacks callbacks = output.callbacks();
    if (const ExportResult started = job.start(callbacks); started != ExportResult::ok)
        return started;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const auto& page = pages[at];
        const std::span bytes(reinterpret_cast<const std::byte*>(page.data()), page.size());
        // Page numbers start at 1 and only the final page carries the last-page flag: three pages
        // give (1, false), (2, false), (3, true). With an empty list no page is passed at all, and
        // `end` directly follows `start`.
        if (const ExportResult result =
                job.processPage(static_cast<std::uint32_t>(at + 1), at + 1 == pages.size(), bytes);
            result != ExportResult::ok)
            return result;
    }
    return job.end();
}

// Collects the first capture group of each match in text order, duplicates included, so `pattern`
// needs at least one group. The strings are copies and outlive both arguments.
std::vector<std::string> allOf(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

// The capture stops at the first double quote, so an address is found whole only if its own quotes
// were written as `&quot;`.
const std::regex link("<a href=\"([^\"]*)\">");

TEST(HtmlExportJob, OneFileHoldsEveryPageBelowTheOtherWithItsNavigator)
{
    HtmlExportJob job({.pageNavigator = true});
    Output output;
    ASSERT_EQ(exportPages(job, output, {onePage(1, "North"), onePage(2, "South"), onePage(3, "West")}),
              ExportResult::ok)
        << narrow(job.errorText());
    const std::string& html = output.file;
    // `rfind` with position 0 can match only at the very start, so this asks whether the file
    // begins with the document type.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.find("<!DOCTYPE html>", 1), std::string::npos) << "one document";
    EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
    EXPECT_LT(html.find("North"), html.find("South"));
    EXPECT_LT(html.find("South"), html.find("West"));
    EXPECT_EQ(allOf(html, std::regex("<div class=\"zt-page\" id=\"([^\"]*)\"")),
              (std::vector<std::string>{"page-1", "page-2", "page-3"}));
    // First page: Next and Last; the middle one: all four; the last: First and Previous.
    EXPECT_EQ(allOf(html, link), (std::vector<std::string>{"#page-2", "#page-last", "#page-1", "#page-1", "#page-3",
                                                           "#page-last", "#page-1", "#page-2"}));
    EXPECT_NE(html.find("<div id=\"page-last\"></div>\n<div class=\"zt-bar\">"), std::string::npos)
        << "the anchor of the last page stands above its navigator";
}

TEST(HtmlExportJob, WithoutTheNavigatorThePagesHaveNoBar)
{
    HtmlExportJob job({});
    Output output;
    ASSERT_EQ(exportPages(job, output, {onePage(1, "North"), onePage(2, "South")}), ExportResult::ok);
    // The closing quote in the pattern limits it to a class attribute; a style rule for `.zt-bar`
    // would not match.
    EXPECT_EQ(output.file.find("zt-bar\""), std::string::npos);
    EXPECT_EQ(output.file.find("page-last"), std::string::npos);
}

TEST(HtmlExportJob, TextsAreEscapedAndOnlyHarmlessLinksAreWritten)
{
    HtmlExportJob job({});
    Output output;
    ASSERT_EQ(exportPages(job, output,
                          {onePage(1, "<script>alert(\"x\")</script> & 'so'", "javascript:alert(1)"),
                           onePage(2, "Home", "https://example.org/?a=1&b=\"2\"")}),
              ExportResult::ok);
    const std::string& html = output.file;
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;so&#39;"), std::string::npos);
    // The refused address must not appear anywhere, not even as plain text.
    EXPECT_EQ(html.find("javascript"), std::string::npos);
    // Only the second page gives a link. Its ampersand and quotes are expected in escaped form,
    // since the pattern reads the raw HTML.
    EXPECT_EQ(allOf(html, link), std::vector<std::string>{"https://example.org/?a=1&amp;b=&quot;2&quot;"});
}

TEST(HtmlExportJob, SeparatedPagesAreOutputFilesNamedAfterTheFirstLinkedByTheirNavigators)
{
    TempFolder folder;
    // The blank and the `#` are legal in a file name but must be encoded in a link: a bare `#`
    // would start a fragment, and the browser would look for a file named `sales `.
    const std::wstring first = folder.file(L"sales #1.html");
    HtmlExportJob job({.fileName = first, .pageNavigator = true, .separatedPages = true});
    Output output;
    ASSERT_EQ(exportPages(job, output, {onePage(1, "North"), onePage(2, "South"), onePage(3, "West")}),
              ExportResult::ok)
        << narrow(job.errorText());
    // Every page is an output file of the destination's: the first is file 0, the others the job announces, named
    // after the HTML file name; nothing is written beside that name.
    ASSERT_EQ(output.later.size(), 2u);
    const ExportFormatJobInformation& files = job.jobInformation();
    // Guards the reads of entries 0 to 2 that follow.
    ASSERT_EQ(files.count, 3u);
    EXPECT_EQ(std::wstring(files.entries[0]->texts[0]), L"sales #1.html");
    EXPECT_EQ(std::wstring(files.entries[1]->texts[0]), L"sales #1-2.html");
    EXPECT_EQ(std::wstring(files.entries[2]->texts[0]), L"sales #1-3.html");
    EXPECT_EQ(std::wstring(files.entries[2]->extension), L"html");
    const std::string pages[] = {output.file, output.later[0], output.later[1]};
    const char* const shown[] = {"North", "South", "West"};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_EQ(pages[page].rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_TRUE(pages[page].ends_with("</html>\n"));
        EXPECT_NE(pages[page].find(shown[page]), std::string::npos);
        // A byte 0x02 left in a file would be a mark that never received the address of the last
        // page.
        EXPECT_EQ(pages[page].find('\x02'), std::string::npos) << "every mark of the last page is replaced";
    }
    // Links lead to files here, not to anchors. With three pages, the Next and Last of page 2 both
    // name the third file, just as its First and Previous both name the first.
    EXPECT_EQ(allOf(pages[0], link), (std::vector<std::string>{"sales%20%231-2.html", "sales%20%231-3.html"}));
    EXPECT_EQ(allOf(pages[1], link), (std::vector<std::string>{"sales%20%231.html", "sales%20%231.html",
                                                               "sales%20%231-3.html", "sales%20%231-3.html"}));
    EXPECT_EQ(allOf(pages[2], link), (std::vector<std::string>{"sales%20%231.html", "sales%20%231-2.html"}));
    EXPECT_TRUE(folder.contents().empty()) << "no file beside the HTML file name";
}

TEST(HtmlExportJob, SeparatedPagesRefuseAMissingOrForbiddenNameBeforeAnyPage)
{
    TempFolder folder;
    struct Case
    {
        std::wstring name;
        const char* error;
    };
    // An empty name, two names with a character that Windows forbids, and the path of an existing
    // folder. Each must fail in `start` with its own message.
    for (const Case& each :
         {Case{L"", "Separated pages need an HTML file name"}, Case{folder.file(L"a|b.html"), "is not allowed"},
          Case{folder.file(L"a?.html"), "is not allowed"}, Case{folder.path(), "names a folder"}}) {
        SCOPED_TRACE(narrow(each.name));
        HtmlExportJob job({.fileName = each.name, .separatedPages = true});
        Output output;
        EXPECT_NE(job.start(output.callbacks()), ExportResult::ok);
        EXPECT_NE(narrow(job.errorText()).find(each.error), std::string::npos) << narrow(job.errorText());
        // The refusal has to come before the destination is opened, or an empty output would
        // remain.
        EXPECT_FALSE(output.opened);
    }
    EXPECT_TRUE(folder.contents().empty());
}

TEST(HtmlExportJob, AFailedWriteIsAnErrorAndLeavesNoPageFile)
{
    TempFolder folder;
    {
        // The pages are held, then their files cannot be written: the export fails saying so.
        HtmlExportJob job({.fileName = folder.file(L"report.html"), .separatedPages = true});
        Output output;
        // Kept in a variable of its own because the job still writes through it in `end`, long
        // after `start` has returned.
        const ExportEngineCallbacks callbacks = output.callbacks();
        ASSERT_EQ(job.start(callbacks), ExportResult::ok);
        for (std::uint32_t page = 1; page <= 3; ++page) {
            const std::vector<std::uint8_t> bytes = onePage(page, "Row");
            // `bytes` is gone after each turn of the loop, so the job cannot rely on that memory
            // when it writes the pages in `end`.
            ASSERT_EQ(job.processPage(page, page == 3, std::as_bytes(std::span(bytes))), ExportResult::ok);
        }
        // Set only after all three pages were accepted, so the failure has to surface in `end`.
        output.failWrites = true;
        EXPECT_NE(job.end(), ExportResult::ok);
        EXPECT_EQ(narrow(job.errorText()), "The HTML file could not be written.");
    }
    // The job has been destroyed by now, so files left behind by its destructor would be seen as
    // well.
    EXPECT_TRUE(folder.contents().empty());

    HtmlExportJob oneFile({});
    Output failing{.failWrites = true};
    // Holds whether the write fails while the page is processed or at the end, as `exportPages`
    // returns the first failure it meets.
    EXPECT_NE(exportPages(oneFile, failing, {onePage(1, "A")}), ExportResult::ok);
    EXPECT_EQ(narrow(oneFile.errorText()), "The HTML file could not be written.");
}

TEST(HtmlExportJob, ADamagedPageOrNoPageIsAnError)
{
    HtmlExportJob job({});
    Output output;
    std::vector<std::uint8_t> damaged = onePage(1, "North");
    // Half of the bytes leaves the page without its end. It is passed as the last page, and the
    // job must report an error rather than export what it could read.
    damaged.resize(damaged.size() / 2);
    EXPECT_NE(exportPages(job, output, {damaged}), ExportResult::ok);
    EXPECT_FALSE(job.errorText().empty());

    HtmlExportJob empty({});
    Output none;
    EXPECT_NE(exportPages(empty, none, {}), ExportResult::ok);
    EXPECT_EQ(narrow(empty.errorText()), "No page was exported.");
}

TEST(HtmlExportJob, TheOptionBlockComesBackAsItWasGiven)
{
    ExportHtmlOptions given;
    given.fileName = L"C:\\out\\report.html";
    given.hasPageNavigator = 1;
    // Any value but zero means true: the 7 is read as a flag and comes back as 1.
    given.enableSeparatedPages = 7;
    HtmlExportJob job(HtmlExportSettings::of(reinterpret_cast<const ExportOptionBlock*>(&given)));
    const auto block = job.encodeOptions();
    // Checked before the copy below, which reads `sizeof encoded` bytes from the block.
    ASSERT_EQ(block->size, sizeof(ExportHtmlOptions));
    ExportHtmlOptions encoded;
    std::memcpy(&encoded, block.get(), sizeof encoded);
    // The packed fields are read as values, never bound to a reference.
    const wchar_t* const fileName = encoded.fileName;
    const std::uint32_t navigator = encoded.hasPageNavigator, separated = encoded.enableSeparatedPages;
    // The combined value is zero only if each of the four fields is zero, so one comparison covers
    // them.
    const std::uint32_t unused = encoded.unused14 | encoded.unused16 | encoded.unused18 | encoded.unused22;
    EXPECT_STREQ(fileName, L"C:\\out\\report.html");
    EXPECT_EQ(navigator, 1u);
    EXPECT_EQ(separated, 1u);
    EXPECT_EQ(unused, 0u);

    // A block too short to be the HTML block gives the defaults.
    const ExportOptionBlock tooShort{.size = 6};
    const HtmlExportSettings defaults = HtmlExportSettings::of(&tooShort);
    EXPECT_TRUE(defaults.fileName.empty());
    EXPECT_FALSE(defaults.pageNavigator || defaults.separatedPages);
}

} // namespace
} // namespace zentyr::test
