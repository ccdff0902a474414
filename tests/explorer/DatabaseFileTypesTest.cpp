// The file types that the database file dialog offers, from the module's string table and the database options.

#include "support/options/DatabaseOptions.h"
#include "ui/explorer/DatabaseFileTypes.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

TEST(DatabaseFileTypes, theUserDefaultComesFirstThenTheTablesTypesUpToTheBlank)
{
    DatabaseFileTypes types;
    ASSERT_TRUE(types.load());
    ASSERT_EQ(types.count(), 12u);
    EXPECT_EQ(types.description(0), L"User Default ");
    EXPECT_EQ(types.description(1), L"Excel (*.xls, *.xlw)");
    EXPECT_EQ(types.pattern(1), L"*.xls;*.xlw");
    EXPECT_EQ(types.description(5), L"Paradox Files (*.db)");
    EXPECT_EQ(types.description(10), L"Zentyr Dictionary Files (*.civ;*.dc5)");
    EXPECT_EQ(types.pattern(10), L"*.civ;*.dc5");
    EXPECT_EQ(types.description(11), L"All Files");
    EXPECT_EQ(types.pattern(11), L"*.*");
}

TEST(DatabaseFileTypes, theUserDefaultFollowsTheOptionsPattern)
{
    DatabaseOptions& options = getDatabaseOptions();
    const std::wstring before = options.databaseSelector;
    DatabaseFileTypes types;
    ASSERT_TRUE(types.load());
    EXPECT_EQ(types.pattern(0), before);
    options.databaseSelector = L"*.sqlite;*.db";
    EXPECT_EQ(types.pattern(0), L"*.sqlite;*.db");
    options.databaseSelector = before;
}

TEST(DatabaseFileTypes, aBlankOrMissingTextEndsTheList)
{
    const auto without = [](unsigned blank) {
        return [blank](unsigned id) -> std::wstring_view {
            if (id == blank)
                return L" ";
            return id == 16869 ? L"User Default " : L"text";
        };
    };
    DatabaseFileTypes types;
    // A blank description after the Excel and XML entries.
    ASSERT_TRUE(types.load(without(26012)));
    EXPECT_EQ(types.count(), 3u);
    // A blank pattern drops its description too.
    ASSERT_TRUE(types.load(without(26013)));
    EXPECT_EQ(types.count(), 3u);
    // Without the user's default there is no list at all.
    EXPECT_FALSE(types.load([](unsigned) { return std::wstring_view(); }));
    EXPECT_EQ(types.count(), 0u);
    // A table without the blank stops at the last pair's ids.
    ASSERT_TRUE(types.load([](unsigned) { return std::wstring_view(L"text"); }));
    EXPECT_EQ(types.count(), 1u + (26047 - 26008) / 2);
}

} // namespace
} // namespace zentyr::ui
