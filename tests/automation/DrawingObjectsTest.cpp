// A host draws lines and boxes in sections, changes their geometry and style, and deletes objects again.

#include "automation/objects/RDDrawingObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "support/com/ComErrors.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Drives the sections of one report through the automation interfaces and checks the outcome both
// through the getters of the proxies and in the model behind them. A test asks the fixture for a
// section, adds lines or boxes to it and then edits or deletes them; the proxies work on the
// report's own objects, so an edit shows in report.detail() at once. Tests of recording prepare
// their objects, call startHistory, make the edit and then ask recorded. The value declared here
// stands for the optional end section when a call leaves it out.
const Variant absent = Variant::missing();

class DrawingObjects : public testing::Test
{
protected:
    // High enough for the shapes that the tests add to the details, the lowest of which ends at
    // 900, so that the growth to 1500 in the geometry test can only come from the edit.
    DrawingObjects() { report.detail().setHeight(1000); }

    // Members are built in the order of declaration and destroyed in reverse: the proxies are in
    // place before the report exists and outlast it, and the reference below needs a finished
    // report.
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    // Sections are looked up by their short code, D for the details and PH for the page header. A
    // failed lookup is recorded as a test failure and gives an empty pointer.
    ComPtr<ISection> section(const wchar_t* code)
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> result;
        EXPECT_EQ(sections->get_Item(Variant(code), result.put()), S_OK);
        return result;
    }
    ComPtr<ISection> details() { return section(L"D"); }

    ComPtr<ILineObject> addLine(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& end = absent)
    {
        ComPtr<ILineObject> line;
        EXPECT_EQ(details()->AddLineObject(left, top, right, bottom, end, line.put()), S_OK);
        return line;
    }
    ComPtr<IBoxObject> addBox(LONG left, LONG top, LONG right, LONG bottom)
    {
        ComPtr<IBoxObject> box;
        EXPECT_EQ(details()->AddBoxObject(left, top, right, bottom, absent, box.put()), S_OK);
        return box;
    }

    // Call it after the preparation and directly before the edit that recorded() is to judge, so
    // that the preparation is not mistaken for the edit.
    void startHistory() { startUndoableHistory(*report.document); }
    bool recorded() { return wasRecordedAsAutomationChange(*report.document); }

    // Takes the getter as a pointer to a member, so one helper reads the LONG properties of lines
    // and boxes alike. A getter that fails without writing leaves -1, which is none of the values
    // expected here.
    template <class Interface>
    LONG valueOf(Interface* object, HRESULT (STDMETHODCALLTYPE Interface::*getter)(LONG*))
    {
        LONG value = -1;
        EXPECT_EQ((object->*getter)(&value), S_OK);
        return value;
    }
};

TEST_F(DrawingObjects, LinesAndBoxesArePlacedRecordedAndFoundAsTheirKind)
{
    startHistory();
    const ComPtr<ILineObject> line = addLine(100, 200, 1050, 200);
    ASSERT_TRUE(line);
    EXPECT_TRUE(recorded());
    ZTObjectKind kind{};
    EXPECT_EQ(line->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztLineObject);
    EXPECT_EQ(valueOf(line.get(), &ILineObject::get_Right), 1050);
    EXPECT_EQ(valueOf(line.get(), &ILineObject::get_Bottom), 200);
    // No thickness or style was given, so 20 and the single line are what a new line starts with.
    EXPECT_EQ(valueOf(line.get(), &ILineObject::get_LineThickness), 20);
    ZTLineStyle style{};
    EXPECT_EQ(line->get_LineStyle(&style), S_OK);
    EXPECT_EQ(style, ztLSSingleLine);

    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    EXPECT_EQ(box->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztBoxObject);
    EXPECT_EQ(report.detail().getObjectCount(), 2U);

    // Through the section's collection the same objects are found again.
    ComPtr<IReportObjects> objects;
    ASSERT_EQ(details()->get_ReportObjects(objects.put()), S_OK);
    LONG count = 0;
    EXPECT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
}

TEST_F(DrawingObjects, CornersAndEndSectionsAreChecked)
{
    const ComPtr<ISection> inDetails = details();
    ComPtr<ILineObject> line;
    EXPECT_EQ(inDetails->AddLineObject(-1, 0, 100, 0, absent, line.put()), E_INVALIDARG);
    // The right end may not lie left of the left end: 500 to 100 is refused, not swapped.
    EXPECT_EQ(inDetails->AddLineObject(500, 0, 100, 0, absent, line.put()), E_INVALIDARG);
    // A text is looked up as a section's code and fails as a bad index; a number is not accepted
    // as an end section at all and fails by its type.
    EXPECT_EQ(inDetails->AddLineObject(0, 0, 100, 0, Variant(L"0"), line.put()), DISP_E_BADINDEX);
    EXPECT_EQ(inDetails->AddLineObject(0, 0, 100, 0, Variant(2.5), line.put()), DISP_E_TYPEMISMATCH);
    // A refused call hands out no object and leaves nothing behind in the section.
    EXPECT_FALSE(line);
    EXPECT_EQ(report.detail().getObjectCount(), 0U);

    // A vertical line from the page header into the details ends there.
    ComPtr<ILineObject> vertical;
    ASSERT_EQ(section(L"PH")->AddLineObject(300, 50, 300, 400, Variant(L"D"), vertical.put()), S_OK);
    ComPtr<ISection> end;
    ASSERT_EQ(vertical->get_EndSection(end.put()), S_OK);
    // The sections are compared by name, so the check does not depend on both calls giving the
    // same proxy.
    Bstr name, detailName;
    EXPECT_EQ(end->get_Name(name.put()), S_OK);
    EXPECT_EQ(inDetails->get_Name(detailName.put()), S_OK);
    EXPECT_EQ(name.view(), detailName.view());
    EXPECT_EQ(valueOf(vertical.get(), &ILineObject::get_Bottom), 400);
}

TEST_F(DrawingObjects, LineGeometryKeepsTheShortestLength)
{
    const ComPtr<ILineObject> horizontal = addLine(100, 200, 1050, 200);
    // The right end is at 1050, so 995 would leave a length of 55 and is refused, while 990 leaves
    // 60 and is accepted.
    EXPECT_EQ(horizontal->put_Left(995), E_INVALIDARG);
    EXPECT_EQ(horizontal->put_Left(990), S_OK);
    EXPECT_EQ(valueOf(horizontal.get(), &ILineObject::get_Left), 990);
    EXPECT_EQ(valueOf(horizontal.get(), &ILineObject::get_Right), 1050) << "only the left end moves";
    EXPECT_EQ(horizontal->put_Top(-1), E_INVALIDARG);
    EXPECT_EQ(horizontal->put_Top(300), S_OK);
    EXPECT_EQ(valueOf(horizontal.get(), &ILineObject::get_Bottom), 300); // a horizontal line's end moves with it

    const ComPtr<ILineObject> vertical = addLine(500, 100, 500, 600);
    // From 100 to 150 leaves 50, which is too short for a vertical line as well.
    EXPECT_EQ(vertical->put_Bottom(150), E_INVALIDARG);
    // Moving a vertical line sideways takes both ends along, as setting the top does for a
    // horizontal one; otherwise the line would become slanted.
    EXPECT_EQ(vertical->put_Left(700), S_OK);
    EXPECT_EQ(valueOf(vertical.get(), &ILineObject::get_Right), 700);
    // Reaching below the section makes it grow.
    EXPECT_EQ(vertical->put_Bottom(1500), S_OK);
    EXPECT_EQ(report.detail().getHeight(), 1500);
    EXPECT_EQ(valueOf(vertical.get(), &ILineObject::get_Bottom), 1500);

    // A dashed line is as thin as it gets; a line has no "none" or double style.
    EXPECT_EQ(vertical->put_LineStyle(ztLSDashLine), S_OK);
    // The style alone brought the thickness down to 0, and a thickness of 10 is refused as long as
    // the style stays dashed.
    EXPECT_EQ(valueOf(vertical.get(), &ILineObject::get_LineThickness), 0);
    EXPECT_EQ(vertical->put_LineThickness(10), E_INVALIDARG);
    EXPECT_EQ(vertical->put_LineStyle(ztLSNoLine), E_INVALIDARG);
    EXPECT_EQ(vertical->put_LineStyle(ztLSDoubleLine), E_INVALIDARG);
    // A number outside the enumeration has an error code of its own, unlike the known styles above
    // that a line merely cannot take.
    EXPECT_EQ(vertical->put_LineStyle(static_cast<ZTLineStyle>(9)), automationErrorCode(30478));
}

TEST_F(DrawingObjects, BoxesKeepRoundedCornersClosedAndWithoutShadow)
{
    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    // 70 is the greatest thickness a box accepts.
    EXPECT_EQ(box->put_LineThickness(70), S_OK);
    EXPECT_EQ(box->put_LineThickness(71), E_INVALIDARG);
    EXPECT_EQ(box->put_CornerEllipseWidth(-1), E_INVALIDARG);
    // The shadow and the open page break are set first so that rounding the corners has something
    // to undo.
    EXPECT_EQ(box->put_HasDropShadow(VARIANT_TRUE), S_OK);
    EXPECT_EQ(box->put_CloseAtPageBreak(VARIANT_FALSE), S_OK);

    startHistory();
    EXPECT_EQ(box->put_CornerEllipseWidth(200), S_OK);
    EXPECT_TRUE(recorded());
    // The flag starts as the opposite of the expected answer, both here and for the next getter,
    // so a getter that writes nothing fails the test.
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_EQ(box->get_HasDropShadow(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(box->get_CloseAtPageBreak(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // The corners count as rounded once both width and height are set. With a width of 200 and no
    // height the shadow is still accepted; after the height of 150 the shadow and the open page
    // break are each refused with their own code.
    EXPECT_EQ(box->put_HasDropShadow(VARIANT_TRUE), S_OK); // only one side is rounded yet
    EXPECT_EQ(box->put_CornerEllipseHeight(150), S_OK);
    EXPECT_EQ(box->put_HasDropShadow(VARIANT_TRUE), automationErrorCode(31432));
    EXPECT_EQ(box->put_CloseAtPageBreak(VARIANT_FALSE), automationErrorCode(31431));

    // A box's style is that of all four sides; a dotted box is as thin as it gets.
    EXPECT_EQ(box->put_LineStyle(ztLSDoubleLine), E_INVALIDARG);
    EXPECT_EQ(box->put_LineStyle(ztLSDotLine), S_OK);
    EXPECT_EQ(valueOf(box.get(), &IBoxObject::get_LineThickness), 0);
    EXPECT_EQ(box->put_LineThickness(10), E_INVALIDARG);
    // Read from the model, because the automation property gives one style for the whole box and
    // would not show a side left behind. The box is the section's only object, hence index 0.
    const RDAdornmentType& border = report.detail().getObjectAt(0)->getAdornment();
    EXPECT_EQ(border.leftLineStyle, LineStyle::dottedLine);
    EXPECT_EQ(border.bottomLineStyle, LineStyle::dottedLine);

    // The right side is at 2000, so a left side at 2100 would turn the box inside out. Below, a
    // right side at 130 would leave a width of only 30.
    EXPECT_EQ(box->put_Left(2100), E_INVALIDARG);
    EXPECT_EQ(box->put_Right(130), E_INVALIDARG);
    // A negative top has its own error code for a box, where a line answers E_INVALIDARG.
    EXPECT_EQ(box->put_Top(-5), automationErrorCode(30475));
    EXPECT_EQ(box->put_Right(1500), S_OK);
    EXPECT_EQ(valueOf(box.get(), &IBoxObject::get_Right), 1500);
}

/// Refuses the edit of one member and allows every other, writing down what it was asked.
class RefusingSink final : public ComObject<IPropertyNotifySink>
{
public:
    // Holds the id of the one member to refuse; 0 is the state before a test picks one.
    DISPID refused = 0;
    std::vector<DISPID> asked;

    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID member) override
    {
        // Written down before the answer, so a refused request is in the list too.
        asked.push_back(member);
        // S_FALSE is how this interface refuses an edit. It is a success code, so a caller has to
        // compare with S_OK rather than test for failure.
        return member == refused ? S_FALSE : S_OK;
    }
};

TEST_F(DrawingObjects, TheirOwnSettersAskTheSinksOnceUnderTheirOwnMemberAndNeedTheDesign)
{
    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    ASSERT_EQ(box->put_HasDropShadow(VARIANT_TRUE), S_OK);
    const auto sink = makeComObject<RefusingSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(
        queryInterface<IConnectionPointContainer>(box.get())->FindConnectionPoint(IID_IPropertyNotifySink, point.put()),
        S_OK);
    DWORD cookie = 0;
    // The sink is connected after the shadow was set, so the list starts with the first edit under
    // test.
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);

    // A refused corner leaves the box as it was, with its shadow and opening at page breaks.
    sink->refused = 544;
    // A refusal by a sink is not an error to the host: the setter answers S_OK and changes
    // nothing, so the value has to be read back.
    EXPECT_EQ(box->put_CornerEllipseWidth(200), S_OK);
    EXPECT_THAT(sink->asked, testing::ElementsAre(544));
    EXPECT_EQ(valueOf(box.get(), &IBoxObject::get_CornerEllipseWidth), 0);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(box->get_HasDropShadow(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // The style of the four sides is asked for once, as the box's; its thickness setter asks under its own.
    sink->refused = 106;
    sink->asked.clear();
    EXPECT_EQ(box->put_LineStyle(ztLSDashLine), S_OK);
    // ElementsAre checks the order and the number of requests, so a request for each side would
    // fail here.
    EXPECT_THAT(sink->asked, testing::ElementsAre(204, 208));
    const RDAdornmentType& border = report.detail().getObjectAt(0)->getAdornment();
    EXPECT_EQ(border.leftLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(border.rightLineStyle, LineStyle::dashedLine);
    // Disconnected so that the edits below are judged without the sink, which still refuses a
    // member.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);

    // While the section's Format event runs, a box's geometry and line stay as designed; what the report object
    // offers for one formatting may change.
    report.detail().beginFormatting();
    EXPECT_EQ(box->put_LineThickness(0), E_ACCESSDENIED);
    EXPECT_EQ(box->put_CornerEllipseHeight(100), E_ACCESSDENIED);
    EXPECT_EQ(box->put_LineStyle(ztLSSingleLine), E_ACCESSDENIED);
    EXPECT_EQ(box->put_Suppress(VARIANT_TRUE), S_OK);
    report.detail().endFormatting();

    // Once the object has gone, that comes before what is wrong with the value.
    const ComPtr<ILineObject> line = addLine(100, 200, 1050, 200);
    // Positions count from 1 in the order of adding: the box is 1 and the new line is 2.
    ASSERT_EQ(details()->DeleteObject(Variant(2)), S_OK);
    // A living line answers E_INVALIDARG to this style, so E_POINTER shows that the missing object
    // is noticed before the value is looked at.
    EXPECT_EQ(line->put_LineStyle(ztLSNoLine), E_POINTER);
    EXPECT_EQ(box->put_ExtendToBottomOfSection(VARIANT_TRUE), S_OK) << "the box is still there";
}

TEST_F(DrawingObjects, ExtendingToTheBottomIsRecorded)
{
    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    startHistory();
    EXPECT_EQ(box->put_ExtendToBottomOfSection(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(recorded());
    VARIANT_BOOL extend = VARIANT_FALSE;
    EXPECT_EQ(box->get_ExtendToBottomOfSection(&extend), S_OK);
    EXPECT_EQ(extend, VARIANT_TRUE);
}

// An object can be named by its position, its name or its proxy. The refused forms come first and
// must leave both sections as they were; the accepted ones then empty the details.
TEST_F(DrawingObjects, DeleteObjectTakesOnlyTheSectionsOwnObjects)
{
    const ComPtr<ILineObject> line = addLine(100, 200, 1050, 200);
    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    ComPtr<IBoxObject> headerBox;
    ASSERT_EQ(section(L"PH")->AddBoxObject(0, 0, 500, 100, absent, headerBox.put()), S_OK);
    const ComPtr<ISection> section = details();

    // With two objects the valid positions are 1 and 2, so 0 and 3 lie just outside on either
    // side.
    EXPECT_EQ(section->DeleteObject(Variant(0)), DISP_E_BADINDEX);
    EXPECT_EQ(section->DeleteObject(Variant(3)), DISP_E_BADINDEX);
    EXPECT_EQ(section->DeleteObject(Variant(L"no such object")), E_INVALIDARG);
    EXPECT_EQ(section->DeleteObject(Variant(1.5)), E_INVALIDARG);
    EXPECT_EQ(section->DeleteObject(Variant()), E_INVALIDARG);
    // A valid proxy of an object in another section is refused, and the object stays where it is.
    EXPECT_EQ(section->DeleteObject(Variant(static_cast<IDispatch*>(headerBox.get()))), E_INVALIDARG);
    EXPECT_EQ(report.section(AreaPairKind::page).getObjectCount(), 1U);
    EXPECT_EQ(report.detail().getObjectCount(), 2U);

    startHistory();
    EXPECT_EQ(section->DeleteObject(Variant(static_cast<IDispatch*>(line.get()))), S_OK);
    EXPECT_TRUE(recorded());
    Bstr boxName;
    ASSERT_EQ(box->get_Name(boxName.put()), S_OK);
    // The name is passed in capitals to show that the search by name ignores case.
    std::wstring shouted(boxName.view());
    std::ranges::transform(shouted, shouted.begin(), ::towupper);
    EXPECT_EQ(section->DeleteObject(Variant(shouted.c_str())), S_OK);
    EXPECT_EQ(report.detail().getObjectCount(), 0U);

    // The proxies of deleted objects answer that their object has gone.
    LONG right = 0;
    // The test still holds the proxies after the deletion, so they must answer with an error
    // rather than reach for the object that has gone.
    EXPECT_EQ(line->get_Right(&right), E_POINTER);
    EXPECT_EQ(box->put_LineThickness(10), E_POINTER);
    EXPECT_EQ(box->put_CornerEllipseWidth(10), E_POINTER);
}

TEST_F(DrawingObjects, ADetailFieldTakesItsHeadingWithIt)
{
    RDSection& header = report.section(AreaPairKind::page);
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    // The unrelated heading is placed first, so it is at index 0 before and after the deletion,
    // and removing the wrong one would show in its text.
    report.place(RDFieldHeadingObject::createFieldHeading(L"Other", header, L"Something else"), header);
    report.place(RDFieldHeadingObject::createFieldHeading(L"Amount", header, amount.getHeading()), header);
    report.placeField(report.detail(), amount);
    report.placeField(report.detail(), report.column(L"Orders.Customer"));
    ASSERT_EQ(header.getObjectCount(), 2U);

    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    ASSERT_EQ(header.getObjectCount(), 1U);
    EXPECT_EQ(static_cast<RDTextObject*>(header.getObjectAt(0))->getText(), L"Something else")
        << "only the heading of the field goes";
    // The field of the customer has moved up to position 1 after the first deletion.
    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    EXPECT_EQ(header.getObjectCount(), 1U) << "a field without a heading leaves the others";
}

TEST_F(DrawingObjects, NothingIsPlacedOrDeletedWhileAReportRuns)
{
    // Added before run mode begins, since adding is refused from then on.
    const ComPtr<IBoxObject> box = addBox(100, 100, 2000, 900);
    report.detail().enterRunMode();
    ComPtr<ILineObject> line;
    EXPECT_EQ(details()->AddLineObject(0, 0, 100, 0, absent, line.put()), E_ACCESSDENIED);
    // Position 1 is valid and the box could take a right side of 1500, so these refusals come from
    // the running report and not from the arguments.
    EXPECT_EQ(details()->DeleteObject(Variant(1)), E_ACCESSDENIED);
    EXPECT_EQ(box->put_Right(1500), E_ACCESSDENIED);
    EXPECT_EQ(report.detail().getObjectCount(), 1U);
}

} // namespace
} // namespace zentyr::test
