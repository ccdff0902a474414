// The section heading of an OLAP grid: its labels' lines and sizes, what a point or a locator finds in it, the texts
// of its labels, the looks it remembers by dimension, and its records in a report file.
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "model/olap/OlapHeadingStorage.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "support/commands/RDObjectLocator.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Drives the heading above an OLAP grid against a live grid over a sales cube and checks layout,
// hit testing, texts, remembered looks and stored records. A test usually calls showLabels to fill
// the heading with labels of known widths, then layoutLines to break them into lines, then
// placeElements where it needs positions; positions depend on the lines, so that order matters.
// The labels share the grid's first slice condition, so several of them still make one remembered
// look. The storage tests write records with the grid's own heading or by hand through
// olderRecords, and read them back against the same report or a reopened one.
class SectionHeadingTest : public testing::Test
{
protected:
    // The report is built from the cube, so the cube has to be declared first: members are
    // constructed in this order and destroyed in reverse, which lets the cube outlive the report.
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales, AreaPairKind::report, true}; // every member shown, so that the grid can be copied

    RDOlapGridSectionHeadingObject& heading() const { return *report.grid->getHeading(); }
    RDOlapDimensionFieldDefinition* measures() const
    {
        // Takes the first slice condition without checking that there is one. A test that empties
        // the slice conditions must not call this, or showLabels which uses it, until it has put
        // them back.
        return report.grid->olapDefinition().sliceConditions()[0]->getDimensionField();
    }

    /// The heading above the grid showing the slice of the measures once for each label width given, each label
    /// that wide and 200 high, the heading `width` wide.
    void showLabels(std::initializer_list<Twips> widths, Twips width)
    {
        // The same dimension goes into the list once for each width, so {1000, 1000, 1000} gives
        // three labels of one dimension. Tests on looks and slice indexes depend on this sharing.
        RDOlapSliceFieldList list;
        for (std::size_t i = 0; i < widths.size(); ++i)
            list.fields.emplace_back(measures());
        // The labels exist only after the list has been applied, so their sizes are set
        // afterwards. A failed assertion here leaves this helper but not the calling test, which
        // would go on with whatever labels there are.
        ASSERT_OK(heading().applySliceFieldList(list, true));
        std::size_t i = 0;
        for (const Twips labelWidth : widths)
            label(i++).setSize({labelWidth, 200});
        // The height passed is 0, because a test that cares about it lets layoutLines work it out
        // from the lines and gaps.
        heading().setSize({width, 0});
        heading().resizeBy(0, 0);
    }

    // Neither the index nor the text object is checked, so the label must exist. Ask for it again
    // after a list has been applied instead of keeping a reference, since applying a list rebuilds
    // the labels.
    RDTextObject& label(std::size_t index) const { return *heading().elements()[index]->getTextObject(); }

    /// A heading's records of the older form, written by hand: record 326 ending after one slice index, with the
    /// placement, the gaps and the line count given; the heading's part records; the lines that `lines` writes.
    std::vector<std::byte> olderRecords(std::int32_t placement, std::int32_t gaps[2], std::uint16_t lineCount,
                                        const std::function<Status(CSRecordStream&)>& lines) const
    {
        const RDOlapGridSectionHeadingObject& written = heading();
        // The parts are written in the order in which the heading's reader takes them: record 326,
        // container, format, adornment, lines, closing record 327. Each step returns at the first
        // failure, so a broken record isn't followed by further ones.
        return storedRecords(
            [&](CSRecordStream& stream) {
                RETURN_IF_ERROR(stream.beginRecord({326, 0x0700, LengthWidth::dword}));
                // The qualified call writes just the base object's part. An unqualified one could
                // dispatch to the heading's own writeRecords and put a whole heading inside record
                // 326.
                RETURN_IF_ERROR(written.RDReportObject::writeRecords(stream));
                // One element is announced, then the number of lines, then that element's slice
                // index 0. The line count has to match the blocks that the `lines` callback
                // writes, and the explicit 16-bit types keep the fields two bytes wide.
                RETURN_IF_ERROR(stream.write(asCompactLong(placement), gaps[0], gaps[1], std::uint16_t{1}, lineCount,
                                             std::uint16_t{0}));
                RETURN_IF_ERROR(stream.endRecord());
                RETURN_IF_ERROR(written.getContainerRef()->writeRecords(stream));
                RETURN_IF_ERROR(written.getObjectFormat().writeRecords(stream));
                RETURN_IF_ERROR(written.getAdornment().writeRecords(stream));
                RETURN_IF_ERROR(lines(stream));
                return stream.writeRecord({327, 0x0700, LengthWidth::none});
            },
            {}, report.document.get());
    }

    Status readHeading(std::span<const std::byte> bytes, std::unique_ptr<RDOlapGridSectionHeadingObject>& read) const
    {
        // The heading is read against the fixture's grid and document, so slice index 0 in the
        // bytes means that grid's first slice condition. The caller owns the heading that comes
        // back.
        return loadRecords(
            bytes, [&](CSRecordStream& stream) { return OlapHeadingStorage::read(stream, *report.grid, read); },
            report.document.get());
    }
};

TEST_F(SectionHeadingTest, ANewGridHasAHeadingWithoutLabelsThatTakesNoRoom)
{
    ASSERT_NE(report.grid->getHeading(), nullptr);
    EXPECT_EQ(heading().getGridObject(), report.grid);
    EXPECT_EQ(heading().getSize(), (TwipsSize{0, 0}));
    EXPECT_TRUE(heading().lines().empty());

    // The heading gets a label and a width first, so that the zero size checked below is the
    // effect of taking it away and not just the state of a new grid.
    showLabels({1000}, 2500);
    RDOlapSliceFieldList none;
    // The list still names a dimension, so it is the mode of 0 that leaves the heading unplaced,
    // without lines and without size.
    none.mode = 0;
    none.fields.emplace_back(measures());
    ASSERT_OK(heading().applySliceFieldList(none, false));
    heading().layoutLines();
    EXPECT_EQ(heading().getSize(), (TwipsSize{0, 0})) << "a heading that is not placed";
    EXPECT_TRUE(heading().lines().empty());
}

TEST_F(SectionHeadingTest, LabelsWrapWithinTheHeadingsWidth)
{
    // With gaps of 100, two labels use 100 + 1000 + 100 + 1000 + 100 = 2300 of the 2500. A third
    // would bring that to 3400, so it starts a second line.
    showLabels({1000, 1000, 1000}, 2500);
    heading().layoutLines();
    ASSERT_EQ(heading().lines().size(), 2u);
    const RDSectHeadLine& first = *heading().getLine(0);
    const RDSectHeadLine& second = *heading().getLine(1);
    EXPECT_EQ(first.objects().size(), 2u);
    EXPECT_EQ(first.getUsedWidth(), 2300);
    EXPECT_EQ(second.objects().size(), 1u);
    EXPECT_EQ(second.getObject(0), &label(2));
    EXPECT_EQ(heading().getHeight(), 100 + 200 + 100 + 200 + 100);
    EXPECT_EQ(heading().getWidth(), 2500) << "two lines keep the width";
    EXPECT_EQ(heading().getLineIndex(second), 1);
    EXPECT_EQ(second.getIndex(), 1);

    // Positions come from the lines, so this has to follow layoutLines. The labels get absolute
    // positions, which is why the expectations below add the heading's origin.
    heading().placeElements();
    EXPECT_EQ(heading().getPosition(), report.grid->getPosition()) << "at the grid's corner";
    const TwipsPoint origin = heading().getPosition();
    EXPECT_EQ(label(0).getPosition(), (TwipsPoint{origin.x + 100, origin.y + 100}));
    // The second label starts after the left gap, the first label and another gap: 100 + 1000 +
    // 100 = 1200.
    EXPECT_EQ(label(1).getPosition(), (TwipsPoint{origin.x + 1200, origin.y + 100}));
    EXPECT_EQ(label(2).getPosition(), (TwipsPoint{origin.x + 100, origin.y + 400}));
    // A line's place begins at the left edge, x = 0, while its first label stands one gap further
    // in at x = 100. Both are at y = 100 + 200 + 100 = 400.
    EXPECT_EQ(second.getPlace(), (TwipsPoint{0, 400})) << "from the grid's corner";
}

TEST_F(SectionHeadingTest, OneLineMakesTheHeadingAsWideAsItAndAWideLabelIsNarrowed)
{
    // The 5000 given is far more than the labels need. A single line shrinks the heading to 1500,
    // whereas two lines keep the given width.
    showLabels({500, 700}, 5000);
    heading().layoutLines();
    ASSERT_EQ(heading().lines().size(), 1u);
    EXPECT_EQ(heading().getWidth(), 100 + 500 + 100 + 700 + 100);
    EXPECT_EQ(heading().getHeadingWidth(), heading().getWidth());

    // A label of 3000 can't fit into 2500 however the lines break, so the layout cuts the label
    // itself to 2500 - 2 * 100 = 2300.
    showLabels({3000, 500}, 2500);
    heading().setSize({2500, 0});
    heading().layoutLines();
    EXPECT_EQ(label(0).getWidth(), 2300) << "the heading's width less two gaps";
}

TEST_F(SectionHeadingTest, ALabelGrowsOnlyToTheInnerWidthUnlessItIsAlone)
{
    showLabels({1000, 500}, 2500);
    // The change is passed in as the wish and comes back as what was granted. From 1000, a wish of
    // 2000 would give 3000; the limit of 2300 leaves 1300.
    Twips change = 2000;
    heading().resizeHeadingPart(label(0), change, 0);
    EXPECT_EQ(change, 1300) << "cut to 2500 less two gaps";
    EXPECT_EQ(label(0).getWidth(), 2300);

    showLabels({1000}, 2500);
    // The previous call overwrote the variable with 1300, so the wish has to be set again.
    change = 2000;
    // With no other label on the heading the limit doesn't apply: the label becomes 3000 wide and
    // the heading follows with 3000 + 2 * 100 = 3200, beyond its earlier 2500.
    heading().resizeHeadingPart(label(0), change, 0);
    EXPECT_EQ(change, 2000);
    EXPECT_EQ(label(0).getWidth(), 3000);
    EXPECT_EQ(heading().getWidth(), 3200) << "a single label widens the heading with it";
}

TEST_F(SectionHeadingTest, APointFindsALabelOrTheHeadingAndALocatorFindsALabel)
{
    showLabels({1000, 1000, 1000}, 2500);
    heading().layoutLines();
    heading().placeElements();
    const TwipsPoint origin = heading().getPosition();
    std::ptrdiff_t index = 0;
    RDReportObject* found = nullptr;
    // The third label covers x from 100 to 1100 and y from 400 to 600, measured from the origin,
    // so the point (150, 450) lies in it.
    EXPECT_TRUE(heading().hitTestHeading({origin.x + 150, origin.y + 450}, index, found));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(found, &label(2));
    // The point (50, 50) lies in the gap before the first label. The heading itself is found
    // there, and the index -1 says that no label was hit.
    EXPECT_TRUE(heading().hitTestHeading({origin.x + 50, origin.y + 50}, index, found));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(found, &heading());
    EXPECT_FALSE(heading().hitTestHeading({origin.x + 2500, origin.y}, index, found)) << "the right edge is outside";
    // A miss must clear the result; otherwise the caller would still see the heading from the call
    // before.
    EXPECT_EQ(found, nullptr);

    RDObjectLocator locator;
    // A label's locator carries its index in the heading as the row, and the auxiliary mark tells
    // it apart from a locator into the grid proper.
    ASSERT_TRUE(heading().locateObject(label(1), locator));
    EXPECT_EQ(locator.row, 1);
    EXPECT_TRUE(locator.isAuxiliary);
    EXPECT_EQ(heading().findNested(locator), &label(1));
    EXPECT_TRUE(heading().containsObject(label(1)));
    EXPECT_FALSE(heading().containsObject(*report.grid));
    // Row 3 is one past the last label, and `none` is a locator without a row. Both must give null
    // instead of reading beyond the elements. The locator is reused, so it stays auxiliary and
    // differs in its row alone.
    for (const std::uint16_t row : {std::uint16_t{3}, RDObjectLocator::none}) {
        locator.row = row;
        EXPECT_EQ(heading().findNested(locator), nullptr) << row;
    }
}

TEST_F(SectionHeadingTest, TheGridsSectionFindsTheHeadingAndItsLabelsAndMovesThemWithTheGrid)
{
    showLabels({1000, 1000}, 2500);
    RDSection& section = *report.grid->getSection();
    // The casts give both entries one pointer type, which the braced list needs for its element
    // type to be deduced.
    for (RDReportObject* object : {static_cast<RDReportObject*>(&label(1)), static_cast<RDReportObject*>(&heading())}) {
        RDObjectLocator locator;
        // The section has to pass the search on to the grid's heading, and the locator it fills
        // must lead back to the very same object.
        ASSERT_TRUE(section.locateObject(*object, locator)) << "the section holds the grid's heading objects";
        EXPECT_TRUE(locator.isAuxiliary);
        EXPECT_EQ(section.objectFromLocator(locator), object);
    }
    // The grid in the same section must still resolve to itself, so the heading's locators don't
    // take the place of the grid's own.
    RDObjectLocator gridLocator;
    ASSERT_TRUE(section.locateObject(*report.grid, gridLocator));
    EXPECT_EQ(section.objectFromLocator(gridLocator), report.grid);

    RDSection& other = report.section(AreaPairKind::page);
    // Without two different sections the checks after the move would pass even if nothing had
    // moved.
    ASSERT_NE(&other, &section);
    ASSERT_OK(report.grid->setContainerSection(&other));
    EXPECT_EQ(heading().getSection(), &other);
    EXPECT_EQ(label(0).getSection(), &other) << "a label goes where its grid goes";
    EXPECT_EQ(label(1).getSection(), &other);
    // The grid goes back to the section it was built in before the fixture is torn down.
    ASSERT_OK(report.grid->setContainerSection(&section));
}

TEST_F(SectionHeadingTest, ALabelShowsItsMemberAndInTheDesignerItsDimensionsCaption)
{
    showLabels({1000}, 2500);
    RDSectHeadElement& element = *heading().elements()[0];
    EXPECT_EQ(label(0).getText(), L"Amount");
    EXPECT_EQ(element.getDimensionCaption(), L"Measures");
    // The design text replaces the text of the label itself, so a caller has to pair this with
    // restoreDesignText; otherwise the label keeps showing the dimension's caption instead of the
    // member.
    element.showDesignText();
    EXPECT_EQ(label(0).getText(), L"Measures");
    element.restoreDesignText();
    EXPECT_EQ(label(0).getText(), L"Amount");

    EXPECT_EQ(heading().getDisplayName(), L"OLAP Labels");
    EXPECT_EQ(label(0).getName(), L"");
}

TEST_F(SectionHeadingTest, RebuildingTheLabelsKeepsTheLookOfEachDimension)
{
    showLabels({1000}, 2500);
    RDReportObjectFormat format = label(0).getObjectFormat();
    // The format and the size are changed on the label directly and never handed to the heading
    // with updateFormatsFromElements. Applying the list has to pick them up before the old labels
    // go.
    format.canGrow = true;
    ASSERT_OK(label(0).setObjectFormat(format));
    // A size unlike the 1000 by 200 from showLabels proves that the rebuilt label took over this
    // look and not an earlier one.
    label(0).setSize({1234, 321});
    RDOlapSliceFieldList list;
    // The heading's own list is fetched and applied again unchanged, so any difference in the
    // label afterwards would come from the rebuilding.
    ASSERT_OK(heading().getSliceFieldList(list));
    ASSERT_EQ(list.fields.size(), 1u);
    EXPECT_EQ(list.fields[0].get(), measures());
    ASSERT_OK(heading().applySliceFieldList(list, false));

    ASSERT_EQ(heading().dimensionFormatInfos().size(), 1u);
    EXPECT_TRUE(label(0).getObjectFormat().canGrow);
    EXPECT_EQ(label(0).getSize(), (TwipsSize{1234, 321}));
}

TEST_F(SectionHeadingTest, ADimensionThatLeavesTheGridLeavesTheHeadingWithItsLook)
{
    showLabels({1000, 1000}, 2500);
    ASSERT_OK(heading().updateFormatsFromElements());
    // Two labels of one dimension leave one look, because looks are kept by dimension and not by
    // label.
    ASSERT_EQ(heading().dimensionFormatInfos().size(), 1u);
    // The conditions are moved out, not destroyed, so that they can be put back at the end. The
    // clear that follows is needed because a moved-from container isn't guaranteed to be empty.
    auto removed = std::move(report.grid->olapDefinition().sliceConditions());
    report.grid->olapDefinition().sliceConditions().clear();
    // This is the step that compares the heading with the grid's slices. Both the labels and the
    // look of the vanished dimension have to go.
    ASSERT_OK(heading().resynchronise(false));
    EXPECT_TRUE(heading().elements().empty());
    EXPECT_TRUE(heading().dimensionFormatInfos().empty());
    report.grid->olapDefinition().sliceConditions() = std::move(removed);
}

TEST_F(SectionHeadingTest, AParameterValueGivenToTheHeadingIsSavedWithTheGridsSlice)
{
    showLabels({1000, 1000}, 2500);
    heading().elements()[0]->getCondition()->setParameterName(L"Measure");
    heading().elements()[1]->getCondition()->setParameterName(L"Other");
    heading().setParameterValueByName(L"Measure", L"[Measures].[Sales]");
    // Parameter names are matched with regard to case, so this call finds no element and the value
    // set just before stays.
    heading().setParameterValueByName(L"measure", L"wrong case");
    EXPECT_EQ(heading().elements()[0]->getCondition()->getParameterValue(), L"[Measures].[Sales]");
    EXPECT_EQ(heading().elements()[1]->getCondition()->getParameterValue(), L"");

    // Writing the grid is what carries the elements' values over to its slice conditions. The
    // records are needed for nothing else, so the reading callback takes nothing from them.
    ASSERT_OK(loadRecords(storedRecords([&](CSRecordStream& stream) { return report.grid->writeRecords(stream); }, {},
                                        report.document.get()),
                          [](CSRecordStream&) { return Status::ok; }));
    // The elements are copied from the last to the first: the first element's value is the one that stays.
    EXPECT_EQ(report.grid->olapDefinition().sliceConditions()[0]->getParameterValue(), L"[Measures].[Sales]");
}

TEST_F(SectionHeadingTest, StoringAnElementWithoutItsSliceConditionFails)
{
    // An element is stored as the position of its condition among the grid's slices. Once those
    // are emptied there is no index to write, and the write has to fail instead of storing a wrong
    // one.
    showLabels({1000}, 2500);
    auto removed = std::move(report.grid->olapDefinition().sliceConditions());
    report.grid->olapDefinition().sliceConditions().clear();
    // The lambda limits the life of the file and the stream to the write, and hands out the
    // status. The checks after it don't leave the test on failure, so the conditions are put back
    // either way.
    const Status status = [&] {
        CSMemFile file;
        CSRecordStream stream(file, defaultRecordVersion);
        return heading().writeRecords(stream);
    }();
    EXPECT_EQ(status, Status::notSupported);
    report.grid->olapDefinition().sliceConditions() = std::move(removed);
}

TEST_F(SectionHeadingTest, TheHeadingsRecordHoldsItsSettingsAndItsElementsBySliceIndex)
{
    showLabels({1000, 1000, 1000}, 2500);
    // Both calls prepare what is stored: this one collects the labels' looks, and recalcLayout
    // breaks the labels into the two lines that the record counts.
    ASSERT_OK(heading().updateFormatsFromElements());
    report.grid->recalcLayout();
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return heading().writeRecords(stream); }, {},
                                     report.document.get());
    std::vector<std::byte> settings;
    std::vector<std::wstring> captions;
    std::vector<std::uint16_t> tags;
    ASSERT_OK(loadRecords(
        bytes,
        [&](CSRecordStream& stream) {
            RecordHeader header;
            RETURN_IF_ERROR(stream.readRecordHeader(header));
            tags.push_back(header.tag);
            // The base object's record 158 lies inside 326. It has to be closed before the
            // heading's own settings can be read from the rest of 326.
            RETURN_IF_ERROR(stream.readRecordHeader(header));
            tags.push_back(header.tag);
            RETURN_IF_ERROR(stream.closeRecord());
            // The sum follows the fields in order, 30 bytes in total. The 3 * 2 in the middle is
            // one slice index for each of the three elements, so it changes with the number of
            // labels.
            settings.resize(2 + 4 + 4 + 2 + 2 + 3 * 2 + 2 + 4 + 2 + 2);
            RETURN_IF_ERROR(stream.readBytes(settings.data(), settings.size()));
            // The captions carry no count of their own here; they are read until record 326 is
            // used up, which gives one per element.
            while (stream.moreInRecord() > 0) {
                std::wstring caption;
                RETURN_IF_ERROR(stream.read(caption));
                captions.push_back(caption);
            }
            RETURN_IF_ERROR(stream.closeRecord());
            // The tags of the records at the heading's level that follow.
            for (;;) {
                RETURN_IF_ERROR(stream.readRecordHeader(header));
                // Records of other kinds, such as the heading's format, are opened and closed
                // without being noted. Record 327 ends the heading and with it the loop.
                if (header.tag == 328 || header.tag == 333 || header.tag == 334 || header.tag == 327)
                    tags.push_back(header.tag);
                RETURN_IF_ERROR(stream.closeRecord());
                if (header.tag == 327)
                    return Status::ok;
            }
        },
        report.document.get()));
    // Above the grid, gaps of 100, three elements on two lines, each the first slice condition; one look, the width,
    // element records following, no option.
    EXPECT_TRUE(hasBytes(settings, "0001 00000064 00000064 0003 0002 0000 0000 0000 0001 000009C4 0001 0000"));
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Measures", L"Measures", L"Measures"}));
    // The repeats follow from the content: 328 once for each of two lines, 333 once for the single
    // look, and 334 once for each of three elements.
    EXPECT_EQ(tags, (std::vector<std::uint16_t>{326, 158, 328, 328, 333, 334, 334, 334, 327}));
}

TEST_F(SectionHeadingTest, AGridReadBackHasItsHeadingWithTheSameLabelsAndLooks)
{
    showLabels({1000, 1000, 1000}, 2500);
    // The middle label gets a size of its own, so that labels coming back in another order would
    // be noticed.
    label(1).setSize({900, 250});
    ASSERT_OK(heading().updateFormatsFromElements());
    report.grid->recalcLayout();
    const auto reopened = report.roundTrip();
    RDOlapGridObject* grid = nullptr;
    for (const auto& role : (*reopened)->gridObjects().olapGrids())
        grid = dynamic_cast<RDOlapGridObject*>(&role->asReportObject());
    ASSERT_NE(grid, nullptr);
    RDOlapGridSectionHeadingObject& read = *grid->getHeading();
    EXPECT_EQ(read.getGridObject(), grid);
    // The links to the holders have to be rebuilt on reading: the heading belongs to the grid that
    // was read, and each label to the heading that was read.
    EXPECT_EQ(read.getContainerRef()->getHolder(), grid);
    EXPECT_EQ(read.getPlacement(), OlapHeadingPlacement::above);
    ASSERT_EQ(read.elements().size(), 3u);
    for (const auto& element : read.elements()) {
        ASSERT_NE(element->getTextObject(), nullptr);
        EXPECT_EQ(element->getTextObject()->getText(), L"Amount");
        EXPECT_EQ(element->getTextObject()->getContainerRef()->getHolder(), &read);
        // The reopened document has its own field definitions, so the element is compared with the
        // reopened grid's dimension. The look further down is compared with the first document's
        // by name for the same reason.
        EXPECT_EQ(element->getDimensionField(), grid->olapDefinition().sliceConditions()[0]->getDimensionField());
    }
    EXPECT_EQ(read.elements()[1]->getTextObject()->getSize(), (TwipsSize{900, 250}));
    EXPECT_EQ(read.lines().size(), heading().lines().size()) << "laid out again by the grid";
    EXPECT_EQ(read.getSize(), heading().getSize());
    ASSERT_EQ(read.dimensionFormatInfos().size(), 1u);
    EXPECT_EQ(read.dimensionFormatInfos()[0]->getDimensionFieldName(), measures()->getName());
}

TEST_F(SectionHeadingTest, ACopyOfTheGridKeepsItsHeadingsLabelsPlacesAndLooks)
{
    showLabels({1000, 1000, 1000}, 2500);
    label(2).setSize({800, 300});
    // The three labels share one dimension, so the look of the last one, 800 by 300, is what
    // remains. Layout and placing come next, so that the lines and offsets exist before the grid
    // is stored.
    ASSERT_OK(heading().updateFormatsFromElements());
    report.grid->recalcLayout();
    report.grid->getHeading()->placeElements();
    const auto bytes = storedArchive([&](CSArchive& archive) { return report.grid->store(archive); });
    std::unique_ptr<RDReportObject> object;
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) {
        return RDReportObject::loadCopy(archive, nullptr, report.section(AreaPairKind::report), object);
    })) << errorChainText();
    auto* copy = dynamic_cast<RDOlapGridObject*>(object.get());
    ASSERT_NE(copy, nullptr);
    const RDOlapGridSectionHeadingObject& copied = *copy->getHeading();
    EXPECT_EQ(copied.getGridObject(), copy);
    ASSERT_EQ(copied.elements().size(), 3u);
    ASSERT_EQ(copied.lines().size(), 2u);
    for (std::size_t i = 0; i < 3; ++i) {
        const RDTextObject* copiedLabel = copied.elements()[i]->getTextObject();
        ASSERT_NE(copiedLabel, nullptr);
        EXPECT_EQ(copiedLabel->getText(), L"Amount");
        EXPECT_EQ(copiedLabel->getContainerRef()->getOffset(), label(i).getContainerRef()->getOffset()) << i;
        EXPECT_EQ(copiedLabel->getSize(), label(i).getSize()) << i;
    }
    // The copy's second line must point to the copy's own third label. The line breaks as before,
    // since 2300 + 800 + 100 = 3200 is still more than 2500.
    EXPECT_EQ(copied.getLine(1)->getObject(0), copied.elements()[2]->getTextObject());
    EXPECT_EQ(copied.getHeadingWidth(), 2500);
    ASSERT_EQ(copied.dimensionFormatInfos().size(), 1u);
    EXPECT_EQ(copied.dimensionFormatInfos()[0]->getSize(), (TwipsSize{800, 300})) << "the last label's look";
}

TEST_F(SectionHeadingTest, AHeadingOfAnOlderFileTakesItsWidthAndItsLabelsFromTheCube)
{
    showLabels({1000}, 2500);
    const RDOlapGridSectionHeadingObject& written = heading();
    // Record 326 ends after the slice indexes: no looks, no width, no element records, no option, no captions.
    std::int32_t gaps[2] = {50, 70};
    // The line count is 0 and the callback writes nothing, so the reader finds no stored label and
    // has to make the one element's label itself.
    const auto bytes = olderRecords(2, gaps, 0, [](CSRecordStream&) { return Status::ok; });
    std::unique_ptr<RDOlapGridSectionHeadingObject> read;
    ASSERT_OK(readHeading(bytes, read)) << errorChainText();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPlacement(), OlapHeadingPlacement::left);
    EXPECT_EQ(read->getHorizontalGap(), 50);
    EXPECT_EQ(read->getVerticalGap(), 70);
    EXPECT_EQ(read->getHeadingWidth(), written.getWidth()) << "the object's width";
    EXPECT_EQ(read->getOptionFlag(), 0);
    EXPECT_TRUE(read->dimensionFormatInfos().empty());
    ASSERT_EQ(read->elements().size(), 1u);
    ASSERT_NE(read->elements()[0]->getTextObject(), nullptr);
    EXPECT_EQ(read->elements()[0]->getTextObject()->getText(), L"Amount") << "the member's text from the cube";
    EXPECT_EQ(read->getContainerRef()->getHolder(), report.grid);
}

TEST_F(SectionHeadingTest, ALabelOfTheOlderFormThatShowsAFieldComesBackAsATextWithTheDimensionsCaption)
{
    showLabels({1000}, 2500);
    // The field object measures 1000 by 240, from its corners (300, 400) and (1300, 640). The
    // label read back has to take over that size and its offset.
    RDFieldObject& old =
        report.placeField(report.section(AreaPairKind::report), report.addFormula(L"Old", L"1"), {300, 400, 1300, 640});
    std::int32_t gaps[2] = {100, 100};
    // The line count of 1 promises one block: record 328, the records of the object standing as
    // the label, then the empty record 329.
    const auto bytes = olderRecords(1, gaps, 1, [&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.beginRecord({328, 0x0700, LengthWidth::byte}));
        RETURN_IF_ERROR(stream.write(std::int32_t{240}, asCompactLong(0), asCompactLong(100), std::uint16_t{1}));
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(old.writeRecords(stream));
        return stream.writeRecord({329, 0x0700, LengthWidth::none});
    });
    std::unique_ptr<RDOlapGridSectionHeadingObject> read;
    ASSERT_OK(readHeading(bytes, read)) << errorChainText();
    ASSERT_EQ(read->elements().size(), 1u);
    const RDTextObject* label = read->elements()[0]->getTextObject();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), L"Amount") << "refreshed from the cube, without element records";
    EXPECT_EQ(label->getSize(), old.getSize());
    EXPECT_EQ(label->getContainerRef()->getOffset(), old.getContainerRef()->getOffset());
    // The field object that was read isn't dropped when a text takes its place. It is kept among
    // the replaced objects, still with its field definition.
    ASSERT_EQ(read->replacedObjects().size(), 1u);
    EXPECT_NE(read->replacedObjects()[0]->getFieldDefinition(), nullptr);
    EXPECT_TRUE(read->lines().empty()) << "the grid lays the lines out again";
}

TEST_F(SectionHeadingTest, AGridOfAFileWithoutAHeadingGetsOneThatIsNotPlacedAndKeepsItsSize)
{
    // Record 354 stands where a heading would begin with 326. Reading still succeeds and yields a
    // heading, so callers need no null check for such a file.
    const auto bytes =
        storedRecords([&](CSRecordStream& stream) { return stream.writeRecord({354, 0x0700, LengthWidth::none}); }, {},
                      report.document.get());
    std::unique_ptr<RDOlapGridSectionHeadingObject> read;
    ASSERT_OK(readHeading(bytes, read));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPlacement(), OlapHeadingPlacement::none);
    EXPECT_EQ(read->getSize(), (TwipsSize{0, 0}));
    // The fixture's grid has a heading without labels here, which adds nothing, so the size with
    // and without the heading is the same.
    EXPECT_EQ(report.grid->getGridSize(), report.grid->getSize());
    EXPECT_TRUE(read->elements().empty());
}

} // namespace
} // namespace zentyr::test
