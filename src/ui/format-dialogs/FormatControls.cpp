/*
 * Moves option values between the object state's format copies and the controls of a page, driven
 * by a table of bindings. load fills the held values from the copies, takeControl updates one from
 * its control, and store or storeRow writes them back. The option mask decides throughout: a clear
 * bit loads as indeterminate, and an indeterminate row clears its bit when stored. Bindings, rows
 * and held values run in parallel, so one index serves all three.
 */
#include "ui/format-dialogs/FormatControls.h"

#include "formats/RDFormatOptionsBase.h"
#include "ui/format-dialogs/VFormatObjectState.h"

#include <algorithm>
#include <cmath>

namespace zentyr::ui {
namespace {

/// The index of the entry that stands for the value, or -1.
int entryOf(std::span<const double> entries, double value)
{
    // The comparison is exact: a value lying between two entries gives -1.
    const auto found = std::ranges::find(entries, value);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// Entries take precedence over negation, as the lookup uses the option's own number and not the
// negated one.
BoundValue shownValue(const FormatBinding& row, const RDFormatOptionsBase& format)
{
    const OptionValue value = row.access.get(format);
    BoundValue shown{value.number, std::wstring(value.text)};
    if (row.shown == FormatShown::negated)
        shown.number = value.number == 0 ? 1 : 0;
    if (!row.entries.empty())
        shown.number = entryOf(row.entries, value.number);
    return shown;
}

// The reverse of shownValue: a control's 0 becomes 1 for a negated row, and a list index becomes
// the value of its entry.
OptionValue storedValue(const FormatBinding& row, const BoundValues::Held& held)
{
    OptionValue value{.number = held.number, .text = held.text};
    if (row.shown == FormatShown::negated)
        value.number = held.number == 0 ? 1 : 0;
    if (!row.entries.empty()) {
        // The index is clamped into the list before it is used: with three entries, 5 reads the
        // last one and -1 the first. storeAt has already turned away a list without a choice.
        const auto index = static_cast<std::size_t>(std::max(0.0, held.number));
        value.number = row.entries[std::min(index, row.entries.size() - 1)];
    }
    return value;
}

} // namespace

// The bindings are kept as a span and not copied, so the table must outlive this object.
FormatControls::FormatControls(std::span<const FormatBinding> bindings) : m_bindings(bindings)
{
    for (const FormatBinding& binding : bindings)
        m_rows.push_back({binding.id, binding.kind, binding.limits, binding.condition});
    reset(m_rows.size());
}

RDFormatOptionsBase* FormatControls::partOf(VFormatObjectState& state, FormatPart part)
{
    switch (part) {
    case FormatPart::object: return state.format.get();
    case FormatPart::border: return state.border.get();
    case FormatPart::fontColour: return state.fontColour.get();
    default: break;
    }
    // The remaining parts all live inside the field format, so a single null check here covers
    // them.
    RDFieldFormat* field = state.fieldFormat.get();
    if (!field)
        return nullptr;
    switch (part) {
    case FormatPart::fieldCommon: return &field->common();
    case FormatPart::fieldString: return &field->string();
    case FormatPart::fieldNumber: return &field->number();
    case FormatPart::fieldCurrency: return &field->currency();
    case FormatPart::fieldBoolean: return &field->boolean();
    case FormatPart::fieldDate: return &field->date();
    case FormatPart::fieldTime: return &field->time();
    case FormatPart::fieldDateTime: return &field->dateTime();
    default: return nullptr;
    }
}

const RDFormatOptionsBase* FormatControls::partOf(const VFormatObjectState& state, FormatPart part)
{
    // The cast only lets both overloads share one lookup, which changes nothing in the state; the
    // result is const again.
    return partOf(const_cast<VFormatObjectState&>(state), part);
}

// An option is recognised by its getter, so a binding must use the same accessor as the format's
// table.
OptionBits FormatControls::optionBit(const RDFormatOptionsBase& format, const OptionAccess& access)
{
    for (const OptionRow& row : format.getTable().options)
        if (row.access.get == access.get)
            return row.bit;
    return 0;
}

OptionBits FormatControls::formulaBit(const RDFormatOptionsBase& format, FormatPropertyId property)
{
    for (const ConditionRow& row : format.getTable().conditions)
        if (row.property == property)
            return row.bit;
    return 0;
}

void FormatControls::load(const VFormatObjectState& state)
{
    reset(m_rows.size());
    for (std::size_t at = 0; at < m_bindings.size(); ++at) {
        const FormatBinding& row = m_bindings[at];
        // Formula button rows have no option to load.
        if (!row.access)
            continue;
        const RDFormatOptionsBase* format = partOf(state, row.part);
        const OptionBits bit = format ? optionBit(*format, row.access) : 0;
        // An option without a bit in the table cannot be marked as mixed, so its value is shown as
        // it stands.
        if (!format || (bit != 0 && !format->hasOption(bit))) {
            m_held[at].indeterminate = true;
            continue;
        }
        takeValue(at, shownValue(row, *format), true);
        // A list whose value has no entry shows none, as a mixed one does.
        m_held[at].indeterminate = !row.entries.empty() && m_held[at].number < 0;
    }
}

void FormatControls::showCheckStyles(HWND page) const
{
    for (std::size_t at = 0; at < m_bindings.size(); ++at) {
        if (m_bindings[at].kind != ControlKind::check)
            continue;
        HWND box = GetDlgItem(page, m_bindings[at].id);
        if (box)
            SendMessageW(box, BM_SETSTYLE, m_held[at].indeterminate ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
    }
}

// When the id is not found, `at` ends one past the last row, so callers must test the pointer
// before they use it.
const FormatBinding* FormatControls::binding(int id, std::size_t& at) const
{
    for (at = 0; at < m_bindings.size(); ++at)
        if (m_bindings[at].id == id)
            return &m_bindings[at];
    return nullptr;
}

void FormatControls::takeControl(HWND page, int id)
{
    std::size_t at = 0;
    const FormatBinding* row = binding(id, at);
    if (!row)
        return;
    Held& held = m_held[at];
    if (row->kind == ControlKind::check) {
        const UINT state = IsDlgButtonChecked(page, id);
        held.indeterminate = state == BST_INDETERMINATE;
        held.number = state == BST_CHECKED ? 1 : 0;
    } else if (row->kind == ControlKind::choice) {
        const auto index = static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
        if (index >= 0) {
            held.number = index;
            // An actual choice ends the mixed state. Without one, a mixed row stays mixed, and any
            // other gets -1, which storeAt handles like a mixed one.
            held.indeterminate = false;
        } else if (!held.indeterminate) {
            held.number = -1;
        }
    }
}

void FormatControls::storeAt(VFormatObjectState& state, std::size_t at) const
{
    const FormatBinding& row = m_bindings[at];
    // Rows without a setter are passed over, as are those whose copy the state does not have.
    RDFormatOptionsBase* format = row.access && row.access.set ? partOf(state, row.part) : nullptr;
    if (!format)
        return;
    const OptionBits bit = optionBit(*format, row.access);
    const Held& held = m_held[at];
    if (held.indeterminate || (row.kind == ControlKind::choice && held.number < 0)) {
        // Only the bit goes; the value in the copy stays but no longer counts as set.
        format->setOptionMask(format->getOptionMask() & ~bit);
        return;
    }
    row.access.set(*format, storedValue(row, held));
    format->markOption(bit);
}

void FormatControls::store(VFormatObjectState& state) const
{
    for (std::size_t at = 0; at < m_bindings.size(); ++at)
        storeAt(state, at);
}

void FormatControls::storeRow(VFormatObjectState& state, int id) const
{
    std::size_t at = 0;
    if (binding(id, at))
        storeAt(state, at);
}

FormulaPresence FormatControls::presenceOf(const VFormatObjectState& state, int buttonId) const
{
    std::size_t at = 0;
    const FormatBinding* row = binding(buttonId, at);
    const RDFormatOptionsBase* format = row ? partOf(state, row->part) : nullptr;
    if (!format || row->condition == FormatPropertyId::none)
        return FormulaPresence::absent;
    const OptionBits bit = formulaBit(*format, row->condition);
    // Tested before the formula is looked up, since a formula in the copy says nothing about the
    // whole selection while its bit is clear.
    if (bit != 0 && !format->hasOption(bit))
        return FormulaPresence::mixed;
    return format->getConditionFormula(row->condition) ? FormulaPresence::present : FormulaPresence::absent;
}

bool changesFormat(const RDFormatOptionsBase& opened, const RDFormatOptionsBase& edited)
{
    // Only gained bits count here: going from 0101 to 0111 is a change, while going from 0101 to
    // 0001 is left to the comparison of values.
    return (edited.getOptionMask() & ~opened.getOptionMask()) != 0 || opened.isChangedByOther(edited);
}

} // namespace zentyr::ui
