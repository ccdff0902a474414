#include "ui/controls/masked/EditMaskPattern.h"

#include <windows.h>

#include <cwctype>

namespace zentyr::ui {
namespace {

constexpr wchar_t literalEscape = L'\\';
constexpr wchar_t upperSwitch = L'>';
constexpr wchar_t lowerSwitch = L'<';

struct PlaceholderRow
{
    wchar_t maskCharacter;
    MaskPlaceholder placeholder;
    MaskMessage failure;
};

constexpr PlaceholderRow placeholderRows[] = {
    {L'0', MaskPlaceholder::requiredDigit, MaskMessage::digit},
    {L'9', MaskPlaceholder::optionalDigit, MaskMessage::digitOrSpace},
    {L'#', MaskPlaceholder::optionalSigned, MaskMessage::digitSpaceOrSign},
    {L'L', MaskPlaceholder::requiredLetter, MaskMessage::letter},
    {L'?', MaskPlaceholder::optionalLetter, MaskMessage::letter},
    {L'A', MaskPlaceholder::requiredAlnum, MaskMessage::letterOrDigit},
    {L'a', MaskPlaceholder::optionalAlnum, MaskMessage::letterOrDigit},
    {L'&', MaskPlaceholder::requiredAny, MaskMessage::required},
    {L'C', MaskPlaceholder::optionalAny, MaskMessage::required},
};

const PlaceholderRow* rowOf(MaskPlaceholder placeholder)
{
    for (const PlaceholderRow& row : placeholderRows)
        if (row.placeholder == placeholder)
            return &row;
    return nullptr;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool isLetter(wchar_t c)
{
    return IsCharAlphaW(c) != FALSE;
}
bool isSign(wchar_t c)
{
    return c == L'+' || c == L'-';
}
bool isWhite(wchar_t c)
{
    return std::iswspace(c) != 0;
}

wchar_t convertCase(wchar_t c, MaskCase letterCase)
{
    if (!isLetter(c) || letterCase == MaskCase::any)
        return c;
    // CharUpperW and CharLowerW take a single character in the low word of the pointer.
    const auto single = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c));
    const LPWSTR converted = letterCase == MaskCase::upper ? CharUpperW(single) : CharLowerW(single);
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(converted));
}

bool inRequiredCase(wchar_t c, MaskCase letterCase)
{
    if (!isLetter(c) || letterCase == MaskCase::any)
        return true;
    return letterCase == MaskCase::upper ? IsCharUpperW(c) != FALSE : IsCharLowerW(c) != FALSE;
}

/// Whether a typed character (already case converted) is one the placeholder takes.
bool acceptsTyped(MaskPlaceholder placeholder, wchar_t c)
{
    switch (placeholder) {
    case MaskPlaceholder::requiredDigit: return isDigit(c);
    case MaskPlaceholder::optionalDigit: return isDigit(c) || c == L' ';
    case MaskPlaceholder::optionalSigned: return isDigit(c) || c == L' ' || isSign(c);
    case MaskPlaceholder::requiredLetter:
    case MaskPlaceholder::optionalLetter: return isLetter(c);
    case MaskPlaceholder::requiredAlnum:
    case MaskPlaceholder::optionalAlnum: return isLetter(c) || isDigit(c);
    case MaskPlaceholder::requiredAny:
    case MaskPlaceholder::optionalAny: return true;
    case MaskPlaceholder::literal: return false;
    }
    return false;
}

/// Whether a character of a finished text may stand on the placeholder.
bool passesCheck(const MaskElement& element, wchar_t c, wchar_t prompt, bool strict)
{
    const bool blank = isWhite(c) || c == prompt;
    const bool cased = inRequiredCase(c, element.letterCase);
    switch (element.placeholder) {
    case MaskPlaceholder::requiredDigit: return isDigit(c) || (!strict && blank);
    case MaskPlaceholder::optionalDigit: return isDigit(c) || blank;
    case MaskPlaceholder::optionalSigned: return isDigit(c) || blank || isSign(c);
    case MaskPlaceholder::requiredLetter: return (isLetter(c) && cased) || (!strict && blank);
    case MaskPlaceholder::optionalLetter: return (isLetter(c) && cased) || blank;
    case MaskPlaceholder::requiredAlnum: return (isLetter(c) && cased) || isDigit(c) || (!strict && blank);
    case MaskPlaceholder::optionalAlnum: return (isLetter(c) && cased) || isDigit(c) || blank;
    case MaskPlaceholder::requiredAny: return (c != prompt && cased) || isWhite(c) || (!strict && c == prompt);
    case MaskPlaceholder::optionalAny: return cased;
    case MaskPlaceholder::literal: return c == element.literal;
    }
    return false;
}

} // namespace

EditMaskPattern::EditMaskPattern(std::wstring_view mask)
{
    MaskCase letterCase = MaskCase::any;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const wchar_t c = mask[i];
        if (c == upperSwitch || c == lowerSwitch) {
            letterCase = c == upperSwitch ? MaskCase::upper : MaskCase::lower;
            continue;
        }
        if (c == literalEscape) {
            // A backslash at the very end has nothing to make literal.
            if (++i < mask.size())
                m_elements.push_back({MaskPlaceholder::literal, mask[i], letterCase});
            continue;
        }
        MaskElement element{MaskPlaceholder::literal, c, letterCase};
        for (const PlaceholderRow& row : placeholderRows)
            if (row.maskCharacter == c)
                element = {row.placeholder, 0, letterCase};
        m_elements.push_back(element);
    }
}

const MaskElement* EditMaskPattern::element(std::size_t position) const
{
    return position < m_elements.size() ? &m_elements[position] : nullptr;
}

bool EditMaskPattern::isLiteral(std::size_t position) const
{
    const MaskElement* at = element(position);
    return at && at->placeholder == MaskPlaceholder::literal;
}

std::size_t EditMaskPattern::nextEditable(std::size_t position) const
{
    while (position < displayLength() && isLiteral(position))
        ++position;
    return std::min(position, displayLength());
}

std::size_t EditMaskPattern::previousEditable(std::size_t position) const
{
    for (std::size_t at = std::min(position, displayLength()); at > 0; --at)
        if (!isLiteral(at - 1))
            return at - 1;
    return nextEditable(0);
}

std::optional<wchar_t> EditMaskPattern::acceptTyped(std::size_t position, wchar_t typed) const
{
    const MaskElement* at = element(position);
    if (!at)
        return std::nullopt;
    if (at->placeholder == MaskPlaceholder::literal)
        return typed == at->literal ? std::optional<wchar_t>(typed) : std::nullopt;
    const wchar_t converted = convertCase(typed, at->letterCase);
    return acceptsTyped(at->placeholder, converted) ? std::optional<wchar_t>(converted) : std::nullopt;
}

std::wstring EditMaskPattern::formatWithMask(std::wstring_view raw, wchar_t fill) const
{
    std::wstring output(raw);
    std::size_t position = 0;
    for (const MaskElement& each : m_elements) {
        if (each.placeholder == MaskPlaceholder::literal)
            output.insert(std::min(position, output.size()), 1, each.literal);
        else if (output.size() <= position)
            output.push_back(fill);
        ++position;
    }
    if (output.size() > displayLength())
        output.resize(displayLength());
    return output;
}

std::wstring EditMaskPattern::stripMask(std::wstring_view displayed, wchar_t prompt) const
{
    std::wstring output(displayed);
    std::size_t position = 0;
    for (const MaskElement& each : m_elements) {
        if (each.placeholder != MaskPlaceholder::literal)
            ++position;
        else if (position < output.size())
            output.erase(position, 1);
    }
    if (prompt != L' ')
        for (wchar_t& c : output)
            if (c == prompt)
                c = L' ';
    while (!output.empty() && isWhite(output.back()))
        output.pop_back();
    return output;
}

std::wstring EditMaskPattern::layOut(std::wstring_view text, wchar_t prompt) const
{
    std::wstring output(text);
    if (output.size() < displayLength())
        output.resize(displayLength(), L' ');
    for (std::size_t position = 0; position < displayLength(); ++position) {
        if (isLiteral(position))
            output[position] = m_elements[position].literal;
        else if (output[position] == L' ')
            output[position] = prompt;
    }
    output.resize(displayLength());
    return output;
}

wchar_t EditMaskPattern::clearedCharacter(std::size_t position, wchar_t prompt) const
{
    return isLiteral(position) ? m_elements[position].literal : prompt;
}

std::optional<MaskFailure> EditMaskPattern::check(std::wstring_view text, wchar_t prompt, bool strict) const
{
    std::wstring padded(text);
    if (padded.size() < displayLength())
        padded.resize(displayLength(), L' ');
    for (std::size_t position = 0; position < displayLength(); ++position) {
        const MaskElement& each = m_elements[position];
        if (passesCheck(each, padded[position], prompt, strict))
            continue;
        const PlaceholderRow* row = rowOf(each.placeholder);
        return MaskFailure{row ? row->failure : MaskMessage::literalMismatch, position};
    }
    if (padded.size() > displayLength())
        return MaskFailure{MaskMessage::longerThanMask, displayLength()};
    return std::nullopt;
}

} // namespace zentyr::ui
