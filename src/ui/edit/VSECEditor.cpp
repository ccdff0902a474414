#include "ui/edit/VSECEditor.h"

#include "formula/FLFormulaInterface.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/edit/EditLanguages.h"
#include "ui/edit/EditMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr std::wstring_view sqlLanguage = L"SQL";

std::optional<FormulaSyntax> syntaxOfLanguage(std::wstring_view name)
{
    if (name == L"ZentyrScript")
        return FormulaSyntax::zentyrScript;
    if (name == L"DedudOvovoz")
        return FormulaSyntax::dedudOvovoz;
    return std::nullopt;
}

template <typename... Inserts>
void warn(HWND owner, StringId text, const Inserts&... inserts)
{
    showMessageBox(owner, formatMessageText(text, inserts...), L"", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

VSECEditor::VSECEditor() = default;
VSECEditor::~VSECEditor() = default;

BOOL VSECEditor::create(DWORD style, const RECT& rect, HWND parent, int id)
{
    if (failed(CSSECEditCtrl::create(style, rect, parent, id)))
        return FALSE;
    // The formula editors keep the caret within the text of its line.
    setCaretBeyondLineEnd(false);
    return TRUE;
}

void VSECEditor::useLanguage(const std::wstring& name)
{
    VEditLangConfig* config = findLanguageConfig(name);
    if (!config)
        return;
    m_language = name;
    const std::optional<FormulaSyntax> syntax = syntaxOfLanguage(name);
    setSyntax(syntax);
    if (!syntax) {
        setColourer(std::make_unique<BlockColourer>(*config), config);
        return;
    }
    FLFormulaInterface* host = m_host;
    if (!host) {
        if (!m_bareHost)
            m_bareHost = std::make_unique<FLFormulaInterface>();
        host = m_bareHost.get();
    }
    setColourer(std::make_unique<FormulaColourer>(*host, *syntax, *config), config);
}

BOOL VSECEditor::selectLanguage(const wchar_t* name, const wchar_t* keywords, const wchar_t* excluded)
{
    if (!name)
        return TRUE;
    if (VEditLangConfig* config = findLanguageConfig(name); config && keywords) {
        config->clearKeywords();
        config->setKeywords(L"Keyword", keywords, excluded);
    }
    useLanguage(name);
    return TRUE;
}

void VSECEditor::getSelection(std::int32_t& start, std::int32_t& end) const
{
    const TextRange range = selection();
    start = text().offsetOf(range.start);
    end = text().offsetOf(range.end);
}

void VSECEditor::setSelection(std::int32_t start, std::int32_t end)
{
    if (start == end)
        CSSECEditCtrl::setCaret(text().positionOf(start));
    else
        select(text().positionOf(start), text().positionOf(end));
}

void VSECEditor::insertText(const wchar_t* inserted, BOOL keepState)
{
    const bool wasModified = text().modified();
    replaceSelection(inserted ? inserted : L"");
    if (keepState)
        text().setModified(wasModified);
}

void VSECEditor::getText(std::wstring& result) const
{
    result = text().text();
}

void VSECEditor::setText(const wchar_t* replacement)
{
    text().clearBookmarks();
    select({}, text().endPosition());
    replaceSelection(replacement ? replacement : L"");
}

BOOL VSECEditor::undo()
{
    CSSECEditCtrl::undo();
    return FALSE;
}

BOOL VSECEditor::redo()
{
    CSSECEditCtrl::redo();
    return FALSE;
}

std::uint32_t VSECEditor::getModelFlag() const
{
    return text().modified() ? 1 : 0;
}

void VSECEditor::setModelFlag(std::uint32_t value)
{
    text().setModified(value != 0);
}

BOOL VSECEditor::find(const wchar_t* find, BOOL matchCase, BOOL direction)
{
    if (!find)
        return FALSE;
    const TextRange range = selection();
    const TextPosition from = direction ? range.end : range.start;
    const std::optional<TextRange> found = text().find(find, matchCase != 0, direction != 0, from);
    if (!found) {
        // The search does not wrap round: the user learns that it reached the end, and the last match stays.
        warn(handle(), EditStrings::cannotFind, find);
        return FALSE;
    }
    select(direction ? found->start : found->end, direction ? found->end : found->start);
    return TRUE;
}

BOOL VSECEditor::markAll(const wchar_t* find, BOOL matchCase)
{
    const std::optional<std::int32_t> first = text().markAll(find ? find : L"", matchCase != 0);
    if (!first) {
        warn(handle(), EditStrings::cannotFind, find ? find : L"");
        return FALSE;
    }
    CSSECEditCtrl::setCaret({*first, 0});
    return TRUE;
}

BOOL VSECEditor::replace(const wchar_t* find, const wchar_t* replacement, BOOL matchCase, BOOL direction)
{
    if (!find)
        return FALSE;
    if (text().readOnly()) {
        warn(handle(), EditStrings::readOnlyReplace);
        return FALSE;
    }
    // A match that is selected already is found again, and replaced.
    const TextRange range = selection();
    const TextPosition from = hasSelection() ? (direction ? range.start : range.end) : caret();
    TextRange match;
    switch (text().replaceNext(find, replacement ? replacement : L"", matchCase != 0, direction != 0, from, &match)) {
    case ReplaceOutcome::readOnly: warn(handle(), EditStrings::readOnlyReplace); return FALSE;
    case ReplaceOutcome::notFound: warn(handle(), EditStrings::finishedSearching, find); return FALSE;
    case ReplaceOutcome::lineTooLong:
        select(match.start, match.end);
        warn(handle(), EditStrings::lineTooLong, text().maxLineLength());
        return FALSE;
    case ReplaceOutcome::replaced: break;
    }
    const std::wstring_view replaced(replacement ? replacement : L"");
    const TextPosition end =
        direction ? TextPosition{match.start.line, match.start.column + static_cast<std::int32_t>(replaced.size())}
                  : match.start;
    CSSECEditCtrl::setCaret(end);
    // The next match is selected, ready for the next press.
    if (const std::optional<TextRange> next = text().find(find, matchCase != 0, direction != 0, end))
        select(direction ? next->start : next->end, direction ? next->end : next->start);
    redrawAll();
    return TRUE;
}

BOOL VSECEditor::replaceAll(const wchar_t* find, const wchar_t* replacement, BOOL matchCase)
{
    // Replace-all covers the whole text, wherever the caret is.
    CSSECEditCtrl::setCaret({});
    const std::int32_t count = text().replaceAll(find ? find : L"", replacement ? replacement : L"", matchCase != 0);
    redrawAll();
    return count > 0;
}

void VSECEditor::setCaret(std::int32_t line, std::int32_t column)
{
    CSSECEditCtrl::setCaret({std::max(line, 0), std::max(column, 0)});
}

void VSECEditor::reapplyLanguage()
{
    if (!m_language.empty())
        useLanguage(m_language);
}

std::wstring VSECEditor::getWordAtCaret(std::int32_t& startOffset) const
{
    std::int32_t startColumn = 0;
    std::wstring word = text().wordAt(caret(), startColumn);
    startOffset = text().offsetOf({caret().line, startColumn});
    return word;
}

POINT VSECEditor::pointFromOffset(std::int32_t offset) const
{
    return pointOf(text().positionOf(offset));
}

void VSECEditor::setSyntaxNumber(std::int16_t syntax)
{
    if (syntax == m_syntaxNumber)
        return;
    m_syntaxNumber = syntax;
    if (m_language != sqlLanguage)
        useLanguage(syntax == 1 ? L"DedudOvovoz" : L"ZentyrScript");
}

void VSECEditor::getSelectionLineCol(TextPosition& start, TextPosition& end) const
{
    const TextRange range = selection();
    start = range.start;
    end = range.end;
}

void VSECEditor::selectRange(std::int32_t start, std::int32_t end)
{
    select(text().positionOf(start), text().positionOf(end));
}

std::wstring VSECEditor::getLineText(std::int32_t line) const
{
    return text().line(line);
}

std::int32_t VSECEditor::offsetFromLineCol(std::int32_t line, std::int32_t column) const
{
    return text().offsetOf({line < 0 ? caret().line : line, column});
}

void VSECEditor::insertAt(std::int32_t line, std::int32_t column, const wchar_t* inserted, std::int32_t length)
{
    if (!inserted)
        return;
    const std::wstring_view all(inserted);
    const std::wstring_view part = length < 0 ? all : all.substr(0, static_cast<std::size_t>(length));
    if (text().insert({line, column}, part) == EditResult::done)
        redrawAll();
}

} // namespace zentyr::ui
