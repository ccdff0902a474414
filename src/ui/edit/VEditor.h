// What the workshop's editor frames (formula, custom function, SQL expression) ask of their editor. They hold one
// through this interface and never reach the window behind it; `VSECEditor` is the one kind.
//
// Offsets index the whole text as `getText` gives it (every line but the last ends with CR LF), as the compiler's
// error places do. Results are BOOLs unless said otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr::ui {

class VEditor
{
public:
    VEditor() = default;
    VEditor(const VEditor&) = delete;
    VEditor& operator=(const VEditor&) = delete;
    virtual ~VEditor() = default;

    virtual BOOL create(DWORD style, const RECT& rect, HWND parent, int id) = 0;
    /// Chooses the registered language; a keyword list (less the excluded words) replaces its keywords.
    virtual BOOL selectLanguage(const wchar_t* name, const wchar_t* keywords, const wchar_t* excluded) = 0;
    /// Both ends are the caret's offset when nothing is selected.
    virtual void getSelection(std::int32_t& start, std::int32_t& end) const = 0;
    /// Equal offsets place the caret.
    virtual void setSelection(std::int32_t start, std::int32_t end) = 0;
    /// Replaces the selection; unless `keepState`, the text is then flagged as changed.
    virtual void insertText(const wchar_t* text, BOOL keepState) = 0;
    virtual void getText(std::wstring& text) const = 0;
    /// Replaces the whole text, as one step that undoes, and drops the bookmarks.
    virtual void setText(const wchar_t* text) = 0;
    virtual BOOL undo() = 0;
    virtual BOOL redo() = 0;
    /// Whether the text is flagged as changed.
    virtual std::uint32_t getModelFlag() const = 0;
    virtual void setModelFlag(std::uint32_t value) = 0;
    /// Selects the next match; a non-zero direction searches down.
    virtual BOOL find(const wchar_t* text, BOOL matchCase, BOOL direction) = 0;
    virtual BOOL markAll(const wchar_t* text, BOOL matchCase) = 0;
    virtual BOOL replace(const wchar_t* text, const wchar_t* replacement, BOOL matchCase, BOOL direction) = 0;
    virtual BOOL replaceAll(const wchar_t* text, const wchar_t* replacement, BOOL matchCase) = 0;
    /// Negative values become 0.
    virtual void setCaret(std::int32_t line, std::int32_t column) = 0;
    virtual HWND getWindow() const = 0;
    virtual void reapplyLanguage() {}
    /// Offers a command to the editor window; TRUE when it ran it.
    virtual BOOL routeCommand(UINT command, int code, void* extra, void* handlerInfo);

    void focus() const;
    DWORD getExStyle() const;
};

} // namespace zentyr::ui
