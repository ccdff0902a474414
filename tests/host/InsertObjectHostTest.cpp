// The system's Insert Object dialog, which the designer opens when its host asks how large a new OLE object will be:
// what it lists and opens on, and what becomes of the object chosen there.

#include "tests/automation/LoadedServer.h"
#include "tests/harness/InsertableObject.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

// The dialog's controls.
constexpr int objectTypes = 1000;
constexpr int createNew = 1002;
constexpr int createFromFile = 1004;
constexpr int fileName = 1011;

/// The steps of one choice of the listed class on Create New, and of the message that may follow it.
struct ListedClassChoice
{
    ListedClassChoice()
    {
        dialog.then([this](HWND window) {
            const HWND list = GetDlgItem(window, objectTypes);
            const auto line =
                SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(listedName));
            ASSERT_NE(line, LB_ERR) << "the class is listed";
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(objectTypes, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            message.then([this](HWND box) {
                told = DialogDriver::text(box, 0xFFFF);
                DialogDriver::click(box, IDOK);
            });
            message.startOnNextDialog();
            DialogDriver::click(window, IDOK);
        });
        dialog.startOnNextDialog();
    }

    static constexpr const wchar_t* listedName = L"Test Drawing";
    DialogDriver dialog;
    DialogDriver message;
    std::wstring told; ///< The text of the message, if one was shown.
};

constexpr const wchar_t* notCreated =
    L"Failed to create object.  Make sure the application is entered in the system registry.";

class InsertObject : public DesignerTest
{
protected:
    HRESULT askSize() { return designer->getOleSize(&width, &height, &cancel); }
    HRESULT placePending() const { return queryInterface<IDSection>(details.get())->insertOleObject(100, 200); }

    const InsertableClassEntry listed{ListedClassChoice::listedName};
    LONG width = 5;
    LONG height = 6;
    VARIANT_BOOL cancel = -1;
};

TEST_F(InsertObject, TheDialogOpensOnCreateNewWithTheInsertableClassesAndCancelLeavesTheSizesAndNothingPending)
{
    std::vector<std::wstring> types;
    bool onCreateNew = false;
    bool onFile = true;
    HWND owner = reinterpret_cast<HWND>(1);
    DialogDriver cancelling;
    cancelling.then([&](HWND dialog) {
        types = DialogDriver::lines(dialog, objectTypes);
        onCreateNew = IsDlgButtonChecked(dialog, createNew) == BST_CHECKED;
        onFile = IsDlgButtonChecked(dialog, createFromFile) == BST_CHECKED;
        owner = GetWindow(dialog, GW_OWNER);
        DialogDriver::click(dialog, IDCANCEL);
    });
    cancelling.startOnNextDialog();
    ASSERT_EQ(askSize(), S_OK) << takeHostError();
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(width, 5) << "sizes untouched";
    EXPECT_EQ(height, 6);
    EXPECT_TRUE(onCreateNew);
    EXPECT_FALSE(onFile);
    EXPECT_EQ(owner, nullptr);
    EXPECT_NE(std::ranges::find(types, ListedClassChoice::listedName), types.end());
    EXPECT_EQ(placePending(), E_INVALIDARG) << "nothing is pending";
}

// A listed class whose server makes no object: the user is told, and what was pending before stays so. Once the class
// is offered, its new object is pending at its size until a section places it.
TEST_F(InsertObject, TheObjectOfTheChosenClassIsPendingAtItsSizeAndAClassThatMakesNoneIsToldAndKeepsWhatWasPending)
{
    {
        ListedClassChoice failing;
        ASSERT_EQ(askSize(), S_OK) << takeHostError();
        EXPECT_EQ(failing.dialog.stepsRun(), 1u);
        EXPECT_EQ(failing.told, notCreated);
        EXPECT_EQ(cancel, 1);
        EXPECT_EQ(width, 5) << "sizes untouched";
        EXPECT_EQ(placePending(), E_INVALIDARG) << "nothing is pending";
    }
    {
        const OfferedClass offered;
        ListedClassChoice choosing;
        ASSERT_EQ(askSize(), S_OK) << takeHostError();
        EXPECT_EQ(choosing.dialog.stepsRun(), 1u);
        EXPECT_EQ(choosing.told, L"");
        EXPECT_EQ(cancel, 0);
        EXPECT_EQ(width, 1440);
        EXPECT_EQ(height, 720);
    }
    {
        // The class is no longer offered: this choice fails, and the object made before stays pending.
        ListedClassChoice failing;
        ASSERT_EQ(askSize(), S_OK) << takeHostError();
        EXPECT_EQ(failing.told, notCreated);
        EXPECT_EQ(cancel, 1);
        EXPECT_EQ(width, 1440);
    }
    ASSERT_EQ(placePending(), S_OK) << takeHostError();
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Object"});
    EXPECT_EQ(placePending(), E_INVALIDARG) << "the section took what was pending";
}

// "Create From File" over a compound file that names the offered class: the file's object is embedded, pending at its
// size.
TEST_F(InsertObject, TheObjectOfAFileChosenInTheDialogIsPendingAtItsSize)
{
    const TempFolder folder;
    const std::wstring path = folder.file(L"drawing.tdr");
    {
        ComPtr<IStorage> storage;
        ASSERT_HRESULT_SUCCEEDED(
            StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()));
        ASSERT_HRESULT_SUCCEEDED(WriteClassStg(storage.get(), insertableClassId));
        ASSERT_HRESULT_SUCCEEDED(storage->Commit(STGC_DEFAULT));
    }
    const OfferedClass offered;
    DialogDriver choosing;
    choosing.then([](HWND dialog) {
        CheckRadioButton(dialog, createNew, createFromFile, createFromFile);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(createFromFile, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, createFromFile)));
    });
    choosing.then([&](HWND dialog) {
        DialogDriver::setText(dialog, fileName, path.c_str());
        DialogDriver::click(dialog, IDOK);
    });
    choosing.startOnNextDialog();
    ASSERT_EQ(askSize(), S_OK) << takeHostError();
    EXPECT_EQ(choosing.stepsRun(), 2u);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 720);
    ASSERT_EQ(placePending(), S_OK) << takeHostError();
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Insert Object"});
}

} // namespace
} // namespace zentyr::test
