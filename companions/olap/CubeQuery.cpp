/*
 * Turns a CubeRequest into one query of the engine, runs it and copies the answer into rows.
 * runCubeRequest adds the key columns first and the measures after them, and later reads the
 * columns back by that same order. selection builds the filter: it drops members that others
 * cover, merges siblings into one test, has memberCondition make the engine's conditions and joins
 * them with the exclusions. Engine failures go through failedRequest, which adds the engine's own
 * message. The only state kept between calls is the count of requests sent.
 */
#include "companions/olap/CubeQuery.h"

#include "companions/olap/CubeMembers.h"
#include "companions/olap/EngineError.h"
#include "framework/ComObject.h"
#include "framework/SafeArray.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace zentyr::olap {
namespace {

// Shared by all threads that send requests. The count orders no other data, so relaxed access is
// enough.
std::atomic<std::size_t> requestsSent = 0;

QESummaryOperation summaryOf(Aggregation aggregation)
{
    switch (aggregation) {
    case Aggregation::sum: return QESummaryOperation::sum;
    case Aggregation::count: return QESummaryOperation::count;
    case Aggregation::average: return QESummaryOperation::average;
    case Aggregation::minimum: return QESummaryOperation::minimum;
    case Aggregation::maximum: return QESummaryOperation::maximum;
    case Aggregation::distinctCount: return QESummaryOperation::distinctCount;
    }
    return QESummaryOperation::none;
}

// `what` has to complete the sentence: "be read" gives "The cube Sales cannot be read: " and then
// the engine's message. The code is E_FAIL whichever one the engine call returned.
HRESULT failedRequest(const CubeSource& cube, std::wstring_view what)
{
    return failWith(E_FAIL, L"The cube " + cube.description().name + L" cannot " + std::wstring(what) + L": " +
                                queryEngineError());
}

/// The test of one member: each of its keys equals the value of its level, bound as a value. Its negation holds for
/// the facts of every other member (a fact whose key is null belongs to no member it could leave out). Given the last
/// keys of several members with the same keys above (which none of them is null), it tests them all: the last level
/// then equals one of those values.
HRESULT memberCondition(const CubeSource& cube, const MemberFilter& member, ComPtr<IQEFilter>& condition,
                        bool negated = false, const std::vector<Variant>& lastKeys = {})
{
    const BoundDimension& dimension = cube.dimension(member.dimension);
    if (member.keys.size() > dimension.levels.size())
        return failWith(E_INVALIDARG, L"A member names more levels than its dimension has.");
    std::vector<ComPtr<IQEFilter>> tests;
    for (std::size_t level = 0; level < member.keys.size(); ++level) {
        // A null key needs an operator of its own, as a comparison with null is never true in SQL.
        const bool isNull = member.keys[level].isNull() || member.keys[level].isEmpty();
        const QEOperator test = isNull ? (negated ? QEOperator::isNotNull : QEOperator::isNull)
                                       : (negated ? QEOperator::notEqual : QEOperator::equal);
        // Only the last level can take several values, because the keys above it are shared. For
        // North with the last keys Alder and Birch, the tests are: first level equals North,
        // second level equals one of the two. A single last key is the member's own, so it takes
        // the plain path.
        const bool isLast = level + 1 == member.keys.size() && lastKeys.size() > 1 && !negated;
        const Variant values = isLast ? SafeArray::ofVariants(lastKeys).toVariant() : Variant(member.keys[level]);
        if (FAILED(cube.engine().createCondition(dimension.levels[level].field.get(), test, values,
                                                 tests.emplace_back().put())))
            return failedRequest(cube, L"select a member");
    }
    // The raw pointers are borrowed; `tests` keeps the conditions alive until the junction is
    // made.
    std::vector<IQEFilter*> children;
    for (const ComPtr<IQEFilter>& test : tests)
        children.push_back(test.get());
    // Negating "all" gives "any" of the negated tests. Leaving out North, Alder keeps a fact of
    // North, Birch, since its second key differs.
    if (FAILED(cube.engine().createJunction(negated ? QEJunction::any : QEJunction::all, children, condition.put())))
        return failedRequest(cube, L"select a member");
    return S_OK;
}

/// Whether two keys are the same value of the same type, so that the facts of one are those of the other.
bool isSameKey(const Variant& first, const Variant& second)
{
    const auto isNull = [](const Variant& key) { return key.isNull() || key.isEmpty(); };
    if (isNull(first) || isNull(second))
        return isNull(first) && isNull(second);
    // Values of different types count as different even if they look equal. That only keeps a test
    // that might have been spared, while a wrong match would lose a member's facts.
    if (first.type() != second.type())
        return false;
    // Strings are compared character by character, where VarCmp would go by the linguistic rules
    // of a locale.
    if (first.type() == VT_BSTR)
        return bstrView(first.bstrVal) == bstrView(second.bstrVal);
    return VarCmp(const_cast<Variant*>(&first), const_cast<Variant*>(&second), LOCALE_INVARIANT, 0) == VARCMP_EQ;
}

/// The members of one dimension without those whose facts another of them holds already: the same member again, or
/// one below another. They are alternatives, and the database tests each on every fact that the others leave out.
std::vector<const MemberFilter*> withoutImplied(std::vector<const MemberFilter*> members)
{
    // Members with fewer keys come first, so that a member's ancestors are already kept when its
    // turn comes. The comparison below needs this order too: it runs over the length of the kept
    // member's keys, which must not exceed the length of this one's. North/Alder, South, North
    // become South, North, and North/Alder is dropped.
    std::ranges::stable_sort(members, {}, [](const MemberFilter* member) { return member->keys.size(); });
    // The kept members by the text of their first key, which a member below them shares.
    std::multimap<std::wstring, const MemberFilter*> kept;
    std::vector<const MemberFilter*> alternatives;
    for (const MemberFilter* member : members) {
        bool implied = false;
        if (!member->keys.empty()) {
            // The text only narrows the candidates, as a number and a string can share one;
            // isSameKey decides.
            const auto [first, last] = kept.equal_range(keyText(member->keys.front()));
            implied = std::any_of(first, last, [&](const auto& entry) {
                const std::vector<Variant>& heading = entry.second->keys;
                return std::equal(heading.begin(), heading.end(), member->keys.begin(), isSameKey);
            });
        }
        if (implied)
            continue;
        if (!member->keys.empty())
            kept.emplace(keyText(member->keys.front()), member);
        alternatives.push_back(member);
    }
    return alternatives;
}

// Builds one filter in which every dimension with slices and every exclusion must hold. `filter`
// stays null when the request has neither, and runCubeRequest then sets no selection, so all facts
// count.
HRESULT selection(const CubeSource& cube, const CubeRequest& request, ComPtr<IQEFilter>& filter)
{
    std::map<std::size_t, std::vector<const MemberFilter*>> slicesByDimension;
    for (const MemberFilter& member : request.slices)
        slicesByDimension[member.dimension].push_back(&member);
    std::map<std::size_t, std::vector<ComPtr<IQEFilter>>> byDimension;
    for (const auto& [dimension, members] : slicesByDimension) {
        // Members below the same member are one test: the keys above them, and the last level among their keys.
        std::vector<std::pair<const MemberFilter*, std::vector<Variant>>> siblings;
        for (const MemberFilter* member : withoutImplied(members)) {
            const std::vector<Variant>& keys = member->keys;
            // A null last key cannot join a list of values, as it needs the null test. Its group
            // gets an empty list, which also keeps later members from joining it.
            const bool lastIsValue = !keys.empty() && !keys.back().isNull() && !keys.back().isEmpty();
            const auto same = std::ranges::find_if(siblings, [&](const auto& group) {
                const std::vector<Variant>& others = group.first->keys;
                // The checks before std::equal make `end() - 1` valid: lastIsValue means that
                // there is at least one key, and both members have the same number. North/Alder,
                // North/Birch and South/Cole give two groups, North with Alder and Birch, and
                // South with Cole, so two tests instead of three.
                return lastIsValue && !group.second.empty() && others.size() == keys.size() &&
                       std::equal(others.begin(), others.end() - 1, keys.begin(), isSameKey);
            });
            if (same != siblings.end())
                same->second.push_back(keys.back());
            else
                siblings.emplace_back(member, lastIsValue ? std::vector<Variant>{keys.back()} : std::vector<Variant>{});
        }
        for (const auto& [member, lastKeys] : siblings)
            if (HRESULT result = memberCondition(cube, *member, byDimension[dimension].emplace_back(), false, lastKeys);
                FAILED(result))
                return result;
    }
    // The entries collected here must all hold in the end: one junction for each dimension with
    // slices, then one condition for each exclusion.
    std::vector<ComPtr<IQEFilter>> alternatives;
    for (const auto& [dimension, members] : byDimension) {
        std::vector<IQEFilter*> children;
        for (const ComPtr<IQEFilter>& member : members)
            children.push_back(member.get());
        // Within a dimension one matching member is enough. Slices on North, South and Paid True
        // select the facts that are paid and belong to either region.
        if (FAILED(cube.engine().createJunction(QEJunction::any, children, alternatives.emplace_back().put())))
            return failedRequest(cube, L"select its members");
    }
    for (const MemberFilter& member : request.exclusions) {
        ComPtr<IQEFilter> condition;
        if (member.keys.empty()) {
            // No fact at all: a key that is both null and not null.
            IQEField* key = cube.dimension(member.dimension).levels.front().field.get();
            ComPtr<IQEFilter> isNull, isNotNull;
            if (FAILED(cube.engine().createCondition(key, QEOperator::isNull, Variant(), isNull.put())) ||
                FAILED(cube.engine().createCondition(key, QEOperator::isNotNull, Variant(), isNotNull.put())))
                return failedRequest(cube, L"leave out its members");
            IQEFilter* both[] = {isNull.get(), isNotNull.get()};
            if (FAILED(cube.engine().createJunction(QEJunction::all, both, alternatives.emplace_back().put())))
                return failedRequest(cube, L"leave out its members");
            continue;
        }
        if (HRESULT result = memberCondition(cube, member, condition, true); FAILED(result))
            return result;
        alternatives.push_back(condition);
    }
    // Returns before a junction without children would be made.
    if (alternatives.empty())
        return S_OK;
    std::vector<IQEFilter*> children;
    for (const ComPtr<IQEFilter>& each : alternatives)
        children.push_back(each.get());
    if (FAILED(cube.engine().createJunction(QEJunction::all, children, filter.put())))
        return failedRequest(cube, L"select its members");
    return S_OK;
}

} // namespace

std::size_t cubeRequestsSent()
{
    return requestsSent.load(std::memory_order_relaxed);
}

// `rows` is emptied first and then filled while reading, so after a failure it may hold part of
// the answer; it counts only on success.
HRESULT runCubeRequest(const CubeSource& cube, const CubeRequest& request, std::vector<CubeRow>& rows)
{
    return comBoundary([&]() -> HRESULT {
        rows.clear();
        ComPtr<IQEQuery> query;
        if (FAILED(cube.engine().createQuery(query.put())))
            return failedRequest(cube, L"be asked");
        // Counts the key columns over all groupings: one level of one dimension and two of another
        // make 3. The reading loop uses it as the border between keys and values.
        std::size_t keyCount = 0;
        for (const LevelGrouping& grouping : request.groups) {
            const BoundDimension& dimension = cube.dimension(grouping.dimension);
            if (grouping.depth > dimension.levels.size())
                return failWith(E_INVALIDARG, L"A grouping names more levels than its dimension has.");
            for (std::size_t level = 0; level < grouping.depth; ++level) {
                IQEField* field = dimension.levels[level].field.get();
                // Each level is a result, group and sort field at once, added from the top level
                // down. The ascending sort gives the order of keys that CubeMembers keeps for its
                // lists of children.
                if (FAILED(query->addResultField(field)) || FAILED(query->addGroupField(field)) ||
                    FAILED(query->addSortField(field, QESortDirection::ascending)))
                    return failedRequest(cube, L"group its facts");
                ++keyCount;
            }
        }
        const std::vector<MeasureDescription>& described = cube.description().measures;
        std::vector<std::size_t> measures;
        if (request.measures) {
            measures = *request.measures;
            // Checked before any index is used on the description or the bound measures below.
            if (std::ranges::any_of(measures, [&](std::size_t index) { return index >= described.size(); }))
                return failWith(E_INVALIDARG, L"A request names a measure that its cube lacks.");
        } else {
            for (std::size_t index = 0; index < described.size(); ++index)
                measures.push_back(index);
        }
        // Owns the summaries until the query has been executed and read.
        std::vector<ComPtr<IQESummary>> summaries;
        for (const std::size_t index : measures) {
            if (FAILED(cube.engine().createSummary(summaryOf(described[index].aggregation),
                                                   cube.measure(index).field.get(), summaries.emplace_back().put())) ||
                FAILED(query->addResultField(summaries.back().get())))
                return failedRequest(cube, L"aggregate its measures");
        }
        // Links every dimension that has a link, whether or not the request names it, so groupings
        // and filters can use the fields of any of them. A dimension whose levels are in the fact
        // table has none.
        for (std::size_t index = 0; index < cube.description().dimensions.size(); ++index)
            if (IQELink* link = cube.dimension(index).link.get(); link && FAILED(query->addLink(link)))
                return failedRequest(cube, L"link its dimensions");
        ComPtr<IQEFilter> filter;
        if (HRESULT result = selection(cube, request, filter); FAILED(result))
            return result;
        if (filter && FAILED(query->setSelection(filter.get())))
            return failedRequest(cube, L"select its members");

        ComPtr<IQERowset> rowset;
        // Counted before the call, so a statement that fails counts too; a request turned down
        // earlier, for an unknown measure for instance, does not.
        requestsSent.fetch_add(1, std::memory_order_relaxed);
        if (FAILED(query->execute(rowset.put())))
            return failedRequest(cube, L"be read");
        for (; !rowset->atEnd();) {
            CubeRow& row = rows.emplace_back();
            row.keys.resize(keyCount);
            row.values.resize(measures.size());
            // Columns are numbered in the order in which the result fields were added. With 3 keys
            // and 2 measures, columns 0 to 2 fill the keys and columns 3 and 4 become values 0 and
            // 1.
            for (std::size_t column = 0; column < keyCount + measures.size(); ++column) {
                Variant& value = column < keyCount ? row.keys[column] : row.values[column - keyCount];
                if (FAILED(rowset->getValue(column, *value.put())))
                    return failedRequest(cube, L"be read");
            }
            // A failure to advance ends the whole request, so that a broken read is not taken for
            // the end of the rows.
            if (FAILED(rowset->moveNext()))
                return failedRequest(cube, L"be read");
        }
        return S_OK;
    });
}

} // namespace zentyr::olap
