// Measuring, cutting, searching and building strings. Positions in formulas count from 1.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/TextScanning.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zentyr {
namespace {

constexpr std::size_t npos = std::wstring_view::npos;
constexpr std::size_t noLimit = npos;
constexpr std::wstring_view defaultDelimiter = L" ";

/// The optional argument that is 0 to compare exactly and 1 to ignore case.
Status readCompareMode(FLCall& call, int n, Case& letterCase)
{
    const std::optional<std::int32_t> mode = call.has(n) ? call.integerIn(n, 0, 1) : 0;
    letterCase = mode == 1 ? Case::ignore : Case::match;
    return mode ? Status::ok : EvaluatorError::badCompareMode;
}

/// The optional argument that limits how often something is done; -1 is no limit.
Status readLimit(FLCall& call, int n, std::size_t& limit)
{
    const std::optional<std::int32_t> count = call.has(n) ? call.integerFrom(n, -1) : -1;
    limit = count >= 0 ? static_cast<std::size_t>(*count) : noLimit;
    return call.require(count.has_value(), n);
}

/// Finds a pattern in a text, exactly or by way of lower-case copies of both.
class Search
{
public:
    Search(std::wstring_view text, std::wstring_view pattern, Case letterCase) : m_text(text), m_pattern(pattern)
    {
        if (letterCase == Case::ignore) {
            m_text = m_lowerText = toLower(text);
            m_pattern = m_lowerPattern = toLower(pattern);
        }
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    std::size_t firstFrom(std::size_t position) const { return m_text.find(m_pattern, position); }
    std::size_t last() const { return m_text.rfind(m_pattern); }

private:
    std::wstring m_lowerText;
    std::wstring m_lowerPattern;
    std::wstring_view m_text;
    std::wstring_view m_pattern;
};

/// Cuts the text at no more than `limit` delimiters, and hands `take` each piece and whether it is the last. `take`
/// returns a Status.
template <typename Take>
Status forEachPiece(std::wstring_view text, std::wstring_view delimiter, std::size_t limit, Case letterCase, Take take)
{
    const Search search(text, delimiter, letterCase);
    std::size_t start = 0;
    for (std::size_t cuts = 0; cuts < limit && !delimiter.empty(); ++cuts) {
        const std::size_t found = search.firstFrom(start);
        if (found == npos)
            break;
        RETURN_IF_ERROR(take(text.substr(start, found - start), false));
        start = found + delimiter.size();
    }
    return take(text.substr(start), true);
}

Status returnPosition(FLCall& call, std::size_t index)
{
    return call.returnNumber(index == npos ? 0 : static_cast<double>(index + 1));
}

// One string in, one string out

template <std::wstring_view (*cut)(std::wstring_view)>
Status evaluateTrim(FLCall& call)
{
    return call.returnString(cut(call.text(1)));
}

template <void (*change)(std::wstring&)>
Status evaluateInPlace(FLCall& call)
{
    change(call.text(1));
    return call.returnValue(call.argument(1));
}

void makeProper(std::wstring& text)
{
    bool startsWord = true;
    for (wchar_t& character : text) {
        const bool inWord = isLetter(character);
        if (inWord)
            startsWord ? CharUpperBuffW(&character, 1) : CharLowerBuffW(&character, 1);
        startsWord = !inWord;
    }
}

void reverse(std::wstring& text)
{
    std::ranges::reverse(text);
    // The halves of a surrogate pair are one character, and keep their order.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (IS_SURROGATE_PAIR(text[i + 1], text[i])) {
            std::swap(text[i], text[i + 1]);
            ++i;
        }
    }
}

// Pieces

template <std::wstring_view (*cut)(std::wstring_view, std::size_t)>
Status evaluateEnd(FLCall& call)
{
    const std::optional<std::int32_t> length = call.integerFrom(2, 0);
    return length ? call.returnString(cut(call.text(1), *length)) : EvaluatorError::badStringLength;
}

Status evaluateMid(FLCall& call)
{
    const std::optional<std::int32_t> start = call.integerFrom(2, 1);
    if (!start)
        return EvaluatorError::badStartPosition;
    const std::optional<std::int32_t> length = call.has(3) ? call.integerFrom(3, 1) : INT32_MAX;
    return length ? call.returnString(mid(call.text(1), *start - 1, *length)) : EvaluatorError::badStringLength;
}

// Searching

Status evaluateInStr(FLCall& call)
{
    const bool hasStart = call.type(1) != FormulaType::string;
    const std::optional<std::int32_t> start = hasStart ? call.integerFrom(1, 1) : 1;
    if (!start)
        return EvaluatorError::badStartPosition;
    const int first = hasStart ? 2 : 1;
    const std::size_t skipped = *start - 1;
    const std::wstring_view text = mid(call.text(first), skipped);
    const std::wstring_view pattern = call.text(first + 1);
    if (text.empty())
        return call.returnNumber(0);

    // Unlike the other functions, this one takes any number as its compare mode.
    const bool ignoresCase = std::floor(call.numberOr(first + 2, 0) + 0.5) == 1;
    const std::size_t found = ignoresCase && !pattern.empty() ? findNoCase(text, pattern) : text.find(pattern);
    return returnPosition(call, found == npos ? npos : skipped + found);
}

Status evaluateInStrRev(FLCall& call)
{
    std::size_t end = 0;
    Case letterCase{};
    RETURN_IF_ERROR(readLimit(call, 3, end));
    RETURN_IF_ERROR(call.require(end != 0, 3));
    RETURN_IF_ERROR(readCompareMode(call, 4, letterCase));
    if (end != noLimit && end > call.text(1).size())
        return call.returnNumber(0);
    const std::wstring_view text = left(call.text(1), end);
    if (call.text(2).empty())
        return call.returnNumber(static_cast<double>(text.size()));
    return returnPosition(call, Search(text, call.text(2), letterCase).last());
}

Status evaluateStrCmp(FLCall& call)
{
    Case letterCase{};
    RETURN_IF_ERROR(readCompareMode(call, 3, letterCase));
    return call.returnNumber(compareStrings(call.text(1), call.text(2), letterCase));
}

Status evaluateReplace(FLCall& call)
{
    const std::optional<std::int32_t> start = call.has(4) ? call.integerFrom(4, 1) : 1;
    std::size_t limit = 0;
    Case letterCase{};
    RETURN_IF_ERROR(call.require(start.has_value(), 4));
    RETURN_IF_ERROR(readLimit(call, 5, limit));
    RETURN_IF_ERROR(readCompareMode(call, 6, letterCase));

    call.result().setString({});
    std::wstring& result = call.result().text();
    const auto append = [&](std::wstring_view piece, bool isLast) {
        result += piece;
        if (!isLast)
            result += call.text(3);
        return result.size() > maxStringLength ? EvaluatorError::stringTooLong : Status::ok;
    };
    return forEachPiece(mid(call.text(1), *start - 1), call.text(2), limit, letterCase, append);
}

// Arrays of strings

Status evaluateSplit(FLCall& call)
{
    std::size_t limit = 0;
    Case letterCase{};
    RETURN_IF_ERROR(readLimit(call, 3, limit));
    RETURN_IF_ERROR(readCompareMode(call, 4, letterCase));

    call.result().setArray(FormulaType::stringArray);
    if (call.text(1).empty())
        return Status::ok;
    std::vector<FLValue>& pieces = call.result().items();
    const auto add = [&](std::wstring_view piece, bool) {
        pieces.emplace_back().setString(piece);
        return pieces.size() > maxArraySize ? EvaluatorError::badArraySize : Status::ok;
    };
    const std::size_t cuts = std::max<std::size_t>(limit, 1) - 1;
    return forEachPiece(call.text(1), call.has(2) ? call.text(2) : defaultDelimiter, cuts, letterCase, add);
}

Status evaluateJoin(FLCall& call)
{
    const std::vector<FLValue>& items = call.items(1, FormulaType::stringArray);
    call.result().setString({});
    std::wstring& result = call.result().text();
    for (const FLValue& item : items) {
        if (&item != &items.front())
            result += call.has(2) ? call.text(2) : defaultDelimiter;
        result += item.text();
        if (result.size() > maxStringLength)
            return EvaluatorError::stringTooLong;
    }
    return Status::ok;
}

Status evaluateFilter(FLCall& call)
{
    Case letterCase{};
    RETURN_IF_ERROR(readCompareMode(call, 4, letterCase));
    const bool keepsMatches = call.flagOr(3, true);
    std::erase_if(call.items(1, FormulaType::stringArray), [&](const FLValue& item) {
        return (Search(item.text(), call.text(2), letterCase).firstFrom(0) != npos) != keepsMatches;
    });
    return call.returnValue(call.argument(1));
}

// Repeating

Status returnCopies(FLCall& call, std::wstring_view text, std::optional<std::int32_t> count)
{
    if (!count || std::uint64_t{text.size()} * *count > maxStringLength)
        return EvaluatorError::badCopyCount;
    call.result().setString({});
    for (std::int32_t i = 0; i < *count && !text.empty(); ++i)
        call.result().text() += text;
    return Status::ok;
}

// Characters and numbers

Status evaluateVal(FLCall& call)
{
    std::string digits;
    bool isNegative = false;
    for (const wchar_t character : trimBlanks(call.text(1))) {
        if (isDigit(character) || (character == L'.' && digits.find('.') == npos))
            digits += static_cast<char>(character);
        else if (character == L'-' && !isNegative)
            isNegative = true;
        else if (character != L' ')
            break;
    }
    const double magnitude = hundredthsOfDigits(digits);
    return call.returnScaled(isNegative ? -magnitude : magnitude);
}

// In the ANSI code page, the code of a double-byte character has the lead byte as its low byte.
Status evaluateChr(FLCall& call)
{
    const std::optional<std::int32_t> code = call.integerIn(1, 0, UINT16_MAX);
    if (!code)
        return EvaluatorError::numericOverflow;
    std::wstring text(1, static_cast<wchar_t>(*code));
    if (call.id() == FunctionId::chr) {
        const char bytes[] = {static_cast<char>(LOBYTE(*code)), static_cast<char>(HIBYTE(*code))};
        text = toWide({bytes, IsDBCSLeadByte(LOBYTE(*code)) ? sizeof bytes : 1});
    }
    return call.returnString(text.c_str()); // a string ends at a zero
}

Status evaluateAsc(FLCall& call)
{
    const std::string bytes = toMultiByte(left(call.text(1), 1));
    const auto first = static_cast<BYTE>(bytes[0]);
    return call.returnNumber(IsDBCSLeadByte(first) ? MAKEWORD(first, bytes[1]) : first);
}

constexpr FunctionEntry entries[] = {
    {FunctionId::length, [](FLCall& call) { return call.returnNumber(static_cast<double>(call.text(1).size())); }},
    {FunctionId::trimLeft, evaluateTrim<trimLeadingBlanks>},
    {FunctionId::trimRight, evaluateTrim<trimTrailingBlanks>},
    {FunctionId::trim, evaluateTrim<trimBlanks>},
    {FunctionId::upperCase, evaluateInPlace<makeUpper>},
    {FunctionId::lowerCase, evaluateInPlace<makeLower>},
    {FunctionId::properCase, evaluateInPlace<makeProper>},
    {FunctionId::strReverse, evaluateInPlace<reverse>},
    {FunctionId::left, evaluateEnd<left>},
    {FunctionId::right, evaluateEnd<right>},
    {FunctionId::mid, evaluateMid},
    {FunctionId::inStr, evaluateInStr},
    {FunctionId::inStrRev, evaluateInStrRev, L"InStrRev"},
    {FunctionId::strCmp, evaluateStrCmp},
    {FunctionId::replace, evaluateReplace, L"Replace"},
    {FunctionId::split, evaluateSplit, L"Split"},
    {FunctionId::join, evaluateJoin},
    {FunctionId::filter, evaluateFilter},
    {FunctionId::space, [](FLCall& call) { return returnCopies(call, L" ", call.integerFrom(1, 0)); }},
    {FunctionId::replicateString,
     [](FLCall& call) { return returnCopies(call, call.text(1), call.integerFrom(2, 0)); }},
    {FunctionId::val, evaluateVal},
    {FunctionId::chr, evaluateChr},
    {FunctionId::chrW, evaluateChr},
    {FunctionId::asc, evaluateAsc},
    {FunctionId::ascW, [](FLCall& call) { return call.returnNumber(call.text(1)[0]); }},
};

} // namespace

FunctionTable stringFunctions()
{
    return entries;
}

} // namespace zentyr
