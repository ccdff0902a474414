// The formula editor's window: one text, one caret and selection, drawn in the colours of a language and driven by the
// keyboard, the mouse, the clipboard and the commands of its context menu. The text itself is an `EditText`, so what
// the user does here undoes as steps there.
//
//     CSSECEditCtrl editor;
//     RETURN_IF_ERROR(editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, frame, editorId));
//     editor.setColourer(std::make_unique<FormulaColourer>(host, syntax, *findLanguageConfig(L"ZentyrScript")),
//                        findLanguageConfig(L"ZentyrScript"));
//
// Lines are coloured when they are drawn, and only those that show; a keystroke costs the colouring of its screen.
// Text is measured and drawn with the complex-script routines, so the caret, a click and the drawing agree, tabs
// included. The keys of the parent's accelerators win over the editor's: a message is offered to the parent first.
// Commands of the context menu go to the parent, which routes them back (`onCommand`).
#pragma once

#include "formula/FormulaKind.h"
#include "ui/edit/CSSECEditController.h"
#include "framework/ComPtr.h"
#include "ui/edit/EditDrawing.h"
#include "ui/edit/EditText.h"
#include "ui/edit/FormulaColourer.h"
#include "ui/window/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class CSSECEditLangConfig;
class EditDropTarget;

class CSSECEditCtrl : public Window
{
public:
    CSSECEditCtrl();
    ~CSSECEditCtrl() override;

    Status create(DWORD style, const RECT& rect, HWND parent, int id);

    EditText& text() { return m_text; }
    const EditText& text() const { return m_text; }

    /// The colouring and the configuration whose styles, font and tabs it uses; both must outlive their use here.
    void setColourer(std::unique_ptr<LineColourer> colourer, const CSSECEditLangConfig* config);
    const CSSECEditLangConfig* config() const { return m_config; }
    /// Takes the configuration's font and tab width again, and draws anew.
    void applyConfig();

    TextPosition caret() const { return m_caret; }
    /// The end of the selection that stays where it is while the caret moves.
    TextPosition anchor() const { return m_anchor; }
    /// The selection in text order; empty at the caret when nothing is selected.
    TextRange selection() const;
    bool hasSelection() const { return m_anchor != m_caret; }
    /// Places the caret, clamped into the text unless `beyondLineEnd` and the editor allow it; drops the selection.
    void setCaret(TextPosition position, bool beyondLineEnd = false);
    void select(TextPosition anchor, TextPosition caret);
    /// Moves the caret; with `extend` the selection grows or shrinks to it instead of going.
    void moveCaret(TextPosition position, bool extend);
    void clearSelection() { m_anchor = m_caret; }
    bool caretBeyondLineEnd() const { return m_caretBeyondLineEnd; }
    void setCaretBeyondLineEnd(bool allowed) { m_caretBeyondLineEnd = allowed; }

    /// Replaces the selection (or inserts at the caret) as one step; false when the text refuses it.
    bool replaceSelection(std::wstring_view replacement);
    /// A character typed at the caret, joined to the typing before it as one step.
    void typeCharacter(wchar_t character);
    void undo();
    void redo();
    void copy() const;
    void cut();
    void paste();
    bool canPaste() const;

    /// The formula syntax whose functions word completion offers; none for SQL.
    void setSyntax(std::optional<FormulaSyntax> syntax) { m_syntax = syntax; }
    std::optional<FormulaSyntax> syntax() const { return m_syntax; }

    /// The names that word completion offers besides the functions of the language: the report's fields.
    void setCompletionNames(std::vector<std::wstring> names) { m_completionNames = std::move(names); }
    /// The names that begin with the part of the word before the caret.
    std::vector<std::wstring> completions() const;
    /// Completes the word before the caret: with the one name that fits, or with what all the fitting names share.
    bool completeWord();

    /// The colours that a character is drawn in: foreground and background of its style, or of the selection.
    std::pair<COLORREF, COLORREF> coloursAt(TextPosition position) const;
    std::vector<ColourRun> coloursOfLine(std::int32_t line) const;

    std::int32_t firstVisibleLine() const { return m_firstLine; }
    std::int32_t visibleLineCount() const;
    int lineHeight() const { return m_metrics.lineHeight; }
    int horizontalOrigin() const { return m_originX; }
    void scrollToLine(std::int32_t line);
    /// Scrolls so that the caret shows.
    void ensureCaretVisible();
    /// Client point of a position (a column beyond the end counts whole average characters).
    POINT pointOf(TextPosition position) const;
    /// The position of a client point, as a click places the caret.
    TextPosition positionOf(POINT point) const;

    /// Runs a command of the context menu or of the frame; false when it is not the editor's.
    bool onCommand(int command);
    /// The command's state for the menu: -1 when the editor does not know it, else whether it is enabled.
    int commandEnabled(int command) const;

    bool preTranslateMessage(MSG& message) override;
    /// What takes text dragged onto the editor; registered with the system while the window lives.
    IDropTarget* dropTarget() const;
    /// Draws the whole view again.
    void redraw() const;

protected:
    /// After a change made to the text directly: scroll bars, caret and drawing brought up to date.
    void redrawAll();

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void paint();
    void paintInto(HDC dc, const RECT& area) const;
    void drawLine(HDC dc, std::int32_t line, int y, const RECT& client) const;
    void updateMetrics();
    void showStep(const std::optional<TextRange>& changed);
    void updateScrollBars();
    void scrollBy(int message, WPARAM wParam);
    void redrawLine(std::int32_t line) const;

    EditText m_text;
    CSSECEditController m_controller;
    ComPtr<EditDropTarget> m_dropTarget;
    std::unique_ptr<LineColourer> m_colourer;
    const CSSECEditLangConfig* m_config = nullptr;
    HFONT m_font = nullptr;
    bool m_ownsFont = false;
    LineMetrics m_metrics;

    TextPosition m_caret;
    TextPosition m_anchor;
    bool m_caretBeyondLineEnd = false;
    bool m_selecting = false;
    std::int32_t m_firstLine = 0;
    int m_originX = 0;
    std::vector<std::wstring> m_completionNames;
    std::optional<FormulaSyntax> m_syntax;

    /// What the scroll bars were last set to show.
    struct ScrollState
    {
        std::int32_t lines = -1;
        std::int32_t page = 0;
        std::int32_t firstLine = 0;
        int width = 0;
        int originX = 0;
        std::int32_t maxLineLength = 0;
        bool operator==(const ScrollState&) const = default;
    };
    ScrollState m_shownScroll;
};

} // namespace zentyr::ui
