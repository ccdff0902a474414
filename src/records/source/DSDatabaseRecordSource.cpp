#include "records/source/DSDatabaseRecordSource.h"

#include "database/DBDatabaseDefinition.h"
#include "database/query/QueryBuilder.h"
#include "parameters/DSDataSourceParameters.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/state/DSReportState.h"
#include "fields/RDFieldDefinition.h"
#include "records/state/DSStateItem.h"

#include <cstring>
#include <optional>

namespace zentyr {

DSDatabaseRecordSource::DSDatabaseRecordSource(DBDatabaseDefinition& database, DSReportState& state)
    : m_query(database), m_state(state)
{}

Status DSDatabaseRecordSource::create(DBDatabaseDefinition& database, DSReportState& state,
                                      std::unique_ptr<DSDatabaseRecordSource>& source,
                                      const DSDataSourceParameters* parameters)
{
    std::unique_ptr<DSDatabaseRecordSource> made(new DSDatabaseRecordSource(database, state));
    RETURN_IF_ERROR(state.prepareQuery());

    QueryRequest request;
    for (RDFieldDefinition* field : state.resultFields())
        request.resultFields.push_back(field);
    for (RDFieldDefinition* field : state.serverGroupFields())
        request.groupFields.push_back(field);
    // Where the server summarises, it must join the tables that the details would, or its totals count other rows.
    request.coversDetails = state.getGroupRange().coversDetail;
    // The server orders by the keys that it can say even where the report sorts again here: the outer groups of a
    // group in specified order still come to it in their order.
    for (const DSServerSortItem& item : state.serverSortItems())
        request.sortItems.push_back(
            {item.field, item.ascending ? QESortDirection::ascending : QESortDirection::descending});
    made->m_serverSorts = state.isSortPushedDown() && !request.sortItems.empty();
    if (parameters) {
        std::vector<DSPromptingVarValue*> values;
        for (const auto& value : parameters->valueSets())
            values.push_back(value.get());
        RETURN_IF_ERROR(database.makeQueryParameters(values, request.parameters));
    }

    // What the server can select goes to it always; where the report has one data-source level, the records are
    // judged here as well (isSelectionPushedToServer).
    DSSelectionFilter selection;
    RETURN_IF_ERROR(state.buildPushedSelection(selection, parameters));
    request.selection = &selection;
    RETURN_IF_ERROR(buildDatabaseQuery(request, made->m_query));

    std::uint16_t memos = 0;
    for (const DSFieldSlotItem* slot : state.recordDatabaseView()) {
        made->m_entries.push_back(
            {.field = slot->getField(), .presenceBit = slot->getIndex(), .offset = slot->getByteOffset()});
        const bool isMemo = slot->getField() && (slot->getField()->isMemoType() || slot->getField()->isBlobType());
        if (isMemo)
            made->m_longEntries.push_back(made->m_entries.size() - 1);
        made->m_memoOrdinals.push_back(isMemo ? memos++ : 0);
    }
    source = std::move(made);
    return Status::ok;
}

Status DSDatabaseRecordSource::open(bool /*caseInsensitive*/)
{
    if (m_query.hasNothingToRead())
        return Status::ok;
    m_reader = std::make_unique<DSRowsetReader>(m_query.getDatabase());
    if (const Status status = m_query.execute(*m_reader); failed(status)) {
        m_reader.reset();
        return status;
    }
    m_reader->bindFields(m_entries);
    return Status::ok;
}

Status DSDatabaseRecordSource::fetch(DSRecordBuffer& record, bool& taken)
{
    taken = false;
    if (!m_reader)
        return Status::ok;
    if (m_started)
        RETURN_IF_ERROR(m_reader->moveNext());
    m_started = true;
    if (m_reader->isAtEnd())
        return Status::ok;
    const std::span<const std::uint8_t> constBlock = record.getStoredBlock(StoredBlock::values);
    auto* const bytes = reinterpret_cast<std::byte*>(const_cast<std::uint8_t*>(constBlock.data()));
    // The reading loop hands each record over in the block of the one before. Where that is the block of this
    // source's last row, untouched since, only what the new values do not overwrite is zeroed; else all of it.
    DSRecordValues::StoredBlockMark expected = m_blockMark;
    ++expected.changes;
    if (expected != record.getValueBlockMark() || constBlock.data() != m_blockBytes ||
        m_writtenBytes.size() != m_entries.size()) {
        std::memset(bytes, 0, constBlock.size());
        m_writtenBytes.assign(m_entries.size(), 0);
    } else if (constBlock.size() >= sizeof(std::uint32_t)) {
        // The number that the reading loop gave the row when it kept it.
        constexpr std::uint32_t zero = 0;
        std::memcpy(bytes + constBlock.size() - sizeof zero, &zero, sizeof zero);
    }
    m_blockBytes = nullptr;
    m_longTexts.clear();
    RETURN_IF_ERROR(m_reader->readRowIntoRecord(m_entries, bytes, &m_longTexts, m_writtenBytes));
    // A row of no long text and no memo or BLOB, after one of none, leaves the lists beside the record empty as
    // they are.
    if (m_longTexts.empty() && m_longEntries.empty() && m_longValues.empty() && m_spilled.empty()) {
        m_blockMark = record.getValueBlockMark();
        m_blockBytes = constBlock.data();
        taken = true;
        return Status::ok;
    }
    // The saved records keep a long text beside the record, its terminator included, and a reference in its slot.
    m_longBytes.clear();
    m_longValues.clear();
    std::vector<std::uint32_t> offsets;
    m_memoBytes.clear();
    m_spilled.clear();
    auto keep = [&](std::uint32_t offset, const std::wstring& text) {
        const auto* bytes = reinterpret_cast<const std::byte*>(text.c_str());
        m_longBytes.emplace_back(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
        offsets.push_back(offset);
    };
    for (const LongTextValue& text : m_longTexts)
        keep(text.offset, text.text);
    // A memo's text always lies beside the record; the row gave only its presence bit.
    const std::span block(const_cast<std::uint8_t*>(constBlock.data()), constBlock.size());
    // So does a BLOB's: its bytes as the engine gave them, which are as long as the value.
    for (const std::size_t index : m_longEntries) {
        const RecordFieldEntry& entry = m_entries[index];
        const bool isMemo = entry.field->isMemoType();
        std::optional<std::vector<std::byte>> value;
        if (isMemo) {
            if (const std::optional<std::wstring> text = m_reader->readTextColumn(entry)) {
                const auto* bytes = reinterpret_cast<const std::byte*>(text->c_str());
                value.emplace(bytes, bytes + (text->size() + 1) * sizeof(wchar_t));
            }
        } else {
            GlobalMemory memory;
            RETURN_IF_ERROR(m_reader->readBlobColumn(entry, memory));
            if (memory) {
                const LockedGlobal<std::byte> bytes(memory.get());
                if (!bytes.get())
                    return reportError(Status::memoryFull);
                value.emplace(bytes.get(), bytes.get() + GlobalSize(memory.get()));
            }
        }
        if (entry.presenceBit / 8u < block.size()) {
            const auto mask = static_cast<std::uint8_t>(1u << (entry.presenceBit % 8u));
            block[entry.presenceBit / 8u] = static_cast<std::uint8_t>(value ? block[entry.presenceBit / 8u] | mask
                                                                            : block[entry.presenceBit / 8u] & ~mask);
        }
        if (value) {
            m_memoBytes.push_back(std::move(*value));
            m_memoIds.push_back(m_memoOrdinals[index]);
        }
    }
    for (std::size_t index = 0; index < offsets.size(); ++index)
        m_longValues.push_back({offsets[index], m_longBytes[index]});
    for (std::size_t index = 0; index < m_memoBytes.size(); ++index)
        m_spilled.push_back({.fieldId = m_memoIds[index], .bytes = m_memoBytes[index]});
    m_memoIds.clear();
    m_blockMark = record.getValueBlockMark();
    m_blockBytes = constBlock.data();
    taken = true;
    return Status::ok;
}

Status DSDatabaseRecordSource::fetchMemoAndBlobFields(DSRecordBuffer& /*record*/)
{
    // Memo and BLOB values are read with their row, by fetch.
    return Status::ok;
}

} // namespace zentyr
