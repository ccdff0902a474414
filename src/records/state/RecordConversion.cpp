// The conversion of saved records written with 8-bit texts into the layout of 16-bit texts.
#include "records/state/DSReportState.h"
#include "records/state/DSSavedRecordConverter.h"
#include "records/state/ReportStateParts.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {

namespace {

bool has(std::uint8_t kinds, SavedRecordKind kind)
{
    return (kinds & static_cast<std::uint8_t>(kind)) != 0;
}

} // namespace

Status DSReportState::getRecordConverter(DSSavedRecordConverter*& converter, bool build, std::uint8_t kinds)
{
    if (!m_converter && build && m_isAnalysed)
        RETURN_IF_ERROR(buildRecordConverter(kinds));
    converter = m_converter.get();
    return Status::ok;
}

Status DSReportState::buildRecordConverter(std::uint8_t kinds)
{
    CSTraceScope trace;
    trace.start(L"Converting report state to Unicode");
    trace.logLong(L"Old database record length", static_cast<std::int32_t>(m_counts.databaseLength));
    trace.logLong(L"Old recurring formula length", static_cast<std::int32_t>(m_counts.recurringFormulaLength));
    trace.logLong(L"Old constant formula length", static_cast<std::int32_t>(m_counts.constantFormulaLength));
    trace.logLong(L"Old constant database length", static_cast<std::int32_t>(m_counts.constantDatabaseLength));
    if (m_converter)
        return Status::ok;
    auto converter = std::make_unique<DSSavedRecordConverter>();

    if (has(kinds, SavedRecordKind::database)) {
        auto& layout = converter->layoutOf(SavedRecordKind::database);
        auto& constant = converter->layoutOf(SavedRecordKind::constantDatabase);
        for (DSFieldSlotItem* item : m_constantView)
            constant.entries.push_back(
                DSSavedRecordConverter::entryOf(*item, DSSavedRecordConverter::TextWidth::whole));
        // The record's values lie in the order that a new layout gives them: database fields, SQL expressions,
        // then the summaries of a server's grouping. A read state's view lists the summaries before the
        // expressions, so the view's items are taken by kind, each kind in the view's order.
        const auto owned = [](const auto& list, const DSFieldSlotItem* item) {
            return std::ranges::any_of(list, [&](const auto& own) { return own.get() == item; });
        };
        for (const auto* list : {&m_databaseSlots, &m_sqlSlots, &m_serverSummarySlots}) {
            for (DSFieldSlotItem* item : m_recordView) {
                if (owned(*list, item))
                    layout.entries.push_back(
                        DSSavedRecordConverter::entryOf(*item, DSSavedRecordConverter::TextWidth::capped));
            }
        }
        layout.oldLength = m_counts.databaseLength;
        layout.bitmapBytes = databaseBitmapBytes(m_recordView.size());
        m_counts.databaseLength += DSSavedRecordConverter::layOutAnew(layout) + 1;
    }
    if (has(kinds, SavedRecordKind::constantDatabase)) {
        auto& layout = converter->layoutOf(SavedRecordKind::constantDatabase);
        if (layout.entries.empty()) {
            for (DSFieldSlotItem* item : m_constantView)
                layout.entries.push_back(
                    DSSavedRecordConverter::entryOf(*item, DSSavedRecordConverter::TextWidth::whole));
        }
        layout.oldLength = m_counts.constantDatabaseLength;
        layout.bitmapBytes = databaseBitmapBytes(m_constantView.size());
        const std::uint32_t growth = DSSavedRecordConverter::layOutAnew(layout);
        m_counts.constantDatabaseLength += growth;
        // The special fields' values follow the constant database fields' in the same record, and move with them.
        for (const auto& special : m_specialSlots)
            special->setByteOffset(special->getByteOffset() + growth);
    }
    if (has(kinds, SavedRecordKind::constantFormulas)) {
        auto& layout = converter->layoutOf(SavedRecordKind::constantFormulas);
        for (const auto& item : m_constantFormulas)
            layout.entries.push_back(DSSavedRecordConverter::entryOf(*item, DSSavedRecordConverter::TextWidth::whole));
        layout.oldLength = m_counts.constantFormulaLength;
        layout.bitmapBytes = formulaBitmapBytes(m_counts.constantFormulas);
        m_counts.constantFormulaLength += DSSavedRecordConverter::layOutAnew(layout);
    }
    if (has(kinds, SavedRecordKind::recurringFormulas)) {
        auto& layout = converter->layoutOf(SavedRecordKind::recurringFormulas);
        for (const auto& item : m_recurringFormulas)
            layout.entries.push_back(DSSavedRecordConverter::entryOf(*item, DSSavedRecordConverter::TextWidth::capped));
        layout.oldLength = m_counts.recurringFormulaLength;
        layout.bitmapBytes = formulaBitmapBytes(m_counts.recurringFormulas);
        m_counts.recurringFormulaLength += DSSavedRecordConverter::layOutAnew(layout) + 1;
    }
    if (has(kinds, SavedRecordKind::summaries)) {
        // A summary that a server's grouping brings lies in the database record and moved with it; the others have
        // their places in the plan's record of values computed while printing.
        auto& layout = converter->layoutOf(SavedRecordKind::summaries);
        for (const auto& [summary, key] : m_summaries) {
            const auto found = m_planMap.find(summary);
            if (found != m_planMap.end() && (m_range.coversDetail || !found->second->isInDatabaseRecord()))
                layout.entries.push_back(
                    DSSavedRecordConverter::entryOf(*found->second, DSSavedRecordConverter::TextWidth::capped));
        }
        // The plan places each level's summaries after its group name, so the snapshots' order need not be the
        // record's: a text moves only what lies after it.
        std::ranges::stable_sort(layout.entries, {}, &DSSavedRecordConverter::Entry::oldOffset);
        layout.oldLength = m_plan.printTimeLength;
        // The record grows with its slots, so that the last of them still lies within it.
        m_plan.printTimeLength += DSSavedRecordConverter::layOutAnew(layout);
    }
    m_converter = std::move(converter);

    // The keys find their values at the offsets that just moved.
    if (has(kinds, SavedRecordKind::database) || has(kinds, SavedRecordKind::recurringFormulas)) {
        SRSortKeys keys;
        RETURN_IF_ERROR(buildRecordSortKeys(keys, true));
        m_recordSortKeys = std::move(keys);
    }
    buildBufferSlots();
    trace.logLong(L"New database record length", static_cast<std::int32_t>(m_counts.databaseLength));
    trace.logLong(L"New recurring formula length", static_cast<std::int32_t>(m_counts.recurringFormulaLength));
    trace.logLong(L"New constant formula length", static_cast<std::int32_t>(m_counts.constantFormulaLength));
    return Status::ok;
}

} // namespace zentyr
