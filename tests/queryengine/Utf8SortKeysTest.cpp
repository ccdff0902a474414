#include "companions/queryengine/drivers/TextSortKeys.h"
#include "support/strings/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// The order of two keys as SQLite orders BLOBs: bytes first, then length.
int keyOrder(const std::string& a, const std::string& b)
{
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (order != 0)
        return order < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

/// The platform's own comparison of the wide texts, the order the keys must give.
int platformOrder(DWORD flags, const std::wstring& a, const std::wstring& b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

std::wstring wideOf(const std::string& utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

TEST(Utf8SortKeys, KeysOrderTextsAsThePlatformDoesUnderEitherCaseRuleAndThroughEveryFreshStart)
{
    const std::vector<std::string> texts = {"b",
                                            "B",
                                            "a",
                                            "\xC3\xA4" /* ä */,
                                            "Z",
                                            "10",
                                            "9",
                                            "",
                                            "ab",
                                            "a b",
                                            "A",
                                            "\xE6\x97\xA5\xE6\x9C\xAC" /* 日本 */,
                                            "co-op",
                                            "coop",
                                            "Customer 0123",
                                            "Customer 0124"};
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        // A limit of a few bytes starts afresh at nearly every new text; the keys must not change for it.
        for (const std::size_t limit : {qe::Utf8SortKeys::defaultByteLimit, std::size_t{200}}) {
            qe::Utf8SortKeys keys(flags, limit);
            std::wstring room;
            std::vector<std::string> made;
            // Twice over, so that the second round answers from what was remembered.
            for (int round = 0; round < 2; ++round)
                for (const std::string& text : texts) {
                    const std::string* key = keys.keyOf(text, room);
                    ASSERT_NE(key, nullptr) << text;
                    if (round == 0)
                        made.push_back(*key);
                    else
                        EXPECT_EQ(*key, made[&text - texts.data()]) << text;
                }
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = 0; j < texts.size(); ++j)
                    EXPECT_EQ(keyOrder(made[i], made[j]), platformOrder(flags, wideOf(texts[i]), wideOf(texts[j])))
                        << texts[i] << " / " << texts[j] << " flags " << flags;
            if (limit != qe::Utf8SortKeys::defaultByteLimit)
                EXPECT_LT(keys.size(), texts.size());
        }
    }
}

TEST(WideSortKeys, EachTextIsFoundAgainAmongManyThatShareTheirStartsOrDifferOnlyInLength)
{
    // Texts of every length around a word's, texts that share all but their last character, texts that are the start
    // of others, and texts that differ only in a zero character, in numbers that make the table grow many times.
    std::vector<std::wstring> texts = {L"", std::wstring(1, L'\0'), std::wstring(2, L'\0'), L"a",
                                       std::wstring(L"a\0", 2)};
    for (int number = 0; number < 3000; ++number)
        texts.push_back(L"Customer " + std::to_wstring(1000000 + number));
    // Around the most that a place of the table holds of a text, for either width of character.
    for (std::size_t length = 1; length <= 40; ++length) {
        texts.emplace_back(length, L'x');
        texts.push_back(std::wstring(length - 1, L'x') + L'y');
        texts.push_back(std::wstring(length, L'x') + L' ');
    }
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        qe::WideSortKeys keys(flags);
        std::wstring room;
        std::vector<const qe::WideSortKeys::Known*> found;
        for (const std::wstring& text : texts) {
            const qe::WideSortKeys::Found first = keys.find(text, room);
            ASSERT_NE(first.known, nullptr);
            EXPECT_FALSE(first.mark->isSet);
            found.push_back(first.known);
            *first.mark = {.value = static_cast<std::uint32_t>(found.size()), .isSet = true};
        }
        EXPECT_EQ(keys.size(), texts.size());
        // Found again, and the same entry and mark, whatever came after them and however the table grew.
        for (std::size_t index = 0; index < texts.size(); ++index) {
            const qe::WideSortKeys::Found again = keys.find(texts[index], room);
            EXPECT_EQ(again.known, found[index]) << index;
            std::string key;
            ASSERT_TRUE(sortKeyOf(flags, texts[index], key));
            EXPECT_EQ(found[index]->key, key) << index;
            EXPECT_TRUE(again.mark->isSet);
            EXPECT_EQ(again.mark->value, index + 1);
        }
        EXPECT_EQ(keys.size(), texts.size());
    }
}

} // namespace
} // namespace zentyr::test
