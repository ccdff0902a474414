#include "ui/dialogs/DataExchange.h"

#include "support/strings/NumberText.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/window/Window.h"

#include <cwctype>
#include <limits>

namespace zentyr::ui {

namespace {

bool isEditControl(HWND window)
{
    wchar_t className[16]{};
    return window && GetClassNameW(window, className, 16) &&
           CompareStringOrdinal(className, -1, L"Edit", -1, TRUE) == CSTR_EQUAL;
}

// A whole number with an optional sign and surrounding spaces, nothing else.
bool parseWhole(const std::wstring& text, long long& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    const std::size_t digitsFrom = at;
    long long number = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        number = number * 10 + (text[at] - L'0');
        if (number > std::numeric_limits<unsigned>::max())
            return false;
    }
    if (at == digitsFrom)
        return false;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    if (at != text.size())
        return false;
    value = negative ? -number : number;
    return true;
}

} // namespace

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND DataExchange::dialogWindow() const
{
    return m_dialog.handle();
}

HWND DataExchange::prepareControl(int id)
{
    m_control = GetDlgItem(dialogWindow(), id);
    m_controlIsEdit = isEditControl(m_control);
    return m_control;
}

Status DataExchange::fail()
{
    if (m_control) {
        SetFocus(m_control);
        if (m_controlIsEdit)
            SendMessageW(m_control, EM_SETSEL, 0, -1);
    }
    return exchangeFailed;
}

Status DataExchange::failWith(StringId message, MessageInserts inserts)
{
    if (auto text = fillTemplate(message, inserts))
        showMessageBox(dialogWindow(), *text, {}, MB_OK | MB_ICONEXCLAMATION);
    return fail();
}

Status exchangeText(DataExchange& exchange, int id, std::wstring& value)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    if (exchange.saving())
        value = windowText(control);
    else
        SetWindowTextW(control, value.c_str());
    return Status::ok;
}

namespace {

// A whole number of the type's range; anything else gets "Please enter a number.".
template <class Number>
Status exchangeWhole(DataExchange& exchange, int id, Number& value)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    if (!exchange.saving()) {
        SetWindowTextW(control, std::to_wstring(value).c_str());
        return Status::ok;
    }
    long long number = 0;
    if (!parseWhole(windowText(control), number) || number < std::numeric_limits<Number>::min() ||
        number > static_cast<long long>(std::numeric_limits<Number>::max()))
        return exchange.failWith(enterNumber);
    value = static_cast<Number>(number);
    return Status::ok;
}

} // namespace

Status exchangeInt(DataExchange& exchange, int id, int& value)
{
    return exchangeWhole(exchange, id, value);
}

Status exchangeUnsigned(DataExchange& exchange, int id, unsigned& value)
{
    return exchangeWhole(exchange, id, value);
}

Status exchangeCheck(DataExchange& exchange, int id, int& state)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    if (exchange.saving())
        state = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    return Status::ok;
}

Status exchangeRadio(DataExchange& exchange, int firstId, int& index)
{
    HWND control = exchange.prepareControl(firstId);
    if (!control)
        return Status::ok;
    if (exchange.saving())
        index = -1;
    int position = 0;
    for (HWND button = control; button; ++position) {
        if (exchange.saving()) {
            if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                index = position;
        } else {
            SendMessageW(button, BM_SETCHECK, position == index ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        button = GetWindow(button, GW_HWNDNEXT);
        if (!button || (GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP))
            break;
    }
    return Status::ok;
}

Status exchangeChoice(DataExchange& exchange, int id, int& index)
{
    HWND control = exchange.prepareControl(id);
    if (!control)
        return Status::ok;
    if (exchange.saving())
        index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return Status::ok;
}

Status exchangeControl(DataExchange& exchange, int id, Window& control)
{
    HWND window = exchange.prepareControl(id);
    if (exchange.saving() || control.handle() || !window)
        return Status::ok;
    return control.subclass(window);
}

Status validateRange(DataExchange& exchange, int value, int minimum, int maximum)
{
    if (!exchange.saving() || (value >= minimum && value <= maximum))
        return Status::ok;
    return exchange.failWith(enterNumberBetween, std::array<MessageInsert, 2>{minimum, maximum});
}

Status validateRange(DataExchange& exchange, unsigned value, unsigned minimum, unsigned maximum)
{
    if (!exchange.saving() || (value >= minimum && value <= maximum))
        return Status::ok;
    const std::wstring low = std::to_wstring(minimum), high = std::to_wstring(maximum);
    return exchange.failWith(enterNumberBetween, std::array<MessageInsert, 2>{low, high});
}

Status validateMaxChars(DataExchange& exchange, const std::wstring& value, std::size_t maximum)
{
    if (!exchange.saving()) {
        if (HWND control = exchange.preparedControl())
            SendMessageW(control, EM_LIMITTEXT, maximum, 0);
        return Status::ok;
    }
    if (value.size() <= maximum)
        return Status::ok;
    return exchange.failWith(enterNoMoreCharacters, std::array<MessageInsert, 1>{maximum});
}

} // namespace zentyr::ui
