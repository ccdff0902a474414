#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/Dib.h"
#include "pages/formatted/PFFormattedSubreportObject.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PFSectionFormatter.h"
#include "records/window/DSRecordWindow.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "parameters/DSReportParameters.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/support/drawing/TestCanvas.h"
#include "tests/pages/formatted/PageReading.h"

#include <sqlite3.h>

#include <numeric>

#include <cstring>
#include <cwchar>
#include <map>

namespace zentyr::test {
namespace {

// Orders 1 to 4 and their lines; order 2 has none. The orders' details are 1000 twips high, a line's 300.
constexpr char linkedData[] =
    "CREATE TABLE orders(id INTEGER, amount REAL); "
    "INSERT INTO orders VALUES (1, 10), (2, 20), (3, 30), (4, 40); "
    "CREATE TABLE lines(id INTEGER, order_id INTEGER, amount REAL); "
    "INSERT INTO lines VALUES (1, 1, 1.5), (2, 1, 2.5), (3, 3, 4), (4, 3, 5), (5, 3, 6), (6, 4, 7);";
constexpr Twips lineHeight = 300;
constexpr Twips orderHeight = 1000;

/// A report of orders whose details show a subreport of the order's lines, linked by the order's number.
class LinkedSubreport : public testing::Test
{
protected:
    LinkedSubreport()
    {
        test::addSqliteTable(report.definition(), data, L"orders");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        report.detail().setHeight(orderHeight);

        EXPECT_OK(subreport.initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Lines");
        test::addSqliteTable(subreport, data, L"lines");
        for (RDSection* section : subreport.sectionOrder())
            section->setHeight(section->getAreaPairKind() == AreaPairKind::detail ? lineHeight : 0);
        RDPromptingVarFieldDefinition* made = nullptr;
        EXPECT_OK(subreport.getFieldManager()->addPromptingVarField(
            L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1}, made));
        parameter = made;
        RDDatabaseFieldDefinition* orderId = nullptr;
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.order_id", orderId));
        subreport.setFormulaText(*subreport.getRecordSelection(), L"{lines.order_id} = {?Pm-orders.id}",
                                 FormulaSyntax::zentyrScript);

        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        auto object =
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber());
        subreportObject = &report.place(std::move(object), report.detail(), {500, 100, 6500, 100 + lineHeight});
        subreportObject->setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        EXPECT_TRUE(subreportObject->getLinks()->addLink(parameter, &report.column(L"orders.id"), orderId));
    }
    ~LinkedSubreport() override
    {
        generator.reset();
        context.reset();
    }

    /// Page 1 of the report, as a print makes it through the document's data source.
    PFFormattedPage& firstPage(Twips pageHeight = 20000, Twips pageWidth = 12000)
    {
        DataSourceManager& manager = report.document->savedData().manager();
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        if (!dataSource)
            throw std::runtime_error("The report has no data source.");
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        context = std::make_unique<PFFormattingContext>(report.document.get(), dataSource, nullptr);
        EXPECT_OK(context->initialise());
        EXPECT_OK(PFPageGenerator::create(*dataSource, nullptr, nullptr, *context, noMargins, nullptr, generator));
        std::uint32_t page = 1;
        EXPECT_OK(generator->getPage(page, {pageWidth, pageHeight}));
        PFFormattedPage* formatted = context->getPage(1);
        if (!formatted)
            throw std::runtime_error("The report has no page 1.");
        return *formatted;
    }

    /// Every page of the report, from the first, once page 1 has been made at `pageHeight`.
    template <class Visit>
    void forEachPage(Twips pageHeight, Visit visit)
    {
        bool complete = false;
        ASSERT_OK(generator->determineTotalPageCount({12000, pageHeight}, complete, 0, 0, nullptr));
        const std::uint32_t pages = context->getLastPageNumber();
        for (std::uint32_t number = 1; number <= pages; ++number) {
            std::uint32_t reached = number;
            ASSERT_OK(generator->getPage(reached, {12000, pageHeight}));
            const PFFormattedPage* page = context->getPage(number);
            ASSERT_NE(page, nullptr);
            visit(number, *page);
        }
    }

    /// The in-place subreport of each order's details on the page, in order.
    static std::vector<PFFormattedInPlaceSubreportObject*> framesOn(const PFFormattedPage& page)
    {
        std::vector<PFFormattedInPlaceSubreportObject*> frames;
        for (const auto& section : page.sections())
            for (const auto& object : section->objects())
                if (auto* frame = dynamic_cast<PFFormattedInPlaceSubreportObject*>(object.get()))
                    frames.push_back(frame);
        return frames;
    }

    static int detailsOf(const PFFormattedInPlaceSubreportObject& frame)
    {
        int count = 0;
        if (const PFFormattedPage* page = frame.getPage())
            for (const auto& section : page->sections())
                count += !section->isExtra() && section->getReportSection()->getAreaPairKind() == AreaPairKind::detail;
        return count;
    }

    /// What the frames of every page show of each order's lines, and what SQL's lines of `lineTall` twips make.
    std::pair<std::vector<Twips>, std::vector<Twips>> lineHeightsShownAndBySql(Twips pageHeight, Twips lineTall)
    {
        std::vector<Twips> shown(4, 0);
        forEachPage(pageHeight, [&](std::uint32_t, const PFFormattedPage& page) {
            for (const PFFormattedInPlaceSubreportObject* frame : framesOn(page))
                for (const auto& section : frame->getPage()->sections())
                    if (!section->isExtra() && section->getReportSection()->getAreaPairKind() == AreaPairKind::detail)
                        shown[frame->getSection()->getCurrentRecordNumber()] += section->getHeight();
        });
        std::vector<Twips> expected;
        for (const int lines : linesBySql())
            expected.push_back(lines * lineTall);
        return {shown, expected};
    }

    /// The judge: how many lines SQL gives each order.
    std::vector<int> linesBySql() const
    {
        sqlite3* connection = nullptr;
        EXPECT_EQ(sqlite3_open(toUtf8(data.path()).c_str(), &connection), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection,
                           "SELECT (SELECT count(*) FROM lines WHERE order_id = orders.id) FROM orders ORDER BY id", -1,
                           &statement, nullptr);
        std::vector<int> counts;
        while (sqlite3_step(statement) == SQLITE_ROW)
            counts.push_back(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        return counts;
    }

    /// Each order's details set the shared variable "mark" to the order's amount + 1 before its subreport is formatted.
    void setMarkInDetails()
    {
        report.placeField(
            report.detail(),
            report.addFormula(L"Mark", L"WhilePrintingRecords; Shared NumberVar mark := {orders.amount} + 1"),
            {0, 0, 400, 100});
    }

    /// The subreport's lines show the shared variable "mark".
    void showMarkInLines()
    {
        RDFormulaFieldDefinition& seen = subreport.getFieldManager()->addFormulaField(L"Seen");
        subreport.setFormulaText(seen, L"WhilePrintingRecords; Shared NumberVar mark; mark",
                                 FormulaSyntax::zentyrScript);
        for (RDSection* section : subreport.sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail) {
                LogicalFont* font = getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field);
                subreport.insertObject(std::make_unique<RDFieldObject>(section, seen, FieldObjectStyle{font}), *section,
                                       {2000, 0, 3000, lineHeight});
            }
    }

    FLFormulaVariable* markVariable() const
    {
        return report.document->getFormulaInterface()->variables().findVariable(L"mark", VariableScope::shared,
                                                                                nullptr);
    }

    /// The subreport's report footer adds up its lines into a shared variable, by a formula that reads a missing value
    /// as `handling` says, and a section below the subreport's shows what the subreport left.
    void shareLinesTotal(NullHandling handling)
    {
        RDSection& footer = *subreport.getReportAreaPair()->getFooterArea()->sections().front();
        footer.setHeight(lineHeight);
        RDFormulaFieldDefinition& total = subreport.getFieldManager()->addFormulaField(L"Total");
        subreport.setFormulaText(
            total, L"WhilePrintingRecords; Shared NumberVar linesTotal := Sum({lines.amount}); linesTotal",
            FormulaSyntax::zentyrScript);
        total.setNullHandling(handling);
        LogicalFont* font = getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field);
        subreport.insertObject(std::make_unique<RDFieldObject>(&footer, total, FieldObjectStyle{font}), footer,
                               {0, 0, 2000, lineHeight});
        RDFormulaFieldDefinition& shown =
            report.addFormula(L"Shown", L"WhilePrintingRecords; Shared NumberVar linesTotal; linesTotal");
        RDArea& details = *report.detail().getArea();
        RDSection& below = details.addSection(RDSection::create(details, 1));
        below.setHeight(lineHeight);
        report.placeField(below, shown, {0, 0, 2000, lineHeight});
    }

    /// The first line of every field that the page's records carry, in the order written.
    static std::vector<std::wstring> fieldTexts(PFFormattedPage& page)
    {
        CSMemFile file;
        std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
        EXPECT_OK(page.writeToEpf(*writer));
        const ReadPage read = readPage(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()));
        std::vector<std::wstring> texts;
        for (const ReadPage::Field& each : read.fields)
            texts.push_back(each.lines.empty() ? L"" : each.lines.front());
        return texts;
    }

    SqliteFixture data{linkedData};
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    RDPromptingVarFieldDefinition* parameter = nullptr;
    RDSubreportObject* subreportObject = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    std::unique_ptr<PFFormattingContext> context;
    std::unique_ptr<PFPageGenerator> generator;
};

TEST_F(LinkedSubreport, EachOrderShowsTheLinesThatSqlGivesItAndGrowsToHoldThem)
{
    const PFFormattedPage& page = firstPage();
    const std::vector<PFFormattedInPlaceSubreportObject*> frames = framesOn(page);
    const std::vector<int> expected = linesBySql();
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t order = 0; order < frames.size(); ++order) {
        SCOPED_TRACE("order " + std::to_string(order + 1));
        EXPECT_EQ(detailsOf(*frames[order]), expected[order]);
        // The frame grows to its lines; one with fewer lines than its design keeps its design height.
        EXPECT_EQ(frames[order]->getHeight(), std::max(expected[order], 1) * lineHeight);
        EXPECT_TRUE(frames[order]->isVisible());
    }
    // The orders' sections grow with their frames: the third holds three lines below its frame's top.
    EXPECT_GE(page.sections()[2]->getHeight(), 100 + 3 * lineHeight);
}

TEST_F(LinkedSubreport, AnEmptySubreportThatHidesWhenBlankIsNotShown)
{
    subreportObject->setSuppressBlankSubreport(true);
    const std::vector<PFFormattedInPlaceSubreportObject*> frames = framesOn(firstPage());
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0]->isVisible());
    EXPECT_FALSE(frames[1]->isVisible()) << "order 2 has no lines";
    EXPECT_EQ(frames[1]->getHeight(), lineHeight) << "it keeps its design height";
}

TEST_F(LinkedSubreport, ThePageRecordsCarryEachFrameAndItsSubPageAfterThePageBody)
{
    PFFormattedPage& page = firstPage();
    CSMemFile file;
    std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    ASSERT_OK(page.writeToEpf(*writer));
    const ReadPage read = readPage(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()));

    const auto count = [&](EpfTag tag) { return std::ranges::count(read.tags, static_cast<std::uint16_t>(tag)); };
    EXPECT_EQ(count(EpfTag::inPlaceSubreport), 4);
    EXPECT_EQ(count(EpfTag::startOfNestedPage), 4);
    EXPECT_EQ(count(EpfTag::endOfNestedPage), 4);
    const auto at = [&](EpfTag tag) {
        return std::ranges::find(read.tags, static_cast<std::uint16_t>(tag)) - read.tags.begin();
    };
    EXPECT_LT(at(EpfTag::endOfPageBody), at(EpfTag::startOfNestedPage)) << "sub-pages follow the page's body";
    // The page's four detail sections, then the lines of orders 1, 3 and 4 in their sub-pages.
    const std::size_t lineSections = std::ranges::count_if(
        read.sections, [](const ReadPage::Section& section) { return section.height == lineHeight; });
    EXPECT_EQ(lineSections, 2u + 3u + 1u);
}

TEST_F(LinkedSubreport, PicturesOfTheSubreportAreNumberedAndCarriedInTheSubreportsOwnGroup)
{
    // A picture beside each order's frame, and one on each of the subreport's lines.
    const auto placePicture = [](RDReportDocument& document, RDSection& section, const TwipsRect& rect) {
        const BITMAPINFOHEADER header = makeDIBHeader(8, 4, 24);
        std::vector<std::byte> bytes(sizeof header + getDIBImageSize(header));
        std::memcpy(bytes.data(), &header, sizeof header);
        CSGlobalMemory dib;
        EXPECT_TRUE(dib.attachDIB(copyToGlobalMemory(bytes)));
        auto item = std::make_unique<RDOleItem>(document);
        EXPECT_TRUE(item->createFromDIB(dib));
        section.getReportDefinition()->insertObject(std::make_unique<RDOleObject>(&section, std::move(item)), section,
                                                    rect);
    };
    placePicture(*report.document, report.detail(), {7000, 100, 8000, 600});
    RDSection& lines = *subreport.getSection(AreaPairKind::detail, 0, 0, true);
    placePicture(sub, lines, {3000, 0, 3500, 200});

    CSMemFile file;
    std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    ASSERT_OK(firstPage().writeToEpf(*writer));
    const std::vector<std::byte> bytes(file.bytes().begin(), file.bytes().end());

    // Which group each picture object and each picture record belongs to, with its number.
    std::uint16_t pagePictures = 0, subreportGroup = 0, subreportPictures = 0, pictureGroup = 0;
    bool inSubreport = false;
    std::map<std::uint16_t, std::vector<std::uint16_t>> objectEntries, carried;
    std::vector<std::uint16_t> tags;
    EpfRecordReader records(bytes);
    EpfRecord record;
    while (records.next(record)) {
        tags.push_back(record.tag);
        EpfFieldReader fields(record);
        switch (static_cast<EpfTag>(record.tag)) {
        case EpfTag::pageCounts:
            fields.compactWord();
            pagePictures = fields.compactWord();
            break;
        case EpfTag::startOfSubreport:
            inSubreport = true;
            subreportGroup = fields.compactWord();
            subreportPictures = fields.compactWord();
            break;
        case EpfTag::endOfSubreport: inSubreport = false; break;
        case EpfTag::olePicture: {
            // The common part: flags, format, border, definition, and the place where it differs; then the entry.
            const std::uint8_t flags = fields.byte();
            for (int skip = 0; skip < 3; ++skip)
                fields.compactWord();
            if (flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers))
                for (int skip = 0; skip < 4; ++skip)
                    fields.compactLong();
            objectEntries[inSubreport ? subreportGroup : 0].push_back(fields.compactWord());
            break;
        }
        case EpfTag::startOfPictures: pictureGroup = fields.compactWord(); break;
        case EpfTag::bitmap: carried[pictureGroup].push_back(fields.compactWord()); break;
        default: break;
        }
    }
    const auto count = [&](EpfTag tag) { return std::ranges::count(tags, static_cast<std::uint16_t>(tag)); };
    const auto at = [&](EpfTag tag) { return std::ranges::find(tags, static_cast<std::uint16_t>(tag)) - tags.begin(); };
    const auto lastAt = [&](EpfTag tag) {
        return tags.rend() - std::ranges::find(tags.rbegin(), tags.rend(), static_cast<std::uint16_t>(tag)) - 1;
    };

    // One group for the one subreport, around all its sub-pages, led by its own definition objects.
    EXPECT_EQ(count(EpfTag::startOfSubreport), 1);
    EXPECT_EQ(count(EpfTag::endOfSubreport), 1);
    EXPECT_EQ(subreportGroup, 1);
    EXPECT_LT(at(EpfTag::endOfPageBody), at(EpfTag::startOfSubreport));
    EXPECT_EQ(tags[at(EpfTag::startOfSubreport) + 1], static_cast<std::uint16_t>(EpfTag::startOfDefinitionObjects));
    EXPECT_LT(lastAt(EpfTag::endOfNestedPage), at(EpfTag::endOfSubreport));
    EXPECT_LT(at(EpfTag::endOfSubreport), at(EpfTag::startOfPictures));
    EXPECT_EQ(count(EpfTag::oleDefinitionObject), 2) << "each report's picture among its own definition objects";

    // Four orders' pictures in the page's group, six lines' in the subreport's, each numbered from 0.
    const std::vector<std::uint16_t> four{0, 1, 2, 3}, six{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(pagePictures, 4);
    EXPECT_EQ(subreportPictures, 6);
    EXPECT_EQ(objectEntries[0], four);
    EXPECT_EQ(objectEntries[1], six);
    EXPECT_EQ(carried[0], four);
    EXPECT_EQ(carried[1], six);
    EXPECT_EQ(count(EpfTag::startOfPictures), 2);
}

TEST_F(LinkedSubreport, EachOrdersSectionKeepsTheSharedVariablesThatItsSubreportStartsWith)
{
    setMarkInDetails();
    const auto keptOnFirstPage = [&] {
        const FLFormulaVariable* mark = markVariable();
        std::vector<double> kept;
        for (const auto& section : firstPage().sections())
            if (section->getReportSection()->getAreaPairKind() == AreaPairKind::detail)
                if (const FLFormulaVariableValues* variables = section->findFormulaVariables(subreportObject)) {
                    const FLValue* value = mark ? variables->findValue(*mark) : nullptr;
                    kept.push_back(value ? value->number() : -1);
                }
        return kept;
    };
    // A subreport whose formulas share nothing takes nothing.
    EXPECT_EQ(keptOnFirstPage(), std::vector<double>{});

    // One whose lines show the variable: each order's section keeps it as the order set it, though the orders after
    // it set it again.
    showMarkInLines();
    EXPECT_EQ(keptOnFirstPage(), data.numbers("SELECT amount + 1 FROM orders ORDER BY id"));
}

TEST_F(LinkedSubreport, ASectionContinuedFromThePageBeforeKeepsTheVariablesThatThatPageCarriedForIt)
{
    setMarkInDetails();
    showMarkInLines();
    (void)firstPage();
    FLFormulaVariable* mark = markVariable();
    ASSERT_NE(mark, nullptr);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition(), nullptr, false, 0, true));
    FLFormulaVariableValues* live = window->getVariableManager();
    ASSERT_NE(live, nullptr);
    // The page before carried the variable as the section began there; it has moved on since.
    live->getValueForWriting(*mark).setNumber(99);
    const RefPtr<FLFormulaVariableValues> carried = FLFormulaVariableValues::create(*live, VariableValuesKind::live);
    live->getValueForWriting(*mark).setNumber(5);

    // The rest of the order's details, below its subreport, goes on from a page that printed the top 500 twips.
    RDSection& details = report.detail();
    RDSection& header = *report->getReportAreaPair()->getHeaderArea()->sections().front();
    const struct
    {
        const char* what;
        const RDSection* continued;
        double expected;
    } cases[] = {
        {"the section begins here", nullptr, 5},
        {"the page before ended in another section", &header, 5},
        {"the section goes on from the page before", &details, 99},
    };
    PFSectionFormatter formatter(dataSource, nullptr, report.document->getFormulaInterface(), context.get(), nullptr);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        RefPtr<PFPageStartState> resume(PFPageStartState::firstPage(2, each.continued, 500, nullptr, nullptr, 2));
        resume->pushVariables(&details, carried.get());
        RefPtr<PFFormattedSection> instance;
        ASSERT_OK(formatter.formatSection({.section = &details,
                                           .window = window.get(),
                                           .resumeState = resume.get(),
                                           .room = {0, 20000},
                                           .atTop = true},
                                          instance));
        ASSERT_NE(instance, nullptr);
        const FLFormulaVariableValues* kept = instance->findFormulaVariables(subreportObject);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(kept->findValue(*mark), nullptr);
        EXPECT_EQ(kept->findValue(*mark)->number(), each.expected);
        // A table of the section's own, which later assignments leave as it is.
        live->getValueForWriting(*mark).setNumber(-1);
        EXPECT_EQ(kept->findValue(*mark)->number(), each.expected);
        live->getValueForWriting(*mark).setNumber(5);
    }
}

TEST_F(LinkedSubreport, ASharedVariableThatTheSubreportAssignsIsReadByTheReport)
{
    shareLinesTotal(NullHandling::nullResult);
    // The page's fields come first, the sub-pages' after the page's body: each order shows its subreport's total.
    // Order 2's subreport has no records: it formats its footer, but a sum over no records has no value, so its total
    // has none and assigns nothing, and the variable keeps order 1's total.
    EXPECT_EQ(fieldTexts(firstPage()),
              (std::vector<std::wstring>{L"4.00", L"4.00", L"15.00", L"7.00", L"4.00", L"15.00", L"7.00"}));
}

TEST_F(LinkedSubreport, ASubreportWithoutRecordsFormatsItsFooterAndATotalThatReadsNullsAsDefaultsLeavesZero)
{
    shareLinesTotal(NullHandling::defaultValues);
    PFFormattedPage& page = firstPage();
    const std::vector<PFFormattedInPlaceSubreportObject*> frames = framesOn(page);
    ASSERT_EQ(frames.size(), 4u);
    ASSERT_NE(frames[1]->getPage(), nullptr);
    bool footerShown = false;
    for (const auto& section : frames[1]->getPage()->sections())
        footerShown = footerShown || (!section->isExtra() && !section->getReportSection()->isHeader() &&
                                      section->getReportSection()->getAreaPairKind() == AreaPairKind::report);
    EXPECT_TRUE(footerShown) << "order 2 has no lines";
    // Each order's total, below it and in its frame, is what SQL adds up: 0 for order 2.
    std::vector<std::wstring> totals;
    for (const double sum :
         data.numbers("SELECT (SELECT TOTAL(amount) FROM lines WHERE order_id = orders.id) FROM orders ORDER BY id")) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%.2f", sum);
        totals.push_back(text);
    }
    std::vector<std::wstring> expected = totals;
    expected.insert(expected.end(), totals.begin(), totals.end());
    EXPECT_EQ(fieldTexts(page), expected);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST(OnDemandCaption, ALineEndsAtACarriageReturnALineFeedOrOneOfEachInEitherOrder)
{
    using Lines = std::vector<std::wstring>;
    const struct
    {
        std::wstring_view caption;
        Lines lines;
    } cases[] = {
        {L"Order lines", {L"Order lines"}},
        {L"Order\r\nlines", {L"Order", L"lines"}},
        {L"Order\n\rlines", {L"Order", L"lines"}},
        {L"Order\r\rlines", {L"Order", L"", L"lines"}},
        {L"Order\n\nlines", {L"Order", L"", L"lines"}},
        {L"Order\r\n\r\nlines", {L"Order", L"", L"lines"}},
        {L"", {L""}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(PFFormattedOnDemandSubreportObject::captionLines(each.caption), each.lines);
}

TEST_F(LinkedSubreport, AnOnDemandCaptionIsDrawnInTheColourThatItsConditionGives)
{
    subreportObject->setOnDemand(true);
    RDFontColour red(*subreportObject->getFontColour());
    red.setConditionFormula(&createFormattingFormula(report.fields(), L"RGB(255, 0, 0)",
                                                     FormulaResultKind::foregroundColour, FormatPropertyId::fontColor),
                            FormatPropertyId::fontColor);
    ASSERT_OK(subreportObject->setFontColour(red));
    const PFFormattedPage& page = firstPage();
    const PFFormattedSection& section = *page.sections()[1];
    PFFormattedReportObject& caption = *section.objects().front();
    ASSERT_NE(dynamic_cast<PFFormattedOnDemandSubreportObject*>(&caption), nullptr);
    const TestCanvas canvas;
    CSDrawContext context{DeviceContext(canvas.dc())};
    ASSERT_OK(caption.draw(context, 0, -caption.getX(), -caption.getY(), 0));
    int redInk = 0, otherInk = 0;
    for (int y = 0; y < TestCanvas::side; ++y)
        for (int x = 0; x < TestCanvas::side; ++x)
            if (const COLORREF pixel = canvas.pixel(x, y); pixel != TestCanvas::white)
                ++(GetRValue(pixel) > 2 * std::max(GetGValue(pixel), GetBValue(pixel)) ? redInk : otherInk);
    EXPECT_GT(redInk, 0);
    EXPECT_EQ(otherInk, 0) << "no ink of the design's black";
}

TEST_F(LinkedSubreport, AnOnDemandSubreportShowsItsCaptionAndIsNamedByItsPlaceNotItsRecord)
{
    subreportObject->setOnDemand(true);
    subreportObject->setRect({1440, 360, 4440, 660});
    PFFormattedPage& page = firstPage();
    std::vector<std::wstring> names;
    for (const auto& section : page.sections())
        for (const auto& object : section->objects())
            if (auto* caption = dynamic_cast<PFFormattedOnDemandSubreportObject*>(object.get())) {
                EXPECT_EQ(caption->getCaption(), L"Lines");
                PFDrillDownRequest request;
                ASSERT_OK(caption->drillDown(request));
                names.push_back(request.name);
                EXPECT_EQ(request.x, section->getX() + caption->getX() + caption->getWidth() / 2);
            }
    // Every order's caption has the one name of its place: the first details section, at its design corner.
    EXPECT_EQ(names, std::vector<std::wstring>(4, L"SR_D_0_H_0_1440_360"));

    CSMemFile file;
    std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    ASSERT_OK(page.writeToEpf(*writer));
    const ReadPage read = readPage(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()));
    EXPECT_EQ(std::ranges::count(read.tags, static_cast<std::uint16_t>(EpfTag::onDemandSubreport)), 4);
    EXPECT_EQ(std::ranges::count(read.tags, static_cast<std::uint16_t>(EpfTag::inPlaceSubreport)), 0);
    EXPECT_EQ(std::ranges::count(read.tags, static_cast<std::uint16_t>(EpfTag::startOfNestedPage)), 0);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, AFrameThatDoesNotFitGoesOnOnTheNextPageWithTheLinesLeft)
{
    // Lines of 700 twips: order 3's three do not fit a page of 1800 twips, and its frame goes on over the pages.
    constexpr Twips tall = 700, height = 1800;
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::detail)
            section->setHeight(tall);
    firstPage(height);
    std::vector<int> shown(4, 0);
    int continued = 0;
    forEachPage(height, [&](std::uint32_t number, const PFFormattedPage& page) {
        for (const PFFormattedInPlaceSubreportObject* frame : framesOn(page)) {
            const PFFormattedSection& section = *frame->getSection();
            shown[section.getCurrentRecordNumber()] += detailsOf(*frame);
            continued += frame->continuesOnNextPage();
            EXPECT_LE(section.getY() + section.getHeight(), height) << "page " << number;
        }
    });
    EXPECT_GE(context->getLastPageNumber(), 4u);
    EXPECT_GT(continued, 0) << "a frame goes on on the next page";
    EXPECT_EQ(shown, linesBySql()) << "every line once, over the pages";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, AFrameDrawsItsLinesInsideItsRectangleOnly)
{
    // A rule under each line of the subreport, wider than the frame.
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::detail)
            subreport.insertObject(
                std::make_unique<RDLineObject>(
                    DrawingLayout{.section = section, .start = {0, 150}, .endSection = section, .end = {20000, 150}}),
                *section, {0, 150, 20000, 150});
    const std::vector<PFFormattedInPlaceSubreportObject*> frames = framesOn(firstPage());
    ASSERT_EQ(frames.size(), 4u);
    // Moved 5000 twips left, the frame (6000 wide from 500) ends at 1500 twips, 100 pixels of 15 twips; the rules
    // of order 1's two lines stand 150 twips below each line's top, the frame's top being 100.
    const TestCanvas canvas;
    CSDrawContext context{DeviceContext(canvas.dc())};
    ASSERT_OK(frames[0]->draw(context, 0, -5000, 0, 0));
    const RECT ink = canvas.inkBounds();
    EXPECT_EQ(ink.left, 0);
    EXPECT_NEAR(ink.right, 100, 1) << "clipped at the frame's right edge";
    EXPECT_NEAR(ink.top, (100 + 150) / 15, 1);
    EXPECT_NEAR(ink.bottom, (100 + lineHeight + 150) / 15 + 1, 1) << "two lines, and nothing of another order";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, NewValuesOfTheReportLeaveEachSubreportDataSourceTheValuesOfItsLinks)
{
    firstPage();
    // As a run with new parameter values hands them to the subreport's data sources.
    DSReportParameters values(report.document.get());
    values.replaceSet(DSDataSourceParameters(&sub));
    ASSERT_OK(sub.savedData().manager().updateParameterSets(values));
    generator.reset();
    context.reset();
    const std::vector<PFFormattedInPlaceSubreportObject*> frames = framesOn(firstPage());
    const std::vector<int> expected = linesBySql();
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t order = 0; order < frames.size(); ++order)
        EXPECT_EQ(detailsOf(*frames[order]), expected[order]) << "order " << order + 1;
    EXPECT_EQ(sub.savedData().manager().getDataSourceCount(), 4u) << "each order's data source is found again";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, ThePointOfAFrameGivesTheViewOfItsOrdersLines)
{
    firstPage();
    // As a print job does, the sink's data source is held while the sink uses it.
    dataSource->addRef();
    {
        DSPageGeneratorSink sink(nullptr, dataSource, *report.document);
        // The third order's frame: its section starts 2000 twips down, the frame 500 in and 100 below that.
        RDReportParametersEntry* entry = nullptr;
        ASSERT_OK(sink.objectAt(1, nullptr, {1000, 2 * orderHeight + 200}, entry));
        ASSERT_NE(entry, nullptr);
        const auto* lines = dynamic_cast<DSDataSourceBase*>(entry->getDataSource());
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->getReportDocument(), &sub);
        EXPECT_EQ(lines->getRecordCount(), static_cast<std::uint32_t>(linesBySql()[2]));
        // A point with no subreport under it has no view to give.
        EXPECT_NE(sink.objectAt(1, nullptr, {9000, 200}, entry), Status::ok);
    }
    dataSource->release();
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, AFrameSplitAboveItsBottomKeepsTheLinesThatFitAndGoesOnWithTheRest)
{
    // Order 3's frame shows three lines from y 100; a split of its section at 500 leaves room for the first line only.
    PFFormattedPage& page = firstPage();
    PFFormattedInPlaceSubreportObject& frame = *framesOn(page).at(2);
    ASSERT_EQ(detailsOf(frame), 3);
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    bool done = false;
    ASSERT_OK(frame.split({.limit = {0, 500}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(frame.continuesOnNextPage());
    EXPECT_EQ(detailsOf(frame), 1);
    EXPECT_LE(frame.getY() + frame.getHeight(), 500);
    EXPECT_NE(next->getObjectState(*subreportObject), nullptr) << "the next frame knows where to go on";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, DrillingIntoAnOnDemandSubreportLeadsToTheViewOfItsOrdersLines)
{
    subreportObject->setOnDemand(true);
    firstPage();
    dataSource->addRef();
    {
        DSPageGeneratorSink sink(nullptr, dataSource, *report.document);
        // The third order's caption: its section starts 2000 twips down, the object 500 in and 100 below that.
        DrillDownResult drilled;
        ASSERT_OK(sink.drillDownAt(1, nullptr, {1000, 2 * orderHeight + 200}, drilled));
        EXPECT_EQ(drilled.reportName, L"Lines");
        EXPECT_TRUE(drilled.groupPath.empty());
        EXPECT_EQ(drilled.page, 1u);
        // The view is found again through the object at the point that the drill-down gives.
        RDReportParametersEntry* entry = nullptr;
        ASSERT_OK(sink.objectAt(drilled.page, nullptr, drilled.point, entry));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getDocument(), &sub) << "the entry reads the subreport's records";
        const auto* lines = dynamic_cast<DSDataSourceBase*>(entry->getDataSource());
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->getReportDocument(), &sub);
        EXPECT_EQ(lines->getRecordCount(), static_cast<std::uint32_t>(linesBySql()[2]));
    }
    dataSource->release();
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, LinesThatRunOverManyPagesAreEachShownOnce)
{
    // Order 1 gains lines enough for several pages of 3000 twips, below a page header: the frame starts at the top of
    // each page's body and goes on over the pages.
    std::string more = "INSERT INTO lines VALUES (10, 1, 1)";
    for (int id = 11; id < 40; ++id)
        more += ", (" + std::to_string(id) + ", 1, 1)";
    data.execute(more);
    for (RDSection* section : report->sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::page && section->isHeader())
            section->setHeight(400);
    constexpr Twips height = 3000;
    firstPage(height);
    std::vector<int> shown(4, 0);
    forEachPage(height, [&](std::uint32_t number, const PFFormattedPage& page) {
        for (const PFFormattedInPlaceSubreportObject* frame : framesOn(page)) {
            shown[frame->getSection()->getCurrentRecordNumber()] += detailsOf(*frame);
            EXPECT_LE(frame->getSection()->getY() + frame->getY() + frame->getHeight(), height) << "page " << number;
        }
    });
    EXPECT_GE(context->getLastPageNumber(), 5u);
    EXPECT_EQ(shown, linesBySql()) << "every line once, over the pages";
}

TEST_F(LinkedSubreport, AFrameSplitInsideALineKeepsTheLinesFirstPartAndGoesOnWithItsRest)
{
    // Each line shows three fields, one under the other, in a section of 900 twips that need not keep together.
    constexpr Twips row = 300;
    RDSection& line = *std::ranges::find_if(subreport.sectionOrder(), [](const RDSection* section) {
        return section->getAreaPairKind() == AreaPairKind::detail;
    })[0];
    line.setHeight(3 * row);
    line.getSectionOptions().keepTogether = false;
    LogicalFont* font = getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field);
    int place = 0;
    for (const wchar_t* name : {L"lines.id", L"lines.order_id", L"lines.amount"}) {
        RDDatabaseFieldDefinition* field = nullptr;
        ASSERT_OK(subreport.getFieldManager()->findDatabaseField(name, field));
        subreport.insertObject(std::make_unique<RDFieldObject>(&line, *field, FieldObjectStyle{font}), line,
                               {0, place * row, 2000, (place + 1) * row});
        ++place;
    }
    // Order 3's frame, from y 100, shows its three lines; a split at 1450 falls in the second line's second field.
    PFFormattedInPlaceSubreportObject& frame = *framesOn(firstPage()).at(2);
    ASSERT_EQ(detailsOf(frame), 3);
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    bool done = false;
    ASSERT_OK(frame.split({.limit = {0, 100 + 3 * row + row + row / 2}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(frame.continuesOnNextPage());
    ASSERT_EQ(detailsOf(frame), 2) << "the first line whole and the first part of the second";
    EXPECT_EQ(frame.getPage()->sections().back()->objects().size(), 1u);
    EXPECT_LE(frame.getY() + frame.getHeight(), 100 + 3 * row + row + row / 2);
    const auto* state = objectCast<PFFormattedInPlaceSubReportObjectState>(next->getObjectState(*subreportObject));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->getPageStartState(), nullptr);
    EXPECT_EQ(state->getPageStartState()->getContinuedSection(), &line) << "the next frame goes on inside the line";
    EXPECT_EQ(state->getPageStartState()->getContinuedHeight(), row);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, TheReportsJobKnowsWhichSubreportItGeneratesWhileItsFrameIsFormatted)
{
    // What the job says while the subreport's own sections are formatted, and after.
    struct Watcher : DocumentObserver
    {
        PrintExportJob* job = nullptr;
        std::vector<const RDReportObject*> seen;
        bool onFormatSection(RDSection&, DSRecordWindow&) override
        {
            seen.push_back(job->getGeneratingSubreport());
            return false;
        }
    } watcher;
    PrintExportJob& job = PrintExportJob::of(*report.document);
    watcher.job = &job;
    sub.addObserver(watcher);
    firstPage();
    sub.removeObserver(watcher);
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_EQ(std::ranges::count(watcher.seen, subreportObject), static_cast<std::ptrdiff_t>(watcher.seen.size()));
    EXPECT_EQ(job.getGeneratingSubreport(), nullptr) << "and none once the frames are made";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, ALineTallerThanAPageIsCutOverThePagesAndShownWhole)
{
    // Lines of 5000 twips, kept together as sections are, on pages of 3000: each is cut where a page ends.
    constexpr Twips tall = 5000, height = 3000;
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::detail)
            section->setHeight(tall);
    firstPage(height);
    const auto [shown, expected] = lineHeightsShownAndBySql(height, tall);
    EXPECT_EQ(shown, expected) << "each line's whole height, in parts over the pages";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, EveryRecordOfAPageAndEveryLineOfAFrameShowsItsPagesNumber)
{
    // A page number in each order and in each line; lines of 700 twips on pages of 1800 run over the pages.
    constexpr Twips tall = 700, height = 1800;
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    ASSERT_OK(subreport.getFieldManager()->getSpecialVarField(SpecialVarType::pageNumber, pageNumber));
    LogicalFont* font = getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field);
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::detail) {
            section->setHeight(tall);
            subreport.insertObject(std::make_unique<RDFieldObject>(section, *pageNumber, FieldObjectStyle{font}),
                                   *section, {0, 0, 2000, 300});
        }
    RDSpecialVarFieldDefinition* reportPage = nullptr;
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::pageNumber, reportPage));
    report.placeField(report.detail(), *reportPage, {7000, 0, 9000, 300});
    firstPage(height);
    // Each field's number, with the page that it should show: the report's page, or the frame's own page.
    const auto fieldsOf = [](const PFFormattedSection& section, std::uint32_t page, auto& shown) {
        for (const auto& object : section.objects())
            if (const auto* field = dynamic_cast<const PFFormattedFieldObject*>(object.get()))
                shown.push_back({field->getText().empty() ? -1.0 : std::stod(field->getText()), page});
    };
    std::vector<std::pair<double, std::uint32_t>> shown;
    forEachPage(height, [&](std::uint32_t number, const PFFormattedPage& page) {
        for (const auto& section : page.sections())
            fieldsOf(*section, number, shown);
        for (const PFFormattedInPlaceSubreportObject* frame : framesOn(page))
            for (const auto& section : frame->getPage()->sections())
                fieldsOf(*section, frame->getPage()->getPageNumber(), shown);
    });
    ASSERT_GE(shown.size(), 4u + 6u);
    for (const auto& [value, page] : shown)
        EXPECT_EQ(value, page);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(LinkedSubreport, AFrameAsWideAsItsSectionLeavesThePageOneSheetWideThoughItsBorderStandsOut)
{
    // As a script places a subreport: at the section's left, as wide as the report, with a border.
    const Twips width = report.detail().getWidth();
    subreportObject->setRect({0, 100, width, 100 + lineHeight});
    RDAdornmentType border(subreportObject->getAdornment());
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::singleLine;
    ASSERT_OK(subreportObject->setAdornment(border));
    PFFormattedPage& page = firstPage(20000, width);
    ASSERT_GT(framesOn(page).front()->getOuterRect().right, width) << "the border stands out";
    EXPECT_EQ(page.horizontalPageCount(), 1u);
    for (const auto& section : page.sections())
        EXPECT_LE(section->getX() + section->getWidth(), width);
}

TEST_F(LinkedSubreport, AFrameAtThePagesTopCutsALineTallerThanAnyFrameBelowTheSubreportsHeader)
{
    // The subreport's header, then lines kept together that hold a box taller than the page.
    constexpr Twips tall = 20000, height = 15000, heading = 240;
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::detail) {
            section->setHeight(tall);
            const DrawingLayout layout{
                .section = section, .start = {100, 0}, .endSection = section, .end = {2000, tall}};
            subreport.insertObject(std::make_unique<RDBoxObject>(layout), *section, {100, 0, 2000, tall});
        } else if (section->getAreaPairKind() == AreaPairKind::report && section->isHeader()) {
            section->setHeight(heading);
        }
    subreportObject->setRect({500, 0, 6500, lineHeight});
    const std::vector<PFFormattedInPlaceSubreportObject*> first = framesOn(firstPage(height));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(detailsOf(*first.front()), 1) << "the first line goes on under the header, not a page later";
    const auto [shown, expected] = lineHeightsShownAndBySql(height, tall);
    EXPECT_EQ(shown, expected);
}

TEST_F(LinkedSubreport, AFrameAtThePagesTopMovesALineThatAnotherFrameHoldsWholeThoughItsAreaHasATallerSection)
{
    // Lines of 700 twips kept together on pages of 1800, beside a suppressed section of the same area taller than a
    // page.
    constexpr Twips tall = 700, height = 1800;
    RDSection& line = **std::ranges::find_if(subreport.sectionOrder(), [](const RDSection* section) {
        return section->getAreaPairKind() == AreaPairKind::detail;
    });
    line.setHeight(tall);
    RDArea& lines = *line.getArea();
    RDSection& hidden = lines.addSection(RDSection::create(lines, 1));
    hidden.setHeight(20000);
    hidden.getSectionOptions().visible = false;
    subreportObject->setRect({500, 0, 6500, lineHeight});
    firstPage(height);
    int shown = 0;
    forEachPage(height, [&](std::uint32_t number, const PFFormattedPage& page) {
        for (const PFFormattedInPlaceSubreportObject* frame : framesOn(page))
            for (const auto& section : frame->getPage()->sections())
                if (!section->isExtra() && section->getReportSection() == &line) {
                    EXPECT_EQ(section->getHeight(), tall) << "page " << number << ": a line is never cut";
                    ++shown;
                }
    });
    const std::vector<int> bySql = linesBySql();
    EXPECT_EQ(shown, std::accumulate(bySql.begin(), bySql.end(), 0));
}

} // namespace
} // namespace zentyr::test
