// The OLAP driver in the Data Explorer as a designing host opens it, through the loaded server and driven by control
// id: below Create New Connection its logon sheet asks for the cube's connection text, the new connection is named
// after its cube and holds the cube as its one table, whose fields are the cube's level fields; a text that names a
// cube that the cube file lacks is refused with the engine's reason, and no connection is added.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/host/DesignerHost.h"
#include "tests/olap/SalesCube.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <deque>
#include <functional>

namespace zentyr::test {
namespace {

// The Data Explorer's controls, as its template names them.
constexpr int explorerTree = 18067;
constexpr int closeButton = 17644;
constexpr int logOnButton = 17174;
/// The text of a message box.
constexpr int messageText = 0xFFFF;

std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256]{};
    TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 256};
    TreeView_GetItem(tree, &data);
    return text;
}

std::vector<std::wstring> childTexts(HWND tree, HTREEITEM parent)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item))
        texts.push_back(itemText(tree, item));
    return texts;
}

HTREEITEM childNamed(HWND tree, HTREEITEM parent, std::wstring_view text)
{
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item)) {
        if (itemText(tree, item) == text)
            return item;
    }
    return nullptr;
}

/// The texts of a window's children of a class, in their order.
std::vector<HWND> childrenOfClass(HWND window, std::wstring_view className)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64]{};
        GetClassNameW(child, name, 64);
        if (name == className)
            found.push_back(child);
    }
    return found;
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1));
    return text;
}

/// Opens the OLAP driver's item for a new connection, whose logon `logon` answers: the first opening makes one at once;
/// once the item lists connections, the user asks for another with "Make New Connection".
void makeNewConnection(HWND dialog, HWND tree, HTREEITEM olap, DialogDriver& logon)
{
    logon.startOnNextDialog();
    TreeView_Expand(tree, olap, TVE_EXPAND);
    if (logon.stepsRun() > 0)
        return;
    HTREEITEM action = childNamed(tree, olap, L"Make New Connection");
    ASSERT_TRUE(action);
    TreeView_SelectItem(tree, action);
    DialogDriver::click(dialog, logOnButton);
}

/// The explorer's first two steps: Create New Connection expanded, then `step` on the OLAP driver's item below it.
void thenOnOlapDriver(DialogDriver& explorer, std::function<void(HWND dialog, HWND tree, HTREEITEM olap)> step)
{
    explorer.then([](HWND dialog) {
        HWND tree = GetDlgItem(dialog, explorerTree);
        TreeView_Expand(tree, childNamed(tree, nullptr, L"Create New Connection"), TVE_EXPAND);
    });
    explorer.then([step = std::move(step)](HWND dialog) {
        HWND tree = GetDlgItem(dialog, explorerTree);
        HTREEITEM olap = childNamed(tree, childNamed(tree, nullptr, L"Create New Connection"), L"OLAP");
        ASSERT_TRUE(olap) << "the OLAP driver is listed";
        step(dialog, tree, olap);
    });
}

class DataExplorerOlap : public DesignerTest
{
protected:
    /// The level fields of the cube's table as the report's database lists them.
    std::vector<std::wstring> levelFields()
    {
        ComPtr<IDatabase> database;
        ComPtr<IDatabaseTables> tables;
        EXPECT_EQ(host.report().get_Database(database.put()), S_OK);
        EXPECT_EQ(database->get_Tables(tables.put()), S_OK);
        std::wstring connectInfo;
        appendConnectionItem(connectInfo, QEPropertyName::connectionString, sales.connectionText(L"#Sales"));
        const Variant none = Variant::missing();
        EXPECT_EQ(tables->Add(Bstr(L"Sales").get(), none, Variant(connectInfo.c_str()), none, Variant(QEDriver::olap),
                              none, none, none, none, none),
                  S_OK)
            << takeHostError();
        ComPtr<IDatabaseTable> table;
        ComPtr<IDatabaseFieldDefinitions> fields;
        LONG count = 0;
        if (FAILED(tables->get_Item(1, table.put())) || FAILED(table->get_Fields(fields.put())) ||
            FAILED(fields->get_Count(&count)))
            return {};
        std::vector<std::wstring> names;
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<IDatabaseFieldDefinition> field;
            Bstr name;
            if (SUCCEEDED(fields->get_Item(index, field.put())) && SUCCEEDED(field->get_DatabaseFieldName(name.put())))
                names.push_back(name.str());
        }
        return names;
    }

    SalesCube sales{SalesDatabase::sqlite};
};

TEST_F(DataExplorerOlap, TheSheetTakesTheCubesTextAndTheConnectionHoldsTheCubeAsATableOfItsLevelFields)
{
    std::vector<std::wstring> labels;
    std::wstring caption;
    std::vector<std::wstring> connections;
    std::vector<std::wstring> tables;
    DialogDriver explorer;
    DialogDriver logon;
    logon.then([&](HWND sheet) {
        caption = windowText(sheet);
        HWND page = shownPage(sheet);
        for (HWND label : childrenOfClass(page, L"Static"))
            labels.push_back(windowText(label));
        const std::vector<HWND> edits = childrenOfClass(page, L"Edit");
        ASSERT_EQ(edits.size(), 1u);
        SetWindowTextW(edits.front(), sales.connectionText(L"#Sales").c_str());
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    thenOnOlapDriver(explorer, [&](HWND dialog, HWND tree, HTREEITEM olap) {
        makeNewConnection(dialog, tree, olap, logon);
        connections = childTexts(tree, olap);
        HTREEITEM cube = childNamed(tree, olap, L"Sales");
        ASSERT_TRUE(cube);
        TreeView_Expand(tree, cube, TVE_EXPAND);
        tables = childTexts(tree, cube);
        EXPECT_EQ(messageBoxOf(dialog), nullptr);
    });
    explorer.then([](HWND dialog) { DialogDriver::click(dialog, closeButton); });
    explorer.startOnNextDialog();
    ASSERT_EQ(designer->LogOnServer(), S_OK) << takeHostError();
    EXPECT_EQ(explorer.stepsRun(), 3u);
    EXPECT_EQ(logon.stepsRun(), 1u) << "the logon sheet showed";
    EXPECT_EQ(caption, L"Logon Properties");
    EXPECT_THAT(labels, testing::Contains(L"&Connection String:"));
    EXPECT_THAT(connections, testing::IsSupersetOf({L"Make New Connection", L"Sales"}));
    EXPECT_THAT(tables, testing::ElementsAre(L"Sales"));

    // From the cube file: Customer has the levels Region and Customer, Time has Year, Quarter and Month.
    EXPECT_THAT(levelFields(),
                testing::ElementsAre(L"Customer, Level 0", L"Customer, Level 0 (long)", L"Customer, Level 1",
                                     L"Customer, Level 1 (long)", L"Time, Level 0", L"Time, Level 0 (long)",
                                     L"Time, Level 1", L"Time, Level 1 (long)", L"Time, Level 2",
                                     L"Time, Level 2 (long)", L"Measures, Level 0", L"Measures, Level 0 (long)"));
}

TEST_F(DataExplorerOlap, ACubeThatTheCubeFileLacksIsRefusedWithTheEnginesReasonAndAddsNoConnection)
{
    // The sheet takes the text and is finished, and comes back for it to be mended; finished again with it, the refusal
    // says why, and the sheet that comes back then is cancelled. Each window answered starts the watch for the next.
    std::vector<std::wstring> messages;
    int sheetsShown = 0;
    std::deque<DialogDriver> answers;
    std::function<void()> answerNext = [&] {
        constexpr std::size_t mostWindows = 6;
        if (answers.size() == mostWindows)
            return;
        answers.emplace_back().then([&](HWND window) {
            answerNext();
            if (childrenOfClass(window, WC_TABCONTROLW).empty()) {
                messages.push_back(DialogDriver::text(window, messageText));
                DialogDriver::click(window, IDOK);
            } else if (sheetsShown++ < 2) {
                const std::vector<HWND> edits = childrenOfClass(shownPage(window), L"Edit");
                ASSERT_EQ(edits.size(), 1u);
                SetWindowTextW(edits.front(), sales.connectionText(L"#Stock").c_str());
                DialogDriver::click(window, ui::wizardFinishButtonId);
            } else {
                DialogDriver::key(window, VK_ESCAPE);
            }
        });
        answers.back().startOnNextDialog();
    };
    std::vector<std::wstring> connections;
    DialogDriver explorer;
    DialogDriver first;
    thenOnOlapDriver(explorer, [&](HWND dialog, HWND tree, HTREEITEM olap) {
        TreeView_Expand(tree, olap, TVE_EXPAND);
        answerNext();
        HTREEITEM action = childNamed(tree, olap, L"Make New Connection");
        ASSERT_TRUE(action);
        TreeView_SelectItem(tree, action);
        DialogDriver::click(dialog, logOnButton);
        connections = childTexts(tree, olap);
    });
    explorer.then([](HWND dialog) { DialogDriver::click(dialog, closeButton); });
    explorer.startOnNextDialog();
    ASSERT_EQ(designer->LogOnServer(), S_OK) << takeHostError();
    EXPECT_EQ(sheetsShown, 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front(), testing::HasSubstr(L"Stock"));
    EXPECT_THAT(connections, testing::Not(testing::Contains(L"Stock")));
}

} // namespace
} // namespace zentyr::test
