#include "ui/controls/edits/FilteringEdits.h"

#include "support/strings/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zentyr::ui {
namespace {

constexpr wchar_t backspace = 8;

std::wstring textOf(HWND box)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)), L'\0');
    if (!text.empty())
        text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()) + 1)));
    return text;
}

/// Whether the character prints nothing: no letter, digit, punctuation or blank.
bool printsNothing(wchar_t character)
{
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &character, 1, &type))
        return false;
    return (type & (C1_ALPHA | C1_DIGIT | C1_PUNCT | C1_BLANK)) == 0;
}

bool isDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

/// Hands a typed character to the box's own handling; false for any other message.
template <class Box>
bool routeTypedChar(Box& box, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_CHAR)
        return false;
    box.onTypedChar(static_cast<wchar_t>(wParam), LOWORD(lParam), HIWORD(lParam));
    result = 0;
    return true;
}

} // namespace

bool isNumericEditChar(wchar_t character, bool allowMinus)
{
    if (character == L'-')
        return allowMinus;
    return isDigit(character) || printsNothing(character);
}

bool isDecimalEditChar(wchar_t character, bool allowMinus, bool useLocaleSeparator)
{
    const wchar_t separator = useLocaleSeparator ? getLocaleDecimalSeparator() : L'.';
    if (character == separator)
        return true;
    return isNumericEditChar(character, allowMinus);
}

wchar_t getLocaleDecimalSeparator()
{
    return localeDecimalSeparator();
}

void CSNumericEdit::setIntValue(int value)
{
    SetWindowTextW(handle(), std::to_wstring(value).c_str());
}

bool CSNumericEdit::getIntValue(int& value) const
{
    const std::wstring text = textOf(handle());
    value = text.empty() ? 0 : textToInt(text);
    return !text.empty();
}

void CSNumericEdit::OnChar(wchar_t character, unsigned, unsigned)
{
    if (isNumericEditChar(character, m_allowMinus))
        defaultProcessing();
}

bool CSNumericEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    return routeTypedChar(*this, message, wParam, lParam, result) ||
           Window::handleMessage(message, wParam, lParam, result);
}

wchar_t CSDecimalEdit::separator() const
{
    return m_useLocaleSeparator ? getLocaleDecimalSeparator() : L'.';
}

void CSDecimalEdit::setDoubleValue(double value, int decimals)
{
    std::wstring text = formatNumberText(value, decimals, Notation::fixed);
    if (m_useLocaleSeparator)
        std::ranges::replace(text, L'.', getLocaleDecimalSeparator());
    SetWindowTextW(handle(), text.c_str());
}

bool CSDecimalEdit::getDoubleValue(double& value) const
{
    std::wstring text = textOf(handle());
    value = 0.0;
    if (text.empty())
        return false;
    std::ranges::replace(text, separator(), L'.');
    bool ok = false;
    value = parseNumber(text, ok);
    return true;
}

void CSDecimalEdit::OnChar(wchar_t character, unsigned, unsigned)
{
    if (!isDecimalEditChar(character, m_allowMinus, m_useLocaleSeparator))
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::wstring remaining = textOf(handle());
    if (start <= end && end <= remaining.size())
        remaining.erase(start, end - start);
    const wchar_t point = separator();
    if (start == 0 && remaining.find(L'-') != std::wstring::npos)
        return;
    if (character == L'-' && start != 0)
        return;
    const std::size_t pointAt = remaining.find(point);
    if (character == point && pointAt != std::wstring::npos)
        return;
    if (m_limitDecimals && pointAt != std::wstring::npos &&
        remaining.size() - pointAt - 1 == static_cast<std::size_t>(m_maximumDecimals) && character != backspace &&
        start == end && start > pointAt)
        return;
    defaultProcessing();
}

bool CSDecimalEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    return routeTypedChar(*this, message, wParam, lParam, result) ||
           Window::handleMessage(message, wParam, lParam, result);
}

double CSMeasurementEdit::twipsPerUnit() const
{
    return m_unit == inchesUnit ? 1440.0 : 567.0;
}

void CSMeasurementEdit::setTwips(std::int32_t twips, int decimals)
{
    setDoubleValue(twips / twipsPerUnit(), decimals);
}

bool CSMeasurementEdit::getTwips(std::int32_t& twips) const
{
    double value = 0.0;
    twips = 0;
    if (!getDoubleValue(value))
        return false;
    twips = static_cast<std::int32_t>(std::trunc(value * twipsPerUnit() + 0.5));
    return true;
}

void CSCharFilterEdit::setRefusedChars(const std::wstring& refused)
{
    m_refused = refused;
}

bool CSCharFilterEdit::isRefusedChar(wchar_t character) const
{
    return m_refused.find(character) != std::wstring::npos;
}

void CSCharFilterEdit::replaceRefusedChars(std::wstring& text) const
{
    std::ranges::replace_if(text, [this](wchar_t character) { return isRefusedChar(character); }, L'_');
}

void CSCharFilterEdit::OnChar(wchar_t character, unsigned, unsigned)
{
    if (!isRefusedChar(character))
        defaultProcessing();
}

bool CSCharFilterEdit::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (routeTypedChar(*this, message, wParam, lParam, result))
        return true;
    if (message == WM_PASTE) {
        result = defaultProcessing();
        std::wstring text = textOf(handle());
        replaceRefusedChars(text);
        SetWindowTextW(handle(), text.c_str());
        return true;
    }
    return Window::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
