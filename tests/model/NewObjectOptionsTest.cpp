#include "model/NewObjectOptions.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class NewObjectOptionsTest : public testing::Test
{
protected:
    NewObjectOptionsTest() { freeOptionGroups(); }
    ~NewObjectOptionsTest() override { freeOptionGroups(); }

    OptionSection registry{NewObjectOptions::sectionName};
};

TEST_F(NewObjectOptionsTest, FontsHaveTheirKindsDefaultsUnlessAFaceIsStored)
{
    registry.writeInteger(L"SummaryFieldFontTwipSize", 500);
    registry.writeText(L"FieldFontFace", L"Courier");
    registry.writeInteger(L"FieldFontPointSize", 12);
    registry.writeText(L"TextFontFace", L"Courier");
    registry.writeInteger(L"TextFontPointSize", 12);
    registry.writeInteger(L"TextFontTwipSize", 250);

    NewObjectOptions& options = getNewObjectOptions();
    EXPECT_EQ(options.getFont(NewObjectFontKind::summaryField).lfHeight, 200);
    EXPECT_EQ(options.getFont(NewObjectFontKind::summaryField).lfWeight, FW_BOLD);
    EXPECT_TRUE(options.getFont(NewObjectFontKind::fieldHeading).lfUnderline);
    EXPECT_EQ(options.getFont(NewObjectFontKind::field).lfHeight, 240);
    EXPECT_EQ(options.getFont(NewObjectFontKind::text).lfHeight, 250);
}

TEST_F(NewObjectOptionsTest, WhatWasAskedForIsSavedAndComesBack)
{
    NewObjectOptions& options = getNewObjectOptions();
    EXPECT_EQ(options.getCommonFormat(ValueType::blob), nullptr);
    options.getCommonFormat(ValueType::persistentMemo)->horizontalAlignment = HorizontalAlignment::centred;
    options.getBorderFormat(ValueType::int16)->topLineStyle = LineStyle::dashedLine;
    options.getFont(NewObjectFontKind::chart).lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    options.setFontColour(NewObjectFontKind::chart, RGB(1, 2, 3));
    saveAllOptionGroups();
    freeOptionGroups();

    EXPECT_EQ(registry.readText(L"TextHorizontalAlignment"), L"Centre");
    EXPECT_EQ(registry.readText(L"DateHorizontalAlignment"), std::nullopt);
    NewObjectOptions& loaded = getNewObjectOptions();
    EXPECT_EQ(loaded.getBorderFormat(ValueType::number)->topLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(loaded.getBorderFormat(ValueType::number)->backColour, noBackColour);
    EXPECT_EQ(loaded.getFont(NewObjectFontKind::chart).lfPitchAndFamily, FF_SWISS | VARIABLE_PITCH);
    EXPECT_EQ(loaded.getFontColour(NewObjectFontKind::chart), RGB(1, 2, 3));
}

} // namespace
} // namespace zentyr::test
