/*
 * Turns the calls of the running work into a text, a current and total number and an active flag,
 * which snapshot() hands out as one copy. The showing operations choose or format a text, and most
 * pass it to update(), updateText() or updateNumbers(). These store under m_lock, release it and
 * then call pump(), which lets the document handle messages while the work goes on. As pump()
 * returns true, no showing operation here ever tells the work to stop.
 */
#include "records/source/DSSyncStatusSink.h"

#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "records/source/SourceMessages.h"
#include "support/strings/StringTable.h"

#include <array>
#include <cmath>

namespace zentyr {
namespace {

using namespace DataSourceText;

/// The texts of the phases, in the order of DSStatusSink::Phase.
constexpr std::array phaseTexts{
    loadingOldSavedRecords, calculatingAdvancedChart,
    loadingSavedRecords,    loadingFormulaRecords,
    loadingMemoFieldValues, loadingIndex,
    savingDataRecords,      savingFormulaRecords,
    savingMemoValues,       savingIndex,
    compressingSummaries,   loadingSummaries,
    savingSummaries,        determiningTotalPageCount,
    generatingGroupTree,    searchingReport,
    accessingDatabase,
};
// The size check relies on accessingDatabase being the last phase. It finds a missing text but not
// two texts in the wrong order.
static_assert(phaseTexts.size() == static_cast<std::size_t>(DSStatusSink::Phase::accessingDatabase) + 1);

std::wstring text(StringId id)
{
    return loadString(id);
}

} // namespace

DSSyncStatusSink::DSSyncStatusSink(const RDReportDocument* document) : m_document(document) {}

DSSyncStatusSink::Snapshot DSSyncStatusSink::snapshot() const
{
    const std::lock_guard lock(m_lock);
    return {m_text, m_current, m_total, m_active};
}

void DSSyncStatusSink::setActive(bool active)
{
    const std::lock_guard lock(m_lock);
    m_active = active;
}

// Called with m_lock free, so that a message handler on this thread can take a snapshot during the
// pumping. Without a document nothing is pumped.
bool DSSyncStatusSink::pump() const
{
    if (m_document)
        m_document->pumpMessagesOnce();
    return true;
}

// Text and numbers change under one lock, so a snapshot never pairs the new text with the old
// numbers.
bool DSSyncStatusSink::update(std::wstring newText, std::uint32_t current, std::uint32_t total)
{
    {
        const std::lock_guard lock(m_lock);
        m_text = std::move(newText);
        m_current = current;
        m_total = total;
    }
    return pump();
}

bool DSSyncStatusSink::updateText(std::wstring newText)
{
    {
        const std::lock_guard lock(m_lock);
        m_text = std::move(newText);
    }
    return pump();
}

bool DSSyncStatusSink::updateNumbers(std::uint32_t current, std::uint32_t total)
{
    {
        const std::lock_guard lock(m_lock);
        m_current = current;
        m_total = total;
    }
    return pump();
}

bool DSSyncStatusSink::showProgress(std::uint32_t current, std::uint32_t total, std::uint32_t scale,
                                    std::uint16_t textId)
{
    if (textId != 0) {
        const std::lock_guard lock(m_lock);
        m_text = loadString(textId);
    }
    // With neither total nor scale there is nothing to measure: the numbers stay, and only the
    // text may have changed.
    if (total == 0 && scale == 0)
        return pump();
    if (current > total) {
        // Past the expected end: keep the bar a little short of full.
        total = current + current / 10;
    } else if (scale != 0) {
        // 30 of 200 with scale 50 gives 7.5, cut to 7, and is shown as 7 of 50.
        const double part = std::trunc(static_cast<double>(current) / total * scale);
        current = static_cast<std::uint32_t>(std::min(part, static_cast<double>(scale)));
        total = scale;
    }
    return updateNumbers(current, total);
}

// Also makes the sink active again, and does not pump.
void DSSyncStatusSink::resetProgress()
{
    const std::lock_guard lock(m_lock);
    m_text.clear();
    m_current = m_total = 0;
    m_active = true;
}

bool DSSyncStatusSink::showGeneratingPage(std::uint32_t page)
{
    return updateText(formatMessageText(generatingPage, page));
}

bool DSSyncStatusSink::showFormattingPage(std::uint32_t page)
{
    return updateText(formatMessageText(formattingPage, page));
}

bool DSSyncStatusSink::showReadingRecords(std::uint32_t count, std::uint32_t total, bool converting,
                                          bool fromSavedRecords)
{
    // Converting takes precedence when both flags are set.
    const StringId id = converting ? convertingRecords : fromSavedRecords ? readingSavedRecords : readingRecords;
    return update(text(id), count, total);
}

// Changes the text alone; the stored numbers stay as they were.
bool DSSyncStatusSink::showCountOf(std::uint32_t count, std::uint32_t total)
{
    return updateText(formatMessageText(countOf, count, total));
}

bool DSSyncStatusSink::setTotal(std::uint32_t total)
{
    {
        const std::lock_guard lock(m_lock);
        m_total = total;
    }
    return pump();
}

bool DSSyncStatusSink::setProgress(std::uint32_t current, std::uint32_t total)
{
    // A total of 0 keeps the numbers last shown.
    if (total == 0)
        return pump();
    return updateNumbers(current, total);
}

bool DSSyncStatusSink::showRange(std::uint32_t first, std::uint32_t last)
{
    return updateText(formatMessageText(range, first, last));
}

bool DSSyncStatusSink::showCount(std::uint32_t count, std::uint32_t total)
{
    return update(std::to_wstring(count) + text(of) + std::to_wstring(total), count, total);
}

bool DSSyncStatusSink::showCalculatingCrossTabSummaries()
{
    return updateText(text(calculatingCrossTabSummaries));
}

bool DSSyncStatusSink::showBuildingCrossTabGrid()
{
    return updateText(text(buildingCrossTabGrid));
}

bool DSSyncStatusSink::showFillingCrossTabGrid()
{
    return updateText(text(fillingCrossTabGrid));
}

bool DSSyncStatusSink::showAdjustingCrossTabGrid()
{
    return updateText(text(adjustingCrossTabGrid));
}

bool DSSyncStatusSink::showSavingSubreportData(std::uint32_t index, std::uint32_t count)
{
    // An index past the count holds the bar one short of full, while the text keeps the index
    // given: 6 of 5 is stored as 4 of 5.
    const std::uint32_t current = index > count && count > 0 ? count - 1 : index;
    return update(formatMessageText(savingSubreportData, index, count), current, count);
}

bool DSSyncStatusSink::showPhase(Phase phase)
{
    return updateText(text(phaseTexts[static_cast<std::size_t>(phase)]));
}

bool DSSyncStatusSink::showReadingOlapGridCells(std::uint32_t done, std::uint32_t total)
{
    // No percentage can be given here, so the text stays and only the numbers change.
    if (total == 0 || done > total)
        return updateNumbers(done, total);
    // Widened before multiplying, as done * 100 would overflow 32 bits from 42,949,673 cells on.
    // 50,000,000 of 80,000,000 gives 62, rounded down.
    const auto percent = static_cast<std::uint32_t>(std::uint64_t{done} * 100 / total);
    return update(formatMessageText(readingOlapGridCells, percent), done, total);
}

} // namespace zentyr
