/*
 * Spells a number out in words, such as 12.5 with two decimals as "twelve and 50 / 100". The
 * number is rounded once, into a string of decimal digits, and the words and the fraction are both
 * read from that string, so a carry reaches them alike. The whole part is taken in groups of three
 * digits from the left; the fraction is either spoken digit by digit or set over a power of ten.
 */
#include "companions/ufmanager/NumberWords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zentyr {
namespace {

constexpr std::wstring_view smallNumbers[] = {L"zero",    L"one",     L"two",       L"three",    L"four",
                                              L"five",    L"six",     L"seven",     L"eight",    L"nine",
                                              L"ten",     L"eleven",  L"twelve",    L"thirteen", L"fourteen",
                                              L"fifteen", L"sixteen", L"seventeen", L"eighteen", L"nineteen"};
constexpr std::wstring_view tens[] = {L"",      L"",      L"twenty",  L"thirty", L"forty",
                                      L"fifty", L"sixty", L"seventy", L"eighty", L"ninety"};
// Indexed by the number of three-digit groups that follow. The twelve entries also set the limit
// of 36 whole digits.
constexpr std::wstring_view groupNames[] = {L"",           L"thousand",    L"million",     L"billion",
                                            L"trillion",   L"quadrillion", L"quintillion", L"sextillion",
                                            L"septillion", L"octillion",   L"nonillion",   L"decillion"};

constexpr std::size_t digitsPerGroup = 3;
// More digits would bring out the binary error: to seventeen, 1.005 is 1.0049999999999999 and
// would round down to 1.00.
constexpr int significantDigits = 15;
constexpr int maxDecimals = 10;

/// The digits of the number, without the point, up to the last of `decimals` places and with at least one before them.
/// They are rounded as a decimal number of fifteen digits, so that 1.005 goes up as it looks it should.
std::wstring roundedDigits(double magnitude, int decimals)
{
    std::array<char, 32> buffer{};
    // The end passed is the last element, which stays zero and so terminates the text read below.
    std::to_chars(buffer.data(), &buffer.back(), magnitude, std::chars_format::scientific, significantDigits - 1);
    const std::string_view text = buffer.data(); // d.dddddddddddddde+xx
    const std::size_t exponentMark = text.find('e');
    const int wholeDigits = std::stoi(std::string(text.substr(exponentMark + 1))) + 1;

    // A zero in front takes the carry.
    std::wstring digits(std::max(1 - wholeDigits, 1), L'0');
    // wholeDigits can be negative. For 0.05 with one decimal it is -1, two zeros stand in front
    // and the length is 2; the 5 just beyond rounds "00" up to "01", which is 0.1.
    const std::size_t length = digits.size() + wholeDigits + decimals;
    digits += text.front();
    digits.append(text.begin() + 2, text.begin() + exponentMark);

    // Must be read before the resize cuts the digit off. For large numbers the resize pads with
    // zeros instead.
    bool carries = length < digits.size() && digits[length] >= L'5';
    digits.resize(length, L'0');
    // 9.99 with one decimal goes from "099" to "100"; the leading zero ends the loop at the
    // latest.
    for (auto digit = digits.rbegin(); carries; ++digit) {
        carries = *digit == L'9';
        *digit = carries ? L'0' : *digit + 1;
    }
    return digits;
}

class Words
{
public:
    explicit Words(bool capitalises) : m_capitalises(capitalises) {}

    void addPlain(std::wstring_view word, wchar_t separator = L' ')
    {
        if (!m_text.empty())
            m_text += separator;
        m_text += word;
    }

    void add(std::wstring_view word, wchar_t separator = L' ')
    {
        addPlain(word, separator);
        // The word just added starts here. It must not be empty and must begin with a lower-case
        // ASCII letter.
        if (m_capitalises)
            m_text[m_text.size() - word.size()] += L'A' - L'a';
    }

    /// The digits have no leading zeros.
    void addWholeNumber(std::wstring_view digits)
    {
        if (digits.empty())
            add(smallNumbers[0]);
        // 1000005 splits into "1", "000" and "005": a zero group adds nothing, not even its name,
        // which gives "one million five".
        while (!digits.empty()) {
            const std::size_t groupsAfter = (digits.size() - 1) / digitsPerGroup;
            const std::size_t length = digits.size() - groupsAfter * digitsPerGroup;
            const int group = std::stoi(std::wstring(digits.substr(0, length)));
            addBelowThousand(group);
            if (group > 0 && groupsAfter > 0)
                add(groupNames[groupsAfter]);
            digits.remove_prefix(length);
        }
    }

    const std::wstring& text() const { return m_text; }

private:
    void addBelowThousand(int number)
    {
        if (number >= 100) {
            add(smallNumbers[number / 100]);
            add(L"hundred");
            number %= 100;
        }
        if (number >= std::ssize(smallNumbers)) {
            add(tens[number / 10]);
            if (number % 10 > 0)
                add(smallNumbers[number % 10], L'-');
        } else if (number > 0) {
            add(smallNumbers[number]);
        }
    }

    bool m_capitalises;
    std::wstring m_text;
};

} // namespace

std::optional<std::wstring> numberToWords(double value, int decimals, UFWordsForm form)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > maxDecimals || form < UFWordsForm::cheque ||
        form > UFWordsForm::capitalised)
        return std::nullopt;
    const std::wstring digits = roundedDigits(std::abs(value), decimals);
    const std::size_t point = digits.size() - decimals;
    const std::size_t firstDigit = digits.find_first_not_of(L'0');
    // For 0.05 the first nonzero digit lies behind the point, so this is empty and is spelled
    // "zero". It is a view into `digits`, which must outlive it unchanged.
    const std::wstring_view whole = std::wstring_view(digits).substr(0, point).substr(std::min(firstDigit, point));
    const std::wstring fraction = digits.substr(point);
    // Keeps the index into groupNames in range.
    if (whole.size() > std::size(groupNames) * digitsPerGroup)
        return std::nullopt;

    Words words(form == UFWordsForm::capitalised);
    // -0.004 with two decimals rounds to zeros alone and is not called negative.
    if (value < 0 && firstDigit != std::wstring::npos)
        words.add(L"negative");
    words.addWholeNumber(whole);
    if (decimals > 0 && form == UFWordsForm::spoken) {
        words.add(L"point");
        for (const wchar_t digit : fraction)
            words.add(smallNumbers[digit - L'0']);
    } else if (decimals > 0) {
        // Added plain, so that "and" stays in lower case in the capitalised form.
        words.addPlain(L"and " + fraction + L" / 1" + std::wstring(decimals, L'0'));
    }
    return words.text();
}

} // namespace zentyr
