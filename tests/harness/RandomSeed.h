// The seed of a test's random cases, printed so that a failing run can be made again.
//
// A test that draws its cases at random takes its seed from here: the number that its environment setting gives, or
// else a new one each run. The printed line names the setting, so that the seed of a failed run reruns its cases:
//
//     std::mt19937 random(printedSeed(L"ZENTYR_WIDEN_SEED", "widening"));
//     // prints "widening seed 123 (ZENTYR_WIDEN_SEED=123 runs these cases again)"
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <random>
#include <string>
#include <string_view>

namespace zentyr::test {

/// The seed that `variable` gives (a number from 0 to 2^32 - 1; anything else fails the test and a new seed is
/// drawn), or a new one. Printed, with `what` the cases it draws, and kept in the failure messages of the test.
inline std::uint32_t printedSeed(const wchar_t* variable, std::string_view what)
{
    const std::string name(variable, variable + std::wcslen(variable));
    std::uint32_t seed = std::random_device()();
    if (const wchar_t* given = _wgetenv(variable); given && *given) {
        wchar_t* end = nullptr;
        errno = 0;
        const unsigned long long value = std::wcstoull(given, &end, 10);
        if (std::iswdigit(given[0]) && *end == L'\0' && errno != ERANGE && value <= UINT32_MAX)
            seed = static_cast<std::uint32_t>(value);
        else
            ADD_FAILURE() << name << " is not a number from 0 to " << UINT32_MAX;
    }
    std::printf("%.*s seed %u (%s=%u runs these cases again)\n", static_cast<int>(what.size()), what.data(), seed,
                name.c_str(), seed);
    std::fflush(stdout);
    return seed;
}

/// How many rounds a seeded test runs: the positive number that `variable` gives, or `fallback`.
inline int roundCount(const wchar_t* variable, int fallback)
{
    const wchar_t* given = _wgetenv(variable);
    const int rounds = given ? _wtoi(given) : 0;
    return rounds > 0 ? rounds : fallback;
}

} // namespace zentyr::test
