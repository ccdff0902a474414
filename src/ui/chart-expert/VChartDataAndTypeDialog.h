// The question that the chart expert asks when the chosen data does not fit the chart's kind: go on anyway, go back
// to the expert, or let the kind be chosen for the data. It says what the kind needs.
#pragma once

#include "ui/dialogs/CSDialog.h"

namespace zentyr::ui {

class VChartDataAndTypeDialog : public CSDialog
{
public:
    enum class Choice { continueAnyway = 0, returnToExpert = 1, chooseType = 2 };

    explicit VChartDataAndTypeDialog(HWND parent);

    /// A required count of 0 fields is a Gantt chart's, which needs each record and two dates.
    void setRequirements(int onChangeOfCount, int valueCount, bool alternativeAllowed);
    Choice choice() const { return m_choice; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Choice m_choice = Choice::continueAnyway;
    int m_onChangeOfCount = 0;
    int m_valueCount = 0;
    bool m_alternativeAllowed = false;
};

} // namespace zentyr::ui
