// The run-time grids of cross-tabs and OLAP grids, kept per group instance in a store and saved with the report in one
// grid stream ("CrossTabGridStream" or "OlapGridStream"), to which record 107 of the report's contents refers.
//
// Record 107 (version 0x700, big-endian): the stream's format (16; 0 when the manager has no store, and nothing
// follows), the stream's number (32) and its length in bytes (32; a reader takes a record that ends before it). A
// stream of a format above 0x900 is destroyed on reading, and its grids are built again when asked for.
//
// Saving does not rewrite a stream that nothing changed: with the same storage, number and format it writes nothing,
// and when only the storage or the number changed it copies the old stream as it stands. A stream that is missing or
// cannot be read is refused as a whole: its grids are cleared and built again from the saved records, and the reason
// (GridError::gridStream over the cause) stays on the document.
//
// The data source manager owns the cross-tab grid manager; the report's saved data owns the OLAP grid manager.
#pragma once

#include "support/Status.h"
#include "support/files/Storage.h"
#include "support/objects/CSObject.h"
#include "grids/ReportCrossTabGrids.h"
#include "totals/spill/DSCrossTabGridSpillStore.h"
#include "totals/spill/DSOlapGridSpillStore.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace zentyr {

class CSArchive;
class CSFileBase;
class DSOlapGrid;
class DSOlapGridInstance;
struct DSGridCellRange;
struct IOlapCellPage;
class CSRecordStream;
class DSSpilledTotaller;
class DSRecordWindow;
class RDReportDocument;
class RDOlapGridObject;
class RDReportObject;

class DSValueGridManager : public CSObject
{
public:
    static constexpr std::uint16_t currentStreamFormat = 0x900;
    static constexpr std::uint16_t currentStoreLayout = 0xB00;

    explicit DSValueGridManager(RDReportDocument& document) : m_document(document) {}

    virtual std::wstring_view getStreamName() const = 0;
    std::uint32_t getStreamNumber() const { return m_streamNumber; }
    std::uint32_t getStreamLength() const { return m_streamLength; }
    std::uint16_t getStoreLayout() const { return m_storeLayout; }

    /// The storage that the stream was last read from or written to; null for none.
    void setStorage(IStorage* storage) { m_storage = storage; }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Destroys the grid stream, if there is one.
    void removeGridStream();
    /// Empties the store and forgets the stream.
    virtual void clearGrids();

protected:
    /// A grid was added or removed since the stream was written.
    void markChanged() { m_isChanged = true; }
    RDReportDocument& getDocument() const { return m_document; }
    /// The format that the grid stream is being written in, or was last read in.
    std::uint16_t getStreamFormat() const { return m_streamFormat; }

    virtual bool hasStore() const = 0;
    /// Writes the store's image at the file's position.
    virtual Status saveStore(CSFileBase& file) = 0;
    /// Reads an image of `length` bytes from the file's start.
    virtual Status loadStore(CSFileBase& file, std::uint32_t length, std::uint16_t format) = 0;
    /// The layout version of the image that the store last read.
    virtual std::uint16_t getLoadedLayout() const { return currentStoreLayout; }
    /// The grid stream that an older report's archive names: a stream of the format that the store still reads is
    /// read as record 107 would have it; one of any other format is destroyed, and its grids are built again when
    /// asked for.
    Status takeArchivedStream(std::uint16_t format, std::uint32_t number, std::uint16_t readableFormat);

private:
    /// The stream is written in the current form: the report's first data source has no records or holds its saved
    /// data (or there is none).
    bool takesCurrentForm() const;
    Status writeGridStream(std::uint32_t oldNumber, std::uint16_t oldFormat, std::uint16_t oldLayout,
                           IStorage* oldStorage) const;
    Status writeNewStream() const;
    Status copyOldStream(std::uint32_t oldNumber, IStorage* oldStorage) const;
    Status loadGridStream();

    RDReportDocument& m_document;
    // The save writes these, though saving changes nothing of the grids themselves.
    mutable ComPtr<IStorage> m_storage;
    mutable std::uint32_t m_streamNumber = 0;
    mutable std::uint32_t m_streamLength = 0;
    mutable std::uint16_t m_streamFormat = currentStreamFormat;
    mutable std::uint16_t m_storeLayout = currentStoreLayout;
    mutable bool m_isChanged = false;
};

class DSCrossTabGridManager final : public DSValueGridManager
{
public:
    using DSValueGridManager::DSValueGridManager;
    ~DSCrossTabGridManager() override;

    std::wstring_view getStreamName() const override { return L"CrossTabGridStream"; }

    /// Tells the store of the spilled totaller that is running (null for none), making the store when missing with the
    /// cross-tabs whose grids it keeps and reads; an existing store reads by the descriptions that it has. Without
    /// this, the store that the manager makes when first needed knows the cross-tabs of the document's report. A
    /// spilled totaller calls it when it starts, and `releaseTotaller` when it goes.
    Status configureStore(const CrossTabGridObjects& crossTabs, const DSSpilledTotaller* totaller = nullptr);
    /// The totaller is going: the store forgets it (and reads by the latest of those that still run), and a store made
    /// with its descriptions goes over to those of the document's report (without a report it lets its grids go).
    void releaseTotaller(const DSSpilledTotaller& totaller);
    DSCrossTabGridSpillStore* getStore() const { return m_store.get(); }
    /// The store, made when missing; null when there is no report.
    DSCrossTabGridSpillStore* ensureStore();

    /// The grid of the cross-tab's instance at the window's current record (ObjectInstanceKeyBuilder.h): the one that
    /// the store holds, else one that the window's data source totals, which the store then keeps and the instance
    /// shows. Status::notSupported for a window without a data source, or, for a group's cross-tab, without a current
    /// record.
    Status getGrid(DSRecordWindow& window, RDReportObject& crossTab, RefPtr<DSCrossTabGrid>& grid);

    /// The grid of the cross-tab's instance; null when the manager has none, and when it has no store.
    Status getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid>& grid);
    Status putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid> grid);
    void removeGridsOfObject(std::uint16_t object);
    /// The data source's grids are no longer valid.
    void invalidateDataSource(std::uint16_t owner);
    void clearGrids() override;

private:
    bool hasStore() const override { return m_store != nullptr; }
    Status saveStore(CSFileBase& file) override;
    Status loadStore(CSFileBase& file, std::uint32_t length, std::uint16_t format) override;
    std::uint16_t getLoadedLayout() const override { return m_store ? m_store->getFormat() : currentStoreLayout; }

    /// The descriptions of the document's report are refreshed when asked, and a store made with a totaller's reads by
    /// them from now on; without a report it lets its grids go.
    void readByReport(bool isRefreshed);

    std::unique_ptr<ReportCrossTabGrids> m_reportCrossTabs;
    std::unique_ptr<DSCrossTabGridSpillStore> m_store;
    /// The spilled totaller whose descriptions the store was made with; null once it reads by the report's own.
    const DSSpilledTotaller* m_lender = nullptr;
    /// The spilled totallers that have started and not yet gone, in the order they started.
    std::vector<const DSSpilledTotaller*> m_runningTotallers;
};

/// The OLAP grids' manager reads one more form: that of the archives of reports of version 5, which name the grid
/// stream by its format (16; 0 for none, and nothing follows) and its number (32). Only a stream of format 0x600 is
/// read; any other is destroyed. A failure to read is GridError::gridStream over its cause.
class DSOlapGridManager final : public DSValueGridManager
{
public:
    static constexpr std::uint16_t archivedStreamFormat = 0x600;

    explicit DSOlapGridManager(RDReportDocument& document);
    ~DSOlapGridManager() override;
    std::wstring_view getStreamName() const override { return L"OlapGridStream"; }
    /// Reads the archive form; it is never written.
    Status readArchive(CSArchive& archive);

    /// The grid of the object's instance at the window's current record: the one kept, else a new empty one, which
    /// is kept, shown by the instance and given the window's group members. With a range the grid's headings are read
    /// from the cube as far as the range asks, unless every row has been read; its `firstRow` counts row positions
    /// from 1, as `prepareNextRows` sets it (a range of cells counts its rows from 0). Status::notSupported where the
    /// window has no instance of the object. After a failure the grid is null, except where a new grid could not be
    /// given its group members: it is kept and handed out with the failure.
    Status getGrid(DSRecordWindow& window, RDOlapGridObject& object, RefPtr<DSOlapGrid>& grid,
                   const DSGridCellRange* range = nullptr);
    /// The grid of the object's instance at the window's current record with every heading and every cell read from
    /// the cube, as an export lays it out whole; a grid whose cells were all read since its last heading came is
    /// handed out as it is. After a failure the grid is null.
    Status getFilledGrid(DSRecordWindow& window, RDOlapGridObject& object, RefPtr<DSOlapGrid>& grid);
    /// The same grid with the cells of `rowCount` row headings from `firstRow` on (hidden ones counted and not read)
    /// read from the cube, as a page asks for the rows that it can show; the cells of the other rows stay as they are.
    Status getGridWithRows(DSRecordWindow& window, RDOlapGridObject& object, std::uint32_t firstRow,
                           std::uint32_t rowCount, RefPtr<DSOlapGrid>& grid);
    /// Sets the range up to read the rows after those the grid holds: `firstRow` the number of its visible rows plus
    /// 1, no last row, the row heading cursor past every row heading. Where there is no grid the range stays as it is.
    void prepareNextRows(RDOlapGridObject& object, DSRecordWindow& window, DSGridCellRange& range);
    /// Whether a grid is kept for the object's instance at the window; false also where it cannot be looked up.
    bool hasGrid(DSRecordWindow& window, RDOlapGridObject& object);
    /// Opens the grid's viewpoint where no grid is kept for the instance yet, so that a logon comes before the pages
    /// are made. A grid object without dimensions needs nothing while nothing is kept.
    Status openViewpointIfUncached(DSRecordWindow& window, RDOlapGridObject& object);
    void removeGridsOfObject(const RDReportObject& object);
    void clearGrids() override;
    /// The report's data is read again: the kept grids go, and the viewpoint of every OLAP grid of the report that is
    /// open reads its members and cells from the cube anew, keeping what it shows.
    Status readCubesAgain();

    /// Reads the cube's values of the range's cells into the grid, whose headings are those of the instance's
    /// viewpoint: cell n of the block is that of visible row (n - 1) / columnsPerRow and visible column
    /// (n - 1) % columnsPerRow. An instance whose slice is not fully set gets every cell removed. After a failure the
    /// grid is null; the store keeps what was read. OlapError::readingCellsFailed when the cube gives an error for a
    /// cell (the other cells are stored).
    Status readCells(DSOlapGridInstance& instance, const DSGridCellRange& range, RefPtr<DSOlapGrid>& grid);

    /// Stores a page of the cube's cells at the cursors (indexes among all the headings, hidden ones included), which
    /// move past the cells stored; values beyond the last row heading are ignored.
    static Status storeCellPage(IOlapCellPage& page, DSOlapGrid& grid, std::uint32_t& rowCursor,
                                std::uint32_t& columnCursor);

private:
    /// A grid is kept under the id of its object and its instance's key.
    struct GridKey
    {
        std::uint16_t object = 0;
        std::wstring instance;
    };

    /// The instance of the object at the window, and the key that its grid is kept under.
    Status findInstance(DSRecordWindow& window, RDOlapGridObject& object, DSOlapGridInstance*& instance, GridKey& key);
    DSOlapGridSpillStore& ensureStore();
    /// Reads the headings of the grid's axes from its viewpoint as far as the range asks.
    Status fillGrid(RDOlapGridObject& object, DSOlapGridInstance& instance, DSOlapGrid& grid,
                    const DSGridCellRange& range);
    /// Reads the headings within a read scope of the cube's undo, the instance's slice applied.
    Status readAxes(RDOlapGridObject& object, DSOlapGridInstance& instance, DSOlapGrid& grid,
                    const DSGridCellRange& range);
    bool hasStore() const override { return m_store != nullptr; }
    Status saveStore(CSFileBase& file) override;
    Status loadStore(CSFileBase& file, std::uint32_t length, std::uint16_t format) override;
    std::uint16_t getLoadedLayout() const override { return m_store ? m_store->getFormat() : currentStoreLayout; }

    std::unique_ptr<DSOlapGridSpillStore> m_store;
};

} // namespace zentyr
