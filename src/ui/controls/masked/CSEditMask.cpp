/*
 * Keeps the text of an edit control in the shape of a mask and checks a finished text against its
 * value kind and limits. Typing, clearing and pasting change single positions of the laid-out text
 * through the pattern and then write the whole text back. While a mask is in force the caret is
 * shown as a selection of one character, and m_anchor remembers where it stands or which end of a
 * longer selection moves. In the handlers for characters, keys and edit commands, true means that
 * the input is used up and false leaves it to the edit control. Validation stands apart: it leaves
 * the control as it is and returns a message and a position.
 */
#include "ui/controls/masked/CSEditMask.h"

#include "formats/valuetext/DatePictures.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "support/dates/Dates.h"
#include "support/strings/StringTable.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace zentyr::ui {
namespace {

// One table of string ids serves all masked controls, indexed by MaskMessage. Until
// setMessageTable fills it, each id is 0.
MaskMessageTable installedTable{};

/// What the text limit means when 0 is given.
constexpr int unlimitedText = 32767;
/// Values hold numbers in hundredths.
constexpr double hundredths = 100.0;
/// The longest text that a length limit can name.
constexpr double longestText = 4294967295.0;
constexpr std::int64_t secondsPerDay = 86400;
constexpr wchar_t passwordCharacter = L'*';
constexpr wchar_t escapeCharacter = 0x1B;
constexpr wchar_t enterCharacter = L'\r';
constexpr wchar_t tabCharacter = L'\t';
constexpr wchar_t firstPrintable = 0x20;

template <typename... Inserts>
std::wstring entryText(MaskMessage entry, const Inserts&... inserts)
{
    // An id of 0 gives an empty text, so a check can fail without a message to show.
    const unsigned id = installedTable[static_cast<std::size_t>(entry)];
    return id ? formatMessageText(static_cast<StringId>(id), inserts...) : std::wstring();
}

bool keyHeld(int key)
{
    // The high bit of GetKeyState tells that the key was down at the time of the message being
    // handled.
    return (GetKeyState(key) & 0x8000) != 0;
}

std::wstring valueText(ValueType type, const void* bytes)
{
    std::wstring text;
    formatValueAsText(type, bytes, text);
    return text;
}

std::wstring dateTimePictures()
{
    return buildDatePicture(PictureUse::display);
}

} // namespace

void CSEditMask::setMessageTable(const MaskMessageTable& table)
{
    installedTable = table;
}

bool CSEditMask::isPasswordMask(std::wstring_view mask)
{
    // The view need not end in a null, so its length is passed, while -1 lets the literal be
    // measured. TRUE ignores case, so "PASSWORD" matches as well.
    return mask == L"*" ||
           CompareStringOrdinal(mask.data(), static_cast<int>(mask.size()), L"Password", -1, TRUE) == CSTR_EQUAL;
}

void CSEditMask::setValueKind(ValueType type)
{
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8:
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::number: m_valueKind = MaskValueKind::number; break;
    case ValueType::currency: m_valueKind = MaskValueKind::currency; break;
    case ValueType::string:
    case ValueType::transientMemo:
    case ValueType::persistentMemo: m_valueKind = MaskValueKind::text; break;
    case ValueType::date: m_valueKind = MaskValueKind::date; break;
    case ValueType::time: m_valueKind = MaskValueKind::time; break;
    case ValueType::dateTime: m_valueKind = MaskValueKind::dateTime; break;
    // Other types are not checked: validate accepts whatever text they have.
    default: m_valueKind = MaskValueKind::none; break;
    }
}

void CSEditMask::setMask(std::wstring_view mask)
{
    // A password mask has no pattern. It empties the control and is remembered by m_passwordMode
    // alone, not in m_mask.
    if (isPasswordMask(mask)) {
        setPasswordStyle(true, passwordCharacter);
        m_passwordMode = true;
        setWindowText(std::wstring());
        m_mask.clear();
        m_pattern = EditMaskPattern();
        return;
    }
    setPasswordStyle(false, 0);
    m_passwordMode = false;
    m_laidOutMode = true;

    // Read before the text changes, because setting the text of an edit control resets its
    // selection.
    int selectionStart = 0, selectionEnd = 0;
    if (hasWindow())
        getSelection(selectionStart, selectionEnd);
    // The old text has to be stripped by the old pattern and the old prompt, before the lines
    // below replace both.
    const std::wstring stripped = m_pattern.stripMask(windowText(), m_prompt);
    m_mask = mask;
    m_pattern = EditMaskPattern(mask);
    m_prompt = L'_';
    showText(m_pattern.empty() ? stripped : m_pattern.formatWithMask(stripped, m_prompt));

    // The limit is lifted first. With a pattern it then becomes the length of the text just laid
    // out; without one it stays at 32767.
    setTextLimit(0);
    if (!m_pattern.empty())
        setTextLimit(length());
    if (hasFocus())
        placeCaret(selectionStart);
}

void CSEditMask::setTextLimit(int limit)
{
    m_textLimit = limit == 0 ? unlimitedText : limit;
    setControlTextLimit(m_textLimit);
}

std::wstring CSEditMask::getText() const
{
    if (!maskInForce())
        return windowText();
    // The text is stripped of the mask and laid out again with a space as the filler, so the
    // caller gets spaces where the control shows prompts.
    return m_pattern.formatWithMask(m_pattern.stripMask(windowText(), m_prompt), L' ');
}

void CSEditMask::setText(std::wstring_view text)
{
    if (!maskInForce()) {
        setWindowText(std::wstring(text));
        return;
    }
    showText(text.empty() ? m_pattern.formatWithMask(L"", m_prompt) : m_pattern.layOut(text, m_prompt));
}

void CSEditMask::showText(const std::wstring& text)
{
    // A text that is already shown is not set again, which leaves the selection as it is.
    if (windowText() == text)
        return;
    setWindowText(text);
    if (hasFocus())
        placeCaret(m_anchor);
}

// Selects the character at the position as the caret cell, or puts a plain caret behind the last
// character. In a text of 10 characters, 3 selects from 3 to 4, and 10 gives an empty selection at
// 10. A negative position counts as 0.
void CSEditMask::placeCaret(int position)
{
    position = std::max(position, 0);
    if (position >= length())
        setSelection(length(), length());
    else
        setSelection(position, position + 1);
    m_anchor = position;
}

// Typing.

bool CSEditMask::onCharacter(wchar_t character)
{
    if (!maskInForce() || character == 0)
        return false;
    // onKeyDown has already moved the focus for Tab, so its character is only swallowed.
    if (character == tabCharacter)
        return true;
    if (character == escapeCharacter) {
        if (isModified()) {
            // Takes the edit back. The flag is cleared after the text is set, so that the restored
            // text counts as unmodified.
            setText(savedText);
            setModified(false);
        }
        return true;
    }
    // Tested after Escape and before Enter: a control that cannot be edited swallows Enter too,
    // while an editable one leaves it to the edit control.
    if (!isEditable())
        return true;
    if (character == enterCharacter)
        return false;
    // Backspace is the key press's, and the other control characters are shortcuts that the key press handled.
    if (character < firstPrintable)
        return true;

    int start = 0, end = 0;
    getSelection(start, end);
    // A selection of one character is the caret cell and is simply overwritten. A longer one is
    // cleared first, and typing goes on at the first editable position from its start.
    if (end - start > 1) {
        clearSelection();
        start = static_cast<int>(m_pattern.nextEditable(static_cast<std::size_t>(start)));
        placeCaret(start);
    }
    const auto position = static_cast<std::size_t>(start);
    // No element means that the caret stands behind the last position of the pattern.
    if (!m_pattern.element(position)) {
        beep();
        return true;
    }
    if (const std::optional<wchar_t> accepted = m_pattern.acceptTyped(position, character)) {
        std::wstring text = windowText();
        // The window text can be shorter than the pattern; laying it out makes sure that the
        // position written below exists.
        if (text.size() < m_pattern.displayLength())
            text = m_pattern.layOut(text, m_prompt);
        // Stores what acceptTyped returned, which need not be the character typed. It replaces the
        // character there, so the text keeps its length.
        text[position] = *accepted;
        setWindowText(text);
        setModified(true);
        placeCaret(static_cast<int>(m_pattern.nextEditable(position + 1)));
        return true;
    }
    // A separator typed on a placeholder before it jumps over the separator.
    if (!m_pattern.isLiteral(position)) {
        // Only the nearest literal ahead is compared. With a slash at positions 2 and 5 and the
        // caret at 1, a slash that position 1 refuses moves the caret to the first editable
        // position from 3 on, and a refused hyphen beeps.
        std::size_t literal = position + 1;
        while (literal < m_pattern.displayLength() && !m_pattern.isLiteral(literal))
            ++literal;
        if (literal < m_pattern.displayLength() && m_pattern.element(literal)->literal == character) {
            placeCaret(static_cast<int>(m_pattern.nextEditable(literal + 1)));
            return true;
        }
    }
    beep();
    return true;
}

void CSEditMask::clearSelection()
{
    if (!isEditable())
        return;
    int start = 0, end = 0;
    getSelection(start, end);
    // With an empty selection the character after the caret is cleared. At the end of the text the
    // range stays empty and nothing is cleared.
    if (end == start)
        end = std::min(start + 1, length());
    std::wstring text = m_pattern.layOut(windowText(), m_prompt);
    for (int position = start; position < end; ++position)
        text[static_cast<std::size_t>(position)] =
            m_pattern.clearedCharacter(static_cast<std::size_t>(position), m_prompt);
    // Clearing positions that are already blank leaves the text the same and does not count as an
    // edit.
    if (text != windowText()) {
        setWindowText(text);
        setModified(true);
    }
    // After a single cell the search for the caret goes back from the cell's end, after a longer
    // range forward from its start. For a range from 2 to 6 it starts at 2.
    const auto from = static_cast<std::size_t>(end - start <= 1 ? end : start);
    placeCaret(static_cast<int>(end - start <= 1 ? m_pattern.previousEditable(from) : m_pattern.nextEditable(from)));
}

void CSEditMask::cut()
{
    // The copy comes first because clearing wipes what is to be copied. In a control that cannot
    // be edited, clearSelection returns at once and only the copy is made.
    copySelection();
    clearSelection();
}

void CSEditMask::paste()
{
    if (!isEditable())
        return;
    const std::optional<std::wstring> clipboard = clipboardText();
    if (!clipboard || clipboard->empty())
        return;
    int start = 0, end = 0;
    getSelection(start, end);
    // Works on a laid-out copy, so that each position of the pattern can be written by index and
    // the window is set once at the end.
    std::wstring text = m_pattern.layOut(windowText(), m_prompt);
    for (int position = start; position < end; ++position)
        text[static_cast<std::size_t>(position)] =
            m_pattern.clearedCharacter(static_cast<std::size_t>(position), m_prompt);

    auto position = static_cast<std::size_t>(start);
    std::size_t next = 0;
    // Walks the pattern and the clipboard side by side until either ends; what is left of the
    // clipboard is dropped. With a slash at position 2 and digits accepted around it, both "12/31"
    // and "1231" pasted at 0 give 12/31: in the second the slash is written without using up the
    // 3.
    while (position < m_pattern.displayLength() && next < clipboard->size()) {
        const wchar_t pasted = (*clipboard)[next];
        if (m_pattern.isLiteral(position)) {
            text[position] = m_pattern.element(position)->literal;
            // A clipboard character other than the literal moves on to the next position.
            if (pasted == text[position])
                ++next;
        } else {
            const std::optional<wchar_t> accepted = m_pattern.acceptTyped(position, pasted);
            // A refused character still uses up its position, which then shows the prompt.
            text[position] = accepted ? *accepted : m_prompt;
            ++next;
        }
        ++position;
    }
    if (text != windowText()) {
        setWindowText(text);
        setModified(true);
    }
    placeCaret(static_cast<int>(m_pattern.nextEditable(position)));
}

bool CSEditMask::onEditCommand(UINT message)
{
    if (!maskInForce())
        return false;
    // These commands can arrive without a key press, for example from the edit control's context
    // menu, and have to go through the pattern just as the keys do.
    switch (message) {
    case WM_CUT: cut(); break;
    case WM_PASTE: paste(); break;
    case WM_CLEAR: clearSelection(); break;
    default: return false;
    }
    restoreCaretCell();
    return true;
}

// Keys.

bool CSEditMask::onKeyDown(UINT key)
{
    // Keys pressed with Alt are left to the edit control.
    if (!maskInForce() || keyHeld(VK_MENU))
        return false;
    const bool shift = keyHeld(VK_SHIFT);
    const bool control = keyHeld(VK_CONTROL);
    int start = 0, end = 0;
    getSelection(start, end);
    bool handled = true;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        // Ctrl with an arrow is the edit control's own word movement; onKeyUp turns the caret back
        // into a cell afterwards.
        if (control)
            return false;
        handled = onArrow(key, shift);
        break;
    // Up and Down are used up without moving the caret.
    case VK_UP:
    case VK_DOWN: break;
    case VK_HOME:
        if (!shift) {
            placeCaret(0);
        } else {
            // m_anchor marks the end that moves, and the character at the other end must stay
            // selected. From 2 to 6 with m_anchor at 6, the fixed character is 2 and the new
            // selection is 0 to 3; with m_anchor at 2 it is 0 to 6. A caret cell from 4 to 5 gives
            // 0 to 5.
            const bool caretCell = end - start == 1;
            setSelection(0, !caretCell && start != m_anchor ? start + 1 : end);
            m_anchor = 0;
        }
        break;
    case VK_END:
        if (!shift) {
            placeCaret(length());
        } else {
            // The mirror image of Home: from 2 to 6 with m_anchor at 2, the fixed character is 5
            // and the selection runs from 5 to the end; with m_anchor at 6 it runs from 2.
            const bool caretCell = end - start == 1;
            setSelection(!caretCell && end != m_anchor ? end - 1 : start, length());
            m_anchor = length() - 1;
        }
        break;
    case VK_DELETE:
        if (shift)
            cut();
        else
            clearSelection();
        break;
    case VK_BACK:
        if (!isEditable())
            break;
        if (end - start <= 1) {
            // Backspace steps back over literals to the previous editable position and clears
            // that. When there is none before the caret, nothing happens.
            const auto previous = static_cast<int>(m_pattern.previousEditable(static_cast<std::size_t>(start)));
            if (previous < start) {
                setSelection(previous, previous + 1);
                clearSelection();
                // clearSelection chooses a caret position of its own, so the caret is put on the
                // cleared cell again.
                placeCaret(previous);
            }
        } else {
            clearSelection();
        }
        break;
    case VK_INSERT:
        if (control)
            copySelection();
        else if (shift)
            paste();
        else
            return false;
        break;
    case VK_TAB: moveFocus(shift); break;
    case 'C':
    case 'X':
    case 'V':
    // Ctrl+Z is used up without effect. Without Ctrl these keys are ordinary letters and reach
    // onCharacter.
    case 'Z':
        if (!control)
            return false;
        if (key == 'C')
            copySelection();
        else if (key == 'X')
            cut();
        else if (key == 'V')
            paste();
        break;
    default: return false;
    }
    // Runs even when onArrow returned false, and so before the edit control handles that key.
    restoreCaretCell();
    return handled;
}

bool CSEditMask::onArrow(UINT key, bool shift)
{
    int start = 0, end = 0;
    getSelection(start, end);
    if (!shift) {
        // A longer selection collapses at m_anchor, whichever of the two arrows was pressed.
        if (end - start > 1)
            placeCaret(end == m_anchor ? m_anchor + 1 : m_anchor);
        else if (key == VK_LEFT)
            placeCaret(static_cast<int>(m_pattern.previousEditable(static_cast<std::size_t>(start))));
        else if (end > start)
            placeCaret(static_cast<int>(m_pattern.nextEditable(static_cast<std::size_t>(start + 1))));
        return true;
    }
    // With Shift the control extends the selection itself, from the anchor kept here.
    if (key == VK_RIGHT) {
        // Keeps m_anchor in step with what the edit control is about to do. From a caret cell at 3
        // to 4 with m_anchor at 3, the two steps bring it to 5, and the control then extends the
        // selection to 3 to 5. Each further press adds one.
        ++m_anchor;
        if (end - start == 1) {
            setSelection(start, end);
            ++m_anchor;
        }
    } else {
        --m_anchor;
        if (end - start == 2 && start < m_anchor) {
            setSelection(start + 1, start + 1);
            --m_anchor;
        }
    }
    m_anchor = std::clamp(m_anchor, 0, length());
    // The key has to reach the edit control, which does the extending.
    return false;
}

bool CSEditMask::onKeyUp(UINT key)
{
    if (!maskInForce())
        return false;
    if ((key == VK_LEFT || key == VK_RIGHT) && keyHeld(VK_CONTROL)) {
        restoreCaretCell();
        return true;
    }
    return false;
}

void CSEditMask::restoreCaretCell()
{
    int start = 0, end = 0;
    getSelection(start, end);
    // Without the focus the selection is left alone, and one that is not empty is already a cell
    // or a range.
    if (start == end && hasFocus())
        placeCaret(start);
}

void CSEditMask::onLeftButtonUp(int x)
{
    if (!maskInForce())
        return;
    int start = 0, end = 0;
    getSelection(start, end);
    // The end where the button was released is the one that later moves: the right end after a
    // drag to the right, otherwise the start.
    m_anchor = end > start && x > m_mouseDownX ? end : start;
    if (start == end)
        placeCaret(start);
}

LRESULT CSEditMask::dialogCode(LRESULT defaultCode) const
{
    // A dialog asks for this code to learn which keys the control wants. Arrows and characters are
    // claimed in addition only while the text holds an edit.
    if (maskInForce() && isModified())
        return defaultCode | DLGC_WANTARROWS | DLGC_WANTCHARS;
    return defaultCode;
}

// Checking a finished text.

bool CSEditMask::validate(std::wstring_view text, std::size_t& position, std::wstring& message) const
{
    // Cleared first, so that a check which fails without naming a position points at the start of
    // the text.
    position = 0;
    message.clear();
    switch (m_valueKind) {
    case MaskValueKind::number:
    case MaskValueKind::currency: return validateNumber(text, position, message);
    case MaskValueKind::text: return validateText(text, position, message);
    case MaskValueKind::date:
    case MaskValueKind::time:
    case MaskValueKind::dateTime: return validateDateOrTime(text, message);
    case MaskValueKind::none: return true;
    }
    return true;
}

bool CSEditMask::validateNumber(std::wstring_view text, std::size_t& position, std::wstring& message) const
{
    if (text.empty()) {
        message = entryText(MaskMessage::required);
        return false;
    }
    const ValueType type = m_valueKind == MaskValueKind::currency ? ValueType::currency : ValueType::number;
    bool valid = false;
    const ValueBytes value = convertTextToValue(type, 0, text, &valid, NumberSymbols::defaultFormat);
    if (!valid || value.isNull()) {
        // The conversion only tells that the text is no number. A second pass finds where it goes
        // wrong, held within the text's length, or 0 when it finds no place.
        const CleanNumber clean = cleanNumberText(text, type, NumberSymbols::defaultFormat);
        position = clean.errorPosition == std::wstring::npos ? 0 : std::min(clean.errorPosition, text.size());
        message = entryText(MaskMessage::digit);
        return false;
    }
    // The limits are in whole units and the value in hundredths: 12.50 is held as 1250 and
    // compared as 12.5. For the message the limits go the other way, so a minimum of 5 is
    // formatted from 500. Both limits are themselves allowed.
    const double number = *static_cast<const double*>(value.get()) / hundredths;
    if (limitsOn && (number < minimum || number > maximum)) {
        const double low = minimum * hundredths, high = maximum * hundredths;
        message = entryText(MaskMessage::numberOutOfRange, valueText(ValueType::number, &low),
                            valueText(ValueType::number, &high));
        return false;
    }
    return true;
}

bool CSEditMask::validateText(std::wstring_view text, std::size_t& position, std::wstring& message) const
{
    // For text the limits are lengths: a minimum below zero counts as 0, and the maximum is capped
    // so that it fits the whole numbers below.
    const double shortest = std::max(minimum, 0.0);
    const double longest = std::min(maximum, longestText);
    if (!m_pattern.empty() && !m_passwordMode) {
        // The pattern is checked before the length limits, and a text too long for it is refused
        // first. The position is then that of the first surplus character.
        if (text.size() > m_pattern.displayLength()) {
            position = m_pattern.displayLength();
            message = entryText(MaskMessage::tooLong, static_cast<std::int64_t>(m_pattern.displayLength()));
            return false;
        }
        if (const std::optional<MaskFailure> failure = m_pattern.check(text, m_prompt, limitsOn)) {
            position = failure->position;
            message = entryText(failure->message);
            return false;
        }
    }
    // Two zeros mean that no length limit is set. With 3 and 8, texts of 3 to 8 characters pass.
    if (limitsOn && (shortest != 0.0 || longest != 0.0)) {
        const auto least = static_cast<std::int64_t>(shortest);
        const auto most = static_cast<std::int64_t>(longest);
        const auto count = static_cast<std::int64_t>(text.size());
        if (count < least) {
            message = entryText(MaskMessage::tooShort, least);
            return false;
        }
        if (count > most) {
            message = entryText(MaskMessage::tooLong, most);
            return false;
        }
    }
    return true;
}

bool CSEditMask::validateDateOrTime(std::wstring_view text, std::wstring& message) const
{
    struct KindRow
    {
        ValueType type;
        MaskMessage notValue;
        MaskMessage outOfRange;
    };
    // Picks the type to convert to and its two messages together, so the steps below serve all
    // three kinds.
    const KindRow row = m_valueKind == MaskValueKind::date
                            ? KindRow{ValueType::date, MaskMessage::notDate, MaskMessage::dateOutOfRange}
                        : m_valueKind == MaskValueKind::time
                            ? KindRow{ValueType::time, MaskMessage::notTime, MaskMessage::timeOutOfRange}
                            : KindRow{ValueType::dateTime, MaskMessage::notDateTime, MaskMessage::dateTimeOutOfRange};
    if (text.empty()) {
        message = entryText(MaskMessage::required);
        return false;
    }
    bool valid = false;
    const ValueBytes value = textToValueChecked(row.type, text, valid);
    if (!valid || value.isNull()) {
        // The message shows the expected form: the date picture, the time picture, or both for a
        // date with a time.
        const std::wstring datePicture = dateTimePictures();
        const std::wstring timePicture = buildTimePicture(PictureUse::display);
        if (row.type == ValueType::date)
            message = entryText(row.notValue, datePicture);
        else if (row.type == ValueType::time)
            message = entryText(row.notValue, timePicture);
        else
            message = entryText(row.notValue, datePicture, timePicture);
        return false;
    }
    if (!limitsOn)
        return true;

    // The three kinds are brought to one 64-bit number each, so that a single comparison at the
    // end serves them all.
    std::int64_t at = 0, low = -1, high = -1;
    std::wstring lowText, highText;
    if (row.type == ValueType::date) {
        at = *static_cast<const std::int32_t*>(value.get());
        low = minimumDate, high = maximumDate;
        lowText = valueText(row.type, &minimumDate), highText = valueText(row.type, &maximumDate);
    } else if (row.type == ValueType::time) {
        at = *static_cast<const std::int32_t*>(value.get());
        low = minimumTime, high = maximumTime;
        lowText = valueText(row.type, &minimumTime), highText = valueText(row.type, &maximumTime);
    } else {
        const auto* dateTime = static_cast<const DateTime*>(value.get());
        // Day and second become one count of seconds: day 2 and second 30 give 172830, and split
        // turns that back into 2 and 30 for the message.
        at = dateTime->day * secondsPerDay + dateTime->second;
        low = minimumDateTime, high = maximumDateTime;
        const auto split = [](std::int64_t both) {
            return DateTime{static_cast<DayNumber>(both / secondsPerDay),
                            static_cast<SecondOfDay>(both % secondsPerDay)};
        };
        const DateTime first = split(minimumDateTime), last = split(maximumDateTime);
        lowText = valueText(row.type, &first), highText = valueText(row.type, &last);
    }
    // A negative limit leaves its side open, and a value equal to a limit passes.
    if ((low >= 0 && at < low) || (high >= 0 && at > high)) {
        message = entryText(row.outOfRange, lowText, highText);
        return false;
    }
    return true;
}

} // namespace zentyr::ui
