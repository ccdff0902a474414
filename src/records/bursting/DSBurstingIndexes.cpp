/*
 * Gathers a report's bursting fields and the places of their values in the saved records, and
 * serves them to the index set as its host. `create` fills both lists from the report state before
 * it builds the set, and later questions about fields and places are answered from these lists. A
 * scratch file is opened at the first request for its kind and kept for later ones.
 */
#include "records/bursting/DSBurstingIndexes.h"

#include "model/RDReportDefinition.h"
#include "records/bursting/RDBurstingField.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFile.h"

#include <algorithm>

namespace zentyr {

DSBurstingIndexes::DSBurstingIndexes(StringComparison strings, Owner owner)
    : m_strings(std::move(strings)), m_owner(std::move(owner))
{}

DSBurstingIndexes::~DSBurstingIndexes()
{
    // The set gives its scratch files back as it goes, so it goes before them.
    m_set.reset();
}

std::unique_ptr<DSBurstingIndexes> DSBurstingIndexes::create(const DSReportState& state, StringComparison strings,
                                                             Owner owner)
{
    std::unique_ptr<DSBurstingIndexes> made(new DSBurstingIndexes(std::move(strings), std::move(owner)));
    const RDReportDefinition& report = state.getRecordLayout().getReportDefinition();
    for (const auto& bursting : report.getBurstingFields()) {
        RDFieldDefinition* field = bursting ? bursting->getField() : nullptr;
        FieldSlotPlace place;
        if (!field || failed(state.getFieldSlot(*field, place)))
            continue;
        // Only the values stored with each record can be indexed: those of the database and the per-record formulas.
        BurstingSide side = BurstingSide::database;
        if (place.record == SavedRecordKind::recurringFormulas)
            side = BurstingSide::formula;
        else if (place.record != SavedRecordKind::database)
            continue;
        // Both lists get their entry in the same pass, so a field that burstingFields() names is
        // one that locateField() finds.
        made->m_fields.push_back({field, side, field->getValueType(), bursting->getCompareOption()});
        made->m_places.push_back(
            {field, place.byteOffset, place.index, side, field->getValueType() == ValueType::string});
    }
    if (made->m_fields.empty())
        return nullptr;
    // The set takes this object as its host, so it is made after the lists are filled.
    made->m_set = std::make_unique<SRBurstingIndexSet>(*made);
    return made;
}

Status DSBurstingIndexes::locateField(const RDFieldDefinition& field, std::uint32_t& offset, std::uint16_t& presenceBit)
{
    const auto found = std::ranges::find(m_places, &field, &Place::field);
    if (found == m_places.end())
        return reportError(Status::notSupported);
    offset = found->offset;
    presenceBit = found->presenceBit;
    return Status::ok;
}

// The side is compared too, since a database record and a formula record can each have a value at
// the same offset.
bool DSBurstingIndexes::indexesTextAt(BurstingSide side, std::uint32_t offset) const
{
    return std::ranges::any_of(
        m_places, [&](const Place& place) { return place.isText && place.side == side && place.offset == offset; });
}

CSFileBase* DSBurstingIndexes::getScratchFile(std::uint32_t kind, std::uint32_t& base)
{
    // This wraps for a kind below the first one, hence the test of the kind itself beside that of
    // the slot.
    const std::uint32_t slot = kind - SRBurstingIndexSet::firstScratchKind;
    if (kind < SRBurstingIndexSet::firstScratchKind || slot >= scratchKinds)
        return nullptr;
    std::unique_ptr<CSTempFile>& file = m_scratch[slot];
    if (!file) {
        // The file goes into its slot once it is open, so a failed open leaves the slot empty and
        // the next request tries again.
        auto made = std::make_unique<CSTempFile>();
        if (failed(made->openTemp(L"zbi")))
            return nullptr;
        file = std::move(made);
    }
    // A kind asked for again gets the same file with base at its present end: after 4096 bytes,
    // base is 4096.
    base = static_cast<std::uint32_t>(file->getLength());
    return file.get();
}

void DSBurstingIndexes::releaseScratchFile(std::uint32_t /*kind*/, CSFileBase& /*file*/)
{
    // The files serve every index of the set and go with it.
}

} // namespace zentyr
