/*
 * Turns a tree of totalled groups into a chart's grid: the groups at one depth below the placement
 * become categories, and either the summaries or the groups at a second depth become series.
 * `fillFromGroups` reads the given totaller at depths worked out from the report's groups.
 * `fillFromOwnConditions` first totals the placement's records again in a totaller of its own,
 * then runs the same fill on that. `descendantAt` and `findDescendantByValue` walk the tree in the
 * order in which the fill collects its categories, so an index or a text leads back to a group.
 */
#include "totals/charts/GroupChartValues.h"

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "fields/values/DSCachedDataValue.h"
#include "grids/ValueGridFiller.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "totals/charts/ChartHighlighting.h"
#include "totals/charts/DSDetailValueGridTotaller.h"
#include "totals/totallers/DSTotaller.h"
#include "totals/totallers/DSTotallerInfo.h"
#include "totals/charts/ChartFormulas.h"
#include "totals/totallers/TotallerDataSource.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zentyr {

namespace {

/// No chart shows more groups than a heading index counts.
constexpr std::uint32_t categoryLimit = 65535;

std::uint16_t placementLevel(const RDValueGridDefinitionBase& definition)
{
    // Without the clamp a level of -1 would become 65535 in the cast.
    return static_cast<std::uint16_t>(std::max<std::int16_t>(definition.getLevel(), 0));
}

// One object serves one fill, because `m_lastHighlightedSeries` is not reset between fills. It
// holds references to the totaller and the definition, which must outlive it.
class GroupChartFill
{
public:
    /// The groups of the first condition lie `depths[0]` levels below the group of `level`, those of the second
    /// `depths[1]` levels below them.
    GroupChartFill(DSTotallerBase& totaller, const RDStandardValueGridDefinition& definition, std::uint16_t level,
                   DSGridValueBase& target, std::array<std::uint16_t, 2> depths = {1, 1})
        : m_totaller(totaller),
          m_definition(definition),
          m_level(level),
          m_depths(depths),
          m_filler(target),
          m_highlighting(target)
    {}

    Status fill(std::uint32_t recordNumber)
    {
        const std::size_t conditions = m_definition.getConditionCount();
        // This return comes before the clearing, so the target stays as it was. With no condition
        // but with the summaries as groups, the fill goes on, and the groups below the placement
        // follow the category in front.
        if (conditions == 0 && !m_definition.getSummariesAsGroups())
            return Status::ok;
        // Done before the lookup, so that headings and colours are cleared even when no placement
        // is found.
        m_filler.grid().clearHeadingValues();
        m_filler.grid().clearColours();
        GroupAccessorPtr placement;
        RETURN_IF_ERROR(m_totaller.getGroupAccessor(m_level, recordNumber, placement, GroupLookup::plain));
        if (!placement)
            return Status::ok;
        if (m_definition.getSummariesAsGroups())
            RETURN_IF_ERROR(fillSummariesAsGroups(*placement));
        std::vector<GroupAccessorPtr> groups;
        RETURN_IF_ERROR(collectGroups(*placement, m_depths[0], groups));
        for (GroupAccessorPtr& child : groups) {
            std::int32_t category = 0;
            // With two conditions the colours go to the series instead, in `fillSecondCondition`,
            // so a category is highlighted only when there is exactly one.
            RETURN_IF_ERROR(addGroup(*child, 0, true, category, conditions == 1));
            // Under two conditions a group without children comes here as well: its own results
            // are put in series 0, 1 and so on, one for each summary.
            if (conditions < 2 || !child->hasChildren()) {
                // Gives the grid a first series even when the definition has no summaries and the
                // loop below does not run.
                RETURN_IF_ERROR(m_filler.ensureSeries(0));
                for (std::size_t s = 0; s < m_definition.getSummaryCount(); ++s) {
                    // A missing summary gets an empty name here; `putResult` is what reports it.
                    const std::wstring name = summary(s) ? summary(s)->getDisplayName() : std::wstring();
                    // The names are needed once, so only the first category sets them. If the
                    // placement's own results took category 0, `fillSummariesAsGroups` has named
                    // the series already.
                    if (category == 0)
                        RETURN_IF_ERROR(m_filler.ensureSeries(static_cast<std::int32_t>(s), &name));
                    // Here a summary is a series and the value index stays 0: with three
                    // summaries, category 4 fills series 0, 1 and 2. In `fillSecondCondition` the
                    // series is a group, so the three results become values 0, 1 and 2 of that one
                    // series.
                    RETURN_IF_ERROR(putResult(*child, s, static_cast<std::int32_t>(s), category, 0));
                }
                continue;
            }
            RETURN_IF_ERROR(fillSecondCondition(*child, category));
        }
        return Status::ok;
    }

private:
    RDFieldDefinition* summary(std::size_t index) const { return m_definition.getSummaryField(index); }

    /// The placement's own results, in one category in front.
    Status fillSummariesAsGroups(DSGroupAccessor& placement)
    {
        std::int32_t category = 0;
        // The category has neither a key nor a heading text, since it stands for the placement as
        // a whole.
        RETURN_IF_ERROR(m_filler.appendCategory(nullptr, std::wstring(), category));
        for (std::size_t s = 0; s < m_definition.getSummaryCount(); ++s) {
            const std::wstring name = summary(s) ? summary(s)->getDisplayName() : std::wstring();
            RETURN_IF_ERROR(m_filler.ensureSeries(static_cast<std::int32_t>(s), &name));
            RETURN_IF_ERROR(putResult(placement, s, static_cast<std::int32_t>(s), category, 0));
        }
        return Status::ok;
    }

    /// The groups `depth` levels below `group`, in order, as many as a heading index counts.
    static Status collectGroups(DSGroupAccessor& group, std::uint16_t depth, std::vector<GroupAccessorPtr>& groups)
    {
        const std::uint32_t count = group.getChildCount();
        // `groups` is shared by the whole recursion, so the limit holds for the total and not for
        // each parent.
        for (std::uint32_t i = 0; i < count && groups.size() < categoryLimit; ++i) {
            GroupAccessorPtr child;
            RETURN_IF_ERROR(group.getChild(i, child));
            if (!child)
                continue;
            // Only the groups at the full depth are kept. With depth 2 and two children that have
            // 3 and 2 children, the result is five groups: the three of the first, then the two of
            // the second.
            if (depth > 1)
                RETURN_IF_ERROR(collectGroups(*child, static_cast<std::uint16_t>(depth - 1), groups));
            else
                groups.push_back(std::move(child));
        }
        return Status::ok;
    }

    // Series are shared between categories by value and numbered in the order they are first met.
    // If the first category holds X and Y and the second Y and Z, then X is series 0, Y is 1 and Z
    // is 2; the second category sets nothing for X.
    Status fillSecondCondition(DSGroupAccessor& group, std::int32_t category)
    {
        std::vector<GroupAccessorPtr> groups;
        RETURN_IF_ERROR(collectGroups(group, m_depths[1], groups));
        for (GroupAccessorPtr& child : groups) {
            std::int32_t series = 0;
            RETURN_IF_ERROR(addGroup(*child, 1, false, series, true));
            for (std::size_t s = 0; s < m_definition.getSummaryCount(); ++s)
                RETURN_IF_ERROR(putResult(*child, s, series, category, static_cast<std::int32_t>(s)));
        }
        return Status::ok;
    }

    /// The group's name and value, as a new category or as the series of an equal value; `highlight` colours it as
    /// the chart's items say (a series only the first time it is met).
    Status addGroup(DSGroupAccessor& group, std::size_t condition, bool asCategory, std::int32_t& index, bool highlight)
    {
        std::wstring text;
        ValueBytes value;
        RETURN_IF_ERROR(m_totaller.getAccessorGroupValue(text, value, group));
        RDFieldDefinition* field = m_definition.getConditionField(condition);
        RefPtr<DSFieldDataValue> key;
        // A null value, or a condition without a field, leaves the key null, and the heading then
        // rests on the text alone.
        if (field && !value.isNull())
            key = makeRef<DSCachedDataValue>(field, value.get());
        if (asCategory) {
            RETURN_IF_ERROR(m_filler.appendCategory(key, text, index));
            if (highlight && m_highlighting.enabled())
                RETURN_IF_ERROR(highlightCategory(group, field, value.get(), index));
            return Status::ok;
        }
        bool added = false;
        RETURN_IF_ERROR(m_filler.findOrAddSeries(key, text, index, added));
        // A new series gets an index above the earlier ones, so one number is enough to remember
        // which have been asked about. After series 0 and 1, meeting 1 again fails the test and 2
        // passes it.
        if (highlight && m_highlighting.enabled() && index > m_lastHighlightedSeries) {
            m_highlighting.colour(m_filler.grid(), index, false, {{field, value.get()}});
            m_lastHighlightedSeries = index;
        }
        return Status::ok;
    }

    /// By the group's value, else, for a chart of one summary, by the group's result of it.
    Status highlightCategory(DSGroupAccessor& group, const RDFieldDefinition* field, const void* value,
                             std::int32_t category)
    {
        ChartHighlighting::Candidate result;
        // With several summaries no single result could speak for the category, so `result` stays
        // empty and only the group's value is asked about.
        if (m_definition.getSummaryCount() == 1 && summary(0)) {
            const void* bytes = nullptr;
            RETURN_IF_ERROR(group.getSummaryResult(*summary(0), bytes));
            result = {summary(0), bytes};
        }
        m_highlighting.colour(m_filler.grid(), category, true, {{field, value}, result});
        return Status::ok;
    }

    Status putResult(DSGroupAccessor& group, std::size_t summaryIndex, std::int32_t series, std::int32_t category,
                     std::int32_t value)
    {
        RDFieldDefinition* field = summary(summaryIndex);
        // Stops the whole fill; what was written before stays in the grid.
        if (!field)
            return reportError(Status::notSupported);
        const void* bytes = nullptr;
        RETURN_IF_ERROR(group.getSummaryResult(*field, bytes));
        return m_filler.setValue(series, category, value, bytes, field->getValueType());
    }

    DSTotallerBase& m_totaller;
    const RDStandardValueGridDefinition& m_definition;
    std::uint16_t m_level;
    std::array<std::uint16_t, 2> m_depths;
    ValueGridFiller m_filler;
    ChartHighlighting m_highlighting;
    std::int32_t m_lastHighlightedSeries = -1;
};

} // namespace

GroupChartDepths groupChartDepths(const RDGroupValueGridDefinition& definition)
{
    // A condition is the report's group on its field, which may lie deeper than the next level: a map of the states
    // in the report's header of a report grouped by country and then by state takes every country's states. A file
    // keeps only the number of the conditions, which are then the groups next inside the placement; the groups that
    // hold the results are those of the summaries' level all the same.
    const std::uint16_t level = placementLevel(definition);
    // One level down is the fallback for each condition, and the answer when there are no
    // conditions.
    GroupChartDepths depths{1, 1};
    const std::size_t conditions = std::min<std::size_t>(definition.getConditionCount(), depths.size());
    // The absolute level reached so far. Each depth is relative to it, so the second condition
    // counts from the groups of the first.
    std::uint16_t above = level;
    const RDReportDefinition* report = definition.getReportDefinition();
    // Without a report the list is empty, no field is found, and each condition takes the next
    // level.
    const std::vector<RDGroupAreaPair*> groups = report ? report->getGroupAreaPairs() : std::vector<RDGroupAreaPair*>();
    for (std::size_t c = 0; c < conditions; ++c) {
        const RDFieldDefinition* field = definition.getConditionField(c);
        const auto found = std::ranges::find_if(groups, [&](const RDGroupAreaPair* group) {
            return field && group->getGroupOptions().getConditionField() == field;
        });
        // Levels count from 1 for the outermost group, hence the added 1; level 0 lies above all
        // groups.
        const auto groupLevel = static_cast<std::uint16_t>(found - groups.begin() + 1);
        // With report groups A, B and C, a placement at level 0 and conditions on A and C, A gives
        // 1 - 0 = 1 and C gives 3 - 1 = 2. A field that is not found, or whose group is not below
        // `above`, falls back to 1, which also keeps the subtraction from going negative.
        depths[c] = static_cast<std::uint16_t>(found == groups.end() || groupLevel <= above ? 1 : groupLevel - above);
        above = static_cast<std::uint16_t>(above + depths[c]);
    }
    int summaryLevel = 0;
    for (std::size_t s = 0; s < definition.getSummaryCount(); ++s)
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition.getSummaryField(s)))
            summaryLevel = std::max(summaryLevel, summary->getGroupLevel());
    // Only the last condition is moved down. With one condition at level 1 and a summary of level
    // 2, its depth becomes 1 + 2 - 1 = 2, so the groups of level 2 are the ones read. A summary
    // level deeper than the report has groups is ignored.
    if (conditions > 0 && summaryLevel > above && static_cast<std::size_t>(summaryLevel) <= groups.size())
        depths[conditions - 1] = static_cast<std::uint16_t>(depths[conditions - 1] + summaryLevel - above);
    return depths;
}

Status fillFromGroups(DSTotallerBase& totaller, const RDGroupValueGridDefinition& definition,
                      std::uint32_t recordNumber, DSGridValueBase& target)
{
    return GroupChartFill(totaller, definition, placementLevel(definition), target, groupChartDepths(definition))
        .fill(recordNumber);
}

namespace {

/// Walks the groups `depth` levels below `group` in the order of a chart's categories, until `visit` sets `stopped`.
template <class Visit>
Status walkDescendants(DSGroupAccessor& group, std::uint16_t depth, Visit&& visit, bool& stopped)
{
    const std::uint32_t count = group.getChildCount();
    // `stopped` is one flag for the whole recursion, so setting it in the innermost call also ends
    // the loops of the callers.
    for (std::uint32_t i = 0; i < count && !stopped; ++i) {
        GroupAccessorPtr child;
        RETURN_IF_ERROR(group.getChild(i, child));
        if (!child)
            continue;
        if (depth > 1)
            RETURN_IF_ERROR(walkDescendants(*child, static_cast<std::uint16_t>(depth - 1), visit, stopped));
        else
            RETURN_IF_ERROR(visit(child, stopped));
    }
    return Status::ok;
}

} // namespace

Status descendantAt(DSGroupAccessor& group, std::uint16_t depth, std::uint32_t index, GroupAccessorPtr& found)
{
    // Reset first, so that an index past the last group leaves null with an ok status.
    found.reset();
    std::uint32_t seen = 0;
    bool stopped = false;
    return walkDescendants(
        group, depth,
        [&](GroupAccessorPtr& child, bool& stop) {
            // The count runs on across parents: with depth 2 and parents of two and three
            // children, index 2 is the first child of the second parent.
            if (seen++ == index) {
                found = std::move(child);
                stop = true;
            }
            return Status::ok;
        },
        stopped);
}

Status findDescendantByValue(DSGroupAccessor& group, std::uint16_t depth, std::wstring_view text,
                             GroupAccessorPtr& found)
{
    found.reset();
    // The children of `group` itself are searched, so no walk is needed.
    if (depth <= 1)
        return findChildByValue(group, text, found);
    bool stopped = false;
    // The walk stops one level short, at the parents, and each is asked for a child of that text.
    // Where two parents have such a child, the one under the earlier parent is found.
    return walkDescendants(
        group, static_cast<std::uint16_t>(depth - 1),
        [&](GroupAccessorPtr& parent, bool& stop) {
            RETURN_IF_ERROR(findChildByValue(*parent, text, found));
            stop = found != nullptr;
            return Status::ok;
        },
        stopped);
}

Status fillFromOwnConditions(DSTotallerBase& totaller, const RDDetailValueGridDefinition& definition,
                             std::uint32_t recordNumber, DSGridValueBase& target)
{
    TotallerDataSource* source = totaller.getDataSource();
    if (!source)
        return reportError(Status::notSupported);
    GroupAccessorPtr placement;
    RETURN_IF_ERROR(totaller.getGroupAccessor(placementLevel(definition), recordNumber, placement, GroupLookup::plain));
    // Nothing has been written at this point, so the target is left as it was.
    if (!placement)
        return Status::ok;
    TotallerLayout layout;
    // Taken from the report's totaller, so that both totallings compare strings by the same
    // setting.
    layout.strings = totaller.getInfo().getStringComparison();
    RefPtr<DSTotallerInfo> info;
    RETURN_IF_ERROR(DSTotallerInfo::buildForOwnConditions(info, definition, layout));
    // The placement's records, in report order, totalled by the chart's conditions alone.
    DSDetailValueGridTotaller own(info, {.dataSource = source}, definition);
    RETURN_IF_ERROR(own.init());
    const std::vector<RDFormulaFieldDefinitionBase*> formulas = formulasOfRecords(definition, target);
    const std::uint32_t first = placement->getFirstRecordNumber();
    const std::uint32_t count = placement->getRecordCount();
    for (std::uint32_t k = 0; k < count; ++k) {
        RecordGroupInfo where;
        // The numbers follow report order, while the source reads by its own positions, so each
        // has to be mapped. A placement that starts at 10 with three records maps 10, 11 and 12.
        RETURN_IF_ERROR(totaller.mapRecordNumber(first + k, where));
        if (where.atEnd)
            break;
        TotallerRecord* record = nullptr;
        RETURN_IF_ERROR(source->readRecordAt(where.position, record));
        // Unlike the end of the data above, a record that cannot be read is an error, as the
        // totals would lack it.
        if (!record)
            return reportError(Status::notSupported);
        // Must come before the record is added, since `addRecordAt` is given the record with its
        // formulas already worked out.
        RETURN_IF_ERROR(source->evaluateFormulas(formulas, *record));
        RETURN_IF_ERROR(own.addRecordAt(*record, where.position));
    }
    // Closes the totalling after the last record and before the fill below reads the groups.
    RETURN_IF_ERROR(own.finishTotalling(nullptr));
    // The level and record number of the report mean nothing in this totaller. Its level 0 holds
    // all the records it was fed, and with just the chart's conditions as groups the default
    // depths of 1 and 1 fit.
    return GroupChartFill(own, definition, 0, target).fill(0);
}

} // namespace zentyr
