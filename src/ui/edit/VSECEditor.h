// The editor of the workshop's frames: the `VEditor` operations carried out on the formula editor window.
//
//     VSECEditor editor;
//     editor.setFormulaHost(&report.formulaInterface());
//     editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, frame, editorId);
//     editor.selectLanguage(L"ZentyrScript", getReservedWordList(FormulaSyntax::zentyrScript).c_str(), nullptr);
//
// The languages are those registered by `registerLanguageConfigs`; a formula language is coloured by the formula
// scanner with the host's fields and custom functions, SQL by its configuration alone. A replacement tells the user
// why it did nothing: the text is read-only, nothing more was found, or the line would grow too long.
#pragma once

#include "ui/edit/CSSECEditCtrl.h"
#include "ui/edit/VEditor.h"

#include <memory>

namespace zentyr {
class FLFormulaInterface;
}

namespace zentyr::ui {

class VSECEditor final : public VEditor, public CSSECEditCtrl
{
public:
    VSECEditor();
    ~VSECEditor() override;

    /// Resolves names while colouring; without one, fields and custom functions colour as text.
    void setFormulaHost(FLFormulaInterface* host) { m_host = host; }

    BOOL create(DWORD style, const RECT& rect, HWND parent, int id) override;
    BOOL selectLanguage(const wchar_t* name, const wchar_t* keywords, const wchar_t* excluded) override;
    void getSelection(std::int32_t& start, std::int32_t& end) const override;
    void setSelection(std::int32_t start, std::int32_t end) override;
    void insertText(const wchar_t* text, BOOL keepState) override;
    void getText(std::wstring& text) const override;
    void setText(const wchar_t* text) override;
    BOOL undo() override;
    BOOL redo() override;
    std::uint32_t getModelFlag() const override;
    void setModelFlag(std::uint32_t value) override;
    BOOL find(const wchar_t* text, BOOL matchCase, BOOL direction) override;
    BOOL markAll(const wchar_t* text, BOOL matchCase) override;
    BOOL replace(const wchar_t* text, const wchar_t* replacement, BOOL matchCase, BOOL direction) override;
    BOOL replaceAll(const wchar_t* text, const wchar_t* replacement, BOOL matchCase) override;
    void setCaret(std::int32_t line, std::int32_t column) override;
    HWND getWindow() const override { return handle(); }
    void reapplyLanguage() override;

    /// The word that the caret touches, and the offset where it starts.
    virtual std::wstring getWordAtCaret(std::int32_t& startOffset) const;
    /// The client point of the character at the offset.
    virtual POINT pointFromOffset(std::int32_t offset) const;
    /// 0 ZentyrScript, 1 DedudOvovoz: a change colours the text in the other syntax.
    virtual void setSyntaxNumber(std::int16_t syntax);

    void getSelectionLineCol(TextPosition& start, TextPosition& end) const;
    /// Selects the range, also when it is empty.
    void selectRange(std::int32_t start, std::int32_t end);
    std::wstring getLineText(std::int32_t line) const;
    /// Line -1 is the caret's line.
    std::int32_t offsetFromLineCol(std::int32_t line, std::int32_t column) const;
    void insertAt(std::int32_t line, std::int32_t column, const wchar_t* text, std::int32_t length);

private:
    void useLanguage(const std::wstring& name);

    FLFormulaInterface* m_host = nullptr;
    std::unique_ptr<FLFormulaInterface> m_bareHost;
    std::wstring m_language;
    std::int16_t m_syntaxNumber = -1;
};

} // namespace zentyr::ui
