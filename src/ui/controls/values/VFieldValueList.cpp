/*
 * Collects the entries that can be offered as values for a field: matching parameters first, then
 * distinct database values in sorted order. VFieldValueList keeps such a collection for one field,
 * reads it when a list is filled and drops it when the field or an option changes. Reading can be
 * cut short by a time limit, a row limit or the Escape key, and what was read until then is kept.
 * The parameter entries must stay in front, since the search and the sorting work on the part
 * behind them.
 */
#include "ui/controls/values/VFieldValueList.h"

#include "database/DBDatabaseDefinition.h"
#include "database/query/FieldValueQuery.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/values/TypedValue.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/WaitCursor.h"
#include "model/RDReportDefinition.h"
#include "support/options/DatabaseOptions.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// The keyboard is looked at no more often than this, not at every row.
constexpr DWORD keyboardCheckMilliseconds = 500;

// A number parameter suits every numeric field, whatever its exact type. The range test relies on
// the order of the ValueType enumerators from int8 to currency.
bool isNumberParameterFor(const RDFieldDefinition& parameter, const RDFieldDefinition& field)
{
    return parameter.getValueType() == ValueType::number && field.getValueType() >= ValueType::int8 &&
           field.getValueType() <= ValueType::currency;
}

void addParameters(const RDFieldManager& fields, const RDFieldDefinition& field, bool all, ValueListItems& values)
{
    for (const RDFieldDefinition* parameter : fields.fieldsOfKind(FieldKind::parameter)) {
        if (parameter->getValueType() != field.getValueType() && !isNumberParameterFor(*parameter, field))
            continue;
        // Unless all are asked for, parameters that can hold several values or a range are left
        // out.
        if (!all && (parameter->allowsMultipleValues() || parameter->allowsRangeValues()))
            continue;
        values.push_back(std::make_unique<VParameterValueListItem>(parameter->getFormulaForm()));
    }
}

/// Stops reading once the time allowed has passed, or when the user has pressed Escape in the window.
class ReadingClock
{
public:
    ReadingClock(HWND parent, std::uint32_t limit)
        : m_parent(parent), m_limit(limit), m_start(GetTickCount()), m_lastCheck(m_start)
    {}

    bool shouldStop()
    {
        const DWORD now = GetTickCount();
        // A limit of 0 means no time limit. The unsigned difference stays right when the tick
        // count wraps: from 0xFFFFFF00 to 0x100 gives 0x200, or 512 ms.
        if (m_limit != 0 && now - m_start >= m_limit)
            return true;
        if (now - m_lastCheck < keyboardCheckMilliseconds)
            return false;
        m_lastCheck = now;
        bool escape = false;
        MSG message;
        // Takes every waiting key message out of the queue, not just Escape, so keys pressed in
        // this window during the reading are dropped. Once seen, Escape stays noted while the loop
        // empties the queue.
        while (PeekMessageW(&message, m_parent, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD))
            escape = escape || (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE);
        return escape;
    }

private:
    HWND m_parent;
    std::uint32_t m_limit;
    DWORD m_start;
    DWORD m_lastCheck;
};

// Reads rows one by one, skips nulls and values already listed, and inserts each new one at its
// sorted place. Rows 5, 2, 5, 9 give 2, 5, 9. Stopping early still counts as success; false means
// no database or a failed query.
bool readFieldValues(HWND parent, const RDFieldDefinition& field, RDReportDefinition& report, bool displayText,
                     ValueListItems& values)
{
    DBDatabaseDefinition* database = report.getDatabaseDefinition();
    if (!database)
        return false;
    const DatabaseOptions& options = getDatabaseOptions();
    FieldValueQuery query(*database, report.options().selectDistinctDataForBrowsing);
    Status status = query.addField(field);
    if (succeeded(status))
        status = query.open();
    if (failed(status)) {
        report.reportError(status);
        return false;
    }
    const ValueType type = field.getValueType();
    // Values that the report counts as equal (letter case, under its comparison options) are listed once.
    const ValueOrder order{.condition = exactCondition(type), .strings = report.getStringComparison()};
    // Searched afresh at each use, because inserting into the vector can invalidate earlier
    // iterators.
    const auto firstValue = [&values] {
        return std::ranges::find_if(values, [](const auto& item) { return !item->isParameterEntry(); });
    };
    const auto isPresent = [&](const void* value) {
        return std::any_of(firstValue(), values.end(), [&](const auto& item) {
            return compareTypedValues(item->getData().get(), value, type, order) == 0;
        });
    };
    ReadingClock clock(parent, options.browseTimeoutMilliseconds);
    const std::int32_t rowLimit = options.maxBrowseValues;
    // The limit counts rows read, not values listed: with a limit of 100, a hundred rows holding 3
    // distinct values give 3 entries. Zero or less means no limit.
    for (std::int32_t rows = 0; rowLimit <= 0 || rows < rowLimit; ++rows) {
        if (clock.shouldStop())
            break;
        bool hasRow = false;
        if (failed(status = query.next(hasRow))) {
            // A failure midway also drops the parameter entries added before, so no partial list
            // is left.
            values.clear();
            report.reportError(status);
            return false;
        }
        if (!hasRow)
            break;
        const void* value = query.getValue(0);
        if (!value || isPresent(value))
            continue;
        std::wstring text;
        formatValueAsText(type, value, text, {.allDecimals = !displayText});
        auto item = std::make_unique<VValueListItem>(std::move(text), ValueBytes(type, value));
        // After every value that does not compare greater, so that equal values keep their order.
        const auto place = std::upper_bound(firstValue(), values.end(), item, [&](const auto& a, const auto& b) {
            return compareTypedValues(a->getData().get(), b->getData().get(), type, order) < 0;
        });
        values.insert(place, std::move(item));
    }
    return true;
}

std::wstring cut(std::wstring text)
{
    if (text.size() > longestValueText)
        text.resize(longestValueText);
    return text;
}

} // namespace

// The order of the tests decides what each kind of field gets. A memo field gets one blank entry
// and no parameters, whatever its kind. An SQL expression succeeds with just the parameters asked
// for, without a query.
bool collectFieldValues(HWND parent, RDFieldManager& fields, const RDFieldDefinition& field, ValueCollection options,
                        ValueListItems& values)
{
    values.clear();
    const FieldKind kind = field.getFieldKind();
    if (kind != FieldKind::database && kind != FieldKind::formula && kind != FieldKind::sqlExpression)
        return false;
    if (field.isMemoType()) {
        values.push_back(std::make_unique<VValueListItem>(std::wstring(), ValueBytes()));
        return true;
    }
    if (options.includeParameters)
        addParameters(fields, field, options.includeAllParameters, values);
    // The result is false, yet parameters already added stay in `values`; VFieldValueList::load
    // ignores the result and so still offers them.
    if (kind == FieldKind::formula || field.isBlobType())
        return false;
    if (kind == FieldKind::sqlExpression)
        return true;
    RDReportDefinition* report = fields.getReportDefinition();
    return report && readFieldValues(parent, field, *report, options.displayText, values);
}

// The field is compared by address and kept as a pointer, so it must outlive its use here. Without
// a parent window nothing is read yet; the next fill does it.
void VFieldValueList::setField(const RDFieldDefinition* field, HWND parent)
{
    if (field == m_field)
        return;
    m_field = field;
    m_values.clear();
    if (parent)
        load(parent);
}

bool VFieldValueList::setIncludeParameters(bool include)
{
    return changeOffer(m_includeParameters, include);
}

bool VFieldValueList::setIncludeAllParameters(bool include)
{
    return changeOffer(m_includeAllParameters, include);
}

// True tells the caller that the collected values were dropped and that any control filled from
// them is out of date. Nothing is reloaded here.
bool VFieldValueList::changeOffer(bool& option, bool value)
{
    if (option == value)
        return false;
    option = value;
    m_values.clear();
    return true;
}

void VFieldValueList::load(HWND parent)
{
    RDFieldManager* fields = m_report.getFieldManager();
    // Values already collected are reused. A collection that came out empty counts as not loaded,
    // so it is tried again at the next call.
    if (!m_values.empty() || !m_field || !fields)
        return;
    const ValueCollection options{.includeParameters = m_includeParameters,
                                  .includeAllParameters = m_includeAllParameters};
    collectFieldValues(parent, *fields, *m_field, options, m_values);
}

// Gives one text for each entry in the same order, so that a position here is also an index for
// getValueText. Numeric values are formatted from their data instead of using the text stored when
// they were read.
std::vector<std::wstring> VFieldValueList::texts() const
{
    std::vector<std::wstring> all;
    const bool numeric = m_field && m_field->isNumericType();
    for (const auto& item : m_values) {
        std::wstring text = item->getText();
        if (numeric && !item->isParameterEntry() && !item->getData().isNull())
            formatValueAsText(m_field->getValueType(), item->getData().get(), text);
        all.push_back(cut(std::move(text)));
    }
    return all;
}

// Gives nothing without a field or for an index past the end. `display` selects readable text,
// where `longForm` turns allDecimals off; otherwise the value is written as a formula literal and
// `longForm` has no effect. Parameter entries and nulls keep their stored text.
std::optional<std::wstring> VFieldValueList::getValueText(std::size_t index, bool display, bool longForm) const
{
    if (!m_field || index >= m_values.size())
        return std::nullopt;
    const VValueListItem& item = *m_values[index];
    std::wstring text = item.getText();
    if (!item.isParameterEntry() && !item.getData().isNull()) {
        const ValueType type = m_field->getValueType();
        if (display)
            formatValueAsText(type, item.getData().get(), text, {.allDecimals = !longForm});
        else
            formatValueAsFormulaLiteral(type, item.getData().get(), LiteralForm::plain, text);
    }
    return cut(std::move(text));
}

void VFieldValueList::fillComboBox(HWND combo)
{
    const WaitCursor wait;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // The parent window is the one whose keyboard is watched for Escape during the reading.
    load(GetParent(combo));
    for (const std::wstring& text : texts())
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void VFieldValueList::fillListBox(HWND list)
{
    const WaitCursor wait;
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    load(GetParent(list));
    const std::vector<std::wstring> all = texts();
    for (std::size_t position = 0; position < all.size(); ++position) {
        const auto row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all[position].c_str()));
        // A sorting list box may put the row elsewhere, so each row carries its index. Values 9
        // and 10 sort as text to "10", "9": row 0 then holds index 1. A negative row means that
        // adding failed.
        if (row >= 0)
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(position));
    }
}

} // namespace zentyr::ui
