#include "support/strings/NumberText.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace zentyr {
namespace {

constexpr int significantDigits = std::numeric_limits<double>::digits10;
constexpr int exactDigits = std::numeric_limits<double>::max_digits10;
constexpr unsigned exponentWidth = 3;
constexpr int defaultPrecision = 6;
constexpr int lowestPlainExponent = -4;
constexpr double hundredth = 0.01;

/// 10^0 to 10^22: every power of ten that a double holds exactly.
constexpr std::array<double, 23> exactPowersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& each : powers) {
        each = power;
        power *= 10;
    }
    return powers;
}();

/// The decimal digits of a finite number, without its sign. Rounding is done here, on the digits, because halves must
/// go away from zero, where the C library takes them to the even digit.
class DecimalDigits
{
public:
    explicit DecimalDigits(double value)
    {
        char text[32] = {};
        const char* end =
            std::to_chars(text, std::end(text), std::fabs(value), std::chars_format::scientific, exactDigits - 1).ptr;
        const char* mark = std::find<const char*>(text, end, 'e');
        std::remove_copy<const char*>(text, mark, std::back_inserter(m_digits), '.');
        m_integerDigits = std::atoi(mark + 1) + 1;
    }

    int exponent() const { return m_integerDigits - 1; }

    /// Leaves exactly `count` digits.
    void roundToDigits(int count)
    {
        zeroAfter(count);
        m_digits.resize(count, L'0');
    }

    /// Leaves at least one digit before the point and exactly `decimals` after it.
    void roundToDecimals(int decimals)
    {
        if (m_integerDigits < 1) {
            m_digits.insert(0, 1 - m_integerDigits, L'0');
            m_integerDigits = 1;
        }
        zeroAfter(m_integerDigits + decimals);
        m_digits.resize(m_integerDigits + decimals, L'0');
    }

    /// Rounds to the first `count` digits and makes zeros of the others. A carry out of the first adds a digit.
    void zeroAfter(std::size_t count)
    {
        if (m_digits.size() <= count)
            return;
        const bool roundsUp = m_digits[count] >= L'5';
        std::fill(m_digits.begin() + count, m_digits.end(), L'0');
        if (!roundsUp)
            return;

        for (; count > 0 && m_digits[count - 1] == L'9'; --count)
            m_digits[count - 1] = L'0';
        if (count > 0) {
            ++m_digits[count - 1];
        } else {
            m_digits.insert(0, 1, L'1');
            ++m_integerDigits;
        }
    }

    std::wstring fixedText() const { return withPointAfter(m_integerDigits); }
    std::wstring mantissaText() const { return withPointAfter(1); }

    std::wstring exponentText() const
    {
        return (exponent() < 0 ? L"e-" : L"e+") + formatInteger(std::abs(exponent()), Padding::zeros, exponentWidth);
    }

private:
    std::wstring withPointAfter(std::size_t count) const
    {
        std::wstring text = m_digits;
        if (count < text.size())
            text.insert(count, 1, L'.');
        return text;
    }

    std::wstring m_digits;
    int m_integerDigits; ///< Zero or less when zeros stand between the point and the first digit.
};

std::wstring nonFiniteText(double value)
{
    return std::isnan(value) ? L"nan" : L"inf";
}

double inWholeUnits(double value, NumberUnit unit)
{
    return unit == NumberUnit::hundredths ? value * hundredth : value;
}

std::wstring withoutTrailingZeros(std::wstring text)
{
    if (text.find(L'.') != std::wstring::npos) {
        text.erase(text.find_last_not_of(L'0') + 1);
        if (text.back() == L'.')
            text.pop_back();
    }
    return text;
}

std::wstring unsignedNumberText(double value, int precision, Notation notation)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);

    DecimalDigits digits(value);
    if (notation == Notation::fixed) {
        digits.roundToDecimals(precision);
        return digits.fixedText();
    }

    precision = std::max(precision, 1);
    digits.roundToDigits(precision);
    if (digits.exponent() < lowestPlainExponent || digits.exponent() >= precision)
        return withoutTrailingZeros(digits.mantissaText()) + digits.exponentText();
    digits.roundToDecimals(precision - 1 - digits.exponent());
    return withoutTrailingZeros(digits.fixedText());
}

} // namespace

std::wstring formatInteger(std::int64_t value, Padding padding, unsigned width)
{
    char digits[24];
    std::wstring text(digits, std::to_chars(digits, std::end(digits), value).ptr);
    if (text.size() < width) {
        const bool zeros = padding == Padding::zeros;
        text.insert(zeros && value < 0 ? 1 : 0, width - text.size(), zeros ? L'0' : L' ');
    }
    return text;
}

std::wstring formatFixed(double value, bool& negative, int decimals, NumberUnit unit)
{
    negative = value < 0;
    if (!std::isfinite(value))
        return nonFiniteText(value);

    DecimalDigits digits(inWholeUnits(value, unit));
    digits.roundToDecimals(std::max(decimals, 0));
    digits.zeroAfter(significantDigits);
    return digits.fixedText();
}

std::wstring formatScientific(double value, bool& negative, int decimals, NumberUnit unit)
{
    negative = value < 0;
    if (!std::isfinite(value))
        return nonFiniteText(value);

    const int count = std::max(decimals, 0) + 1;
    DecimalDigits digits(inWholeUnits(value, unit));
    digits.roundToDigits(count);
    digits.zeroAfter(significantDigits);
    digits.roundToDigits(count); // A carry must not lengthen the mantissa.
    return digits.mantissaText() + digits.exponentText();
}

std::wstring formatNumberText(double value, int precision, Notation notation)
{
    const std::wstring text = unsignedNumberText(value, precision < 0 ? defaultPrecision : precision, notation);
    return value < 0 ? L'-' + text : text;
}

std::wstring formatNumberLocale(double value, int precision, Notation notation)
{
    std::wstring text = formatNumberText(value, precision, notation);
    std::ranges::replace(text, L'.', localeDecimalSeparator());
    return text;
}

wchar_t localeDecimalSeparator()
{
    wchar_t separator[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, static_cast<int>(std::size(separator)));
    return separator[0] ? separator[0] : L'.';
}

double parseNumber(std::wstring_view text, bool& ok, wchar_t decimalSeparator)
{
    text = trimLeft(text);
    const bool negative = text.starts_with(L'-');
    text.remove_prefix(negative ? 1 : 0);

    double value = 0;
    double divisor = 1;
    bool hasDigit = false;
    bool inFraction = false;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (isDigit(text.front())) {
            value = value * 10 + (text.front() - L'0');
            divisor *= inFraction ? 10 : 1;
            hasDigit = true;
        } else if (text.front() == decimalSeparator && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    ok = hasDigit && text.empty() && std::isfinite(value);
    return negative ? -value / divisor : value / divisor;
}

double parseNumberLocale(std::wstring_view text, bool& ok)
{
    return parseNumber(text, ok, localeDecimalSeparator());
}

std::int32_t textToInt(std::wstring_view text)
{
    text = trimLeft(text);
    const bool negative = text.starts_with(L'-');
    text.remove_prefix(negative || text.starts_with(L'+') ? 1 : 0);

    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; !text.empty() && isDigit(text.front()); text.remove_prefix(1))
        magnitude = std::min(magnitude * 10 + (text.front() - L'0'), limit);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

int decimalExponent(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Each power of ten that a double holds exactly is a value of its own, so no text that reads back as a value
    // between two of them lies across either: the power below the value gives the exponent, with no conversion.
    if (value >= 1 && value < exactPowersOfTen.back()) {
        const auto above = std::upper_bound(exactPowersOfTen.begin(), exactPowersOfTen.end(), value);
        return static_cast<int>(above - exactPowersOfTen.begin()) - 1;
    }
    // A logarithm is off by one just below a power of ten; the shortest text that reads back as the value is not.
    char text[32] = {};
    char* end = std::to_chars(text, std::end(text), value, std::chars_format::scientific).ptr;
    return std::atoi(std::find(text, end, 'e') + 1);
}

double roundToSignificant(double value)
{
    if (value == 0 || std::isnan(value))
        return 0;

    // Only the positive powers of ten are exact, so large values are divided where small ones are multiplied.
    const double magnitude = std::fabs(value);
    const int shift = significantDigits - 1 - decimalExponent(magnitude);
    const auto places = static_cast<std::size_t>(std::abs(shift));
    const double scale = places < exactPowersOfTen.size() ? exactPowersOfTen[places] : std::pow(10.0, std::abs(shift));
    const double rounded =
        shift >= 0 ? std::floor(magnitude * scale + 0.5) / scale : std::floor(magnitude / scale + 0.5) * scale;
    return std::isfinite(rounded) ? std::copysign(rounded, value) : value;
}

} // namespace zentyr
