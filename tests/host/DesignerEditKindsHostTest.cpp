// Kinds of edit that a host reaches beside the object edits of DesignerHostTest.cpp: the report's format style in
// each of its looks, a parameter made in the dialog that the designer opens, and the first edit of docs/designer.md as
// it stands there. Each undoes to the bytes that the report saved before it and redoes to those it saved after it.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

// The first edit of docs/designer.md, word for word, so that the example keeps compiling and doing what it says.

// Moves two objects of the details section 240 twips to the right, as one command.
HRESULT nudge(IReport& report, ISection& details, IReportObject& first, IReportObject& second)
{
    ComPtr<IDReport> designer;
    RETURN_IF_FAILED(report.QueryInterface(__uuidof(IDReport), designer.putVoid()));

    RETURN_IF_FAILED(designer->startChangingReportObjects(ztMoveReportObject));
    for (IReportObject* object : {&first, &second}) {
        LONG left = 0, top = 0;
        object->get_Left(&left);
        object->get_Top(&top);
        // Nothing moves yet: each call adds one object's move to the change.
        RETURN_IF_FAILED(designer->moveOneReportObject(object, &details, left + 240, top, nullptr, 0, 0));
    }
    RETURN_IF_FAILED(designer->endChangingReportObjects()); // both move now

    VARIANT_BOOL can = 0;
    BSTR name = nullptr;
    designer->canUndo(&can, &name); // 1, "Move Objects"
    SysFreeString(name);

    RETURN_IF_FAILED(designer->performUndo()); // both are back
    return designer->performRedo();            // and moved again
}

class DesignerEditKinds : public SavingDesignerTest
{
protected:
    /// The undo's and the redo's names, and the saves before, after the undo and after the redo match.
    void expectUndoAndRedo(const SavedStreams& before, const wchar_t* name)
    {
        const SavedStreams after = host.save();
        EXPECT_NE(after, before);
        EXPECT_THAT(undoNames(*designer), ElementsAre(name));
        ASSERT_EQ(designer->performUndo(), S_OK);
        EXPECT_EQ(host.save(), before);
        EXPECT_THAT(redoNames(*designer), ElementsAre(name));
        ASSERT_EQ(designer->performRedo(), S_OK);
        EXPECT_EQ(host.save(), after);
        EXPECT_THAT(undoNames(*designer), ElementsAre(name));
    }
};

TEST_F(DesignerEditKinds, TheDocumentedFirstEditMovesBothObjectsAsOneCommandThatUndoesAndRedoes)
{
    const auto first = host.addText(*details, L"First", 0, 0);
    const auto second = host.addText(*details, L"Second", 0, 300);
    const SavedStreams before = host.save();
    ASSERT_EQ(nudge(host.report(), *details, *first, *second), S_OK) << takeHostError();
    EXPECT_EQ(placeOf(*first).left, 240);
    EXPECT_EQ(placeOf(*second).left, 240);
    expectUndoAndRedo(before, L"Move Objects");
    EXPECT_EQ(placeOf(*first).left, 240) << "redone last";
}

// A report with a group, its fields, a summary and a title, laid out in each look in turn: each look is one command,
// which undoes to the report as it was before it.
TEST_F(DesignerEditKinds, EachReportFormatStyleLaysTheReportOutAndUndoes)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK) << takeHostError();
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"Customer", customer.put()), S_OK);
    ASSERT_EQ(host.report().AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    for (const auto& [name, left] : {std::pair{L"{Orders.Customer}", 0}, {L"{Orders.Amount}", 2400}}) {
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(name), left, 0, field.put()), S_OK) << takeHostError();
    }
    ComPtr<IFieldObject> summary;
    ASSERT_EQ(host.section(L"GF1")->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 2400, 0,
                                                          Variant::missing(), summary.put()),
              S_OK)
        << takeHostError();
    host.addText(*host.section(L"RH"), L"Orders", 0, 0);
    ASSERT_EQ(host.report().put_ReportTitle(Bstr(L"Orders by customer").get()), S_OK);

    for (int style = ztRFStandardStyle; style <= ztRFMartoonTealBoxStyle; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // The property empties the history as every automation change does; the designer's undo goes back from
        // there.
        const SavedStreams before = host.save();
        ASSERT_EQ(host.report().put_ReportFormatStyle(static_cast<ZTReportFormatStyle>(style)), S_OK)
            << takeHostError();
        ZTReportFormatStyle now = ztRFStandardStyle;
        ASSERT_EQ(host.report().get_ReportFormatStyle(&now), S_OK);
        EXPECT_EQ(now, style);
        expectUndoAndRedo(before, L"Command");
        ASSERT_EQ(designer->performUndo(), S_OK);
    }
}

/// The Name box and the OK button of the parameter field dialog.
constexpr int parameterNameEdit = 16987;

TEST_F(DesignerEditKinds, AParameterNamedInTheDesignersDialogIsANewParameterThatUndoes)
{
    const SavedStreams before = host.save();
    DialogDriver driver;
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, parameterNameEdit, L"Region");
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_EQ(designer->newParameterField(0), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u);
    expectUndoAndRedo(before, L"New Parameter");
}

} // namespace
} // namespace zentyr::test
