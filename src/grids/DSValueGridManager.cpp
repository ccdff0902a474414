#include "grids/DSValueGridManager.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportDefinition.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/GridMessages.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "model/grid/RDGridObject.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBuffer.h"
#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <new>
#include <string>

namespace zentyr {

namespace {

/// Stops at the end of the report's own records.
constexpr RecordType gridStreamRecord{.tag = 107, .version = 0x700, .width = LengthWidth::byte, .stopTag = 101};

/// Grid streams go through a buffer of this size.
constexpr std::uint32_t gridStreamBuffer = 64512;

} // namespace

// Writing

Status DSValueGridManager::writeRecords(CSRecordStream& stream) const
{
    if (!hasStore()) {
        // Without a store there is nothing to refer to: format 0, and nothing follows.
        m_streamFormat = 0;
        return stream.writeRecord(gridStreamRecord, std::uint16_t{0});
    }
    const std::uint32_t oldNumber = m_streamNumber;
    const std::uint16_t oldFormat = m_streamFormat;
    const std::uint16_t oldLayout = m_storeLayout;
    const ComPtr<IStorage> oldStorage = m_storage;
    // A stream keeps the form that it was read in while the report's live records stand beside it; once the data are
    // the saved data, or there are none, it takes the current form. A format of 0 says that nothing follows, so a
    // stream written at all has a format.
    if (takesCurrentForm() || m_streamFormat == 0) {
        m_streamFormat = currentStreamFormat;
        m_storeLayout = currentStoreLayout;
    }
    IStorage* root = m_document.getRootStorage();
    if (m_storage.get() != root)
        m_streamNumber = 0;
    if (m_streamNumber == 0)
        m_streamNumber = m_document.allocateBinaryDataId();
    const std::uint32_t number = m_streamNumber;
    const std::uint16_t format = m_streamFormat;

    const Status status = writeGridStream(oldNumber, oldFormat, oldLayout, oldStorage.get());
    const std::uint32_t length = m_streamLength;
    if (m_document.getSaveKind() == SaveKind::copy) {
        // The copy has its stream; the manager keeps referring to the one that it had.
        m_streamNumber = oldNumber;
        m_streamFormat = oldFormat;
        m_storeLayout = oldLayout;
    }
    if (failed(status))
        return status; // already told as the grid stream's failure, with its cause
    if (const Status writing = stream.writeRecord(gridStreamRecord, format, number, length); failed(writing))
        return reportError(GridError::gridStream, writing, L"");
    return Status::ok;
}

bool DSValueGridManager::takesCurrentForm() const
{
    DSDataSourceBase* first = nullptr;
    if (failed(m_document.savedData().manager().getDataSourceAt(first, 0)) || first == nullptr)
        return true;
    return !first->hasRecords(true) || first->hasSavedData();
}

Status DSValueGridManager::writeGridStream(std::uint32_t oldNumber, std::uint16_t oldFormat, std::uint16_t oldLayout,
                                           IStorage* oldStorage) const
{
    IStorage* root = m_document.getRootStorage();
    if (oldStorage == root && oldNumber == m_streamNumber && oldFormat == m_streamFormat &&
        oldLayout == m_storeLayout && !m_isChanged)
        return Status::ok; // the stream in the file is already right
    const bool wasChanged = m_isChanged;
    // Without a storage there is no old stream to copy; the store still holds every grid, so it writes them again.
    const bool writesAnew = oldNumber == 0 || oldStorage == nullptr || oldFormat != m_streamFormat ||
                            oldLayout != m_storeLayout || m_isChanged;
    RETURN_IF_ERROR(writesAnew ? writeNewStream() : copyOldStream(oldNumber, oldStorage));
    if (m_document.getSaveKind() == SaveKind::copy) {
        m_isChanged = wasChanged;
        return Status::ok;
    }
    m_storage = root;
    if (oldNumber != 0 && oldNumber != m_streamNumber && oldFormat != m_streamFormat) {
        const std::wstring name(getStreamName());
        m_document.removeStream(oldNumber, name.c_str());
    }
    return Status::ok;
}

Status DSValueGridManager::writeNewStream() const
{
    const std::wstring name(getStreamName());
    std::unique_ptr<CSOleStreamFile> file = m_document.openStream(m_streamNumber, StorageMode::create, name.c_str());
    if (!file)
        return reportError(GridError::gridStream, Status::memoryFull, L"");
    Status status = [&] {
        CSFileBuffer buffer(file.get(), gridStreamBuffer);
        RETURN_IF_ERROR(const_cast<DSValueGridManager*>(this)->saveStore(buffer));
        RETURN_IF_ERROR(buffer.flush());
        return file->seekToEnd(m_streamLength);
    }();
    if (const Status closing = file->close(); succeeded(status))
        status = closing;
    file.reset();
    if (failed(status)) {
        m_document.removeStream(m_streamNumber, name.c_str());
        m_streamNumber = 0;
        return reportError(GridError::gridStream, status, L"");
    }
    m_isChanged = false;
    return Status::ok;
}

// The grids are as they were: the old stream moves to its new number or storage as it stands.
Status DSValueGridManager::copyOldStream(std::uint32_t oldNumber, IStorage* oldStorage) const
{
    const std::wstring name(getStreamName());
    std::unique_ptr<CSOleStreamFile> from =
        m_document.openStream(oldNumber, StorageMode::read, name.c_str(), oldStorage);
    if (!from)
        return reportError(GridError::gridStream, Status::memoryFull, L"");
    std::unique_ptr<CSOleStreamFile> to = m_document.openStream(m_streamNumber, StorageMode::create, name.c_str());
    if (!to)
        return reportError(GridError::gridStream, Status::memoryFull, L"");
    Status status = from->seekToBegin();
    if (succeeded(status))
        status = from->copyTo(*to, from->getLength());
    if (succeeded(status))
        status = to->seekToEnd(m_streamLength);
    if (const Status closing = to->close(); succeeded(status))
        status = closing;
    return failed(status) ? reportError(GridError::gridStream, status, L"") : Status::ok;
}

// Reading

Status DSValueGridManager::readRecords(CSRecordStream& stream)
{
    m_storage = m_document.getRootStorage();
    if (failed(stream.openRecord(gridStreamRecord)))
        return Status::ok; // Missing, too new or unreadable: the grids are built when asked for.
    std::uint16_t format = 0;
    std::uint32_t number = 0;
    std::uint32_t length = 0;
    if (const Status status = stream.read(format); failed(status))
        return reportError(GridError::gridStream, status, L"");
    if (format != 0)
        if (const Status status = stream.read(number, ifMore(length)); failed(status))
            return reportError(GridError::gridStream, status, L"");
    RETURN_IF_ERROR(stream.closeRecord());

    m_streamFormat = format;
    m_streamNumber = number;
    m_streamLength = length;
    if (format == 0 || number == 0)
        return Status::ok;
    if (format > currentStreamFormat) {
        // A later format is beyond us: drop it, and the grids are built again.
        removeGridStream();
        return Status::ok;
    }
    return loadGridStream();
}

Status DSValueGridManager::takeArchivedStream(std::uint16_t format, std::uint32_t number, std::uint16_t readableFormat)
{
    m_storage = m_document.getRootStorage();
    m_streamFormat = format;
    m_streamNumber = number;
    m_streamLength = 0;
    if (format == 0 || number == 0)
        return Status::ok;
    if (format != readableFormat) {
        removeGridStream();
        return Status::ok;
    }
    return loadGridStream();
}

Status DSValueGridManager::loadGridStream()
{
    const std::wstring name(getStreamName());
    std::unique_ptr<CSOleStreamFile> file = m_document.openStream(m_streamNumber, StorageMode::read, name.c_str());
    if (!file) {
        clearGrids();
        m_document.reportStatus(reportError(GridError::gridStream)); // the grids are built again
        return Status::ok;
    }
    Status status = file->seekToEnd(m_streamLength);
    if (succeeded(status))
        status = file->seekToBegin();
    if (succeeded(status)) {
        CSFileBuffer buffer(file.get(), gridStreamBuffer);
        status = loadStore(buffer, m_streamLength, m_streamFormat);
    }
    if (succeeded(status))
        m_storeLayout = getLoadedLayout();
    file.reset();
    if (status == Status::notImplemented)
        return status; // grids of a kind that is not built must not be lost quietly
    if (failed(status)) {
        // A damaged stream is refused as damaged saved totals are: nothing of it is taken, the grids are built again
        // from the saved records, and the reason stays on the document.
        clearGrids();
        m_document.reportStatus(reportError(GridError::gridStream, status, L""));
    }
    return Status::ok;
}

void DSValueGridManager::removeGridStream()
{
    if (m_streamNumber == 0)
        return;
    const std::wstring name(getStreamName());
    m_document.removeStream(m_streamNumber, name.c_str());
    m_streamNumber = 0;
}

void DSValueGridManager::clearGrids()
{
    removeGridStream();
    m_isChanged = true;
}

// Cross-tabs

DSCrossTabGridManager::~DSCrossTabGridManager() = default;

Status DSCrossTabGridManager::configureStore(const CrossTabGridObjects& crossTabs, const DSSpilledTotaller* totaller)
{
    if (totaller && std::ranges::find(m_runningTotallers, totaller) == m_runningTotallers.end())
        m_runningTotallers.push_back(totaller);
    if (m_store) {
        // The store goes on reading the grids that it holds by the descriptions that it has.
        m_store->useTotaller(m_store->getCrossTabs(), totaller);
        return Status::ok;
    }
    m_store = std::unique_ptr<DSCrossTabGridSpillStore>(new (std::nothrow) DSCrossTabGridSpillStore(crossTabs));
    if (!m_store)
        return reportError(Status::memoryFull);
    m_store->useTotaller(crossTabs, totaller);
    m_store->setTempFilePool(&getDocument().getTempFilePool());
    m_lender = totaller;
    return Status::ok;
}

void DSCrossTabGridManager::releaseTotaller(const DSSpilledTotaller& totaller)
{
    std::erase(m_runningTotallers, &totaller);
    if (!m_store)
        return;
    // The store goes back to the latest totaller that still runs.
    if (m_store->getTotaller() == &totaller)
        m_store->useTotaller(m_store->getCrossTabs(), m_runningTotallers.empty() ? nullptr : m_runningTotallers.back());
    if (m_lender == &totaller)
        readByReport(false);
}

void DSCrossTabGridManager::readByReport(bool isRefreshed)
{
    if (m_reportCrossTabs && isRefreshed)
        m_reportCrossTabs->refresh();
    if (!m_lender)
        return; // the store reads by the descriptions that it was given
    m_lender = nullptr;
    if (!m_reportCrossTabs)
        if (const RDReportDefinition* report = getDocument().getReportDefinition())
            m_reportCrossTabs = std::make_unique<ReportCrossTabGrids>(*report);
    if (!m_store)
        return;
    if (m_reportCrossTabs) {
        m_store->useTotaller(*m_reportCrossTabs, m_store->getTotaller());
        return;
    }
    // Nothing is left to read the grids by.
    m_store.reset();
    markChanged();
}

DSCrossTabGridSpillStore* DSCrossTabGridManager::ensureStore()
{
    if (m_store)
        return m_store.get();
    const RDReportDefinition* report = getDocument().getReportDefinition();
    if (report == nullptr)
        return nullptr;
    m_reportCrossTabs = std::make_unique<ReportCrossTabGrids>(*report);
    return succeeded(configureStore(*m_reportCrossTabs)) ? m_store.get() : nullptr;
}

Status DSCrossTabGridManager::getGrid(DSRecordWindow& window, RDReportObject& crossTab, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    const RDGridObject* object = crossTab.asGrid();
    if (!object)
        return reportError(Status::notSupported);
    DSObjectInstanceKey key;
    RETURN_IF_ERROR(buildObjectInstanceKey(key, window, crossTab));
    DSDataSource& dataSource = *key.getDataSource();
    auto* manager = dynamic_cast<DataSourceManager*>(dataSource.getManager());
    if (!manager)
        return reportError(Status::notSupported);
    DSObjectInstance* instance = nullptr;
    RETURN_IF_ERROR(manager->getObjectInstanceManager()->findInstance(key, instance));

    const std::uint16_t owner = manager->indexOfDataSource(&dataSource);
    const std::wstring spillKey = key.getSpillKey();
    RETURN_IF_ERROR(getGrid(owner, object->getGridId(), spillKey, grid));
    if (!grid) {
        RefPtr<DSCrossTabGrid> built;
        std::uint32_t record = window.current() ? window.current()->getRecordNumber() : 0;
        // A drill-down view's record numbers count from its group's first.
        if (DSDataSourceBase* viewed = window.getDataSource())
            viewed->findRecordReader(record);
        RETURN_IF_ERROR(dataSource.buildCrossTabGrid(object->getPlacementGroupNumber(), record, crossTab, built));
        if (!built)
            return Status::ok;
        // Totals that are still being made (saved ones that did not load, made again from the saved records) give
        // a grid of the records read so far: it is shown, but only a grid of the finished totals is kept.
        if (dataSource.passState().totallerComplete)
            RETURN_IF_ERROR(putGrid(owner, object->getGridId(), spillKey, built));
        grid = std::move(built);
    }
    if (auto* shown = dynamic_cast<DSGridInstance*>(instance))
        shown->setValueGrid(grid);
    return Status::ok;
}

Status DSCrossTabGridManager::getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                      RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    return m_store ? m_store->getGrid(owner, object, key, grid) : Status::ok;
}

Status DSCrossTabGridManager::putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                      RefPtr<DSCrossTabGrid> grid)
{
    DSCrossTabGridSpillStore* store = ensureStore();
    if (store == nullptr)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(store->putGrid(owner, object, key, std::move(grid)));
    markChanged();
    return Status::ok;
}

void DSCrossTabGridManager::removeGridsOfObject(std::uint16_t object)
{
    if (!m_store)
        return;
    m_store->removeObject(object);
    markChanged();
}

void DSCrossTabGridManager::invalidateDataSource(std::uint16_t owner)
{
    if (!m_store)
        return;
    m_store->removeOwner(owner);
    markChanged();
}

void DSCrossTabGridManager::clearGrids()
{
    if (m_store)
        m_store->discardAll();
    // The cross-tabs may have changed, and with them what a running totaller's descriptions say.
    readByReport(true);
    DSValueGridManager::clearGrids();
}

Status DSCrossTabGridManager::saveStore(CSFileBase& file)
{
    std::uint32_t length = 0;
    return m_store->save(file, getDocument().streamSettings().key, length, getStreamFormat());
}

Status DSCrossTabGridManager::loadStore(CSFileBase& file, std::uint32_t length, std::uint16_t format)
{
    ensureStore();
    readByReport(true);
    if (m_store == nullptr)
        return reportError(Status::memoryFull);
    // The store enciphers every stream that it saves, whether the report's contents are enciphered or not (a report
    // moved into a subreport's storage writes them plain): it deciphers every one that it reads.
    constexpr bool savedEnciphered = true;
    return m_store->load(file, 0, length, getDocument().streamSettings().key, savedEnciphered, format);
}

// OLAP grids

Status DSOlapGridManager::readArchive(CSArchive& archive)
{
    std::uint16_t format = 0;
    std::uint32_t number = 0;
    if (const Status status = archive.readWord(format); failed(status))
        return reportError(GridError::gridStream, status, L"");
    if (format != 0)
        if (const Status status = archive.readDWord(number); failed(status))
            return reportError(GridError::gridStream, status, L"");
    if (const Status status = takeArchivedStream(format, number, archivedStreamFormat); failed(status))
        return status == Status::notImplemented ? status : reportError(GridError::gridStream, status, L"");
    return Status::ok;
}

Status DSOlapGridManager::saveStore(CSFileBase& file)
{
    std::uint32_t length = 0;
    return m_store->save(file, getDocument().streamSettings().key, length, getStreamFormat());
}

Status DSOlapGridManager::loadStore(CSFileBase& file, std::uint32_t length, std::uint16_t format)
{
    // As the cross-tabs' store, the store deciphers every stream that it reads.
    constexpr bool savedEnciphered = true;
    return ensureStore().load(file, 0, length, getDocument().streamSettings().key, savedEnciphered, format);
}

} // namespace zentyr
