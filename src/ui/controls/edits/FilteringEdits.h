// Edit boxes of dialog templates that refuse what does not belong in them as it is typed, and convert between their
// text and a value: whole numbers, decimal numbers, lengths shown in inches or centimetres and kept in twips, and free
// text without a set of characters. Bind one to a template's edit box with `subclassItem`; they never report errors,
// they only refuse characters.
//
//     CSMeasurementEdit width;                 // a member of the dialog
//     RETURN_IF_ERROR(width.subclassItem(dialog, widthEdit));
//     width.m_unit = inchesUnit;
//     width.setTwips(1440, 3);                 // "1.000"
#pragma once

#include "ui/window/Window.h"

#include <cstdint>
#include <string>

namespace zentyr::ui {

/// Whether a typed character may go into a box of whole numbers: digits, a minus sign where it is allowed, and the
/// characters that print nothing (Backspace, Enter, the control keys).
bool isNumericEditChar(wchar_t character, bool allowMinus);
/// The same for a decimal number, which also takes one decimal separator: the user's, or "." without it.
bool isDecimalEditChar(wchar_t character, bool allowMinus, bool useLocaleSeparator);
/// The first character of the user's decimal separator; "." when the locale gives none.
wchar_t getLocaleDecimalSeparator();

class CSNumericEdit : public Window
{
public:
    explicit CSNumericEdit(bool allowMinus = false) : m_allowMinus(allowMinus) {}

    void setIntValue(int value);
    /// False and 0 for an empty box; otherwise the number that the text starts with.
    bool getIntValue(int& value) const;

    bool m_allowMinus;

    /// Where the box's message handling hands a typed character.
    void onTypedChar(wchar_t character, unsigned repeatCount, unsigned flags) { OnChar(character, repeatCount, flags); }

protected:
    virtual void OnChar(wchar_t character, unsigned repeatCount, unsigned flags);
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

class CSDecimalEdit : public Window
{
public:
    CSDecimalEdit(bool allowMinus = false, bool useLocaleSeparator = true)
        : m_allowMinus(allowMinus), m_useLocaleSeparator(useLocaleSeparator)
    {}

    /// Shows the value with that many decimals.
    void setDoubleValue(double value, int decimals);
    /// False and 0 for an empty box; otherwise the text read as a number, with the separator of the box or ".".
    bool getDoubleValue(double& value) const;

    bool m_allowMinus;
    bool m_useLocaleSeparator;
    /// With `m_limitDecimals` no more than `m_maximumDecimals` digits may follow the separator.
    bool m_limitDecimals = false;
    std::int16_t m_maximumDecimals = 0;

    /// Where the box's message handling hands a typed character.
    void onTypedChar(wchar_t character, unsigned repeatCount, unsigned flags) { OnChar(character, repeatCount, flags); }

protected:
    virtual void OnChar(wchar_t character, unsigned repeatCount, unsigned flags);
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    wchar_t separator() const;
};

/// The unit of a measurement box that shows inches; any other shows centimetres.
inline constexpr std::int32_t inchesUnit = 2;

class CSMeasurementEdit : public CSDecimalEdit
{
public:
    CSMeasurementEdit() : CSDecimalEdit(false, true) {}

    void setTwips(std::int32_t twips, int decimals);
    /// False and 0 for an empty box; otherwise the length in twips, to the nearest.
    bool getTwips(std::int32_t& twips) const;

    std::int32_t m_unit = inchesUnit;

private:
    double twipsPerUnit() const;
};

class CSCharFilterEdit : public Window
{
public:
    virtual void setRefusedChars(const std::wstring& refused);
    virtual bool isRefusedChar(wchar_t character) const;
    /// Puts "_" in place of every refused character.
    virtual void replaceRefusedChars(std::wstring& text) const;

    /// Where the box's message handling hands a typed character.
    void onTypedChar(wchar_t character, unsigned repeatCount, unsigned flags) { OnChar(character, repeatCount, flags); }

protected:
    virtual void OnChar(wchar_t character, unsigned repeatCount, unsigned flags);
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring m_refused;
};

} // namespace zentyr::ui
