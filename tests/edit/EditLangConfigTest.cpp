// The language tables that the editor colours by: styles keep their index when defined again, a longer delimiter
// turns its prefixes into mere prefixes, and keywords are mapped less the excluded words.

#include "ui/edit/EditLangConfig.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

TEST(EditLangConfig, aStyleDefinedAgainIsReplacedInPlace)
{
    CSSECEditLangConfig config;
    ASSERT_TRUE(config.addStyle(L"Text", nullptr, 1, RGB(1, 2, 3), 0, RGB(255, 255, 255), 0));
    ASSERT_TRUE(config.addStyle(L"Keyword", L"Key words", 1, RGB(0, 0, 255), 1, RGB(255, 255, 255), 0));
    ASSERT_TRUE(config.addStyle(L"Text", L"Plain", 0, RGB(9, 9, 9), 0, RGB(1, 1, 1), 1));

    ASSERT_EQ(config.styles().size(), 2u);
    EXPECT_EQ(config.findStyle(L"Text"), 0);
    EXPECT_EQ(config.findStyle(L"Keyword"), 1);
    EXPECT_EQ(config.findStyle(L"Comment"), -1);
    const EditStyle& text = config.styles()[0];
    EXPECT_EQ(text.displayName, L"Plain");
    EXPECT_EQ(text.foreground, RGB(9, 9, 9));
    EXPECT_EQ(text.background, RGB(1, 1, 1));
    EXPECT_EQ(text.enabled, 0);
    EXPECT_EQ(text.italic, 1);
    EXPECT_EQ(config.styles()[1].displayName, L"Key words");
    EXPECT_EQ(config.styles()[1].bold, 1);
}

TEST(EditLangConfig, characterListsFillTheSetsInArgumentOrder)
{
    CSSECEditLangConfig config;
    ASSERT_TRUE(config.setCharacterSets(L"+-", L",(", nullptr, nullptr, L"\x20AC"));
    ASSERT_TRUE(config.setCharacterSets(L"*", nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(config.inSet(EditCharacterSet::operators, L'+'));
    EXPECT_TRUE(config.inSet(EditCharacterSet::operators, L'*'));
    EXPECT_FALSE(config.inSet(EditCharacterSet::operators, L','));
    EXPECT_TRUE(config.inSet(EditCharacterSet::delimiters, L'('));
    EXPECT_FALSE(config.inSet(EditCharacterSet::third, L'+'));
    EXPECT_TRUE(config.inSet(EditCharacterSet::fifth, L'\x20AC'));
}

TEST(EditLangConfig, aLongerDelimiterLeavesItsPrefixesWithoutARecord)
{
    CSSECEditLangConfig config;
    ASSERT_TRUE(config.addStyle(L"Comment", nullptr, 1, 0, 0, 0, 0));
    ASSERT_TRUE(config.addStyle(L"Text", nullptr, 1, 0, 0, 0, 0));
    ASSERT_TRUE(config.addBlockDelimiter(L"Text", L"/", L"/", L"", 0));
    ASSERT_TRUE(config.addBlockDelimiter(L"Comment", L"//", L"", L"", 0));
    ASSERT_TRUE(config.addBlockDelimiter(L"Comment", L"rem", L"", L" _", 1));
    ASSERT_TRUE(config.addBlockDelimiter(L"Nothing", L"rem", L"", L"", 2));

    EXPECT_TRUE(config.isDelimiterText(L"/"));
    EXPECT_EQ(config.findDelimiter(L"/"), nullptr);
    ASSERT_NE(config.findDelimiter(L"//"), nullptr);
    EXPECT_EQ(config.findDelimiter(L"//")->style, config.findStyle(L"Comment"));
    EXPECT_TRUE(config.isDelimiterText(L"re"));
    EXPECT_EQ(config.findDelimiter(L"re"), nullptr);
    EXPECT_FALSE(config.isDelimiterText(L"x"));
    // The second "rem" replaced the first, and its unknown style falls back to the first style.
    const EditBlockDelimiter* rem = config.findDelimiter(L"rem");
    ASSERT_NE(rem, nullptr);
    EXPECT_EQ(rem->option, 2);
    EXPECT_EQ(rem->style, 0);
    EXPECT_EQ(rem->continuation, L"");
}

TEST(EditLangConfig, keywordsAreMappedLessTheExcludedWords)
{
    CSSECEditLangConfig config;
    EXPECT_FALSE(config.setKeywords(L"Keyword", L"if then", nullptr));
    EXPECT_EQ(config.keywordCount(), 0u);

    ASSERT_TRUE(config.addStyle(L"Text", nullptr, 1, 0, 0, 0, 0));
    ASSERT_TRUE(config.addStyle(L"Keyword", nullptr, 1, 0, 0, 0, 0));
    const std::uint32_t before = config.keywordGeneration();
    ASSERT_TRUE(config.setKeywords(L"Keyword", L"  if\tthen  else if Left ", L"else left"));
    EXPECT_EQ(config.keywordCount(), 3u);
    EXPECT_EQ(config.findKeyword(L"if"), 1);
    EXPECT_EQ(config.findKeyword(L"Left"), 1);
    EXPECT_EQ(config.findKeyword(L"else"), -1);
    EXPECT_GT(config.keywordGeneration(), before);

    const std::uint32_t rebuilt = config.keywordGeneration();
    ASSERT_TRUE(config.setKeywords(L"Keyword", L"", nullptr));
    EXPECT_GT(config.keywordGeneration(), rebuilt);
    ASSERT_TRUE(config.clearKeywords());
    EXPECT_EQ(config.keywordCount(), 0u);
}

} // namespace
} // namespace zentyr::ui
