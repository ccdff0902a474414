// The performance information of a report: named lists of items (name, value, unit, note) that say what the record
// engine did. "Processing" tells what was pushed to the database server and how big the group tree grew; "Latest Report
// Changes" which changes of the report the last run had to react to.
//
// Built and filled on each request; the caller owns what it is given.
#pragma once

#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSTimingStatistics;
class RDReportDocument;

struct DSPerformanceItem
{
    std::wstring name;
    std::wstring value;
    std::wstring unit;
    std::wstring note;

    bool operator==(const DSPerformanceItem&) const = default;
};

class DSPerformanceCategory : public CSObject
{
public:
    explicit DSPerformanceCategory(std::wstring title) : m_title(std::move(title)) {}

    const std::wstring& getTitle() const { return m_title; }
    const std::vector<DSPerformanceItem>& items() const { return m_items; }

    /// Adds the category's items.
    virtual Status fill() = 0;

    /// A byte count as a value to show, and its unit: bytes up to 1024, whole kilobytes up to 1 MB, else megabytes.
    static std::uint32_t formatSize(std::uint32_t bytes, std::wstring& unit);

protected:
    void addItem(std::wstring name, std::wstring value, std::wstring unit = {}, std::wstring note = {});

private:
    std::wstring m_title;
    std::vector<DSPerformanceItem> m_items;
};

/// How much of a step the database server did.
enum class ServerShare { none, partial, all };

/// What a data source knows of its last run, for the "Processing" category. The data source fills it.
struct ProcessingFacts
{
    bool groupedOnServer = false; ///< The manager reads two or more ranges of levels.
    bool sortedOnServer = false;
    ServerShare selectionOnServer = ServerShare::none;
    bool needsTwoPasses = false;
    bool needsTotalPageCount = false;
    bool isSubreport = false; ///< The counts are then summed over all instances.
    std::uint64_t groupTreeNodes = 0;
    std::uint64_t summaryValues = 0;
    std::uint32_t savedGroupTreeSize = 0; ///< In bytes.
    bool spillsGroupTree = false;         ///< The tree goes to disk while it is built.
};

class DSProcessingCategory final : public DSPerformanceCategory
{
public:
    explicit DSProcessingCategory(const ProcessingFacts& facts);
    Status fill() override;

private:
    ProcessingFacts m_facts;
};

/// The kinds of report change, in the order in which the category lists them.
enum class LatestChange : std::uint8_t {
    recurringDatabaseFields,
    constantDatabaseFields,
    summaryFields,
    runningTotalFields,
    recordSelection,
    groupSelection,
    reportGroups,
    crossTabGroups,
    constantFormulas,
    recurringFormulas,
    printTimeFormulas,
    printTimeEvaluationOrder,
    topNGroupSorting,
    tableLinking,
    recordSortOrder,
    topNSelection,
    groupNameFormulas,
};
inline constexpr std::size_t latestChangeCount = 17;

class DSReportChangesCategory final : public DSPerformanceCategory
{
public:
    /// Which kinds changed, indexed by LatestChange.
    explicit DSReportChangesCategory(const std::vector<bool>& changed);
    Status fill() override;

private:
    std::vector<bool> m_changed;
};

} // namespace zentyr
