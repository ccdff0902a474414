/*
 * Builds the lists of figures that describe how a report was processed. Each category passes its
 * title to the base class and keeps its own copy of the input, and fill() turns that copy into
 * rows of text loaded from string resources. Rows are appended and nothing here clears them, so a
 * second fill() on the same object would list everything twice. Byte counts pass through
 * formatSize(), which gives the number and its unit separately.
 */
#include "records/manager/DSPerformanceCategory.h"

#include "framework/ResourceStrings.h"
#include "records/manager/ManagerMessages.h"

#include <array>

namespace zentyr {

namespace {

constexpr std::uint32_t kilobyte = 1024;
constexpr std::uint32_t megabyte = 1024 * 1024;

std::wstring text(StringId id)
{
    return loadString(static_cast<unsigned>(id));
}

std::wstring yesOrNo(bool yes)
{
    return text(yes ? PerformanceText::yes : PerformanceText::no);
}

// Indexed by LatestChange: position is the only link between a kind and its name, so both lists
// must be changed together and in the same order.
constexpr std::array<StringId, latestChangeCount> changeNames = {
    PerformanceText::recurringDatabaseFields,
    PerformanceText::constantDatabaseFields,
    PerformanceText::summaryFields,
    PerformanceText::runningTotalFields,
    PerformanceText::recordSelection,
    PerformanceText::groupSelection,
    PerformanceText::reportGroups,
    PerformanceText::crossTabGroups,
    PerformanceText::constantFormulas,
    PerformanceText::recurringFormulas,
    PerformanceText::printTimeFormulas,
    PerformanceText::printTimeOrder,
    PerformanceText::topNGroupSorting,
    PerformanceText::tableLinking,
    PerformanceText::recordSortOrder,
    PerformanceText::topNSelection,
    PerformanceText::groupNameFormulas,
};

} // namespace

void DSPerformanceCategory::addItem(std::wstring name, std::wstring value, std::wstring unit, std::wstring note)
{
    m_items.push_back({std::move(name), std::move(value), std::move(unit), std::move(note)});
}

// Division drops the remainder, and each limit still belongs to the smaller unit: 0 and 1024 stay
// in bytes, 1025 gives 1 in kilobytes, 1048576 gives 1024 in kilobytes and 1048577 gives 1 in
// megabytes.
std::uint32_t DSPerformanceCategory::formatSize(std::uint32_t bytes, std::wstring& unit)
{
    if (bytes == 1) {
        unit = text(PerformanceText::byte);
        return bytes;
    }
    if (bytes <= kilobyte) {
        unit = text(PerformanceText::bytes);
        return bytes;
    }
    if (bytes <= megabyte) {
        unit = text(PerformanceText::kilobytes);
        return bytes / kilobyte;
    }
    unit = text(PerformanceText::megabytes);
    return bytes / megabyte;
}

DSProcessingCategory::DSProcessingCategory(const ProcessingFacts& facts)
    : DSPerformanceCategory(text(PerformanceText::processing)), m_facts(facts)
{}

Status DSProcessingCategory::fill()
{
    // Indexed by ServerShare, so the order has to stay none, partial, all.
    static constexpr std::array<StringId, 3> shares = {PerformanceText::no, PerformanceText::partial,
                                                       PerformanceText::yes};
    addItem(text(PerformanceText::groupingOnServer), yesOrNo(m_facts.groupedOnServer));
    addItem(text(PerformanceText::sortingOnServer), yesOrNo(m_facts.sortedOnServer));
    addItem(text(PerformanceText::selectionOnServer),
            text(shares[static_cast<std::size_t>(m_facts.selectionOnServer)]));
    addItem(text(PerformanceText::twoPasses), yesOrNo(m_facts.needsTwoPasses));
    addItem(text(PerformanceText::totalPageCount), yesOrNo(m_facts.needsTotalPageCount));

    // Shared by the two counts below; it stays empty unless the report is a subreport.
    const std::wstring note = m_facts.isSubreport ? text(PerformanceText::forAllInstances) : std::wstring();
    addItem(text(PerformanceText::nodesInGroupTree), std::to_wstring(m_facts.groupTreeNodes), {}, note);
    addItem(text(PerformanceText::summaryValues), std::to_wstring(m_facts.summaryValues), {}, note);

    std::wstring unit;
    const std::uint32_t size = formatSize(m_facts.savedGroupTreeSize, unit);
    addItem(text(PerformanceText::savedGroupTreeSize), std::to_wstring(size), std::move(unit));
    addItem(text(PerformanceText::groupTreeInProgress), yesOrNo(m_facts.spillsGroupTree));
    return Status::ok;
}

DSReportChangesCategory::DSReportChangesCategory(const std::vector<bool>& changed)
    : DSPerformanceCategory(text(PerformanceText::latestChanges)), m_changed(changed)
{
    // Pads a short list with false and cuts a long one, so that fill() can index each kind without
    // a bounds check.
    m_changed.resize(latestChangeCount);
}

Status DSReportChangesCategory::fill()
{
    for (std::size_t kind = 0; kind < latestChangeCount; ++kind)
        if (m_changed[kind])
            addItem(text(changeNames[kind]), text(PerformanceText::changed));
    return Status::ok;
}

} // namespace zentyr
