/*
 * Decides whether a chart's value meets an item's condition, and carries such items to and from
 * record streams and archives. colourFor matches the field first, then wraps the raw value in a
 * HighlightingValue and lets holds compare it with the item's one or two values. Each stored form
 * has a writer and a reader that must agree on the order of the parts. The lower value is required
 * for writing and the upper one is optional; some summaries are stored without their field, so
 * marks in the data tell the reader what follows.
 */
#include "formats/highlighting/ChartHighlightingItem.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/highlighting/HighlightingRecords.h"
#include "formats/highlighting/HighlightingValueKinds.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {
namespace {

/// The group level that a summary's stored form gives when it has none.
constexpr std::int16_t noGroupLevel = -1;

const RDSummaryFieldDefinition* asSummary(const RDFieldDefinition* field)
{
    return objectCast<RDSummaryFieldDefinition>(field);
}

bool isValueGridSummary(const RDFieldDefinition* field)
{
    const RDSummaryFieldDefinition* summary = asSummary(field);
    return summary && summary->getPlacement() == SummaryPlacement::valueGrid;
}

// Two missing values count as equal, a missing and a present one do not. The pointer test comes
// first, so isEqual runs only when both exist.
bool sameValues(const HighlightingValue* a, const HighlightingValue* b)
{
    return a == b || (a && b && a->isEqual(*b));
}

/// A section of the area pair at a group level, for the summary that an archive names.
const RDSection* sectionAtLevel(const RDReportDefinition& report, std::int16_t level)
{
    // The level is tested before the cast, because -1 as a std::size_t would become a huge index.
    // A level without an area pair, or a pair without a footer area, ends in null.
    const RDAreaPair* pair = level >= 0 ? report.getAreaPairAtLevel(static_cast<std::size_t>(level)) : nullptr;
    const RDArea* area = pair ? pair->getFooterArea() : nullptr;
    return area ? area->getSection(0) : nullptr;
}

} // namespace

void ChartHighlightingItem::swapValues()
{
    // Both values are copied before either is set, because setting the lower one first would
    // replace the value that the upper one is to receive. A missing value changes sides too, as a
    // null pointer.
    std::unique_ptr<HighlightingValue> lower = getLowerValue() ? getLowerValue()->clone() : nullptr;
    std::unique_ptr<HighlightingValue> upper = getUpperValue() ? getUpperValue()->clone() : nullptr;
    setLowerValue(std::move(upper));
    setUpperValue(std::move(lower));
}

bool ChartHighlightingItem::isFieldValid() const
{
    return m_field && !m_field->isEvaluatedWhilePrintingRecords();
}

bool ChartHighlightingItem::isEqual(const CSObject& other) const
{
    if (this == &other)
        return true;
    const auto* item = dynamic_cast<const ChartHighlightingItem*>(&other);
    // Fields are compared by identity, so two items without a field can be equal. The inherited
    // border, font and background attributes take no part.
    return item && item->m_field.get() == m_field.get() && item->getOperator() == getOperator() &&
           item->m_colour == m_colour && sameValues(item->getLowerValue(), getLowerValue()) &&
           sameValues(item->getUpperValue(), getUpperValue());
}

std::wstring ChartHighlightingItem::leftOperandText() const
{
    return m_field ? m_field->getFormulaForm() : std::wstring();
}

std::wstring ChartHighlightingItem::displayName() const
{
    return m_field ? m_field->getName() : std::wstring();
}

LRESULT ChartHighlightingItem::selectInList(HWND comboBox, LPARAM& data) const
{
    // The base class finds the entry by its display name. Only a hit has its data replaced by this
    // item's own field; after CB_ERR the data stays 0.
    const LRESULT index = HighlightingItem::selectInList(comboBox, data);
    if (index != CB_ERR)
        data = reinterpret_cast<LPARAM>(m_field.get());
    return index;
}

// Colours

bool ChartHighlightingItem::holds(const HighlightingValue& x) const
{
    const HighlightingValue* a = getLowerValue();
    const HighlightingValue* b = getUpperValue();
    // A result is missing when the item lacks that value or when compare cannot rank the two.
    // Every operator below needs a result, so such a value meets no condition, not even "not
    // equal" or "not between".
    const std::optional<int> toLower = a ? x.compare(*a) : std::nullopt;
    const std::optional<int> toUpper = b ? x.compare(*b) : std::nullopt;
    // Both ends belong to the range. With 1000 and 2000 as the values, 1000 compares as equal to
    // the lower one and is inside, while 2001 compares as greater than the upper one and is
    // outside.
    const auto inRange = [&] { return toLower && toUpper && *toLower >= 0 && *toUpper <= 0; };
    switch (getOperator()) {
    case HighlightOperator::equal: return toLower && *toLower == 0;
    case HighlightOperator::notEqual: return toLower && *toLower != 0;
    case HighlightOperator::less: return toLower && *toLower < 0;
    case HighlightOperator::lessOrEqual: return toLower && *toLower <= 0;
    case HighlightOperator::greater: return toLower && *toLower > 0;
    case HighlightOperator::greaterOrEqual: return toLower && *toLower >= 0;
    case HighlightOperator::between: return inRange();
    case HighlightOperator::notBetween: return toLower && toUpper && !inRange();
    }
    // An operator that is none of the cases above holds for no value, so the item gives no colour.
    return false;
}

COLORREF ChartHighlightingItem::colourFor(const RDFieldDefinition* field, const void* value, ValueType type,
                                          bool caseSensitive) const
{
    const RDSummaryFieldDefinition* given = asSummary(field);
    const RDSummaryFieldDefinition* own = asSummary(m_field.get());
    // Two summaries may be separate objects and still match; if either side is no summary, the
    // pointers decide. The null test keeps an item without a field from matching a null field.
    const bool matches = given && own ? given->isSameSummary(*own) : field && field == m_field.get();
    if (!matches)
        return noColour;

    const std::unique_ptr<HighlightingValue> current = HighlightingValue::createValue(type, value, caseSensitive, true);
    if (!current)
        return noColour;
    const bool empty = current->displayText().empty();
    // The ordering and range operators are turned away here, before holds could rank an empty
    // value against the item's values.
    if (empty && getOperator() != HighlightOperator::equal && getOperator() != HighlightOperator::notEqual)
        return noColour;
    return holds(*current) ? m_colour : noColour;
}

// Records

Status ChartHighlightingItem::writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const
{
    RDFieldManager* fields = owner.getFieldManager();
    return fields ? writeItemRecords(stream, *fields) : Status::notSupported;
}

Status ChartHighlightingItem::writeItemRecords(CSRecordStream& stream, RDFieldManager& fields) const
{
    const HighlightingValue* lower = getLowerValue();
    const HighlightingValue* upper = getUpperValue();
    // Tested before the record begins, so that a refusal leaves no half-written record in the
    // stream.
    if (!lower)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.beginRecord(highlightingBodyRecord));
    RETURN_IF_ERROR(stream.write(asCompact(getOperator())));
    RETURN_IF_ERROR(lower->writeValueRecords(stream));
    // This flag is how readItem learns whether a second value follows, so it has to stand between
    // the two.
    RETURN_IF_ERROR(stream.write(asWord(upper != nullptr)));
    if (upper)
        RETURN_IF_ERROR(upper->writeValueRecords(stream));
    // The flag is negative: when it is set, no field definition follows the colour, and readItem
    // leaves the item's field null.
    const bool notWritten = isValueGridSummary(m_field.get());
    RETURN_IF_ERROR(stream.write(m_colour, asWord(notWritten)));
    if (!notWritten)
        RETURN_IF_ERROR(fields.writeFieldDefinition(m_field.get(), stream));
    return stream.endRecord();
}

Status ChartHighlightingItem::readItem(CSRecordStream& stream, RDFieldManager& fields,
                                       std::unique_ptr<ChartHighlightingItem>& item)
{
    // The result is cleared at once and filled only after the record has been closed, so any
    // failure leaves the caller with null and not with a half-read item.
    item.reset();
    RecordHeader header;
    RETURN_IF_ERROR(findHighlightingRecord(stream, highlightingBodyRecord.tag, highlightingBodyRecord.tag, header));
    auto made = std::make_unique<ChartHighlightingItem>();
    HighlightOperator comparison = HighlightOperator::equal;
    std::unique_ptr<HighlightingValue> lower, upper;
    bool hasUpper = false;
    RETURN_IF_ERROR(stream.read(asCompact(comparison)));
    RETURN_IF_ERROR(HighlightingValue::readValue(stream, lower));
    RETURN_IF_ERROR(stream.read(asWord(hasUpper)));
    if (hasUpper)
        RETURN_IF_ERROR(HighlightingValue::readValue(stream, upper));
    bool notWritten = false;
    RETURN_IF_ERROR(stream.read(made->m_colour, asWord(notWritten)));
    if (!notWritten) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(fields.readFieldRefEx(field, stream));
        made->m_field.reset(field);
    }
    RETURN_IF_ERROR(stream.closeRecord());
    made->setOperator(comparison);
    made->setLowerValue(std::move(lower));
    made->setUpperValue(std::move(upper));
    item = std::move(made);
    return Status::ok;
}

// The archive form

Status ChartHighlightingItem::storeToArchive(CSArchive& archive) const
{
    const HighlightingValue* lower = getLowerValue();
    const HighlightingValue* upper = getUpperValue();
    if (!lower)
        return Status::notSupported;
    // readItemFromArchive takes the parts by position: operator, lower value, upper flag, upper
    // value, colour, summary flag, level, field. A change of order here needs the same change
    // there.
    RETURN_IF_ERROR(archive.writeInt(static_cast<int>(getOperator())));
    RETURN_IF_ERROR(lower->storeToArchive(archive));
    RETURN_IF_ERROR(archive.writeShort(upper ? 1 : 0));
    if (upper)
        RETURN_IF_ERROR(upper->storeToArchive(archive));
    RETURN_IF_ERROR(archive.writeDWord(m_colour));

    const RDSummaryFieldDefinition* summary = asSummary(m_field.get());
    RETURN_IF_ERROR(archive.writeInt(summary ? 1 : 0));
    if (summary) {
        const int level = summary->getGroupLevel();
        // A summary at level 2 is stored with a 2 and its field follows. Any negative level
        // becomes -1, and the item ends there without a field.
        const std::int16_t stored = level >= 0 ? static_cast<std::int16_t>(level) : noGroupLevel;
        RETURN_IF_ERROR(archive.writeShort(stored));
        if (stored == noGroupLevel)
            return Status::ok;
    }
    return m_field ? m_field->store(archive) : Status::notSupported;
}

Status ChartHighlightingItem::readItemFromArchive(CSArchive& archive, RDReportDefinition& report,
                                                  std::unique_ptr<ChartHighlightingItem>& item)
{
    item.reset();
    auto made = std::make_unique<ChartHighlightingItem>();
    int comparison = 0;
    std::unique_ptr<HighlightingValue> lower, upper;
    std::int16_t hasUpper = 0;
    RETURN_IF_ERROR(archive.readInt(comparison));
    RETURN_IF_ERROR(HighlightingValue::readValueFromArchive(archive, lower));
    RETURN_IF_ERROR(archive.readShort(hasUpper));
    if (hasUpper != 0)
        RETURN_IF_ERROR(HighlightingValue::readValueFromArchive(archive, upper));
    std::uint32_t colour = 0;
    RETURN_IF_ERROR(archive.readDWord(colour));
    made->m_colour = colour;
    made->setOperator(static_cast<HighlightOperator>(comparison));
    made->setLowerValue(std::move(lower));
    made->setUpperValue(std::move(upper));

    int isSummary = 0;
    RETURN_IF_ERROR(archive.readInt(isSummary));
    std::int16_t level = noGroupLevel;
    if (isSummary != 0) {
        RETURN_IF_ERROR(archive.readShort(level));
        // The writer stopped after this level too. Reading on for a field would consume data that
        // belongs to whatever comes next in the archive.
        if (level == noGroupLevel) {
            item = std::move(made);
            return Status::ok;
        }
    }
    RDFieldManager* fields = report.getFieldManager();
    if (!fields)
        return Status::notSupported;
    RDFieldDefinition* field = nullptr;
    // A summary at level 2 is read with the first section of the footer area at level 2, or with
    // null if there is none. Other fields are read without a section.
    RETURN_IF_ERROR(fields->readFieldDefinition(archive, field, isSummary ? sectionAtLevel(report, level) : nullptr));
    made->m_field.reset(field);
    item = std::move(made);
    return Status::ok;
}

} // namespace zentyr
