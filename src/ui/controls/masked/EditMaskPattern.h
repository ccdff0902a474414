// An edit mask as a row of display positions: what each position accepts when typed, how a finished text is checked
// against it, and how raw text is laid into it and taken out again. It knows no window; the masked controls and the
// validator of the parameter dialogs use it through CSEditMask.
//
//     EditMaskPattern mask(L"##/##/####");
//     mask.displayLength();                 // 10
//     mask.formatWithMask(L"12", L'_');     // "12/__/____"
//     mask.stripMask(L"12/__/____", L'_');  // "12"
//
// A mask character is one element; "\" makes the next character a literal; ">" and "<" switch the letter case of the
// elements after them and take no position.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

enum class MaskPlaceholder : unsigned char {
    literal,
    requiredDigit,  ///< "0"
    optionalDigit,  ///< "9"
    optionalSigned, ///< "#"
    requiredLetter, ///< "L"
    optionalLetter, ///< "?"
    requiredAlnum,  ///< "A"
    optionalAlnum,  ///< "a"
    requiredAny,    ///< "&"
    optionalAny,    ///< "C"
};

enum class MaskCase : unsigned char { any, upper, lower };

/// The entries of the message table that the engine reads.
enum class MaskMessage : int {
    required = 1,
    numberOutOfRange = 3,
    tooShort = 4,
    tooLong = 5,
    digit = 6,
    digitOrSpace = 7,
    digitSpaceOrSign = 8,
    letter = 9,
    letterOrDigit = 10,
    dateOutOfRange = 11,
    timeOutOfRange = 12,
    dateTimeOutOfRange = 13,
    notDate = 14,
    notTime = 15,
    notDateTime = 16,
    longerThanMask = 17,
    literalMismatch = 18,
};

struct MaskElement
{
    MaskPlaceholder placeholder = MaskPlaceholder::literal;
    wchar_t literal = 0; ///< for a literal position
    MaskCase letterCase = MaskCase::any;
};

/// Where a finished text first breaks the mask.
struct MaskFailure
{
    MaskMessage message;
    std::size_t position;
};

class EditMaskPattern
{
public:
    EditMaskPattern() = default;
    explicit EditMaskPattern(std::wstring_view mask);

    bool empty() const { return m_elements.empty(); }
    std::size_t displayLength() const { return m_elements.size(); }
    /// Null at or beyond the display length.
    const MaskElement* element(std::size_t position) const;
    bool isLiteral(std::size_t position) const;

    /// The first position at or after `position` that is not a literal, else the display length.
    std::size_t nextEditable(std::size_t position) const;
    /// The last position before `position` that is not a literal; without one, the first editable position.
    std::size_t previousEditable(std::size_t position) const;

    /// The typed character as the position takes it (case converted), or none when it refuses it. A literal position
    /// takes only its own character.
    std::optional<wchar_t> acceptTyped(std::size_t position, wchar_t typed) const;

    /// Raw text laid into the positions: literals inserted, unfilled placeholders `fill`, cut to the display length.
    std::wstring formatWithMask(std::wstring_view raw, wchar_t fill) const;
    /// The literals taken out of a displayed text, prompts as spaces, trailing white space removed.
    std::wstring stripMask(std::wstring_view displayed, wchar_t prompt) const;
    /// A text given in display positions: padded, literals written over, spaces in placeholders become the prompt.
    std::wstring layOut(std::wstring_view text, wchar_t prompt) const;
    /// What a cleared position shows: its literal, or the prompt.
    wchar_t clearedCharacter(std::size_t position, wchar_t prompt) const;

    /// The first character of a finished text that breaks the mask; `strict` while the limits are on, when required
    /// placeholders must be filled.
    std::optional<MaskFailure> check(std::wstring_view text, wchar_t prompt, bool strict) const;

private:
    std::vector<MaskElement> m_elements;
};

} // namespace zentyr::ui
