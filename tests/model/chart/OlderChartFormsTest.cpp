// The chart definitions of reports of version 5, read from their archive form: the style's kind from the old code of
// its kind, the data axis's range, the titles in their old order, and the value grid of the definition's class.

#include "model/chart/OlderChartDefinitions.h"
#include "support/streams/StreamMessages.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

// The definitions read the old form but do not store it, so the tests write its fields by hand
// into an archive and let serialize take them from there.
class OlderChartForms : public ChartFixture
{
protected:
    /// A cross-tab's chart as version 5 stored it, from its version word to its cross-tab (none).
    static Status storeCrossTabChart(CSArchive& archive, std::uint16_t version, int oldType, std::uint16_t option,
                                     double minimum)
    {
        const auto none = [&] { return archive.writeObject(nullptr); };
        // The order of the fields is the format. After the range come the title, subtitle,
        // footnote, series, group and data texts, with one text to skip on each side of the data
        // title: a reader that did not pass over the first would put "dropped" where "Amount"
        // belongs. The 3 after the kind is the layout, and the word before the kind is the option
        // for a second condition.
        return archive.write(asWord(version), std::uint32_t{42}, asWord(9), asWord(option), asShort(oldType),
                             asShort(3), minimum, 250.0, none, L"Sales", L"By region", L"Note", L"Years", L"Regions",
                             L"dropped", L"Amount", L"dropped too", asWord(0x500), none);
    }
    // The defaults describe a chart that loads, so a caller changes just the values its case is
    // about. The version here is the definition's own, the first word of the form.
    Status load(RDCrossTabChartDefinition& definition, std::uint16_t version = 0x500, int oldType = 40,
                std::uint16_t option = 0xFFFF, double minimum = 1e-15)
    {
        return roundTripArchive(
            [&](CSArchive& archive) { return storeCrossTabChart(archive, version, oldType, option, minimum); },
            [&](CSArchive& archive) { return definition.serialize(archive); }, report.document.get());
    }
};

TEST_F(OlderChartForms, ACrossTabsChartTakesItsKindRangeAndTitlesFromTheOldForm)
{
    RDCrossTabChartDefinition definition;
    ASSERT_OK(load(definition));
    const RDChartStyle& style = *definition.getStyle();
    const ChartLook& look = style.look();
    EXPECT_EQ(look.kind, 3) << "the old code 40 is a pie with a 3D look";
    EXPECT_EQ(look.subtype, 31);
    EXPECT_EQ(style.getChartId(), 42u);
    // The fake graph's content names the template it was made from. Kind 3 and subtype 31 are the
    // pair that code 40 gave the look, so the graph follows the converted style.
    EXPECT_EQ(FakeChartGraphs::graphOf(style.getGraph()).content, "template 3 31") << "no older stream holds its graph";
    // The comparison is exact, so the reader has to turn the tiny minimum into a true zero; the
    // second chart below shows that 2.5 is kept as it is.
    EXPECT_EQ(look.axis(ValueAxis::data).minimum, 0.0) << "1e-15 is taken for none";
    EXPECT_EQ(look.axis(ValueAxis::data).maximum, 250.0);
    // The stored maximum of 250 is kept, yet it does not switch automatic scaling off.
    for (const AxisRange& axis : look.axes)
        EXPECT_TRUE(axis.autoScale);
    EXPECT_EQ(look.title(ChartTitle::title), L"Sales");
    EXPECT_EQ(look.title(ChartTitle::subtitle), L"By region");
    EXPECT_EQ(look.title(ChartTitle::footnote), L"Note");
    EXPECT_EQ(look.title(ChartTitle::series), L"Years");
    EXPECT_EQ(look.title(ChartTitle::group), L"Regions");
    EXPECT_EQ(look.title(ChartTitle::data), L"Amount");
    for (bool byDefault : look.titleByDefault)
        EXPECT_FALSE(byDefault);

    const auto& valueGrid = static_cast<const RDCrossTabValueGridDefinition&>(*definition.getValueGridDefinition());
    EXPECT_EQ(valueGrid.getKind(), ValueGridKind::crossTab);
    EXPECT_FALSE(valueGrid.getStoredMultiGroup()) << "0xFFFF: no second condition";
    EXPECT_EQ(valueGrid.getStoredLayout(), 3);
    EXPECT_EQ(valueGrid.getGridObject(), nullptr);

    // The opposite choices: option 1 instead of 0xFFFF turns the second condition on, and old code
    // 0 replaces 40.
    RDCrossTabChartDefinition twoConditions;
    ASSERT_OK(load(twoConditions, 0x500, 0, 1, 2.5));
    EXPECT_TRUE(static_cast<const RDCrossTabValueGridDefinition&>(*twoConditions.getValueGridDefinition())
                    .getStoredMultiGroup());
    EXPECT_EQ(twoConditions.getStyle()->look().axis(ValueAxis::data).minimum, 2.5);
    EXPECT_EQ(twoConditions.getStyle()->look().subtype, 0) << "the old codes 0 and 1 are side-by-side bars";
}

TEST_F(OlderChartForms, AnotherVersionAnUnknownKindAndStoringAreRefused)
{
    RDCrossTabChartDefinition otherVersion;
    EXPECT_EQ(load(otherVersion, 0x501), StreamError::badVersion);
    RDCrossTabChartDefinition unknownKind;
    EXPECT_EQ(load(unknownKind, 0x500, 7), Status::notSupported);
    // A kind that is refused leaves no value grid behind in the definition.
    EXPECT_EQ(unknownKind.getValueGridDefinition(), nullptr);
    // Loaded first, so that storing is refused for its direction and not because the definition is
    // empty.
    RDCrossTabChartDefinition stored;
    ASSERT_OK(load(stored));
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    EXPECT_EQ(stored.serialize(archive), Status::notSupported) << "the older form is only ever read";
}

TEST_F(OlderChartForms, AChartObjectReadsItsDefinitionAsAStoredObjectAndThenItsExtent)
{
    // The report object's part (no container, no connections, 1440 x 720 twips, no margins, no formats), then the
    // picture's (no cropping, natural scales).
    const std::vector<std::byte> objectPart =
        fromHex("0005 0000 00000000 00000000 A0050000 D0020000 00000000 00000000 00000000 00000000 0000 0000"
                "0005 0005 00000000 00000000 00000000 00000000 E8030000 E8030000");
    // Only the chart object's own version varies. The definition inside stays at 0x500, so a
    // failure with 0x400 comes from the outer version word.
    const auto store = [&](CSArchive& archive, std::uint16_t version) {
        RETURN_IF_ERROR(archive.writeBytes(objectPart.data(), objectPart.size()));
        RETURN_IF_ERROR(archive.write(asWord(version)));
        // The definition as a stored object of a class that the archive meets for the first time.
        RETURN_IF_ERROR(archive.write(asWord(0xFFFF)));
        RETURN_IF_ERROR(archive.writeClass(RDCrossTabChartDefinition::classRecord));
        RETURN_IF_ERROR(storeCrossTabChart(archive, 0x500, 160, 0xFFFF, 0.0));
        // The extent differs from the object's size of 1440 x 720, so the two checks below cannot
        // pass with one value read for the other.
        return archive.write(asLong(TwipsSize{2880, 1440}));
    };
    RDChartObject chart;
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return store(archive, 0x500); },
                               [&](CSArchive& archive) { return chart.serialize(archive); }, report.document.get()));
    EXPECT_EQ(chart.getWidth(), 1440);
    EXPECT_EQ(chart.getExtent(), (TwipsSize{2880, 1440}));
    // The class is named in the stream, so the cast shows that the reader made an object of that
    // class.
    ASSERT_NE(objectCast<RDCrossTabChartDefinition>(chart.getChartDefinition()), nullptr);
    EXPECT_EQ(chart.getChartStyle()->look().kind, 5) << "the old code 160 is 3D risers";
    EXPECT_EQ(chart.getChartStyle()->look().title(ChartTitle::data), L"Amount");

    RDChartObject other;
    EXPECT_EQ(loadArchive(
                  storedArchive([&](CSArchive& archive) { return store(archive, 0x400); }, report.document.get()),
                  [&](CSArchive& archive) { return other.serialize(archive); }, report.document.get()),
              StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
