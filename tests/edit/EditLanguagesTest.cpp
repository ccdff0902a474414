// The three languages of the workshop's editors, registered once each and filled from the workshop's options.

#include "support/options/FormulaWorkshopOptions.h"
#include "ui/edit/EditLanguages.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

class EditLanguagesTest : public ::testing::Test
{
protected:
    EditLanguagesTest() : saved(options.useWindowsColours), savedSize(options.fontSize) {}
    ~EditLanguagesTest() override
    {
        options.useWindowsColours = saved;
        options.fontSize = savedSize;
        EXPECT_TRUE(registerLanguageConfigs(false));
    }

    const EditStyle& style(std::wstring_view language, std::wstring_view name)
    {
        const VEditLangConfig* config = findLanguageConfig(language);
        EXPECT_NE(config, nullptr);
        return config->styles().at(static_cast<std::size_t>(config->findStyle(name)));
    }

    FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    bool saved;
    std::int32_t savedSize;
};

TEST_F(EditLanguagesTest, registeringAgainKeepsOneConfigurationANameAndOnlyRefreshesIt)
{
    ASSERT_TRUE(registerLanguageConfigs(false));
    VEditLangConfig* first = findLanguageConfig(L"ZentyrScript");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->readOnly());
    const std::size_t delimiters = first->isDelimiterText(L"//");
    options.fontSize = 215;
    ASSERT_TRUE(registerLanguageConfigs(true));
    EXPECT_EQ(findLanguageConfig(L"ZentyrScript"), first);
    EXPECT_TRUE(first->readOnly());
    EXPECT_EQ(first->styles().size(), 4u);
    EXPECT_EQ(first->isDelimiterText(L"//"), delimiters);
    EXPECT_EQ(first->font().points, 11);
    EXPECT_EQ(findLanguageConfig(L"Pascal"), nullptr);
}

TEST_F(EditLanguagesTest, eachLanguageHasItsOwnBlocksAndCharacters)
{
    ASSERT_TRUE(registerLanguageConfigs(false));
    const VEditLangConfig& zentyr = *findLanguageConfig(L"ZentyrScript");
    const VEditLangConfig& dedud = *findLanguageConfig(L"DedudOvovoz");
    const VEditLangConfig& sql = *findLanguageConfig(L"SQL");

    ASSERT_NE(zentyr.findDelimiter(L"//"), nullptr);
    EXPECT_EQ(zentyr.findDelimiter(L"//")->style, zentyr.findStyle(L"Comment"));
    EXPECT_EQ(zentyr.findDelimiter(L"'")->closing, L"'");
    EXPECT_TRUE(zentyr.inSet(EditCharacterSet::operators, L'%'));
    EXPECT_FALSE(dedud.inSet(EditCharacterSet::operators, L'%'));
    EXPECT_TRUE(dedud.inSet(EditCharacterSet::delimiters, L'"'));

    for (const wchar_t* opening : {L"rem", L"Rem", L"REM", L"'"}) {
        const EditBlockDelimiter* remark = dedud.findDelimiter(opening);
        ASSERT_NE(remark, nullptr) << opening;
        EXPECT_EQ(remark->style, dedud.findStyle(L"Comment"));
        EXPECT_EQ(remark->continuation, L" _");
        EXPECT_EQ(remark->option, 1);
    }
    EXPECT_EQ(dedud.findDelimiter(L"re"), nullptr);
    EXPECT_EQ(dedud.findDelimiter(L"//"), nullptr);

    EXPECT_EQ(sql.findDelimiter(L"`")->style, sql.findStyle(L"Text"));
    EXPECT_EQ(sql.findDelimiter(L"{"), nullptr);
    EXPECT_TRUE(sql.inSet(EditCharacterSet::delimiters, L'`'));
}

TEST_F(EditLanguagesTest, aReadOnlyEditorShowsTheButtonFaceBehindTextKeywordsAndComments)
{
    options.useWindowsColours = false;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF savedBackground = options.backgroundColour;
    const COLORREF savedSelection = options.selectionBackground;
    options.backgroundColour = window;
    options.selectionBackground = RGB(1, 2, 3);
    ASSERT_TRUE(registerLanguageConfigs(true));
    options.backgroundColour = savedBackground;
    options.selectionBackground = savedSelection;

    EXPECT_EQ(style(L"DedudOvovoz", L"Text").background, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(style(L"DedudOvovoz", L"Keyword").background,
              options.keywordBackground ^ GetSysColor(COLOR_BTNFACE) ^ window);
    EXPECT_EQ(style(L"SQL", L"Comment").background, options.commentBackground ^ GetSysColor(COLOR_BTNFACE) ^ window);
    EXPECT_EQ(style(L"SQL", L"Text Selection").background, RGB(1, 2, 3)) << "the selection keeps its colours";

    ASSERT_TRUE(registerLanguageConfigs(false));
    EXPECT_EQ(style(L"DedudOvovoz", L"Text").background, savedBackground);
}

} // namespace
} // namespace zentyr::ui
