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

DSSavedRecordConverter::Entry entryOf(DSFieldSlotItem& item)
{
    const RDFieldDefinition* field = item.getField();
    DSSavedRecordConverter::Entry entry{.item = &item, .oldOffset = item.getByteOffset()};
    if (!field)
        return entry;
    entry.type = field->getValueType();
    entry.length = field->isMemoType() || field->isBlobType()
                       ? sizeof(std::uint32_t)
                       : std::min(static_cast<std::uint32_t>(std::max(0, field->getLength())), stringSlotLimit);
    return entry;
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
            constant.entries.push_back(entryOf(*item));
        for (DSFieldSlotItem* item : m_recordView)
            layout.entries.push_back(entryOf(*item));
        layout.oldLength = m_counts.databaseLength;
        layout.bitmapBytes = databaseBitmapBytes(m_recordView.size());
        m_counts.databaseLength += DSSavedRecordConverter::layOutAnew(layout) + 1;
    }
    if (has(kinds, SavedRecordKind::constantDatabase)) {
        auto& layout = converter->layoutOf(SavedRecordKind::constantDatabase);
        if (layout.entries.empty()) {
            for (DSFieldSlotItem* item : m_constantView)
                layout.entries.push_back(entryOf(*item));
        }
        layout.oldLength = m_counts.constantDatabaseLength;
        layout.bitmapBytes = databaseBitmapBytes(m_constantView.size());
        m_counts.constantDatabaseLength += DSSavedRecordConverter::layOutAnew(layout);
    }
    if (has(kinds, SavedRecordKind::constantFormulas)) {
        auto& layout = converter->layoutOf(SavedRecordKind::constantFormulas);
        for (const auto& item : m_constantFormulas)
            layout.entries.push_back(entryOf(*item));
        layout.oldLength = m_counts.constantFormulaLength;
        layout.bitmapBytes = formulaBitmapBytes(m_counts.constantFormulas);
        m_counts.constantFormulaLength += DSSavedRecordConverter::layOutAnew(layout);
    }
    if (has(kinds, SavedRecordKind::recurringFormulas)) {
        auto& layout = converter->layoutOf(SavedRecordKind::recurringFormulas);
        for (const auto& item : m_recurringFormulas)
            layout.entries.push_back(entryOf(*item));
        layout.oldLength = m_counts.recurringFormulaLength;
        layout.bitmapBytes = formulaBitmapBytes(m_counts.recurringFormulas);
        m_counts.recurringFormulaLength += DSSavedRecordConverter::layOutAnew(layout) + 1;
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
