/*
 * Charts single records: each record of the placement's group becomes a category, and the field
 * behind each summary gives one series with the record's own value. The definition is checked
 * before the grid is touched. Then the records are taken in report order, and for each the
 * formulas are evaluated first, the heading and values are written next, and the colour comes
 * last. It reads the totaller only to find the group and to map record numbers to positions in the
 * data source.
 */
#include "totals/charts/RecordChartValues.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "fields/values/DSCachedDataValue.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "formats/valuetext/PlainValueText.h"
#include "grids/ValueGridFiller.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "support/errors/ErrorChain.h"
#include "totals/charts/ChartFormulas.h"
#include "totals/charts/ChartHighlighting.h"
#include "totals/totallers/DSTotallerBase.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::uint32_t categoryLimit = 65535;

/// Each item is asked about its own field's value in the record.
Status highlightRecord(const ChartHighlighting& highlighting, TotallerRecord& record, DSGridValueBase& grid,
                       std::int32_t category)
{
    // The items are tried in their order, and the first that colours the category ends the loop,
    // so earlier items win.
    for (const auto& item : highlighting.items()) {
        RDFieldDefinition* field = item->getField();
        // A record holds no results of summaries.
        if (!field || field->isSummaryField())
            continue;
        const void* bytes = nullptr;
        RETURN_IF_ERROR(record.getValueBytes(*field, bytes));
        if (highlighting.colourBy(*item, grid, category, true, {field, bytes}))
            break;
    }
    return Status::ok;
}

} // namespace

Status fillFromRecords(DSTotallerBase& totaller, const RDDetailValueGridDefinition& definition,
                       std::uint32_t recordNumber, DSGridValueBase& target)
{
    TotallerDataSource* source = totaller.getDataSource();
    if (!source)
        return reportError(Status::notSupported);
    std::vector<RDFieldDefinition*> summarized;
    for (std::size_t i = 0; i < definition.getSummaryCount(); ++i) {
        // A summary is used only to reach its summarized field. Checking them all here means that
        // an unusable one fails before anything in the target has changed.
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition.getSummaryField(i));
        if (!summary || !summary->getSummarizedField())
            return reportError(Status::notSupported);
        summarized.push_back(summary->getSummarizedField());
    }
    GroupAccessorPtr group;
    RETURN_IF_ERROR(
        totaller.getGroupAccessor(static_cast<std::uint16_t>(std::max<std::int16_t>(definition.getLevel(), 0)),
                                  recordNumber, group, GroupLookup::plain));
    if (!group)
        return Status::ok;
    ValueGridFiller filler(target);
    const ChartHighlighting highlighting(target);
    target.clearHeadingValues();
    target.clearColours();
    RDFieldDefinition* label = definition.getLabelField();
    const std::vector<RDFormulaFieldDefinitionBase*> formulas = formulasOfRecords(definition, target);
    const std::uint32_t first = group->getFirstRecordNumber();
    // A group of 70000 records is cut to its first 65535, so `k` runs from 0 to 65534.
    const std::uint32_t count = std::min(group->getRecordCount(), categoryLimit);
    for (std::uint32_t k = 0; k < count; ++k) {
        RecordGroupInfo where;
        RETURN_IF_ERROR(totaller.mapRecordNumber(first + k, where));
        if (where.atEnd)
            break;
        TotallerRecord* record = nullptr;
        RETURN_IF_ERROR(source->readRecordAt(where.position, record));
        // A record that cannot be read ends the fill with ok and keeps the categories made so far,
        // while `fillFromOwnConditions` fails in that case.
        if (!record)
            break;
        RETURN_IF_ERROR(source->evaluateFormulas(formulas, *record));
        // Without a label field the heading is the record's place in the group, counted from 0.
        // With one, a null label value gives an empty heading and no key, not the number.
        std::wstring heading = std::to_wstring(k);
        RefPtr<DSFieldDataValue> key;
        if (label) {
            const void* bytes = nullptr;
            RETURN_IF_ERROR(record->getValueBytes(*label, bytes));
            heading.clear();
            if (bytes) {
                formatValueAsText(label->getValueType(), bytes, heading);
                key = makeRef<DSCachedDataValue>(label, bytes);
            }
        }
        std::int32_t category = 0;
        RETURN_IF_ERROR(filler.appendCategory(key, heading, category));
        // Ensures one series even if the definition has no summaries.
        RETURN_IF_ERROR(filler.ensureSeries(0));
        for (std::size_t i = 0; i < summarized.size(); ++i) {
            // The series are named along with the first category; later ones only add values to
            // them.
            if (category == 0) {
                // A record's own value, not a summary of values: its series is named after its field.
                const std::wstring name = summarized[i]->getDisplayName();
                RETURN_IF_ERROR(filler.ensureSeries(static_cast<std::int32_t>(i), &name));
            }
            const void* bytes = nullptr;
            RETURN_IF_ERROR(record->getValueBytes(*summarized[i], bytes));
            RETURN_IF_ERROR(
                filler.setValue(static_cast<std::int32_t>(i), category, 0, bytes, summarized[i]->getValueType()));
        }
        // Needs the index that `appendCategory` gave, so it follows the heading.
        if (highlighting.enabled())
            RETURN_IF_ERROR(highlightRecord(highlighting, *record, target, category));
    }
    return Status::ok;
}

} // namespace zentyr
