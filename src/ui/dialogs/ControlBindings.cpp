#include "ui/dialogs/ControlBindings.h"

#include "ui/dialogs/MeasurementExchange.h"

#include <windows.h>

#include <cmath>
#include <utility>

namespace zentyr::ui {
namespace {

constexpr double thousandths = 1000.0;

Status exchangeCheckRow(DataExchange& exchange, int id, BoundValues::Held& held)
{
    int state = held.indeterminate ? BST_INDETERMINATE : held.number != 0 ? BST_CHECKED : BST_UNCHECKED;
    RETURN_IF_ERROR(exchangeCheck(exchange, id, state));
    if (exchange.saving() && state != BST_INDETERMINATE) {
        held.number = state == BST_CHECKED ? 1 : 0;
        held.indeterminate = false;
    }
    return Status::ok;
}

Status exchangeRadioRow(DataExchange& exchange, int id, BoundValues::Held& held)
{
    int index = held.indeterminate ? -1 : static_cast<int>(held.number);
    RETURN_IF_ERROR(exchangeRadio(exchange, id, index));
    if (exchange.saving() && index >= 0) {
        held.number = index;
        held.indeterminate = false;
    }
    return Status::ok;
}

/// An indeterminate combo box has no entry chosen; one left so stays indeterminate. The index is taken as it is, -1
/// too: the row's setter says what no entry means.
Status exchangeChoiceRow(DataExchange& exchange, int id, BoundValues::Held& held)
{
    int index = held.indeterminate ? -1 : static_cast<int>(held.number);
    RETURN_IF_ERROR(exchangeChoice(exchange, id, index));
    if (exchange.saving() && (index >= 0 || !held.indeterminate)) {
        held.number = index;
        held.indeterminate = false;
    }
    return Status::ok;
}

/// An indeterminate edit box is empty, and stays indeterminate while it is.
bool leftIndeterminate(DataExchange& exchange, int id, const BoundValues::Held& held)
{
    HWND control = exchange.prepareControl(id);
    if (!held.indeterminate || !control)
        return false;
    if (!exchange.saving()) {
        SetWindowTextW(control, L"");
        return true;
    }
    return GetWindowTextLengthW(control) == 0;
}

Status exchangeTextRow(DataExchange& exchange, const BoundValues::Row& row, BoundValues::Held& held)
{
    const bool indeterminate = leftIndeterminate(exchange, row.id, held);
    // What the user typed is held only once it passes the checks.
    std::wstring text = held.text;
    if (!indeterminate)
        RETURN_IF_ERROR(exchangeText(exchange, row.id, text));
    if (row.limits.maxChars)
        RETURN_IF_ERROR(validateMaxChars(exchange, text, row.limits.maxChars));
    if (exchange.saving() && !indeterminate) {
        held.text = std::move(text);
        held.indeterminate = false;
    }
    return Status::ok;
}

Status exchangeWholeRow(DataExchange& exchange, const BoundValues::Row& row, BoundValues::Held& held)
{
    if (leftIndeterminate(exchange, row.id, held))
        return Status::ok;
    int value = static_cast<int>(held.number);
    RETURN_IF_ERROR(exchangeInt(exchange, row.id, value));
    if (row.limits.hasRange())
        RETURN_IF_ERROR(
            validateRange(exchange, value, static_cast<int>(row.limits.lowest), static_cast<int>(row.limits.highest)));
    if (exchange.saving()) {
        held.number = value;
        held.indeterminate = false;
    }
    return Status::ok;
}

Status exchangeLengthRow(DataExchange& exchange, const BoundValues::Row& row, BoundValues::Held& held,
                         MeasurementUnit unit)
{
    if (leftIndeterminate(exchange, row.id, held))
        return Status::ok;
    float size = twipsToUnit(static_cast<std::int32_t>(held.number), unit);
    RETURN_IF_ERROR(ddxFloat(exchange, row.id, size, true));
    if (!exchange.saving())
        return Status::ok;
    // As it will be kept: through twips and back.
    const std::int32_t twips = unitToTwips(size, unit);
    if (row.limits.hasRange())
        RETURN_IF_ERROR(ddvFloatRange(exchange, twipsToUnit(twips, unit),
                                      twipsToUnit(static_cast<std::int32_t>(row.limits.lowest), unit),
                                      twipsToUnit(static_cast<std::int32_t>(row.limits.highest), unit)));
    held.number = twips;
    held.indeterminate = false;
    return Status::ok;
}

} // namespace

float twipsToUnit(std::int32_t twips, MeasurementUnit unit)
{
    const double value = static_cast<double>(twips) / twipsPerUnit(unit);
    return static_cast<float>(std::trunc(value * thousandths + 0.5) / thousandths);
}

std::int32_t unitToTwips(float value, MeasurementUnit unit)
{
    return static_cast<std::int32_t>(std::trunc(twipsPerUnit(unit) * static_cast<double>(value) + 0.5));
}

Status BoundValues::exchange(DataExchange& exchange)
{
    for (std::size_t at = 0; at < m_rows.size(); ++at)
        RETURN_IF_ERROR(exchangeRow(exchange, m_rows[at], m_held[at]));
    // Filling an edit box notifies a change that the user did not make.
    if (!exchange.saving())
        for (Held& held : m_held)
            held.edited = false;
    return Status::ok;
}

Status BoundValues::exchangeRow(DataExchange& exchange, const Row& row, Held& held)
{
    switch (row.kind) {
    case ControlKind::check: return exchangeCheckRow(exchange, row.id, held);
    case ControlKind::radio: return exchangeRadioRow(exchange, row.id, held);
    case ControlKind::choice: return exchangeChoiceRow(exchange, row.id, held);
    case ControlKind::text: return exchangeTextRow(exchange, row, held);
    case ControlKind::whole: return exchangeWholeRow(exchange, row, held);
    case ControlKind::length: return exchangeLengthRow(exchange, row, held, m_unit);
    case ControlKind::formulaButton: return Status::ok;
    }
    return Status::ok;
}

void BoundValues::noteCommand(int id, int code)
{
    if (code != EN_CHANGE)
        return;
    for (std::size_t at = 0; at < m_rows.size(); ++at)
        if (m_rows[at].id == id)
            m_held[at].edited = true;
}

void BoundValues::set(int id, OptionValue value)
{
    if (Held* row = find(id)) {
        row->number = value.number;
        row->text = value.text;
        row->indeterminate = false;
    }
}

FormatPropertyId BoundValues::conditionOf(int buttonId) const
{
    for (const Row& row : m_rows)
        if (row.id == buttonId)
            return row.condition;
    return FormatPropertyId::none;
}

void BoundValues::reset(std::size_t count)
{
    m_held.assign(count, Held{});
    m_unit = getMeasurementUnits();
}

void BoundValues::takeValue(std::size_t at, const BoundValue& value, bool first)
{
    Held& held = m_held[at];
    if (first) {
        held.number = value.number;
        held.text = value.text;
    } else if (held.number != value.number || held.text != value.text) {
        held.indeterminate = true;
    }
}

bool BoundValues::differs(std::size_t at, const BoundValue& value, ChangeTest change) const
{
    const Held& held = m_held[at];
    if (change == ChangeTest::edited)
        return held.edited;
    return !held.indeterminate && (held.number != value.number || held.text != value.text);
}

OptionValue BoundValues::valueAt(std::size_t at) const
{
    return {.number = m_held[at].number, .text = m_held[at].text};
}

BoundValues::Held* BoundValues::find(int id)
{
    return const_cast<Held*>(std::as_const(*this).find(id));
}

const BoundValues::Held* BoundValues::find(int id) const
{
    for (std::size_t at = 0; at < m_rows.size(); ++at)
        if (m_rows[at].id == id)
            return &m_held[at];
    return nullptr;
}

const BoundValues::Held& BoundValues::held(int id) const
{
    // A control outside the table holds nothing.
    static const Held nothing;
    const Held* found = find(id);
    return found ? *found : nothing;
}

} // namespace zentyr::ui
