// Link joins two fields of different tables, and keeps those tables alive.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/objects/TableMembers.h"

#include <array>

namespace zentyr::qe {

class Link final : public ComObject<IQELink>
{
public:
    Link(IQEField* from, IQEField* to, QEJoin join, QELinkComparison comparison)
        : m_from(&own<Field>(from)), m_to(&own<Field>(to)), m_join(join), m_comparison(comparison)
    {
        using enum QEJoin;
        using enum QELinkComparison;
        constexpr std::array joins = {inner,          leftOuter,     rightOuter,  fullOuter,
                                      lookUpParallel, lookUpProduct, lookUpSeries};
        constexpr std::array comparisons = {equal, notEqual, less, lessOrEqual, greater, greaterOrEqual};
        // Compares table objects, not their names, so two separate table objects can be linked
        // even if they stand for the same database table. The lists refuse numbers outside the
        // enumerations, which a caller could pass by a cast.
        if (from->table() == to->table() || !contains(joins, join) || !contains(comparisons, comparison))
            throw EngineError{E_INVALIDARG, L"A link needs two tables, a kind of join and a comparison."};
    }

    IQEField* fromField() override { return m_from.get(); }
    IQEField* toField() override { return m_to.get(); }
    QEJoin join() override { return m_join; }
    QELinkComparison comparison() override { return m_comparison; }

    HRESULT setFromField(IQEField* field) override
    {
        // The conversion runs before the assignment, so if it throws, the old field stays in
        // place.
        return guarded([&] { m_from = &own<Field>(field); });
    }

    HRESULT setToField(IQEField* field) override
    {
        return guarded([&] { m_to = &own<Field>(field); });
    }

private:
    // A field counts its references on its table, so holding the two fields is enough to keep both
    // tables alive. Replacing a field moves that hold to the new field's table.
    ComPtr<IQEField> m_from;
    ComPtr<IQEField> m_to;
    QEJoin m_join;
    QELinkComparison m_comparison;
};

} // namespace zentyr::qe
