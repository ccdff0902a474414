/*
 * Describes, level by level, what a totaller has to compute: level 0 is the report, and levels
 * from 1 up are its groups from the outside in. Each level decides for its summaries whether they
 * are fed from records, the server, a deeper level or nothing, and files their indices
 * accordingly. Levels are built outermost first, because a percentage summary adds a copy of
 * itself to the outer level it is a share of. Roll-up levels and percentage limits are derived
 * once all levels exist.
 */
#include "totals/totallers/DSTotallerInfo.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/errors/ErrorChain.h"
#include "model/groups/RDGroupAreaPair.h"
#include "fields/RDFormulaFieldDefinition.h"

#include <algorithm>

namespace zentyr {

namespace {

ValueType typeOf(const RDFieldDefinition* field)
{
    return field ? field->getValueType() : ValueType::unknown;
}

/// The level whose total a percentage summary is a share of.
std::uint16_t baseLevelOf(const RDSummaryFieldDefinitionBase& summary)
{
    // A negative percentage level counts as the report: -1 gives 0, while 2 stays 2.
    return static_cast<std::uint16_t>(std::max<int>(summary.getPercentageLevel(), 0));
}

} // namespace

// Levels

DSSubtotalInfo::DSSubtotalInfo(const DSTotallerInfo& totallerInfo) : m_totallerInfo(&totallerInfo) {}

std::span<const std::uint32_t> DSSubtotalInfo::getLevelFedSummaries(std::uint16_t level) const
{
    if (level >= m_levelFed.size())
        return {};
    return m_levelFed[level];
}

Status DSSubtotalInfo::build(const TotallerLayout& layout, const TotallerBuildOptions& options)
{
    const std::uint16_t level = getLevel();
    if (level < layout.levelSummaries.size())
        for (RDSummaryFieldDefinitionBase* summary : layout.levelSummaries[level])
            RETURN_IF_ERROR(describeSummary(layout, options, *summary));
    // The index lists need the source kinds that describeSummary has just set. The bases gathered
    // next cover the summaries present now; copies that deeper levels add later do not pass
    // through this loop.
    buildIndexLists(layout.getGroupCount());
    for (const RefPtr<DSSummaryInfo>& info : *m_summaries)
        if (info->needsPercentageBase()) {
            if (!m_percentageBases)
                m_percentageBases = DSSummaryInfoList::create();
            m_percentageBases->add(info);
        }
    return Status::ok;
}

// Chooses where the summary's values come from. Levels outside firstTotalledLevel get none, and
// without merging the others read records. With merging, an outer level prefers a matching summary
// further in, so that it gathers finished totals; the innermost level has nothing deeper and takes
// records or the server's values. A sum at level 1 that is matched at level 3 is thus fed from
// level 3.
Status DSSubtotalInfo::describeSummary(const TotallerLayout& layout, const TotallerBuildOptions& options,
                                       RDSummaryFieldDefinitionBase& summary)
{
    RefPtr<DSSummaryInfo> info = DSSummaryInfo::create(summary, layout.strings);
    m_summaries->add(info);

    const std::uint16_t level = getLevel();
    const std::uint16_t innermost = layout.getGroupCount();
    if (level < options.firstTotalledLevel) {
        info->setSourceKind(SummarySourceKind::none);
    } else if (!options.mergeFromDeeperLevels) {
        info->setSourceKind(SummarySourceKind::records);
    } else if (level != innermost) {
        std::uint16_t deeper = 0;
        std::uint16_t index = 0;
        if (RDSummaryFieldDefinitionBase* source = layout.findDeeperMatchingSummary(level, summary, deeper, index)) {
            info->setSourceSummary(source, deeper, index);
            info->setSourceKind(SummarySourceKind::deeperLevel);
        } else if (options.serverSummarized) {
            // The server computes this summary for each innermost group as well (the query asks for it), and the
            // level gathers those values; any other summary cannot be had from server-grouped records.
            if (!gathersInnerGroupValues(summary.getOperation()))
                return reportError(Status::notSupported);
            info->setSourceSummary(&summary, level, 0);
            info->setSourceKind(SummarySourceKind::server);
        } else {
            info->setSourceKind(SummarySourceKind::records);
        }
    } else if (options.serverSummarized) {
        info->setSourceSummary(&summary, level, 0);
        info->setSourceKind(SummarySourceKind::server);
    } else {
        info->setSourceKind(SummarySourceKind::records);
    }

    // The base level needs a copy only if it lies further out. A percentage of level 1 placed at
    // level 3 adds one to level 1; placed at level 1 it adds none.
    if (summary.isPercentageFlagSet() && level > baseLevelOf(summary))
        return addPercentageBaseCopy(layout, options, *info, summary);
    return Status::ok;
}

// Puts a copy of the summary into the base level, so that the total which the share refers to is
// kept there. Levels are built from the outside in, so the base level's index lists are finished
// by now and the copy's index has to be appended to them here.
Status DSSubtotalInfo::addPercentageBaseCopy(const TotallerLayout& layout, const TotallerBuildOptions& options,
                                             const DSSummaryInfo& info, RDSummaryFieldDefinitionBase& summary)
{
    const std::uint16_t baseLevel = baseLevelOf(summary);
    auto* base = const_cast<DSSubtotalInfo*>(m_totallerInfo->getSubtotalInfo(baseLevel));
    if (!base)
        return Status::ok;
    RefPtr<DSSummaryInfo> copy = info.clone();
    if (!copy)
        return Status::memoryFull;
    copy->setPercentageBaseCopy(true);
    const auto index = static_cast<std::uint32_t>(base->m_summaries->add(copy));
    if (!options.mergeFromDeeperLevels) {
        copy->setSourceKind(SummarySourceKind::records);
        base->m_recordFed.push_back(index);
        return Status::ok;
    }
    // The search runs from just inside the base to the summary's own level and stops at the first
    // match. With base 0 and own level 3 it tries 1, 2 and 3, so a match at 2 wins over one at 3.
    for (std::uint16_t level = baseLevel + 1; level <= getLevel(); ++level) {
        std::uint16_t sourceIndex = 0;
        if (RDSummaryFieldDefinitionBase* source = layout.findMatchingSummary(level, summary, sourceIndex)) {
            copy->setSourceSummary(source, level, sourceIndex);
            copy->setSourceKind(SummarySourceKind::deeperLevel);
            if (base->m_levelFed.size() <= level)
                base->m_levelFed.resize(level + 1u);
            base->m_levelFed[level].push_back(index);
            return Status::ok;
        }
    }
    // Without a match the copy stays in the list, but nothing feeds it.
    copy->setSourceKind(SummarySourceKind::none);
    return Status::ok;
}

// Sorts the positions of the summaries by what feeds them. With three summaries fed by records, by
// level 2 and by the server, m_recordFed becomes 0, 2 and m_levelFed[2] becomes 1.
void DSSubtotalInfo::buildIndexLists(std::uint16_t levelCount)
{
    m_recordFed.clear();
    m_levelFed.assign(levelCount + 1u, {});
    for (std::size_t i = 0; i < m_summaries->size(); ++i) {
        const DSSummaryInfo& info = (*m_summaries)[i];
        switch (info.getSourceKind()) {
        case SummarySourceKind::records:
        case SummarySourceKind::server: m_recordFed.push_back(static_cast<std::uint32_t>(i)); break;
        case SummarySourceKind::deeperLevel:
            if (info.getSourceLevel() <= levelCount)
                m_levelFed[info.getSourceLevel()].push_back(static_cast<std::uint32_t>(i));
            break;
        case SummarySourceKind::none: break;
        }
    }
}

DSGroupSubtotalInfo::DSGroupSubtotalInfo(const DSTotallerInfo& totallerInfo, std::uint16_t level)
    : DSSubtotalInfo(totallerInfo), m_level(level)
{}

// The two fields must differ: if the id were also the parent's id, each group would name itself as
// its parent.
bool DSGroupSubtotalInfo::buildsHierarchy() const
{
    const RDFieldDefinition* parent = getHierarchyParentField();
    const RDFieldDefinition* id = getHierarchyIdField();
    return isHierarchical() && parent && id && parent != id;
}

std::wstring DSGroupSubtotalInfo::getOthersName() const
{
    const std::wstring& name = m_options.getTopNOthersName();
    return name.empty() ? L"Others" : name;
}

Status DSGroupSubtotalInfo::buildGroup(const TotallerLayout& layout, const TotallerBuildOptions& options)
{
    // The options come first: building the summaries asks whether the level is hierarchical.
    m_areaPair = m_level < layout.groups.size() ? layout.groups[m_level] : nullptr;
    // A group area takes precedence over a condition at the same level; a level with neither keeps
    // its default options.
    if (m_areaPair)
        takeGroupOptions(m_areaPair->getGroupOptions(), layout.strings);
    else if (m_level < layout.conditions.size() && layout.conditions[m_level])
        takeGroupOptions(*layout.conditions[m_level], layout.strings);
    return build(layout, options);
}

RDFieldDefinition* DSGroupSubtotalInfo::getSpecifiedOrderField() const
{
    return m_options.getOrderFormula();
}

// With a specified order the order formula takes the place of the condition field. If the others
// keep their own groups, the condition field becomes the second key; discarding them is considered
// only if they do not. In any other order there is no second field. The members are reset first
// because the branches set only what they need.
void DSGroupSubtotalInfo::takeGroupOptions(const RDGroupOptions& options, const StringComparison& strings)
{
    m_options = options;
    m_conditionField.reset();
    m_secondField.reset();
    m_discardOthers = false;
    m_othersKeepOwnGroups = false;
    if (options.getSortDirection() != SortDirection::specified) {
        m_conditionField.set(options.getConditionField());
    } else {
        m_conditionField.set(options.getOrderFormula());
        if (options.keepsOthersInOwnGroups()) {
            m_othersKeepOwnGroups = true;
            m_secondField.set(options.getConditionField());
        } else if (options.discardsOthers()) {
            m_discardOthers = true;
        }
    }
    m_conditionType = typeOf(m_conditionField.get());
    m_secondType = typeOf(m_secondField.get());

    const bool descending = options.getSortDirection() == SortDirection::descending;
    const bool specified = options.getSortDirection() == SortDirection::specified;
    // A specified order numbers its named groups in list order; the condition belongs to the own values.
    m_order = {.condition = specified ? exactCondition(m_conditionType) : options.getGroupCondition(),
               .descending = descending,
               .strings = strings};
    m_secondOrder = {.condition = options.getGroupCondition(), .strings = strings};

    // Top N wins over the percentage: with a top N of 5 the percentage is stored as 0, and it is
    // taken over only when the top N is below 1.
    m_topN = static_cast<std::int16_t>(options.getTopN());
    m_percentage = m_topN < 1 ? options.getPercentage() : 0;
}

// The description

Status DSTotallerInfo::build(RefPtr<DSTotallerInfo>& info, const TotallerLayout& layout,
                             const TotallerBuildOptions& options)
{
    // The description is made aside and handed over last, so a failed build leaves info null.
    info = nullptr;
    RefPtr<DSTotallerInfo> made(new DSTotallerInfo);
    made->m_options = options;
    made->m_strings = layout.strings;
    made->m_hasPercentageSummary = layout.hasPercentageSummary;
    RETURN_IF_ERROR(made->buildLevels(layout));
    made->fileCrossTabs(layout);
    info = std::move(made);
    return Status::ok;
}

// Serves two kinds of object: a cross-tab, and a detail chart that groups records by its own
// conditions. Anything else, a chart with a value for each record included, is refused.
Status DSTotallerInfo::buildForGrid(RefPtr<DSTotallerInfo>& info, RDReportObject& gridObject,
                                    const TotallerLayout& layout)
{
    info = nullptr;
    CrossTabRole* role = gridObject.crossTabRole();
    if (!role) {
        const RDAnalysisObject* analysis = gridObject.asAnalysis();
        const auto* details =
            analysis ? dynamic_cast<const RDDetailValueGridDefinition*>(analysis->getValueGridDefinition()) : nullptr;
        if (!details || details->getForEachRecord())
            return reportError(Status::notSupported);
        return buildForOwnConditions(info, *details, layout);
    }
    // One instance of the cross-tab: its records are those of the instance, and it keeps no summaries of the report's.
    TotallerLayout own;
    own.strings = layout.strings;
    RETURN_IF_ERROR(build(info, own));
    // The layout built here names no cross-tabs, so fileCrossTabs has filed none and the cross-tab
    // joins the report level by hand.
    info->m_report->m_crossTabs.push_back(&role->asCrossTabObject());
    return Status::ok;
}

Status DSTotallerInfo::buildForOwnConditions(RefPtr<DSTotallerInfo>& info, const RDDetailValueGridDefinition& details,
                                             const TotallerLayout& layout)
{
    // A level for each condition, the chart's summaries at the innermost, and each summary that orders the groups of
    // a condition at that condition's level.
    const std::uint16_t count =
        static_cast<std::uint16_t>(std::min<std::size_t>(details.getConditionCount(), maxGroupLevel));
    TotallerLayout own;
    own.strings = layout.strings;
    // The vectors are indexed by level, with entry 0 for the report: two conditions give three
    // entries, and condition 0 goes to level 1.
    own.groups.assign(count + 1u, nullptr);
    own.conditions.assign(count + 1u, nullptr);
    own.levelSummaries.assign(count + 1u, {});
    for (std::uint16_t level = 1; level <= count; ++level)
        own.conditions[level] = &details.getCondition(level - 1u);
    for (std::size_t i = 0; i < details.getSummaryCount(); ++i) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(details.getSummaryField(i));
        if (!summary)
            return reportError(Status::notSupported);
        own.levelSummaries[count].push_back(summary);
        own.hasPercentageSummary = own.hasPercentageSummary || summary->isPercentage();
    }
    const auto addSorts = [&](std::uint16_t level, const auto& sorts) {
        // A chart with one condition has no level 2, so its second list of sorts is ignored.
        if (level > count)
            return;
        for (const auto& sort : sorts) {
            auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(sort->getField());
            if (!summary)
                continue;
            std::vector<RDSummaryFieldDefinitionBase*>& kept = own.levelSummaries[level];
            // At the innermost level a sorting summary may be one that the chart shows already; it
            // is then described once, but its sort is still recorded.
            if (std::ranges::find(kept, summary) == kept.end())
                kept.push_back(summary);
            own.groupSorts.push_back({summary, sort->getDirection()});
        }
    };
    addSorts(1, details.getFirstConditionSortFields());
    addSorts(2, details.getSecondConditionSortFields());
    return build(info, own);
}

void DSTotallerInfo::fileCrossTabs(const TotallerLayout& layout)
{
    for (CrossTabRole* role : layout.crossTabs) {
        RDCrossTabObject* crossTab = &role->asCrossTabObject();
        // A cross-tab of a group that the layout does not total (a subreport's range) is totalled once for the
        // report, as one in the details is.
        const std::uint16_t level = crossTab->getPlacementGroupNumber();
        // With two groups, placement 2 goes to m_groups[1], while placements 0 and 3 go to the
        // report.
        DSSubtotalInfo* holder = level >= 1 && level <= m_groups.size()
                                     ? static_cast<DSSubtotalInfo*>(m_groups[level - 1u].get())
                                     : m_report.get();
        holder->m_crossTabs.push_back(crossTab);
    }
}

// Compares addresses, so it finds the very object that was filed, not an equal one.
std::optional<std::uint16_t> DSTotallerInfo::findCrossTabLevel(const RDReportObject& crossTab) const
{
    for (std::uint16_t level = 0; level < getLevelCount(); ++level)
        if (std::ranges::find(getSubtotalInfo(level)->getCrossTabs(), &crossTab) !=
            getSubtotalInfo(level)->getCrossTabs().end())
            return level;
    return std::nullopt;
}

Status DSTotallerInfo::buildLevels(const TotallerLayout& layout)
{
    const std::uint16_t groupCount = std::min<std::uint16_t>(layout.getGroupCount(), maxGroupLevel);
    m_report = std::make_unique<DSReportSubtotalInfo>(*this);
    RETURN_IF_ERROR(m_report->build(layout, m_options));
    for (std::uint16_t level = 1; level <= groupCount; ++level) {
        auto group = std::make_unique<DSGroupSubtotalInfo>(*this, level);
        // The group joins m_groups before it is built, and the report exists before both, because
        // building a level looks up outer levels through this object.
        m_groups.push_back(std::move(group));
        RETURN_IF_ERROR(m_groups.back()->buildGroup(layout, m_options));
    }
    // Roll-up levels, once every level's lists are known: percentage base copies join outer lists as they are made.
    for (std::uint16_t level = 1; level <= groupCount; ++level) {
        DSGroupSubtotalInfo& group = *m_groups[level - 1u];
        // The roll-up level is the outermost level fed from this one, or the level itself if it
        // feeds none. If level 3 feeds levels 1 and 2, the search from 0 stops at 1.
        group.m_rollUpLevel = level;
        for (std::uint16_t outer = 0; outer < level; ++outer)
            if (!getSubtotalInfo(outer)->getLevelFedSummaries(level).empty()) {
                group.m_rollUpLevel = outer;
                break;
            }
    }
    for (const TotallerLayout::GroupSort& sort : layout.groupSorts) {
        // The report has no siblings to order, so a sort whose summary is null or lies at level 0
        // is dropped.
        const std::uint16_t level = sort.summary ? layout.levelOf(*sort.summary) : 0;
        if (level >= 1 && level <= groupCount)
            m_groups[level - 1u]->m_sortSummaries.push_back(
                {sort.summary, sort.direction == SortDirection::descending});
    }
    computePercentageLimits(layout);
    for (std::uint16_t level = 0; level <= groupCount; ++level)
        if (getSubtotalInfo(level)->getPercentageBases())
            m_hasPercentageSummary = true;
    return Status::ok;
}

// Stores, at the outermost level that a run of percentages reaches, the deepest level with a
// percentage in that run; other entries stay 0. The walk goes from the inside out, with top as the
// outermost level reached so far. With three groups and one percentage at level 3 based on level
// 1, level 3 sets top to 1 and deepest to 3, level 2 is passed over, and level 1 stores 3 and
// starts afresh. Levels 0 to 3 end with 0, 3, 0, 0.
void DSTotallerInfo::computePercentageLimits(const TotallerLayout& layout)
{
    const std::uint16_t n = getGroupCount();
    m_percentageLimits.assign(n + 1u, 0);
    std::uint16_t top = n + 1;
    std::uint16_t deepest = 0;
    for (int level = n; level >= 0; --level) {
        const auto here = static_cast<std::uint16_t>(level);
        if (here <= top) {
            m_percentageLimits[here] = deepest;
            top = n + 1;
            deepest = 0;
        }
        std::uint16_t base = here;
        if (here < layout.levelSummaries.size())
            for (const RDSummaryFieldDefinitionBase* summary : layout.levelSummaries[here])
                if (summary->isPercentageFlagSet()) {
                    base = std::min(base, baseLevelOf(*summary));
                    deepest = std::max(deepest, here);
                }
        top = std::min(top, base);
    }
}

const DSSubtotalInfo* DSTotallerInfo::getSubtotalInfo(std::uint16_t level) const
{
    if (level == 0)
        return m_report.get();
    return getGroupInfo(level);
}

const DSGroupSubtotalInfo* DSTotallerInfo::getGroupInfo(std::uint16_t level) const
{
    // Group levels count from 1, so level 1 is entry 0; level 0 and levels beyond the last give
    // null.
    return level >= 1 && level <= m_groups.size() ? m_groups[level - 1u].get() : nullptr;
}

// Ordering groups by a summary or arranging them in a hierarchy has to wait until all of them are
// known.
bool DSTotallerInfo::needsAllGroups() const
{
    return std::ranges::any_of(m_groups,
                               [](const auto& group) { return group->hasSortSummaries() || group->buildsHierarchy(); });
}

// Stricter than needsAllGroups: a top N, original order or the hierarchical option rules out
// spilling by itself, even for a hierarchical group without usable parent and id fields.
bool DSTotallerInfo::allowsSpill() const
{
    if (needsAllGroups())
        return false;
    return std::ranges::none_of(m_groups, [](const auto& group) {
        return group->getTopN() != 0 || group->keepsOriginalOrder() || group->isHierarchical();
    });
}

std::size_t DSTotallerInfo::getCrossTabCount() const
{
    std::size_t count = m_report->getCrossTabCount();
    for (const auto& group : m_groups)
        count += group->getCrossTabCount();
    return count;
}

std::uint16_t DSTotallerInfo::getPercentageLimit(std::uint16_t level) const
{
    return level < m_percentageLimits.size() ? m_percentageLimits[level] : 0;
}

void DSTotallerInfo::setPercentageLimit(std::uint16_t level, std::uint16_t limit)
{
    if (level < m_percentageLimits.size())
        m_percentageLimits[level] = limit;
}

// The query is asked only for groups in original order that have an area pair, so levels made from
// a chart's conditions are passed over. offset and slot count only if it answers true.
void DSTotallerInfo::prepareOriginalOrder(const OriginalOrderSlotQuery& slotOf)
{
    for (const auto& group : m_groups) {
        std::uint16_t offset = 0;
        std::uint16_t slot = 0;
        if (group->getSortDirection() == SortDirection::original && group->getAreaPair() &&
            slotOf(*group->getAreaPair(), offset, slot))
            group->setOriginalOrderSlot(offset, slot);
    }
}

// A summary without a field is not counted as unused, and the groups are searched only if the
// report level has no unused one.
bool DSTotallerInfo::hasUnusedSummary() const
{
    const auto hasUnused = [](const DSSubtotalInfo& level) {
        return std::ranges::any_of(*level.getSummaries(), [](const RefPtr<DSSummaryInfo>& info) {
            const RDSummaryFieldDefinitionBase* field = info->getSummaryField();
            return field && field->getUseCount() == 0;
        });
    };
    return hasUnused(*m_report) || std::ranges::any_of(m_groups, [&](const auto& group) { return hasUnused(*group); });
}

} // namespace zentyr
