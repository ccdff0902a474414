/*
 * Turns report-model objects into bytes through a CSArchive and rebuilds them from those bytes, so
 * that a state can be carried across undo and redo. The heap functions lend their block to a
 * CSMemFile for reading and take it back with detach; GlobalSnapshot does the same with a global
 * block and a CSSharedFile. The archive lives in an inner scope, so it is gone before the file
 * gives its memory up. A sectioned record puts a section's position ahead of the field, and the
 * reader takes the two in the same order.
 */
#include "designer/commands/objects/MemorySnapshots.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSSharedFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// Part of a sectioned record: no section.
constexpr std::int16_t noSectionPosition = -1;

/// The first section of the area that the summary's group owns: its footer, where the summary stands, or any other
/// of the group's when the footer has none.
const RDSection* sectionOfSummary(const RDFieldDefinition& field)
{
    // A field that is no summary, or a summary without an area pair, runs through these steps as
    // null, and the record then gets -1.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
    const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
    const RDArea* footer = pair ? pair->getArea(false) : nullptr;
    if (footer && !footer->sections().empty())
        return footer->sections().front().get();
    return pair ? pair->getFirstSection() : nullptr;
}

} // namespace

bool saveSnapshot(const std::function<Status(CSArchive&)>& store, HeapSnapshot& snapshot)
{
    // Emptied first, so that a store that fails leaves no earlier state behind to be taken for the
    // new one.
    snapshot.clear();
    CSMemFile file;
    {
        CSArchive archive(file, ArchiveMode::store);
        if (failed(store(archive)) || failed(archive.close()))
            return false;
    }
    snapshot = file.detach();
    return !snapshot.empty();
}

Status loadSnapshot(HeapSnapshot& snapshot, const std::function<Status(CSArchive&)>& load)
{
    CSMemFile file;
    // The block moves into the file, so the snapshot holds nothing while `load` runs. The status
    // of `load` is kept and not returned at once, because detach has to give the block back after
    // a failure too.
    file.attach(std::move(snapshot), false);
    Status status = Status::ok;
    {
        CSArchive archive(file, ArchiveMode::load);
        status = load(archive);
    }
    snapshot = file.detach();
    return status;
}

bool saveFieldSnapshot(const RDFieldDefinition& field, HeapSnapshot& snapshot)
{
    return saveSnapshot([&](CSArchive& archive) { return field.store(archive); }, snapshot);
}

Status loadFieldSnapshot(HeapSnapshot& snapshot, RDFieldManager& fieldManager, RDFieldDefinition*& field)
{
    CSMemFile file;
    file.attach(std::move(snapshot), false);
    Status status = Status::ok;
    {
        CSArchive archive(file, ArchiveMode::load);
        status = fieldManager.readFieldDefinition(archive, field);
    }
    // Handed back whole, to be read again.
    snapshot = file.detach();
    return status;
}

Status writeSectionedField(CSArchive& archive, const RDReportDefinition& report, const RDFieldDefinition& field)
{
    std::int16_t position = noSectionPosition;
    if (const RDSection* section = sectionOfSummary(field))
        position = static_cast<std::int16_t>(report.indexOfSection(section));
    RETURN_IF_ERROR(archive.writeShort(position));
    return field.store(archive);
}

Status readSectionedField(CSArchive& archive, RDReportDefinition& report, RDFieldDefinition*& field)
{
    std::int16_t position = noSectionPosition;
    RETURN_IF_ERROR(archive.readShort(position));
    // A negative position gives a null section. The position was counted when the record was
    // written, so the sections must stand in that order again for the summary to find its own.
    const RDSection* section = position >= 0 ? report.getSectionAt(static_cast<std::size_t>(position)) : nullptr;
    return report.getFieldManager()->readFieldDefinition(archive, field, section);
}

Status GlobalSnapshot::write(const std::function<Status(CSArchive&)>& store)
{
    CSSharedFile file;
    {
        CSArchive archive(file, ArchiveMode::store);
        RETURN_IF_ERROR(store(archive));
        RETURN_IF_ERROR(archive.close());
    }
    // The member is replaced only from here on: a store that fails leaves the earlier snapshot in
    // place.
    GlobalMemory memory = file.detach();
    if (!memory)
        return reportError(Status::memoryFull);
    m_memory = std::move(memory);
    return Status::ok;
}

Status GlobalSnapshot::read(const std::function<Status(CSArchive&)>& load)
{
    // Reading before anything was written is refused, not treated as an empty state.
    if (!m_memory)
        return reportError(Status::notSupported);
    CSSharedFile file;
    file.setHandle(std::move(m_memory), true);
    Status status = Status::ok;
    {
        CSArchive archive(file, ArchiveMode::load);
        status = load(archive);
    }
    // Reading never uses a snapshot up.
    m_memory = file.detach();
    // Looked at before the status of `load`: a lost block is what gets reported, even where the
    // load failed as well.
    if (!m_memory)
        return reportError(Status::memoryFull);
    return failed(status) ? reportError(ObjectCommandError::cannotReadSavedState, status) : Status::ok;
}

} // namespace zentyr
