// Set Print Date and Time: the report prints either the date and time at which it prints, or a date and time that the
// user fixes. Both pickers always show the same moment: a change in either is written into the other.
//
//     VPrintDateTimeDialog dialog(owner);
//     dialog.setValues(storedDay, today, storedSecond, now, useToday);
//     if (dialog.doModal() == IDOK) dialog.getValues(day, second, useToday);
#pragma once

#include "support/dates/Dates.h"
#include "ui/dialogs/CSDialog.h"

namespace zentyr {
struct DesignerDialogRequest;
}

namespace zentyr::ui {

class VPrintDateTimeDialog final : public CSDialog
{
public:
    explicit VPrintDateTimeDialog(HWND parent);

    /// The moment shown is today's and now's when the report uses them, else the stored one.
    void setValues(DayNumber storedDay, DayNumber today, SecondOfDay storedSecond, SecondOfDay now, bool useToday);
    void getValues(DayNumber& day, SecondOfDay& second, bool& useToday) const;

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void applyChoice();
    void writePickers();
    void onPickerChanged(int pickerId);

    /// 0 for today's date and time, 1 for the other; -1 before the values are set.
    int m_choice = -1;
    DateTime m_value{0, 0};
};

/// The runner of the designer's Set Print Date and Time: the main document's print date and time, and OK's "Set Report
/// Date" command when the choice or the fixed moment changed.
Status runPrintDateTimeDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
