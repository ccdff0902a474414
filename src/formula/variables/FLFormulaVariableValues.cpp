/*
 * Holds the values of variables behind shared pointers, so that a snapshot copies pointers and not
 * values. The holder list gives the order and the position map finds a variable's place in it; the
 * two must change together, and the table is registered as a dependent of each variable that it
 * holds. Access to a shared variable is passed outward to the enclosing report's table. A write
 * first splits off a value that is held elsewhere too, while restoring and merging make two tables
 * share values again.
 */
#include "formula/variables/FLFormulaVariableValues.h"

#include <algorithm>

namespace zentyr {
namespace {

bool belongsInSnapshot(const FLFormulaVariable& variable, VariableValuesKind kind)
{
    // A variable that both passes use belongs to both kinds of snapshot. `sharedOnly` does not ask
    // about use at all.
    switch (kind) {
    case VariableValuesKind::afterReading: return !variable.isLocal() && variable.isUsedBeforePrinting();
    case VariableValuesKind::printing: return !variable.isLocal() && variable.isUsedWhilePrinting();
    case VariableValuesKind::sharedOnly: return variable.scope() == VariableScope::shared;
    default: return !variable.isLocal();
    }
}

} // namespace

// The table

FLFormulaVariableValues* FLFormulaVariableValues::outerTableFor(const FLFormulaVariable& variable) const
{
    FLFormulaVariableValues* outer = variable.scope() == VariableScope::shared ? enclosingValues() : nullptr;
    // Without this test a table that encloses itself would send findHolder and holderOf into
    // endless recursion.
    return outer == this ? nullptr : outer;
}

auto FLFormulaVariableValues::findOwnHolder(const FLFormulaVariable& variable) const -> const Holder*
{
    const auto position = m_positions.find(&variable);
    return position == m_positions.end() ? nullptr : &m_holders[position->second];
}

auto FLFormulaVariableValues::findHolder(const FLFormulaVariable& variable) const -> const Holder*
{
    const FLFormulaVariableValues* outer = outerTableFor(variable);
    // The search goes on outward until a table has no outer one for the variable. Where there is
    // an outer table, a holder in this one is not consulted.
    return outer ? outer->findHolder(variable) : findOwnHolder(variable);
}

auto FLFormulaVariableValues::holderOf(FLFormulaVariable& variable) -> Holder&
{
    if (FLFormulaVariableValues* outer = outerTableFor(variable))
        return outer->holderOf(variable);
    if (const auto position = m_positions.find(&variable); position != m_positions.end())
        return m_holders[position->second];
    // The first touch adds a value that is still unassigned.
    return put(std::make_shared<FLFormulaVariableValue>(FLFormulaVariableValue{&variable, {}}));
}

auto FLFormulaVariableValues::put(Holder holder) -> Holder&
{
    // A variable already present keeps its place and its registration, so it is registered once
    // however often it is put. The returned reference points into the list and lasts until the
    // list next grows or shrinks.
    if (const auto position = m_positions.find(holder->variable); position != m_positions.end())
        return m_holders[position->second] = std::move(holder);
    Holder& added = m_holders.emplace_back(std::move(holder));
    added->variable->addDependent(*this);
    m_positions.emplace(added->variable, m_holders.size() - 1);
    return added;
}

template <typename Predicate>
void FLFormulaVariableValues::removeIf(Predicate unwanted)
{
    std::erase_if(m_holders, [&](const Holder& holder) {
        if (!unwanted(*holder->variable))
            return false;
        // Both steps need the variable's pointer, so they come before the holder itself is erased.
        holder->variable->removeDependent(*this);
        m_positions.erase(holder->variable);
        return true;
    });
    // Erasing moves the later holders forward: when b goes from a, b, c, the place of c changes
    // from 2 to 1.
    for (std::size_t i = 0; i < m_holders.size(); ++i)
        m_positions[m_holders[i]->variable] = i;
}

const FLValue* FLFormulaVariableValues::findValue(const FLFormulaVariable& variable) const
{
    const Holder* holder = findHolder(variable);
    // An untouched variable gives null, but one that was touched and not assigned gives a value of
    // type `none`.
    return holder ? &(*holder)->value : nullptr;
}

const FLValue& FLFormulaVariableValues::getValue(FLFormulaVariable& variable)
{
    return holderOf(variable)->value;
}

FLValue& FLFormulaVariableValues::getValueForWriting(FLFormulaVariable& variable)
{
    Holder& holder = holderOf(variable);
    // A count above 1 means that a snapshot or another table holds the value too. With one
    // snapshot the count is 2: the table gets a copy of its own, the snapshot keeps the old value,
    // and the next write copies nothing. The new holder takes the same place in the list, so the
    // positions stay right.
    if (holder.use_count() > 1)
        holder = std::make_shared<FLFormulaVariableValue>(*holder);
    return holder->value;
}

void FLFormulaVariableValues::resetValue(FLFormulaVariable& variable)
{
    // Goes through the writing path so that snapshots keep the value that is cleared here.
    getValueForWriting(variable).clear();
}

void FLFormulaVariableValues::removeValue(FLFormulaVariable& variable)
{
    // Looks at this table's own holders alone; a shared variable kept by an outer table stays
    // there.
    removeIf([&](const FLFormulaVariable& candidate) { return &candidate == &variable; });
}

void FLFormulaVariableValues::clear()
{
    removeIf([](const FLFormulaVariable&) { return true; });
}

void FLFormulaVariableValues::onDependencyChanged(CSObject&, Notice notice, NoticeData)
{
    if (notice == Notice::senderDestroyed)
        clear();
}

// Snapshots

RefPtr<FLFormulaVariableValues> FLFormulaVariableValues::create(const FLFormulaVariableValues& source,
                                                                VariableValuesKind kind, const VariableList* variables)
{
    auto snapshot = makeRef<FLFormulaVariableValues>(kind);
    snapshot->m_owner = source.m_owner;
    const auto shareFrom = [&](const FLFormulaVariableValues& table, VariableValuesKind selection) {
        for (const Holder& holder : table.m_holders) {
            if (belongsInSnapshot(*holder->variable, selection))
                snapshot->put(holder);
        }
    };

    // With a list, `kind` does not choose the variables. Those without a value are left out, and
    // shared ones come from the outer table through findHolder.
    if (variables) {
        for (const FLFormulaVariable* variable : *variables) {
            if (const Holder* holder = source.findHolder(*variable))
                snapshot->put(*holder);
        }
    } else {
        shareFrom(source, kind);
        // Shared variables live in the enclosing table, so a printing snapshot of a subreport
        // fetches them there, whether printing uses them or not.
        if (kind == VariableValuesKind::printing && source.enclosingValues())
            shareFrom(*source.enclosingValues(), VariableValuesKind::sharedOnly);
    }
    if (kind != VariableValuesKind::sharedOnly)
        snapshot->m_libraryStates = source.m_libraryStates;
    return snapshot;
}

bool FLFormulaVariableValues::givesNothingTo(VariableValuesKind kind) const
{
    const auto sharesNothing = [](const FLFormulaVariableValues& table, VariableValuesKind selection) {
        return std::ranges::none_of(
            table.m_holders, [&](const Holder& holder) { return belongsInSnapshot(*holder->variable, selection); });
    };
    // These tests must select as create does. If they missed a value, createOrReuse would hand out
    // an empty snapshot in its place.
    if (!sharesNothing(*this, kind))
        return false;
    if (kind == VariableValuesKind::printing && enclosingValues() &&
        !sharesNothing(*enclosingValues(), VariableValuesKind::sharedOnly))
        return false;
    return kind == VariableValuesKind::sharedOnly || m_libraryStates.empty();
}

RefPtr<FLFormulaVariableValues> FLFormulaVariableValues::createOrReuse(const FLFormulaVariableValues& source,
                                                                       VariableValuesKind kind,
                                                                       const RefPtr<FLFormulaVariableValues>& earlier)
{
    if (earlier && earlier->m_kind == kind && earlier->m_owner == source.m_owner && earlier->m_holders.empty() &&
        earlier->m_libraryStates.empty() && source.givesNothingTo(kind))
        return earlier;
    return create(source, kind);
}

void FLFormulaVariableValues::restoreFrom(const FLFormulaVariableValues* snapshot)
{
    // Otherwise clear would empty the very list that is to be read below.
    if (snapshot == this)
        return;
    const VariableValuesKind kind = snapshot ? snapshot->m_kind : VariableValuesKind::live;
    // A printing snapshot leaves the values that printing does not use as they are, and a
    // `sharedOnly` one removes nothing and just overwrites. The other kinds, or no snapshot, empty
    // this table, though not an outer one.
    if (kind == VariableValuesKind::printing)
        removeIf([](const FLFormulaVariable& variable) { return variable.isUsedWhilePrinting(); });
    else if (kind != VariableValuesKind::sharedOnly)
        clear();
    // A `sharedOnly` snapshot is made without library states, so copying them from it would lose
    // the table's own.
    if (kind != VariableValuesKind::sharedOnly)
        m_libraryStates = snapshot ? snapshot->m_libraryStates : FLUserLibraryStates();
    if (!snapshot)
        return;
    for (const Holder& holder : snapshot->m_holders)
        holderOf(*holder->variable) = holder;
}

void FLFormulaVariableValues::mergeInto(FLFormulaVariableValues& target) const
{
    if (&target == this)
        return;
    for (const Holder& holder : m_holders)
        target.holderOf(*holder->variable) = holder;
}

bool FLFormulaVariableValues::hasValuesFor(const VariableList* variables) const
{
    // An empty table answers false even for an empty list of variables.
    if (m_holders.empty() || !variables)
        return !m_holders.empty();
    return variables->size() <= m_holders.size() &&
           std::ranges::all_of(*variables, [this](const FLFormulaVariable* variable) { return findHolder(*variable); });
}

bool FLFormulaVariableValues::isEqual(const CSObject& other) const
{
    const auto* table = objectCast<FLFormulaVariableValues>(&other);
    if (!table || table->m_kind != m_kind || table->size() != size())
        return false;
    // One direction is enough, because the sizes are equal and each table holds a variable once.
    // Own holders are compared, not those of an outer table; order and library states do not
    // count.
    return std::ranges::all_of(m_holders, [&](const Holder& holder) {
        const Holder* twin = table->findOwnHolder(*holder->variable);
        return twin && (*twin)->value == holder->value;
    });
}

} // namespace zentyr
