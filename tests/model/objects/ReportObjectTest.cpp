/*
 * Tests what report objects have in common: their rectangle and border, locks, hyperlinks, XML
 * names, designer painting, stored forms and the clipboard. A test usually puts an object in the
 * fixture's detail section, changes it through its setters and reads the outcome from the object,
 * the report or the pixels of a test canvas. Stored forms are tested from both ends: written bytes
 * are compared with a fixed pattern, and old, foreign or shortened data goes to the readers, which
 * must answer with a status. A changed byte pattern therefore means a changed file format, not
 * just a changed test.
 */
#include "fields/FieldCollector.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/ReportViewOptions.h"
#include "tests/harness/GuardPages.h"
#include "tests/support/drawing/TestCanvas.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

using Item = RDReportPartLink::Item;
using ReportObjectTest = ObjectFixture;

// Between beginFormatting and endFormatting the setters write runtime overrides, and endFormatting
// drops them, so the design values need no restoring by hand.
TEST_F(ReportObjectTest, TheFormatEventChangesOneInstanceAndLeavesTheDesignAlone)
{
    RDTextObject& object = placeText(L"a", {100, 50, 1100, 250});

    detail.beginFormatting();
    // A TwipsRect holds left, top, right and bottom, so left 300 with width 500 puts the right
    // edge at 800.
    object.setLeft(300);
    object.setWidth(500);
    RDReportObjectFormat hidden;
    hidden.visible = false;
    ASSERT_OK(object.setObjectFormat(hidden));
    EXPECT_EQ(object.getRect(), (TwipsRect{300, 50, 800, 250}));
    EXPECT_FALSE(object.getObjectFormat().visible);
    EXPECT_TRUE(object.hasRuntimeOverrides());

    // A page may go on using the format of its instance.
    const RefPtr<const RDReportObjectFormat> lent(&object.getObjectFormat());
    // The setter has to install another format object instead of writing into the current one. If
    // it wrote in place, the lent format would turn visible here and a page already formatted
    // would change with it.
    ASSERT_OK(object.setObjectFormat({}));
    detail.endFormatting();
    EXPECT_FALSE(lent->visible);
    EXPECT_EQ(object.getRect(), (TwipsRect{100, 50, 1100, 250}));
    EXPECT_TRUE(object.getObjectFormat().visible);
    EXPECT_FALSE(object.hasRuntimeOverrides());
}

// The outer rectangle is the object's own rectangle widened by the space its lines and its shadow
// take, which depends on the placement.
TEST_F(ReportObjectTest, TheOuterRectangleFollowsTheBorder)
{
    constexpr TwipsRect rect{1000, 1000, 2000, 1200};
    const struct
    {
        BorderPlacement placement;
        bool shadow;
        TwipsRect outer;
    } cases[] = {
        {BorderPlacement::outside, false, {960, 1000, 2000, 1280}},
        {BorderPlacement::outside, true, {960, 1000, 2080, 1340}},
        {BorderPlacement::inside, false, rect},
        {BorderPlacement::outsideMirrored, false, {1000, 940, 2020, 1200}},
    };
    RDReportObject object(&detail);
    object.setRect(rect);
    // Without a border the two rectangles are the same.
    EXPECT_EQ(object.getOuterRect(), rect);

    for (const auto& [placement, shadow, outer] : cases) {
        RDAdornmentType border;
        border.leftLineStyle = LineStyle::singleLine;
        border.bottomLineStyle = LineStyle::doubleLine;
        border.placement = placement;
        border.dropShadow = shadow;
        ASSERT_OK(object.setAdornment(border));
        EXPECT_EQ(object.getOuterRect(), outer);
    }
}

// A cell's position is the grid's position plus the offset in its container reference: 1000 + 100
// and 2000 + 50.
TEST_F(ReportObjectTest, AnObjectInAGridMovesWithTheGrid)
{
    FakeGrid grid(detail);
    grid.setPosition({1000, 2000});
    RDReportObject cell(&detail);
    cell.setContainerRef(std::make_unique<RDGridObjectContainerRef>(grid, TwipsPoint{100, 50}));
    EXPECT_EQ(cell.getPosition(), (TwipsPoint{1100, 2050}));

    grid.setLeft(0);
    // Setting a cell's position takes section coordinates, not an offset. With the grid's left at
    // 0 both would give 70, and the top stays at 2050 because neither call touches it.
    cell.setLeft(70);
    EXPECT_EQ(cell.getPosition(), (TwipsPoint{70, 2050}));
    EXPECT_EQ(cell.getSection(), &detail);
}

// A lock on position and size stops moving and resizing but not other changes, whereas a read-only
// section or report stops changes to content and format too.
TEST_F(ReportObjectTest, LocksComeFromTheObjectItsSectionAndItsReport)
{
    RDTextObject& object = placeText(L"a");
    EXPECT_TRUE(object.allowsMove() && object.allowsChange());

    object.getObjectFormat().lockPositionAndSize = true;
    EXPECT_FALSE(object.allowsMove() || object.allowsWidthChange());
    EXPECT_TRUE(object.allowsChange());

    // Each lock is released before the next is set, so each must be enough alone. The position
    // lock stays on throughout, but the check above has shown that it does not forbid changes.
    for (bool* lock : {&detail.getSectionOptions().inheritedReadOnly, &report->settings().readOnly}) {
        *lock = true;
        EXPECT_FALSE(object.allowsChange() || object.allowsFormatChange());
        *lock = false;
    }
}

// The hyperlink type decides whether the object has a report part link, and also what that link
// needs to be valid: an object name is enough within the report, while the absolute type needs the
// report's address as well.
TEST_F(ReportObjectTest, OnlyReportPartHyperlinksKeepALink)
{
    RDTextObject& object = placeText(L"a");
    ASSERT_OK(object.setHyperlinkType(HyperlinkType::reportObject));
    object.getReportPartLink()->setText(Item::objectName, L"Total1");
    EXPECT_TRUE(object.hasValidReportPartLink());

    ASSERT_OK(object.setHyperlinkType(HyperlinkType::reportObjectAbsolute));
    EXPECT_FALSE(object.hasValidReportPartLink()) << "it lacks the report's address";

    // Changing to a website discards the link. Changing on to drillDown makes a new, empty one, so
    // the name Total1 does not come back.
    ASSERT_OK(object.setHyperlinkType(HyperlinkType::website));
    EXPECT_EQ(object.getReportPartLink(), nullptr);
    ASSERT_OK(object.setHyperlinkType(HyperlinkType::drillDown));
    EXPECT_TRUE(object.getReportPartLink()->isEmpty());
}

// A hyperlink may hold formulas in its own text and in the items of its link. The fields they name
// count as used, both in this report and in the reopened one.
TEST_F(ReportObjectTest, TheFormulasOfAHyperlinkUseTheirFieldsAndSurviveSaving)
{
    RDTextObject& object = placeText(L"a");
    EXPECT_FALSE(object.usesFields());
    ASSERT_OK(object.setHyperlinkType(HyperlinkType::reportObject));
    ASSERT_OK(object.setHyperlinkText(L"ToText({Orders.Amount})", true));
    RDReportPartLink& link = *object.getReportPartLink();
    // Plain text gives no formula, and braces alone do not make one: {No.Such} has none, while
    // {Orders.Customer} does. The text of an item is kept either way, so {No.Such} can still be
    // read after saving.
    link.setText(Item::objectName, L"Total1");
    link.setText(Item::dataContext, L"{Orders.Customer}");
    link.setText(Item::reportUri, L"{No.Such}");
    EXPECT_EQ(link.getFormula(Item::objectName), nullptr);
    EXPECT_EQ(link.getFormula(Item::reportUri), nullptr);
    EXPECT_TRUE(object.usesFields());

    const auto reopened = report.roundTrip();
    const auto& copy = objectAt<RDTextObject>(reopened->detail());
    EXPECT_EQ(copy.getHyperlinkText().text, L"ToText({Orders.Amount})");
    EXPECT_EQ(copy.getReportPartLink()->getReportUri(), L"{No.Such}");
    ASSERT_NE(copy.getReportPartLink()->getFormula(Item::dataContext), nullptr);
    EXPECT_TRUE(copy.getReportPartLink()->getFormula(Item::dataContext)->canBeEvaluated());
    EXPECT_TRUE(reopened->column(L"Orders.Customer").isUsed());
}

// A hyperlink stored without a type has only its text, and afterLoad works out the type from how
// that text begins or, for a formula, from its whole shape.
TEST_F(ReportObjectTest, AHyperlinkFromBeforeTheTypesGetsOne)
{
    // In the last two rows, a quoted mailto: joined to one field is an e-mail field value, but the
    // same shape with a further "/" after the field fits no type and stays none.
    const struct
    {
        const wchar_t* text;
        bool isFormula;
        HyperlinkType type;
    } cases[] = {
        {L"", false, HyperlinkType::none},
        {L"http://example.org", false, HyperlinkType::website},
        {L"mailto:ann@example.org", false, HyperlinkType::email},
        {L"c:\\notes.txt", false, HyperlinkType::file},
        {L"\"mailto:\" + {Orders.Customer}", true, HyperlinkType::emailFieldValue},
        {L"\"http://\" + {Orders.Customer} + \"/\"", true, HyperlinkType::none},
    };
    for (const auto& [text, isFormula, type] : cases) {
        RDFieldObject& object = report.placeField(detail, report.column(L"Orders.Customer"));
        ASSERT_OK(object.setHyperlinkText(text, isFormula));
        object.afterLoad();
        EXPECT_EQ(object.getHyperlinkType(), type) << text;
        EXPECT_EQ(object.getHyperlinkText().text, text);
        // An object that gets a type is also entered among the report's named objects. The
        // deletion below empties that list again, so every case starts from zero.
        EXPECT_EQ(report->namedObjects().size(), type == HyperlinkType::none ? 0u : 1u);
        ASSERT_OK(report->deleteObject(object, false));
    }
}

// The fixed scheme gives an object the name of its kind, repeated as often as needed. Scheme 1
// takes the field's name or a word for the kind and numbers repeats from the second on: Line, then
// Line_1.
TEST_F(ReportObjectTest, XmlNamesAreFixedOrDerivedFromTheReport)
{
    RDFieldObject& field = report.placeField(detail, report.column(L"Orders.Amount"));
    RDLineObject& line = report.placeLine(detail);
    RDLineObject& second = report.placeLine(detail);
    RDTextObject& text = placeText(L"a");
    // Naming runs in this order, which decides which of the two lines gets the plain name. A
    // hyphen after a name marks a tag that is skipped. The second call must replace the names the
    // first one set.
    const auto names = [&] {
        std::wstring all;
        for (RDReportObject* object : std::initializer_list<RDReportObject*>{&field, &line, &second, &text}) {
            object->setXmlTagName();
            all += object->getXmlTag().getName() + (object->getXmlTag().isSkipped() ? L"- " : L" ");
        }
        return all;
    };
    EXPECT_EQ(names(), L"FormattedField UnknownObject- UnknownObject- FormattedText ");
    report->settings().xml.namingScheme = 1;
    EXPECT_EQ(names(), L"Orders.Amount Line- Line_1- Text ");
}

// The right line touches both right corners, so only the two left corners get a mark.
TEST_F(ReportObjectTest, OnlyCornersWithoutLinesAreMarked)
{
    const TestCanvas canvas;
    CSDrawContext context(canvas.dc());

    RDReportObject object(&detail);
    object.setRect({150, 150, 1500, 750});
    object.getAdornment().rightLineStyle = LineStyle::singleLine;
    constexpr COLORREF red = RGB(255, 0, 0);
    object.drawCornerMarks(context, {}, red);

    // The marks sit on the outer rectangle, which the right line has widened. A RECT excludes its
    // right and bottom edges, so bottom - 3 is the third pixel from the end. The arm is three
    // pixels long: left + 2 is red and left + 3 no longer is.
    const RECT box = context.mapRect(object.getOuterRect());
    EXPECT_EQ(canvas.pixel(box.left + 2, box.top), red);
    EXPECT_EQ(canvas.pixel(box.left, box.bottom - 3), red);
    EXPECT_NE(canvas.pixel(box.left + 3, box.top), red);
    EXPECT_NE(canvas.pixel(box.right - 1, box.top), red);
}

// Dimming replaces both the object's own back colour and the colour of its border marks by the
// colours for suppressed fields.
TEST_F(ReportObjectTest, TheDesignerPaintsTheBorderAndADimmedObjectInTheSuppressedColours)
{
    const TestCanvas canvas;
    CSDrawContext context(canvas.dc());
    constexpr COLORREF blue = RGB(0, 0, 255), unpainted = RGB(0, 0, 0);
    const ReportViewOptions view;

    struct Case
    {
        COLORREF back;
        bool dimmed;
        COLORREF middle;
    };
    for (const Case& each : {Case{noBackColour, false, unpainted}, Case{blue, false, blue},
                             Case{blue, true, view.suppressedFieldBackColour}}) {
        RDReportObject object(&detail);
        object.setRect({150, 150, 1500, 750});
        object.getAdornment().backColour = each.back;
        const RECT box = context.mapRect(object.getRect());
        // Starting from black removes the previous case's picture and makes an unpainted middle
        // recognisable, as an object without a back colour must leave it untouched.
        PatBlt(canvas.dc(), 0, 0, TestCanvas::side, TestCanvas::side, BLACKNESS);

        EXPECT_OK(object.drawInDesigner(context, {}, each.dimmed));
        EXPECT_EQ(canvas.pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2), each.middle);
        const COLORREF mark = each.dimmed ? view.suppressedFieldTextColour : RGB(0, 0, 0);
        const RECT outer = context.mapRect(object.getOuterRect());
        EXPECT_EQ(canvas.pixel(outer.left + 2, outer.top), mark);
    }
}

// Stored forms

TEST_F(ReportObjectTest, TheCommonRecordHasItsDocumentedBytes)
{
    RDReportObject object(&detail);
    object.setSize({0x120, 0x30});
    object.setMargins({1, 2, 3, 4});
    ASSERT_TRUE(object.setName(L"Ab"));
    object.setRepositoryLink({L"id", 7, 8, L"t"});

    const auto bytes = storedRecords([&](CSRecordStream& stream) { return object.writeRecords(stream); });
    EXPECT_TRUE(hasBytes(std::span(bytes).subspan(6), "00000120 00000030 0001 0002 0003 0004 'Ab'00 FFFFFFFF"
                                                      "0151 8165 0000 'id'00 00000007 00000008 't'00"));
}

// Nothing follows the name and the -1 here, so the reader has to accept the absence of the later
// records and leave the object without a link.
TEST_F(ReportObjectTest, AnOlderShorterRecordIsRead)
{
    const auto write = [](CSRecordStream& stream) {
        // A negative width is read as its positive value, 300. For INT32_MIN that value does not
        // fit in 32 bits, so a bare change of sign would not do. The height must come out positive
        // all the same.
        return stream.writeRecord({158, 0x0700}, TwipsSize{-300, INT32_MIN}, asCompactLong(TwipsRect{}), L"Old", -1);
    };
    RDReportObject object;
    ASSERT_OK(roundTripRecords(write, [&](CSRecordStream& stream) { return object.readRecords(stream); }));
    EXPECT_EQ(object.getName(), L"Old");
    EXPECT_EQ(object.getWidth(), 300);
    EXPECT_GT(object.getHeight(), 0);
    EXPECT_EQ(object.getReportPartLink(), nullptr);
}

// An object that cannot be read must show up in the status, or a report would open with the object
// silently missing. Damage and a record that does not start an object on its own are told apart.
TEST_F(ReportObjectTest, AnObjectThatCannotBeReadIsRefusedRatherThanDropped)
{
    const auto statusOf = [&](std::uint16_t tag) {
        std::unique_ptr<RDReportObject> object;
        return readObject(storedRecords([&](CSRecordStream& stream) { return stream.writeRecord({tag, 0x0700}); }),
                          object);
    };
    // A cross-tab's, a chart's, a map's or an OLAP grid's record (of any of its three forms) without the records
    // inside it is damaged.
    for (const std::uint16_t tag : {185, 180, 182, 187, 351, 353})
        EXPECT_TRUE(failed(statusOf(tag))) << tag;
    // The end of a line, the fields and texts of a grid's cells, which their grid reads, and no record at all.
    for (const std::uint16_t tag : {171, 161, 167, 0})
        EXPECT_EQ(statusOf(tag), Status::notSupported) << tag;

    std::unique_ptr<RDContainerRef> reference;
    EXPECT_EQ(roundTripRecords([](CSRecordStream& stream) { return stream.writeRecord({253, 0x0700}); },
                               [&](CSRecordStream& in) { return RDContainerRef::readContainerRef(in, reference); }),
              StreamError::invalidData);
}

// Cut-short data is tried for both stored forms, records and archive. A reader that fails must not
// hand over a partly filled object, which the null check after both attempts confirms.
TEST_F(ReportObjectTest, DamagedObjectsFailWithoutHarm)
{
    placeText(L"a\nb");
    report.placeLine(detail);
    report.placeField(detail, report.column(L"Orders.Date"));
    const GuardPages guard;

    for (const auto& original : detail.objects()) {
        std::unique_ptr<RDReportObject> object;
        expectTruncationsFail(recordsOf(*original), [&](auto bytes) { return readObject(bytes, object); });

        const auto load = [&](CSArchive& archive) {
            return RDReportObject::loadCopy(archive, nullptr, detail, object);
        };
        expectTruncationsFail(storedArchive([&](CSArchive& archive) { return original->store(archive); }),
                              [&](auto bytes) { return loadArchive(bytes, load); });
        EXPECT_EQ(object, nullptr);
    }
}

// The clipboard

TEST_F(ReportObjectTest, TheDescriptorSaysWhatADropWouldBe)
{
    RDFieldObject& total =
        report.placeField(detail, report.addSum(report.column(L"Orders.Amount")), {90, 0, 1090, 200});
    total.getAdornment().leftLineStyle = LineStyle::singleLine;
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(total, *data, POINT{1000, 0}));

    // Here the low byte comes first: 3200 is the block's length, 50. The sizes follow as 1000 by
    // 200 and, with the 40 of the left line, 1040 by 200. The next pair is the border's offset, 40
    // and 0. The grab point of 1000 hundredths of a millimetre becomes 567 twips. Bytes 34 to 37
    // are left out, since the baseline depends on the font.
    std::vector<std::byte> block = *getGlobalData(*data, getObjectDescriptorFormat());
    EXPECT_TRUE(hasBytes(std::span(block).first(34),
                         "3200 E8030000 C8000000 10040000 C8000000 28000000 00000000 37020000 00000000"));
    EXPECT_TRUE(hasBytes(std::span(block).subspan(38, 12), "0100 0000 FFFF 0100 0100 0800"));
    EXPECT_EQ(readObjectDescriptor(*data)->baseline, total.getBaseline());

    // Only the declared length changes, the block keeps its 50 bytes. The kind is in the last two,
    // so a length of 48 still gives a descriptor but no kind, and 46 is refused.
    const auto withLength = [&](int length) {
        block[0] = static_cast<std::byte>(length);
        data->offer(getObjectDescriptorFormat(), block);
        return readObjectDescriptor(*data);
    };
    EXPECT_EQ(withLength(50)->kind, ObjectKind::field);
    EXPECT_EQ(withLength(48)->kind, ObjectKind::none);
    EXPECT_EQ(withLength(46), std::nullopt);

    // With only the OLE descriptor on offer the reader falls back on it and gets the outer width,
    // 1040, instead of the object's 1000.
    const ComPtr<DataObject> foreign = makeComObject<DataObject>();
    foreign->offer(getOleObjectDescriptorFormat(), *getGlobalData(*data, getOleObjectDescriptorFormat()));
    EXPECT_EQ(readObjectDescriptor(*foreign)->size, (TwipsSize{1040, 200}));
}

// Data without the object format and data whose archive holds some other class are refused with
// different statuses, so a caller can tell nothing to paste from the wrong thing.
TEST_F(ReportObjectTest, OnlyReportObjectsArePasted)
{
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    std::unique_ptr<RDReportObject> object;
    EXPECT_EQ(createFromClipboardData(*data, detail, object), Status::notImplemented);

    data->offer(getObjectClipboardFormat(),
                storedArchive([](CSArchive& archive) { return archive.writeClass(RDSection::classRecord); }));
    EXPECT_EQ(createFromClipboardData(*data, detail, object), ArchiveError::badClass);
}

// XML tags

TEST_F(ReportObjectTest, AnXmlTagIsSavedOnlyIfItKeepsItsName)
{
    RDXmlTag tag;
    tag.setName(L"Row");
    // Attribute names are compared with their case, and setting a name again removes the old entry
    // and appends the new one. These three calls therefore leave ID and then id, which gives id
    // the index 1.
    tag.setAttribute({L"id", L"old"});
    tag.setAttribute({L"ID", L"x"});
    tag.setAttribute({L"id", L"y", false, L"r", 5});
    const auto write = [&](CSRecordStream& stream) { return tag.writeRecords(stream); };
    EXPECT_TRUE(hasBytes(storedRecords(write), "0151"));

    tag.setKeepsName(true);
    // The length after each record number counts the body: 'Row' with its zero, one byte and two
    // 16-bit numbers make 9. The attributes have a one-byte length, 8 and 9.
    EXPECT_TRUE(hasBytes(storedRecords(write), "8151 0009 'Row'00 00 0000 0002  4153 08 'ID'00 01 'x'00 00 00"
                                               "4153 09 'id'00 00 'y'00 'r'00 05  0152"));

    RDXmlTag read;
    RDXmlTag loaded;
    // The tag passes through records first and an archive second, so whatever either form loses is
    // missing at the end.
    ASSERT_OK(roundTripRecords(write, [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return read.store(archive); },
                               [&](CSArchive& archive) { return loaded.load(archive); }));
    EXPECT_TRUE(loaded.keepsName());
    EXPECT_EQ(loaded.indexOfAttribute(L"id"), 1u);
    EXPECT_EQ(loaded.attributes()[1].reservedText, L"r");
}

// An attribute that is not literal takes its value from a placed field object found by name. The
// match respects case, so orders.amount finds nothing and its text becomes the value.
TEST_F(ReportObjectTest, AnXmlAttributeThatNamesNoShownFieldBecomesLiteral)
{
    RDFieldObject& amount = report.placeField(detail, report.column(L"Orders.Amount"));
    RDXmlTag tag;
    tag.setAttribute({L"a", L"Orders.Amount", false});
    tag.setAttribute({L"b", L"orders.amount", false});
    tag.registerAttributes(report.definition());

    EXPECT_EQ(tag.attributes()[0].fieldObject, &amount);
    EXPECT_FALSE(tag.attributes()[0].valueIsLiteral);
    EXPECT_TRUE(tag.attributes()[1].valueIsLiteral);
}

} // namespace
} // namespace zentyr::test
