/*
 * Drives the page export engine with the real PDF module and checks which pages the engine asks
 * for, what it hands on and what position it reports for them. The engine asks a sink for one page
 * after another: PagesSink answers with empty pages it writes itself, ProducingSink with the pages
 * of a real report. In both setups the module's job is opened before the engine is made, and the
 * engine is destroyed before the job is ended. The last test runs no engine and looks at
 * setEncapsulationOptions alone.
 */
#include "pages/pagefile/EpfOptions.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "export/engine/DSPageExportEngine.h"
#include "export/engine/EngineMessages.h"
#include "export/sinks/DSPageProducer.h"
#include "export/sinks/DSScreenDrawContext.h"
#include "support/files/CSMemFile.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

/// A sink whose report has `pageCount` empty letter pages, written by the server's page writer. A page asked for
/// beyond them comes back as the last one, as the page producer answers.
class PagesSink : public DSExportEngineSink
{
public:
    TestExportSink base;
    std::uint32_t pageCount = 3;
    // The page numbers as asked for, not as written: a request for page 5 of 3 is kept as 5 though
    // page 3 comes back, so a request past the end shows up in the tests.
    std::vector<std::uint32_t> produced;
    std::optional<EpfOptions> lastOptions;

    DSExportFormatLibrary& formatLibrary() const override { return base.formatLibrary(); }
    const ExportFormatEntry& formatEntry() const override { return base.formatEntry(); }
    ExportJob formatJob() const override { return base.formatJob(); }
    ExportSinkKind kind() const override { return base.kind(); }
    const CSObject* viewContext() const override { return nullptr; }
    bool isCancelledPumping() override { return false; }
    bool isCancelled() const override { return false; }
    void setCancelled(bool on) override { base.setCancelled(on); }
    void setRecordsExported(std::uint32_t) override {}
    std::int32_t openOutput(std::uint16_t file, std::uint32_t mode, std::uint32_t* granted) override
    {
        return base.openOutput(file, mode, granted);
    }
    std::int32_t writeOutput(std::uint16_t file, const void* data, std::uint32_t length) override
    {
        return base.writeOutput(file, data, length);
    }
    // Says that the pages were not counted, so the engine has to learn where the report ends from
    // what producePage answers in `pageNumber` and `lastPage`.
    Status ensureTotalPageCount(bool& counted) override
    {
        counted = false;
        return Status::ok;
    }
    Status producePage(std::uint32_t pageNumber, PageTarget target, HANDLE file, const EpfOptions& options,
                       PageProduction& page) override
    {
        lastOptions = options;
        // Pages count from 1. With 3 pages, page 2 is answered as 2 and not the last; page 5 is
        // answered as 3 with `lastPage` true, and the lower number shows that the request went too
        // far.
        const std::uint32_t written = std::min(pageNumber, pageCount);
        page.pageNumber = written;
        page.lastPage = written == pageCount;
        produced.push_back(pageNumber);
        CSMemFile bytes;
        const auto writer = EpfPageWriter::create(bytes);
        // Letter size in twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11, with
        // margins of half an inch at the sides and a quarter at top and bottom.
        const EpfPageLayout layout{.pageWidth = 12240,
                                   .pageHeight = 15840,
                                   .leftMargin = 720,
                                   .topMargin = 360,
                                   .rightMargin = 720,
                                   .bottomMargin = 360,
                                   .pageNumber = written};
        const EpfDocumentPart document;
        RETURN_IF_ERROR(writer->writePageStart());
        RETURN_IF_ERROR(writer->writePageHeader(document));
        RETURN_IF_ERROR(writer->writePageDescription(nullptr));
        RETURN_IF_ERROR(writer->writePageHeadEnd());
        RETURN_IF_ERROR(writer->writePageCounts(0));
        RETURN_IF_ERROR(writer->writeDefinitionObjects());
        RETURN_IF_ERROR(writer->writeGroupPaths());
        RETURN_IF_ERROR(writer->writeSections());
        RETURN_IF_ERROR(writer->writePageGeometry(layout));
        RETURN_IF_ERROR(writer->writePageBodyEnd());
        RETURN_IF_ERROR(writer->writeNestedPages());
        RETURN_IF_ERROR(writer->writeClosingRecords());
        RETURN_IF_ERROR(writer->writePageEnd());
        const std::span<const std::byte> data = bytes.bytes();
        if (target == PageTarget::file) {
            DWORD done = 0;
            return WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &done, nullptr) ? Status::ok
                                                                                                 : Status::notSupported;
        }
        EXPECT_EQ(target, PageTarget::globalMemory);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
        std::memcpy(LockedGlobal<std::byte>(memory).get(), data.data(), data.size());
        // The block passes to the caller with the page and isn't freed here. Its size goes along,
        // as GlobalAlloc may give more bytes than were asked for.
        page.memory = memory;
        page.size = static_cast<std::uint32_t>(data.size());
        return Status::ok;
    }
};

/// A PDF export of a report of `pageCount` pages through the page engine and the real ztxf_pdf.dll.
struct PdfRun
{
    // Sets up, runs and takes down one whole export. The report lives only inside this call, so
    // the engine has to be gone before the return. Each export needs a new PdfRun, as the sink
    // keeps adding to its page list.
    Status run(const ExportPageRangeOptions* range, std::uint32_t pageCount)
    {
        SqliteFixture data("CREATE TABLE items(name TEXT); INSERT INTO items VALUES ('a');");
        TestReport report;
        addSqliteTable(report.definition(), data, L"items");
        library = std::make_unique<DSExportFormatLibrary>(moduleFolder() + L"ztxf_pdf.dll", exportServerVersion);
        const auto* entry = static_cast<const ExportFormatEntry*>(library->getList()->entries[0]);
        // The entry's own `size` says how many bytes the module's entry has. A shorter entry
        // leaves the later fields as they were, and a longer one is cut to what the struct can
        // hold.
        std::memcpy(&sink.base.entry, entry, std::min<std::size_t>(entry->size, sizeof sink.base.entry));
        sink.base.library = library.get();
        sink.base.sinkKind = ExportSinkKind::pages;
        sink.pageCount = pageCount;
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        RETURN_IF_ERROR(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        RETURN_IF_ERROR(manager.checkForDataSourceChanges(dataSource, {}));
        const void* information = nullptr;
        if (library->initJob(nullptr, nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(range), &sink.base.job,
                             &information) != 0)
            return Status::notSupported;
        std::unique_ptr<DSExportEngine> engine;
        RETURN_IF_ERROR(createPageExportEngine(engine, sink, *report.document, *dataSource, nullptr, 0, false));
        // The status is kept rather than returned at once, so that the engine and the job are
        // taken down after a failed run too.
        const Status ran = engine->run(nullptr, finished, nullptr);
        pagesHanded = engine->getCounter();
        // The engine goes first, as it works on the job that termJob ends. The output is read
        // last, so it also holds whatever the module writes at the end of the job.
        engine.reset();
        library->termJob(sink.base.job, !finished);
        pdf = sink.base.files[0];
        return ran;
    }

    /// The pages of the PDF, counted by their page objects.
    int pdfPages() const
    {
        int pages = 0;
        // "/Type /Page" also begins "/Type /Pages", the mark of a page tree node, so the 12
        // characters at each find are compared to leave that out. One tree node and three pages
        // give four finds and a count of 3.
        for (std::size_t at = 0; (at = pdf.find("/Type /Page", at)) != std::string::npos; ++at)
            pages += pdf.compare(at, 12, "/Type /Pages") != 0;
        return pages;
    }

    std::unique_ptr<DSExportFormatLibrary> library;
    PagesSink sink;
    bool finished = false;
    std::uint32_t pagesHanded = 0;
    std::string pdf;
};

/// A sink that makes the pages of its report as the export sink does, and asks the engine on each page for the
/// position that a module would be given.
class ProducingSink final : public PagesSink
{
public:
    ProducingSink(RDReportDocument& document, DSDataSourceBase& dataSource)
        : m_drawing(document), m_pages(nullptr, &dataSource, document)
    {}

    // Not owned. It is set after the engine is made, since the engine needs the sink first, and
    // before the run, since producePage calls through it.
    DSExportEngine* engine = nullptr;
    std::vector<std::uint32_t> firstRecords;

    Status ensureTotalPageCount(bool& counted) override { return m_pages.ensureTotalPageCount(&m_drawing, counted); }
    Status producePage(std::uint32_t pageNumber, PageTarget target, HANDLE file, const EpfOptions& options,
                       PageProduction& page) override
    {
        CSMemFile bytes;
        RETURN_IF_ERROR(m_pages.producePage(pageNumber, &m_drawing, target,
                                            target == PageTarget::file ? &bytes : nullptr, options, page));
        if (target == PageTarget::file) {
            const std::vector<std::byte> data = bytes.detach();
            DWORD done = 0;
            if (!WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &done, nullptr))
                return Status::notSupported;
        }
        ExportPositionRecord position;
        // Asked only after the page is made, when it is the current one; before the first page the
        // engine answers `unavailable`, as the test below checks.
        EXPECT_EQ(engine->getPosition(&position), CallbackResult::ok);
        EXPECT_EQ(position.previousChangeLevel, -1);
        EXPECT_EQ(position.nextChangeLevel, -1);
        firstRecords.push_back(position.recordNumber);
        return Status::ok;
    }

private:
    DSScreenDrawContext m_drawing;
    DSPageProducer m_pages;
};

TEST(PageExport, EachPageGivesTheModuleTheNumberOfItsFirstRecord)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                       "INSERT INTO items SELECT i FROM n;");
    TestReport report;
    startWithItemIds(report, data);
    // The judge: the first id that the PDF of the same report shows on each page. Records count from 0.
    std::vector<std::uint32_t> expected;
    // Takes the first word on each page that begins with a digit, which passes over headings in
    // letters. A page that starts with id 1 gives record 0, also when the id is shown with
    // decimals.
    for (const Page& page : exportPdfPages(*report.document))
        for (const Word& word : page)
            if (std::isdigit(static_cast<unsigned char>(word.text.front()))) {
                expected.push_back(static_cast<std::uint32_t>(std::stod(word.text)) - 1);
                break;
            }
    ASSERT_GT(expected.size(), 1u);

    auto library = std::make_unique<DSExportFormatLibrary>(moduleFolder() + L"ztxf_pdf.dll", exportServerVersion);
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ProducingSink sink(*report.document, *dataSource);
    const auto* entry = static_cast<const ExportFormatEntry*>(library->getList()->entries[0]);
    std::memcpy(&sink.base.entry, entry, std::min<std::size_t>(entry->size, sizeof sink.base.entry));
    sink.base.library = library.get();
    sink.base.sinkKind = ExportSinkKind::pages;
    const void* information = nullptr;
    const ExportPageRangeOptions everyPage;
    ASSERT_EQ(library->initJob(nullptr, nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&everyPage),
                               &sink.base.job, &information),
              0);
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_OK(createPageExportEngine(engine, sink, *report.document, *dataSource, nullptr, 0, false));
    ExportPositionRecord before;
    EXPECT_EQ(engine->getPosition(&before), CallbackResult::unavailable) << "no page is current yet";
    sink.engine = engine.get();
    bool finished = false;
    // EXPECT rather than ASSERT, so that a failed run still goes on to take down the engine and
    // then the job.
    EXPECT_OK(engine->run(nullptr, finished, nullptr)) << errorChainText();
    engine.reset();
    library->termJob(sink.base.job, !finished);
    EXPECT_EQ(sink.firstRecords, expected);
}

ExportPageRangeOptions rangeOf(std::uint32_t first, std::uint32_t last)
{
    ExportPageRangeOptions range;
    // A block left at its defaults asks for every page; this flag makes the two numbers count.
    // Both ends belong to the range, so 2 to 3 is two pages.
    range.hasRange = 1;
    range.firstPage = first;
    range.lastPage = last;
    return range;
}

TEST(PageExport, PagesGoToThePdfModuleAsItsRangeAsks)
{
    struct Case
    {
        const char* name;
        ExportPageRangeOptions range;
        std::uint32_t handed;
        std::vector<std::uint32_t> produced;
    };
    const Case cases[] = {
        {"every page, one by one", ExportPageRangeOptions{}, 3, {1, 2, 3}},
        {"pages two and three", rangeOf(2, 3), 2, {2, 3}},
        {"a range past the end stops at the last page", rangeOf(2, 9), 2, {2, 3}},
        {"a range from page 0 starts at page 1", rangeOf(0, 1), 1, {1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PdfRun run;
        ASSERT_OK(run.run(&each.range, 3)) << errorChainText();
        EXPECT_TRUE(run.finished);
        // The engine's own count, the pages asked of the sink and the page objects in the PDF have
        // to agree. For pages 2 to 9 of 3 they are 2, {2, 3} and 2: page 4 isn't asked for once
        // page 3 came back as the last.
        EXPECT_EQ(run.pagesHanded, each.handed);
        EXPECT_EQ(run.sink.produced, each.produced);
        EXPECT_EQ(run.pdfPages(), static_cast<int>(each.handed));
    }
}

TEST(PageExport, ARangeWhollyPastTheEndExportsNothingAndSaysSo)
{
    PdfRun run;
    const ExportPageRangeOptions range = rangeOf(5, 6);
    // The sink answers a request for page 5 with page 3, which lies before the range, so the
    // engine has nothing to hand on.
    EXPECT_EQ(run.run(&range, 3), ExportEngineError::pagesBeyondEnd);
    EXPECT_NE(errorChainText().find("past the end of the report"), std::string::npos) << errorChainText();
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.pagesHanded, 0u);
}

TEST(PageExport, TheFormatEntryChoosesHowChartsAndMapsAreEncapsulated)
{
    struct Case
    {
        std::uint16_t version;
        std::uint16_t pictures;
        std::uint32_t pageFlags;
        std::uint16_t entrySize;
        std::optional<std::uint32_t> charts;
        std::uint32_t valueFormat;
        std::uint32_t fieldDetail;
    };
    const std::uint16_t full = sizeof(ExportFormatEntry);
    // The first two rows differ only in version: 0x0500 gives no picture option and value format
    // 0, while 0x0800 turns pictures 0x0001 into 1 and page flag 0x08 into value format 0x04.
    // Pictures 0x0100 give 2, and both bits or neither give 3. Page flags 0x03 set value format
    // and field detail to 1 each.
    const Case cases[] = {
        {0x0500, 0x0001, 0x08, full, std::nullopt, 0, 0},
        {0x0800, 0x0001, 0x08, full, 1, 0x04, 0},
        {0x0800, 0x0100, 0x20, full, 2, 0x20, 0},
        {0x0800, 0x0101, 0x00, full, 3, 0, 0},
        {0x0806, 0x0000, 0x03, full, 3, 0x01, 0x01},
        // An entry too short to hold the picture bits leaves them 0: bitmaps and metafiles.
        {0x0806, 0x0001, 0x00, static_cast<std::uint16_t>(offsetof(ExportFormatEntry, pictures)), 3, 0, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pictures);
        ExportFormatEntry entry;
        // The size is set apart from the fields: in the last case `pictures` holds 0x0001 but lies
        // beyond the stated size, so the result must be 3 and not 1.
        entry.size = each.entrySize;
        entry.pictures = each.pictures;
        entry.pageFlags = each.pageFlags;
        EpfOptions options;
        DSPageExportEngine::setEncapsulationOptions(options, entry, each.version);
        std::uint32_t charts = 0, maps = 0;
        // get tells whether the option was set at all, which a value of 0 alone couldn't show.
        EXPECT_EQ(options.get(EpfOption::chartPictures, charts), each.charts.has_value());
        options.get(EpfOption::mapPictures, maps);
        EXPECT_EQ(charts, each.charts.value_or(0));
        EXPECT_EQ(maps, charts);
        EXPECT_EQ(options.valueOf(EpfOption::valueFormat), each.valueFormat);
        EXPECT_EQ(options.valueOf(EpfOption::fieldFormatDetail), each.fieldDetail);
    }
}

} // namespace
} // namespace zentyr::test
