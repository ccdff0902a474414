// A session as a new designing host has one: a report over a table, edits through several commands, undo and redo,
// a look at the query and a run, a save to a file and the file opened again. What the host sees at each step is what
// the report saves, and the file opens to the report that was saved.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

class DesignerSession : public SavingDesignerTest
{
protected:
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, 2.5), (3, 3.5), (4, 4.5);"};
    TempFolder folder;
};

TEST_F(DesignerSession, EditsUndoneAndRedoneALookAndARunSaveToAFileThatOpensAsTheReportWas)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    ComPtr<IFieldObject> field;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{orders.amount}"), 0, 0, field.put()), S_OK) << takeHostError();
    const auto text = host.addText(*details, L"Orders", 2000, 0);
    const auto box = host.addBox(*details, 0, 0, 1000, 200);
    ASSERT_TRUE(text && box);
    const SavedStreams inserted = host.save();

    ASSERT_EQ(moveObjects(*designer, {text.get()}, *details, {{3000, 0}}), S_OK);
    const SavedStreams moved = host.save();
    ASSERT_EQ(designer->startChangingReportObjects(ztResizeReportObject), S_OK);
    ASSERT_EQ(designer->resizeOneReportObject(box.get(), 0, 0, 1500, 300, details.get(), nullptr, 0, 0), S_OK);
    ASSERT_EQ(designer->endChangingReportObjects(), S_OK);
    const SavedStreams resized = host.save();
    EXPECT_EQ(placeOf(*box), (ObjectPlace{0, 0, 1500, 300}));

    const std::vector<std::wstring> history = undoNames(*designer);
    ASSERT_GE(history.size(), 2u);
    EXPECT_THAT(std::vector<std::wstring>(history.begin(), history.begin() + 2),
                ElementsAre(L"Resize Objects", L"Move Objects"));
    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(host.save(), inserted);
    EXPECT_EQ(placeOf(*text).left, 2000);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), moved);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), resized);

    // Neither the look nor the run is an edit: the history and the design stay.
    DialogDriver look;
    look.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    look.startOnNextDialog();
    ASSERT_EQ(designer->showSQLQuery(0), S_OK) << takeHostError();
    EXPECT_EQ(look.stepsRun(), 1u) << "the Show SQL Query dialog showed";
    EXPECT_EQ(host.save(), resized);
    ASSERT_EQ(host.report().ReadRecords(), S_OK) << takeHostError();
    EXPECT_EQ(undoNames(*designer), history);

    const std::wstring path = folder.file(L"Orders.rpt");
    ASSERT_EQ(host.report().SaveAs(Bstr(path).get(), ztDefaultFileFormat), S_OK) << takeHostError();
    ComPtr<IReport> opened;
    ASSERT_EQ(host.application().OpenReport(Bstr(path).get(), Variant::missing(), opened.put()), S_OK)
        << takeHostError();
    const ComPtr<IDReport> openedDesigner = queryInterface<IDReport>(opened.get());
    ASSERT_TRUE(openedDesigner);
    EXPECT_TRUE(undoNames(*openedDesigner).empty()) << "a report opened has nothing to undo";
    // The design that was saved, whatever numbers the streams of its records got.
    const SavedStreams reopened = savedCopyOf(*openedDesigner);
    const SavedStreams current = host.save();
    ASSERT_TRUE(reopened.contains(L"Contents") && current.contains(L"Contents"));
    EXPECT_EQ(reopened.at(L"Contents").size(), current.at(L"Contents").size());

    // The reopened report takes commands of its own, and undoes them.
    const ComPtr<ISection> openedDetails = sectionOfArea(*opened, L"D");
    ASSERT_TRUE(openedDetails);
    ComPtr<ITextObject> added;
    ASSERT_EQ(openedDetails->AddTextObject(Bstr(L"Again").get(), 4000, 0, Variant::missing(), added.put()), S_OK)
        << takeHostError();
    const ComPtr<IReportObject> again = queryInterface<IReportObject>(added.get());
    ASSERT_TRUE(again);
    const ObjectPlace placed = placeOf(*again);
    ASSERT_EQ(moveObjects(*openedDesigner, {again.get()}, *openedDetails, {{5000, 0}}), S_OK);
    EXPECT_THAT(undoNames(*openedDesigner), ElementsAre(L"Move Objects"));
    ASSERT_EQ(openedDesigner->performUndo(), S_OK);
    EXPECT_EQ(placeOf(*again), placed);
    EXPECT_TRUE(undoNames(*openedDesigner).empty());
}

} // namespace
} // namespace zentyr::test
