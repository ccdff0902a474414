/*
 * Binds the formulas of one format to the rows of its table, runs them against a record and
 * carries them through the stored forms. The slot vector is either empty or as long as the table's
 * conditions, and a slot's index is its row's index, which lookup, evaluation and copying rely on.
 * Evaluation goes row by row: the option's present value becomes the default attribute, the
 * formula runs, and its result is assigned back only on success. Each writer and its reader walk
 * the same list of rows, because the streams hold no property names, only positions.
 */
#include "formats/ConditionFormulas.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/RDFormatOptionsBase.h"
#include "formula/FormulaMessages.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

/// The table's rows in the order of a stored form.
std::vector<ConditionRow> storedRows(const FormatTable& table, std::span<const FormatPropertyId> order)
{
    std::vector<ConditionRow> rows;
    // An empty order stands for the table's own sequence, which is that of evaluation.
    if (order.empty())
        rows.assign(table.conditions.begin(), table.conditions.end());
    // Each property in the order needs a row in the table, since the lookup is dereferenced
    // without a test.
    for (const FormatPropertyId property : order)
        rows.push_back(*findConditionRow(table, property));
    // Filtering comes last, so a row marked never is left out even if the order names it.
    std::erase_if(rows, [](const ConditionRow& row) { return row.stored == Stored::never; });
    return rows;
}

std::vector<ConditionRow> recordRows(const FormatTable& table)
{
    return storedRows(table, table.recordFormulas);
}

// Falls back in two steps: without an archive order the record order holds, and if that is empty
// too, storedRows takes the conditions as they stand.
std::vector<ConditionRow> archiveRows(const FormatTable& table)
{
    return storedRows(table, table.archiveFormulas.empty() ? table.recordFormulas : table.archiveFormulas);
}

/// Goes on after a failure, and gives the last.
template <class Attach>
Status attachAll(const ConditionFormulas& conditions, Attach attach)
{
    Status lastFailure = Status::ok;
    // The formulas come in row order, so if rows 1 and 4 fail, the status of row 4 is returned and
    // row 1's is lost.
    for (RDFormulaFieldDefinition* formula : conditions.formulas()) {
        if (const Status status = attach(*formula); failed(status))
            lastFailure = status;
    }
    return lastFailure;
}

Status reportBadResult(RDFormulaFieldDefinition& formula)
{
    return reportFormulaError(FormulaError::badResult, {&formula});
}

/// The default attribute is read as a value of the formula's own type, and a file can put any formula in any slot.
Status checkValueType(RDFormulaFieldDefinition& formula, ValueType wanted)
{
    // Currency counts as a number here, so a currency formula may drive a numeric option. Other
    // types must match exactly.
    const ValueType type = formula.getValueType() == ValueType::currency ? ValueType::number : formula.getValueType();
    return type == wanted ? Status::ok : reportBadResult(formula);
}

// The range pack is empty for flags and texts and holds one ResultRange for numbers, which
// together with the type of value picks the overload. A failure returns before the assignment, so
// the option keeps what it had.
template <class Value, class... Range>
Status evaluateOption(RDFormulaFieldDefinition& formula, DSRecordWindow* record, const FLFormatContext& context,
                      const OptionAccess& access, RDFormatOptionsBase& instance, Range... range)
{
    auto value = fromOptionValue<Value>(access.get(instance));
    RETURN_IF_ERROR(evaluateFormatFormula(formula, record, context, range..., value));
    access.assign(instance, toOptionValue(value));
    return Status::ok;
}

} // namespace

// The pointer leads into the table's own array, not to a copy, so callers can subtract the array's
// start to get a slot index. Of two rows with the same property, the first is found.
const ConditionRow* findConditionRow(const FormatTable& table, FormatPropertyId property)
{
    const auto row = std::ranges::find(table.conditions, property, &ConditionRow::property);
    return row == table.conditions.end() ? nullptr : &*row;
}

bool formulasEqual(const RDFormulaFieldDefinition* a, const RDFormulaFieldDefinition* b)
{
    if (!a || !b)
        return a == b;
    return a->getText() == b->getText() && a->getSyntax() == b->getSyntax();
}

// Slots

ConditionFormulas::ConditionFormulas(const ConditionFormulas& other) : m_table(other.m_table)
{
    m_slots.reserve(other.m_slots.size());
    // Empty slots are copied in their places too, so that each index still means the same row.
    for (std::size_t i = 0; i < other.m_slots.size(); ++i)
        m_slots.emplace_back(RDFormulaFieldDefinition::clone(other.formulaAt(i)));
}

ConditionFormulas& ConditionFormulas::operator=(const ConditionFormulas& other)
{
    if (this != &other) {
        // Cloning into a temporary first leaves this object as it was if a clone throws; the old
        // slots go with the temporary. The table pointer is not assigned, so both sides must use
        // the same table for the indices to agree.
        ConditionFormulas copy(other);
        m_slots.swap(copy.m_slots);
    }
    return *this;
}

RDFormulaFieldDefinition* ConditionFormulas::formulaAt(std::size_t index) const
{
    // The cast holds because slots are filled only by set and by the copy constructor, both with
    // formulas. The bounds test covers a format that has no slots yet.
    return index < m_slots.size() ? static_cast<RDFormulaFieldDefinition*>(m_slots[index].get()) : nullptr;
}

RDFormulaFieldDefinition* ConditionFormulas::get(FormatPropertyId property) const
{
    const ConditionRow* row = m_slots.empty() ? nullptr : findConditionRow(*m_table, property);
    // The distance from the table's start is the slot index: the third row gives slot 2.
    return row ? formulaAt(row - m_table->conditions.data()) : nullptr;
}

void ConditionFormulas::set(FormatPropertyId property, RDFormulaFieldDefinition* formula)
{
    const ConditionRow* row = findConditionRow(*m_table, property);
    // Clearing a property while there are no slots returns here, before the resize below would
    // allocate a full set for nothing.
    if (!row || (!formula && m_slots.empty()))
        return;

    // A formula that is not kept removes itself when this use goes.
    FieldUse use(formula);
    if (row->use != ConditionUse::dropped) {
        // The first formula makes slots for all rows at once; later calls leave the size alone and
        // replace just one slot.
        m_slots.resize(m_table->conditions.size());
        m_slots[row - m_table->conditions.data()] = std::move(use);
    }
}

// Looks the formula up by property and not by index, so the other format may have a different
// table. Null clears the slot here.
void ConditionFormulas::copyFrom(const ConditionFormulas* other, FormatPropertyId property)
{
    set(property, other ? RDFormulaFieldDefinition::clone(other->get(property)) : nullptr);
}

RDFormulaFieldDefinition* ConditionFormulas::getCompiled(FormatPropertyId property) const
{
    RDFormulaFieldDefinition* formula = get(property);
    return formula && formula->getCode() ? formula : nullptr;
}

bool ConditionFormulas::findsCompiled() const
{
    return std::ranges::any_of(m_slots, [](const FieldUse& slot) {
        return slot && static_cast<const RDFormulaFieldDefinition&>(*slot).getCode();
    });
}

std::vector<RDFormulaFieldDefinition*> ConditionFormulas::formulas() const
{
    std::vector<RDFormulaFieldDefinition*> present;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (RDFormulaFieldDefinition* formula = formulaAt(i))
            present.push_back(formula);
    }
    return present;
}

void ConditionFormulas::collectFields(FieldCollector& collector) const
{
    for (const FieldUse& slot : m_slots)
        collector.add(slot.get());
}

Status ConditionFormulas::attachToValueField(RDFieldDefinition* field) const
{
    return attachAll(*this, [&](RDFormulaFieldDefinition& formula) { return formula.setCurrentField(field); });
}

Status ConditionFormulas::attachToOwner(CSObject* owner, RDFieldDefinition* shownField) const
{
    return attachAll(*this,
                     [&](RDFormulaFieldDefinition& formula) { return formula.setFormulaOwner(owner, shownField); });
}

// Evaluation

Status ConditionFormulas::apply(RDFormatOptionsBase& instance, DSRecordWindow* record, const FLFormatContext& context,
                                std::size_t firstRow) const
{
    // Each result is in the instance before the next row runs, so a later row on the same option
    // gets it as its default attribute. The first failure ends the loop and leaves earlier results
    // in place, so a caller should discard the instance, as evaluateConditions does.
    for (std::size_t i = firstRow; i < m_slots.size(); ++i) {
        const ConditionRow& row = m_table->conditions[i];
        RDFormulaFieldDefinition* formula = formulaAt(i);
        if (formula && formula->getCode() && row.access)
            RETURN_IF_ERROR(evaluateFormatFormula(*formula, record, context, row, instance));
    }
    return Status::ok;
}

Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, const FLFormatContext& context,
                             const ConditionRow& row, RDFormatOptionsBase& instance)
{
    switch (row.access.type) {
    case OptionType::flag: return evaluateOption<bool>(formula, record, context, row.access, instance);
    case OptionType::text: return evaluateOption<std::wstring>(formula, record, context, row.access, instance);
    // All numeric option types pass through double, and only they use the row's range.
    default: return evaluateOption<double>(formula, record, context, row.access, instance, row.range);
    }
}

Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             bool& value)
{
    RETURN_IF_ERROR(checkValueType(formula, ValueType::boolean));
    // A boolean default attribute is handed over as a 16-bit word, with true as 1.
    const std::uint16_t word = value;
    const DSFieldDataValue defaultAttribute(&formula, &word);
    // The context is a copy of the caller's, so this pointer to a local does not remain in the
    // caller's context after the return.
    context.defaultAttribute = &defaultAttribute;

    bool result = false;
    RETURN_IF_ERROR(formula.evaluateBoolean(record, result, context));
    value = result;
    return Status::ok;
}

Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             std::wstring& value)
{
    RETURN_IF_ERROR(checkValueType(formula, ValueType::string));
    const DSFieldDataValue defaultAttribute(&formula, value.c_str());
    context.defaultAttribute = &defaultAttribute;

    // The default attribute was made from the characters of value, so the evaluator writes to
    // another string; value also survives a failure this way.
    std::wstring result;
    RETURN_IF_ERROR(formula.evaluateString(record, result, context));
    value = std::move(result);
    return Status::ok;
}

Status evaluateFormatFormula(RDFormulaFieldDefinition& formula, DSRecordWindow* record, FLFormatContext context,
                             ResultRange range, double& value)
{
    RETURN_IF_ERROR(checkValueType(formula, ValueType::number));
    // Formulas count in hundredths: an option of 12 goes in as 1200, and a result of 1250 comes
    // back as 12.5, which a row for whole numbers refuses.
    double hundredths = value * numberScale;
    // The default needs its own variable, since the evaluation writes its result into hundredths.
    const double defaultHundredths = hundredths;
    const DSFieldDataValue defaultAttribute(&formula, &defaultHundredths);
    context.defaultAttribute = &defaultAttribute;

    RETURN_IF_ERROR(formula.evaluateNumber(record, hundredths, context));
    const double result = hundredths / numberScale;
    const bool inRange = result >= static_cast<double>(range.lowest) && result <= static_cast<double>(range.highest);
    // The limits count only together with wholeOnly, so anyNumber accepts 0.5 and also 3000000000.
    // With anyColour, -1 is refused as below 0. NaN fails both comparisons and is refused wherever
    // whole numbers are wanted.
    if (range.wholeOnly && (!inRange || result != std::floor(result)))
        return reportBadResult(formula);
    value = result;
    return Status::ok;
}

// Stored forms

void ConditionFormulas::setLoaded(FormatPropertyId property, RDFormulaFieldDefinition* formula)
{
    // The property name is given before set takes the formula, because set does not keep one for a
    // dropped row.
    if (formula)
        formula->setPropertyName(property);
    set(property, formula);
}

Status ConditionFormulas::writeReferences(CSRecordStream& stream) const
{
    // Every row writes an item, a reference or the mark for no field, so that the reader stays in
    // step. A dropped row has no formula in its slot and so writes the mark.
    for (const ConditionRow& row : recordRows(*m_table)) {
        const RDFormulaFieldDefinition* formula = get(row.property);
        RETURN_IF_ERROR(formula ? formula->getOwner()->writeFieldDefinition(formula, stream)
                                : RDFieldManager::writeNoField(stream));
    }
    return Status::ok;
}

Status ConditionFormulas::readReferences(CSRecordStream& stream, const RDFieldManager& fields)
{
    for (const ConditionRow& row : recordRows(*m_table)) {
        // Once the record is used up there is nothing for later rows either, so the loop ends.
        // Their slots stay as they were.
        if (row.stored == Stored::ifMore && !stream.moreInRecord())
            break;

        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(fields.readFieldRefEx(field, stream));
        auto* formula = objectCast<RDFormulaFieldDefinition>(field);
        // The reference has been read by now, so refusing the formula clears this slot without
        // shifting the rows that follow.
        if (formula && m_table->acceptsStoredFormula && !m_table->acceptsStoredFormula(row.property, *formula))
            formula = nullptr;
        setLoaded(row.property, formula);
    }
    return Status::ok;
}

Status ConditionFormulas::store(CSArchive& archive) const
{
    for (const ConditionRow& row : archiveRows(*m_table))
        RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, get(row.property)));
    return Status::ok;
}

Status ConditionFormulas::load(CSArchive& archive, RDFieldManager& fields)
{
    // There is no test for ifMore as in readReferences: an archive copy holds an item for every
    // row that archiveRows gives.
    for (const ConditionRow& row : archiveRows(*m_table)) {
        FieldRef<> loaded;
        RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, loaded, fields));
        set(row.property, objectCast<RDFormulaFieldDefinition>(loaded.get()));
    }
    return Status::ok;
}

Status ConditionFormulas::loadLegacy(CSArchive& archive)
{
    const std::vector<ConditionRow> rows = recordRows(*m_table);
    Stored newest = Stored::always;
    // Version 0x0501 is accepted only if some formula row came with it; otherwise just 0x0500 will
    // do.
    const bool hasSecond = std::ranges::count(rows, Stored::sinceSecondLegacy, &ConditionRow::stored) > 0;
    RETURN_IF_ERROR(readFormatLegacyVersion(archive, hasSecond, newest));

    for (const ConditionRow& row : rows) {
        // Relies on the order of the Stored enumerators. Version 0x0500 reads only the rows marked
        // always, and 0x0501 also those marked sinceSecondLegacy. A skipped row has no bytes in
        // the archive, so nothing is read for it.
        if (row.stored > newest)
            continue;
        RDFormulaFieldDefinition* formula = nullptr;
        RETURN_IF_ERROR(archive.readObject(formula));
        setLoaded(row.property, formula);
    }
    return Status::ok;
}

} // namespace zentyr
