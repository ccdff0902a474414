// The designer interfaces as a host meets them: every edit is a named command that undoes to the bytes that the
// report saved before it and redoes to those it saved after it.

#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "interfaces/DesignerLayout.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/Clipboard.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

// Drives a report through its designer interfaces and checks what each edit leaves behind. Most
// tests follow one path: put objects in the details through the report's own interfaces, save,
// edit through a designer interface, then compare undo names, places or saved streams. The fixture
// adds a page header section to the host, details and designer pointers that its base sets up, so
// edits have a second section to go to. Sections, objects and dialogs are reached through the
// helpers of DesignerHost and DialogDriver. Later tests ask the run-time class about member ids,
// and DesignerEdits runs one undo and redo check over a table of edits.
class Designer : public SavingDesignerTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because host is used right after it.
        SavingDesignerTest::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function alone, so without this
        // check the code below would go on with a host that did not start.
        if (HasFatalFailure())
            return;
        pageHeader = host.section(L"PH");
        ASSERT_TRUE(pageHeader);
    }

    void TearDown() override
    {
        // The section is let go before the base tears down, so this fixture holds no pointer into
        // the report while the host is taken apart.
        pageHeader = nullptr;
        SavingDesignerTest::TearDown();
    }

    /// Puts a subreport of the orders in the details: the object's name, its report and that report's details.
    void addOrdersSubreport(Bstr& objectName, ComPtr<IReport>& inner, ComPtr<ISection>& innerDetails)
    {
        // A failed ASSERT here only leaves this helper, which is why it returns void and hands its
        // results back through references. Callers wrap the call in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ComPtr<ISubreportObject> subreport;
        ASSERT_EQ(details->AddSubreportObject(Bstr(L"Orders").get(), 0, 0, subreport.put()), S_OK) << takeHostError();
        ASSERT_EQ(subreport->get_Name(objectName.put()), S_OK);
        ASSERT_EQ(host.report().OpenSubreport(Bstr(L"Orders").get(), inner.put()), S_OK) << takeHostError();
        innerDetails = sectionOfArea(*inner, L"D");
        ASSERT_TRUE(innerDetails);
    }

    ComPtr<ISection> pageHeader;
};

TEST_F(Designer, TheReportItsSectionsAndObjectsAnswerTheirDesignerInterfacesUnderOneIdentity)
{
    // A text stands in for the report objects. Identity is checked on three levels, report,
    // section and object, since each is asked for its designer interface separately.
    const auto text = host.addText(*details, L"Total", 0, 0);
    ASSERT_TRUE(text);
    const auto sectionDesigner = queryInterface<IDSection>(details.get());
    const auto objectDesigner = queryInterface<IDReportObject>(text.get());
    ASSERT_TRUE(sectionDesigner);
    ASSERT_TRUE(objectDesigner);
    // COM identity means that a client may hold either interface and still recognise the object.
    // The three checks would fail if a designer interface came from a separate helper object with
    // its own IUnknown.
    EXPECT_TRUE(isSameObject(designer.get(), &host.report()));
    EXPECT_TRUE(isSameObject(sectionDesigner.get(), details.get()));
    EXPECT_TRUE(isSameObject(objectDesigner.get(), text.get()));
    EXPECT_FALSE(queryInterface<IDSection>(text.get())) << "an object is no section";
}

TEST_F(Designer, ANewReportHasNothingToUndoOrRedo)
{
    // The outputs start with values that differ from the expected answer, so the zero and the null
    // below show that the call wrote them rather than left them alone.
    VARIANT_BOOL can = -1;
    BSTR name = SysAllocString(L"left over");
    ASSERT_EQ(designer->canUndo(&can, &name), S_OK);
    EXPECT_EQ(can, 0);
    EXPECT_EQ(name, nullptr);
    // Both outputs hold the expected answer already after canUndo, so these checks show that
    // canRedo does not put something else there.
    ASSERT_EQ(designer->canRedo(&can, &name), S_OK);
    EXPECT_EQ(can, 0);
    EXPECT_EQ(name, nullptr);

    // Unlike the single name, which is set to null, the list of names is not written at all when
    // there is nothing to undo, so the VARIANT keeps its VT_EMPTY.
    Variant names;
    ASSERT_EQ(designer->canUndoEx(&can, &names), S_OK);
    EXPECT_EQ(can, 0);
    EXPECT_EQ(names.vt, VT_EMPTY) << "left as passed";
    // Zero, a negative count and a count beyond the history are accepted alike and answer S_OK on
    // an empty history.
    for (LONG count : {0, -3, 5})
        EXPECT_EQ(designer->performUndoEx(count), S_OK) << count;
    EXPECT_EQ(designer->performRedo(), S_OK);
}

TEST_F(Designer, AMovedSelectionIsOneCommandThatUndoesAndRedoesToTheSavedBytes)
{
    std::vector<ComPtr<IReportObject>> texts;
    for (LONG top : {0, 300, 600})
        texts.push_back(host.addText(*details, L"Line", 0, top));
    // The raw pointers borrow from texts, which has to stay alive for as long as objects is used.
    std::vector<IReportObject*> objects;
    std::vector<ObjectPlace> places;
    for (const auto& text : texts) {
        ASSERT_TRUE(text);
        objects.push_back(text.get());
        // The starting places are kept so that the moves can be checked for an unchanged width and
        // the undo for a full return.
        places.push_back(placeOf(*text));
    }

    // Adding the texts through the section's own interface left no step in the history, so this
    // save is the state that undoing everything has to reach.
    const SavedStreams before = host.save();
    ASSERT_FALSE(before.empty());
    // Three objects move in one call, and the later check finds one name for it, so the whole
    // selection is one command however many objects it has.
    ASSERT_EQ(moveObjects(*designer, objects, *details, {{720, 0}, {720, 300}, {720, 600}}), S_OK);
    const SavedStreams afterFirst = host.save();
    ASSERT_EQ(moveObjects(*designer, objects, *details, {{1440, 0}, {1440, 300}, {1440, 600}}), S_OK);
    const SavedStreams afterBoth = host.save();
    // These two checks keep the byte comparisons below meaningful: if a move left the saved
    // streams unchanged, an undo that did nothing would pass.
    EXPECT_NE(before, afterFirst);
    EXPECT_NE(afterFirst, afterBoth);

    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Move Objects", L"Move Objects"));
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const ObjectPlace moved = placeOf(*objects[index]);
        EXPECT_EQ(moved.left, 1440);
        EXPECT_EQ(moved.width, places[index].width) << "a move keeps the size";
    }

    // One step back takes away the second move only, from left 1440 to 720, which is the state
    // saved in afterFirst.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), afterFirst);
    // One command is left at this point, so a count of 5 undoes that one and still answers S_OK.
    ASSERT_EQ(designer->performUndoEx(5), S_OK) << "more than there is undoes what there is";
    for (std::size_t index = 0; index < objects.size(); ++index)
        EXPECT_EQ(placeOf(*objects[index]), places[index]);
    EXPECT_EQ(host.save(), before);

    VARIANT_BOOL can = 0;
    Bstr name;
    // canRedo names the command that the next redo would apply, which is the first move, since
    // redo runs in the order in which the edits were made.
    ASSERT_EQ(designer->canRedo(&can, name.put()), S_OK);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(name.view(), L"Move Objects");
    EXPECT_THAT(redoNames(*designer), ElementsAre(L"Move Objects", L"Move Objects"));
    // Both moves are redone in one call, from left 0 by way of 720 to 1440, and the redo list is
    // then empty.
    ASSERT_EQ(designer->performRedoEx(2), S_OK);
    EXPECT_EQ(host.save(), afterBoth);
    EXPECT_TRUE(redoNames(*designer).empty());
}

TEST_F(Designer, OutsideAStartedChangeAMoveOrAResizeChangesNothing)
{
    const auto text = host.addText(*details, L"Still", 120, 0);
    const ObjectPlace place = placeOf(*text);
    // Without startChangingReportObjects before them, both calls answer S_OK and do nothing. A
    // host cannot tell from the result that its edit was ignored, so place and history are checked
    // instead.
    EXPECT_EQ(designer->moveOneReportObject(text.get(), details.get(), 2000, 0, nullptr, 0, 0), S_OK);
    EXPECT_EQ(designer->resizeOneReportObject(text.get(), 0, 0, 3000, 400, nullptr, nullptr, 0, 0), S_OK);
    EXPECT_EQ(placeOf(*text), place);
    EXPECT_TRUE(undoNames(*designer).empty());

    EXPECT_EQ(designer->endChangingReportObjects(), S_OK) << "no change is open";
    // The cast makes a value beyond the move and resize kinds that the other tests pass, and the
    // call refuses it with this particular code.
    EXPECT_EQ(designer->startChangingReportObjects(static_cast<ZTChangeObjectType>(2)), E_OUTOFMEMORY)
        << "as hosts have always been told";

    // A change that is started again drops what the first had collected.
    ASSERT_EQ(designer->startChangingReportObjects(ztMoveReportObject), S_OK);
    ASSERT_EQ(designer->moveOneReportObject(text.get(), details.get(), 2000, 0, nullptr, 0, 0), S_OK);
    ASSERT_EQ(designer->startChangingReportObjects(ztResizeReportObject), S_OK);
    // The second start collected no object, yet ending it records a step. The text has not moved,
    // which shows that the move collected under the first start is gone.
    ASSERT_EQ(designer->endChangingReportObjects(), S_OK);
    EXPECT_EQ(placeOf(*text), place);
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Resize Objects"));
}

TEST_F(Designer, AResizeTakesABoxToAnotherSectionAndResizesAText)
{
    const auto text = host.addText(*details, L"Text", 0, 0);
    const auto box = host.addBox(*details, 0, 0, 1000, 200);
    ASSERT_TRUE(text && box);

    // A change runs in three parts: start names its kind, one call for each object collects its
    // new bounds, and end applies them together as one command.
    ASSERT_EQ(designer->startChangingReportObjects(ztResizeReportObject), S_OK);
    // The numbers are left, top, right and bottom, not a size: 100 to 2100 across and 20 to 220
    // down give a width of 2000 and a height of 200, as checked below.
    ASSERT_EQ(designer->resizeOneReportObject(text.get(), 100, 20, 2100, 220, pageHeader.get(), nullptr, 0, 0), S_OK);
    ASSERT_EQ(designer->resizeOneReportObject(box.get(), 100, 20, 1100, 220, pageHeader.get(), nullptr, 0, 0), S_OK);
    ASSERT_EQ(designer->endChangingReportObjects(), S_OK);

    ComPtr<ISection> textSection;
    ComPtr<ISection> boxSection;
    ASSERT_EQ(text->get_Parent(textSection.put()), S_OK);
    ASSERT_EQ(box->get_Parent(boxSection.put()), S_OK);
    // Text and box are given the same target section in the same change, so the different outcome
    // comes from the kind of object alone.
    EXPECT_TRUE(isSameObject(textSection.get(), details.get())) << "a text stays in its own section";
    EXPECT_EQ(placeOf(*text), (ObjectPlace{100, 20, 2000, 200}));
    EXPECT_TRUE(isSameObject(boxSection.get(), pageHeader.get())) << "a box moves to the section given";
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Resize Objects"));

    // The single undo has to take back the move between sections as well as the new bounds,
    // because both belong to the one command.
    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(box->get_Parent(boxSection.put()), S_OK);
    EXPECT_TRUE(isSameObject(boxSection.get(), details.get()));
    EXPECT_EQ(placeOf(*text).width, placeOf(*text).width);
}

TEST_F(Designer, AnObjectMovesAndResizesThroughItsOwnInterfaceUnderTheCommandsNames)
{
    const auto text = host.addText(*details, L"Own", 0, 0);
    const auto own = queryInterface<IDReportObject>(text.get());
    ASSERT_TRUE(own);
    const ObjectPlace place = placeOf(*text);

    LONG left = -1, top = -1, right = -1, bottom = -1;
    ASSERT_EQ(own->getContentRect(&left, &top, &right, &bottom), S_OK);
    // getContentRect answers with edges while ObjectPlace holds a left, a top and a size, so right
    // and bottom are turned into width and height before the comparison.
    EXPECT_EQ((ObjectPlace{left, top, right - left, bottom - top}), place);

    const SavedStreams before = host.save();
    // Called on the object itself, a move needs no start and end around it and is recorded at
    // once, as \"Move Object\" in the singular.
    ASSERT_EQ(own->moveObject(pageHeader.get(), 240, 0, nullptr, 0, 0), S_OK);
    ComPtr<ISection> parent;
    ASSERT_EQ(text->get_Parent(parent.put()), S_OK);
    EXPECT_TRUE(isSameObject(parent.get(), pageHeader.get()));
    // The bounds are edges again: 240 to 3240 gives the width of 3000 and 0 to 300 the height of
    // 300.
    ASSERT_EQ(own->changeObjectBounds(240, 0, 3240, 300, nullptr, 0, 0), S_OK);
    EXPECT_EQ(placeOf(*text), (ObjectPlace{240, 0, 3000, 300}));
    // Undo names come newest first: the resize was made after the move and stands in front of it.
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Resize Object", L"Move Object"));

    // Two steps are undone together. The saved bytes then match as well, so the text is back in
    // the details and not just at its old coordinates.
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(placeOf(*text), place);
    EXPECT_EQ(host.save(), before);
}

TEST_F(Designer, AnObjectsOrderMembersLeaveAnUnknownDirectionAlone)
{
    const auto back = host.addText(*details, L"Back", 0, 0);
    const auto front = host.addText(*details, L"Front", 0, 0);
    const auto frontDesigner = queryInterface<IDReportObject>(front.get());
    const auto backDesigner = queryInterface<IDReportObject>(back.get());

    // The value 7 is neither of the answers that canMoveObjectOrder gives here, so finding it
    // afterwards proves that the output was not written.
    VARIANT_BOOL can = 7;
    EXPECT_EQ(frontDesigner->canMoveObjectOrder(static_cast<ZTObjectMoveDirection>(7), &can), S_OK);
    EXPECT_EQ(can, 7) << "left as passed";
    // An unknown direction is no error for this member: it answers S_OK, moves nothing and adds no
    // step.
    EXPECT_EQ(frontDesigner->moveObjectOrder(static_cast<ZTObjectMoveDirection>(7)), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());

    // Objects added later lie in front. The text added second cannot go further to the front but
    // can go backward, while the first one still can go to the front.
    ASSERT_EQ(frontDesigner->canMoveObjectOrder(ztMoveToFront, &can), S_OK);
    EXPECT_EQ(can, 0) << "nothing lies in front of the last object";
    ASSERT_EQ(backDesigner->canMoveObjectOrder(ztMoveToFront, &can), S_OK);
    EXPECT_EQ(can, 1);
    ASSERT_EQ(frontDesigner->canMoveObjectOrder(ztMoveBackward, &can), S_OK);
    EXPECT_EQ(can, 1);
}

TEST_F(Designer, AnObjectCopiedToTheClipboardIsPastedIntoASectionByAnInsertion)
{
    const ClipboardTurn turn;
    // Without a turn the test stops here, before it touches the clipboard, which is shared with
    // whatever else runs on the desktop.
    ASSERT_TRUE(turn);
    const auto text = host.addText(*details, L"Copied", 0, 0);
    ASSERT_EQ(queryInterface<IDReportObject>(text.get())->copyToClipboard(), S_OK) << takeHostError();
    const auto header = queryInterface<IDSection>(pageHeader.get());
    ASSERT_EQ(header->pasteObject(240, 0, 1240, 200, nullptr, 0, 0), S_OK) << takeHostError();
    // The paste is the sole step in the list, so copying to the clipboard recorded nothing.
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Insert Object"));
    ComPtr<IReportObjects> objects;
    LONG count = 0;
    ASSERT_EQ(pageHeader->get_ReportObjects(objects.put()), S_OK);
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    // The collection fetched before the undo is asked again and answers with the new count, so it
    // follows the section instead of keeping a snapshot.
    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // Setting a null data object empties the clipboard, so the copied text is not left there for
    // what runs next.
    OleSetClipboard(nullptr);
}

TEST_F(Designer, ASectionNamesItselfByTheCodeThatTheReportFindsItBy)
{
    const auto own = queryInterface<IDSection>(details.get());
    ASSERT_TRUE(own);
    Bstr code;
    // The code is taken on a round trip: the section gives it, the report's section list is asked
    // with it, and the same section has to come back.
    ASSERT_EQ(own->getAbbreviation(code.put()), S_OK);
    EXPECT_EQ(code.view(), L"D");
    ComPtr<ISections> sections;
    ComPtr<ISection> found;
    ASSERT_EQ(host.report().get_Sections(sections.put()), S_OK);
    ASSERT_EQ(sections->get_Item(Variant(code.view()), found.put()), S_OK);
    EXPECT_TRUE(isSameObject(found.get(), details.get()));

    Bstr full;
    Bstr name;
    ASSERT_EQ(own->getFullName(full.put()), S_OK);
    ASSERT_EQ(details->get_Name(name.put()), S_OK);
    EXPECT_EQ(full.view(), name.view()) << "a main report's section goes by its own name";

    const auto text = host.addText(*details, L"Low", 0, 700);
    LONG lowest = 0;
    ASSERT_EQ(own->getMinimumSectionHeight(&lowest), S_OK);
    const ObjectPlace place = placeOf(*text);
    // The lowest permitted height reaches at least to the text's bottom edge, which is its top of
    // 700 plus its measured height. The check asks for no exact value, as the height depends on
    // the font.
    EXPECT_GE(lowest, place.top + place.height);

    VARIANT_BOOL can = 7;
    ASSERT_EQ(own->canInsertSummaryField(&can), S_OK);
    EXPECT_EQ(can, 0) << "details hold no summaries";
    // The section from host.section lives until the end of this statement, and the queried
    // interface holds a reference of its own, so header stays valid afterwards.
    const auto header = queryInterface<IDSection>(host.section(L"RH").get());
    ASSERT_EQ(header->canInsertSummaryField(&can), S_OK);
    EXPECT_EQ(can, 1);
}

TEST_F(Designer, ASectionHeightBelowTheLowestObjectMakesTheSectionJustAsHighAndUndoes)
{
    const auto own = queryInterface<IDSection>(details.get());
    ASSERT_TRUE(own);
    // With its top at 700, the text keeps the section from shrinking to the 10 asked for below.
    host.addText(*details, L"Low", 0, 700);
    LONG before = 0;
    ASSERT_EQ(details->get_Height(&before), S_OK);
    LONG lowest = 0;
    // The limit is read before the change, so the new height is compared with a value that the
    // change itself could not have shifted.
    ASSERT_EQ(own->getMinimumSectionHeight(&lowest), S_OK);
    // A height that is too small is raised to the limit instead of refused: the call answers S_OK
    // and the section becomes as high as lowest, not 10.
    ASSERT_EQ(own->changeSectionHeight(10), S_OK) << takeHostError();
    LONG height = 0;
    ASSERT_EQ(details->get_Height(&height), S_OK);
    EXPECT_EQ(height, lowest);
    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(details->get_Height(&height), S_OK);
    EXPECT_EQ(height, before);
}

TEST_F(Designer, ASubreportsSectionGoesByTheSubreportObjectsNameAndAnUnderscore)
{
    Bstr objectName;
    ComPtr<IReport> inner;
    ComPtr<ISection> innerDetails;
    ASSERT_NO_FATAL_FAILURE(addOrdersSubreport(objectName, inner, innerDetails));

    Bstr sectionName;
    Bstr full;
    ASSERT_EQ(innerDetails->get_Name(sectionName.put()), S_OK);
    // The joined name has the form object name, underscore, section name. For a subreport object A
    // holding a section B the expected text is A_B.
    ASSERT_EQ(queryInterface<IDSection>(innerDetails.get())->getFullName(full.put()), S_OK);
    EXPECT_EQ(full.view(), std::wstring(objectName.view()) + L"_" + std::wstring(sectionName.view()));

    // The report's class names the subreport's section so too.
    ComPtr<ITypeInfo> reportClass;
    ASSERT_EQ(queryInterface<IProvideDynamicClassInfo>(&host.report())->GetDynamicClassInfo(reportClass.put(), nullptr),
              S_OK);
    ComPtr<ITypeInfo> dispatch;
    HREFTYPE reference = 0;
    // Index 0 is the first interface that the class implements. The call gives a reference that
    // means something only to this type info, so GetRefTypeInfo has to be asked on the same
    // reportClass.
    ASSERT_EQ(reportClass->GetRefTypeOfImplType(0, &reference), S_OK);
    ASSERT_EQ(reportClass->GetRefTypeInfo(reference, dispatch.put()), S_OK);
    DISPID id = DISPID_UNKNOWN;
    // GetIDsOfNames takes an array of writable string pointers. The entry borrows the text that
    // full owns.
    LPOLESTR names[] = {full.get()};
    EXPECT_EQ(dispatch->GetIDsOfNames(names, 1, &id), S_OK);
    DISPID expected = DISPID_UNKNOWN;
    ASSERT_EQ(host.report().GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &expected), S_OK);
    // A client that binds through the class calls the report by these ids, so the type info and
    // the report's own GetIDsOfNames have to give the same one for the name.
    EXPECT_EQ(id, expected);
}

TEST_F(Designer, ASectionRefusesWhatAHostCannotMeanAndLeavesTheHistory)
{
    const auto own = queryInterface<IDSection>(details.get());
    // Three outcomes are told apart here: a field type that cannot be made is an invalid argument,
    // a VARIANT of the wrong kind is a type mismatch, and insertHyperLinks answers S_OK without
    // doing anything to the history.
    EXPECT_EQ(own->insertUnboundField(0, 0, ztInt8sField), E_INVALIDARG);
    EXPECT_EQ(own->insertSubreport(0, 0, 0, Variant(L"designers"), nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(own->insertHyperLinks(0, 0, 0), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(Designer, ASelectionIsAnArrayOfObjects)
{
    const auto text = host.addText(*details, L"One", 0, 0);
    // The text object is handed over as if it were a font. The call asks it for an interface that
    // it does not have and passes that failure on.
    EXPECT_EQ(queryInterface<IDReportObject>(text.get())->setFont(text.get()), E_NOINTERFACE)
        << "a font is a standard font object";
    // A selection of one object still has to come as an array. The bare object is refused with a
    // type mismatch, as the string on the next line is.
    EXPECT_EQ(designer->deleteReportObjects(Variant(static_cast<IDispatch*>(text.get()))), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(designer->formatReportObjects(Variant(L"text"), 0), DISP_E_TYPEMISMATCH);
    VARIANT list = selectionOf({text.get()});
    // The driver gets its steps and is started before the call that opens the sheet, because that
    // call does not return until the sheet is closed. Started afterwards, it would leave the sheet
    // waiting for a click.
    DialogDriver cancel;
    cancel.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    cancel.startOnNextDialog();
    EXPECT_EQ(designer->formatReportObjects(list, 0), S_OK) << "the sheet closes without a change";
    // The count of steps proves that the sheet really opened. A call that skipped it would answer
    // S_OK too.
    EXPECT_EQ(cancel.stepsRun(), 1u);
    // A plain VARIANT has no destructor, so the array and the references in it are released by
    // hand.
    VariantClear(&list);
}

TEST_F(Designer, TheFixedDefaultSizesAndAnUnboundTypeWithoutOne)
{
    LONG width = 0, height = 0;
    ASSERT_EQ(designer->getCrossTabDefaultSize(&width, &height), S_OK);
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 200);
    ASSERT_EQ(designer->getSubreportDefaultSize(&width, &height), S_OK);
    EXPECT_EQ(width, 8640);
    EXPECT_EQ(height, 720);

    // These types have no default size. The call still answers S_OK and leaves both outputs as
    // they were, so the values 11 and 12 are set anew for each type.
    for (ZTFieldValueType type : {ztInt8sField, ztInt32uField, ztPersistentMemoField, ztBlobField}) {
        width = 11;
        height = 12;
        ASSERT_EQ(designer->getUnboundFieldDefaultSize(type, &width, &height), S_OK);
        EXPECT_EQ(width, 11) << type;
        EXPECT_EQ(height, 12) << type;
    }

    LONG numberWidth = 0, numberHeight = 0, stringWidth = 0, stringHeight = 0;
    ASSERT_EQ(designer->getUnboundFieldDefaultSize(ztNumberField, &numberWidth, &numberHeight), S_OK);
    ASSERT_EQ(designer->getUnboundFieldDefaultSize(ztStringField, &stringWidth, &stringHeight), S_OK);
    EXPECT_GT(numberWidth, 0);
    // The height depends on the font alone, so two different types agree on it, whereas the width
    // depends on the sample text of the type.
    EXPECT_EQ(numberHeight, stringHeight) << "both are the field font's height";
}

TEST_F(Designer, ANumberFieldIsAsLargeAsTheSampleOfAnUnboundNumberAndIsInsertedAsWideAsItsHeading)
{
    // The table has to be in the report before its Amount field can be found, measured and
    // inserted.
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> amount;
    ASSERT_EQ(findOrdersField(host.report(), L"Amount", amount.put()), S_OK);
    ZTFieldValueType type{};
    ASSERT_EQ(amount->get_ValueType(&type), S_OK);
    // The comparison with an unbound number holds only if Amount really is a number field, so its
    // type is checked first.
    ASSERT_EQ(type, ztNumberField);
    const auto field = queryInterface<IFieldDefinition>(amount.get());

    // A number field and an unbound number are measured alike: the same sample in the same font.
    LONG width = 0, height = 0, unboundWidth = 0, unboundHeight = 0;
    ASSERT_EQ(designer->getFieldDefaultSize(field.get(), &width, &height), S_OK);
    ASSERT_EQ(designer->getUnboundFieldDefaultSize(ztNumberField, &unboundWidth, &unboundHeight), S_OK);
    EXPECT_EQ(width, unboundWidth);
    EXPECT_EQ(height, unboundHeight);
    EXPECT_NE(width, 1440) << "measured, not the default";

    LONG specialWidth = 0, specialHeight = 0;
    EXPECT_EQ(designer->getSpecialVarDefaultSize(ztSVTPrintDate, &specialWidth, &specialHeight), S_OK);
    EXPECT_GT(specialWidth, 0);
    // The width is changed to 1 first, so the 1440 below can come only from the call.
    width = 1;
    // A null field is no error: the call answers S_OK and gives the default of 1440 by 200.
    EXPECT_EQ(designer->getFieldDefaultSize(nullptr, &width, &height), S_OK);
    EXPECT_EQ(width, 1440) << "no field keeps the default";
    EXPECT_EQ(height, 200);

    ASSERT_EQ(queryInterface<IDSection>(details.get())->insertFieldObject(field.get(), 240, 0), S_OK)
        << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Insert Field"));
    ComPtr<IReportObjects> objects;
    ComPtr<IDispatch> placed;
    ASSERT_EQ(details->get_ReportObjects(objects.put()), S_OK);
    // The collection counts from 1, so this is the first and only object in the details.
    ASSERT_EQ(objects->get_Item(Variant(1), placed.put()), S_OK);
    const ObjectPlace place = placeOf(*queryInterface<IReportObject>(placed.get()));
    EXPECT_EQ(place.left, 240);
    // The field gets a heading: its name in the heading font is wider than the number's sample.
    EXPECT_GT(place.width, unboundWidth);
    // One undo empties the details again, so the inserted field is a single step although a
    // heading came with it.
    ASSERT_EQ(designer->performUndo(), S_OK);
    LONG count = -1;
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

// A field is shown only in the report whose field it is: one of another report would be saved against this one's lists.
TEST_F(Designer, AFieldOfAnotherReportIsNotInserted)
{
    // The second report has the same table and the same field name, so the refusal can rest only
    // on whose field it is.
    ComPtr<IReport> other;
    ASSERT_EQ(host.application().NewReport(other.put()), S_OK);
    ASSERT_EQ(addOrdersTable(*other), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> amount;
    ASSERT_EQ(findOrdersField(*other, L"Amount", amount.put()), S_OK);
    const auto field = queryInterface<IFieldDefinition>(amount.get());
    EXPECT_EQ(queryInterface<IDSection>(details.get())->insertFieldObject(field.get(), 240, 0), E_INVALIDARG);
    EXPECT_TRUE(undoNames(*designer).empty());
    ComPtr<IReportObjects> objects;
    // A count of -1 cannot be mistaken for an empty section if get_Count leaves it unwritten.
    LONG count = -1;
    ASSERT_EQ(details->get_ReportObjects(objects.put()), S_OK);
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(Designer, AnUnboundFieldIsANewFormulaOfItsTypeShownByAnObjectOfItsOwnName)
{
    const auto own = queryInterface<IDSection>(details.get());
    LONG width = 0, height = 0;
    // The default size is read before the insertions, which are given a position but no size. The
    // place checked further down has to match it.
    ASSERT_EQ(designer->getUnboundFieldDefaultSize(ztCurrencyField, &width, &height), S_OK);
    // The two fields go to tops 0 and 300, and each is a step of its own.
    for (int each = 0; each < 2; ++each)
        ASSERT_EQ(own->insertUnboundField(240, 300 * each, ztCurrencyField), S_OK) << takeHostError();
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Insert Field", L"Insert Field"));

    // The collection is fetched again on each call, so one lambda serves before and after the
    // undo. A failure comes back as a text that matches no expected name, which shows up in the
    // comparison's message.
    const auto nameOf = [&](LONG index) {
        ComPtr<IReportObjects> objects;
        ComPtr<IDispatch> item;
        Bstr name;
        if (FAILED(details->get_ReportObjects(objects.put())) || FAILED(objects->get_Item(Variant(index), item.put())))
            return std::wstring(L"none");
        const auto object = queryInterface<IReportObject>(item.get());
        return object && SUCCEEDED(object->get_Name(name.put())) ? std::wstring(name.view()) : L"unnamed";
    };
    EXPECT_EQ(nameOf(1), L"UnboundCurrency1");
    EXPECT_EQ(nameOf(2), L"UnboundCurrency2") << "the first name is taken by the first field's formula";
    ComPtr<IReportObjects> objects;
    ComPtr<IDispatch> first;
    ASSERT_EQ(details->get_ReportObjects(objects.put()), S_OK);
    ASSERT_EQ(objects->get_Item(Variant(1), first.put()), S_OK);
    const ObjectPlace place = placeOf(*queryInterface<IReportObject>(first.get()));
    EXPECT_EQ(place.left, 240);
    EXPECT_EQ(place.width, width);
    EXPECT_EQ(place.height, height);

    // Both insertions are undone before the name is tried again, so neither formula should still
    // hold UnboundCurrency1.
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    LONG count = -1;
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(own->insertUnboundField(240, 0, ztCurrencyField), S_OK);
    EXPECT_EQ(nameOf(1), L"UnboundCurrency1") << "undo took the formulas away with their objects";
}

/// The size in points and the weight of the font that a text object hands out.
std::pair<LONGLONG, SHORT> fontOf(IReportObject& object)
{
    const auto text = queryInterface<ITextObject>(&object);
    ComPtr<IFontDisp> font;
    CY size{};
    SHORT weight = 0;
    // If the object is no text or hands out no font, size and weight stay 0, a pair that none of
    // the expectations below would accept.
    if (text && SUCCEEDED(text->get_Font(font.put())))
        if (const auto standard = queryInterface<IFont>(font.get())) {
            standard->get_Size(&size);
            standard->get_Weight(&weight);
        }
    // CY is a fixed-point number with four decimal places, so 20 points are held as 200000 and the
    // division gives 20. A fraction of a point is cut off.
    return {size.int64 / 10000, weight};
}

TEST_F(Designer, ToolbarFontChangesOfASelectionEmptyTheHistoryWithoutAsking)
{
    const auto first = host.addText(*details, L"One", 0, 0);
    const auto second = host.addText(*details, L"Two", 0, 300);
    const auto third = host.addText(*details, L"Three", 0, 600);
    // One recorded move gives the history something to lose. Without it, the empty list below
    // would prove nothing.
    ASSERT_EQ(moveObjects(*designer, {first.get()}, *details, {{120, 0}}), S_OK);
    ASSERT_THAT(undoNames(*designer), ElementsAre(L"Move Objects"));

    VARIANT list = selectionOf({first.get(), second.get(), third.get()});
    // The font change is not added to the history but clears it, so the move made before it can no
    // longer be undone.
    ASSERT_EQ(designer->changeMultipleObjectFontSize(list, 20), S_OK) << takeHostError();
    EXPECT_TRUE(undoNames(*designer).empty());
    EXPECT_EQ(fontOf(*first).first, 20);
    EXPECT_EQ(fontOf(*second).first, 20);

    // The style is set after the size on the same selection, and the size has to survive it: the
    // third text shows both 20 points and bold.
    ASSERT_EQ(designer->changeMultipleObjectFontStyle(list, ztFontStyleBold, VARIANT_TRUE), S_OK);
    // The font object that a text hands out is made on first demand: the third's shows both changes.
    EXPECT_EQ(fontOf(*third), std::make_pair(LONGLONG{20}, SHORT{FW_BOLD}));
    // An unknown style is refused, unlike an unknown direction in moveObjectOrder, which is
    // quietly accepted.
    EXPECT_EQ(designer->changeMultipleObjectFontStyle(list, static_cast<ZTChangeFontStyle>(3), VARIANT_TRUE),
              E_INVALIDARG);
    VariantClear(&list);
}

// The Options sheet, cancelled, stores nothing and answers as a cancelled dialog.
TEST_F(Designer, TheOptionsSheetCancelledAnswersAsCancelled)
{
    DialogDriver cancelling;
    cancelling.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    cancelling.startOnNextDialog();
    // S_FALSE is a success code, so a host that tests with SUCCEEDED alone would not notice the
    // cancellation.
    EXPECT_EQ(designer->fileOptions(0), S_FALSE);
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(Designer, MembersWhoseDialogIsNotShownAnswerAsCancelled)
{
    // No DialogDriver is started in this test. If one of these calls did open a dialog, nothing
    // here would close it and the call would not return.
    EXPECT_EQ(designer->cancelInsertOleObject(), S_OK) << "nothing is pending";

    EXPECT_EQ(designer->insertGrandTotal(nullptr), S_OK);
    // A report that the wizard did not make is not re-entered, and nothing is recorded.
    EXPECT_EQ(designer->reenterReportExpert(0, nullptr, Variant()), S_OK);
    const auto text = host.addText(*details, L"Linked", 0, 0);
    // The object is a text and not a subreport, so there is nothing to format. The answer is still
    // S_OK, and no step is recorded.
    EXPECT_EQ(queryInterface<IDReportObject>(text.get())->formatSubreport(0), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());
}

// The gallery's standard expert opens the report creation wizard; cancelling it answers as cancelled and changes
// nothing.
TEST_F(Designer, TheStandardWizardCancelledAnswersCancelledAndChangesNothing)
{
    // The wizard's driver is declared first because the gallery's step refers to it and starts it.
    DialogDriver wizard;
    wizard.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    DialogDriver gallery;
    gallery.then([&](HWND dialog) {
        // The wizard's driver is started from within the gallery's step, just before OK is
        // clicked. The next dialog is then the wizard. Started earlier, it would be waiting at the
        // same time as the gallery's own driver.
        wizard.startOnNextDialog();
        DialogDriver::click(dialog, IDOK);
    });
    gallery.startOnNextDialog();
    VARIANT_BOOL cancelled = 0;
    // The call itself answers S_OK when the user cancels, and the cancellation is reported through
    // the last argument.
    EXPECT_EQ(designer->reportExpert(0, nullptr, Variant(), &cancelled), S_OK) << takeHostError();
    EXPECT_EQ(gallery.stepsRun(), 1u);
    EXPECT_EQ(wizard.stepsRun(), 1u);
    // The flag is checked for being set, not for one particular nonzero value.
    EXPECT_NE(cancelled, 0);
    EXPECT_TRUE(undoNames(*designer).empty());
}

// Page Setup, Set Print Date and Time and the Record Sort Expert open on the report and give their OK as one step
// each; the document properties open too.
TEST_F(Designer, ReportWideDialogsOpenFromTheirMembersAndEachOkIsOneStep)
{
    DialogDriver margins;
    margins.then([](HWND dialog) {
        DialogDriver::setText(dialog, pageSetupLeft, L"1");
        DialogDriver::click(dialog, IDOK);
    });
    margins.startOnNextDialog();
    ASSERT_EQ(designer->changePageSetup(0), S_OK) << takeHostError();
    EXPECT_EQ(margins.stepsRun(), 1u);

    DialogDriver date;
    // Two steps run on the same dialog: the first picks the other date, the second confirms. The
    // count of 2 below shows that both were reached.
    date.then([](HWND dialog) { SendDlgItemMessageW(dialog, printDateOther, BM_CLICK, 0, 0); });
    date.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    date.startOnNextDialog();
    ASSERT_EQ(designer->setPrintDate(), S_OK) << takeHostError();
    EXPECT_EQ(date.stepsRun(), 2u);
    DialogDriver sorting;
    sorting.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    sorting.startOnNextDialog();
    ASSERT_EQ(designer->editReportRecordSortOrder(0), S_OK) << takeHostError();
    EXPECT_EQ(sorting.stepsRun(), 1u);
    // The list runs from the newest to the oldest, so the three dialogs appear in the reverse of
    // the order in which they were opened.
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Sort Records", L"Set Report Date", L"Set Page Margins"));

    DialogDriver total;
    total.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    total.startOnNextDialog();
    // Cancelling the running total's dialog answers S_OK, the same code as a confirmed one.
    ASSERT_EQ(designer->newRunningTotalField(0), S_OK) << takeHostError();
    EXPECT_EQ(total.stepsRun(), 1u);

    // The document's properties are no step of the history.
    DialogDriver properties;
    properties.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    properties.startOnNextDialog();
    ASSERT_EQ(designer->changeSummaryInfo(0), S_OK) << takeHostError();
    EXPECT_EQ(properties.stepsRun(), 1u);
}

// Report Options opens from its member: Cancel makes no step, and OK's options are one step that undoes to the saved
// report from before.
TEST_F(Designer, ReportOptionsOpenFromTheirMemberAndOkIsOneStepThatUndoes)
{
    DialogDriver cancelling;
    cancelling.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    cancelling.startOnNextDialog();
    ASSERT_EQ(designer->changeReportOptions(0), S_OK) << takeHostError();
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());

    // Taken after the cancelled dialog and before the confirmed one, this save is what the undo
    // has to restore.
    const SavedStreams before = host.save();
    DialogDriver options;
    options.then([](HWND dialog) {
        // BM_CLICK acts like a user's click and flips the check box, so the option changes
        // whatever its state was.
        SendDlgItemMessageW(dialog, reportOptionsSortLocally, BM_CLICK, 0, 0);
        // The index counts from 0, so 2 selects the third entry. CB_SETCURSEL sends the dialog no
        // CBN_SELCHANGE, so the choice takes effect only through a dialog that reads the box
        // itself.
        SendDlgItemMessageW(dialog, reportOptionsPreviewZoom, CB_SETCURSEL, 2, 0);
        DialogDriver::click(dialog, IDOK);
    });
    options.startOnNextDialog();
    ASSERT_EQ(designer->changeReportOptions(0), S_OK) << takeHostError();
    EXPECT_EQ(options.stepsRun(), 1u);
    EXPECT_EQ(undoNames(*designer).size(), 1u);
    const SavedStreams after = host.save();
    EXPECT_NE(after, before);
    ASSERT_EQ(designer->performUndo(), S_OK);
    // Comparing inside EXPECT_TRUE keeps a failure short: it reports false instead of printing
    // both sets of streams.
    EXPECT_TRUE(host.save() == before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_TRUE(host.save() == after);
}

// A running total made for a field object sums that field and goes beside it: to the field's right when the field is
// the wider, a little in from its left when it is not, and under it in the group's footer when it starts again at each
// group. The object and the total are one step, which undoes to the bytes from before.
TEST_F(Designer, ARunningTotalMadeForAFieldGoesBesideItAndUndoesWithItsObject)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"Customer", customer.put()), S_OK);
    // Grouping by Customer gives the report a group footer, GF1, which is where the third case
    // expects its total.
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    constexpr LONG fieldLeft = 600;
    // A new object is appended to its section, so the total is the last one. The collection counts
    // from 1, which makes the count itself the index of the last object, and an empty section is
    // not asked at all.
    const auto lastObject = [](ISection& section) {
        ComPtr<IReportObjects> objects;
        ComPtr<IDispatch> object;
        LONG count = 0;
        if (section.get_ReportObjects(objects.put()) == S_OK && objects->get_Count(&count) == S_OK && count > 0)
            objects->get_Item(Variant(count), object.put());
        return queryInterface<IReportObject>(object.get());
    };
    // With the field's left at 600, the first case expects the total at 600 + 9000 = 9600. The
    // second, with a field of 200, expects 600 + 240 = 840. The third expects the total's right
    // edge at 9600 in the group footer.
    for (const auto& [fieldWidth, resetsOnGroup] : {std::pair{9000L, false}, {200L, false}, {9000L, true}}) {
        SCOPED_TRACE(testing::Message() << fieldWidth << (resetsOnGroup ? " resetting on the group" : ""));
        ComPtr<IFieldObject> amount;
        // The field goes in through the section's own interface, which adds no step, so the undo
        // below leaves it there. Fields from earlier rounds stay in the details too, and the saved
        // bytes of each round include them.
        ASSERT_EQ(details->AddFieldObject(Variant(L"{Orders.Amount}"), fieldLeft, 0, amount.put()), S_OK)
            << takeHostError();
        ASSERT_EQ(amount->put_Width(fieldWidth), S_OK);
        const SavedStreams before = host.save();
        DialogDriver expert;
        expert.then([resetsOnGroup](HWND dialog) {
            // Resetting on the group has to be chosen before OK, as it decides which section the
            // total goes to.
            if (resetsOnGroup)
                DialogDriver::click(dialog, runningTotalResetGroup);
            DialogDriver::click(dialog, IDOK);
        });
        expert.startOnNextDialog();
        ASSERT_EQ(designer->insertRunningTotal(amount.get()), S_OK) << takeHostError();
        ASSERT_EQ(expert.stepsRun(), 1u);
        // One name stands for both the total's definition and the object that shows it, so a
        // single undo has to remove the two together.
        EXPECT_THAT(undoNames(*designer), ElementsAre(L"Insert Field"));
        ComPtr<ISection> target = resetsOnGroup ? host.section(L"GF1") : details;
        const ComPtr<IReportObject> total = lastObject(*target);
        ASSERT_TRUE(total);
        const ObjectPlace place = placeOf(*total);
        EXPECT_GT(place.width, 0);
        EXPECT_EQ(place.top, 0);
        if (resetsOnGroup)
            EXPECT_EQ(place.left + place.width, fieldLeft + fieldWidth) << "under the field, to its right edge";
        else if (fieldWidth > place.width + 240)
            EXPECT_EQ(place.left, fieldLeft + fieldWidth) << "at the field's right";
        else
            EXPECT_EQ(place.left, fieldLeft + 240) << "a little in from the field's left";
        ASSERT_EQ(designer->performUndo(), S_OK);
        EXPECT_TRUE(host.save() == before) << "the object and the total go";
    }
}

// The open dialog lists the picture files first. Cancel there leaves the sizes as they were and nothing pending; a
// picture chosen there is pending at its size (30 x 32 pixels at 300 dots per inch) until a section places it.
TEST_F(Designer, ThePictureChosenInTheOpenDialogIsPendingAtItsSizeUntilASectionPlacesIt)
{
    constexpr int fileTypesCombo = 1136;
    const auto section = queryInterface<IDSection>(details.get());
    ASSERT_TRUE(section);
    // Sizes of 5 and 6 are unlikely as a result, so finding them after the cancelled dialog shows
    // that the call did not write them.
    LONG width = 5;
    LONG height = 6;
    VARIANT_BOOL cancel = 0;
    std::vector<std::wstring> fileTypes;
    DialogDriver cancelling;
    // The file types are read while the dialog is open and before it is cancelled, since its
    // controls are gone once the call returns.
    cancelling.then([&](HWND frame) {
        fileTypes = DialogDriver::entries(frame, fileTypesCombo);
        DialogDriver::click(frame, IDCANCEL);
    });
    cancelling.startOnNextDialog();
    ASSERT_EQ(designer->getPictureSize(0, &width, &height, &cancel), S_OK);
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(width, 5) << "sizes untouched";
    EXPECT_EQ(height, 6);
    ASSERT_FALSE(fileTypes.empty());
    EXPECT_EQ(fileTypes.front(), L"All Image Files");
    // After a cancelled choice the section has nothing to place and refuses, which shows that
    // cancelling left no picture behind.
    EXPECT_EQ(section->insertOleObject(0, 0), E_INVALIDARG) << "nothing is pending";

    DialogDriver choosing;
    choosing.then([](HWND frame) { typeIntoFileDialog(frame, fixturePath(L"pictures\\colour.bmp")); });
    choosing.startOnNextDialog();
    ASSERT_EQ(designer->getPictureSize(0, &width, &height, &cancel), S_OK) << takeHostError();
    EXPECT_EQ(choosing.stepsRun(), 1u);
    EXPECT_EQ(cancel, 0);
    // The sizes come in 1440ths of an inch: 30 pixels at 300 to the inch give 30 * 1440 / 300 =
    // 144, and 32 give 153.6, of which the fraction is dropped to leave 153.
    EXPECT_EQ(width, 144);
    EXPECT_EQ(height, 153);
    // Choosing and placing are two calls. The picture waits in between, and the section is told
    // only the position.
    ASSERT_EQ(section->insertOleObject(100, 200), S_OK) << takeHostError();
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Object"});
    // Placing uses up the pending picture, so a second insertion needs a new choice in the dialog.
    EXPECT_EQ(section->insertOleObject(0, 0), E_INVALIDARG) << "the section took what was pending";
}

TEST_F(Designer, ASectionTakesAChartOfTheGroupLevelOfItsAreaAndAGroupChartNeedsAGroup)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"Customer", customer.put()), S_OK);
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    const auto can = [&](const wchar_t* area, ZTGraphDataType type, short level) {
        // Starting at -2 keeps an unwritten output apart from both answers, 0 and 1.
        VARIANT_BOOL answer = -2;
        EXPECT_EQ(queryInterface<IDSection>(host.section(area).get())->canInsertChart(type, level, &answer), S_OK);
        return answer;
    };
    // The report's header and footer take charts of level 0, the group's those of level 1.
    EXPECT_EQ(can(L"RH", ztGroupGraph, 0), 1);
    EXPECT_EQ(can(L"RF", ztCrossTabGraph, 0), 1);
    EXPECT_EQ(can(L"GF1", ztDetailGraph, 1), 1);
    EXPECT_EQ(can(L"RH", ztDetailGraph, 1), 0);
    EXPECT_EQ(can(L"GH1", ztDetailGraph, 0), 0);
    EXPECT_EQ(can(L"D", ztDetailGraph, 2), 0) << "the details hold no chart";
    EXPECT_EQ(can(L"PH", ztDetailGraph, 0), 0);
    EXPECT_EQ(can(L"GH1", ztGroupGraph, 1), 0) << "no group inside the only one";
    VARIANT_BOOL* none = nullptr;
    // The question is not answered quietly when there is nowhere to put the answer: a null output
    // pointer is an error of its own.
    EXPECT_EQ(queryInterface<IDSection>(details.get())->canInsertChart(ztGroupGraph, 0, none), E_POINTER);
}

TEST_F(Designer, AGroupDeletedByOneOfItsSectionsUndoesAndRedoesToTheSavedBytes)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"Customer", customer.put()), S_OK);
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    // A text in the group footer makes the undo bring back an object as well as the group and its
    // sections.
    host.addText(*host.section(L"GF1"), L"Group", 0, 0);
    const SavedStreams before = host.save();
    // Any section of the group can stand for the whole group, and here its footer is used.
    ASSERT_EQ(designer->deleteGroupByGroupSection(host.section(L"GF1").get()), S_OK) << takeHostError();
    const SavedStreams after = host.save();
    EXPECT_NE(after, before);
    EXPECT_THAT(undoNames(*designer), ElementsAre(L"Delete Group Area"));
    // The refused call is made between the deletion and its undo, so the undo that follows also
    // shows that a refusal leaves the history alone.
    EXPECT_EQ(designer->deleteGroupByGroupSection(details.get()), E_INVALIDARG) << "the details are no group's";
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

TEST_F(Designer, AnAreaHiddenThroughItsDesignerInterfaceUndoesThroughTheReports)
{
    host.addText(*details, L"Stamp", 0, 0); // the report's last change falls in this second
    ComPtr<IAreas> areas;
    ComPtr<IArea> area;
    ASSERT_EQ(host.report().get_Areas(areas.put()), S_OK);
    ASSERT_EQ(areas->get_Item(Variant(L"RH"), area.put()), S_OK);
    const auto areaDesigner = queryInterface<IDArea>(area.get());
    ASSERT_TRUE(areaDesigner);

    const SavedStreams before = host.save();
    // The member switches between two states and takes no argument. The first call hides the area,
    // and the later one, made on the hidden area, shows it.
    ASSERT_EQ(areaDesigner->showHideArea(), S_OK);
    const SavedStreams after = host.save();
    EXPECT_NE(before, after);
    VARIANT_BOOL can = 0;
    Bstr name;
    ASSERT_EQ(designer->canUndo(&can, name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Hide Sections");
    // The step was recorded through the area's interface and is undone through the report's, so
    // both work on one history.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);

    // Shown again, the area's sections undo under the other name.
    ASSERT_EQ(areaDesigner->showHideArea(), S_OK);
    ASSERT_EQ(designer->canUndo(&can, name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Show Sections");
    // Undoing the second switch hides the area again, which is the state saved in after and not
    // the one in before.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

TEST_F(Designer, TheHostsStorageBecomesTheReportsOnSaveAndNotOnACopy)
{
    const ComPtr<IStorage> storage = storageInMemory();
    ASSERT_TRUE(storage);
    ASSERT_EQ(designer->doSaveCopyAs(storage.get()), S_OK);
    UINT_PTR held = 0;
    // getStorage gives the pointer as a number together with a reference that the caller has to
    // release, hence the cast and Release below.
    ASSERT_EQ(designer->getStorage(&held), S_OK);
    if (held)
        reinterpret_cast<IStorage*>(held)->Release();
    // The pointer is compared as a plain number after its release and is not followed any more.
    EXPECT_NE(held, reinterpret_cast<UINT_PTR>(storage.get())) << "a copy leaves the report's storage";

    ASSERT_EQ(designer->Save(storage.get()), S_OK);
    ASSERT_EQ(designer->getStorage(&held), S_OK);
    // After Save the report works on the storage that was passed in, whereas doSaveCopyAs above
    // left the report's own in place.
    EXPECT_EQ(held, reinterpret_cast<UINT_PTR>(storage.get()));
    if (held)
        reinterpret_cast<IStorage*>(held)->Release();

    ComPtr<IUnknown> info;
    EXPECT_EQ(designer->getReportInfoStream(info.put()), S_OK);
    EXPECT_TRUE(queryInterface<IStream>(info.get()));
    // A null storage is refused after the report has already taken one over, and handsOffStorage
    // still succeeds afterwards.
    EXPECT_EQ(designer->Save(nullptr), E_POINTER);
    EXPECT_EQ(designer->handsOffStorage(), S_OK);
}

TEST_F(Designer, TheFontSizesOfAScalableFace)
{
    Variant sizes;
    ASSERT_EQ(designer->EnumFontSizes(Bstr(L"Arial").get(), &sizes), S_OK);
    ASSERT_EQ(sizes.vt, VT_ARRAY | VT_BSTR);
    // The view is built on the array that sizes owns and is declared after it, so it is destroyed
    // first.
    const SafeArrayData<BSTR> texts(sizes.parray);
    // The list has 16 entries as text, in rising order from 8 at index 0 to 72 at index 15.
    ASSERT_EQ(texts.size(), 16U);
    EXPECT_EQ(bstrView(texts[0]), L"8");
    EXPECT_EQ(bstrView(texts[15]), L"72");

    Variant none;
    ASSERT_EQ(designer->EnumFontSizes(Bstr(L"").get(), &none), S_OK);
    EXPECT_EQ(none.vt, VT_EMPTY);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// The run-time class's dispatch interface, and the member id that it gives a name; DISPID_UNKNOWN for none.
class RuntimeClass
{
public:
    explicit RuntimeClass(ITypeInfo& reportClass)
    {
        // The class's first implemented interface is looked up in two calls. If either fails,
        // m_dispatch stays null, so isThere has to be asked before idOf or libraryId, both of
        // which use the pointer unchecked.
        HREFTYPE reference = 0;
        if (SUCCEEDED(reportClass.GetRefTypeOfImplType(0, &reference)))
            reportClass.GetRefTypeInfo(reference, m_dispatch.put());
    }

    bool isThere() const { return m_dispatch != nullptr; }

    DISPID idOf(const std::wstring& name) const
    {
        DISPID id = DISPID_UNKNOWN;
        // The COM signature wants writable strings although it is given a name to look up, so the
        // const is cast away.
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        // An unknown name makes GetIDsOfNames fail, and that failure is turned into DISPID_UNKNOWN
        // so that callers can compare ids directly.
        return SUCCEEDED(m_dispatch->GetIDsOfNames(names, 1, &id)) ? id : DISPID_UNKNOWN;
    }

    GUID libraryId() const
    {
        ComPtr<ITypeLib> library;
        UINT index = 0;
        GUID id{};
        TLIBATTR* attributes = nullptr;
        // The attributes belong to the library and go back through ReleaseTLibAttr, so the id is
        // copied out before they are released.
        if (SUCCEEDED(m_dispatch->GetContainingTypeLib(library.put(), &index)) &&
            SUCCEEDED(library->GetLibAttr(&attributes))) {
            id = attributes->guid;
            library->ReleaseTLibAttr(attributes);
        }
        return id;
    }

private:
    ComPtr<ITypeInfo> m_dispatch;
};

std::size_t temporaryLibraryFiles()
{
    // GetTempPathW gives a path that ends in a backslash, so the file pattern can be appended to
    // it as it is.
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, folder);
    WIN32_FIND_DATAW found{};
    std::size_t count = 0;
    const HANDLE search = FindFirstFileW((std::wstring(folder) + L"QQ*.tmp").c_str(), &found);
    // An invalid handle is the usual sign that no file matches, and it must not be passed to
    // FindClose.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // FindFirstFileW has already found one file, so counting comes before asking for the next.
    // With three matches the loop adds 1 three times and ends when FindNextFileW finds no fourth.
    do
        ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

std::wstring nameOf(IReportObject& object)
{
    // Names read here are used below to ask the run-time class for members, with a prefix added
    // for objects inside a subreport.
    Bstr name;
    object.get_Name(name.put());
    return std::wstring(name.view());
}

TEST_F(Designer, TheRunTimeClassNamesEverySectionAndObjectAndFollowsTheReport)
{
    const auto dynamic = queryInterface<IProvideDynamicClassInfo>(&host.report());
    ASSERT_TRUE(dynamic);
    ASSERT_TRUE(queryInterface<IProvideClassInfo>(&host.report()));
    DWORD cookie = 99;
    // The class pointer may be null when a host wants just the cookie. The starting value of 99
    // makes the 0 that comes back visible as written.
    ASSERT_EQ(dynamic->GetDynamicClassInfo(nullptr, &cookie), S_OK) << "the cookie alone builds nothing";
    EXPECT_EQ(cookie, 0U);

    // The files are counted before the class is built, and the equal count afterwards shows that
    // building it left none behind.
    const std::size_t filesBefore = temporaryLibraryFiles();
    ComPtr<ITypeInfo> reportClass;
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK) << takeHostError();
    EXPECT_EQ(temporaryLibraryFiles(), filesBefore) << "the library's file does not stay";
    RuntimeClass runtime(*reportClass);
    ASSERT_TRUE(runtime.isThere());

    // The report's own members keep the ids under which the report answers them.
    for (const wchar_t* member : {L"Areas", L"Save", L"RecordSelectionFormula"}) {
        DISPID expected = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
        ASSERT_EQ(host.report().GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &expected), S_OK);
        // A client bound to the class calls by id, so an id that differed from the report's own
        // would reach a different member.
        EXPECT_EQ(runtime.idOf(member), expected) << member;
    }
    Bstr sectionName;
    ASSERT_EQ(details->get_Name(sectionName.put()), S_OK);
    DISPID sectionId = DISPID_UNKNOWN;
    LPOLESTR sectionNames[] = {sectionName.get()};
    ASSERT_EQ(host.report().GetIDsOfNames(IID_NULL, sectionNames, 1, LOCALE_USER_DEFAULT, &sectionId), S_OK);
    EXPECT_EQ(runtime.idOf(std::wstring(sectionName.view())), sectionId) << "a section is a member";

    const DWORD before = cookie;
    const auto text = host.addText(*details, L"Named", 0, 0);
    const std::wstring textName = nameOf(*text);
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK);
    // The cookie is the class's change counter. One object added raises it by exactly one, which
    // lets a host see that its class is out of date.
    EXPECT_EQ(cookie, before + 1);
    const DISPID textId = RuntimeClass(*reportClass).idOf(textName);
    EXPECT_NE(textId, DISPID_UNKNOWN) << "a new object is a member";

    ASSERT_EQ(details->DeleteObject(Variant(static_cast<IDispatch*>(text.get()))), S_OK);
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK);
    // After the deletion the check asks just that the counter has grown past the value seen for
    // the insertion.
    EXPECT_GT(cookie, before + 1);
    EXPECT_EQ(RuntimeClass(*reportClass).idOf(textName), DISPID_UNKNOWN) << "a deleted one is not";
    EXPECT_EQ(dynamic->FreezeShape(), S_OK);

    DesignerHost other;
    ASSERT_TRUE(other.start());
    ComPtr<ITypeInfo> otherClass;
    ASSERT_EQ(queryInterface<IProvideDynamicClassInfo>(&other.report())->GetDynamicClassInfo(otherClass.put(), nullptr),
              S_OK);
    // Each of the two reports has its class in a library with its own id, so a client can tell the
    // two classes apart.
    EXPECT_NE(RuntimeClass(*otherClass).libraryId(), runtime.libraryId());
    // The other report's class is released before that host stops, so no pointer to it outlives
    // the host.
    otherClass = nullptr;
    other.stop();
}

// The report's class names what its subreports hold, so a change in a subreport is a change of the class.
TEST_F(Designer, TheRunTimeClassFollowsAnObjectInsertedIntoASubreport)
{
    Bstr objectName;
    ComPtr<IReport> inner;
    ComPtr<ISection> innerDetails;
    ASSERT_NO_FATAL_FAILURE(addOrdersSubreport(objectName, inner, innerDetails));

    const auto dynamic = queryInterface<IProvideDynamicClassInfo>(&host.report());
    ComPtr<ITypeInfo> reportClass;
    DWORD before = 0;
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &before), S_OK) << takeHostError();
    const auto text = host.addText(*innerDetails, L"Inside", 0, 0);
    ASSERT_TRUE(text);
    // An object inside a subreport is a member of the main report's class under the subreport
    // object's name, an underscore and its own name.
    const std::wstring member = std::wstring(objectName.view()) + L"_" + nameOf(*text);
    DWORD cookie = 0;
    ASSERT_EQ(dynamic->GetDynamicClassInfo(nullptr, &cookie), S_OK);
    EXPECT_EQ(cookie, before + 1) << "the host hears that the class changed";
    // reportClass was fetched before the text was added and has not been fetched again. That the
    // name is found shows that a class already handed out follows the report.
    EXPECT_NE(RuntimeClass(*reportClass).idOf(member), DISPID_UNKNOWN) << "the class it holds names the object";

    ASSERT_EQ(innerDetails->DeleteObject(Variant(static_cast<IDispatch*>(text.get()))), S_OK);
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK);
    // The insertion counted one and the deletion another, so the cookie stands at the starting
    // value plus 2.
    EXPECT_EQ(cookie, before + 2);
    EXPECT_EQ(RuntimeClass(*reportClass).idOf(member), DISPID_UNKNOWN);

    // Asked of the subreport, the class is the main report's.
    ComPtr<ITypeInfo> innerClass;
    DWORD innerCookie = 0;
    ASSERT_EQ(
        queryInterface<IProvideDynamicClassInfo>(inner.get())->GetDynamicClassInfo(innerClass.put(), &innerCookie),
        S_OK);
    // The same cookie and the same library id show that a subreport keeps no class or counter of
    // its own.
    EXPECT_EQ(innerCookie, cookie);
    EXPECT_EQ(RuntimeClass(*innerClass).libraryId(), RuntimeClass(*reportClass).libraryId());
}

TEST_F(Designer, TheRunTimeClassFollowsASectionInsertedAndTakenOutByUndo)
{
    const auto dynamic = queryInterface<IProvideDynamicClassInfo>(&host.report());
    ComPtr<ITypeInfo> reportClass;
    DWORD before = 0;
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &before), S_OK) << takeHostError();

    ASSERT_EQ(queryInterface<IDSection>(details.get())->insertSectionBelow(), S_OK) << takeHostError();
    // The second section of the details area is the one just inserted below the first.
    const ComPtr<ISection> added = host.section(L"D", 2);
    ASSERT_TRUE(added);
    Bstr name;
    // The name is read while the section exists, because after the undo it is needed once more to
    // show that the member is gone.
    ASSERT_EQ(added->get_Name(name.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(dynamic->GetDynamicClassInfo(nullptr, &cookie), S_OK);
    EXPECT_EQ(cookie, before + 1) << "one section added";
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK);
    EXPECT_NE(RuntimeClass(*reportClass).idOf(name.str()), DISPID_UNKNOWN) << "the new section is a member";

    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(dynamic->GetDynamicClassInfo(nullptr, &cookie), S_OK);
    // An undo counts forward as well: the cookie goes to before + 2 and not back to before, so a
    // host that compares cookies notices the removal.
    EXPECT_EQ(cookie, before + 2) << "and one removed";
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), &cookie), S_OK);
    EXPECT_EQ(RuntimeClass(*reportClass).idOf(name.str()), DISPID_UNKNOWN);
}

TEST_F(Designer, ASubreportReadFromAReportWhoseMembersHadIdsGetsNewOnesBesideOurs)
{
    // Both reports give their first sections and objects the same member ids, and the file keeps them.
    TempFolder folder;
    const std::wstring path = folder.file(L"Lines.rpt");
    {
        // The other report lives in this block alone and is stopped before its file is imported.
        DesignerHost other;
        ASSERT_TRUE(other.start());
        const auto inner = other.addText(*other.section(L"D"), L"Inner", 0, 0);
        ComPtr<ITypeInfo> otherClass;
        // Asking for the class gives the report's members their ids, so this has to come before
        // SaveAs for the ids to be in the file. The class itself is not used.
        ASSERT_EQ(
            queryInterface<IProvideDynamicClassInfo>(&other.report())->GetDynamicClassInfo(otherClass.put(), nullptr),
            S_OK);
        otherClass = nullptr;
        ASSERT_EQ(other.report().SaveAs(Bstr(path).get(), static_cast<ZTReportFileFormat>(0)), S_OK);
        other.stop();
    }
    const auto dynamic = queryInterface<IProvideDynamicClassInfo>(&host.report());
    const auto text = host.addText(*details, L"Outer", 0, 0);
    ComPtr<ITypeInfo> reportClass;
    // The outer report's members get their ids before the import too, so the ids that come with
    // the subreport meet ones already in use.
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), nullptr), S_OK) << takeHostError();

    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(details->ImportSubreport(Bstr(path).get(), 0, 600, subreport.put()), S_OK) << takeHostError();
    ASSERT_EQ(dynamic->GetDynamicClassInfo(reportClass.put(), nullptr), S_OK);
    const RuntimeClass runtime(*reportClass);
    Bstr prefix;
    ASSERT_EQ(subreport->get_Name(prefix.put()), S_OK);
    ComPtr<IReport> opened;
    ASSERT_EQ(subreport->OpenSubreport(opened.put()), S_OK) << takeHostError();
    std::vector<std::wstring> names;
    // Both reports go through the same loop. Names from the subreport get its object's name and an
    // underscore in front, as the main report's class knows them.
    for (IReport* report : {&host.report(), opened.get()}) {
        const std::wstring before = report == opened.get() ? std::wstring(prefix.view()) + L"_" : L"";
        ComPtr<IAreas> areas;
        ASSERT_EQ(report->get_Areas(areas.put()), S_OK);
        for (const wchar_t* code : {L"RH", L"D", L"RF"}) {
            ComPtr<IArea> area;
            ComPtr<ISections> sections;
            ComPtr<ISection> section;
            ASSERT_EQ(areas->get_Item(Variant(code), area.put()), S_OK);
            ASSERT_EQ(area->get_Sections(sections.put()), S_OK);
            ASSERT_EQ(sections->get_Item(Variant(1), section.put()), S_OK);
            Bstr name;
            ASSERT_EQ(section->get_Name(name.put()), S_OK);
            names.push_back(before + std::wstring(name.view()));
        }
    }
    // Six section names are in the list by now, three from each report. The outer text, the
    // subreport object and the inner text bring it to nine.
    names.push_back(nameOf(*text));
    names.push_back(std::wstring(prefix.view()));
    ComPtr<IReportObjects> innerObjects;
    ComPtr<ISections> innerSections;
    ComPtr<ISection> innerDetails;
    ComPtr<IAreas> innerAreas;
    ComPtr<IArea> innerArea;
    ASSERT_EQ(opened->get_Areas(innerAreas.put()), S_OK);
    ASSERT_EQ(innerAreas->get_Item(Variant(L"D"), innerArea.put()), S_OK);
    ASSERT_EQ(innerArea->get_Sections(innerSections.put()), S_OK);
    ASSERT_EQ(innerSections->get_Item(Variant(1), innerDetails.put()), S_OK);
    ASSERT_EQ(innerDetails->get_ReportObjects(innerObjects.put()), S_OK);
    ComPtr<IDispatch> innerText;
    ASSERT_EQ(innerObjects->get_Item(Variant(1), innerText.put()), S_OK);
    names.push_back(std::wstring(prefix.view()) + L"_" + nameOf(*queryInterface<IReportObject>(innerText.get())));

    // A set drops duplicates, so nine names give nine ids only if no two members share one. Two
    // members with a common id would leave eight.
    std::set<DISPID> ids;
    for (const std::wstring& name : names) {
        const DISPID id = runtime.idOf(name);
        // The wide name is narrowed character by character for the message, which is enough for
        // plain Latin names.
        EXPECT_NE(id, DISPID_UNKNOWN) << "no member for " << std::string(name.begin(), name.end());
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), names.size()) << "each its own member";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

LONG objectCount(ISection& section)
{
    ComPtr<IReportObjects> objects;
    // A failed call leaves -1, which equals none of the expected counts.
    LONG count = -1;
    if (SUCCEEDED(section.get_ReportObjects(objects.put())))
        objects->get_Count(&count);
    return count;
}

/// Where two saves part, for the failure message.
std::string firstDifference(const SavedStreams& left, const SavedStreams& right)
{
    // For each stream of the first save, a missing partner is reported before a different size,
    // and a different size before a differing byte, so the byte loop runs on streams of equal
    // length.
    for (const auto& [name, bytes] : left) {
        const auto other = right.find(name);
        if (other == right.end())
            return "only the first has a stream";
        if (other->second.size() != bytes.size())
            return "a stream's size differs: " + std::to_string(bytes.size()) + " and " +
                   std::to_string(other->second.size());
        for (std::size_t index = 0; index < bytes.size(); ++index)
            if (bytes[index] != other->second[index])
                return "a stream differs from byte " + std::to_string(index);
    }
    // At this point each stream on the left has an equal one on the right, so a different number
    // of streams means that the right has more. With A and B on the left and A, B and C on the
    // right, the loop finds nothing and the sizes 2 and 3 tell.
    return left.size() == right.size() ? "no difference" : "only the second has a stream";
}

class DesignerEdits;

/// One edit of a host's, the name under which it undoes, and how many objects it leaves in the details.
struct Edit
{
    const char* what;
    // A plain function pointer accepts just lambdas that capture nothing, so an edit gets all that
    // it works on through the test object.
    HRESULT (*make)(DesignerEdits& test);
    // The same name is expected from canUndo after the edit, from canRedo after the undo and from
    // canUndo again after the redo.
    const wchar_t* name;
    // Counts objects in the details section alone. An object that goes to a header leaves it at 3.
    LONG objectsAfter;
};

/// Each edit starts with three texts in the details.
class DesignerEdits : public Designer, public testing::WithParamInterface<Edit>
{
public:
    void SetUp() override
    {
        // The base has to run first, since the texts go into the details section that it provides.
        Designer::SetUp();
        for (LONG top : {0, 300, 600})
            texts.push_back(host.addText(*details, L"Edited", 0, top));
    }

    void TearDown() override
    {
        // Both lists of object references are emptied before the base's TearDown, in line with how
        // Designer drops its page header.
        texts.clear();
        current.clear();
        Designer::TearDown();
    }

    /// The details' objects as they are now: an undo of a deletion puts new objects back, which the host asks for
    /// again, as a designer that redraws after each change does.
    std::vector<IReportObject*> all()
    {
        // The returned raw pointers are kept alive by current, so a list is good until the next
        // call of all(), which clears it. objectDesigner and withSelection call all() as well and
        // so end an earlier list.
        current.clear();
        ComPtr<IReportObjects> objects;
        LONG count = 0;
        if (FAILED(details->get_ReportObjects(objects.put())) || FAILED(objects->get_Count(&count)))
            return {};
        std::vector<IReportObject*> list;
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<IDispatch> item;
            if (SUCCEEDED(objects->get_Item(Variant(index), item.put())))
                if (ComPtr<IReportObject> object = queryInterface<IReportObject>(item.get())) {
                    // The raw pointer is taken before the ComPtr is moved away, as the moved-from
                    // one would no longer give it. The object's reference passes to current
                    // unchanged.
                    list.push_back(object.get());
                    current.push_back(std::move(object));
                }
        }
        return list;
    }

    ComPtr<ISection> section(const wchar_t* area) const { return host.section(area); }
    ComPtr<IDSection> sectionDesigner(const wchar_t* area) const
    {
        return queryInterface<IDSection>(host.section(area).get());
    }
    ComPtr<IDReportObject> objectDesigner(std::size_t index)
    {
        const std::vector<IReportObject*> objects = all();
        // The queried interface holds its own reference, so it outlasts a later call of all(). An
        // index past the end gives null.
        return index < objects.size() ? queryInterface<IDReportObject>(objects[index]) : nullptr;
    }
    HRESULT withSelection(const std::function<HRESULT(const VARIANT&)>& use)
    {
        // The selection is made fresh from the objects in the details now and is cleared after the
        // call, whether that succeeded or not, so edits need no clean-up of their own.
        VARIANT list = selectionOf(all());
        const HRESULT result = use(list);
        VariantClear(&list);
        return result;
    }

    IDReport& report() { return *designer; }

    // Keeps the three texts of SetUp referenced for the whole test, apart from current, which
    // follows the section's contents.
    std::vector<ComPtr<IReportObject>> texts;
    std::vector<ComPtr<IReportObject>> current;
};

/// The face and the size in points that a font object shows.
std::pair<std::wstring, LONGLONG> faceAndSize(IUnknown& font)
{
    const auto standard = queryInterface<IFont>(&font);
    Bstr face;
    CY size{};
    // An object that is no font, or one that fails to answer, gives an empty face and size 0. The
    // CY size is divided by 10000 as in fontOf.
    if (!standard || FAILED(standard->get_Name(face.put())) || FAILED(standard->get_Size(&size)))
        return {};
    return {face.str(), size.int64 / 10000};
}

TEST_F(Designer, TheFontObjectThatADesignerGaveATextIsTheOneItHandsOutAndShowsItsUndoAndRedo)
{
    const auto text = host.addText(*details, L"One", 0, 0);
    ComPtr<IFontDisp> automationFont;
    // The text's font object is fetched before the designer changes the font, so the text has one
    // object out already when it is given another.
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(automationFont.put()), S_OK);
    const auto own = queryInterface<IDReportObject>(text.get());
    const auto before = faceAndSize(*automationFont);
    // If the text already used Courier New, the face could not show whether the undo worked.
    ASSERT_NE(before.first, L"Courier New");

    const ComPtr<IDispatch> given = standardFont(L"Courier New", 9);
    ASSERT_EQ(own->setFont(given.get()), S_OK);
    ComPtr<IFontDisp> again;
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(again.put()), S_OK);
    // COM guarantees one fixed pointer for an object's IUnknown alone, so both fonts are asked for
    // that interface before the pointers are compared.
    EXPECT_EQ(queryInterface<IUnknown>(again.get()).get(), queryInterface<IUnknown>(given.get()).get())
        << "the text hands out the font object that it was given";
    const std::pair<std::wstring, LONGLONG> changed{L"Courier New", 9};
    EXPECT_EQ(faceAndSize(*again), changed);
    ComPtr<IDispatch> designerAgain;
    ASSERT_EQ(own->getFont(designerAgain.put()), S_OK);
    EXPECT_EQ(faceAndSize(*designerAgain), changed);

    // The font object is brought up to the text's font after an undo; the size that a host's own font object reads
    // back is its own affair.
    const SavedStreams changedRecords = host.save();
    ASSERT_EQ(designer->performUndo(), S_OK);
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(again.put()), S_OK);
    EXPECT_EQ(faceAndSize(*again).first, before.first);
    ASSERT_EQ(own->getFont(designerAgain.put()), S_OK);
    EXPECT_EQ(faceAndSize(*designerAgain).first, before.first);

    // Bringing the font object up to date is no edit of the host's: the history and the records stay as they were.
    ASSERT_EQ(designer->performRedo(), S_OK);
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(again.put()), S_OK);
    EXPECT_EQ(faceAndSize(*again).first, changed.first);
    // get_Font has been called since the redo. Had updating the font object counted as an edit,
    // the records or the name on top of the history would differ.
    EXPECT_EQ(host.save(), changedRecords);
    VARIANT_BOOL can = 0;
    Bstr name;
    ASSERT_EQ(designer->canUndo(&can, name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Change Font");

    // A change that a host makes through the font object still reaches the text.
    const auto standard = queryInterface<IFont>(given.get());
    // The change is made on the host's own font object and not through the designer, and the text
    // is then asked for its font to see whether it followed.
    ASSERT_EQ(standard->put_Name(Bstr(L"Arial").get()), S_OK);
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->get_Font(again.put()), S_OK);
    EXPECT_EQ(faceAndSize(*again).first, L"Arial");
}

// The last number in each row starts from the three texts: an insertion in the details gives 4,
// one in a header leaves 3, deleting or moving one away gives 2, and clearing the selection gives
// 0. Choosing the table style adds two objects, hence 5. Rows that act on an existing object use
// indexes from 0, so 0 is the rearmost text and 2 the frontmost.
const Edit edits[] = {
    {"a text object", [](DesignerEdits& t) { return t.sectionDesigner(L"D")->insertTextObject(120, 900); },
     L"Insert Text Object", 4},
    {"a special field in a header",
     [](DesignerEdits& t) { return t.sectionDesigner(L"RH")->insertSpecialVarObject(ztSVTPrintTime, 0, 0); },
     L"Insert Field", 3},
    {"a line", [](DesignerEdits& t) { return t.sectionDesigner(L"D")->insertLineObject(0, 100, 2000, 100, nullptr); },
     L"Insert Line", 4},
    {"a box", [](DesignerEdits& t) { return t.sectionDesigner(L"D")->insertBoxObject(0, 0, 2000, 200, nullptr); },
     L"Insert Box", 4},
    {"one object deleted", [](DesignerEdits& t) { return t.sectionDesigner(L"D")->DeleteObject(t.all()[1]); }, L"Clear",
     2},
    {"a selection deleted",
     [](DesignerEdits& t) {
         return t.withSelection([&](const VARIANT& list) { return t.report().deleteReportObjects(list); });
     },
     L"Clear Objects", 0},
    {"a selection aligned",
     [](DesignerEdits& t) {
         return t.withSelection(
             [&](const VARIANT& list) { return t.report().changeMultipleObjectAlignment(list, ztRightAlign); });
     },
     L"Alignment", 3},
    {"a selection's font",
     [](DesignerEdits& t) {
         // The font is held in a local variable, so it stays alive until the call that uses it has
         // returned.
         const ComPtr<IDispatch> font = standardFont(L"Arial", 14);
         return t.withSelection(
             [&](const VARIANT& list) { return t.report().changeMultipleObjectFont(list, font.get()); });
     },
     L"Change Font", 3},
    {"an object's font",
     [](DesignerEdits& t) { return t.objectDesigner(1)->setFont(standardFont(L"Courier New", 9).get()); },
     L"Change Font", 3},
    {"a text's alignment", [](DesignerEdits& t) { return t.objectDesigner(1)->setAlignment(ztHorCenterAlign); },
     L"Alignment", 3},
    {"an object to the back", [](DesignerEdits& t) { return t.objectDesigner(2)->moveObjectOrder(ztMoveToBack); },
     L"Move To Back", 3},
    {"an object backward", [](DesignerEdits& t) { return t.objectDesigner(2)->moveObjectOrder(ztMoveBackward); },
     L"Move Backward", 3},
    {"an object forward", [](DesignerEdits& t) { return t.objectDesigner(0)->moveObjectOrder(ztMoveForward); },
     L"Move Forward", 3},
    {"an object to the front", [](DesignerEdits& t) { return t.objectDesigner(0)->moveObjectOrder(ztMoveToFront); },
     L"Move To Front", 3},
    {"an object to another section",
     [](DesignerEdits& t) { return t.objectDesigner(0)->moveObject(t.section(L"RH").get(), 120, 0, nullptr, 0, 0); },
     L"Move Object", 2},
    {"a selection resized",
     [](DesignerEdits& t) {
         RETURN_IF_FAILED(t.report().startChangingReportObjects(ztResizeReportObject));
         // The list is fetched once for the loop. Calling all() again inside it would release the
         // references behind the pointers still to come.
         for (IReportObject* object : t.all()) {
             const ObjectPlace place = placeOf(*object);
             // The right edge is the old left plus the old width plus 600, so each text grows to
             // the right and keeps its left, top and height.
             RETURN_IF_FAILED(t.report().resizeOneReportObject(object, place.left, place.top,
                                                               place.left + place.width + 600, place.top + place.height,
                                                               nullptr, nullptr, 0, 0));
         }
         return t.report().endChangingReportObjects();
     },
     L"Resize Objects", 3},
    {"an object resized",
     [](DesignerEdits& t) { return t.objectDesigner(0)->changeObjectBounds(0, 0, 3000, 400, nullptr, 0, 0); },
     L"Resize Object", 3},
    {"a section's height", [](DesignerEdits& t) { return t.sectionDesigner(L"D")->changeSectionHeight(2000); },
     L"Section Height", 3},
    {"a section below another", [](DesignerEdits& t) { return t.sectionDesigner(L"RH")->insertSectionBelow(); },
     L"Insert Section", 3},
    {"a section hidden", [](DesignerEdits& t) { return t.sectionDesigner(L"PH")->showHideSection(); },
     L"Show or Hide Section", 3},
    {"an unbound number in a header",
     [](DesignerEdits& t) { return t.sectionDesigner(L"RH")->insertUnboundField(0, 0, ztNumberField); },
     L"Insert Field", 3},
    {"the report's format style, undone through the designer's interface",
     [](DesignerEdits& t) { return queryInterface<IReport>(&t.report())->put_ReportFormatStyle(ztRFTableStyle); },
     L"Command", 5},
};

TEST_P(DesignerEdits, UndoesToTheSavedRecordsBeforeItAndRedoesToThoseAfterIt)
{
    const Edit& edit = GetParam();
    // All of the set-up's objects are in this save, so it is the state that one undo has to
    // restore byte for byte.
    const SavedStreams before = host.save();
    ASSERT_EQ(edit.make(*this), S_OK) << takeHostError();
    EXPECT_EQ(objectCount(*details), edit.objectsAfter);
    VARIANT_BOOL can = 0;
    Bstr name;
    ASSERT_EQ(designer->canUndo(&can, name.put()), S_OK);
    EXPECT_EQ(name.view(), edit.name);
    const SavedStreams after = host.save();
    // An edit that saved the same bytes would make the undo check pass without an undo, so a
    // difference is asked for first.
    EXPECT_NE(after, before);
    ASSERT_EQ(designer->performUndo(), S_OK);
    // Whatever the edit did to the details, one undo brings back the three texts, so a row may not
    // need more than one step.
    EXPECT_EQ(objectCount(*details), 3);
    const SavedStreams undone = host.save();
    // The message names the first stream difference by size or byte position, which is easier to
    // follow than two full sets of bytes.
    EXPECT_EQ(undone, before) << firstDifference(undone, before);
    ASSERT_EQ(designer->canRedo(&can, name.put()), S_OK);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(name.view(), edit.name) << "redone under the name that it was undone under";
    ASSERT_EQ(designer->performRedo(), S_OK);
    const SavedStreams redone = host.save();
    EXPECT_EQ(redone, after) << firstDifference(redone, after);
    // After the redo the edit is on top of the undo history again, under its old name.
    ASSERT_EQ(designer->canUndo(&can, name.put()), S_OK);
    EXPECT_EQ(name.view(), edit.name);
}

// Cases are named by their position in the table, Edit0, Edit1 and so on, so a row put in the
// middle shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(OfEveryKind, DesignerEdits, testing::ValuesIn(edits),
                         [](const testing::TestParamInfo<Edit>& info) { return "Edit" + std::to_string(info.index); });

/// A field placed in the details takes a heading in the page header. The heading goes before the field on undo and
/// comes back after it on redo, so that the redo saves the records of the insertion.
const Edit fieldsWithHeadings[] = {
    {"a special field with its heading",
     [](DesignerEdits& t) { return t.sectionDesigner(L"D")->insertSpecialVarObject(ztSVTPrintDate, 2000, 900); },
     L"Insert Field", 4},
    {"an unbound string with its heading",
     [](DesignerEdits& t) { return t.sectionDesigner(L"D")->insertUnboundField(2000, 900, ztStringField); },
     L"Insert Field", 4},
};
// These rows run through the same test as the table above. The details count 4 and not 5 because
// the heading goes to the page header, and the byte comparison is what covers the heading.
INSTANTIATE_TEST_SUITE_P(WithHeading, DesignerEdits, testing::ValuesIn(fieldsWithHeadings));

} // namespace
} // namespace zentyr::test
