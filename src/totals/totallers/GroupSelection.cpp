/*
 * Ranks the groups below a node, cuts the list to a first N or to a share of the total, folds one
 * list of groups into another, and rearranges a level into its parent and child hierarchy.
 * sortAndSelectGroups works from the top level down and takes its order from compareForSort, which
 * in turn needs the bases that findPercentageBases looks up in the surrounding groups.
 * buildHierarchies works from the deepest level up. The lists own their groups, so each move
 * between lists hands over ownership, and records that leave without an Others group are counted
 * in `dropped` so that the groups around them can correct their own counts.
 */
#include "totals/totallers/GroupSelection.h"

#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/TotallerMessages.h"

#include <algorithm>
#include <cmath>

namespace zentyr {

namespace {

using GroupList = std::vector<std::unique_ptr<DSGroupSubtotaller>>;

/// A group that leaves the kept ones: into the Others group if there is one, else its records are dropped.
Status evict(std::unique_ptr<DSGroupSubtotaller> group, DSMergedGroupSubtotaller* others, std::uint32_t& dropped)
{
    // The group is destroyed on return either way, so whatever Others needs from it has to be
    // taken in during this call.
    if (others)
        return others->mergeGroup(*group);
    dropped += group->getRecordCount();
    return Status::ok;
}

/// Evicts the groups beyond the first `kept`, from the last backwards.
Status evictFrom(GroupList& sorted, std::size_t kept, DSMergedGroupSubtotaller* others, std::uint32_t& dropped)
{
    while (sorted.size() > kept) {
        // The group leaves the list before it is merged, so a failed merge leaves no emptied slot
        // in `sorted`.
        std::unique_ptr<DSGroupSubtotaller> removed = std::move(sorted.back());
        sorted.pop_back();
        RETURN_IF_ERROR(evict(std::move(removed), others, dropped));
    }
    return Status::ok;
}

/// The number that ranks a group in percentage mode: its first sort summary, or the share that it shows.
std::optional<double> sortValue(const DSGroupSubtotaller& group, const DSGroupSubtotalInfo& info,
                                const PercentageBases& bases, Status& status)
{
    std::optional<double> value;
    status = group.getSummaryValues().getNumericValue(*info.getSortSummaries().front().summary, value);
    // A base exists here only when the first sort summary is a percentage with a usable base.
    // Otherwise the plain summary value ranks the group.
    if (value && !bases.empty() && bases.front())
        value = DSSummaryValues::percentageOf(*value, *bases.front());
    return value;
}

// Keeps groups from the front until their running sum reaches the wanted percentage of the total,
// and evicts the rest. The list must be ranked already, and `sum`, `smallest` and `valueless` must
// describe exactly the groups in it. The group that reaches the percentage is kept. If rounding
// keeps the running share just short of it, nothing is cut.
Status applyTopPercentage(GroupList& sorted, DSMergedGroupSubtotaller* others, double sum, double smallest,
                          std::size_t valueless, std::uint32_t& dropped, const DSGroupSubtotalInfo& info,
                          const PercentageBases& bases)
{
    const double percentage = info.getPercentage();
    if (percentage == 0.0)
        return Status::ok;
    const std::size_t n = sorted.size();
    // Negative values would make the running share rise and fall, so all values are moved up until
    // the smallest is zero. With 50, 30 and -20 the shift is -20, the total is 60 + 3 * 20 = 120,
    // and the groups count as 70, 50 and 0. A wish for 50 percent is then met by the first group
    // alone, at 58.3.
    const double shift = smallest < 0 ? smallest : 0;
    const double total = sum - static_cast<double>(n - valueless) * shift;
    // No groups, no values, or values that are all zero give no share to measure, and dividing by
    // this total would be meaningless, so every group stays.
    if (total == 0.0)
        return Status::ok;
    std::size_t cut = n;
    double accumulated = 0;
    std::optional<double> last;
    for (std::size_t i = 0; i < n; ++i) {
        Status status = Status::ok;
        const std::optional<double> value = sortValue(*sorted[i], info, bases, status);
        RETURN_IF_ERROR(status);
        // A group without a value adds nothing to the running sum, and it was left out of the
        // shift in the total as well, so both sides agree.
        if (value) {
            accumulated += *value - shift;
            last = value;
        }
        if (accumulated / total * 100 >= percentage) {
            cut = i + 1;
            break;
        }
    }
    // `last` is the value of the last kept group that has one. Groups right after the cut stay as
    // long as their value equals it exactly, and a group without a value ends the run.
    if (info.getIncludeTies() && last)
        while (cut < n) {
            Status status = Status::ok;
            const std::optional<double> value = sortValue(*sorted[cut], info, bases, status);
            RETURN_IF_ERROR(status);
            if (value != last)
                break;
            ++cut;
        }
    return evictFrom(sorted, cut, others, dropped);
}

// Cuts to the first N but lets the groups tied with the Nth stay. Only the first sort summary
// decides a tie: with N = 3 and the values 90, 80, 70, 70, 60, four groups are kept. Comparing all
// summaries would fall back on the first positions and find no ties between different groups.
Status dropAfterTies(GroupList& sorted, DSMergedGroupSubtotaller* others, std::uint32_t& dropped,
                     const DSGroupSubtotalInfo& info, const PercentageBases& bases)
{
    const auto n = static_cast<std::size_t>(std::max<int>(info.getTopN(), 0));
    if (n == 0 || n >= sorted.size())
        return Status::ok;
    std::size_t kept = n;
    while (kept < sorted.size() && compareForSort(*sorted[kept - 1], *sorted[kept], true, bases) == 0)
        ++kept;
    return evictFrom(sorted, kept, others, dropped);
}

// Ranks and cuts the groups of one node, without going into their own children. A plain first N is
// cut while the list is rebuilt. Ties and percentages have to wait until the whole ranked list is
// there, because the one looks beyond N and the other needs the sum of all groups.
Status sortLevel(DSSubgroupNode& node, std::uint32_t& dropped)
{
    const DSGroupSubtotalInfo& info = node.getSubtotalInfo();
    GroupList& groups = node.children();
    const std::size_t groupCount = groups.size();
    const int topN = info.getTopN();
    const bool percentageMode = info.getPercentage() != 0.0 && info.hasSortSummaries();
    PercentageBases bases;
    RETURN_IF_ERROR(findPercentageBases(node, bases));

    std::unique_ptr<DSMergedGroupSubtotaller> others;
    // The Others group is made only when the options can leave something out, so an ordinary
    // ranked level doesn't pay for one.
    const bool cuts =
        (topN > 0 && static_cast<std::size_t>(topN) < groupCount) || (percentageMode && info.getPercentage() > 0);
    if (!info.getDiscardOthers() && cuts) {
        others = std::make_unique<DSMergedGroupSubtotaller>(node, nullptr, nullptr, true);
        RETURN_IF_ERROR(others->init(node.getTotaller()));
        // The count starts from zero so that a count other than zero, tested after the cuts, means
        // that evicted records have arrived.
        others->setRecordCount(0);
    }
    // The limit stays at the full group count when ties or a percentage decide the cut, so that
    // the loop below evicts nothing too early.
    std::size_t limit = groupCount;
    if (topN != 0 && static_cast<std::size_t>(std::max(topN, 0)) < groupCount && !info.getIncludeTies() &&
        !percentageMode)
        limit = static_cast<std::size_t>(std::max(topN, 0));

    // Ties on every summary fall back on the groups' first positions, so the order is total and a sort gives what
    // inserting the groups one by one into a ranked list would, in n log n.
    std::ranges::stable_sort(groups,
                             [&](const auto& a, const auto& b) { return compareForSort(*a, *b, false, bases) < 0; });
    double sum = 0;
    double smallest = 1e308;
    std::size_t valueless = 0;
    std::uint32_t droppedHere = 0;
    GroupList sorted;
    sorted.reserve(limit);
    for (std::unique_ptr<DSGroupSubtotaller>& group : groups) {
        if (sorted.size() >= limit) {
            RETURN_IF_ERROR(evict(std::move(group), others.get(), droppedHere));
            continue;
        }
        if (percentageMode) {
            Status status = Status::ok;
            const std::optional<double> value = sortValue(*group, info, bases, status);
            RETURN_IF_ERROR(status);
            if (!value)
                ++valueless;
            sum += value.value_or(0);
            // Taking a missing value as 0 can't disturb the shift, since only a smallest value
            // below zero has an effect.
            smallest = std::min(smallest, value.value_or(0));
        }
        sorted.push_back(std::move(group));
    }
    if (percentageMode)
        RETURN_IF_ERROR(applyTopPercentage(sorted, others.get(), sum, smallest, valueless, droppedHere, info, bases));
    else if (info.getIncludeTies())
        RETURN_IF_ERROR(dropAfterTies(sorted, others.get(), droppedHere, info, bases));

    // Others goes last whatever its own values are, because it is added after the ranking. It is
    // counted as a subtotaller only here, so one that took in nothing leaves no trace.
    if (others && others->getRecordCount() != 0 && sorted.size() != groupCount) {
        node.getTotaller().countSubtotaller(info.getLevel());
        sorted.push_back(std::move(others));
    }
    groups = std::move(sorted);
    // The children have changed places, so what the node remembers of its last search no longer
    // fits.
    node.forgetLastHit();
    dropped += droppedHere;
    return Status::ok;
}

/// The group and its hierarchy below it, parents before children, in the order of attachment. A stack, not
/// recursion: a hierarchy can be as deep as its level has groups.
std::vector<std::pair<DSGroupSubtotaller*, std::uint16_t>> subtreeOf(DSGroupSubtotaller& root)
{
    // For a root A with the children B and C, and D below B, the result is A 0, B 1, D 2, C 1. The
    // walk ends because a group has at most one parent, a group that is its own parent is skipped
    // among its children, and a cycle is cut open before its root gets here.
    std::vector<std::pair<DSGroupSubtotaller*, std::uint16_t>> order;
    std::vector<std::pair<DSGroupSubtotaller*, std::uint16_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [group, depth] = pending.back();
        pending.pop_back();
        order.emplace_back(group, depth);
        // Children are pushed last to first so that the stack gives them back in the order of
        // attachment. The depth stops one short of `unplaced`, since a placed group bearing that
        // mark would be taken for one still waiting.
        const auto& children = group->getHierarchy()->children;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (*child != group)
                pending.emplace_back(
                    *child, static_cast<std::uint16_t>(std::min<int>(depth + 1, HierarchyRecord::unplaced - 1)));
    }
    return order;
}

/// Each group of the subtree takes in the summaries of the groups below it, deepest first.
Status mergeHierarchy(DSGroupSubtotaller& root, std::span<const std::uint32_t> indexes)
{
    // Read backwards, the list gives each group after all those below it. A child has therefore
    // already taken in its own children when its parent merges it, and a grandchild reaches the
    // top once, through its parent.
    const auto order = subtreeOf(root);
    for (auto each = order.rbegin(); each != order.rend(); ++each) {
        DSGroupSubtotaller& group = *each->first;
        for (DSGroupSubtotaller* child : group.getHierarchy()->children)
            if (child != &group)
                for (const std::uint32_t index : indexes)
                    RETURN_IF_ERROR(group.getSummaryValues().mergeValue(index, child->getSummaryValues(), index));
    }
    return Status::ok;
}

// Moves the subtree into `rebuilt`, parents first. `index` is the group's position in the old list
// and `owners` points at the slots of that list, so the old list must not be resized or reordered
// until every group is placed. Setting the depth is also what marks a group as placed.
void placeSubtree(DSGroupSubtotaller& root, GroupList& rebuilt,
                  std::vector<std::unique_ptr<DSGroupSubtotaller>*>& owners)
{
    for (const auto& [group, depth] : subtreeOf(root)) {
        HierarchyRecord& hierarchy = *group->getHierarchy();
        hierarchy.depth = depth;
        rebuilt.push_back(std::move(*owners[hierarchy.index]));
    }
}

} // namespace

// Fills `bases` with one entry for each sort summary, in the same order. An entry stays empty when
// the summary is not a percentage, when its base level is not above this one, or when the base is
// missing, zero or not a number.
Status findPercentageBases(const DSSubgroupNode& node, PercentageBases& bases)
{
    const DSGroupSubtotalInfo& info = node.getSubtotalInfo();
    const std::vector<GroupSortSummary>& sorts = info.getSortSummaries();
    bases.assign(sorts.size(), std::nullopt);
    for (std::size_t i = 0; i < sorts.size(); ++i) {
        const RDSummaryFieldDefinitionBase* summary = sorts[i].summary;
        if (!summary || !summary->isPercentageFlagSet())
            continue;
        // Only a level below its base keeps a percentage; the base level holds the copy that totals the base.
        const auto baseLevel = static_cast<std::uint16_t>(std::max<int>(summary->getPercentageLevel(), 0));
        if (baseLevel >= info.getLevel())
            continue;
        // Walks outwards from the group that owns this node to the one at the base level. For
        // groups of level 3 with a base at level 1, it starts at the owner in level 2 and stops
        // one step further out.
        const DSSubtotaller* around = &node.getOwner();
        while (around->getLevel() > baseLevel && around->getParentNode())
            around = &around->getParentNode()->getOwner();
        if (around->getLevel() != baseLevel)
            continue;
        std::optional<double> base;
        RETURN_IF_ERROR(around->getSummaryValues().getNumberSoFar(*summary, base));
        if (base && *base != 0 && !std::isnan(*base))
            bases[i] = base;
    }
    return Status::ok;
}

// Orders two groups of the same level, negative when `a` comes first. With `firstSummaryOnly` the
// first sort summary's answer is returned even when it is 0, which is how ties are recognized.
// Without sort summaries the group values decide, unless the level keeps its original order, and
// the first positions settle what is left. `bases` may be empty, and the summaries then compare by
// their own values.
int compareForSort(const DSGroupSubtotaller& a, const DSGroupSubtotaller& b, bool firstSummaryOnly,
                   const PercentageBases& bases)
{
    const DSGroupSubtotalInfo& info = a.getGroupInfo();
    const std::vector<GroupSortSummary>& sorts = info.getSortSummaries();
    for (std::size_t i = 0; i < sorts.size(); ++i) {
        const GroupSortSummary& sort = sorts[i];
        // On a base of -200, the totals 50 and 100 are shares of -25 and -50 percent, so the
        // larger total has the smaller share and the order is turned round. A descending sort
        // turns it round once more.
        int order = a.getSummaryValues().compareSummary(b.getSummaryValues(), *sort.summary);
        // A share of a negative total falls as the group's own total rises; a group without a value still comes
        // first.
        if (i < bases.size() && bases[i] && *bases[i] < 0 && a.getSummaryValues().hasValue(*sort.summary) &&
            b.getSummaryValues().hasValue(*sort.summary))
            order = -order;
        if (sort.descending)
            order = -order;
        if (firstSummaryOnly || order != 0)
            return order;
    }
    if (!info.hasSortSummaries() && !info.keepsOriginalOrder()) {
        if (const int order = a.compareWithKey(b.getValue1().get(), b.getValue2().get()); order != 0)
            return order;
    }
    return a.getFirstPosition() < b.getFirstPosition() ? -1 : a.getFirstPosition() > b.getFirstPosition() ? 1 : 0;
}

// Cuts a level before going into the groups that remain, so an evicted group reaches Others with
// its subgroups still complete, and the Others group's own children are ranked afterwards like
// those of its siblings.
Status sortAndSelectGroups(DSSubgroupNode& node, std::uint32_t& dropped)
{
    const DSGroupSubtotalInfo& info = node.getSubtotalInfo();
    std::uint32_t droppedHere = 0;
    if (info.hasSortSummaries() && info.takesRecords())
        RETURN_IF_ERROR(sortLevel(node, droppedHere));
    for (std::size_t i = 0; i < node.size(); ++i) {
        DSGroupSubtotaller& child = node.child(i);
        if (DSSubgroupNode* children = child.getChildren()) {
            std::uint32_t below = 0;
            RETURN_IF_ERROR(sortAndSelectGroups(*children, below));
            // Records dropped below leave this group's count too. A group of 10 records that loses
            // a subgroup of 3 keeps 7, and the 3 are passed on so that each level above does the
            // same.
            child.setRecordCount(child.getRecordCount() - below);
            droppedHere += below;
        }
    }
    dropped += droppedHere;
    return Status::ok;
}

// Moves the groups of `source` into `target`, merging those whose values are already there.
// `source` is empty afterwards, on failure as well, while `target` keeps whatever was taken in
// before the failure.
Status mergeChildren(DSSubgroupNode& target, DSSubgroupNode& source)
{
    GroupList& groups = source.children();
    for (std::unique_ptr<DSGroupSubtotaller>& group : groups) {
        std::uint32_t insertAt = 0;
        const std::uint32_t found =
            target.findChildByValue(group->getValue1().get(), group->getValue2().get(), insertAt);
        if (found == noIndex) {
            // The group changes owner whole, with everything below it, so its parent link has to
            // follow. Placing it where the search says keeps the target in the order that later
            // searches expect.
            group->setParentNode(target);
            target.children().insert(target.children().begin() + insertAt, std::move(group));
            continue;
        }
        std::unique_ptr<DSGroupSubtotaller>& existing = target.children()[found];
        // An ordinary group can't take in another one, so a merged group with the same values
        // first absorbs it and then takes its slot. The slot is replaced only once that has
        // succeeded, so until then the target still holds its old group.
        if (!existing->isMerged()) {
            auto merged = std::make_unique<DSMergedGroupSubtotaller>(target, existing->getValue1().get(),
                                                                     existing->getValue2().get(), false);
            Status status = merged->init(target.getTotaller());
            if (succeeded(status)) {
                merged->setFirstRecordNumber(existing->getFirstRecordNumber());
                status = merged->mergeGroup(*existing);
            }
            if (failed(status)) {
                groups.clear();
                return reportError(TotallerError::mergingGroups, status);
            }
            existing = std::move(merged);
        }
        // The cast holds because the slot has either passed the isMerged test or just received a
        // merged group.
        if (const Status status = static_cast<DSMergedGroupSubtotaller&>(*existing).mergeGroup(*group);
            failed(status)) {
            groups.clear();
            return reportError(TotallerError::mergingGroups, status);
        }
        group.reset();
    }
    groups.clear();
    return Status::ok;
}

// Turns each level that builds a hierarchy from a flat list into one where every parent is
// followed by its descendants. Groups are linked by matching parent ids to ids, summaries are
// added up from the bottom, and the list is then rebuilt from the roots. Deeper levels go first,
// and their recursion is bounded by the number of group levels, not by the depth of a hierarchy.
Status buildHierarchies(DSSubgroupNode& node)
{
    const DSGroupSubtotalInfo& info = node.getSubtotalInfo();
    for (std::size_t i = 0; i < node.size(); ++i)
        if (DSSubgroupNode* children = node.child(i).getChildren())
            RETURN_IF_ERROR(buildHierarchies(*children));
    if (!info.buildsHierarchy() || node.empty())
        return Status::ok;

    GroupList& groups = node.children();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        HierarchyRecord& hierarchy = groups[i]->ensureHierarchy();
        // Links and depth from an earlier run are cleared and only the two ids are carried over.
        // The index must match the group's present position, since placeSubtree finds the owning
        // slot by it.
        hierarchy = {.parentId = hierarchy.parentId, .id = hierarchy.id, .index = static_cast<std::uint32_t>(i)};
    }
    const RDFieldDefinition* idField = info.getHierarchyIdField();
    // Both ids are compared as the id field's type, so the parent ids have to be held in that same
    // type.
    const ValueType idType = idField->getValueType();
    ValueOrder order{.condition = 0, .strings = info.getTotallerInfo().getStringComparison()};
    if (idType == ValueType::boolean)
        order.condition = 1;
    else if (idType == ValueType::dateTime)
        order.condition = 8;

    std::vector<DSGroupSubtotaller*> byParentId;
    byParentId.reserve(groups.size());
    for (const auto& group : groups)
        byParentId.push_back(group.get());
    const auto parentIdOf = [](const DSGroupSubtotaller* group) { return group->getHierarchy()->parentId.get(); };
    // Sorting by parent id lets each group find its children by binary search instead of scanning
    // the whole list. The sort is stable, so children with the same parent id stay in the order of
    // the groups.
    std::ranges::stable_sort(byParentId, [&](const DSGroupSubtotaller* a, const DSGroupSubtotaller* b) {
        return compareTypedValues(parentIdOf(a), parentIdOf(b), idType, order) < 0;
    });
    for (const auto& group : groups) {
        const void* id = group->getHierarchy()->id.get();
        auto run = std::ranges::equal_range(
            byParentId, id, [&](const void* a, const void* b) { return compareTypedValues(a, b, idType, order) < 0; },
            parentIdOf);
        for (DSGroupSubtotaller* member : run) {
            HierarchyRecord& hierarchy = *member->getHierarchy();
            // When several groups share an id, the first in the list gets the children and the
            // later ones get none. That single parent is what makes the links a forest, apart from
            // cycles. A group whose parent id is its own id may become its own parent, and counts
            // as a root below.
            if (!hierarchy.parent) {
                hierarchy.parent = group.get();
                group->getHierarchy()->children.push_back(member);
            }
        }
    }

    // Summaries that add up across the hierarchy take in those of the groups below.
    std::vector<std::uint32_t> summed;
    const DSSummaryInfoList& summaries = *info.getSummaries();
    for (std::size_t i = 0; i < summaries.size(); ++i)
        if (const RDSummaryFieldDefinitionBase* field = summaries[i].getSummaryField();
            field && field->getHierarchicalType() == HierarchicalSummaryType::acrossHierarchy)
            summed.push_back(static_cast<std::uint32_t>(i));

    std::vector<std::unique_ptr<DSGroupSubtotaller>*> owners;
    for (auto& group : groups)
        owners.push_back(&group);
    GroupList rebuilt;
    rebuilt.reserve(groups.size());
    // Summaries are merged before any group is moved, so a failure here leaves the node's list as
    // it was.
    for (const auto& group : groups) {
        HierarchyRecord& hierarchy = *group->getHierarchy();
        if (group && (!hierarchy.parent || hierarchy.parent == group.get())) {
            if (!summed.empty())
                RETURN_IF_ERROR(mergeHierarchy(*group, summed));
        }
    }
    for (std::size_t i = 0; i < owners.size(); ++i) {
        // The slot is empty when an earlier root has already taken this group along with its
        // subtree.
        DSGroupSubtotaller* group = owners[i]->get();
        if (group && (!group->getHierarchy()->parent || group->getHierarchy()->parent == group))
            placeSubtree(*group, rebuilt, owners);
    }
    while (rebuilt.size() < groups.size()) {
        // Groups in a cycle are never reached from a root: the first of them in parent-id order becomes one.
        DSGroupSubtotaller* root = nullptr;
        for (DSGroupSubtotaller* each : byParentId)
            if (each->getHierarchy()->depth == HierarchyRecord::unplaced) {
                root = each;
                break;
            }
        HierarchyRecord& hierarchy = *root->getHierarchy();
        // Taking the root out of its parent's children opens the cycle, without which subtreeOf
        // would never end. If group 1 has parent 2 and group 2 has parent 1, group 2 comes first
        // by parent id and becomes the root, with group 1 below it at depth 1. Each round places
        // at least its root, so several cycles are worked off one after another.
        std::erase(hierarchy.parent->getHierarchy()->children, root);
        hierarchy.parent = nullptr;
        if (!summed.empty())
            RETURN_IF_ERROR(mergeHierarchy(*root, summed));
        placeSubtree(*root, rebuilt, owners);
    }
    groups = std::move(rebuilt);
    node.forgetLastHit();
    return Status::ok;
}

} // namespace zentyr
