// How long a report document's work took: for each kind of work the longest, shortest and total time in milliseconds,
// and how often it ran. A DSTimingScope placed around the work records it. The designer's performance information
// reads the figures.
//
// One per report document, which owns it. One thread only.
#pragma once

#include "support/objects/CSObject.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace zentyr {

class RDReportDocument;
class SubreportRole;

/// The kinds of work that are timed. Two have no work that records into them, and keep their place.
enum class TimingCategory : std::uint32_t {
    loadingDocument = 0,
    unusedFirst = 1,
    generatingPages = 2,
    unusedSecond = 3,
    firstPass = 4,
    readingDatabase = 5,
    formattingSubreports = 6,
    formattingOlapGrids = 7,
    formattingCharts = 8,
};

class DSTimingStatistics final : public CSObject
{
public:
    static constexpr std::size_t categoryCount = 9;
    static constexpr std::uint32_t neverSampled = 0xFFFFFFFF;

    struct Figures
    {
        std::uint32_t longest = 0;
        std::uint32_t shortest = neverSampled;
        std::uint32_t total = 0;
        std::uint32_t count = 0;
    };

    explicit DSTimingStatistics(RDReportDocument& document) : m_document(document) {}

    /// `counted` also counts the sample as a run. A sample of a main document for one of its subreports goes into the
    /// subreport document's figures as well. Categories out of range are ignored.
    void addSample(TimingCategory category, std::uint32_t milliseconds, bool counted,
                   SubreportRole* subreport = nullptr);
    void resetCategory(TimingCategory category);
    /// 0 for a category out of range.
    std::uint32_t getCount(TimingCategory category) const;
    /// Takes back one run; the page formatter does so for a subreport that it formats in place.
    void decrementCount(TimingCategory category);
    /// All zero, with shortest at neverSampled, for a category out of range.
    Figures getFigures(TimingCategory category) const;

private:
    RDReportDocument& m_document;
    std::array<Figures, categoryCount> m_figures{};
};

/// Times the work done while it lives.
class DSTimingScope
{
public:
    DSTimingScope(DSTimingStatistics& statistics, TimingCategory category, bool resetFirst = false, bool counted = true,
                  SubreportRole* subreport = nullptr);
    ~DSTimingScope();
    DSTimingScope(const DSTimingScope&) = delete;
    DSTimingScope& operator=(const DSTimingScope&) = delete;
    /// Whether the sample counts as a run, when the work learns only as it goes that it will be done again.
    void setCounted(bool counted) { m_counted = counted; }

private:
    DSTimingStatistics& m_statistics;
    TimingCategory m_category;
    std::chrono::steady_clock::time_point m_start;
    bool m_counted;
    SubreportRole* m_subreport;
};

} // namespace zentyr
