// Small dialog templates made in memory, in dialog units, for the tests to open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::test {

// The values are the ordinals by which Windows knows its own control classes. `get` writes one
// after a 0xFFFF word, which marks an ordinal where a class name could stand.
enum class ControlClass : std::uint16_t {
    button = 0x0080,
    edit = 0x0081,
    label = 0x0082,
    listBox = 0x0083,
    comboBox = 0x0085
};

struct TemplateControl
{
    ControlClass kind;
    int id;
    std::wstring text;
    short x, y, cx, cy;
    // Joined with WS_CHILD | WS_VISIBLE when written, so 0 gives a plain visible control.
    DWORD style = 0;
};

/// A DLGTEMPLATE with a font (DS_SETFONT, 8-point MS Shell Dlg) and its controls, laid out in WORD-aligned parts.
class DialogTemplate
{
public:
    DialogTemplate(std::wstring caption, short cx, short cy, DWORD style = 0)
        : m_caption(std::move(caption)), m_cx(cx), m_cy(cy), m_style(style)
    {}

    // The order of the calls is the order in the template, and so the tab order, which also
    // decides the control that a label's mnemonic leads to.
    DialogTemplate& add(TemplateControl control)
    {
        m_controls.push_back(std::move(control));
        return *this;
    }
    DialogTemplate& label(int id, std::wstring text, short x, short y, short cx)
    {
        return add({ControlClass::label, id, std::move(text), x, y, cx, 8});
    }
    DialogTemplate& edit(int id, short x, short y, short cx)
    {
        return add(
            {ControlClass::edit, id, L"", x, y, cx, 14, static_cast<DWORD>(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL)});
    }
    DialogTemplate& button(int id, std::wstring text, short x, short y, bool isDefault = false)
    {
        return add({ControlClass::button, id, std::move(text), x, y, 50, 14,
                    static_cast<DWORD>(WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))});
    }
    DialogTemplate& check(int id, std::wstring text, short x, short y, short cx)
    {
        return add({ControlClass::button, id, std::move(text), x, y, cx, 10,
                    static_cast<DWORD>(WS_TABSTOP | BS_AUTOCHECKBOX)});
    }

    // Builds the words afresh from the controls added so far. The pointer leads into `m_words`:
    // another `get` or the end of this object makes it invalid, so the template must outlive the
    // dialog's creation.
    const DLGTEMPLATE* get()
    {
        m_words.clear();
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE | m_style;
        addLong(style);
        addLong(0);
        m_words.push_back(static_cast<WORD>(m_controls.size()));
        addShorts({10, 10, m_cx, m_cy});
        m_words.push_back(0); // menu
        m_words.push_back(0); // class
        addText(m_caption);
        // DS_SETFONT in the style makes Windows read a point size and a face name here; the flag
        // and this pair must stay or go together.
        m_words.push_back(8);
        addText(L"MS Shell Dlg");
        for (const auto& control : m_controls) {
            // Texts of odd length shift what follows. With the caption "Copies" the header takes
            // 11 + 7 + 1 + 13 = 32 words and needs no filler; one letter more makes 33, and a zero
            // word is added.
            if (m_words.size() % 2)
                m_words.push_back(0); // each item starts on a DWORD
            addLong(WS_CHILD | WS_VISIBLE | control.style);
            addLong(0);
            addShorts({control.x, control.y, control.cx, control.cy});
            m_words.push_back(static_cast<WORD>(control.id));
            m_words.push_back(0xFFFF);
            m_words.push_back(static_cast<WORD>(control.kind));
            addText(control.text);
            m_words.push_back(0); // no creation data
        }
        return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
    }
    /// The length of what `get` made, in bytes.
    std::size_t bytes() const { return m_words.size() * sizeof(WORD); }

private:
    // The low word goes first, as a DWORD lies in memory on Windows.
    void addLong(DWORD value)
    {
        m_words.push_back(LOWORD(value));
        m_words.push_back(HIWORD(value));
    }
    void addShorts(std::initializer_list<short> values)
    {
        for (short value : values)
            m_words.push_back(static_cast<WORD>(value));
    }
    // The closing zero is written for an empty text too, which then takes one word.
    void addText(const std::wstring& text)
    {
        m_words.insert(m_words.end(), text.begin(), text.end());
        m_words.push_back(0);
    }

    std::wstring m_caption;
    short m_cx, m_cy;
    DWORD m_style;
    std::vector<TemplateControl> m_controls;
    std::vector<WORD> m_words;
};

} // namespace zentyr::test
