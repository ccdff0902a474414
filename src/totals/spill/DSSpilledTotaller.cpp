/*
 * Keeps the group totals of a report in a region of a shared temporary stream and answers lookups
 * by record number or group path from it. `init` comes first, since it joins the stream and builds
 * one level object for the report and one for each group level. The totals then arrive by a
 * partner that pushes finished groups, by a walk over an in-memory tree, or by unpacking a saved
 * region. While a partner is linked, lookups that the levels cannot answer go on to it. `spill`
 * and `load` each set the region's base anew, and positions inside the region are stored relative
 * to that base.
 */
#include "totals/spill/DSSpilledTotaller.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSValueGridManager.h"
#include "grids/ReportCrossTabGrids.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/errors/ErrorChain.h"
#include "totals/crosstab/CrossTabPassTotals.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSImplodeStream.h"
#include "totals/spill/DSSpilledGroupAccessor.h"
#include "support/streams/LittleEndian.h"
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/DSSubtotaller.h"
#include "totals/totallers/TotallerMessages.h"

#include <array>

namespace zentyr {

namespace {

/// Where each field of the spill header lies, in bytes from the header's start.
enum class SpillHeaderField : std::uint16_t {
    // Offsets are packed without padding: four 2-byte fields fill bytes 0 to 7, six 4-byte fields
    // bytes 8 to 31, then come 2 bytes at 32 and 4 at 34. Saved regions depend on these numbers,
    // so a field can't be moved or widened without a new layout.
    layoutVersion = 0,
    headerSize = 2,
    levelCount = 4,
    gridRecordSize = 6,
    gridRecordCount = 8,
    firstEarlierGridPosition = 12,
    secondEarlierGridPosition = 16,
    gridDataSize = 20,
    gridRecordIndexOffset = 24,
    gridDataOffset = 28,
    gridFormatVersion = 32,
    reserved = 34,
};
// The last field starts at 34 and takes 4 bytes, which must give the 38 bytes that are written; a
// field added without raising the size stops the build here.
static_assert(static_cast<std::uint16_t>(SpillHeaderField::reserved) + sizeof(std::uint32_t) ==
              DSSpilledTotaller::spillHeaderSize);

/// The shortest spill header that older versions wrote: up to the grid data size.
constexpr auto shortestSpillHeader = static_cast<std::uint16_t>(SpillHeaderField::gridRecordIndexOffset);
/// The layout version and the header size, read before the rest.
constexpr std::uint16_t headerStartBytes = static_cast<std::uint16_t>(SpillHeaderField::levelCount);

std::byte* field(std::byte* header, SpillHeaderField which)
{
    return header + static_cast<std::uint16_t>(which);
}

const std::byte* field(const std::byte* header, SpillHeaderField which)
{
    return header + static_cast<std::uint16_t>(which);
}

/// The spill header's fields that a header of `size` bytes holds.
bool holds(std::uint16_t size, SpillHeaderField which, std::size_t width)
{
    // The whole field has to fit, not just its start. A header of 24 bytes doesn't hold the index
    // offset (24 + 4 = 28), while one of 32 bytes holds the data offset (28 + 4 = 32) but not the
    // format version (32 + 2 = 34).
    return size >= static_cast<std::uint16_t>(which) + width;
}

// Reports the cause first and the group lookup error around it, so the chain keeps both the
// specific reason and the failed operation.
Status lookupFailed(Status cause)
{
    return reportError(TotallerError::groupLookup, reportError(cause));
}

/// Pushes every group of an in-memory tree to its spilled level, each level in tree order.
Status pushTree(DSSpilledTotaller& spilled, DSSubtotaller& group)
{
    // The group goes before its children, and the children go in order, so each level receives its
    // groups in the order of the tree. The recursion goes only as deep as the tree has levels.
    RETURN_IF_ERROR(spilled.pushSubtotal(group));
    if (DSSubgroupNode* children = group.getChildren())
        for (std::size_t i = 0; i < children->size(); ++i)
            RETURN_IF_ERROR(pushTree(spilled, children->child(i)));
    return Status::ok;
}

} // namespace

DSSpilledTotaller::DSSpilledTotaller(RefPtr<DSTotallerInfo> info, TotallerDataSource& dataSource,
                                     bool recordsInGroupOrder)
    : DSTotallerBase(std::move(info), &dataSource, recordsInGroupOrder)
{}

DSSpilledTotaller::~DSSpilledTotaller()
{
    // The partner's groups point back here while they are pushed; it goes first.
    unlinkPartner();
    m_ownedPartner.reset();
    // Must happen before the members are destroyed: the manager's store reads by `m_crossTabs`,
    // which goes with them.
    releaseGridManager();
}

// Has to succeed before any other use, because the constructor neither joins the stream nor builds
// the levels. A data source that reports success but gives no stream counts as not supported.
Status DSSpilledTotaller::init()
{
    Status status = m_dataSource->getSpillStream(m_stream);
    if (succeeded(status) && !m_stream)
        status = Status::notSupported;
    if (failed(status))
        return reportError(TotallerError::spilledInit, status);
    // Only a provisional base. The stream is shared and may grow before the region is written, so
    // `spill` and `load` both set it again.
    m_regionBase = m_stream->getLength();
    m_levels.clear();
    // Equal bounds make the range empty, so `mapRecordNumber` can't answer from an earlier run's
    // result.
    m_interiorFirst = m_interiorEnd = 0;
    for (std::uint16_t level = 0; level < m_info->getLevelCount(); ++level)
        m_levels.push_back(std::make_unique<DSSpilledLevel>(*this, level));
    // Any cross-tab will do to reach the report definition, so the search stops at the first. When
    // there is none, `m_gridStore` stays null, and the code that handles grids tests for that.
    const RDReportDefinition* report = nullptr;
    for (std::uint16_t level = 0; level < getLevelCount() && !report; ++level)
        for (const RDCrossTabObject* crossTab : crossTabsAt(level))
            if (!report)
                report = crossTab->getReportDefinition();
    if (report == nullptr)
        return Status::ok;
    // The store works by these descriptions, so they have to outlive it. The member order sees to
    // that: `m_crossTabs` is declared before `m_gridStore` and so is destroyed after it.
    m_crossTabs = std::make_unique<ReportCrossTabGrids>(*report);
    m_gridStore = std::make_unique<DSTotallerGridSpillStore>(*m_crossTabs, this);
    // The report's cross-tab grid manager reads its grids by the same descriptions while this totaller runs.
    releaseGridManager();
    if (RDReportDocument* document = report->getReportDocument())
        if (DSCrossTabGridManager* grids = document->savedData().manager().getCrossTabGridManager()) {
            // The manager is remembered only once it has accepted the descriptions, so
            // `releaseGridManager` later speaks only to a manager that was configured with this
            // totaller.
            if (const Status configured = grids->configureStore(*m_crossTabs, this); failed(configured))
                return reportError(TotallerError::spilledInit, configured);
            m_gridManager = grids;
        }
    return Status::ok;
}

// Clearing the pointer lets this be called again without effect, as happens when `init` finds no
// manager and the destructor runs later.
void DSSpilledTotaller::releaseGridManager()
{
    if (m_gridManager)
        m_gridManager->releaseTotaller(*this);
    m_gridManager = nullptr;
}

// Level 0 stands for the report, whose cross-tabs lie in the report info and not in a group info.
// The list returned belongs to the totaller info and isn't copied.
const std::vector<RDCrossTabObject*>& DSSpilledTotaller::crossTabsAt(std::uint16_t level) const
{
    if (level == 0)
        return m_info->getReportInfo().getCrossTabs();
    return m_info->getGroupInfo(level)->getCrossTabs();
}

// Ownership moves here before the two are linked. The link must be undone before the partner is
// deleted, as `finishTotalling` and the destructor do.
void DSSpilledTotaller::wrap(std::unique_ptr<DSTotaller> partner)
{
    m_ownedPartner = std::move(partner);
    linkPartners(*this, *m_ownedPartner);
}

Status DSSpilledTotaller::addRecord(TotallerRecord& record)
{
    return m_partner ? m_partner->addRecord(record) : Status::notSupported;
}

Status DSSpilledTotaller::finishTotalling(CSStatusSink* sink)
{
    // The order is fixed: the partner ends its open groups, which pushes them here, then hands
    // over its cross-tab totals, and only then is it unlinked and deleted. If its finishing fails,
    // it stays linked and nothing is written.
    if (!m_partner)
        return Status::notSupported;
    RETURN_IF_ERROR(m_partner->finishTotalling(sink));
    // The cross-tabs totalled during the pass keep their totals here once the tree has gone.
    m_partner->sharePassCrossTabs(*this);
    unlinkPartner();
    m_ownedPartner.reset();
    // Null, because the groups have already been pushed one by one and there is no tree left to
    // walk.
    return spill(nullptr);
}

// Groups of a level must come in record order, since the lookups search by record number. A level
// beyond the last is refused with an error instead of being dropped.
Status DSSpilledTotaller::pushSubtotal(const DSSubtotaller& group)
{
    DSSpilledLevel* level = getLevel(group.getLevel());
    if (!level)
        return reportError(TotallerError::pushingGroup, reportError(TotallerError::levelOutOfRange));
    return level->pushGroup(group);
}

// The region

Status DSSpilledTotaller::spill(DSTotaller* inMemory)
{
    // Writes the region in one pass from its base, then returns to the start for the final
    // headers. The tree, if one is given, is pushed first because the levels must hold all their
    // groups before anything is laid out.
    if (inMemory && inMemory->getReportSubtotaller())
        if (const Status status = pushTree(*this, *inMemory->getReportSubtotaller()); failed(status))
            return reportError(TotallerError::spillingLevels, status);

    // Others may have added to the shared stream since this totaller joined it: the region starts at its end.
    Status status = m_stream->seekToEnd(m_regionBase);
    if (succeeded(status)) {
        m_fileBuffer = std::make_unique<CSFileBuffer>(m_stream, CSFileBuffer::defaultCapacity);
        // These headers only take up their room, since the grid positions are still unknown. They
        // are written again at the end and must have the same length then, or they would overwrite
        // the data that follows.
        status = writeHeaders(*m_fileBuffer);
    }
    if (succeeded(status) && m_gridStore)
        status = writeCrossTabGrids(*m_fileBuffer);
    // Goes from the deepest level to level 0: with three levels, `i` is 2, 1 and 0 in the body.
    // The status is tested before the decrement, so nothing more is moved after a failure.
    for (std::size_t i = m_levels.size(); succeeded(status) && i-- > 0;)
        status = m_levels[i]->relocate(*m_fileBuffer, m_regionBase);
    if (failed(status)) {
        m_fileBuffer.reset();
        return reportError(TotallerError::spillingLevels, status);
    }
    // Pages follow the summary records of all levels, and run from level 0 upwards, the opposite
    // way to the loop above.
    for (const auto& level : m_levels)
        if (status = level->writePages(*m_fileBuffer, m_regionBase); failed(status))
            break;
    if (succeeded(status) && m_gridStore)
        status = m_gridStore->writeRecordIndex(*m_fileBuffer);
    std::uint32_t end = 0;
    // The end has to be taken before the seek back to the base, because the position after the
    // second header write says nothing about the region's length. With base 1000 and end 5000, the
    // region is 4000 bytes.
    if (succeeded(status))
        end = m_fileBuffer->getPosition();
    if (succeeded(status))
        status = m_fileBuffer->seekTo(m_regionBase);
    if (succeeded(status))
        status = writeHeaders(*m_fileBuffer);
    // Flushed by hand so that a failed write still shows in the status; after this the buffer is
    // dropped.
    if (succeeded(status))
        status = m_fileBuffer->flush();
    m_fileBuffer.reset();
    if (failed(status))
        return reportError(TotallerError::spilling, status);
    m_regionSize = end - m_regionBase;
    // The region now has the current layout, whatever version an earlier load left here.
    m_loadedVersion = layoutVersion;
    // Set only after every write has succeeded, since `save` and `findKeptCrossTabGrid` take it as
    // proof of a complete region.
    m_spilled = true;
    return Status::ok;
}

// Walks levels, then groups, then cross-tabs, and puts one entry for each group and cross-tab. It
// has to run right after the first header write, so that the grid data lies between the level
// headers and the summary records.
Status DSSpilledTotaller::writeCrossTabGrids(CSFileBase& file)
{
    m_gridStore->beginData(file.getPosition());
    for (std::uint16_t level = 0; level < getLevelCount(); ++level) {
        const std::vector<RDCrossTabObject*>& crossTabs = crossTabsAt(level);
        if (crossTabs.empty())
            continue;
        // A cross-tab that cannot be totalled here keeps none of its grids: each is totalled when it is asked for,
        // and fails there with its reason.
        std::vector<bool> totalled(crossTabs.size(), true);
        const DSSpilledGroupArray& groups = m_levels[level]->groups();
        for (std::uint32_t index = 0; index < groups.size(); ++index) {
            const SpilledGroupRecord group = groups.at(index);
            for (std::size_t each = 0; each < crossTabs.size(); ++each) {
                RDCrossTabObject& crossTab = *crossTabs[each];
                RefPtr<DSCrossTabGrid> grid;
                // A cross-tab of the report was totalled while the records were read.
                if (level == 0 && m_passCrossTabs)
                    RETURN_IF_ERROR(m_passCrossTabs->getGrid(crossTab, grid));
                if (!grid && totalled[each] &&
                    failed(totalCrossTab(crossTab, group.firstRecordNumber, group.recordCount, grid))) {
                    // Works forward within this level: if totalling fails at group 2, the grids of
                    // groups 0 and 1 are already stored, and from group 3 on the cross-tab isn't
                    // tried again.
                    totalled[each] = false;
                    // Drops whatever the failed totalling may have left, so that no half-filled
                    // grid is stored.
                    grid = nullptr;
                }
                // Called with a null grid too, so the store is told of every instance, including
                // those without a grid.
                RETURN_IF_ERROR(m_gridStore->putGrid(file, level, group.firstRecordNumber, group.recordCount,
                                                     crossTab.getGridId(), std::move(grid)));
            }
        }
    }
    // Fixes the size of the grid data, which the final spill header records.
    m_gridStore->endData(file.getPosition());
    return Status::ok;
}

Status DSSpilledTotaller::findKeptCrossTabGrid(std::uint16_t level, std::uint32_t recordNumber,
                                               const RDCrossTabObject& crossTab, RefPtr<DSCrossTabGrid>& grid)
{
    // A null grid with an ok status means that none is kept, which isn't an error: it's the answer
    // without cross-tabs or before the region is complete.
    grid = nullptr;
    if (!m_gridStore || !m_spilled)
        return Status::ok;
    // The buffer used for writing is gone once `spill` or `load` ends, so reading grids has one of
    // its own. `releaseMemory` may drop it, and the next call makes it again.
    if (!m_gridBuffer)
        m_gridBuffer = std::make_unique<CSFileBuffer>(m_stream, gridBufferSize);
    return m_gridStore->getGrid(*m_gridBuffer, level, recordNumber, crossTab.getGridId(),
                                m_dataSource->hasWideStrings(), grid);
}

// Called twice by `spill`, with a different state of the grid store but the same length each time.
// Every field is therefore written even when there are no grids.
Status DSSpilledTotaller::writeHeaders(CSFileBase& file)
{
    std::array<std::byte, spillHeaderSize> header{};
    const auto put16 = [&](SpillHeaderField which, std::uint16_t value) {
        littleEndian::put16(field(header.data(), which), value);
    };
    const auto put32 = [&](SpillHeaderField which, std::uint32_t value) {
        littleEndian::put32(field(header.data(), which), value);
    };
    const DSTotallerGridSpillStore* grids = m_gridStore.get();
    // Turns a stream position into an offset from the base: with base 1000, position 1500 becomes
    // 500. The store's mark for no position must be translated and not subtracted from, or it
    // would become an ordinary offset.
    const auto relative = [&](std::uint32_t position) {
        return position == DSTotallerGridSpillStore::none ? DSSpilledLevel::none : position - m_regionBase;
    };
    using enum SpillHeaderField;
    // In this block the enumerators hide the class constants of the same name, so the constants
    // for the layout and the grid format have to be named through the class.
    put16(SpillHeaderField::layoutVersion, DSSpilledTotaller::layoutVersion);
    put16(headerSize, spillHeaderSize);
    put16(levelCount, getLevelCount());
    put16(gridRecordSize, grids ? grids->getRecordSize() : 0);
    put32(gridRecordCount, grids ? grids->getRecordCount() : 0);
    // Both earlier positions just get the base. `readHeaders` doesn't look at them in a header of
    // this size, because it holds the two offsets written below.
    put32(firstEarlierGridPosition, m_regionBase);
    put32(secondEarlierGridPosition, m_regionBase);
    put32(gridDataSize, grids ? grids->getDataSize() : 0);
    put32(gridRecordIndexOffset, grids ? relative(grids->getIndexPosition()) : DSSpilledLevel::none);
    put32(gridDataOffset, grids ? relative(grids->getDataPosition()) : DSSpilledLevel::none);
    put16(SpillHeaderField::gridFormatVersion, grids ? grids->getFormat() : DSSpilledTotaller::gridFormatVersion);
    put32(reserved, 0);
    if (const Status status = file.write(header.data(), header.size()); failed(status))
        return reportError(TotallerError::spillHeaderWrite, status);
    // The level headers follow at once and from level 0 up, the order in which `readHeaders` takes
    // them.
    for (const auto& level : m_levels)
        RETURN_IF_ERROR(level->writeHeader(file));
    return Status::ok;
}

// Accepts headers of several lengths. Version and size are read first, as 4 bytes, because they
// decide whether and how far to read on.
Status DSSpilledTotaller::readHeaders(CSFileBase& file)
{
    std::array<std::byte, spillHeaderSize> header{};
    const std::byte* const read = header.data();
    if (const Status status = file.readExactly(header.data(), headerStartBytes); failed(status))
        return reportError(TotallerError::spillHeaderRead, status);
    const std::uint16_t version = littleEndian::get16(field(read, SpillHeaderField::layoutVersion));
    // Refused before anything else is interpreted. The refused version lies inside the accepted
    // range, so it needs a test of its own.
    if (version < oldestLayoutVersion || version > layoutVersion || version == refusedLayoutVersion)
        return reportError(TotallerError::layoutVersion);
    const std::uint16_t size = littleEndian::get16(field(read, SpillHeaderField::headerSize));
    if (size < shortestSpillHeader)
        return reportError(TotallerError::spillHeaderRead, Status::notSupported);
    // Reads no more than the array holds. A size of 24 reads 20 more bytes and leaves the later
    // fields zero; a size of 50 reads 34 more, and the seek below skips the remaining 12 so that
    // the level headers start in the right place.
    Status status = file.readExactly(header.data() + headerStartBytes,
                                     std::min<std::uint16_t>(size, spillHeaderSize) - headerStartBytes);
    if (succeeded(status) && size > spillHeaderSize)
        status = file.seekTo(file.getPosition() + (size - spillHeaderSize));
    if (failed(status))
        return reportError(TotallerError::spillHeaderRead, status);
    if (size >= spillHeaderSize && littleEndian::get32(field(read, SpillHeaderField::reserved)) != 0)
        return reportError(TotallerError::spillHeaderRead, Status::notSupported);
    // The levels were built by `init` from the report, so the saved count must agree with them;
    // otherwise the level headers would be read out of step.
    const std::uint16_t levels = littleEndian::get16(field(read, SpillHeaderField::levelCount));
    const std::uint16_t gridRecordSize = littleEndian::get16(field(read, SpillHeaderField::gridRecordSize));
    const std::uint32_t gridRecords = littleEndian::get32(field(read, SpillHeaderField::gridRecordCount));
    // Grids are kept only where the report has cross-tabs to show them.
    if (levels != getLevelCount() || (gridRecords != 0 && (!m_gridStore || gridRecordSize == 0)))
        return reportError(TotallerError::spillHeaderRead, Status::notSupported);
    // Set before the level headers are read, so that a level asking for the layout version gets
    // that of this region.
    m_loadedVersion = version;
    for (const auto& level : m_levels)
        RETURN_IF_ERROR(level->readHeader(file));
    if (!m_gridStore)
        return Status::ok;

    // Where the grids lie. Headers with relative offsets give them from the region's base; the earlier ones gave
    // two positions of their own, absolute when the level headers end just where the second one points.
    const auto get32 = [&](SpillHeaderField which) { return littleEndian::get32(field(read, which)); };
    std::uint32_t indexPosition = DSTotallerGridSpillStore::none;
    std::uint32_t dataPosition = DSTotallerGridSpillStore::none;
    const auto absolute = [&](std::uint32_t offset) {
        return offset == DSSpilledLevel::none ? DSTotallerGridSpillStore::none : m_regionBase + offset;
    };
    // A header of 32 bytes or more holds both relative offsets, and testing for the second one
    // covers the first.
    if (holds(size, SpillHeaderField::gridDataOffset, sizeof(std::uint32_t))) {
        indexPosition = absolute(get32(SpillHeaderField::gridRecordIndexOffset));
        dataPosition = absolute(get32(SpillHeaderField::gridDataOffset));
    } else {
        indexPosition = get32(SpillHeaderField::firstEarlierGridPosition);
        dataPosition = get32(SpillHeaderField::secondEarlierGridPosition);
        // Only meaningful here, directly after the last level header. If the base is 1000 and the
        // level headers end at 1100, a second position of 1100 is taken as absolute; one of 100 is
        // taken as relative and gives 1100.
        if (file.getPosition() != dataPosition) {
            indexPosition = absolute(indexPosition);
            dataPosition = absolute(dataPosition);
        }
    }
    // The format version was added after the offsets, so a header may hold those and still lack
    // it. Such grids are taken to have the first format.
    const std::uint16_t gridFormat = holds(size, SpillHeaderField::gridFormatVersion, sizeof(std::uint16_t))
                                         ? littleEndian::get16(field(read, SpillHeaderField::gridFormatVersion))
                                         : static_cast<std::uint16_t>(GridRecordFormat::first);
    // The grid data size needs no length test: it ends at byte 24, which is the shortest header
    // accepted. This only tells the store where things lie; `load` reads the record index later.
    if (const Status status = m_gridStore->setLoaded(gridRecordSize, gridRecords, indexPosition, dataPosition,
                                                     get32(SpillHeaderField::gridDataSize), gridFormat);
        failed(status))
        return reportError(TotallerError::spillHeaderRead, status);
    return Status::ok;
}

// Needs a finished region. The packed bytes are appended, and `start` and `length` tell the caller
// where they lie, which `load` needs as `position` and `length`.
Status DSSpilledTotaller::save(CSFileBase& stream, std::uint32_t& start, std::uint32_t& length, CSStatusSink* sink)
{
    start = length = 0;
    if (!m_spilled)
        return reportError(TotallerError::spilling, Status::notSupported);
    Status status = stream.seekToEnd(start);
    if (succeeded(status)) {
        CSCompressStream packer(sink);
        // Key and vector must be the same that `load` uses, or the region can't be unpacked.
        const Encipherment cipher = CipherSetup{m_dataSource->getStreamKey(), spillFileIV()};
        status = packer.compress(m_stream, m_regionBase, m_regionSize, stream, length, cipher);
    }
    if (failed(status))
        return reportError(TotallerError::spilling, reportError(TotallerError::copyingOut, status));
    return Status::ok;
}

Status DSSpilledTotaller::load(CSFileBase& stream, std::uint32_t position, std::uint32_t length, CSStatusSink* sink,
                               bool earlierPacking)
{
    // The region is unpacked to the end of the shared stream, usually at another base than when it
    // was saved. That works because its offsets are relative.
    Status status = m_stream->seekToEnd(m_regionBase);
    if (succeeded(status) && !earlierPacking) {
        // Saved totals are always enciphered, whatever the document does with its other streams.
        CSCompressStream unpacker(sink);
        const Encipherment cipher = CipherSetup{m_dataSource->getStreamKey(), spillFileIV()};
        status = unpacker.decompress(stream, position, length, *m_stream, m_regionSize, cipher);
    } else if (succeeded(status)) {
        // The earlier packing takes the whole stream, so `position` and `length` are not used.
        status = stream.seekToBegin();
        if (succeeded(status))
            status = CSImplodeStream(&stream, m_stream, sink).explode() ? Status::ok : Status::notSupported;
        // The size is found from how far the shared stream has grown: grown from 1000 to 4500, the
        // region is 3500 bytes. In the other branch `decompress` gives it.
        m_regionSize = m_stream->getLength() - m_regionBase;
    }
    if (failed(status))
        return reportError(TotallerError::loading, reportError(TotallerError::copyingIn, status));

    m_fileBuffer = std::make_unique<CSFileBuffer>(m_stream, CSFileBuffer::defaultCapacity);
    // Read in dependency order: the headers tell the levels and the grid store where their parts
    // lie, then come the pages of each level, and the grid record index last.
    status = m_fileBuffer->seekTo(m_regionBase);
    if (succeeded(status))
        status = readHeaders(*m_fileBuffer);
    for (const auto& level : m_levels)
        if (succeeded(status))
            status = level->readPages(*m_fileBuffer, m_regionBase);
    if (succeeded(status) && m_gridStore)
        status = m_gridStore->readRecordIndex(*m_fileBuffer);
    m_fileBuffer.reset();
    if (failed(status))
        return reportError(TotallerError::loading, status);
    m_spilled = true;
    return Status::ok;
}

// Queries

DSSpilledLevel* DSSpilledTotaller::getLevel(std::uint16_t level) const
{
    return level < m_levels.size() ? m_levels[level].get() : nullptr;
}

// Needs at least one level, so `init` must have run. If the last group starts at record 90 and has
// 10 records, the answer is 100, one past the last spilled record.
std::uint32_t DSSpilledTotaller::getSpilledRecordCount() const
{
    // The deepest level's groups end as they are pushed, so they tell how far the spilled records reach.
    const DSSpilledLevel& deepest = *m_levels.back();
    const std::uint32_t count = deepest.getGroupCount();
    if (count == 0)
        return 0;
    const SpilledGroupRecord last = const_cast<DSSpilledLevel&>(deepest).groups().at(count - 1);
    return last.firstRecordNumber + last.recordCount;
}

std::uint32_t DSSpilledTotaller::getRecordCount() const
{
    if (m_levels.empty())
        return 0;
    // The report's own group is the last to end, so while the partner runs level 0 is empty and
    // the count comes from the partner.
    DSSpilledGroupArray& report = m_levels[0]->groups();
    if (report.size() != 0)
        return report.at(0).recordCount;
    return m_partner ? m_partner->getRecordCount() : 0;
}

Status DSSpilledTotaller::mapRecordNumber(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    // A walk in report order stays inside one group for most records: no group of any level begins or ends there, and
    // only the position moves.
    if (recordNumber >= m_interiorFirst && recordNumber < m_interiorEnd) {
        info = m_interior;
        // Only the position depends on the record. If record 120 was looked up at position 20 of
        // its group, record 123 gets 20 + 3 = 23.
        info.position += recordNumber - m_interiorRecord;
        return Status::ok;
    }
    info = {};
    if (recordNumber < getSpilledRecordCount()) {
        // Goes from the deepest level outwards. A group that is still open has open parents too,
        // so at the first level without a hit the rest can be left to the partner.
        for (std::size_t level = m_levels.size(); level-- > 0;) {
            bool found = false;
            RETURN_IF_ERROR(m_levels[level]->locate(recordNumber, info, found));
            // The groups of the outer levels that are still open are the partner's.
            if (!found)
                return m_partner ? getMemoryPartner()->addOpenGroupInfo(recordNumber, info) : Status::ok;
        }
        // Reached only when every level had the group, so a kept answer never includes groups that
        // are still open.
        if (m_levels.back()->lastFoundInterior(m_interiorFirst, m_interiorEnd)) {
            m_interior = info;
            // The record looked up may itself begin or end a group, but those that are answered
            // from the kept copy do not, so the marks are cleared.
            m_interior.beginLevel = m_interior.endLevel = RecordGroupInfo::noLevel;
            m_interiorRecord = recordNumber;
        } else {
            m_interiorFirst = m_interiorEnd = 0;
        }
        return Status::ok;
    }
    if (m_partner)
        return m_partner->mapRecordNumber(recordNumber, info);
    // Without a partner nothing lies beyond the spilled records, so this is the end of the report
    // and not an error.
    info.atEnd = true;
    return Status::ok;
}

// Three outcomes have to be told apart by the caller: an index below the level's group count is a
// spilled group, the group count itself means that the partner has it, and `noIndex` with an ok
// status means that there are no records at all.
Status DSSpilledTotaller::findGroup(std::uint16_t level, std::uint32_t recordNumber, std::uint32_t& groupIndex,
                                    GroupPath* path)
{
    groupIndex = noIndex;
    if (path)
        *path = {};
    const bool isSpilled = recordNumber < getSpilledRecordCount();
    if (!isSpilled && !m_partner) {
        if (getSpilledRecordCount() == 0)
            return Status::ok;
        return lookupFailed(TotallerError::recordOutOfRange);
    }
    if (level >= getLevelCount())
        return lookupFailed(TotallerError::levelOutOfRange);
    DSSpilledGroupArray& groups = m_levels[level]->groups();
    // With no path to build, one search in the level is enough. At level 0 the path stays empty.
    if (level == 0 || !path) {
        groupIndex = isSpilled ? groups.findByRecordNumber(recordNumber) : noIndex;
        if (groupIndex == noIndex) {
            if (!m_partner)
                return lookupFailed(TotallerError::recordOutOfRange);
            groupIndex = groups.size();
        }
        return Status::ok;
    }
    std::array<std::int32_t, GroupPath::maxLevels> entries{};
    std::uint32_t parentFirst = 0;
    for (std::uint16_t depth = 1; depth <= level; ++depth) {
        DSSpilledGroupArray& here = m_levels[depth]->groups();
        const std::uint32_t firstUnder = here.findByRecordNumber(parentFirst);
        const std::uint32_t hit = isSpilled ? here.findByRecordNumber(recordNumber) : noIndex;
        std::uint32_t entry = 0;
        if (hit != noIndex && firstUnder != noIndex) {
            // Path entries count from 0 within the parent. If the parent's first group here has
            // index 5 and the record's group index 7, the entry is 2.
            entry = hit - firstUnder;
            parentFirst = here.at(hit).firstRecordNumber;
        } else if (!m_partner) {
            return lookupFailed(TotallerError::recordOutOfRange);
        } else {
            // The partner's open group comes after those already pushed: at depth 1 with 8
            // finished groups it's entry 8, and 0 when none has been pushed.
            entry = firstUnder == noIndex ? 0 : here.size() - firstUnder;
        }
        // Deeper levels don't fit in the path and are left out of it, but the walk goes on because
        // `groupIndex` is still needed.
        if (depth <= GroupPath::maxLevels)
            entries[depth - 1u] = static_cast<std::int32_t>(entry);
        if (depth == level)
            groupIndex = hit == noIndex ? here.size() : hit;
    }
    *path = GroupPath(std::span(entries).first(std::min<std::size_t>(level, GroupPath::maxLevels)));
    return Status::ok;
}

// Follows the path down from the report, narrowing the record range at each depth. When
// `inPartner` comes back true, `groupIndex` may hold only an outer group's index and must not be
// used.
Status DSSpilledTotaller::findGroupByPath(const GroupPath& path, std::uint32_t& groupIndex, bool& inPartner)
{
    groupIndex = noIndex;
    inPartner = false;
    if (getRecordCount() == 0)
        return m_partner ? (inPartner = true, Status::ok) : Status::ok;
    // A path of n entries names a group of level n, so with three levels (0 to 2) at most two
    // entries are allowed.
    if (path.size() >= getLevelCount())
        return lookupFailed(TotallerError::levelOutOfRange);
    // While the partner runs the report's own group is open: the spilled records stand for it.
    DSSpilledGroupArray& report = m_levels[0]->groups();
    if (report.size() == 0 && path.empty()) {
        inPartner = m_partner != nullptr;
        return Status::ok;
    }
    SpilledGroupRecord parent = report.size() != 0 ? report.at(0) : SpilledGroupRecord{0, 0, getSpilledRecordCount()};
    groupIndex = 0;
    for (std::size_t depth = 1; depth <= path.size(); ++depth) {
        const std::int32_t entry = path.numbers()[depth - 1];
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        DSSpilledGroupArray& here = m_levels[depth]->groups();
        here.coverRange(parent.firstRecordNumber, parent.recordCount, first, count);
        // An entry one past the finished groups is the partner's: with 4 groups covered, entries 0
        // to 3 are spilled and 4 is passed on. Without a partner the same entry is an error.
        if (entry >= 0 && static_cast<std::uint32_t>(entry) == count && m_partner) {
            inPartner = true;
            return Status::ok;
        }
        if (entry < 0 || static_cast<std::uint32_t>(entry) >= count)
            return lookupFailed(TotallerError::levelOutOfRange);
        // Turns the entry into an index of the whole level: if the parent's groups start at 5,
        // entry 2 is group 7.
        groupIndex = first + static_cast<std::uint32_t>(entry);
        parent = here.at(groupIndex);
    }
    return Status::ok;
}

bool DSSpilledTotaller::getGroupName(std::uint16_t level, std::uint32_t recordNumber, GroupPath& path,
                                     std::wstring* name)
{
    if (recordNumber >= getRecordCount() || level >= getLevelCount())
        return false;
    // The report's group exists whenever there are records, but neither `path` nor `name` is set
    // for it.
    if (level == 0)
        return true;
    std::uint32_t index = noIndex;
    if (failed(findGroup(level, recordNumber, index, &path)) || index == noIndex)
        return false;
    if (index >= m_levels[level]->getGroupCount())
        return m_partner && m_partner->getGroupName(level, recordNumber, path, name);
    // With a null `name` the caller only wants the path, and nothing is read.
    return !name || succeeded(m_levels[level]->readGroupName(index, *name));
}

Status DSSpilledTotaller::getGroupAccessor(std::uint16_t level, std::uint32_t recordNumber, GroupAccessorPtr& accessor,
                                           GroupLookup lookup)
{
    accessor.reset();
    std::uint32_t index = noIndex;
    GroupPath path;
    RETURN_IF_ERROR(findGroup(level, recordNumber, index, &path));
    if (index == noIndex)
        return Status::ok;
    // The index equals the group count when the group is still open in the partner. `lookup`
    // matters only there; spilled groups are found by record number.
    if (index >= m_levels[level]->getGroupCount())
        return m_partner ? m_partner->getGroupAccessor(level, recordNumber, accessor, lookup) : Status::ok;
    accessor = std::make_unique<DSSpilledGroupAccessor>(*this, level, index, path);
    return Status::ok;
}

Status DSSpilledTotaller::getGroupAccessorByPath(const GroupPath& path, GroupAccessorPtr& accessor)
{
    accessor.reset();
    std::uint32_t index = noIndex;
    bool inPartner = false;
    RETURN_IF_ERROR(findGroupByPath(path, index, inPartner));
    // No null test is needed, because `findGroupByPath` sets `inPartner` only when there is a
    // partner.
    if (inPartner)
        return m_partner->getGroupAccessorByPath(path, accessor);
    if (index != noIndex)
        accessor =
            std::make_unique<DSSpilledGroupAccessor>(*this, static_cast<std::uint16_t>(path.size()), index, path);
    return Status::ok;
}

// Counts the groups pushed so far; those still open in the partner are not included.
std::uint32_t DSSpilledTotaller::getSubtotallerCount() const
{
    std::uint32_t count = 0;
    for (const auto& level : m_levels)
        count += level->getGroupCount();
    return count;
}

std::uint32_t DSSpilledTotaller::getSubtotallerCountAtLevel(std::uint16_t level) const
{
    return level < m_levels.size() ? m_levels[level]->getGroupCount() : 0;
}

void DSSpilledTotaller::getTotalsSize(std::uint32_t& count, std::uint64_t& size) const
{
    count = 0;
    size = 0;
    for (const auto& level : m_levels) {
        count += level->getGroupCount();
        // Adds up summaries, not bytes: 200 groups with 5 summaries each add 1000. One factor is
        // widened first so that the product is formed in 64 bits.
        size += std::uint64_t{level->getGroupCount()} * level->getSubtotalInfo().getSummaries()->size();
    }
}

// Asks whether another group of the level follows under the same parent. The report has no
// sibling, so level 0 gives false here.
bool DSSpilledTotaller::hasNextGroup(std::uint32_t recordNumber, std::uint16_t level)
{
    if (m_partner)
        return m_partner->hasNextGroup(recordNumber, level);
    if (level == 0 || level >= getLevelCount() || recordNumber >= getSpilledRecordCount())
        return false;
    DSSpilledGroupArray& groups = m_levels[level]->groups();
    DSSpilledGroupArray& parents = m_levels[level - 1u]->groups();
    const std::uint32_t index = groups.findByRecordNumber(recordNumber);
    const std::uint32_t parentIndex = parents.findByRecordNumber(recordNumber);
    if (index == noIndex || parentIndex == noIndex || index + 1 >= groups.size())
        return false;
    // The next group in the level may belong to another parent. If it starts at record 60, the
    // answer is true for a parent holding records 40 to 69 and false for one that ends at 59.
    return parents.at(parentIndex).holdsRecordNumber(groups.at(index + 1).firstRecordNumber);
}

void DSSpilledTotaller::releaseMemory()
{
    for (const auto& level : m_levels)
        level->releaseBuffers();
    m_gridBuffer.reset();
}

std::uint64_t DSSpilledTotaller::getSpilledSize() const
{
    // The length of the whole shared stream, which may hold data of others, and so not the same as
    // `m_regionSize`.
    return m_stream ? m_stream->getLength() : 0;
}

void DSSpilledTotaller::discardCachedGroups()
{
    for (const auto& level : m_levels)
        level->dropNameBuffer();
}

// The totals are spilled already, so there is nothing to convert. Success with a null `copy` is
// the normal result, and the caller has to test the pointer.
Status DSSpilledTotaller::createSpilledCopy(std::unique_ptr<DSTotallerBase>& copy, CSStatusSink* /*sink*/)
{
    copy.reset();
    return Status::ok;
}

std::uint32_t DSSpilledTotaller::getTopGroupCount() const
{
    // Level 1 exists only when the report has groups; without them the answer is 0.
    return m_levels.size() > 1 ? m_levels[1]->getGroupCount() : 0;
}

Status DSSpilledTotaller::readRecordAt(std::uint32_t position, TotallerRecord*& record)
{
    record = nullptr;
    return m_dataSource->readRecordAt(position, record);
}

} // namespace zentyr
