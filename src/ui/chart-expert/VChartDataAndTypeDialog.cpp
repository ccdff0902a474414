#include "ui/chart-expert/VChartDataAndTypeDialog.h"

#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"

namespace zentyr::ui {

VChartDataAndTypeDialog::VChartDataAndTypeDialog(HWND parent) : CSDialog(chartDataAndTypeTemplate, parent) {}

void VChartDataAndTypeDialog::setRequirements(int onChangeOfCount, int valueCount, bool alternativeAllowed)
{
    m_onChangeOfCount = onChangeOfCount;
    m_valueCount = valueCount;
    m_alternativeAllowed = alternativeAllowed;
}

BOOL VChartDataAndTypeDialog::onInitDialog()
{
    const BOOL result = CSDialog::onInitDialog();
    CheckRadioButton(handle(), chartDataAndTypeContinue, chartDataAndTypeAutomatic, chartDataAndTypeContinue);
    using namespace ChartSheetText;
    const std::wstring text = m_onChangeOfCount == 0
                                  ? loadString(ganttNeedsDates)
                                  : formatMessageText(m_alternativeAllowed ? needsFieldsOrAlternative : needsFields,
                                                      m_onChangeOfCount, m_valueCount);
    SetDlgItemTextW(handle(), chartDataAndTypeText, text.c_str());
    return result;
}

bool VChartDataAndTypeDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        if (id >= chartDataAndTypeContinue && id <= chartDataAndTypeAutomatic) {
            m_choice = static_cast<Choice>(id - chartDataAndTypeContinue);
            result = 0;
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
