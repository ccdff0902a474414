// DSStatusSink hears how far the record engine and page generation have come: reading records, loading and saving
// saved data, building cross-tabs, generating pages. Every operation is an empty default, so that a sink shows only
// what it wants. Sinks count their references, so that a data source and a job can share one; all calls come on the
// host's thread.
//
//     RefPtr<DSStatusSink> sink(new DSSyncStatusSink(&document));
//     dataSource.startBackgroundProcessing(sink.get(), 0, false);
#pragma once

#include "support/objects/RefPtr.h"
#include "support/streams/CSStatusSink.h"

#include <cstdint>

namespace zentyr {

class DSStatusSink : public CSStatusSink
{
public:
    DSStatusSink() = default;
    DSStatusSink(const DSStatusSink&) = delete;
    DSStatusSink& operator=(const DSStatusSink&) = delete;
    ~DSStatusSink() override = default;

    void addRef() const { ++m_referenceCount; }
    /// The last release clears `holder`, when given, before the sink is destroyed.
    void release(DSStatusSink** holder = nullptr) const;
    std::uint16_t getRefCount() const { return m_referenceCount; }

    // What the sinks may show. The showing operations of a synchronous sink tell whether the work may go on; the
    // record engine does not ask.

    virtual void notifyIdle() {}
    /// `textId` 0 leaves the text. With a `scale`, `current` of `total` is shown as a part of `scale`.
    virtual bool showProgress(std::uint32_t /*current*/, std::uint32_t /*total*/, std::uint32_t /*scale*/,
                              std::uint16_t /*textId*/)
    {
        return true;
    }
    virtual void resetProgress() {}
    virtual bool showGeneratingPage(std::uint32_t /*page*/) { return true; }
    virtual bool showFormattingPage(std::uint32_t /*page*/) { return true; }
    /// `count` records of `total`, being converted from an older form or read from saved records.
    virtual bool showReadingRecords(std::uint32_t /*count*/, std::uint32_t /*total*/, bool /*converting*/,
                                    bool /*fromSavedRecords*/)
    {
        return true;
    }
    virtual bool showCountOf(std::uint32_t /*count*/, std::uint32_t /*total*/) { return true; }
    virtual bool setTotal(std::uint32_t /*total*/) { return true; }
    virtual bool setProgress(std::uint32_t /*current*/, std::uint32_t /*total*/) { return true; }
    virtual bool showRange(std::uint32_t /*first*/, std::uint32_t /*last*/) { return true; }
    virtual bool showCount(std::uint32_t /*count*/, std::uint32_t /*total*/) { return true; }
    virtual bool showCount2(std::uint32_t count, std::uint32_t total) { return showCount(count, total); }

    virtual bool showCalculatingCrossTabSummaries() { return true; }
    virtual bool showBuildingCrossTabGrid() { return true; }
    virtual bool showFillingCrossTabGrid() { return true; }
    virtual bool showAdjustingCrossTabGrid() { return true; }
    /// Subreport `index` of `count`.
    virtual bool showSavingSubreportData(std::uint32_t /*index*/, std::uint32_t /*count*/) { return true; }

    /// The phases of longer work that have only a text.
    enum class Phase : std::uint8_t {
        loadingOldSavedRecords,
        calculatingAdvancedChart,
        loadingSavedRecords,
        loadingFormulaRecords,
        loadingMemoFieldValues,
        loadingIndex,
        savingDataRecords,
        savingFormulaRecords,
        savingMemoValues,
        savingIndex,
        compressingSummaries,
        loadingSummaries,
        savingSummaries,
        determiningTotalPageCount,
        generatingGroupTree,
        searchingReport,
        accessingDatabase,
    };
    virtual bool showPhase(Phase /*phase*/) { return true; }
    bool showAccessingDatabase() { return showPhase(Phase::accessingDatabase); }

    virtual bool showReadingOlapGridCells(std::uint32_t /*done*/, std::uint32_t /*total*/) { return true; }
    virtual void notifyEnd() {}

private:
    mutable std::uint16_t m_referenceCount = 0;
};

} // namespace zentyr
