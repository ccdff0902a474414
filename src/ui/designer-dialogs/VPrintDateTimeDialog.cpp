/*
 * Lets the user choose between the moment of printing and a fixed moment, and builds a command
 * when that choice or the fixed moment differs from the document's. setValues must run before the
 * dialog opens, and getValues reads the result after it closes. In between, m_choice and m_value
 * hold the state: a radio click goes through applyChoice, a picker change through onPickerChanged,
 * and each brings the pickers in line with m_value. Saving reads the state back from the controls
 * once more.
 */
#include "ui/designer-dialogs/VPrintDateTimeDialog.h"

#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "formats/valuetext/DatePictures.h"
#include "support/dates/PlatformDates.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"

#include <commctrl.h>

#include <optional>

namespace zentyr::ui {
namespace {

constexpr COLORREF calendarTitleBackground = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF calendarTitleText = RGB(0, 0, 0);

/// The pickers offer 1753-01-01 00:00:00 to 9999-12-31 00:00:00.
SYSTEMTIME firstPickerMoment()
{
    return toSystemTime({dateToDayNumber(1753, 1, 1), 0});
}

SYSTEMTIME lastPickerMoment()
{
    return toSystemTime({dateToDayNumber(9999, 12, 31), 0});
}

// Gives no value when the control reports anything but GDT_VALID, so callers keep the moment they
// already hold.
std::optional<DateTime> readPicker(HWND dialog, int id)
{
    SYSTEMTIME shown{};
    if (SendDlgItemMessageW(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) != GDT_VALID)
        return std::nullopt;
    return fromSystemTime(shown);
}

} // namespace

VPrintDateTimeDialog::VPrintDateTimeDialog(HWND parent) : CSDialog(printDateTemplate, parent) {}

void VPrintDateTimeDialog::setValues(DayNumber storedDay, DayNumber today, SecondOfDay storedSecond, SecondOfDay now,
                                     bool useToday)
{
    // m_value takes one of the two moments and the other is dropped, so switching the choice later
    // in the dialog leaves the pickers' moment as it is.
    m_value = useToday ? DateTime{today, now} : DateTime{storedDay, storedSecond};
    m_choice = useToday ? 0 : 1;
}

void VPrintDateTimeDialog::getValues(DayNumber& day, SecondOfDay& second, bool& useToday) const
{
    day = m_value.day;
    second = m_value.second;
    useToday = m_choice == 0;
}

Status VPrintDateTimeDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeRadio(exchange, printDateToday, m_choice));
    // One picker is enough here, since both hold a full date and time and onPickerChanged keeps
    // them equal.
    if (exchange.saving())
        if (const std::optional<DateTime> shown = readPicker(handle(), printDateTimePicker))
            m_value = *shown;
    return Status::ok;
}

BOOL VPrintDateTimeDialog::onInitDialog()
{
    const BOOL result = CSDialog::onInitDialog();
    HWND dialog = handle();
    SendDlgItemMessageW(dialog, printDateDatePicker, DTM_SETMCCOLOR, MCSC_TITLEBK, calendarTitleBackground);
    SendDlgItemMessageW(dialog, printDateDatePicker, DTM_SETMCCOLOR, MCSC_TITLETEXT, calendarTitleText);
    const std::wstring datePicture = buildDatePicture(PictureUse::platform);
    const std::wstring timePicture = buildTimePicture(PictureUse::platform);
    SendDlgItemMessageW(dialog, printDateDatePicker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(datePicture.c_str()));
    SendDlgItemMessageW(dialog, printDateTimePicker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(timePicture.c_str()));
    const SYSTEMTIME range[2] = {firstPickerMoment(), lastPickerMoment()};
    for (const int id : {printDateDatePicker, printDateTimePicker})
        SendDlgItemMessageW(dialog, id, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    applyChoice();
    return result;
}

void VPrintDateTimeDialog::writePickers()
{
    const SYSTEMTIME shown = toSystemTime(m_value);
    for (const int id : {printDateDatePicker, printDateTimePicker})
        SendDlgItemMessageW(handle(), id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
}

void VPrintDateTimeDialog::applyChoice()
{
    // Choosing today's date disables both pickers but still writes m_value into them, so they show
    // a moment that cannot be edited.
    const bool other = m_choice != 0;
    if (!other)
        updateData(false);
    for (const int id : {printDateDatePicker, printDateTimePicker})
        enable(handle(), id, other);
    writePickers();
}

void VPrintDateTimeDialog::onPickerChanged(int pickerId)
{
    // The changed picker yields a whole moment, not just its visible half: with the time picker
    // moved to 14:30, the date read with it is the one last written there, so m_value keeps its
    // day.
    if (const std::optional<DateTime> shown = readPicker(handle(), pickerId))
        m_value = *shown;
    const int other = pickerId == printDateDatePicker ? printDateTimePicker : printDateDatePicker;
    const SYSTEMTIME value = toSystemTime(m_value);
    SendDlgItemMessageW(handle(), other, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

bool VPrintDateTimeDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        if (id == printDateToday || id == printDateOther) {
            // The choice is stored before applyChoice runs, because that call may write m_choice
            // back into the radio buttons, and the old value would undo the click.
            m_choice = id == printDateToday ? 0 : 1;
            applyChoice();
            return true;
        }
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const int id = static_cast<int>(header->idFrom);
        if (header->code == DTN_DATETIMECHANGE && (id == printDateDatePicker || id == printDateTimePicker)) {
            onPickerChanged(id);
            result = 0;
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runPrintDateTimeDialog(DesignerDialogRequest& request)
{
    const RDReportDocument& main = request.document.getMainDocument();
    const DateTime now = getNow();
    // The document keeps the opposite flag, so it is inverted on the way in and again when the
    // command is built.
    const bool usedToday = !main.isPrintDateTimeSetByUser();
    const DayNumber storedDay = main.getPrintDate();
    const SecondOfDay storedSecond = main.getPrintTime();
    VPrintDateTimeDialog dialog(request.owner);
    dialog.setValues(storedDay, now.day, storedSecond, now.second, usedToday);
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    DayNumber day = 0;
    SecondOfDay second = 0;
    bool useToday = false;
    dialog.getValues(day, second, useToday);
    // Today's date at printing takes whatever moment the pickers showed: only a change of the choice counts then.
    const bool sameMoment = day == storedDay && second == storedSecond;
    // A fixed day 100 at second 3600 that comes back unchanged gives no command, while second 3660
    // gives one. Switching from the fixed moment to today's date gives one even if the moment is
    // the same.
    if (useToday == usedToday && (useToday || sameMoment))
        return Status::ok;
    request.command = std::make_unique<RDSetReportDateCommand>(request.document, day, second, !useToday);
    return Status::ok;
}

} // namespace zentyr::ui
