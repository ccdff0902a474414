// The text of the editor: its lines, what the user did to them (to undo and redo), its bookmarks, and the searches
// and replacements over it. It knows nothing of windows, so the editor window and its tests share one model.
//
// A position is a zero-based (line, column) pair; an offset indexes the whole text as `text()` gives it, in which
// every line but the last ends with CR LF. So an offset that the compiler reports in a formula's text is an offset
// here.
//
//     EditText text;
//     text.setText(L"if {Orders.Amount} > 10\r\nthen 1");
//     text.insert({1, 6}, L" else 0");        // one undoable step
//     text.undo();                             // back to the text above
//
// Every change passes through `replace`, which records one step. Typing a run of characters (`type`) joins them into
// one step, as a user expects Ctrl+Z to take back a word. A line never grows longer than `maxLineLength`: a change
// that would make it so is refused and changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

struct TextPosition
{
    std::int32_t line = 0;
    std::int32_t column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

struct TextRange
{
    TextPosition start;
    TextPosition end;
    bool empty() const { return start == end; }
    bool operator==(const TextRange&) const = default;
};

enum class EditResult : std::uint8_t { done, readOnly, lineTooLong };

enum class ReplaceOutcome : std::uint8_t { replaced, readOnly, notFound, lineTooLong };

class EditText
{
public:
    /// The longest line that the editor holds, in columns.
    static constexpr std::int32_t defaultMaxLineLength = 4096;

    EditText();

    std::wstring text() const;
    /// Replaces the whole text as one step that can be undone, and drops every bookmark.
    EditResult setText(std::wstring_view text);
    /// Replaces the text with no undo step and no change flag: a newly opened text.
    void load(std::wstring_view text);

    std::int32_t lineCount() const { return static_cast<std::int32_t>(m_lines.size()); }
    const std::wstring& line(std::int32_t line) const;
    std::int32_t lineLength(std::int32_t line) const;
    TextPosition endPosition() const;
    /// Clamps a position into the text.
    TextPosition clamp(TextPosition position) const;
    std::int32_t offsetOf(TextPosition position) const;
    TextPosition positionOf(std::int32_t offset) const;
    std::wstring textOf(TextRange range) const;

    std::int32_t maxLineLength() const { return m_maxLineLength; }
    void setMaxLineLength(std::int32_t length) { m_maxLineLength = length; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    /// Replaces the range by the text, as one step. `end` receives where the new text ends.
    EditResult replace(TextRange range, std::wstring_view replacement, TextPosition* end = nullptr);
    EditResult insert(TextPosition at, std::wstring_view text, TextPosition* end = nullptr);
    EditResult erase(TextRange range);
    /// A typed character: joined to the step before when that was typing that ended here.
    EditResult type(TextPosition at, wchar_t character);
    /// Ends the run of typing, so that the next character starts a step of its own.
    void breakTyping() { m_typing = false; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// The range that the step's text now covers, for the caret and the selection; nothing when there is no step.
    std::optional<TextRange> undo();
    std::optional<TextRange> redo();
    void clearUndo();

    const std::set<std::int32_t>& bookmarks() const { return m_bookmarks; }
    void toggleBookmark(std::int32_t line);
    /// The next (or previous) bookmarked line after `line`, going round at the end; nothing without bookmarks.
    std::optional<std::int32_t> nextBookmark(std::int32_t line) const;
    std::optional<std::int32_t> previousBookmark(std::int32_t line) const;
    void clearBookmarks() { m_bookmarks.clear(); }
    /// Bookmarks every line that holds the text; answers the first such line.
    std::optional<std::int32_t> markAll(std::wstring_view find, bool matchCase);

    /// A match on one line, searched from `from` to the end of the text (down) or to its start (up).
    std::optional<TextRange> find(std::wstring_view find, bool matchCase, bool down, TextPosition from) const;
    /// The end of the first line from `from` on whose text, without line breaks and trailing blanks, ends in `suffix`;
    /// the end of the last line when none does.
    TextPosition findLineEnding(std::wstring_view suffix, std::int32_t fromLine) const;
    /// Replaces the match at or after `from` when it fits the line; `match` receives the match that was replaced.
    ReplaceOutcome replaceNext(std::wstring_view find, std::wstring_view replacement, bool matchCase, bool down,
                               TextPosition from, TextRange* match = nullptr);
    /// Replaces every match from the top as one step; answers how many. A line that would grow too long keeps its
    /// text.
    std::int32_t replaceAll(std::wstring_view find, std::wstring_view replacement, bool matchCase);

    /// The word that the caret touches, and the column where it starts.
    std::wstring wordAt(TextPosition caret, std::int32_t& startColumn) const;

    /// Counts every change, so that a view can tell that its colours are out of date.
    std::uint64_t version() const { return m_version; }
    /// The first line that changed since `version`.
    std::int32_t firstChangedLine() const { return m_firstChangedLine; }
    void markSeen() { m_firstChangedLine = lineCount(); }

private:
    struct Step
    {
        TextPosition start;
        std::wstring removed;
        std::wstring inserted;
    };

    static std::vector<std::wstring> splitLines(std::wstring_view text);
    std::optional<TextRange> replay(std::vector<Step>& from, std::vector<Step>& to, bool forward);
    bool fits(TextRange range, std::wstring_view replacement) const;
    TextPosition apply(TextRange range, std::wstring_view replacement);
    TextPosition endOf(TextPosition start, std::wstring_view text) const;
    void moveBookmarks(TextRange removed, std::int32_t insertedLines);
    void changed(std::int32_t fromLine);

    std::vector<std::wstring> m_lines;
    std::int32_t m_maxLineLength = defaultMaxLineLength;
    bool m_readOnly = false;
    bool m_modified = false;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_typing = false;
    std::set<std::int32_t> m_bookmarks;
    std::uint64_t m_version = 0;
    std::int32_t m_firstChangedLine = 0;
};

} // namespace zentyr::ui
