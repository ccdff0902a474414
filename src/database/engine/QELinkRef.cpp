/*
 * Translates between a single join type and the engine's pair of join kind and comparison, with
 * one table searched in both directions, and sums up a group of links as one join type.
 */
#include "database/engine/QELinkRef.h"

namespace zentyr {
namespace {

// Each pair of flags stands here once, so the search by flags has one answer. A mix such as
// leftOuter with greater has no row and becomes `advanced`.
constexpr std::pair<LinkJoinType, JoinFlags> joinTypes[] = {
    {LinkJoinType::equal, {}},
    {LinkJoinType::leftOuter, {.join = QEJoin::leftOuter}},
    {LinkJoinType::rightOuter, {.join = QEJoin::rightOuter}},
    {LinkJoinType::fullOuter, {.join = QEJoin::fullOuter}},
    {LinkJoinType::greater, {.comparison = QELinkComparison::greater}},
    {LinkJoinType::less, {.comparison = QELinkComparison::less}},
    {LinkJoinType::greaterOrEqual, {.comparison = QELinkComparison::greaterOrEqual}},
    {LinkJoinType::lessOrEqual, {.comparison = QELinkComparison::lessOrEqual}},
    {LinkJoinType::notEqual, {.comparison = QELinkComparison::notEqual}},
};

} // namespace

JoinFlags linkTypeToJoinFlags(LinkJoinType type)
{
    for (const auto& [known, flags] : joinTypes) {
        if (known == type)
            return flags;
    }
    return {};
}

LinkJoinType linkTypeFromJoinFlags(JoinFlags flags)
{
    for (const auto& [type, known] : joinTypes) {
        if (known == flags)
            return type;
    }
    return LinkJoinType::advanced;
}

bool QELinkGroup::joinsSameTables(const QELinkRef& link) const
{
    // Direction does not count: a link from B to A fits a group that starts with A to B.
    return m_links.front().touchesTable(link.getFirstTable()) && m_links.front().touchesTable(link.getSecondTable());
}

LinkJoinType QELinkGroup::getJoinType() const
{
    // Safe to take, as a group starts with one link. The join kind comes from this link alone;
    // only comparisons are checked across the group.
    const QELinkRef& first = m_links.front();
    for (const QELinkRef& link : m_links) {
        if (link.getComparison() != first.getComparison())
            return LinkJoinType::advanced;
    }
    return linkTypeFromJoinFlags({first.getJoinKind(), first.getComparison()});
}

} // namespace zentyr
