// The "Editors" page of the program's Options sheet: the formula editor's font, tab size and the colours of its four
// kinds of text (comments, keywords, plain text and the selection), kept in the "Formula Workshop" options. The page
// works on its own copies: the sheet fills them (`loadFromOptions`) before it shows and writes them back
// (`saveToOptions`) after OK, so that Cancel leaves the options as they were. The workshop's editors take the
// options each time they open.
//
//     VFileOptEditorPage page;
//     page.loadFromOptions();
//     ... the sheet runs, OK ...
//     page.saveToOptions();
#pragma once

#include "ui/controls/colour/CColourPicker.h"
#include "ui/controls/lists/CSExtentListBox.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <array>
#include <cstdint>
#include <string>

namespace zentyr::ui {

class VFileOptEditorPage final : public CSPropertyPage
{
public:
    /// The colour elements, in the order of the page's list.
    enum Element : int { comment = 0, keyword = 1, text = 2, textSelection = 3 };
    /// The stored colours, in the order of the options.
    enum StoredColour : std::size_t {
        textColour,
        backgroundColour,
        commentColour,
        commentBackground,
        keywordColour,
        keywordBackground,
        selectionColour,
        selectionBackground,
        storedColourCount
    };

    VFileOptEditorPage();

    void loadFromOptions();
    void saveToOptions() const;

    COLORREF storedColour(StoredColour which) const { return m_colours[which]; }
    const std::wstring& fontName() const { return m_fontName; }
    std::int32_t fontSize() const { return m_fontSize; }
    int tabSize() const { return m_tabSize; }
    bool usesSystemColours() const { return m_useSystemColours != 0; }
    int currentElement() const { return m_currentElement; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showCurrentColours();
    void loadElement();
    void updateStates();
    void selectFace();
    void fillSizes();
    void onSizeTyped(std::int32_t twips);
    void onSizeDropDown();
    void onColourChosen(COLORREF colour, int id);
    void resetAll();
    void paintSample();
    void repaintSample();
    bool readBack();

    CColourPicker m_foreground;
    CColourPicker m_background;
    CSExtentListBox m_elements;
    COLORREF m_currentForeground = 0;
    COLORREF m_currentBackground = 0;
    std::array<COLORREF, storedColourCount> m_colours{};
    std::wstring m_fontName;
    std::int32_t m_fontSize = 200;
    int m_tabSize = 4;
    RECT m_sampleRect{};
    int m_currentElement = text;
    bool m_initialised = false;
    int m_useSystemColours = 1;
};

} // namespace zentyr::ui
