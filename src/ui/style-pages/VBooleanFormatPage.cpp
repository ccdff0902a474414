/*
 * Keeps one list and one formula button in step with the Boolean part of the field format that the
 * sheet holds. Values run from the state through m_controls to the dialog; a new choice runs the
 * same way back and then repaints the sample, which is drawn from the state. init returns false
 * when there is no state or no field format, since later methods use them without testing.
 */
#include "ui/style-pages/VBooleanFormatPage.h"

#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StyleSample.h"
#include "ui/style-pages/StylePagesMessages.h"

namespace zentyr::ui {
namespace {

using Boolean = RDBooleanFieldFormatInstance;

constexpr FormatBinding booleanRows[] = {
    {booleanTextList, ControlKind::choice, FormatPart::fieldBoolean, option<&Boolean::outputType>},
    {booleanTextFormula, ControlKind::formulaButton, FormatPart::fieldBoolean, {}, FormatPropertyId::booleanOutputType},
};

/// In the order of the output types.
constexpr StringId booleanTexts[] = {StyleText::trueOrFalse, StyleText::tOrF, StyleText::yesOrNo, StyleText::yOrN,
                                     StyleText::oneOrZero};

} // namespace

VBooleanFormatPage::VBooleanFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, booleanFormatTemplate), m_controls(booleanRows)
{}

bool VBooleanFormatPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    return m_state && m_state->fieldFormat;
}

BOOL VBooleanFormatPage::onInitDialog()
{
    // The entries go in before a selection is shown, because a combo box cannot select an index it
    // does not hold; the reset keeps them from doubling.
    SendDlgItemMessageW(handle(), booleanTextList, CB_RESETCONTENT, 0, 0);
    for (const StringId text : booleanTexts)
        addComboText(handle(), booleanTextList, text);
    show(handle(), booleanTextFormula, m_fieldManager != nullptr);
    showFormulaButton(booleanTextFormula, m_controls.presenceOf(*m_state, booleanTextFormula));
    return VFormatEditorPage::onInitDialog();
}

bool VBooleanFormatPage::onSetActive()
{
    if (!VFormatEditorPage::onSetActive())
        return false;
    show(handle(), booleanTextFormula, m_fieldManager != nullptr);
    return true;
}

Status VBooleanFormatPage::doDataExchange(DataExchange& exchange)
{
    // The two directions mirror each other: load fills m_controls before the exchange shows it,
    // and store runs after the exchange has read the dialog, so a failed exchange leaves the state
    // unwritten.
    if (!exchange.saving())
        m_controls.load(*m_state);
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (exchange.saving())
        m_controls.store(*m_state);
    return Status::ok;
}

void VBooleanFormatPage::editFormula()
{
    RDBooleanFieldFormat& format = m_state->fieldFormat->boolean();
    const FormatPropertyId property = FormatPropertyId::booleanOutputType;
    RDFormulaFieldDefinition* formula = format.getConditionFormula(property);
    // A false return leaves the format's formula and its option bits as they were.
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    format.setConditionFormula(formula, property);
    format.markOption(FormatControls::formulaBit(format, property));
    showFormulaButton(booleanTextFormula, m_controls.presenceOf(*m_state, booleanTextFormula));
}

bool VBooleanFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (drawStyleSample(m_state, message, wParam, lParam, result))
        return true;
    const auto onControl = [this](int id, int code) {
        if (id == booleanTextFormula && code == BN_CLICKED) {
            editFormula();
        } else if (id == booleanTextList && code == CBN_SELCHANGE) {
            // The state is written before the sample is invalidated, because WM_DRAWITEM paints
            // from m_state and not from the list.
            m_controls.takeControl(handle(), id);
            m_controls.storeRow(*m_state, id);
            InvalidateRect(GetDlgItem(handle(), styleSample), nullptr, TRUE);
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
