/*
 * Checks the formatting options of areas and sections: their defaults, the formulas that override
 * them, their stored forms, and how an area's and a section's options are merged for editing and
 * taken apart again. The fixture holds one set for a group area and one for a section in it.
 * Conditions are added to these sets, which are then evaluated, copied or combined, and the
 * outcome is compared with the originals. Values and formulas are compared separately.
 */
#include "model/areas/RDSectionOptions.h"

#include "tests/formats/FormatsFixture.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

using Property = FormatPropertyId;

class SectionOptionsTest : public ConditionsFixture
{
protected:
    RDSectionOptions area{AreaPairKind::group, true, false};
    RDSectionOptions section{AreaPairKind::group, true, true};
};

TEST_F(SectionOptionsTest, DefaultsAndEditableBreaksFollowThePlace)
{
    // A report header area, the first row, starts on a new page by default; that break cannot be
    // edited, the one after it can. The report footer mirrors this, and in the page areas neither
    // break can be edited.
    const struct
    {
        AreaPairKind kind;
        bool isHeader, isSectionLevel;
        std::array<bool, 6> expected; ///< before, after, together, at bottom; can edit before, after
    } cases[] = {
        {AreaPairKind::report, true, false, {1, 0, 0, 0, 0, 1}},
        {AreaPairKind::report, false, false, {0, 1, 0, 0, 1, 0}},
        {AreaPairKind::report, true, true, {0, 0, 1, 0, 1, 1}},
        {AreaPairKind::page, true, false, {0, 0, 1, 0, 0, 0}},
        {AreaPairKind::page, false, false, {0, 1, 1, 1, 0, 0}},
        {AreaPairKind::detail, true, false, {0, 0, 0, 0, 1, 1}},
    };
    // The loop variable must be a reference, because its address less the start of the table gives
    // the case number in the message.
    for (const auto& each : cases) {
        const RDSectionOptions options(each.kind, each.isHeader, each.isSectionLevel);
        EXPECT_EQ(
            (std::array{options.newPageBefore, options.newPageAfter, options.keepTogether, options.printAtBottomOfPage,
                        options.canEditNewPageBefore(), options.canEditNewPageAfter()}),
            each.expected)
            << "case " << &each - cases;
    }
}

TEST_F(SectionOptionsTest, EvaluationTellsWhatTheFormulasChanged)
{
    RefPtr<const RDSectionOptionsInstance> result;
    ASSERT_OK(section.evaluateConditions(record, result));
    // With no formulas there is nothing to evaluate, and the section's own options come back
    // instead of a copy.
    EXPECT_EQ(result.get(), &section);

    section.backColour = RGB(255, 0, 0);
    section.areaValue = 7;
    // DefaultAttribute stands for the value set in the design, true here, so the formula makes the
    // section invisible.
    addCondition(section, Property::sectionVisibility, L"not DefaultAttribute");
    addCondition(section, Property::showArea, L"true");
    // 255 equals RGB(255, 0, 0), the colour already set, so this formula runs without changing
    // anything.
    addCondition(section, Property::sectionBackColor, L"255");
    addCondition(section, Property::cssClassText, L"'total'");
    ASSERT_OK(section.evaluateConditions(record, result));

    EXPECT_FALSE(result->visible);
    EXPECT_FALSE(result->showArea);
    EXPECT_EQ(result->cssClass, L"total");
    EXPECT_EQ(result->areaValue, 7);
    EXPECT_EQ(result->formulaChangedMask, 0x401u);
    // Evaluation puts its results into a separate instance; the design keeps its values for the
    // next record.
    EXPECT_TRUE(section.visible);
}

TEST_F(SectionOptionsTest, TheRecordIsExactAndOlderOnesLoad)
{
    RDSectionOptionsInstance options(AreaPairKind::page, false, false);
    options.cssClass = L"a";
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return options.writeRecords(stream); });
    const std::string_view body = "01 0000 0000 0001 0001 0000 0001 0001 0000 0000 0001 0000 FFFFFFFF 0001"
                                  "0000 00000000 'a' 00 0000 0000 0000";
    // Just the tail is compared, so whatever stands before the options' own bytes does not matter
    // here.
    EXPECT_TRUE(hasBytes(std::span(bytes).last(fromHex(body).size()), body));

    // This older record ends with the word after the colour. The top byte of that colour, 02, is
    // dropped in loading, which leaves 0x123456.
    const auto older = storedRecords([](CSRecordStream& stream) {
        return stream.writeRecord(formatRecord(254, LengthWidth::byte), asCompact(4), std::array<std::uint16_t, 11>{},
                                  0x02123456u, asWord(false));
    });
    // Set beforehand to show how loading treats what an older record does not hold: areaValue goes
    // back to 0, while cssClass keeps its former value.
    options.areaValue = 3;
    ASSERT_OK(loadRecords(older, [&](CSRecordStream& stream) { return options.readRecords(stream, fields); }));
    EXPECT_EQ(options.backColour, 0x123456u);
    EXPECT_EQ(options.areaValue, 0);
    EXPECT_EQ(options.cssClass, L"a");
    EXPECT_FALSE(options.freeFormPlacement);
}

TEST_F(SectionOptionsTest, TheFormOfOlderReportsIsLoaded)
{
    RDSectionOptionsInstance loaded;
    ASSERT_OK(loadArchive(fromHex("0105 0400 0100 0100 0100 0100 0000 0000 0100 0000 0000 0000 0100 33221102 0000"),
                          [&](CSArchive& archive) { return loaded.serialize(archive); }));
    EXPECT_TRUE(loaded.underlaySection);
    EXPECT_FALSE(loaded.freeFormPlacement);
    // The bytes 33 22 11 02 are the number 0x02112233, lowest byte first, and the top byte is
    // again left out.
    EXPECT_EQ(loaded.backColour, 0x112233u);
}

TEST_F(SectionOptionsTest, ASnapshotKeepsValuesAndFormulas)
{
    section.freeFormPlacement = false;
    addCondition(section, Property::newPageAfter, L"1 < 2");
    CSMemFile file;
    ASSERT_OK(section.writeCopy(file));
    // Writing leaves the file at its end, and the copy is read from the current position.
    ASSERT_OK(file.seekTo(0));

    std::unique_ptr<RDSectionOptions> copy;
    ASSERT_OK(RDSectionOptions::readCopy(file, fields, copy));
    EXPECT_TRUE(copy->hasSameOptions(section));
    ASSERT_TRUE(copy->hasFormula(Property::newPageAfter));
    EXPECT_EQ(copy->getConditionFormula(Property::newPageAfter)->getText(), L"1 < 2");
}

TEST_F(SectionOptionsTest, CombiningAndSplittingGivesEachItsOwnBack)
{
    area.showArea = false;
    area.newPageAfter = true;
    area.cssClass = L"band";
    addCondition(area, Property::newPageBefore, L"true");
    section.backColour = RGB(1, 2, 3);
    section.freeFormPlacement = false;
    addCondition(section, Property::sectionVisibility, L"false");

    // Each side has been given values and a formula that the other lacks, so anything sent to the
    // wrong side in the split shows up below. The two parts start from defaults and owe their
    // contents to the split.
    const RDCombinedSectionOptions combined(area, section);
    EXPECT_TRUE(combined.canEditHide() && combined.canEditUnderlaySection());
    RDSectionOptions areaPart;
    RDSectionOptions sectionPart;
    splitCombinedOptions(combined, areaPart, sectionPart);

    EXPECT_TRUE(areaPart.hasSameOptions(area));
    EXPECT_TRUE(sectionPart.hasSameOptions(section));
    EXPECT_TRUE(areaPart.hasFormula(Property::newPageBefore) && !areaPart.hasFormula(Property::sectionVisibility));
    EXPECT_TRUE(sectionPart.hasFormula(Property::sectionVisibility) &&
                !sectionPart.hasFormula(Property::newPageBefore));
}

TEST_F(SectionOptionsTest, FormulasAreFoundByPropertyAndByName)
{
    RDFormulaFieldDefinition& formula = addCondition(section, Property::cssClassText, L"'x'");
    // The class formula is kept with the conditions but is not handed out by getConditionFormula,
    // and its name is likewise unknown to the lookup below.
    EXPECT_EQ(section.getConditionFormula(Property::cssClassText), nullptr);
    EXPECT_EQ(section.conditions().get(Property::cssClassText), &formula);

    std::int32_t type = 0;
    // Names are matched without regard to case.
    EXPECT_EQ(RDSectionOptions::conditionFormulaTypeFromName(L"bACKcolor", type), S_OK);
    EXPECT_EQ(type, 8);
    EXPECT_EQ(RDSectionOptions::conditionFormulaTypeFromName(L"CssClass", type), E_INVALIDARG);
}

} // namespace
} // namespace zentyr::test
