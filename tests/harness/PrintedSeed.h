// The seed of a test's random cases: the one that its environment variable gives, so that a failure is made again from
// the seed that its run printed, or else a new one each run. The seed is printed with what it makes again.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <random>
#include <string>

namespace zentyr::test {

/// `label` names the seed in the printed line ("cross-tab seed"), `makesAgain` what the variable then repeats.
inline std::uint32_t printedSeed(const wchar_t* variable, const char* label, const char* makesAgain)
{
    std::uint32_t seed = std::random_device()();
    const std::string name(variable, variable + std::char_traits<wchar_t>::length(variable));
    if (const wchar_t* given = _wgetenv(variable); given && *given) {
        wchar_t* end = nullptr;
        errno = 0;
        const unsigned long long value = std::wcstoull(given, &end, 10);
        if (std::iswdigit(given[0]) && *end == L'\0' && errno != ERANGE && value <= UINT32_MAX)
            seed = static_cast<std::uint32_t>(value);
        else
            ADD_FAILURE() << name << " is not a number from 0 to " << UINT32_MAX;
    }
    std::printf("%s %u (%s=%u %s)\n", label, seed, name.c_str(), seed, makesAgain);
    return seed;
}

} // namespace zentyr::test
