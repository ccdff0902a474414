// The controls of a Format Editor page bound to rows of the format tables: each row names one option of one of the
// object state's format copies (the object format, the border, the font and colour, the field format), as the
// format's own table names it, so that an option that a table gains reaches its page by one row here.
//
// Loading shows an option's value where the copy's mask has its bit, and leaves the control indeterminate where it
// does not (the objects of a selection disagree): a check box becomes three-state, a list shows no entry, an edit box
// stays empty. Storing writes each row that holds a value back into the copy and marks its bit; a row left
// indeterminate clears it, so the sheet's command leaves each object's own value. A formula button's row tells
// whether its formula is there, absent, or mixed over the selection.
//
//     constexpr FormatBinding borderRows[] = {
//         {borderLeftList, ControlKind::choice, FormatPart::border, option<&Border::leftLineStyle>},
//         {borderLeftFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::leftLineStyle},
//     };
//     FormatControls controls(borderRows);
//     controls.load(state);       // doDataExchange, loading; then controls.exchange(exchange)
//     controls.store(state);      // after the exchange has read and checked the controls
#pragma once

#include "formats/FormatTable.h"
#include "ui/dialogs/ControlBindings.h"

#include <windows.h>

#include <span>

namespace zentyr {
class RDFormatOptionsBase;
}

namespace zentyr::ui {

class VFormatObjectState;

/// Which of the state's copies a row's option belongs to: the object format, the border, the font and colour, or one
/// kind of the field format.
enum class FormatPart {
    object,
    border,
    fontColour,
    fieldCommon,
    fieldString,
    fieldNumber,
    fieldCurrency,
    fieldBoolean,
    fieldDate,
    fieldTime,
    fieldDateTime,
};

/// How a control shows its option.
enum class FormatShown {
    asIs,
    negated, ///< a flag that the user sees as its opposite ("Suppress" over shown, "Close Border" over split)
};

struct FormatBinding
{
    int id;
    ControlKind kind;
    FormatPart part;
    /// The option, as its format's table has it; empty for a formula button.
    OptionAccess access = {};
    /// The formula that the row's button edits; `none` for a row without one.
    FormatPropertyId condition = FormatPropertyId::none;
    FormatShown shown = FormatShown::asIs;
    /// For a list: the option's value that each entry stands for, in the entries' order; empty when the entry's index
    /// is the value.
    std::span<const double> entries = {};
    BindingLimits limits = {};
};

/// Whether a formula button's formula is there over the selection.
enum class FormulaPresence { absent, present, mixed };

class FormatControls : public BoundValues
{
public:
    explicit FormatControls(std::span<const FormatBinding> bindings);

    /// The copy of the state that a part names, or null when the state has none.
    static RDFormatOptionsBase* partOf(VFormatObjectState& state, FormatPart part);
    static const RDFormatOptionsBase* partOf(const VFormatObjectState& state, FormatPart part);

    /// Each row's value where its bit is set, indeterminate where it is clear or where the state has no such copy.
    void load(const VFormatObjectState& state);
    /// Makes each check box three-state when it is indeterminate, so that the user may leave it so, and two-state
    /// otherwise.
    void showCheckStyles(HWND page) const;
    /// Takes the value that the user gave a check box, radio group or list, as the exchange would.
    void takeControl(HWND page, int id);
    /// Writes the rows into the state's copies: a value marks its bit, an indeterminate row clears it.
    void store(VFormatObjectState& state) const;
    /// The one row's value alone.
    void storeRow(VFormatObjectState& state, int id) const;

    /// The formula of a formula button's row, and whether the selection shares it.
    FormulaPresence presenceOf(const VFormatObjectState& state, int buttonId) const;
    /// The bit of the formula in its format's table, or 0.
    static OptionBits formulaBit(const RDFormatOptionsBase& format, FormatPropertyId property);
    /// The bit of an option in its format's table, or 0.
    static OptionBits optionBit(const RDFormatOptionsBase& format, const OptionAccess& access);

    std::span<const FormatBinding> bindings() const { return m_bindings; }

private:
    const FormatBinding* binding(int id, std::size_t& at) const;
    void storeAt(VFormatObjectState& state, std::size_t at) const;

    std::span<const FormatBinding> m_bindings;
};

/// Whether the edited copy changes the one that a sheet opened with: an option gained a bit (the objects disagreed on
/// it and the user gave it a value), or a set option or formula holds another value.
bool changesFormat(const RDFormatOptionsBase& opened, const RDFormatOptionsBase& edited);

} // namespace zentyr::ui
