// A host that listens to a section's Format event while pages are formatted: it hears each formatting of the
// section once, before the section's options count, and what it changes there holds for that formatting only.

#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/automation/DispatchEventSink.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/pages/PagedReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Formats a five-record paged report, or exports a small table, while a COM sink is connected to a
// section's ISectionEvent connection point, and compares the output with the design. The fixture
// shares the report, the details' interface and the sink; a test that wants events calls listen()
// and sets onEvent before paged.run(). The handler writes through the same ISection interface that
// the test uses afterwards, when the section is locked until setBusy(true) and setBusy(false) have
// followed each other. The export tests build their own report and sink, and one of them steps the
// engine record by record.
class SectionFormatEvent : public testing::Test
{
protected:
    ~SectionFormatEvent() override
    {
        // A nonzero cookie means that Advise succeeded. A test that never called listen() has a
        // null point here, so the check must come before the call.
        if (cookie)
            static_cast<void>(point->Unadvise(cookie));
    }

    /// Connects the sink to the details' Format event.
    void listen()
    {
        const auto points = queryInterface<IConnectionPointContainer>(details.get());
        // An ASSERT leaves only listen(), not the test that called it: after a failed connection
        // the test still runs, with the failure recorded.
        ASSERT_EQ(points->FindConnectionPoint(__uuidof(ISectionEvent), point.put()), S_OK);
        ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    }

    // Members are built in this order and destroyed in reverse, so the proxies are installed
    // before details asks for its interface and go only after the sink, the point and details are
    // released.
    const InstalledProxies proxies;
    PagedReport paged{5};
    CMReport& automation = CMReport::attachTo(*paged.report.document);
    ComPtr<ISection> details = paged.report.detail().getProxyInterface<ISection>();
    ComPtr<EventSink<>> sink = makeComObject<EventSink<>>();
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
};

TEST_F(SectionFormatEvent, AHandlerHearsEachDetailOnceAndChangesOnlyThatFormatting)
{
    listen();
    int heard = 0;
    sink->onEvent = [&](DISPID, DISPPARAMS& arguments) {
        ++heard;
        // A failed ASSERT ends this call of the handler only; the run goes on.
        ASSERT_EQ(arguments.cArgs, 1u);
        EXPECT_EQ(arguments.rgvarg[0].vt, VT_DISPATCH);
        EXPECT_TRUE(queryInterface<IFormattingInfo>(arguments.rgvarg[0].pdispVal)) << "what is being formatted";
        // The second record is left out, and the fourth is made taller; the design stays as it was.
        if (heard == 2)
            EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK);
        // The count is also the record number, because a record that is left out is heard too: D2
        // is call 2, so D4 is call 4.
        if (heard == 4)
            EXPECT_EQ(details->put_Height(3000), S_OK);
        // The name is refused in all five calls, although Suppress and Height are accepted in the
        // same handler.
        EXPECT_EQ(details->put_Name(Bstr(L"Renamed").get()), E_ACCESSDENIED) << "names are for the design";
    };
    paged.run();
    // D2 is missing from the page, yet the count below is five: the call comes before the
    // section's visibility is decided.
    EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"D1", L"D3", L"D4", L"D5"}));
    EXPECT_EQ(heard, 5);
    // D3 stands at 1000 because D2 takes no room. D4 starts at 2000 and is 3000 high for this one
    // formatting, so D5 starts at 5000 instead of 3000.
    EXPECT_EQ(paged.topsOf(1), (std::vector<Twips>{0, 1000, 2000, 5000}));

    // The model is read directly here, to show that neither the Suppress of record 2 nor the 3000
    // of record 4 reached the design.
    RDSection& detail = paged.report.detail();
    EXPECT_TRUE(detail.getSectionOptions().visible);
    EXPECT_EQ(detail.getHeight(), 1000);
    EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), E_ACCESSDENIED) << "locked once formatted";

    // When the run ends the sections are the design's again.
    paged.report.document->setBusy(true);
    paged.report.document->setBusy(false);
    EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK);
}

TEST_F(SectionFormatEvent, AnObjectMovedByAHandlerIsPlacedAnewForThatFormattingOnly)
{
    RDFieldObject& amount =
        paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.amount"), {100, 0, 1500, 200});
    const ComPtr<IFieldObject> field = amount.getProxyInterface<IFieldObject>();
    listen();
    int heard = 0;
    sink->onEvent = [&](DISPID, DISPPARAMS&) {
        // The count goes up before the comparison, so the move happens while the third record is
        // formatted.
        if (++heard == 3)
            EXPECT_EQ(field->put_Left(4000), S_OK);
    };
    paged.run();
    std::uint32_t page = 1;
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    std::vector<Twips> lefts;
    for (const auto& section : paged.context->getPage(page)->sections()) {
        for (const auto& object : section->objects())
            lefts.push_back(object->getX());
    }
    // Each section holds one field, so the list has one left per record. Only the third is 4000;
    // the fourth is back at 100 without the handler having reset it.
    EXPECT_EQ(lefts, (std::vector<Twips>{100, 100, 4000, 100, 100}));
    EXPECT_EQ(amount.getPosition().x, 100) << "the design keeps its place";
}

TEST_F(SectionFormatEvent, ASectionThatNobodyListensToIsLockedOnceFormattedAsOneWithAHandler)
{
    // Without listen() the point stays null and the cookie 0. The lock checked below therefore
    // comes from the formatting itself, not from a connected sink.
    paged.run();
    EXPECT_EQ(paged.sectionsOf(1).size(), 5u);
    EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), E_ACCESSDENIED) << "locked once formatted";
    paged.report.document->setBusy(true);
    paged.report.document->setBusy(false);
    EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK);
}

TEST_F(SectionFormatEvent, NobodyIsToldWhileTheDocumentsEventsAreOff)
{
    listen();
    // The sink is already connected when events are turned off, so its empty list shows that the
    // call is held back and not that the connection is absent.
    paged.report.document->setEventsSuppressed(true);
    paged.run();
    EXPECT_EQ(paged.sectionsOf(1).size(), 5u);
    EXPECT_THAT(sink->heard, testing::IsEmpty());
}

TEST(SectionFormatEventInAnExport, AHandlerConnectedBetweenRecordsIsCalledFromTheNextRecordOn)
{
    const InstalledProxies proxies;
    SqliteFixture data("CREATE TABLE items(name TEXT); INSERT INTO items VALUES ('a'), ('b'), ('c'), ('d');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.name"));
    CMReport::attachTo(*report.document);
    // The host holds the details' object, but listens to nothing yet.
    const ComPtr<ISection> details = report.detail().getProxyInterface<ISection>();
    RecordExport run;
    ASSERT_OK(run.prepare(*report.document, L"ztxf_sepv", 0));
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_OK(createRecordExportEngine(engine, run.sink, *report.document, *run.dataSource, nullptr, 0, false));
    // A run that is given this stop exports one more record and returns with done false; a run
    // with a null stop goes on to the end.
    const std::uint32_t stop = 1;
    // Starts as true, so that the check after the first run proves that the engine wrote it.
    bool done = true;
    ASSERT_OK(engine->run(nullptr, done, &stop));
    ASSERT_FALSE(done);

    const auto sink = makeComObject<EventSink<>>();
    int heard = 0;
    // Record 1 was exported before the sink was connected, so the first call is for record 2, the
    // row 'b'.
    sink->onEvent = [&](DISPID, DISPPARAMS&) {
        // The first record that the handler hears is left out of the export.
        if (++heard == 1)
            EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK);
    };
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(queryInterface<IConnectionPointContainer>(details.get())
                  ->FindConnectionPoint(__uuidof(ISectionEvent), point.put()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    for (int record = 2; record <= 3; ++record) {
        ASSERT_OK(engine->run(nullptr, done, &stop));
        ASSERT_FALSE(done);
        // The handler is one record behind: record 2 gives a count of 1, record 3 a count of 2.
        EXPECT_EQ(heard, record - 1);
    }

    // Once the host drops it, nobody hears the rest.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // The last record, 'd', is exported in this run. The count stays at 2 because the sink was
    // disconnected just before.
    ASSERT_OK(engine->run(nullptr, done, nullptr));
    EXPECT_TRUE(done);
    EXPECT_EQ(heard, 2);
    // The engine was made with the sink of this job, so it is destroyed before the job is ended;
    // the output is compared last.
    engine.reset();
    run.library->termJob(run.sink.job, false);
    // 'b' is missing because of the first call. 'c' was heard but not hidden, so the suppression
    // did not last beyond its record.
    EXPECT_EQ(run.sink.files[0], "a\r\nc\r\nd\r\n");
}

TEST(SectionFormatEventInAnExport, ASectionThatAHandlerHidesAtARecordLeavesItsOwnColumnsEmptyThere)
{
    const InstalledProxies proxies;
    SqliteFixture data("CREATE TABLE items(name TEXT, code TEXT);"
                       "INSERT INTO items VALUES ('a', 'x1'), ('b', 'x2'), ('c', 'x3');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDSection& details = report.detail();
    report.placeField(details, report.column(L"items.name"));
    // A second details section whose format has no condition: only its handler hides it, at the second record.
    RDSection& second = report->insertSection(details.createSibling(1));
    report.placeField(second, report.column(L"items.code"));
    CMReport::attachTo(*report.document);
    const ComPtr<ISection> hidden = second.getProxyInterface<ISection>();
    const auto sink = makeComObject<EventSink<>>();
    int heard = 0;
    sink->onEvent = [&](DISPID, DISPPARAMS&) {
        if (++heard == 2)
            EXPECT_EQ(hidden->put_Suppress(VARIANT_TRUE), S_OK);
    };
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(queryInterface<IConnectionPointContainer>(hidden.get())
                  ->FindConnectionPoint(__uuidof(ISectionEvent), point.put()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);

    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    // The sink is connected to the second section only, and is called for each of the three
    // records, the hidden one included.
    EXPECT_EQ(heard, 3);
    // The first section still shows at the second record, so its row is there, without the hidden section's value.
    EXPECT_EQ(run.output, "a,x1\r\nb,\r\nc,x3\r\n");
    // There is no fixture destructor to disconnect the sink in this test.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

} // namespace
} // namespace zentyr::test
