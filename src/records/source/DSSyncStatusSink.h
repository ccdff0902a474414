// DSSyncStatusSink keeps the text and two numbers of the work for the print and export job that owns it, and gives
// the host's message loop a turn after each update. The job reads `snapshot` under the sink's lock; the sink's own
// operations run on the host's thread.
#pragma once

#include "records/source/DSStatusSink.h"
#include <mutex>

#include <string>

namespace zentyr {

class RDReportDocument;

class DSSyncStatusSink final : public DSStatusSink
{
public:
    /// Without a document no message is pumped.
    explicit DSSyncStatusSink(const RDReportDocument* document);

    struct Snapshot
    {
        std::wstring text;
        std::uint32_t current = 0;
        std::uint32_t total = 0;
        bool active = true;
    };
    /// A copy taken under the lock.
    Snapshot snapshot() const;

    /// A data source clears it while it runs its whole first pass in one call.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    bool showProgress(std::uint32_t current, std::uint32_t total, std::uint32_t scale, std::uint16_t textId) override;
    void resetProgress() override;
    bool showGeneratingPage(std::uint32_t page) override;
    bool showFormattingPage(std::uint32_t page) override;
    bool showReadingRecords(std::uint32_t count, std::uint32_t total, bool converting, bool fromSavedRecords) override;
    bool showCountOf(std::uint32_t count, std::uint32_t total) override;
    bool setTotal(std::uint32_t total) override;
    bool setProgress(std::uint32_t current, std::uint32_t total) override;
    bool showRange(std::uint32_t first, std::uint32_t last) override;
    bool showCount(std::uint32_t count, std::uint32_t total) override;
    bool showCalculatingCrossTabSummaries() override;
    bool showBuildingCrossTabGrid() override;
    bool showFillingCrossTabGrid() override;
    bool showAdjustingCrossTabGrid() override;
    bool showSavingSubreportData(std::uint32_t index, std::uint32_t count) override;
    bool showPhase(Phase phase) override;
    bool showReadingOlapGridCells(std::uint32_t done, std::uint32_t total) override;

private:
    /// Sets the text and numbers under the lock, then pumps.
    bool update(std::wstring text, std::uint32_t current, std::uint32_t total);
    bool updateText(std::wstring text);
    bool updateNumbers(std::uint32_t current, std::uint32_t total);
    bool pump() const;

    const RDReportDocument* m_document;
    mutable std::mutex m_lock;
    std::wstring m_text;
    std::uint32_t m_current = 0;
    std::uint32_t m_total = 0;
    bool m_active = true;
};

} // namespace zentyr
