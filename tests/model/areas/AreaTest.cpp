/*
 * Checks how areas hold their sections: the names and letters that follow from order, page breaks
 * that move when sections go, heights with underlaying, drill-down hiding, and the stored records.
 * A new TestReport is built for each test; sections are added through the report or straight into
 * an area, and the results are read back from the area, the pair or the report. The record test
 * writes from one report and reads pairs into a second one, so the pair that is read belongs to
 * another document.
 */
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class AreaTest : public testing::Test
{
protected:
    static RDSection& append(RDArea& area, Twips height, bool underlays = false)
    {
        RDSection& section = area.addSection(RDSection::create(area, 0));
        section.setHeight(height);
        section.getSectionOptions().underlaySection = underlays;
        return section;
    }

    TestReport report;
    // Bound to an area inside report, so it must stay declared after report: members are
    // initialised in the order of declaration.
    RDArea& details = *report.detail().getArea();
};

TEST(PositionKeysTest, StoredFormsAreExact)
{
    const RDSectionKey key{{{AreaPairKind::group, 2}, false}, 3};
    RDSectionKey read;
    ASSERT_OK(roundTripRecords([&](CSRecordStream& stream) { return key.writeRecords(stream); },
                               [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read, key);

    EXPECT_TRUE(hasBytes(storedArchive([&](CSArchive& archive) { return key.store(archive); }),
                         "0005 0300 0200 0005 0000 0005 0300"));
    const auto load = [&](CSArchive& archive) { return read.load(archive); };
    // The first word is still the 0005 of the stored form, while the fourth is 0006 in its place,
    // so the refusal arises further inside the key and has to come out through load.
    EXPECT_EQ(loadArchive(fromHex("0005 0100 0000 0006 0100 0005 0000"), load), StreamError::badVersion);
}

TEST_F(AreaTest, SectionsKeepTheirIndexesAndLetters)
{
    EXPECT_EQ(report.sectionNames(), L"RH PH D RF PF");
    RDSection& first = report.detail();
    // Index 0 puts the new section before the existing one, which moves on to index 1. The letter
    // follows the index, so the older section becomes "Details b", and with a single section there
    // is no letter at all.
    RDSection& inserted = report->insertSection(first.createSibling(0));

    EXPECT_EQ(report.sectionNames(), L"RH PH Da Db RF PF");
    EXPECT_EQ(first.getSectionIndex(), 1);
    EXPECT_EQ(first.getLongName(), L"Details b");
    EXPECT_EQ(details.getDisplayName(), L"Details");
    EXPECT_NE(inserted.getName(), first.getName());

    for (const auto& [index, letters] :
         {std::pair{25u, L"z"}, {26u, L"aa"}, {52u, L"ba"}, {701u, L"zz"}, {702u, L"aba"}})
        EXPECT_EQ(sectionLetters(index), letters);
}

TEST_F(AreaTest, ASectionThatIsLeftAloneGivesItsPageBreaksToTheArea)
{
    RDSection& second = report->insertSection(report.detail().createSibling(1));
    second.getSectionOptions().newPageAfter = true;
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField({}, {.kind = FormulaKind::formatting});
    second.setConditionFormula(&formula, FormatPropertyId::newPageBefore);

    // One section is left after this, and that is what hands its breaks over. The fixed break and
    // the formula both move to the area, and both are cleared in the section, so a break is not
    // held twice.
    report->deleteSection(report.detail(), true);
    EXPECT_EQ(second.getSectionIndex(), 0);
    EXPECT_TRUE(details.getOptions().newPageAfter);
    EXPECT_NE(details.getConditionFormula(FormatPropertyId::newPageBefore), nullptr);
    EXPECT_FALSE(second.getSectionOptions().newPageAfter);
    EXPECT_EQ(second.getConditionFormula(FormatPropertyId::newPageBefore), nullptr);
}

TEST_F(AreaTest, AnAreaKeepsItsOwnPageBreaksWhenASectionGoes)
{
    RDArea& pageFooter = *report->getPageAreaPair()->getFooterArea();
    // The footer goes from one section to two and back to one. What the remaining section passes
    // on must not wipe out the breaks that the area already had.
    report->deleteSection(report->insertSection(RDSection::create(pageFooter, 1)), true);
    EXPECT_TRUE(pageFooter.getOptions().printAtBottomOfPage);
    EXPECT_TRUE(pageFooter.getOptions().newPageAfter);
}

TEST_F(AreaTest, UnderlayingSectionsShareTheirHeightWithWhatFollows)
{
    report.detail().setHeight(100);
    report.detail().getSectionOptions().underlaySection = true;
    RDSection& second = append(details, 200);
    append(details, 300, true);
    append(details, 50);
    // The first section (100) underlays and adds nothing, so the second ends at 200. The third
    // (300) also starts at 200 and reaches 500, while the fourth, drawn over it, ends at 250. The
    // lowest edge counts: 500.
    EXPECT_EQ(details.getMinimumHeight(), 500);
    EXPECT_EQ(details.getMaximumHeight(), 500);
    EXPECT_EQ(details.getNonUnderlaySection(0), &second);

    RDArea& pageFooter = *report->getPageAreaPair()->getFooterArea();
    append(pageFooter, 300);
    EXPECT_EQ(pageFooter.getMinimumHeight(), 900);
    pageFooter.getOptions().reserveMinimumPageFooter = true;
    // The 900 above is the appended 300 and 600 for the section already there. With the option on,
    // the result is 600, so the appended height is no longer added.
    EXPECT_EQ(pageFooter.getMinimumHeight(), 600);
}

TEST_F(AreaTest, APairIsHiddenForDrillDownOnlyWhileSomethingCouldBeShown)
{
    RDAreaPair& pair = *report->getReportAreaPair();
    pair.getHeaderArea()->getOptions().showArea = false;
    // The report footer can still be shown here, so the pair does not count as hidden. Once the
    // footer's section is invisible, the header held back by showArea is what remains to drill
    // down to. Switching that header's visible off as well leaves nothing to reveal, and the pair
    // is suppressed instead.
    EXPECT_FALSE(pair.isHiddenForDrillDown());
    report.section(AreaPairKind::report, false).getSectionOptions().visible = false;
    EXPECT_TRUE(pair.isHiddenForDrillDown());
    pair.getHeaderArea()->getOptions().visible = false;
    EXPECT_FALSE(pair.isHiddenForDrillDown());
    EXPECT_TRUE(pair.isSuppressed());
}

TEST_F(AreaTest, RecordsKeepThePairAndRefuseWhatDoesNotFit)
{
    report->getDetailArea()->setCopiesToPrint(3);
    details.setXmlSuppressed(true);
    append(details, 777, true);
    const auto recordsOf = [&](const CSObject& part) {
        return storedRecords([&](CSRecordStream& stream) { return part.writeRecords(stream); }, contentsRecordOptions,
                             report.document.get());
    };
    TestReport other;
    std::unique_ptr<RDAreaPair> pair;
    const auto readPair = [&](std::span<const std::byte> bytes) {
        return loadRecords(bytes, [&](auto& in) { return RDAreaPair::readAreaPair(in, pair); }, other.document.get());
    };

    const auto bytes = recordsOf(*report->getDetailArea());
    ASSERT_OK(readPair(bytes));
    EXPECT_EQ(objectCast<RDDetailArea>(pair.get())->getCopiesToPrint(), 3);
    EXPECT_EQ(pair->getHeaderArea()->getSection(1)->getHeight(), 777);
    EXPECT_EQ(recordsOf(*pair), bytes);
    // Stands after the checks on pair, because readPair writes into that same variable.
    expectTruncationsFail(bytes, readPair);
    EXPECT_EQ(readPair(recordsOf(details)), Status::notSupported);

    std::unique_ptr<RDSection> section;
    const auto readSection = [&](CSRecordStream& stream) { return RDSection::readSection(stream, details, section); };
    // A page section's records are refused for the details area, although they are well formed.
    EXPECT_EQ(loadRecords(recordsOf(report.section(AreaPairKind::page)), readSection, report.document.get()),
              StreamError::invalidData);

    RDArea& footer = *report->getReportAreaPair()->getFooterArea();
    // Writing an area that has lost its only section works; it is the reading that refuses it.
    const auto onlySection = footer.removeSection(*footer.getSection(0));
    EXPECT_EQ(readPair(recordsOf(*report->getReportAreaPair())), StreamError::invalidData);
}

} // namespace
} // namespace zentyr::test
