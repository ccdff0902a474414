// The mask engine of the masked edit, the masked combo box and the parameter dialogs' validators: it makes typing
// follow an edit mask position by position (the caret is a one-character cell that typing overwrites), shows unfilled
// positions with a prompt character, and checks a finished text against the value kind, the limits and the mask.
//
// The engine reaches its control only through the control operations below; each control form implements them over
// its window, and the window-less validator leaves them doing nothing. The owner configures the kind, the mask and the
// limits, installs the process's message table, and shows the message that `validate` gives back.
//
//     CSEditMask::setMessageTable(parameterMaskMessages);
//     validator.setValueKind(ValueType::number);
//     validator.limitsOn = true; validator.minimum = 1; validator.maximum = 10;
//     if (!validator.validate(L"12", position, message)) ... // "The value must be between 1.00 and 10.00."
#pragma once

#include "fields/ValueType.h"
#include "ui/controls/masked/EditMaskPattern.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr::ui {

enum class MaskValueKind : std::int32_t {
    number = 0,
    currency = 1,
    text = 2,
    date = 3,
    time = 4,
    dateTime = 5,
    none = 6
};

/// The string ids of the engine's messages, by MaskMessage entry; 0 gives no text.
inline constexpr std::size_t maskMessageCount = 19;
using MaskMessageTable = std::array<unsigned, maskMessageCount>;

class CSEditMask
{
public:
    virtual ~CSEditMask() = default;

    /// Installs the table for every engine of the process.
    static void setMessageTable(const MaskMessageTable& table);
    static void clearMessageTable(MaskMessageTable& table) { table.fill(0); }
    /// "Password" in any letter case, or "*".
    static bool isPasswordMask(std::wstring_view mask);

    void setValueKind(ValueType type);
    MaskValueKind valueKind() const { return m_valueKind; }
    void setMask(std::wstring_view mask);
    const std::wstring& mask() const { return m_mask; }
    const EditMaskPattern& pattern() const { return m_pattern; }
    bool maskInForce() const { return !m_pattern.empty() && !m_passwordMode; }
    bool passwordMode() const { return m_passwordMode; }
    wchar_t promptCharacter() const { return m_prompt; }
    /// The characters that the control takes; 0 means 32767.
    void setTextLimit(int limit);

    /// The control's text: with a mask, every display position, literals in place and spaces where nothing was typed.
    std::wstring getText() const;
    /// With a mask the text is taken as given in display positions; an empty one shows the prompts.
    void setText(std::wstring_view text);

    /// True when the text is acceptable; else `position` (0 when the failure has none) and the formatted message.
    bool validate(std::wstring_view text, std::size_t& position, std::wstring& message) const;

    // Set by the owner.
    bool limitsOn = false;
    double minimum = 0.0;
    double maximum = DBL_MAX;
    std::wstring savedText;
    std::int32_t minimumDate = -1, maximumDate = -1;
    std::int32_t minimumTime = -1, maximumTime = -1;
    std::int64_t minimumDateTime = -1, maximumDateTime = -1; ///< day × 86400 + seconds

    // What the control's messages give the engine. True when the engine handled the message; false leaves it to the
    // control's default handling.
    bool onCharacter(wchar_t character);
    bool onKeyDown(UINT key);
    bool onKeyUp(UINT key);
    /// The control's own WM_CUT, WM_PASTE and WM_CLEAR, which its context menu sends: done as the keys do them.
    bool onEditCommand(UINT message);
    void onLeftButtonDown(int x) { m_mouseDownX = x; }
    void onLeftButtonUp(int x);
    LRESULT dialogCode(LRESULT defaultCode) const;

protected:
    // The control operations. The window-less form keeps them doing nothing.
    virtual bool hasWindow() const { return false; }
    virtual std::wstring windowText() const { return {}; }
    virtual void setWindowText(const std::wstring&) {}
    virtual void getSelection(int& start, int& end) const { start = end = 0; }
    virtual void setSelection(int, int) {}
    virtual bool isModified() const { return false; }
    virtual void setModified(bool) {}
    virtual void setControlTextLimit(int) {}
    virtual bool isEditable() const { return false; }
    virtual bool hasFocus() const { return false; }
    virtual void setPasswordStyle(bool, wchar_t) {}
    virtual void beep() {}
    virtual void moveFocus(bool) {}
    /// The selection, as displayed, to the clipboard.
    virtual void copySelection() {}
    virtual std::optional<std::wstring> clipboardText() { return std::nullopt; }

private:
    int length() const { return static_cast<int>(m_pattern.displayLength()); }
    void placeCaret(int position);
    void showText(const std::wstring& text);
    void clearSelection();
    void cut();
    void paste();
    bool onArrow(UINT key, bool shift);
    void restoreCaretCell();
    bool validateNumber(std::wstring_view text, std::size_t& position, std::wstring& message) const;
    bool validateText(std::wstring_view text, std::size_t& position, std::wstring& message) const;
    bool validateDateOrTime(std::wstring_view text, std::wstring& message) const;

    MaskValueKind m_valueKind = MaskValueKind::text;
    bool m_passwordMode = false;
    bool m_laidOutMode = false;
    std::wstring m_mask;
    EditMaskPattern m_pattern;
    wchar_t m_prompt = L'_';
    int m_anchor = 0;
    int m_mouseDownX = 0;
    int m_textLimit = -1;
};

} // namespace zentyr::ui
