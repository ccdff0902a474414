// Moving a dialog's data into its controls and back, with the checks of what the user typed.
//
// A dialog's `doDataExchange` calls one exchange function a field, in the order of the fields, and passes each result
// on with RETURN_IF_ERROR. In the loading direction they fill the controls; in the saving direction they read and
// check them. The first field that fails shows its message, puts the focus on its control (selecting an edit box's
// text) and ends the exchange with `exchangeFailed`, so the dialog stays open there.
//
//     RETURN_IF_ERROR(exchangeInt(exchange, copiesId, copies));
//     RETURN_IF_ERROR(validateRange(exchange, copies, 1, 9999));
//
// A check (`validate...`) applies to the control of the exchange just before it.
#pragma once

#include "support/Status.h"
#include "support/strings/StringTable.h"

#include <windows.h>

#include <string>

namespace zentyr::ui {

class Window;

class DataExchange
{
public:
    /// `dialog` is the window that holds the controls: one of our dialogs, or a system dialog that we are bound to.
    DataExchange(Window& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}

    bool saving() const { return m_saving; }
    HWND dialogWindow() const;

    /// The control of the next exchange; the one that a failure focuses. Null when the dialog has none with that id.
    HWND prepareControl(int id);
    HWND preparedControl() const { return m_control; }

    /// Puts the focus on the prepared control and gives `exchangeFailed`.
    Status fail();
    /// Shows the message with its inserts as an exclamation box, then fails.
    Status failWith(StringId message, MessageInserts inserts = {});

private:
    Window& m_dialog;
    bool m_saving;
    HWND m_control = nullptr;
    bool m_controlIsEdit = false;
};

/// The control's whole text.
std::wstring windowText(HWND window);

Status exchangeText(DataExchange& exchange, int id, std::wstring& value);
/// A whole number; an entry that is not one gets "Please enter a number.".
Status exchangeInt(DataExchange& exchange, int id, int& value);
Status exchangeUnsigned(DataExchange& exchange, int id, unsigned& value);
/// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
Status exchangeCheck(DataExchange& exchange, int id, int& state);
/// The index of the checked button of the group that starts at `firstId` (the button with WS_GROUP), or -1.
Status exchangeRadio(DataExchange& exchange, int firstId, int& index);
/// The index of the chosen entry of a combo box, or -1.
Status exchangeChoice(DataExchange& exchange, int id, int& index);
/// Binds the object to the control on the loading direction, if it is not bound yet.
Status exchangeControl(DataExchange& exchange, int id, Window& control);

/// Checks, when saving, that the last exchanged value lies in the range; otherwise "Please enter a number between
/// %1 and %2.".
Status validateRange(DataExchange& exchange, int value, int minimum, int maximum);
Status validateRange(DataExchange& exchange, unsigned value, unsigned minimum, unsigned maximum);
/// Also limits the edit box to that many characters when loading.
Status validateMaxChars(DataExchange& exchange, const std::wstring& value, std::size_t maximum);

} // namespace zentyr::ui
