// Cross-tabs of a report read from a database: one in the report footer, totalled for the whole report while the
// records are read, and one in a group footer, totalled for each group. Every heading and cell of the grid that the
// record window shows is judged by SQL's GROUP BY over the same random sales, live, after saving with the data, and
// again from the saved file with the table gone.
#include "database/engine/QueryEngineHolder.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "document/DocumentObserver.h"
#include "grids/DSValueGridManager.h"
#include "grids/GridMessages.h"
#include "model/changes/ObjectChanges.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/SavedStreams.h"
#include "tests/harness/TempFolder.h"

#include <memory>
#include <new>

namespace zentyr::test {
namespace {

/// Counts what a document tells its views of totals thrown away, while it listens.
class TotalsDroppedSink final : public DocumentObserver
{
public:
    explicit TotalsDroppedSink(CSDoc& document) : m_document(&document) { document.addObserver(*this); }
    ~TotalsDroppedSink() { stop(); }
    void stop()
    {
        if (m_document)
            m_document->removeObserver(*this);
        m_document = nullptr;
    }
    bool onDocumentChanged(ViewHint hint, CSChangeData* /*change*/) override
    {
        heard += hint == ViewHint::totalsDropped ? 1 : 0;
        return false;
    }

    int heard = 0;

private:
    CSDoc* m_document;
};

class CrossTabReportRoad : public CrossTabReportFixture
{
protected:
    /// Builds the report over 200 orders, totals it from the database and judges its grids, which the cross-tab grid
    /// manager then keeps, one a grid shown.
    void totalJudgedLive(TestReport& live, const DSCrossTabGridManager*& grids)
    {
        makeOrders(200, printedSeed());
        ASSERT_NO_FATAL_FAILURE(build(live));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        ASSERT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());
        grids = live.document->savedData().manager().getCrossTabGridManager();
        ASSERT_NE(grids->getStore(), nullptr);
        ASSERT_EQ(grids->getStore()->getEntryCount(), static_cast<std::size_t>(1 + groupCount()));
    }

    /// Totals the report from the database and judges its grids, saves it with its data at `path` (its contents
    /// written plain when `contentsPlain` is set, as a report moved into a subreport's storage writes them), judges
    /// the grids that the manager keeps after the save, and lets the table go.
    void saveJudgedAndDropTable(const std::wstring& path, int expected, bool contentsPlain = false)
    {
        {
            TestReport live;
            ASSERT_NO_FATAL_FAILURE(build(live));
            DSDataSource* dataSource = dataSourceOf(*live.document, false);
            ASSERT_NE(dataSource, nullptr);
            ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
            EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
            if (contentsPlain) {
                ASSERT_FALSE(live.document->streamSettings().encryptionOn) << "a report never read from a file";
                live.document->streamSettings().encryptOnSave = false;
            }
            live.document->setSaveDataWithReport(true);
            ASSERT_OK(live.document->saveDocument(path));
            EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
            ASSERT_OK(live->getDatabaseDefinition()->closeConnections(false));
            live.document->closeDocument();
        }
        sales.execute("DROP TABLE Orders");
        releaseSharedQueryEngine();
    }

    /// Builds the report over 300 random orders, saves it with its data at `path`, judged live and after the save,
    /// lets the table go and copies the file to `undamaged`, to damage it again from; `expected` grids are judged.
    void saveWithUndamagedCopy(const std::wstring& path, const std::wstring& undamaged, int& expected)
    {
        makeOrders(300, printedSeed());
        expected = 1 + groupCount();
        ASSERT_NO_FATAL_FAILURE(saveJudgedAndDropTable(path, expected));
        ASSERT_TRUE(CopyFileW(path.c_str(), undamaged.c_str(), FALSE));
    }

    /// Builds the report over `orders` random orders and saves it with its data in `folder`, judged live and after the
    /// save; then lets the table go and opens the saved file: `path` is the file, `reopened` the report read from it.
    void saveDropTableAndReopen(int orders, const TempFolder& folder, std::wstring& path,
                                RefPtr<RDReportDocument>& reopened)
    {
        makeOrders(orders, printedSeed());
        path = folder.file(L"crosstabs.rpt");
        ASSERT_NO_FATAL_FAILURE(saveJudgedAndDropTable(path, 1 + groupCount()));
        reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
    }

    /// Reads the records that a report opened from a file saved, and judges its grids by SQL: the number judged, or
    /// -1 when the report lacks its cross-tabs or its records cannot be read.
    int judgeSaved(RDReportDocument& opened)
    {
        RDCrossTabObject* atReport = nullptr;
        RDCrossTabObject* atGroup = nullptr;
        DSDataSource* dataSource = readSaved(opened, atReport, atGroup);
        return dataSource ? judgeGrids(*dataSource, *atReport, *atGroup) : -1;
    }
};

TEST_F(CrossTabReportRoad, TheGridsAtEachRecordAreTheGroupByOfTheirRecordsLiveSavedAndReopened)
{
    TempFolder folder;
    std::wstring path;
    RefPtr<RDReportDocument> reopened;
    ASSERT_NO_FATAL_FAILURE(saveDropTableAndReopen(600, folder, path, reopened));
    const int expected = 1 + groupCount();
    const auto [atReport, atGroup] = crossTabsOf(*reopened);
    ASSERT_NE(atReport, nullptr);
    ASSERT_NE(atGroup, nullptr);
    DataSourceManager& manager = reopened->savedData().manager();
    // The saved grid stream brought back every grid shown before the save.
    ASSERT_NE(manager.getCrossTabGridManager()->getStore(), nullptr);
    EXPECT_EQ(manager.getCrossTabGridManager()->getStore()->getEntryCount(), static_cast<std::size_t>(expected));
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    // The saved totals are the report's: nothing is totalled again, so the grids stay those of the stream.
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);

    // Saved once more and opened again, the file reads back as it was written.
    const std::wstring again = folder.file(L"again.rpt");
    ASSERT_OK(reopened->saveDocument(again));
    const RefPtr<RDReportDocument> third = RDReportDocument::create();
    ASSERT_OK(third->openDocument(again));
}

// A report saved under a new name goes on with the new file alone: the file that it had can go at once, whether the
// new one keeps the data or not, and the grid stream is in the new file, under the number that its record gives.
TEST_F(CrossTabReportRoad, AReportSavedAsANewFileLetsTheOldOneGoAndItsGridsStillRead)
{
    TempFolder folder;
    std::wstring path;
    RefPtr<RDReportDocument> reopened;
    ASSERT_NO_FATAL_FAILURE(saveDropTableAndReopen(300, folder, path, reopened));
    const int expected = 1 + groupCount();
    const std::wstring moved = folder.file(L"moved.rpt");
    ASSERT_OK(reopened->saveDocument(moved));
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the old file is still held open";
    const std::wstring again = folder.file(L"again.rpt");
    ASSERT_OK(reopened->saveDocument(again));
    EXPECT_TRUE(DeleteFileW(moved.c_str())) << "the file saved before is still held open";
    {
        const RefPtr<RDReportDocument> opened = RDReportDocument::create();
        ASSERT_OK(opened->openDocument(again));
        EXPECT_EQ(opened->getLastErrorStatus(), Status::ok);
        const DSCrossTabGridSpillStore* store = opened->savedData().manager().getCrossTabGridManager()->getStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getEntryCount(), static_cast<std::size_t>(expected));
        EXPECT_EQ(judgeSaved(*opened), expected);
        opened->closeDocument();
    }

    // Saved without its data, the report writes no grid stream, and lets the file that it had go all the same.
    reopened->setSaveDataWithReport(false);
    ASSERT_OK(reopened->saveDocument(folder.file(L"bare.rpt")));
    EXPECT_TRUE(DeleteFileW(again.c_str())) << "the file saved with the data is still held open";
}

// The spilled form of the totals, which saved data keeps, holds the grid of every instance of every cross-tab: the
// report's and each region's, each what SQL gives, and each handed out again as it was kept.
TEST_F(CrossTabReportRoad, SpilledTotalsKeepTheGridOfEveryInstanceAsSqlGivesIt)
{
    makeOrders(600, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    DSTotallerBase* totals = dataSource->getTotaller();
    ASSERT_NE(totals, nullptr);
    std::unique_ptr<DSTotallerBase> copy;
    if (!totals->isSpilled()) {
        ASSERT_OK(totals->createSpilledCopy(copy, nullptr));
        totals = copy.get();
    }
    const auto* spilled = dynamic_cast<const DSSpilledTotaller*>(totals);
    ASSERT_NE(spilled, nullptr);
    ASSERT_NE(spilled->getGridStore(), nullptr);
    EXPECT_EQ(spilled->getGridStore()->getRecordCount(), static_cast<std::uint32_t>(1 + groupCount()));

    int judged = 0;
    RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
    walkRegions(*dataSource, *regionField,
                [&](DSRecordWindow& window, const std::string& region, bool isFirst, bool startsRegion) {
                    const std::uint32_t record = window.current()->getRecordNumber();
                    const auto judge = [&](std::uint16_t level, RDCrossTabObject& object, const std::string& where) {
                        RefPtr<DSCrossTabGrid> grid;
                        EXPECT_OK(totals->getCrossTabGrid(level, record, object, grid));
                        ASSERT_TRUE(grid) << where;
                        excluded = where;
                        checkGrid(*grid);
                        RefPtr<DSCrossTabGrid> again;
                        EXPECT_OK(totals->getCrossTabGrid(level, record, object, again));
                        EXPECT_EQ(again.get(), grid.get()) << "the kept grid, not one totalled again" << where;
                        ++judged;
                    };
                    if (isFirst)
                        judge(0, *reportCrossTab, "");
                    if (startsRegion)
                        judge(1, *groupCrossTab, " AND Region IS " + sqlLiteral(region));
                });
    excluded.clear();
    EXPECT_EQ(judged, 1 + groupCount());
}

// A spilled totaller that starts tells the report's cross-tab grid manager of itself, and the store is made with its
// descriptions when missing; a later one takes its place, and one that goes is forgotten, the store going back to the
// latest that still runs, so that it never reads by a totaller that has gone, and its grids stay as they were.
TEST_F(CrossTabReportRoad, ASpilledTotallerThatStartsIsKnownToTheGridStoreUntilItGoes)
{
    makeOrders(100, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const DSTotallerBase* totals = dataSource->getTotaller();
    ASSERT_NE(totals, nullptr);
    ASSERT_TRUE(totals->isSpilled()) << "the saved data keep the spilled form of the totals";
    DSCrossTabGridManager& grids = *live.document->savedData().manager().getCrossTabGridManager();
    const DSCrossTabGridSpillStore* store = grids.getStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getTotaller(), totals);

    const CrossTabGridObjects* descriptions = &store->getCrossTabs();
    {
        DSSpilledTotaller first(totals->getInfoRef(), *dataSource);
        ASSERT_OK(first.init());
        ASSERT_EQ(grids.getStore(), store);
        EXPECT_EQ(store->getTotaller(), &first);
        {
            DSSpilledTotaller second(totals->getInfoRef(), *dataSource);
            ASSERT_OK(second.init());
            EXPECT_EQ(store->getTotaller(), &second);
        }
        EXPECT_EQ(store->getTotaller(), &first) << "the later one went while the earlier one still runs";
        EXPECT_EQ(&store->getCrossTabs(), descriptions) << "an existing store keeps its descriptions";
    }
    EXPECT_EQ(store->getTotaller(), totals) << "the data source's own totaller is still there";
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());

    // A new run replaces the totaller that made the store: the store goes over to the report's own descriptions.
    live.document->savedData().noteReportChange();
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    store = grids.getStore();
    ASSERT_NE(store, nullptr);
    for (const RDCrossTabObject* crossTab : {reportCrossTab, groupCrossTab})
        EXPECT_NE(store->getCrossTabs().findCrossTab(crossTab->getGridId(), false), nullptr);
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());
}

// A damaged grid stream is refused as damaged saved totals are: the reason stays on the document, no grid of the
// stream is taken, and the grids come again from the saved totals, with the table gone.
TEST_F(CrossTabReportRoad, ADamagedGridStreamIsRefusedAndItsGridsComeAgainFromTheSavedTotals)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    const std::wstring undamaged = folder.file(L"undamaged.rpt");
    int expected = 0;
    ASSERT_NO_FATAL_FAILURE(saveWithUndamagedCopy(path, undamaged, expected));

    for (const StreamDamage& damage : streamDamages()) {
        SCOPED_TRACE(damage.what);
        ASSERT_TRUE(CopyFileW(undamaged.c_str(), path.c_str(), FALSE));
        ASSERT_NO_FATAL_FAILURE(changeSavedStream(path, L"CrossTabGridStream ", damage.change));
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        EXPECT_EQ(reopened->getLastErrorStatus(), GridError::gridStream);
        DataSourceManager& manager = reopened->savedData().manager();
        const DSCrossTabGridSpillStore* store = manager.getCrossTabGridManager()->getStore();
        EXPECT_TRUE(store == nullptr || store->getEntryCount() == 0) << "nothing of the damaged stream is taken";

        RDCrossTabObject* atReport = nullptr;
        RDCrossTabObject* atGroup = nullptr;
        DSDataSource* dataSource = readSaved(*reopened, atReport, atGroup);
        ASSERT_NE(dataSource, nullptr);
        // The saved totals hold every grid: none is totalled from the records again.
        const auto* totals = dynamic_cast<const DSSpilledTotaller*>(dataSource->getTotaller());
        ASSERT_NE(totals, nullptr);
        ASSERT_NE(totals->getGridStore(), nullptr);
        EXPECT_EQ(totals->getGridStore()->getRecordCount(), static_cast<std::uint32_t>(expected));
        EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
        reopened->closeDocument();
    }
}

// Saved totals that do not load are refused, and the cross-tabs are totalled again from the saved records, with the
// table gone: every grid is SQL's again, alone or beside a damaged grid stream, and the report saved again keeps them.
TEST_F(CrossTabReportRoad, DamagedSavedTotalsAreRefusedAndTheCrossTabsTotalledAgainFromTheSavedRecords)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    const std::wstring undamaged = folder.file(L"undamaged.rpt");
    int expected = 0;
    ASSERT_NO_FATAL_FAILURE(saveWithUndamagedCopy(path, undamaged, expected));

    for (const bool gridStreamToo : {false, true})
        for (const StreamDamage& damage : streamDamages()) {
            SCOPED_TRACE(std::string(damage.what) + (gridStreamToo ? ", and the grid stream too" : ""));
            ASSERT_TRUE(CopyFileW(undamaged.c_str(), path.c_str(), FALSE));
            ASSERT_NO_FATAL_FAILURE(changeSavedStream(path, L"TotallerStream ", damage.change));
            if (gridStreamToo)
                ASSERT_NO_FATAL_FAILURE(changeSavedStream(path, L"CrossTabGridStream ", damage.change));
            const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
            ASSERT_OK(reopened->openDocument(path));
            TotalsDroppedSink sink(*reopened);
            RDCrossTabObject* atReport = nullptr;
            RDCrossTabObject* atGroup = nullptr;
            DSDataSource* dataSource = readSaved(*reopened, atReport, atGroup);
            ASSERT_NE(dataSource, nullptr);
            EXPECT_TRUE(failed(reopened->getLastErrorStatus())) << "the host is told why the totals were made again";
            EXPECT_GE(sink.heard, 1) << "the views and the host hear that the saved totals were thrown away";
            EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
            sink.stop();

            const std::wstring again = folder.file(L"again.rpt");
            ASSERT_OK(reopened->saveDocument(again));
            reopened->closeDocument();
            const RefPtr<RDReportDocument> third = RDReportDocument::create();
            ASSERT_OK(third->openDocument(again));
            TotalsDroppedSink quiet(*third);
            EXPECT_EQ(judgeSaved(*third), expected) << "the totals made again are those saved";
            EXPECT_EQ(quiet.heard, 0) << "totals that load are kept";
            quiet.stop();
            third->closeDocument();
        }
}

// A report whose contents are written plain (as one moved into a subreport's storage writes them) still enciphers the
// streams that it saves with its cross-tabs: the grid stream and the saved totals read back whole, with the table gone.
TEST_F(CrossTabReportRoad, AReportWhoseContentsAreWrittenPlainReadsBackTheStreamsOfItsCrossTabs)
{
    makeOrders(300, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"plain.rpt");
    const int expected = 1 + groupCount();
    ASSERT_NO_FATAL_FAILURE(saveJudgedAndDropTable(path, expected, true));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    EXPECT_FALSE(reopened->streamSettings().encryptionOn) << "the contents were written plain";
    DSDataSourceBase* saved = nullptr;
    ASSERT_OK(reopened->savedData().manager().getDataSourceAt(saved, 0));
    auto* dataSource = saved ? objectCast<DSDataSource>(saved) : nullptr;
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->loadTotaller(nullptr));
    EXPECT_EQ(reopened->getLastErrorStatus(), Status::ok);
    const DSCrossTabGridSpillStore* store = reopened->savedData().manager().getCrossTabGridManager()->getStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getEntryCount(), static_cast<std::size_t>(expected)) << "every grid of the stream is taken";
    const auto* totals = dynamic_cast<const DSSpilledTotaller*>(dataSource->getTotaller());
    ASSERT_NE(totals, nullptr);
    ASSERT_NE(totals->getGridStore(), nullptr);
    EXPECT_EQ(totals->getGridStore()->getRecordCount(), static_cast<std::uint32_t>(expected));
}

TEST_F(CrossTabReportRoad, DeletingACrossTabDropsItsGridsAndLeavesTheOthers)
{
    TestReport live;
    const DSCrossTabGridManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(totalJudgedLive(live, manager));
    const DSCrossTabGridManager& grids = *manager;

    // Its number may go to a cross-tab made later, which must not find these grids.
    ASSERT_OK(live->deleteObject(*groupCrossTab, true));
    EXPECT_EQ(grids.getStore()->getEntryCount(), 1u) << "the report's own cross-tab keeps its grid";
    ASSERT_OK(live->deleteObject(*reportCrossTab, true));
    EXPECT_EQ(grids.getStore()->getEntryCount(), 0u);
}

/// The totals kept while the records are read know each cross-tab by its address. One deleted while its storage is
/// held, and a new cross-tab of other rows made in that storage, is totalled anew: the deleted one's grid, whose
/// groups and summaries have gone, is not handed to it.
TEST_F(CrossTabReportRoad, ACrossTabMadeWhereADeletedOneWasIsTotalledForItself)
{
    TestReport live;
    const DSCrossTabGridManager* grids = nullptr;
    ASSERT_NO_FATAL_FAILURE(totalJudgedLive(live, grids));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_TRUE(reportCrossTab->isTotalledInPass());

    // As the report deletes an object, but the storage stays here.
    RDSection& footer = *reportCrossTab->getSection();
    {
        RDObjectRemoveChange change(*reportCrossTab, false);
        live->updateViews(ViewHint::objectDeleted, &change);
    }
    std::unique_ptr<RDReportObject> removed = footer.removeObject(*reportCrossTab);
    ASSERT_EQ(removed.get(), reportCrossTab);
    removed->releaseResources();
    removed->notifyDependents(Notice::senderDestroyed);
    RDCrossTabObject* storage = reportCrossTab;
    static_cast<void>(removed.release());
    std::destroy_at(storage);
    auto& made = live.place(std::unique_ptr<RDCrossTabObject>(new (storage) RDCrossTabObject(footer)), footer);
    ASSERT_EQ(&made, storage);
    reportCrossTab = &made;
    ASSERT_OK(made.addRow(live.column(L"Orders.Region")));
    addMonthsAndSummaries(live, made);
    crossTab.rows = {regionGroup()};

    // The records already read give the new cross-tab's grid: the regions alone, by month.
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> grid;
    ASSERT_OK(dataSource->getValueGrid(*window, made, grid));
    const auto* crossTabGrid = dynamic_cast<DSCrossTabGrid*>(grid.get());
    ASSERT_NE(crossTabGrid, nullptr);
    ASSERT_EQ(crossTabGrid->getRowCount(), expectedHeadings(crossTab.rows).size()) << "a line for each region";
    checkGrid(*crossTabGrid);
}

/// A cross-tab that the totaller builds keeps its grids; one totalled only when asked for loses them, so that the next
/// request totals it as it now is.
TEST_F(CrossTabReportRoad, AnInvalidatedGridIsDroppedOnlyWhereTheTotallerDoesNotBuildIt)
{
    TestReport live;
    const DSCrossTabGridManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(totalJudgedLive(live, manager));
    const DSCrossTabGridManager& grids = *manager;
    const auto entries = static_cast<std::size_t>(1 + groupCount());

    ASSERT_TRUE(reportCrossTab->isTotalledInPass());
    ASSERT_OK(reportCrossTab->invalidateGrid());
    EXPECT_EQ(grids.getStore()->getEntryCount(), entries);

    // A share of the report's total can be summarized only once the records are all read.
    RDSummaryFieldDefinition& total = live.addSum(live.column(L"Orders.Cents"));
    RDFormulaFieldDefinition& share = live.addFormula(L"Share", L"{Orders.Cents} / " + total.getFormulaForm());
    ASSERT_OK(reportCrossTab->addSummarizedField({.field = &share}));
    ASSERT_FALSE(reportCrossTab->isTotalledInPass());
    ASSERT_OK(reportCrossTab->invalidateGrid());
    EXPECT_EQ(grids.getStore()->getEntryCount(), entries - 1) << "the group's cross-tab keeps its grids";
}

/// New records, once the saved data are discarded, total the grids again; so does a changed grouping, which the report
/// state tells the data source of: here a row group fewer, on a field that the report still shows.
TEST_F(CrossTabReportRoad, RefreshedDataAndAChangedGroupingTotalTheGridsAgain)
{
    makeOrders(300, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const int before = judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab);
    EXPECT_EQ(before, 1 + groupCount());

    // Another region, and more of every other, in the table that the report reads and the one that judges it.
    sales.execute("INSERT INTO Sales SELECT 'Zone', Product, Day, Cents, Name FROM Sales WHERE Region = 'East';"
                  "INSERT INTO Sales SELECT Region, Product, Day, Cents + 5, Name FROM Sales WHERE Product = 'Cog';"
                  "DELETE FROM Orders; INSERT INTO Orders SELECT * FROM Sales;");
    ASSERT_OK(live.document->savedData().manager().discardSavedData(false));
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    // The new region has a grid of its own.
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), before + 1);

    for (RDCrossTabObject* each : {reportCrossTab, groupCrossTab})
        ASSERT_OK(each->removeRowGroup(1));
    crossTab.rows = {regionGroup()};
    // As the document hears of every change of its report.
    live.document->savedData().noteReportChange();
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());
}

// A pivot puts the months down and the regions with their products across. At the next run every grid is SQL's
// GROUP BY of its records with the axes exchanged, and after a second pivot it is as it was.
TEST_F(CrossTabReportRoad, APivotedGridIsTotalledAcrossWhatWasDownAndBackAgain)
{
    makeOrders(300, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDFieldDefinition& regions = live.column(L"Orders.Region");
    const auto runAndJudge = [&] {
        // As the document hears of every change of its report.
        live.document->savedData().noteReportChange();
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        EXPECT_NE(dataSource, nullptr);
        if (!dataSource)
            return -1;
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        return judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab, &regions);
    };
    ASSERT_EQ(runAndJudge(), 1 + groupCount());
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "pivoted back" : "pivoted");
        for (RDCrossTabObject* each : {reportCrossTab, groupCrossTab})
            ASSERT_OK(each->pivot());
        std::swap(crossTab.rows, crossTab.columns);
        EXPECT_EQ(reportCrossTab->getRowGroupCount(), back ? 2 : 1);
        EXPECT_EQ(runAndJudge(), 1 + groupCount());
    }
}

/// A summary added after the grids were totalled asks for a new total at the next run: live, and in a report saved with
/// its data and opened again, whose saved grids lack it so that the saved data no longer fit. Every figure of the new
/// grids, the new summary's too, equals SQL's.
TEST_F(CrossTabReportRoad, ASummaryAddedAfterTotallingIsTotalledAtTheNextRun)
{
    makeOrders(300, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    const int expected = 1 + groupCount();
    const auto addMaximumAndRead = [&](RDReportDocument& document, RDCrossTabObject& atReport,
                                       RDCrossTabObject& atGroup) {
        for (RDCrossTabObject* each : {&atReport, &atGroup}) {
            const auto* first = dynamic_cast<const RDSummaryFieldDefinitionBase*>(each->getSummaryField(0));
            ASSERT_NE(first, nullptr);
            ASSERT_OK(each->addSummarizedField(
                {.field = first->getSummarizedField(), .operation = SummaryOperation::maximum}));
        }
        document.savedData().noteReportChange();
        DSDataSource* dataSource = dataSourceOf(document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(judgeGrids(*dataSource, atReport, atGroup), expected);
    };
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(build(live));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        ASSERT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        live.document->setSaveDataWithReport(true);
        ASSERT_OK(live.document->saveDocument(path));
        cellSummaries.push_back({"max(Cents) * 100", false});
        ASSERT_NO_FATAL_FAILURE(addMaximumAndRead(*live.document, *reportCrossTab, *groupCrossTab));
        ASSERT_OK(live->getDatabaseDefinition()->closeConnections(false));
        live.document->closeDocument();
    }
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    const auto [atReport, atGroup] = crossTabsOf(*reopened);
    ASSERT_TRUE(atReport && atGroup);
    addMaximumAndRead(*reopened, *atReport, *atGroup);
}

/// A report whose selection keeps no record still shows its cross-tab: the grand totals alone, of nothing.
TEST_F(CrossTabReportRoad, AReportWithoutRecordsHasAnEmptyGridForTheReport)
{
    makeOrders(50, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    live->setFormulaText(*live->getRecordSelection(), L"{Orders.Cents} > 1000000", FormulaSyntax::zentyrScript);
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    ASSERT_TRUE(window->isEndOfData());
    RefPtr<DSValueGrid> grid;
    ASSERT_OK(dataSource->getValueGrid(*window, *reportCrossTab, grid));
    ASSERT_NE(grid, nullptr);
    const auto& shown = static_cast<const DSCrossTabGrid&>(*grid);
    EXPECT_EQ(shown.getRowCount(), 1u);
    EXPECT_EQ(shown.getColumnCount(), 1u);
    // A group's cross-tab has no group to show without a record.
    EXPECT_EQ(dataSource->getValueGrid(*window, *groupCrossTab, grid), Status::notSupported);
}

/// A summary shown as a percentage reaches the grid through the report's totals. Its stored direction 1 walks down each
/// column, 2 across each row: here a cell's sum as its share of its column's grand total, and its count as its share of
/// its row's total.
TEST_F(CrossTabReportRoad, PercentagesOfTheColumnAndOfTheRowAreSharesOfTheirTotals)
{
    makeOrders(400, printedSeed());
    TestReport live;
    addSqliteTable(live.definition(), sales, L"Orders");
    live.placeField(live.detail(), live.column(L"Orders.Cents"));
    RDSection& footer = live.section(AreaPairKind::report, false);
    auto& object = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
    ASSERT_OK(object.addRow(live.column(L"Orders.Region")));
    ASSERT_OK(
        object.addColumnGroup(RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
    RDFieldDefinition& cents = live.column(L"Orders.Cents");
    ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
    ASSERT_OK(object.addSummarizedField({.field = &cents,
                                         .operation = SummaryOperation::sum,
                                         .crossTabPercentage = CrossTabPercentage::shareOfColumn}));
    ASSERT_OK(object.addSummarizedField(
        {.field = &cents, .operation = SummaryOperation::count, .crossTabPercentage = CrossTabPercentage::shareOfRow}));
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup()};

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> shown;
    ASSERT_OK(dataSource->getValueGrid(*window, object, shown));
    ASSERT_NE(shown, nullptr);
    const auto& grid = static_cast<const DSCrossTabGrid&>(*shown);
    const auto row = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getRow(i); };
    const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getColumn(i); };
    const std::uint32_t lastRow = grid.getRowCount() - 1;
    const std::uint32_t lastColumn = grid.getColumnCount() - 1;
    const auto measure = [&](const std::string& what, const std::string& path) {
        return std::stod(sales.rows("SELECT coalesce(" + what + ", 0) FROM Sales" + where(path)).at(0));
    };
    const RDFieldDefinition& field = *grid.getSummaries()[1].getSummaryField();
    const bool isFloating = field.getValueType() == ValueType::number || field.getValueType() == ValueType::currency;
    const auto share = [&](double part, double whole, bool floating) {
        if (whole == 0.0)
            return 0.0;
        return floating ? part / whole * 10000.0 : std::trunc(part / whole * 100.0);
    };
    int judged = 0;
    for (std::uint32_t r = 0; r < grid.getRowCount(); ++r)
        for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c) {
            const DSSummaryValues* cell = grid.getValues(r, c);
            if (!cell)
                continue;
            const std::string rowPath = pathOf(crossTab.rows, r, grid.getRowCount(), row);
            const std::string columnPath = pathOf(crossTab.columns, c, grid.getColumnCount(), column);
            const std::string path = rowPath + columnPath;
            const std::string ofColumnTotal = pathOf(crossTab.rows, lastRow, grid.getRowCount(), row) + columnPath;
            const std::string ofRowTotal =
                rowPath + pathOf(crossTab.columns, lastColumn, grid.getColumnCount(), column);
            for (const auto& [index, what, base, floating] :
                 {std::tuple{std::size_t{1}, std::string("sum(Cents)"), ofColumnTotal, isFloating},
                  std::tuple{std::size_t{2}, std::string("count(Cents)"), ofRowTotal, false}}) {
                const void* bytes = cell->getResultInfo(index).bytes;
                const double value =
                    (bytes ? valueToNumber(grid.getSummaries()[index].getSummaryField()->getValueType(), bytes) : 0.0) /
                    (floating ? 1.0 : numberScale);
                const double expected = share(measure(what, path), measure(what, base), floating);
                EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::abs(expected)))
                    << what << " of row " << r << ", column " << c << path;
                ++judged;
            }
        }
    EXPECT_GT(judged, 20);
}

/// A cross-tab grouped by a formula of each record, as by a field.
TEST_F(CrossTabReportRoad, AGroupOnAFormulaOfEachRecordGroupsByItsValues)
{
    makeOrders(300, printedSeed());
    TestReport live;
    addSqliteTable(live.definition(), sales, L"Orders");
    live.placeField(live.detail(), live.column(L"Orders.Cents"));
    RDSection& footer = live.section(AreaPairKind::report, false);
    auto& object = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
    // Shown nowhere else: the cross-tab alone needs it while the records are read.
    ASSERT_OK(object.addRow(live.addFormula(L"Bucket", L"({Orders.Cents} + 100000) mod 7")));
    ASSERT_OK(object.addSummarizedField({.field = &live.column(L"Orders.Cents"), .operation = SummaryOperation::sum}));
    ASSERT_OK(object.addSummarizedField({.field = &live.column(L"Orders.Name"), .operation = SummaryOperation::count}));
    crossTab.rows = {{nullptr, ValueType::number, false, "CAST((Cents + 100000) % 7 AS TEXT)"}};
    crossTab.columns = {};
    cellSummaries = {{"sum(Cents) * 100", false}, {"count(Name)", true}};

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> grid;
    ASSERT_OK(dataSource->getValueGrid(*window, object, grid));
    ASSERT_NE(grid, nullptr);
    checkGrid(static_cast<DSCrossTabGrid&>(*grid));
}

} // namespace
} // namespace zentyr::test
