#include "companions/queryengine/drivers/SortKeyCache.h"

#include "support/strings/Strings.h"
#include "support/system/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentyr::qe {
namespace {

// Texts that the locale orders unlike their bytes: case, accents, hyphens, blanks, digits and other scripts.
const std::vector<std::wstring> texts = {
    L"",    L"a",      L"B",      L"ab",         L"a-b",     L"-ab",         L"co-op",   L"coop", L"Coop",
    L"10",  L"2",      L"e",      L"\u00E9",     L"e\u0301", L"\u00C9a",     L"\u00DF",  L"ss",   L" ab",
    L"ab ", L"\u4E2D", L"\u0410", L"Customer 1", L"O'Neil",  L"customer 01", L"Zo\u00EB"};

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// With room for every key, for a few, or for none, the cache gives the locale's order.
TEST(SortKeyCache, OrdersAsTheLocaleWhateverItRemembers)
{
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        for (const std::size_t limit : {SortKeyCache::defaultByteLimit, std::size_t{600}, std::size_t{0}}) {
            SortKeyCache cache(flags, limit);
            for (int round = 0; round < 2; ++round)
                for (const std::wstring& a : texts)
                    for (const std::wstring& b : texts)
                        EXPECT_EQ(sign(cache.compare(toUtf8(a), toUtf8(b))), compareStringsEx(flags, a, b) - CSTR_EQUAL)
                            << "flags " << flags << ", limit " << limit << ", round " << round;
        }
    }
}

} // namespace
} // namespace zentyr::qe
