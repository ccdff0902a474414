/*
 * Gives the Custom Style pages their common behaviour: checking the state, showing and running the
 * formula buttons, and drawing the sample. Messages are offered first to the sample, then to the
 * controls, and last to the base page. Each edit ends in redrawSample, whose invalidation leads to
 * a later paint.
 */
#include "ui/style-pages/VCustomStylePage.h"

#include "formats/field/RDFieldFormat.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StyleSample.h"

namespace zentyr::ui {

bool VCustomStylePage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    // The pages use the field format without further tests, so a page whose init returned false
    // must not be used.
    if (!m_state || !m_state->fieldFormat)
        return false;
    m_common = &m_state->fieldFormat->common();
    return true;
}

void VCustomStylePage::showFormulaButtons()
{
    for (const FormatBinding& row : m_controls.bindings()) {
        if (row.kind != ControlKind::formulaButton)
            continue;
        // Without a field manager the formula buttons are hidden.
        show(handle(), row.id, m_fieldManager != nullptr);
        showFormulaButton(row.id, m_controls.presenceOf(*m_state, row.id));
    }
}

void VCustomStylePage::editFormula(int buttonId)
{
    RDFormatOptionsBase* format = editedKind();
    const FormatPropertyId property = m_controls.conditionOf(buttonId);
    RDFormulaFieldDefinition* formula = format->getConditionFormula(property);
    // On false the format keeps its formula and its bit.
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    format->setConditionFormula(formula, property);
    // Marks the formula as determined, so that the buttons refreshed next show its new state.
    format->markOption(FormatControls::formulaBit(*format, property));
    showFormulaButtons();
    redrawSample();
}

void VCustomStylePage::leaveSystemDefaults()
{
    setDeterminedOption(*m_common, option<&RDCommonFieldFormatInstance::useSystemDefaults>, toOptionValue(false));
}

void VCustomStylePage::redrawSample()
{
    InvalidateRect(GetDlgItem(handle(), styleSample), nullptr, TRUE);
}

bool VCustomStylePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (drawStyleSample(m_state, message, wParam, lParam, result))
        return true;
    const auto onCommand = [this](int id, int code) {
        // An id with a condition property is a formula button; its notifications never reach
        // onControl, and those other than a click are dropped.
        if (m_controls.conditionOf(id) != FormatPropertyId::none) {
            if (code == BN_CLICKED)
                editFormula(id);
            return;
        }
        onControl(id, code);
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onCommand))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
