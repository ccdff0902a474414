// A host walks and changes a report's areas and sections through their interfaces, as a C++ host does.

#include "automation/proxies/RDReportObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/groups/RDSortField.h"
#include "support/commands/CSCommand.h"
#include "tests/automation/DispatchEventSink.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

HRESULT codeOf(std::uint16_t id)
{
    return automationErrorCode(id);
}

/// Stays in the history, so that a change through automation shows by emptying it.
class UndoableCommand final : public CSCommand
{
public:
    // The command changes nothing when it runs and defines no undo of its own. It is there to be
    // kept, as canUndo says that it can be undone.
    explicit UndoableCommand(CSDoc* document) : CSCommand(document) {}
    bool canUndo() const override { return true; }
    Status execute() override { return Status::ok; }
};

// Works on a report inside the test's own process, not through a loaded server, so a test can
// compare what the interfaces answer with the model behind them. The members' order matters:
// proxies comes first, so it is set up before the report and taken down after it.
class Layout : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<IReport> host() { return ComPtr<IReport>(static_cast<IReport*>(&automation)); }

    ComPtr<IAreas> areas()
    {
        // The helpers use EXPECT because ASSERT cannot stand in a function that returns a value.
        // When the call fails, the caller gets what the pointer holds, which may be empty.
        ComPtr<IAreas> result;
        EXPECT_EQ(host()->get_Areas(result.put()), S_OK);
        return result;
    }

    ComPtr<IArea> area(const Variant& index)
    {
        ComPtr<IArea> result;
        EXPECT_EQ(areas()->get_Item(index, result.put()), S_OK);
        return result;
    }

    // Without an area this is the report's own collection, which spans its sections from top to
    // bottom; with one it is that area's. The two behave differently: letters such as "b" and the
    // adding of sections work in an area's collection alone.
    ComPtr<ISections> sections(IArea* of = nullptr)
    {
        ComPtr<ISections> result;
        if (of)
            EXPECT_EQ(of->get_Sections(result.put()), S_OK);
        else
            EXPECT_EQ(host()->get_Sections(result.put()), S_OK);
        return result;
    }

    std::wstring nameOf(IArea* each)
    {
        Bstr name;
        EXPECT_EQ(each->get_Name(name.put()), S_OK);
        return std::wstring(name.view());
    }

    std::wstring nameOf(ISection* each)
    {
        Bstr name;
        EXPECT_EQ(each->get_Name(name.put()), S_OK);
        return std::wstring(name.view());
    }

    /// A change shows as an empty undo history.
    void startHistory()
    {
        // The command goes in first and the mark is cleared second, so that a test starts with one
        // command to undo and an unmodified report, whatever running the command did to the mark.
        ASSERT_OK(report.document->doCommand(std::make_unique<UndoableCommand>(report.document.get())));
        report.document->setModified(false);
    }
    // Meaningful after startHistory alone, since a history in which nothing was put is empty as
    // well.
    bool historyEmptied() const { return !report.document->history().canUndo(); }
};

TEST_F(Layout, AreasComeInTheirOrderByPositionAndByCode)
{
    report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    LONG count = 0;
    ASSERT_EQ(areas()->get_Count(&count), S_OK);
    // Five areas belong to the report itself: two headers, two footers and the details. Each of
    // the two groups adds a header and a footer, which makes nine.
    ASSERT_EQ(count, 9);

    // The first nine rows are the areas from top to bottom, with the group footers in reverse
    // order of the headers. The last two are looser codes: "GH" without a number means the first
    // group, and letters after the number, as in "GF2x", are passed over.
    const struct
    {
        const wchar_t* code;
        LONG position;
        ZTAreaKind kind;
        short group;
    } codes[] = {
        {L"RH", 1, ztReportHeader, 0}, {L"PH", 2, ztPageHeader, 0},    {L"GH1", 3, ztGroupHeader, 1},
        {L"GH2", 4, ztGroupHeader, 2}, {L"D", 5, ztDetail, 0},         {L"GF2", 6, ztGroupFooter, 2},
        {L"GF1", 7, ztGroupFooter, 1}, {L"RF", 8, ztReportFooter, 0},  {L"PF", 9, ztPageFooter, 0},
        {L"GH", 3, ztGroupHeader, 1},  {L"GF2x", 6, ztGroupFooter, 2},
    };
    for (const auto& each : codes) {
        const ComPtr<IArea> byCode = area(Variant(each.code));
        const ComPtr<IArea> byPosition = area(Variant(each.position));
        ASSERT_TRUE(byCode && byPosition) << each.code;
        // Equal pointers show that an area is answered by one and the same automation object,
        // however it was asked for.
        EXPECT_EQ(byCode.get(), byPosition.get()) << each.code;
        ZTAreaKind kind{};
        EXPECT_EQ(byCode->get_Kind(&kind), S_OK);
        EXPECT_EQ(kind, each.kind) << each.code;
        short group = 0;
        // An area that is no group's gives an error and leaves the number alone, so group keeps
        // its 0, which is also what the table holds for such areas.
        EXPECT_EQ(byCode->get_GroupNumber(&group), each.group ? S_OK : codeOf(31411)) << each.code;
        EXPECT_EQ(group, each.group) << each.code;
    }

    ComPtr<IArea> none;
    // Codes are matched with their capitals, group numbers start at 1 and there are two groups
    // here, so "gh1", "GH0" and "GH3" find nothing. Positions 0 and 10 lie just outside 1 to 9.
    for (const Variant& wrong :
         {Variant(L"gh1"), Variant(L"GH0"), Variant(L"GH3"), Variant(L"X"), Variant(0), Variant(10)})
        EXPECT_EQ(areas()->get_Item(wrong, none.put()), DISP_E_BADINDEX);
    // A floating-point number is refused for its type, even though 1.0 would be a valid position.
    EXPECT_EQ(areas()->get_Item(Variant(1.0), none.put()), DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(none);

    // For Each visits them in the same order.
    ComPtr<IUnknown> enumerator;
    ASSERT_EQ(areas()->get__NewEnum(enumerator.put()), S_OK);
    const auto items = queryInterface<IEnumVARIANT>(enumerator.get());
    VARIANT fetched[9]{};
    ULONG got = 0;
    ASSERT_EQ(items->Next(9, fetched, &got), S_OK);
    ASSERT_EQ(got, 9u);
    // The array counts from 0 and the collection from 1, so fetched[5] is position 6, "GF2".
    EXPECT_EQ(fetched[5].pdispVal, area(Variant(6)).get()) << "the footer of the inner group";
    // Next hands the caller a reference in each variant; clearing them gives these back.
    for (VARIANT& each : fetched)
        VariantClear(&each);
}

TEST_F(Layout, SectionsAreFoundByNameCodeAndLetters)
{
    report.addGroup(report.column(L"Orders.Customer"));
    const ComPtr<IArea> header = area(Variant(L"GH1"));
    const ComPtr<ISections> ofHeader = sections(header.get());
    ComPtr<ISection> second;
    // Without a position the new section goes to the end of its area, so the header now has
    // sections a and b, and the new one is "GH1b" to the report.
    ASSERT_EQ(ofHeader->Add(Variant::missing(), second.put()), S_OK);

    ComPtr<ISection> found;
    ASSERT_EQ(sections()->get_Item(Variant(L"GH1b"), found.put()), S_OK);
    EXPECT_EQ(found.get(), second.get());
    ASSERT_EQ(ofHeader->get_Item(Variant(L"b"), found.put()), S_OK);
    EXPECT_EQ(found.get(), second.get());
    EXPECT_EQ(sections()->get_Item(Variant(L"b"), found.put()), DISP_E_BADINDEX) << "letters need an area";
    EXPECT_EQ(sections()->get_Item(Variant(L""), found.put()), DISP_E_BADINDEX);
    EXPECT_EQ(sections()->get_Item(Variant(2.5), found.put()), DISP_E_TYPEMISMATCH);

    // A report's member is no name for its sections: the report answers to those.
    EXPECT_EQ(second->put_Name(Bstr(L"areas").get()), codeOf(31410));

    // A section's own name comes before a code that names another.
    ASSERT_EQ(second->put_Name(Bstr(L"D").get()), S_OK);
    ASSERT_EQ(sections()->get_Item(Variant(L"D"), found.put()), S_OK);
    EXPECT_EQ(found.get(), second.get());
    ASSERT_EQ(sections()->get_Item(Variant(L"Da"), found.put()), S_OK);
    EXPECT_EQ(nameOf(found.get()), report.detail().getName());
}

TEST_F(Layout, AnAreasCollectionAddsAndDeletesOnlyItsOwnSections)
{
    const ComPtr<ISections> details = sections(area(Variant(L"D")).get());
    const ComPtr<ISections> reportHeader = sections(area(Variant(L"RH")).get());
    const std::wstring first = nameOf(area(Variant(L"D")).get());
    ComPtr<ISection> added;
    // Three additions follow. The first goes to the end. Position 0 puts the second in front,
    // where it becomes "a". The third goes behind "a". The area then holds before, afterFirst, the
    // original section and added, which are Da, Db, Dc and Dd.
    ASSERT_EQ(details->Add(Variant::missing(), added.put()), S_OK);
    ComPtr<ISection> before;
    ASSERT_EQ(details->Add(Variant(0), before.put()), S_OK);
    ComPtr<ISection> afterFirst;
    ASSERT_EQ(details->Add(Variant(L"a"), afterFirst.put()), S_OK);
    ComPtr<ISection> none;
    // The area has four sections by now, so there is no fifth to put a new one behind.
    EXPECT_EQ(details->Add(Variant(5), none.put()), E_INVALIDARG);
    EXPECT_EQ(sections()->Add(Variant::missing(), none.put()), E_INVALIDARG) << "the report's own collection";
    EXPECT_EQ(report.sectionNames(), L"RH PH Da Db Dc Dd RF PF");
    EXPECT_EQ(report.detail().getSectionIndex(), 0);
    // getSectionAt counts from 0 over the whole report. RH is 0 and PH is 1, so the details start
    // at 2.
    EXPECT_EQ(report->getSectionAt(2), getProxiedObject<RDSection>(before.get()));
    EXPECT_EQ(report->getSectionAt(3), getProxiedObject<RDSection>(afterFirst.get()));

    // "Dc" names a detail section: within the report header it names nothing, and nothing is deleted.
    EXPECT_EQ(reportHeader->Delete(Variant(L"Dc")), E_INVALIDARG);
    EXPECT_EQ(report.sectionNames(), L"RH PH Da Db Dc Dd RF PF");
    EXPECT_EQ(reportHeader->Delete(Variant(1)), codeOf(30420)) << "an area keeps one section";
    // This deletes the original section, third in its area. The letters follow the position, so
    // the former Dd is called Dc afterwards.
    ASSERT_EQ(details->Delete(Variant(L"c")), S_OK);
    EXPECT_EQ(report.sectionNames(), L"RH PH Da Db Dc RF PF");

    // The deleted section's automation object lives on without it.
    ComPtr<ISection> deleted = afterFirst;
    ASSERT_EQ(details->Delete(Variant(L"b")), S_OK);
    Bstr name;
    EXPECT_EQ(deleted->put_Suppress(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(deleted->get_Name(name.put()), E_POINTER);
    static_cast<void>(first);
}

TEST_F(Layout, SectionSettersChangeTheDesignOrOnlyTheFormatting)
{
    RDSection& detail = report.detail();
    const auto proxy = detail.getProxyInterface<ISection>();
    startHistory();
    // Setting the value that is already there succeeds but counts as no change, so neither the
    // undo history nor the report's mark is touched.
    ASSERT_EQ(proxy->put_Suppress(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(historyEmptied()) << "the value was there already";
    EXPECT_FALSE(report.document->isModified());

    ASSERT_EQ(proxy->put_Suppress(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(historyEmptied());
    EXPECT_TRUE(report.document->isModified());
    EXPECT_FALSE(detail.getSectionOptions().visible);

    // While the section is formatted, a change holds for that time only.
    startHistory();
    // Between beginFormatting and endFormatting the setter works on values that are put back at
    // the end. The section is hidden by design from the step above, becomes visible in between and
    // is hidden again afterwards, with the history and the mark left alone.
    detail.beginFormatting();
    ASSERT_EQ(proxy->put_Suppress(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(detail.getSectionOptions().visible);
    EXPECT_EQ(proxy->put_Name(Bstr(L"Other").get()), E_ACCESSDENIED) << "names are design only";
    detail.endFormatting();
    EXPECT_FALSE(detail.getSectionOptions().visible);
    EXPECT_FALSE(historyEmptied());
    EXPECT_FALSE(report.document->isModified());

    // In run mode but outside its own formatting, the section refuses settings altogether. The
    // endFormatting below leaves this state too.
    detail.enterRunMode();
    EXPECT_EQ(proxy->put_Suppress(VARIANT_FALSE), E_ACCESSDENIED);
    // A formula is no run-time setting: it is taken whatever the state.
    ASSERT_EQ(proxy->put_ConditionFormula(Variant(L"suppress"), Bstr(L"true").get()), S_OK);
    detail.endFormatting();

    Bstr text;
    // Number 0 and the name "suppress" stand for the same formula, so what was written by name can
    // be read by number.
    ASSERT_EQ(proxy->get_ConditionFormula(Variant(0), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"true");
    // The formula marks the report and ends the undo history, as any change does.
    EXPECT_TRUE(historyEmptied());
    EXPECT_TRUE(report.document->isModified());
    // The three refusals differ: a formula that is known but not offered by sections gets its own
    // code, an unknown name is an invalid argument, and a floating-point number is the wrong type.
    EXPECT_EQ(proxy->get_ConditionFormula(Variant(L"ShowArea"), text.put()), codeOf(30412));
    EXPECT_EQ(proxy->get_ConditionFormula(Variant(L"Colour"), text.put()), E_INVALIDARG);
    EXPECT_EQ(proxy->get_ConditionFormula(Variant(1.0), text.put()), DISP_E_TYPEMISMATCH);

    // Four of a section's formulas are its area's.
    ASSERT_EQ(proxy->put_ConditionFormula(Variant(1), Bstr(L"false").get()), S_OK);
    EXPECT_NE(detail.getArea()->getOptions().getConditionFormula(FormatPropertyId::printAtBottomOfPage), nullptr);
    EXPECT_EQ(detail.getSectionOptions().getConditionFormula(FormatPropertyId::printAtBottomOfPage), nullptr);
}

TEST_F(Layout, AreaSettersKeepTheirHistoryAndMarks)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    const ComPtr<IArea> header = area(Variant(L"GH1"));
    startHistory();
    ASSERT_EQ(header->put_ConditionFormula(Variant(L"NewPageBefore"), Bstr(L"true").get()), S_OK);
    EXPECT_TRUE(historyEmptied());
    EXPECT_TRUE(report.document->isModified());
    EXPECT_EQ(header->put_ConditionFormula(Variant(L"BackColor"), Bstr(L"crRed").get()), codeOf(30412))
        << "areas have no background";

    // A number that the enumeration does not name, as a late-bound host passes it.
    DISPPARAMS arguments{};
    Variant four(4);
    // A property put by Invoke needs its new value as a named argument with this identifier. The
    // four entries below are the arguments, the names, and the count of each.
    DISPID named = DISPID_PROPERTYPUT;
    arguments = {&four, &named, 1, 1};
    EXCEPINFO exception{};
    // Invoke itself answers DISP_E_EXCEPTION, and the member's real code has to be read from
    // scode.
    EXPECT_EQ(header->Invoke(0xde, IID_NULL, 0, DISPATCH_PROPERTYPUT, &arguments, nullptr, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, codeOf(30413));
    // The caller of Invoke owns the strings in the exception structure and has to free them;
    // SysFreeString accepts null for those that were not filled.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    EXPECT_EQ(area(Variant(L"D"))->put_SortDirection(ztDescendingOrder), codeOf(31411));
    // A group header takes no number of copies and says so with its own code. The detail area does
    // take one, but not 0.
    EXPECT_EQ(header->put_CopiesToPrint(2), codeOf(31412));
    EXPECT_EQ(area(Variant(L"D"))->put_CopiesToPrint(0), E_INVALIDARG);

    // A text condition field takes only "any value"; a group that has lost its field does not crash.
    ZTGroupCondition condition{};
    ASSERT_EQ(header->get_GroupCondition(&condition), S_OK);
    EXPECT_EQ(condition, ztGCAnyValue);
    EXPECT_EQ(header->put_GroupCondition(ztGCDaily), codeOf(30425));
    // The options are changed in a copy and then given back, as the group is changed through
    // setGroupOptions. Afterwards the getters still succeed, and the field they hand out is empty.
    RDGroupOptions fieldless(group.getGroupOptions());
    fieldless.setConditionField(nullptr);
    group.setGroupOptions(fieldless);
    EXPECT_EQ(header->get_GroupCondition(&condition), S_OK);
    EXPECT_EQ(header->put_GroupCondition(ztGCAnyValue), S_OK);
    ComPtr<IDispatch> field;
    EXPECT_EQ(header->get_GroupConditionField(field.put()), S_OK);
    EXPECT_FALSE(field);

    // While the document is busy, setters are refused with the same code as during a run. The flag
    // is cleared again so that the report is not left busy.
    report.document->setBusy(true);
    EXPECT_EQ(header->put_Suppress(VARIANT_TRUE), E_ACCESSDENIED);
    report.document->setBusy(false);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// Adds a field object in the details and its automation interface to the Layout fixture. Base
// members are constructed first, so the proxies are installed by the time the interface is asked
// for here.
class ReportObjects : public Layout
{
protected:
    RDSection& detail = report.detail();
    RDFieldObject& field = report.placeField(detail, report.column(L"Orders.Amount"), {600, 100, 2000, 320});
    ComPtr<IReportObject> object = field.getProxyInterface<IReportObject>();
};

TEST_F(ReportObjects, PositionsCountTheBorderAndSizesHaveALeast)
{
    // The left edge that a host sets and reads is that of the border. With a double line and Left
    // 0, the outer rectangle starts at 0 and the field itself a little to the right of it.
    ASSERT_EQ(object->put_LeftLineStyle(ztLSDoubleLine), S_OK);
    ASSERT_EQ(object->put_Left(0), S_OK);
    LONG left = -1;
    ASSERT_EQ(object->get_Left(&left), S_OK);
    EXPECT_EQ(left, 0);
    EXPECT_GT(field.getPosition().x, 0) << "the object itself starts after its border";
    EXPECT_EQ(field.getOuterRect().left, 0);

    EXPECT_EQ(object->put_Left(-1), E_INVALIDARG);
    // A negative top has a code of its own, unlike a negative left, so the two setters cannot
    // share one check.
    EXPECT_EQ(object->put_Top(-1), codeOf(30475));
    // The least width is 60, so 59 is refused and 60 is taken as it is. A value that is too small
    // is refused and not raised to the least.
    EXPECT_EQ(object->put_Width(59), E_INVALIDARG);
    ASSERT_EQ(object->put_Width(60), S_OK);
    EXPECT_EQ(field.getWidth(), 60);
    EXPECT_EQ(object->put_Height(10), E_INVALIDARG);

    const auto line = report.placeLine(detail).getProxyInterface<IReportObject>();
    EXPECT_EQ(line->put_Height(10), S_OK) << "lines have no least height";
    ZTObjectKind kind{};
    ASSERT_EQ(line->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztLineObject);
    ASSERT_EQ(object->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztFieldObject);
}

TEST_F(ReportObjects, SettersAskTheSinksAndTheSectionFirst)
{
    const auto sink = makeComObject<EditSink>();
    DWORD cookie = 0;
    ASSERT_EQ(adviseConnection(*object, sink->identity(), cookie), S_OK);
    // S_FALSE is the sink's way to refuse an edit. The setter still answers S_OK to the host, so
    // the position has to be compared to see that nothing moved. The number noted in asked is the
    // identifier of the property.
    sink->answer = S_FALSE;
    const TwipsPoint before = field.getPosition();
    ASSERT_EQ(object->put_Left(3000), S_OK);
    EXPECT_EQ(field.getPosition(), before) << "a refused edit changes nothing";
    EXPECT_THAT(sink->asked, testing::ElementsAre(102));
    sink->answer = S_OK;

    startHistory();
    ASSERT_EQ(object->put_TopLineStyle(ztLSNoLine), S_OK);
    EXPECT_FALSE(historyEmptied()) << "the style was there already";
    ASSERT_EQ(object->put_TopLineStyle(ztLSDashLine), S_OK);
    EXPECT_TRUE(historyEmptied());
    EXPECT_TRUE(report.document->isModified());

    // While the report runs, only a colour that is there already is taken, and then only the background's.
    detail.enterRunMode();
    EXPECT_EQ(object->put_Left(0), E_ACCESSDENIED);
    // An empty name is refused in both states, but with different codes: access is denied here,
    // and the name itself is faulted once the run is over. So the state is checked before the
    // value.
    EXPECT_EQ(object->put_Name(Bstr(L"").get()), E_ACCESSDENIED);
    OLE_COLOR border = 0, back = 0;
    ASSERT_EQ(object->get_BorderColor(&border), S_OK);
    ASSERT_EQ(object->get_BackColor(&back), S_OK);
    // The same colour that was just read is given back in both calls, and they still differ: the
    // border refuses it while the background takes it.
    EXPECT_EQ(object->put_BorderColor(border), E_ACCESSDENIED);
    EXPECT_EQ(object->put_BackColor(back), S_OK);
    detail.endFormatting();
    EXPECT_EQ(object->put_Name(Bstr(L"").get()), codeOf(31410));

    EXPECT_EQ(unadviseConnection(*object, cookie), S_OK);
}

TEST_F(ReportObjects, ConditionFormulasAreOfTheBorderOrTheFormat)
{
    startHistory();
    ASSERT_EQ(object->put_ConditionFormula(Variant(60), Bstr(L"true").get()), S_OK);
    Bstr text;
    ASSERT_EQ(object->get_ConditionFormula(Variant(60), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"true");
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(historyEmptied());
    // A formula that was not set is read as an empty text with success, while the numbers that
    // objects do not offer, listed below, are invalid arguments.
    ASSERT_EQ(object->get_ConditionFormula(Variant(40), text.put()), S_OK);
    EXPECT_EQ(text.view(), L"");
    for (const int unoffered : {48, 66, 0, 69})
        EXPECT_EQ(object->get_ConditionFormula(Variant(unoffered), text.put()), E_INVALIDARG) << unoffered;
    EXPECT_EQ(object->get_ConditionFormula(Variant(40.0), text.put()), DISP_E_TYPEMISMATCH);
}

TEST_F(ReportObjects, BrowsersGroupTheProperties)
{
    const auto categories = queryInterface<ICategorizeProperties>(object.get());
    ASSERT_TRUE(categories);
    // Pairs of a property's identifier and the category it is listed under. Negative categories
    // are the standard ones of ICategorizeProperties, which a property browser names by itself;
    // positive ones are the server's own.
    const std::pair<DISPID, LONG> expected[] = {{500, -9},  {102, -4},  {113, -5}, {549, -6},
                                                {240, 105}, {-800, -2}, {518, -2}, {130, 100}};
    for (const auto& [member, category] : expected) {
        LONG found = 0;
        EXPECT_EQ(categories->MapPropertyToCategory(member, &found), S_OK);
        EXPECT_EQ(found, category) << member;
    }
    Bstr name;
    ASSERT_EQ(categories->GetCategoryName(105, 0, name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Picture Format:");
    ASSERT_EQ(categories->GetCategoryName(-2, 0, name.put()), S_OK);
    // For a standard category the call succeeds but gives no text. The same Bstr held "Picture
    // Format:" just before, so this also shows that the old text does not stay behind.
    EXPECT_EQ(name.get(), nullptr);
}

TEST_F(ReportObjects, AreTheReportsMembersByNameAndLiveOnWithoutTheirObject)
{
    ASSERT_EQ(object->put_Name(Bstr(L"Amount").get()), S_OK);
    const ComPtr<IDispatch> members(static_cast<IReport*>(&automation));
    // Written in lower case although the object is called "Amount": the report finds its objects'
    // names without regard to case.
    wchar_t name[] = L"amount";
    LPOLESTR names[] = {name};
    DISPID member = 0;
    ASSERT_EQ(members->GetIDsOfNames(IID_NULL, names, 1, 0, &member), S_OK);
    DISPPARAMS none{};
    Variant found;
    ASSERT_EQ(members->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, found.put(), nullptr, nullptr), S_OK);
    ASSERT_EQ(found.type(), VT_DISPATCH);
    EXPECT_EQ(getProxiedObject<RDReportObject>(found.pdispVal), &field);

    ComPtr<ISection> parent;
    ASSERT_EQ(object->get_Parent(parent.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDSection>(parent.get()), &detail);

    // The object is deleted through the model and not through the host's interface. The interface
    // held by the fixture stays valid but answers E_POINTER, and the report no longer knows the
    // name.
    ASSERT_OK(report->deleteObject(field, false));
    LONG left = 0;
    EXPECT_EQ(object->get_Left(&left), E_POINTER);
    EXPECT_EQ(object->put_Left(0), E_POINTER);
    EXPECT_EQ(members->GetIDsOfNames(IID_NULL, names, 1, 0, &member), DISP_E_UNKNOWNNAME);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(Layout, HostsHearTheFormattingOfSectionsAndTheReportsEvents)
{
    RDSection& detail = report.detail();
    const auto proxy = detail.getProxyInterface<ISection>();
    const auto sink = makeComObject<EventSink<>>();
    sink->onEvent = [&](DISPID, DISPPARAMS& arguments) {
        EXPECT_EQ(arguments.cArgs, 1u);
        // What a handler changes holds for this formatting only, and is no change of the report.
        EXPECT_EQ(proxy->put_Suppress(VARIANT_TRUE), S_OK);
        EXPECT_FALSE(detail.getSectionOptions().visible);
        EXPECT_EQ(proxy->put_Name(Bstr(L"Renamed").get()), E_ACCESSDENIED);
    };
    const auto points = queryInterface<IConnectionPointContainer>(proxy.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(points->FindConnectionPoint(__uuidof(ISectionEvent), point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    report.document->setModified(false);
    // The event is fired directly, without an export, and with no formatting information for the
    // handler. The section stays locked after it until endFormatting puts the designed values
    // back.
    static_cast<RDSectionProxy*>(detail.getProxy())->fireFormatEvent(nullptr);
    EXPECT_THAT(sink->heard, testing::ElementsAre(1));
    EXPECT_EQ(proxy->put_Suppress(VARIANT_FALSE), E_ACCESSDENIED) << "locked once formatted";
    detail.endFormatting();
    EXPECT_TRUE(detail.getSectionOptions().visible);
    EXPECT_FALSE(report.document->isModified());
    ASSERT_EQ(point->Unadvise(cookie), S_OK);

    const auto reportSink = makeComObject<EventSink<IReportEvent>>();
    reportSink->onEvent = [](DISPID member, DISPPARAMS& arguments) {
        // The argument of event 1 is a pointer to a boolean. What the handler writes there comes
        // back as the result of fireNoData below.
        if (member == 1)
            *arguments.rgvarg[0].pboolVal = VARIANT_TRUE;
    };
    const auto reportPoints = queryInterface<IConnectionPointContainer>(host().get());
    ComPtr<IConnectionPoint> reportPoint;
    ASSERT_EQ(reportPoints->FindConnectionPoint(__uuidof(IReportEvent), reportPoint.put()), S_OK);
    ASSERT_EQ(reportPoint->Advise(reportSink->identity(), &cookie), S_OK);
    EXPECT_TRUE(automation.fireNoData()) << "the host asked to cancel";
    automation.fireBeforeFormatPage(3);
    // The sink notes event numbers and not arguments, so the 2 stands for the event before a page
    // and not for page 3.
    EXPECT_THAT(reportSink->heard, testing::ElementsAre(1, 2));
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(Layout, GroupAreasSortTheirGroupsAndNameTheirSpecifiedOnes)
{
    report.addGroup(report.column(L"Orders.Customer"));
    const ComPtr<IArea> header = area(Variant(L"GH1"));

    // Top N needs a summary to sort by, and the group shows none.
    EXPECT_EQ(header->put_TopOrBottomNGroupSortOrder(ztTopNGroups), codeOf(30423));
    ZTTopBottomNGroupSortOrder order{};
    ASSERT_EQ(header->get_TopOrBottomNGroupSortOrder(&order), S_OK);
    EXPECT_EQ(order, ztAllGroupsUnsorted);
    // Sorting the groups is accepted without a summary, unlike Top N, but adds no sort field.
    EXPECT_EQ(header->put_TopOrBottomNGroupSortOrder(ztAllGroupsSorted), S_OK) << "nothing to sort by: no change";
    EXPECT_TRUE(report->groupSortFields().empty());

    // Specified groups need the specified order.
    Variant groups;
    // A group in its usual order has no specified groups to give, so the order must be set before
    // they are read or written.
    EXPECT_EQ(header->get_SpecifiedGroups(groups.put()), codeOf(31441));
    ASSERT_EQ(header->put_SortDirection(ztSpecifiedOrder), S_OK);
    // Two rows by three columns, counted from 0. The first dimension runs fastest in memory, so
    // the texts lie in pairs of a group's name and its formula: North, a pair without a name, and
    // South.
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 0}};
    SafeArray array(VT_BSTR, bounds);
    const wchar_t* texts[] = {L"North", L"{Orders.Customer} = 'N'", L"", L"ignored", L"South", L"true"};
    {
        const SafeArrayData<BSTR> elements = array.data<BSTR>();
        for (std::size_t index = 0; index < std::size(texts); ++index)
            elements[index] = SysAllocString(texts[index]);
    }
    ASSERT_EQ(header->put_SpecifiedGroups(std::move(array).toVariant()), S_OK);
    ASSERT_EQ(header->get_SpecifiedGroups(groups.put()), S_OK);
    ASSERT_EQ(groups.type(), VT_ARRAY | VT_BSTR);
    LONG columns = 0;
    ASSERT_EQ(SafeArrayGetUBound(groups.parray, 2, &columns), S_OK);
    // This is the upper bound and not a count: the columns 0 and 1 remain, for North and South.
    EXPECT_EQ(columns, 1) << "the column with no name was left out";
    EXPECT_EQ(header->put_SpecifiedGroups(Variant(L"North")), E_INVALIDARG);

    // Hierarchies take the instance field first.
    EXPECT_EQ(header->SetParentIDField(Variant(L"{Orders.Customer}")), codeOf(31436));
    ComPtr<IFieldDefinition> field;
    EXPECT_EQ(header->get_InstanceIDField(field.put()), codeOf(31438));
    EXPECT_EQ(header->SetInstanceIDField(Variant(L"{Orders.None}")), E_INVALIDARG);
}

TEST_F(Layout, SectionHeightsHoldTheirObjectsAndColoursAreTranslated)
{
    RDSection& detail = report.detail();
    report.placeField(detail, report.column(L"Orders.Amount"), {0, 100, 1000, 700});
    const auto proxy = detail.getProxyInterface<ISection>();
    // A height too small for the section's objects is accepted and raised to the least height that
    // holds them, unlike an object's width, which is refused.
    ASSERT_EQ(proxy->put_Height(10), S_OK);
    LONG height = 0, lowest = 0;
    ASSERT_EQ(proxy->get_Height(&height), S_OK);
    ASSERT_EQ(proxy->get_MinimumHeight(&lowest), S_OK);
    EXPECT_EQ(height, lowest);
    EXPECT_GE(height, 700);

    // The high bit marks a system colour and the low part is its index, here 8 for the text of
    // windows. The section stores the real colour that the index stands for at this moment, not
    // the index.
    constexpr OLE_COLOR windowText = 0x80000008;
    ASSERT_EQ(proxy->put_BackColor(windowText), S_OK);
    EXPECT_EQ(detail.getSectionOptions().backColour, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(proxy->put_BackColor(0x80FFFFFF), E_INVALIDARG) << "no such system colour";

    startHistory();
    ASSERT_EQ(proxy->put_CssClass(Bstr(L"").get()), S_OK);
    EXPECT_TRUE(historyEmptied()) << "a style class is recorded even when it was there";

    LONG category = 0;
    const auto categories = queryInterface<ICategorizeProperties>(proxy.get());
    ASSERT_EQ(categories->MapPropertyToCategory(195, &category), S_OK);
    EXPECT_EQ(category, -6);
    ASSERT_EQ(categories->MapPropertyToCategory(-800, &category), S_OK);
    EXPECT_EQ(category, -2);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// The members that the proxies of several kinds of object take over, as those proxies will call them.
class SharedMembers final : public RDReportObjectProxy
{
public:
    using RDReportObjectProxy::applyFontColour;
    using RDReportObjectProxy::getCanGrow;
    using RDReportObjectProxy::getTextRotationAngle;
    using RDReportObjectProxy::putCanGrow;
    using RDReportObjectProxy::putTextRotationAngle;
    using RDReportObjectProxy::RDReportObjectProxy;
};

TEST_F(ReportObjects, KindsShareGrowingRotationAndFontMembers)
{
    // A second proxy is built straight on the field, apart from the one that the field hands out,
    // so that the shared members can be called without a particular kind of object.
    SharedMembers shared(field);
    ASSERT_EQ(shared.putCanGrow(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(field.getObjectFormat().canGrow);
    VARIANT_BOOL grows = VARIANT_FALSE;
    ASSERT_EQ(shared.getCanGrow(&grows), S_OK);
    EXPECT_EQ(grows, VARIANT_TRUE);

    // The enumeration is turned into degrees for the model and back again when it is read.
    ASSERT_EQ(shared.putTextRotationAngle(ztRotate270), S_OK);
    EXPECT_EQ(field.getObjectFormat().rotation, 270);
    ZTRotationAngle angle = ztRotate0;
    ASSERT_EQ(shared.getTextRotationAngle(&angle), S_OK);
    EXPECT_EQ(angle, ztRotate270);

    startHistory();
    // The present font colour is copied and one part changed, so the other parts stay as they
    // were.
    RDFontColour red(*field.getFontColour());
    red.colour = RGB(255, 0, 0);
    detail.beginFormatting();
    ASSERT_EQ(shared.applyFontColour(118, red), S_OK);
    EXPECT_FALSE(report.document->isModified()) << "a formatting's change is not recorded";
    detail.endFormatting();
    // The same call is made again, now outside formatting. The one before was put back by
    // endFormatting, so this one makes a real change that lasts, marks the report and ends the
    // history.
    ASSERT_EQ(shared.applyFontColour(118, red), S_OK);
    EXPECT_EQ(field.getFontColour()->colour, RGB(255, 0, 0));
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(historyEmptied());
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(ReportObjects, ABorderPastTheSectionsEdgeMovesTheObjectOffIt)
{
    // The object starts in the corner at 0, 0, where there is no room outside it for a border.
    // Adding one has to push the object inwards so that the border's outer edge lies at 0, and the
    // section must be tall enough for the result.
    RDFieldObject& corner = report.placeField(detail, report.column(L"Orders.Customer"), {0, 0, 1000, 200});
    const auto proxy = corner.getProxyInterface<IReportObject>();
    ASSERT_EQ(proxy->put_TopLineStyle(ztLSDoubleLine), S_OK);
    ASSERT_EQ(proxy->put_LeftLineStyle(ztLSDoubleLine), S_OK);
    EXPECT_EQ(corner.getOuterRect().left, 0);
    EXPECT_EQ(corner.getOuterRect().top, 0);
    EXPECT_GT(corner.getPosition().x, 0);
    EXPECT_GE(detail.getHeight(), corner.getOuterRect().bottom) << "the section holds the border";
}

TEST_F(Layout, AnAreaIsHiddenForDrillDownByAnUndoableCommand)
{
    report.addGroup(report.column(L"Orders.Customer"));
    const ComPtr<IArea> header = area(Variant(L"GH1"));
    // The designer's interface hides an area by a command that goes into the undo history, so it
    // can be taken back. The host's property further down goes another way and leaves nothing to
    // undo.
    const auto designer = queryInterface<IDArea>(header.get());
    ASSERT_TRUE(designer);
    ASSERT_EQ(designer->showHideArea(), S_OK);
    RDArea& area = *report->getGroupAreaPair(0)->getHeaderArea();
    EXPECT_FALSE(area.getOptions().showArea);
    EXPECT_THAT(report.document->history().getUndoNames(), testing::ElementsAre(L"Hide Sections"));
    ASSERT_OK(report.document->undo());
    EXPECT_TRUE(area.getOptions().showArea);

    VARIANT_BOOL hidden = VARIANT_TRUE;
    ASSERT_EQ(header->put_HideForDrillDown(VARIANT_TRUE), S_OK);
    ASSERT_EQ(header->get_HideForDrillDown(&hidden), S_OK);
    EXPECT_EQ(hidden, VARIANT_TRUE);
    EXPECT_FALSE(report.document->history().canUndo()) << "a property's change cannot be undone";

    // The page header offers no such choice.
    ASSERT_EQ(queryInterface<IDArea>(this->area(Variant(L"PH")).get())->showHideArea(), S_OK);
    EXPECT_TRUE(report->getPageAreaPair()->getHeaderArea()->getOptions().showArea);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(Layout, TopNGroupsAreSortedByASummaryThatTheGroupShows)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition& total = report.addSum(report.column(L"Orders.Amount"), &group);
    // The header names the group before the footer shows its total: the names rank nothing.
    report.placeField(*group.getHeaderArea()->getSection(0), report.column(L"Orders.Customer"));
    report.placeField(*group.getFooterArea()->getSection(0), total);
    const ComPtr<IArea> header = area(Variant(L"GH1"));

    // An unsorted group refuses a sort field, which it would have nowhere to keep, and stays unsorted.
    ComPtr<ISummaryFieldDefinition> summary;
    ASSERT_EQ(total.queryProxyInterface(__uuidof(ISummaryFieldDefinition), summary.putVoid()), S_OK);
    // The order has to be chosen before the field: the group refuses the summary while it is
    // unsorted, although the footer shows that summary.
    EXPECT_EQ(header->put_TopOrBottomNSortField(summary.get()), codeOf(30413));
    EXPECT_TRUE(report->groupSortFields().empty());
    ZTTopBottomNGroupSortOrder unsorted{};
    ASSERT_EQ(header->get_TopOrBottomNGroupSortOrder(&unsorted), S_OK);
    EXPECT_EQ(unsorted, ztAllGroupsUnsorted);

    startHistory();
    // S_FALSE is a success that tells the host that the server chose the sort field itself. It
    // takes the total that the footer shows and sorts it downwards, so the greatest totals come
    // first.
    EXPECT_EQ(header->put_TopOrBottomNGroupSortOrder(ztTopNGroups), S_FALSE) << "the sort field was replaced";
    ASSERT_EQ(report->groupSortFields().size(), 1u);
    EXPECT_EQ(report->groupSortFields().front()->getField(), &total);
    EXPECT_EQ(report->groupSortFields().front()->getDirection(), SortDirection::descending);
    ZTTopBottomNGroupSortOrder order{};
    ASSERT_EQ(header->get_TopOrBottomNGroupSortOrder(&order), S_OK);
    EXPECT_EQ(order, ztTopNGroups);
    short count = 0;
    ASSERT_EQ(header->get_NumberOfTopOrBottomNGroups(&count), S_OK);
    EXPECT_EQ(count, 1) << "no count becomes one";
    EXPECT_TRUE(historyEmptied());

    ASSERT_EQ(header->put_NumberOfTopOrBottomNGroups(5), S_FALSE);
    // Bottom N turns the existing sort field round instead of adding a second one, and the count
    // of 5 set before stays.
    ASSERT_EQ(header->put_TopOrBottomNGroupSortOrder(ztBottomNGroups), S_FALSE);
    EXPECT_EQ(report->groupSortFields().size(), 1u) << "one sort field for the group";
    EXPECT_EQ(report->groupSortFields().front()->getDirection(), SortDirection::ascending);
    ASSERT_EQ(header->get_NumberOfTopOrBottomNGroups(&count), S_OK);
    EXPECT_EQ(count, 5);
    ComPtr<ISummaryFieldDefinition> sortedBy;
    ASSERT_EQ(header->get_TopOrBottomNSortField(sortedBy.put()), S_OK);
    EXPECT_TRUE(sortedBy);

    // A script sets a property that takes an object with Set, which a member that is only put takes too.
    Variant given(static_cast<IDispatch*>(sortedBy.get()));
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&given, &named, 1, 1};
    constexpr DISPID sortFieldId = 0x178;
    EXPECT_EQ(header->Invoke(sortFieldId, IID_NULL, 0, DISPATCH_PROPERTYPUTREF, &parameters, nullptr, nullptr, nullptr),
              S_OK);
    Variant text(L"{@Nothing}");
    // The same parameters are used again with a text in place of the object. By reference this is
    // refused as an unknown member, before the text is looked up as a field.
    parameters.rgvarg = &text;
    EXPECT_EQ(header->Invoke(sortFieldId, IID_NULL, 0, DISPATCH_PROPERTYPUTREF, &parameters, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND)
        << "only an object is Set";

    EXPECT_EQ(header->put_TopOrBottomNGroupSortOrder(ztUnknownGroupsSortOrder), E_NOTIMPL);
    ASSERT_EQ(header->put_TopOrBottomNGroupSortOrder(ztAllGroupsUnsorted), S_OK);
    // Going back to unsorted also clears the number of groups, so the 5 from above is not kept for
    // a later Top N.
    EXPECT_EQ(group.getGroupOptions().getTopN(), 0);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(Layout, ASectionIsNamedByItsObjectPositionNameOrCode)
{
    report.addGroup(report.column(L"Orders.Customer"));
    RDSection* found = nullptr;
    // The resolver writes the section it finds into found, which the lambda captures by reference.
    // A successful result is therefore checked first and found compared after it.
    const auto resolve = [&](const VARIANT& given) {
        return RDSectionProxy::resolveSectionVariant(report.definition(), given, found);
    };
    ASSERT_EQ(resolve(Variant(L"GH1")), S_OK);
    EXPECT_EQ(found, report->getGroupAreaPair(0)->getHeaderArea()->getSection(0));
    ASSERT_EQ(resolve(Variant(1)), S_OK);
    // A host's position 1 is index 0 in the model.
    EXPECT_EQ(found, report->getSectionAt(0));
    ASSERT_EQ(resolve(Variant(report.detail().getName())), S_OK);
    EXPECT_EQ(found, &report.detail());
    ASSERT_EQ(resolve(Variant(report.detail().getProxyDispatch().get())), S_OK);
    EXPECT_EQ(found, &report.detail());

    // A text is not read as a number, so "0" is an unknown name and not a position, and the letter
    // after a code must be small, so "DA" fails. The last row is a real object of the report, but
    // an area and not a section, hence an invalid argument and not a type mismatch.
    const struct
    {
        Variant given;
        HRESULT result;
    } refused[] = {
        {Variant(L"0"), DISP_E_BADINDEX},
        {Variant(L""), DISP_E_BADINDEX},
        {Variant(L"DA"), DISP_E_BADINDEX},
        {Variant(L"GH0"), DISP_E_BADINDEX},
        {Variant(99), DISP_E_BADINDEX},
        {Variant(2.0), DISP_E_TYPEMISMATCH},
        {Variant(area(Variant(L"D")).get()), E_INVALIDARG},
    };
    for (const auto& each : refused)
        EXPECT_EQ(resolve(each.given), each.result);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// A group takes its fields from its own report: one of another report would group on that report's values, and go
/// when that report goes.
TEST_F(Layout, GroupsTakeNoFieldOfAnotherReport)
{
    // Both reports have a field called Orders.Customer, so a check by name would let the foreign
    // one through. The fields have to be told apart by the report they belong to.
    TestReport other;
    ComPtr<IDispatch> foreign;
    ASSERT_EQ(other.column(L"Orders.Customer").queryProxyInterface(__uuidof(IDispatch), foreign.putVoid()), S_OK);
    EXPECT_EQ(host()->AddGroup(0, foreign.get(), ztGCAnyValue, ztAscendingOrder), E_INVALIDARG);
    EXPECT_EQ(report->getGroupCount(), 0);

    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    const ComPtr<IArea> header = area(Variant(L"GH1"));
    EXPECT_EQ(header->put_GroupConditionField(foreign.get()), E_INVALIDARG);
    // Compared by address, which shows that the refused call left the group's own field in place
    // and did not swap it for its namesake.
    EXPECT_EQ(group.getGroupOptions().getConditionField(), &report.column(L"Orders.Customer"));
    Variant foreignField;
    // The variant is filled by hand and will release its object when it is destroyed. The AddRef
    // below gives it a reference of its own, or the one that foreign holds would be released
    // twice.
    V_VT(&foreignField) = VT_DISPATCH;
    V_DISPATCH(&foreignField) = foreign.get();
    foreign->AddRef();
    EXPECT_EQ(header->SetInstanceIDField(foreignField), E_INVALIDARG);
    EXPECT_EQ(group.getGroupOptions().getInstanceIDField(), nullptr);
}

} // namespace
} // namespace zentyr::test
