/*
 * Checks that eight columns of 1500 in a width of 10000 become six on each of two lines, while
 * five of 2000 fit exactly.
 */
#include "document/DesignHelpers.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

TEST(DesignHelpers, SpreadsFieldsOverLinesOnlyWhenTheyDoNotFit)
{
    EXPECT_EQ(computeColumnLayout({10000, 2000}, 8, 1500), (ColumnLayout{6, 2, 880}));
    EXPECT_EQ(computeColumnLayout({10000, 2000}, 5, 2000), ColumnLayout{});
    EXPECT_EQ(computeColumnLayout({1000, 300}, 4, 1500), (ColumnLayout{1, 4, 0}));
}

} // namespace
} // namespace zentyr
