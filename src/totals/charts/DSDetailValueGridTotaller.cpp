/*
 * Keeps a record out of a second totalling when one of its filtering conditions has numbered it as
 * outside the named groups. `init` gathers the order formulas that can give such a number, and
 * `addRecord` asks them about each record before the base class totals it, so `init` has to run
 * first.
 */
#include "totals/charts/DSDetailValueGridTotaller.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/groups/RDGroupOptions.h"

namespace zentyr {

DSDetailValueGridTotaller::DSDetailValueGridTotaller(RefPtr<DSTotallerInfo> info, const TotallerSetup& setup,
                                                     const RDDetailValueGridDefinition& definition)
    : DSTotaller(std::move(info), setup), m_definition(definition)
{}

Status DSDetailValueGridTotaller::init()
{
    RETURN_IF_ERROR(DSTotaller::init());
    m_perRecord = m_definition.getForEachRecord();
    // Emptied first, so that a repeated `init` does not list a formula twice.
    m_filterConditions.clear();
    for (std::size_t i = 0; i < m_definition.getConditionCount(); ++i) {
        const RDGroupOptions& options = m_definition.getCondition(i);
        if (options.discardsOthers() && options.getOrderFormula())
            m_filterConditions.push_back(options.getOrderFormula());
    }
    return Status::ok;
}

Status DSDetailValueGridTotaller::addRecord(TotallerRecord& record)
{
    bool inside = true;
    RETURN_IF_ERROR(liesInSpecifiedGroups(record, inside));
    // A dropped record still returns ok, so the caller's loop goes on with the next one.
    return inside ? DSTotaller::addRecord(record) : Status::ok;
}

Status DSDetailValueGridTotaller::liesInSpecifiedGroups(TotallerRecord& record, bool& inside) const
{
    // The order formula numbers a record outside every named group so, in hundredths.
    constexpr double discarded = GroupOrderValue::discarded * numberScale;
    inside = true;
    for (RDFormulaFieldDefinition* order : m_filterConditions) {
        const void* bytes = nullptr;
        RETURN_IF_ERROR(record.getValueBytes(*order, bytes));
        // A null value counts as inside. One condition that discards the record is enough.
        if (bytes && valueToNumber(order->getValueType(), bytes) == discarded) {
            inside = false;
            return Status::ok;
        }
    }
    return Status::ok;
}

} // namespace zentyr
