/*
 * Holds a text as a list of lines without their breaks and edits it by replacing ranges. Edits
 * check the read-only state and the line limit, record an undo step and then go through `apply`,
 * which rebuilds the lines, moves the bookmarks and notes the change; undo and redo feed recorded
 * steps back into the same function. `load` alone goes round all this and starts afresh. There is
 * always at least one line, and positions from callers are clamped before they index anything.
 * Searches work line by line, so a match never spans a break.
 */
#include "ui/edit/EditText.h"

#include "support/strings/Strings.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {
namespace {

// Whatever break `splitLines` accepted, the text comes back with this one, and offsets count it as
// two characters.
constexpr std::wstring_view lineEnd = L"\r\n";

// Compares one character with one, so a match is always as long as the text sought; `find` and
// `replaceAll` rely on that for the end of a match.
bool sameCharacter(wchar_t left, wchar_t right, bool matchCase)
{
    return matchCase ? left == right : std::towupper(left) == std::towupper(right);
}

/// The first match in `text` at or after `from`, or npos.
std::size_t findIn(std::wstring_view text, std::wstring_view find, bool matchCase, std::size_t from)
{
    // An empty search text matches nothing, rather than matching at every position.
    if (find.empty() || find.size() > text.size())
        return std::wstring_view::npos;
    for (std::size_t start = from; start + find.size() <= text.size(); ++start) {
        if (std::equal(find.begin(), find.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                       [&](wchar_t left, wchar_t right) { return sameCharacter(left, right, matchCase); }))
            return start;
    }
    return std::wstring_view::npos;
}

/// The last match in `text` that ends at or before `until`, or npos.
std::size_t findLastIn(std::wstring_view text, std::wstring_view find, bool matchCase, std::size_t until)
{
    until = std::min(until, text.size());
    if (find.empty() || find.size() > until)
        return std::wstring_view::npos;
    // The decrement in the condition lets an unsigned index reach 0 without wrapping. With `until`
    // 5 and two characters to find, the starts tried are 3, 2, 1 and 0.
    for (std::size_t start = until - find.size() + 1; start-- > 0;) {
        if (std::equal(find.begin(), find.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                       [&](wchar_t left, wchar_t right) { return sameCharacter(left, right, matchCase); }))
            return start;
    }
    return std::wstring_view::npos;
}

bool isWordCharacter(wchar_t character)
{
    WORD type = 0;
    // An underscore is neither letter nor digit, so "foo_bar" falls into three parts: "foo", "_"
    // and "bar".
    return GetStringTypeW(CT_CTYPE1, &character, 1, &type) && (type & (C1_ALPHA | C1_DIGIT)) != 0;
}

bool isBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

/// A word part is a run of word characters or a run of other characters that are not blanks.
bool samePart(wchar_t left, wchar_t right)
{
    return !isBlank(left) && !isBlank(right) && isWordCharacter(left) == isWordCharacter(right);
}

} // namespace

// One empty line, not none: `clamp` and `endPosition` use `lineCount() - 1` as a valid index.
EditText::EditText() : m_lines(1) {}

// Gives one line more than there are breaks, so the result is never empty, and a text that ends in
// a break yields an empty last line.
std::vector<std::wstring> EditText::splitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines(1);
    for (std::size_t index = 0; index < text.size();) {
        if (const std::size_t breakLength = lineBreakLength(text.substr(index)); breakLength > 0) {
            lines.emplace_back();
            index += breakLength;
        } else {
            lines.back() += text[index++];
        }
    }
    return lines;
}

std::wstring EditText::text() const
{
    return textOf({{0, 0}, endPosition()});
}

EditResult EditText::setText(std::wstring_view text)
{
    // `replace` tests this too, but only after the bookmarks would have been cleared. Unlike
    // `load`, this call can be undone.
    if (m_readOnly)
        return EditResult::readOnly;
    clearBookmarks();
    breakTyping();
    return replace({{0, 0}, endPosition()}, text);
}

// Ignores the read-only state and the line limit. It does not use `apply`, which would mark the
// fresh text as modified.
void EditText::load(std::wstring_view text)
{
    m_lines = splitLines(text);
    m_bookmarks.clear();
    clearUndo();
    m_modified = false;
    changed(0);
}

// An index out of range gives a shared empty string. The reference to a real line holds only until
// the next edit, which may move or replace the strings.
const std::wstring& EditText::line(std::int32_t line) const
{
    static const std::wstring none;
    return line >= 0 && line < lineCount() ? m_lines[static_cast<std::size_t>(line)] : none;
}

std::int32_t EditText::lineLength(std::int32_t line) const
{
    return static_cast<std::int32_t>(this->line(line).size());
}

TextPosition EditText::endPosition() const
{
    return {lineCount() - 1, lineLength(lineCount() - 1)};
}

TextPosition EditText::clamp(TextPosition position) const
{
    position.line = std::clamp(position.line, 0, lineCount() - 1);
    // The line has to be clamped first, as it decides the largest column. In a text of two lines
    // ending with "ab", {99, 50} becomes {1, 2}.
    position.column = std::clamp(position.column, 0, lineLength(position.line));
    return position;
}

// With the lines "ab" and "cd", {1, 1} is 2 + 2 + 1 = 5. The sum walks all lines before the
// position, so the cost grows with the line number.
std::int32_t EditText::offsetOf(TextPosition position) const
{
    position = clamp(position);
    std::int32_t offset = 0;
    for (std::int32_t line = 0; line < position.line; ++line)
        offset += lineLength(line) + static_cast<std::int32_t>(lineEnd.size());
    return offset + position.column;
}

// Undoes `offsetOf`: for "ab" and "cd", 5 is not below 2 + 2, so 1 is left for the second line and
// gives {1, 1}. Offset 3 lies inside the first break and gives {0, 2}. Negative offsets count as
// 0, and those past the text give its end.
TextPosition EditText::positionOf(std::int32_t offset) const
{
    offset = std::max(offset, 0);
    for (std::int32_t line = 0; line < lineCount(); ++line) {
        // An offset inside a line's end stands for the end of the line.
        if (offset < lineLength(line) + static_cast<std::int32_t>(lineEnd.size()))
            return {line, std::min(offset, lineLength(line))};
        offset -= lineLength(line) + static_cast<std::int32_t>(lineEnd.size());
    }
    return endPosition();
}

// Takes the ends in either order. Splitting the result again gives the same pieces, which is what
// lets undo restore a removed range.
std::wstring EditText::textOf(TextRange range) const
{
    range = {clamp(range.start), clamp(range.end)};
    if (range.end < range.start)
        std::swap(range.start, range.end);
    if (range.start.line == range.end.line)
        return line(range.start.line)
            .substr(static_cast<std::size_t>(range.start.column),
                    static_cast<std::size_t>(range.end.column - range.start.column));
    std::wstring text = line(range.start.line).substr(static_cast<std::size_t>(range.start.column));
    for (std::int32_t line = range.start.line + 1; line < range.end.line; ++line)
        text.append(lineEnd).append(this->line(line));
    text.append(lineEnd).append(line(range.end.line).substr(0, static_cast<std::size_t>(range.end.column)));
    return text;
}

// Measures the lines that the edit would create. The range must be clamped and in order, since the
// lengths are unsigned. With a limit of 10 and the caret in the middle of "abcdef", five
// characters make 3 + 5 + 3 = 11 and are refused, while two pieces of four make lines of 7 and 7
// and fit.
bool EditText::fits(TextRange range, std::wstring_view replacement) const
{
    const std::vector<std::wstring> pieces = splitLines(replacement);
    const auto before = static_cast<std::size_t>(range.start.column);
    const std::size_t after = line(range.end.line).size() - static_cast<std::size_t>(range.end.column);
    const auto limit = static_cast<std::size_t>(m_maxLineLength);
    if (pieces.size() == 1)
        return before + pieces.front().size() + after <= limit;
    return before + pieces.front().size() <= limit && pieces.back().size() + after <= limit &&
           std::all_of(pieces.begin() + 1, pieces.end() - 1,
                       [&](const std::wstring& piece) { return piece.size() <= limit; });
}

// Tells where `text` ends once it stands at `start`, so an undo step needs no stored end. From {2,
// 5}, the pieces "ab" and "cde" end at {3, 3}; a single "ab" ends at {2, 7}.
TextPosition EditText::endOf(TextPosition start, std::wstring_view text) const
{
    const std::vector<std::wstring> pieces = splitLines(text);
    if (pieces.size() == 1)
        return {start.line, start.column + static_cast<std::int32_t>(pieces.front().size())};
    return {start.line + static_cast<std::int32_t>(pieces.size()) - 1, static_cast<std::int32_t>(pieces.back().size())};
}

// Does the edit without any check: callers pass a clamped, ordered range and have dealt with the
// read-only state and the limit. It records no undo step either.
TextPosition EditText::apply(TextRange range, std::wstring_view replacement)
{
    const auto first = static_cast<std::size_t>(range.start.line);
    const auto last = static_cast<std::size_t>(range.end.line);
    // Both remainders are copied now because the lines that hold them are erased below.
    const std::wstring before = m_lines[first].substr(0, static_cast<std::size_t>(range.start.column));
    const std::wstring after = m_lines[last].substr(static_cast<std::size_t>(range.end.column));

    std::vector<std::wstring> pieces = splitLines(replacement);
    const TextPosition end = endOf(range.start, replacement);
    // With a single piece, front and back are the same string, which becomes `before`, the
    // replacement and `after` in one line.
    pieces.front().insert(0, before);
    pieces.back() += after;

    moveBookmarks(range, static_cast<std::int32_t>(pieces.size()) - 1);
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
    m_modified = true;
    changed(range.start.line);
    return end;
}

void EditText::moveBookmarks(TextRange removed, std::int32_t insertedLines)
{
    const std::int32_t shift = insertedLines - (removed.end.line - removed.start.line);
    std::set<std::int32_t> moved;
    for (const std::int32_t line : m_bookmarks) {
        if (line <= removed.start.line)
            moved.insert(line);
        else if (line > removed.end.line)
            moved.insert(line + shift);
    }
    m_bookmarks = std::move(moved);
}

void EditText::changed(std::int32_t fromLine)
{
    ++m_version;
    // Keeps the smallest line over several edits, so a later edit further down does not hide an
    // earlier one above it.
    m_firstChangedLine = std::min(m_firstChangedLine, fromLine);
}

EditResult EditText::replace(TextRange range, std::wstring_view replacement, TextPosition* end)
{
    range = {clamp(range.start), clamp(range.end)};
    if (range.end < range.start)
        std::swap(range.start, range.end);
    if (m_readOnly)
        return EditResult::readOnly;
    if (!fits(range, replacement))
        return EditResult::lineTooLong;
    // The step has to be recorded before `apply`, while the removed text can still be read.
    m_undo.push_back({range.start, textOf(range), std::wstring(replacement)});
    // Steps waiting for redo hold positions in the text as it was, so a new edit makes them void.
    m_redo.clear();
    m_typing = false;
    const TextPosition newEnd = apply(range, replacement);
    if (end)
        *end = newEnd;
    return EditResult::done;
}

EditResult EditText::insert(TextPosition at, std::wstring_view text, TextPosition* end)
{
    return replace({at, at}, text, end);
}

EditResult EditText::erase(TextRange range)
{
    // An empty replacement is one empty piece, so what stands before and after the range is joined
    // into one line.
    return replace(range, {});
}

// Lets a run of typed characters share one undo step: "a", "b" and "c" typed in a row leave one
// step that inserted "abc", and one undo takes all three away.
EditResult EditText::type(TextPosition at, wchar_t character)
{
    at = clamp(at);
    // A run goes on only where the last step ends, so typing elsewhere starts a new step.
    // `m_typing` keeps a character from joining text that was inserted by other means, and a line
    // break never joins.
    const bool joins = m_typing && !m_undo.empty() && m_undo.back().removed.empty() && !isLineBreak(character) &&
                       endOf(m_undo.back().start, m_undo.back().inserted) == at;
    if (!joins) {
        const EditResult result = insert(at, std::wstring_view(&character, 1));
        // Set after the call, because `replace` has just switched it off.
        m_typing = result == EditResult::done && !isLineBreak(character);
        return result;
    }
    // The joined path does not go through `replace`, so it has to make the same checks itself.
    if (m_readOnly)
        return EditResult::readOnly;
    const std::wstring_view text(&character, 1);
    if (!fits({at, at}, text))
        return EditResult::lineTooLong;
    m_undo.back().inserted += character;
    m_redo.clear();
    apply({at, at}, text);
    return EditResult::done;
}

std::optional<TextRange> EditText::undo()
{
    return replay(m_undo, m_redo, false);
}

std::optional<TextRange> EditText::redo()
{
    return replay(m_redo, m_undo, true);
}

/// Takes the newest step of `from` back (or does it again, `forward`), and keeps it in `to` for the other way.
std::optional<TextRange> EditText::replay(std::vector<Step>& from, std::vector<Step>& to, bool forward)
{
    // Nothing is taken from the list when the text is read-only, so the step is still there later.
    if (from.empty() || m_readOnly)
        return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    // Undoing a step that put "x" for "cd" at {0, 2} finds "x" present, replaces {0, 2} to {0, 3}
    // with "cd" and returns {0, 2} to {0, 4}. The start is still right because steps are taken
    // newest first.
    const std::wstring& present = forward ? step.removed : step.inserted;
    const std::wstring& wanted = forward ? step.inserted : step.removed;
    const TextPosition end = apply({step.start, endOf(step.start, present)}, wanted);
    // Comes after `apply`, since `present` and `wanted` refer to strings inside the step.
    to.push_back(std::move(step));
    m_typing = false;
    return TextRange{to.back().start, end};
}

void EditText::clearUndo()
{
    m_undo.clear();
    m_redo.clear();
    m_typing = false;
}

void EditText::toggleBookmark(std::int32_t line)
{
    if (line < 0 || line >= lineCount())
        return;
    // `erase` returns 0 when there was no bookmark, and only then is one added.
    if (!m_bookmarks.erase(line))
        m_bookmarks.insert(line);
}

std::optional<std::int32_t> EditText::nextBookmark(std::int32_t line) const
{
    if (m_bookmarks.empty())
        return std::nullopt;
    const auto next = m_bookmarks.upper_bound(line);
    return next != m_bookmarks.end() ? *next : *m_bookmarks.begin();
}

std::optional<std::int32_t> EditText::previousBookmark(std::int32_t line) const
{
    if (m_bookmarks.empty())
        return std::nullopt;
    const auto next = m_bookmarks.lower_bound(line);
    return next != m_bookmarks.begin() ? *std::prev(next) : *m_bookmarks.rbegin();
}

// Adds to the bookmarks already set, one for each line with a match, and returns the first such
// line.
std::optional<std::int32_t> EditText::markAll(std::wstring_view find, bool matchCase)
{
    std::optional<std::int32_t> first;
    for (std::int32_t line = 0; line < lineCount(); ++line) {
        if (findIn(this->line(line), find, matchCase, 0) == std::wstring_view::npos)
            continue;
        m_bookmarks.insert(line);
        if (!first)
            first = line;
    }
    return first;
}

// Downwards a match may start at `from`, upwards it must end there or earlier. For "ab" in "abab"
// from column 2, down gives columns 2 to 4 and up gives 0 to 2. The search does not wrap, so
// starting again from the other end is up to the caller.
std::optional<TextRange> EditText::find(std::wstring_view find, bool matchCase, bool down, TextPosition from) const
{
    from = clamp(from);
    const auto length = static_cast<std::int32_t>(find.size());
    if (down) {
        for (std::int32_t line = from.line; line < lineCount(); ++line) {
            const std::size_t start = line == from.line ? static_cast<std::size_t>(from.column) : 0;
            if (const std::size_t found = findIn(this->line(line), find, matchCase, start);
                found != std::wstring_view::npos)
                return TextRange{{line, static_cast<std::int32_t>(found)},
                                 {line, static_cast<std::int32_t>(found) + length}};
        }
        return std::nullopt;
    }
    for (std::int32_t line = from.line; line >= 0; --line) {
        const std::size_t until = line == from.line ? static_cast<std::size_t>(from.column) : this->line(line).size();
        if (const std::size_t found = findLastIn(this->line(line), find, matchCase, until);
            found != std::wstring_view::npos)
            return TextRange{{line, static_cast<std::int32_t>(found)},
                             {line, static_cast<std::int32_t>(found) + length}};
    }
    return std::nullopt;
}

// Blanks after the suffix are ignored in the comparison, but the position returned lies behind
// them, at the true end of the line. Without a match it is the end of the text.
TextPosition EditText::findLineEnding(std::wstring_view suffix, std::int32_t fromLine) const
{
    for (std::int32_t line = std::max(fromLine, 0); line < lineCount(); ++line) {
        std::wstring_view text = this->line(line);
        while (!text.empty() && std::iswspace(text.back()))
            text.remove_suffix(1);
        if (text.ends_with(suffix))
            return {line, lineLength(line)};
    }
    return endPosition();
}

ReplaceOutcome EditText::replaceNext(std::wstring_view find, std::wstring_view replacement, bool matchCase, bool down,
                                     TextPosition from, TextRange* match)
{
    if (m_readOnly)
        return ReplaceOutcome::readOnly;
    const std::optional<TextRange> found = this->find(find, matchCase, down, from);
    if (!found)
        return ReplaceOutcome::notFound;
    // Filled in before the replacement is tried, so the caller learns the place of a match even
    // when the line would become too long. The range is that of the old text.
    if (match)
        *match = *found;
    if (replace(*found, replacement) == EditResult::lineTooLong)
        return ReplaceOutcome::lineTooLong;
    return ReplaceOutcome::replaced;
}

// Changes the whole text in one step, so that a single undo takes everything back.
std::int32_t EditText::replaceAll(std::wstring_view find, std::wstring_view replacement, bool matchCase)
{
    if (m_readOnly || find.empty())
        return 0;
    std::int32_t count = 0;
    std::int32_t firstLine = -1;
    std::int32_t lastLine = -1;
    std::vector<std::wstring> changedLines;
    for (std::int32_t line = 0; line < lineCount(); ++line) {
        const std::wstring& text = this->line(line);
        std::wstring result;
        std::int32_t matches = 0;
        std::size_t from = 0;
        // Searches the old line, not the result, so replacing "a" by "aa" comes to an end. For
        // "abcab" with "ab" replaced by "x", `from` goes 0, 2, 5 and the result is "xcx".
        for (std::size_t found = findIn(text, find, matchCase, 0); found != std::wstring_view::npos;
             found = findIn(text, find, matchCase, from)) {
            result.append(text, from, found - from).append(replacement);
            from = found + find.size();
            ++matches;
        }
        result.append(text, from);
        // A line that would grow too long stays as it was, and its matches are not counted.
        if (matches == 0 || !fits({{line, 0}, {line, lineLength(line)}}, result))
            result = text;
        else
            count += matches;
        if (result != text) {
            if (firstLine < 0)
                firstLine = line;
            lastLine = line;
        }
        // From the first changed line on, unchanged lines are collected too, because one range has
        // to cover them all.
        if (firstLine >= 0)
            changedLines.push_back(std::move(result));
    }
    if (count == 0)
        return 0;
    changedLines.resize(static_cast<std::size_t>(lastLine - firstLine + 1));
    std::wstring text;
    for (std::size_t index = 0; index < changedLines.size(); ++index)
        text.append(index ? lineEnd : std::wstring_view{}).append(changedLines[index]);
    // Only the lines' own text changes, so their bookmarks stay where they are.
    const std::set<std::int32_t> bookmarks = m_bookmarks;
    if (replace({{firstLine, 0}, {lastLine, lineLength(lastLine)}}, text) != EditResult::done)
        return 0;
    // `replace` has dropped the bookmarks on the range's lines below its first, hence the copy.
    m_bookmarks = bookmarks;
    return count;
}

std::wstring EditText::wordAt(TextPosition caret, std::int32_t& startColumn) const
{
    caret = clamp(caret);
    const std::wstring& text = line(caret.line);
    const auto column = static_cast<std::size_t>(caret.column);
    startColumn = caret.column;
    if (text.empty())
        return {};
    // Runs are measured from the characters on both sides of the caret. The loop conditions keep
    // `column - 1` from being read at column 0, and `column` at the end of the line.
    std::size_t left = column;
    while (left > 0 && samePart(text[left - 1], text[column - 1]))
        --left;
    std::size_t right = column;
    while (right < text.size() && samePart(text[right], text[column]))
        ++right;
    // Only a run of letters and digits counts. In "foo+bar" with the caret at 3, the left run is a
    // word and "+" is not, so "foo" is returned with start 0; between two signs the result is
    // empty and the start stays at the caret.
    const bool leftConnects = left < column && isWordCharacter(text[column - 1]);
    const bool rightConnects = right > column && isWordCharacter(text[column]);
    if (!leftConnects && !rightConnects)
        return {};
    const std::size_t start = leftConnects ? left : column;
    const std::size_t end = rightConnects ? right : column;
    startColumn = static_cast<std::int32_t>(start);
    return text.substr(start, end - start);
}

} // namespace zentyr::ui
