// Links between tables: one pair of fields, and all the pairs between two tables. Counted references, cheap to copy.
#pragma once

#include "database/engine/QEObjectRef.h"

namespace zentyr {

class QELinkRef
{
public:
    explicit QELinkRef(ComPtr<IQELink> link) : m_link(std::move(link)) {}

    IQELink* get() const { return m_link.get(); }
    IQEField* getFirstField() const { return m_link->fromField(); }
    IQEField* getSecondField() const { return m_link->toField(); }
    QEObjectRef getFirstTable() const { return QEObjectRef(getFirstField()->table()); }
    QEObjectRef getSecondTable() const { return QEObjectRef(getSecondField()->table()); }
    QEJoin getJoinKind() const { return m_link->join(); }
    QELinkComparison getComparison() const { return m_link->comparison(); }

    /// One of the lookups of older reports.
    bool isSpecialKind() const { return getJoinKind() >= QEJoin::lookUpParallel; }
    bool touchesTable(const QEObjectRef& table) const { return getFirstTable() == table || getSecondTable() == table; }

private:
    ComPtr<IQELink> m_link;
};

/// A join and its comparison in one, with the codes of the automation interface.
enum class LinkJoinType : std::int32_t {
    equal = 4,
    leftOuter,
    rightOuter,
    fullOuter,
    greater,
    less,
    greaterOrEqual,
    lessOrEqual,
    notEqual,
    advanced,
};

struct JoinFlags
{
    QEJoin join = QEJoin::inner;
    QELinkComparison comparison = QELinkComparison::equal;

    bool operator==(const JoinFlags&) const = default;
};

/// An inner join on equality for a type that has no flags of its own.
JoinFlags linkTypeToJoinFlags(LinkJoinType type);
LinkJoinType linkTypeFromJoinFlags(JoinFlags flags);

/// Never empty.
class QELinkGroup
{
public:
    explicit QELinkGroup(const QELinkRef& first) : m_links{first} {}

    void addLink(const QELinkRef& link) { m_links.push_back(link); }
    const std::vector<QELinkRef>& links() const { return m_links; }
    QEObjectRef getSourceTable() const { return m_links.front().getFirstTable(); }
    QEObjectRef getDestinationTable() const { return m_links.front().getSecondTable(); }
    bool joinsSameTables(const QELinkRef& link) const;
    /// `advanced` when the links compare in different ways.
    LinkJoinType getJoinType() const;

private:
    std::vector<QELinkRef> m_links;
};

} // namespace zentyr
