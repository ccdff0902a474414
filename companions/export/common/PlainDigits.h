// The digits of the plain form of numbers, as the record formats write them: whole numbers, and amounts in hundredths
// written in full with a point. Inline, so that a module's row that knows a column's type once a job writes its values
// without a call; a number that is not of whole hundredths takes the one road of its own in RecordFormatJob.cpp.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zentyr::plainDigits {

/// A double holds no more significant decimal digits than this that a reader can rely on; numbers are written, as
/// they are rounded everywhere else, to this many.
inline constexpr int significantDigits = 15;
/// Whole hundredths below this have no more than the significant digits, and are written exactly as they are held.
inline constexpr double wholeHundredthsBound = 1e15;
/// Room for the scientific text of a double ("-d.dddddddddddddde+308").
inline constexpr std::size_t scientificRoom = 32;

/// The two digits of each number below a hundred, in order.
inline constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
inline constexpr unsigned hundred = 100;
inline constexpr unsigned ten = 10;

/// Writes the two digits of a number below a hundred at `out`.
template <class Char>
inline Char* putTwoDigits(unsigned value, Char* out)
{
    *out++ = static_cast<Char>(digitPairs[value * 2]);
    *out++ = static_cast<Char>(digitPairs[value * 2 + 1]);
    return out;
}

/// How many decimal digits `value` has: tested four at a time, the few digits of most values first.
[[gnu::always_inline]] inline unsigned digitCount(std::uint64_t value)
{
    constexpr std::uint64_t fourDigits = 10000;
    for (unsigned count = 1;; count += 4) {
        if (value < 10)
            return count;
        if (value < 100)
            return count + 1;
        if (value < 1000)
            return count + 2;
        if (value < fourDigits)
            return count + 3;
        value /= fourDigits;
    }
}

/// Writes the digits of `value` at `out`, two at a time from the last, and gives the place after them. Each digit is
/// stored where it stays, its count found first: a copy of digits put together elsewhere would read back bytes just
/// stored a pair at a time, which the processor cannot hand on from its stores and so waits for.
template <class Char>
[[gnu::always_inline]] inline Char* putUnsigned(std::uint64_t value, Char* out)
{
    Char* const end = out + digitCount(value);
    Char* at = end;
    while (value >= hundred) {
        const auto pair = static_cast<unsigned>(value % hundred);
        value /= hundred;
        at -= 2;
        putTwoDigits(pair, at);
    }
    if (value >= ten)
        putTwoDigits(static_cast<unsigned>(value), at - 2);
    else
        at[-1] = static_cast<Char>('0' + value);
    return end;
}

template <class Char>
Char* putNumberInFull(double magnitude, bool negative, Char* out);

/// The number of `hundredths` in full, never in exponent form ("1e+06" for an id of a million), rounded to the
/// significant digits and with no trailing zeros after the point: 247351.02 hundredths read 2473.5102, and the
/// average 911.421810815720335 hundredths reads 9.1142181081572. The rounding is done on the hundredths' own
/// digits, before the point moves, so that the division by a hundred adds no binary digits of its own. Written at
/// `out`; gives the place after it.
template <class Char>
[[gnu::always_inline]] inline Char* putNumber(double hundredths, Char* out)
{
    if (hundredths == 0) {
        *out++ = '0';
        return out;
    }
    if (!std::isfinite(hundredths))
        return out;
    const bool negative = hundredths < 0;
    const double magnitude = std::abs(hundredths);
    // Below the bound the whole part converts exactly, so the number is whole when it comes back unchanged. Whole
    // hundredths, as most amounts and every whole number are, are the units, then the cents without a trailing zero.
    // The bound fits a signed 64-bit number, whose conversions from and to a double are one instruction each.
    if (const auto whole = magnitude < wholeHundredthsBound ? static_cast<std::int64_t>(magnitude) : 0;
        magnitude < wholeHundredthsBound && static_cast<double>(whole) == magnitude) {
        // Not negative: divided as an unsigned number, which needs no correction of the sign.
        const auto magnitudeInHundredths = static_cast<std::uint64_t>(whole);
        const auto cents = static_cast<unsigned>(magnitudeInHundredths % hundred);
        if (negative)
            *out++ = '-';
        out = putUnsigned(magnitudeInHundredths / hundred, out);
        if (cents != 0) {
            *out++ = '.';
            *out++ = static_cast<Char>(digitPairs[cents * 2]);
            if (cents % ten != 0)
                *out++ = static_cast<Char>(digitPairs[cents * 2 + 1]);
        }
        return out;
    }
    return putNumberInFull(magnitude, negative, out);
}

template <class Integer, class Char>
[[gnu::always_inline]] inline Char* putInteger(const void* bytes, Char* out)
{
    Integer value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::is_signed_v<Integer>)
        if (value < 0) {
            *out++ = '-';
            return putUnsigned(std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), out);
        }
    return putUnsigned(static_cast<std::uint64_t>(value), out);
}

} // namespace zentyr::plainDigits
