// The designer members that answer a host's questions about an object or a section, and the section edits that add,
// merge and delete sections, as a host meets them: each edit is a named command that undoes to the bytes that the
// report saved before it and redoes to those it saved after it; each question leaves the report and its history as
// they were.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/HostRecordset.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "ui/gallery/GalleryIds.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

using DesignerMembers = SavingDesignerTest;

TEST_F(DesignerMembers, AnObjectAnswersWhereItLiesAndWhatItCanDoWithoutChangingTheReport)
{
    const auto text = host.addText(*details, L"Total", 240, 60);
    ASSERT_TRUE(text);
    const auto object = queryInterface<IDReportObject>(text.get());
    ASSERT_TRUE(object);
    const SavedStreams before = host.save();
    const ObjectPlace place = placeOf(*text);

    LONG left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(object->getContentRect(&left, &top, &right, &bottom), S_OK);
    EXPECT_EQ((ObjectPlace{left, top, right - left, bottom - top}), place);
    LONG fullLeft = 0, fullTop = 0, fullRight = 0, fullBottom = 0;
    ASSERT_EQ(object->getFullRect(&fullLeft, &fullTop, &fullRight, &fullBottom), S_OK);
    EXPECT_LE(fullLeft, left) << "the outer rectangle holds the object's own";
    EXPECT_LE(fullTop, top);
    EXPECT_GE(fullRight, right);
    EXPECT_GE(fullBottom, bottom);

    VARIANT_BOOL can = 0;
    ASSERT_EQ(object->canMove(&can), S_OK);
    EXPECT_EQ(can, 1);
    ASSERT_EQ(object->canResize(&can), S_OK);
    EXPECT_EQ(can, 1);
    LONG baseline = -1;
    ASSERT_EQ(object->getObjectBaseline(&baseline), S_OK);
    EXPECT_GT(baseline, 0);
    EXPECT_LE(baseline, place.height) << "the baseline lies within the text";

    // A text object has no alignment of a field's: the answer is left as passed.
    ZTAlignment alignment = ztJustified;
    ASSERT_EQ(object->getAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztJustified);
    Bstr tip;
    EXPECT_EQ(object->getToolTipText(tip.put()), S_OK);
    VARIANT_BOOL connected = -1;
    ASSERT_EQ(object->isConnectedToRepository(&connected), S_OK);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(object->disconnectRepository(), S_OK) << "nothing to disconnect";
    DialogDriver cancel;
    cancel.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    cancel.startOnNextDialog();
    EXPECT_EQ(object->formatObject(0), S_OK) << "the Format Editor opens on the text, and its Cancel changes nothing";
    EXPECT_EQ(cancel.stepsRun(), 1u);

    EXPECT_TRUE(undoNames(*designer).empty());
    EXPECT_EQ(host.save(), before);
}

TEST_F(DesignerMembers, ASectionInsertedBelowMergedAndDeletedUndoesAndRedoesEachToTheSavedBytes)
{
    const auto sectionDesigner = queryInterface<IDSection>(details.get());
    ASSERT_TRUE(sectionDesigner);
    Bstr name;
    ASSERT_EQ(sectionDesigner->getShortDescription(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"D");
    ASSERT_EQ(sectionDesigner->getLongDescription(name.put()), S_OK);
    EXPECT_THAT(name.str(), testing::StartsWith(L"Details"));
    ASSERT_TRUE(host.addText(*details, L"Kept", 0, 0));

    const SavedStreams first = host.save();
    ASSERT_EQ(sectionDesigner->insertSectionBelow(), S_OK);
    const SavedStreams inserted = host.save();
    const auto below = host.section(L"D", 2);
    ASSERT_TRUE(below) << "the area has a second section";
    const auto belowDesigner = queryInterface<IDSection>(below.get());
    ASSERT_EQ(belowDesigner->getShortDescription(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Db");
    ASSERT_TRUE(host.addText(*below, L"Moved up", 0, 0));
    const SavedStreams filled = host.save();

    ASSERT_EQ(sectionDesigner->mergeSectionBelow(), S_OK);
    const SavedStreams merged = host.save();
    EXPECT_FALSE(host.section(L"D", 2)) << "one section again";
    ASSERT_EQ(sectionDesigner->insertSectionBelow(), S_OK);
    const auto again = host.section(L"D", 2);
    ASSERT_TRUE(again);
    ASSERT_EQ(queryInterface<IDSection>(again.get())->deleteSection(), S_OK);
    const SavedStreams deleted = host.save();
    const std::vector<std::wstring> names = undoNames(*designer);
    ASSERT_GE(names.size(), 3U);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 3),
                ElementsAre(L"Delete Section", L"Insert Section", L"Merge Section"));

    ASSERT_EQ(designer->performUndoEx(2), S_OK);
    EXPECT_EQ(host.save(), merged);
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), filled) << "the merged section comes back with its object";
    ASSERT_EQ(designer->performRedoEx(3), S_OK);
    EXPECT_EQ(host.save(), deleted);
    EXPECT_NE(inserted, first);
}

UINT_PTR storageOf(IDReport& designer)
{
    UINT_PTR storage = 1;
    EXPECT_EQ(designer.getStorage(&storage), S_OK);
    if (storage != 0)
        reinterpret_cast<IStorage*>(storage)->Release();
    return storage;
}

/// The report expert of the host's data object, with the gallery answered by "As a Blank Report".
HRESULT startBlank(IDReport& designer, IDispatch* data, VARIANT_BOOL& cancelled)
{
    DialogDriver gallery;
    gallery.then([](HWND dialog) {
        CheckRadioButton(dialog, galleryBlankRadio, galleryWizardRadio, galleryBlankRadio);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(galleryBlankRadio, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, galleryBlankRadio)));
        DialogDriver::click(dialog, IDOK);
    });
    gallery.startOnNextDialog();
    const HRESULT result = designer.reportExpert(0, data, Variant(), &cancelled);
    EXPECT_EQ(gallery.stepsRun(), 1u);
    return result;
}

// The gallery opens after what comes before it; a blank report answers as cancelled.
TEST_F(DesignerMembers, TheReportExpertOfTheSecondEnvironmentKeepsTheReportInAStorageOfItsOwn)
{
    VARIANT_BOOL cancelled = 0;
    ASSERT_EQ(startBlank(*designer, nullptr, cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(storageOf(*designer), 0U) << "the first environment leaves the report without a storage";

    const WorkingEnvironment second(*designer, ztVS7);
    ASSERT_EQ(startBlank(*designer, nullptr, cancelled), S_OK);
    EXPECT_NE(storageOf(*designer), 0U);
    EXPECT_TRUE(host.section(L"D")) << "the report has its default layout";
    // A host's data object is its project, which goes to the database drivers.
    const Variant project = HostObject::make({});
    EXPECT_EQ(startBlank(*designer, project.pdispVal, cancelled), S_OK);
    EXPECT_TRUE(undoNames(*designer).empty());
}

/// Answers the next message box with the button, and notes its text.
class MessageAnswer
{
public:
    explicit MessageAnswer(int button)
    {
        m_driver.then([this, button](HWND box) {
            text = DialogDriver::text(box, 0xFFFF);
            DialogDriver::click(box, button);
        });
        m_driver.startOnNextDialog();
    }

    std::size_t shown() const { return m_driver.stepsRun(); }
    std::wstring text;

private:
    DialogDriver m_driver;
};

TEST_F(DesignerMembers, TheStyleExpertAsksFirstAndOnYesOnlyEmptiesTheHistory)
{
    ASSERT_EQ(queryInterface<IDSection>(details.get())->insertSectionBelow(), S_OK);
    const SavedStreams before = host.save();
    {
        MessageAnswer no(IDNO);
        ASSERT_EQ(designer->styleExpert(0), S_OK);
        EXPECT_EQ(no.shown(), 1u);
    }
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Section"});
    {
        MessageAnswer yes(IDYES);
        ASSERT_EQ(designer->styleExpert(0), S_OK);
        EXPECT_EQ(yes.shown(), 1u);
    }
    EXPECT_TRUE(undoNames(*designer).empty());
    EXPECT_EQ(host.save(), before) << "the expert itself changes nothing";
}

TEST_F(DesignerMembers, VerifyingTheDatabaseAndLinkingItsTablesLeaveNothingToUndo)
{
    const auto sectionDesigner = queryInterface<IDSection>(details.get());
    ASSERT_EQ(sectionDesigner->insertSectionBelow(), S_OK);
    {
        // A report without tables is up to date, which the user is told.
        MessageAnswer upToDate(IDOK);
        ASSERT_EQ(designer->verifyDatabase(0, nullptr), S_OK) << takeHostError();
        EXPECT_EQ(upToDate.shown(), 1u);
    }
    EXPECT_TRUE(undoNames(*designer).empty());
    ASSERT_EQ(sectionDesigner->insertSectionBelow(), S_OK);
    // The Database Expert opens, and whatever closes it, nothing before the links may be undone.
    DialogDriver closing;
    closing.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    closing.startOnNextDialog();
    ASSERT_EQ(designer->doDatabaseVisualLink(0), S_OK) << takeHostError();
    EXPECT_EQ(closing.stepsRun(), 1u);
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(DesignerMembers, AnOleObjectWithoutOneWaitingToBeInsertedIsRefusedAndLeavesTheHistory)
{
    ASSERT_EQ(queryInterface<IDSection>(details.get())->insertSectionBelow(), S_OK);
    const SavedStreams before = host.save();
    EXPECT_EQ(queryInterface<IDSection>(details.get())->insertOleObject(0, 0), E_INVALIDARG);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Section"});
    EXPECT_EQ(host.save(), before);
}

} // namespace
} // namespace zentyr::test
