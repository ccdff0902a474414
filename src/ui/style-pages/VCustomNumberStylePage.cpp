#include "ui/style-pages/VCustomNumberPages.h"

#include "formats/field/RDFieldFormat.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatSample.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"

namespace zentyr::ui {

VCustomNumberStylePage::VCustomNumberStylePage(VObjectPropertySheet& sheet, unsigned templateId, ValueType type,
                                               std::span<const FormatBinding> numberRows,
                                               std::span<const FormatBinding> currencyRows)
    : VFormatEditorPage(sheet, templateId),
      m_type(type),
      m_controls(type == ValueType::currency ? currencyRows : numberRows)
{}

bool VCustomNumberStylePage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    if (!m_state || !m_state->fieldFormat)
        return false;
    m_common = &m_state->fieldFormat->common();
    m_format = &m_state->fieldFormat->numeric(m_type);
    return true;
}

void VCustomNumberStylePage::showFormulaButtons()
{
    for (const FormatBinding& row : m_controls.bindings()) {
        if (row.kind != ControlKind::formulaButton)
            continue;
        show(handle(), row.id, m_fieldManager != nullptr);
        showFormulaButton(row.id, m_controls.presenceOf(*m_state, row.id));
    }
}

void VCustomNumberStylePage::editFormula(int buttonId)
{
    const FormatPropertyId property = m_controls.conditionOf(buttonId);
    RDFormulaFieldDefinition* formula = m_format->getConditionFormula(property);
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    m_format->setConditionFormula(formula, property);
    m_format->markOption(FormatControls::formulaBit(*m_format, property));
    showFormulaButtons();
    redrawSample();
}

void VCustomNumberStylePage::leaveSystemDefaults()
{
    setDeterminedOption(*m_common, option<&RDCommonFieldFormatInstance::useSystemDefaults>, toOptionValue(false));
}

void VCustomNumberStylePage::redrawSample()
{
    InvalidateRect(GetDlgItem(handle(), styleSample), nullptr, TRUE);
}

bool VCustomNumberStylePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_DRAWITEM && wParam == styleSample && m_state) {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawFormatSample(*m_state, draw.hDC, draw.rcItem);
        result = TRUE;
        return true;
    }
    const auto onCommand = [this](int id, int code) {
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
