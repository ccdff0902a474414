// The data explorer's "ADO.NET DataSets" folder: the typed datasets of the host's project, or else the data sets that
// the host handed over, each an entry that names the ADO.NET driver and its data set; the forms of the handed array
// that are read, passed over or refused; and the folders of "Project Data", which follow the host's environment.
#include "designer/interfaces/HostDesignContext.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer-sources/DataSetsFolder.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace zentyr::ui {
namespace {

using Kind = test::CodeElement::Kind;

struct Entry
{
    std::wstring name, driver, dataSet;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entriesOf(const DbItem& folder)
{
    std::vector<Entry> entries;
    for (std::size_t index = 0; index < folder.childCount(); ++index) {
        const DbItem& entry = folder.childAt(index);
        EXPECT_EQ(entry.getKind(), DbItemKind::connection);
        EXPECT_EQ(entry.getImage(), dataSetImage);
        Entry read{entry.getName()};
        EXPECT_TRUE(entry.getProperty(ExplorerName::databaseDll, read.driver));
        EXPECT_TRUE(entry.getProperty(dataSetServerProperty, read.dataSet));
        entries.push_back(std::move(read));
    }
    return entries;
}

/// What the driver is told of an object: its IUnknown's address.
std::wstring textOf(IDispatch* object)
{
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.put())), S_OK);
    wchar_t text[32] = {};
    std::swprintf(text, std::size(text), L"DataSet:0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(unknown.get())));
    return text;
}

/// A host's array of `rows` rows and `columns` columns, the given cells set and the rest empty.
Variant handedArray(LONG rows, LONG columns, const std::vector<std::pair<std::pair<LONG, LONG>, Variant>>& cells)
{
    SAFEARRAYBOUND bounds[] = {{static_cast<ULONG>(rows), 0}, {static_cast<ULONG>(columns), 0}};
    Variant array;
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (const auto& [at, value] : cells) {
        LONG indices[] = {at.first, at.second};
        EXPECT_EQ(SafeArrayPutElement(array.parray, indices, const_cast<Variant*>(&value)), S_OK);
    }
    return array;
}

Variant nullText()
{
    Variant value;
    value.vt = VT_BSTR;
    value.bstrVal = nullptr;
    return value;
}

/// The explorer's model in the environment whose projects define datasets, for a report.
struct ExplorerDataSets : testing::Test
{
    ~ExplorerDataSets() override
    {
        HostDesignContext::current().clear();
        releaseDataExplorerModel();
    }

    /// The "ADO.NET DataSets" folder under "Project Data", filled as a click on it fills it.
    DbItem& filledFolder(bool expectFilled)
    {
        DbItem& root = buildDataExplorerModel(context);
        DbItem* found = root.findByName(DbSearch::down, ExplorerName::dataSets, DbItem::anyDepth);
        EXPECT_TRUE(found);
        if (!found)
            return root;
        EXPECT_EQ(filler.fillItem(*found, 0, true), expectFilled);
        return *found;
    }

    ScriptedUser user;
    test::TestReport report;
    DataExplorerContext context{
        .mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition(), .environment = 1};
    DataExplorerFiller filler{context};
    Variant first = test::HostObject::make({});
    Variant second = test::HostObject::make({});
};

TEST_F(ExplorerDataSets, TheProjectsDatasetClassesAreListedByNameBeforeWhatTheHostHanded)
{
    const test::SlotRef project = test::makeHostProject({
        {.kind = Kind::classElement, .fullName = L"Shop.StockSet", .derivesFromDataSet = true},
        {.kind = Kind::classElement, .fullName = L"Shop.Form"},
        {.kind = Kind::classElement, .fullName = L"Shop.OrdersSet", .derivesFromDataSet = true},
    });
    HostDesignContext::current().setDataObject(reinterpret_cast<IDispatch*>(project->unknown()));
    HostDesignContext::current().setDataSets(handedArray(1, 2, {{{0, 0}, Variant(L"Handed")}, {{0, 1}, first}}));

    DbItem& folder = filledFolder(true);
    EXPECT_EQ(entriesOf(folder), (std::vector<Entry>{{L"Shop.OrdersSet", dataSetDriver, L"Shop.OrdersSet"},
                                                     {L"Shop.StockSet", dataSetDriver, L"Shop.StockSet"}}));
    // No ADO.NET driver is installed here: opening an entry tells so and leaves it as it was.
    EXPECT_FALSE(filler.fillItem(folder.childAt(0), 0, true));
    EXPECT_FALSE(folder.childAt(0).hasChildren());
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(user.messages[0].text,
              L"Failed to load database information.\nDetails: The database driver 'ztdb_adoplus.dll' is not loaded.");

    // A project that has none gives an empty folder; what the host handed is not looked at.
    const test::SlotRef plain = test::makeHostProject({{.kind = Kind::classElement, .fullName = L"Shop.Form"}});
    HostDesignContext::current().setDataObject(reinterpret_cast<IDispatch*>(plain->unknown()));
    EXPECT_TRUE(entriesOf(filledFolder(true)).empty());
}

TEST_F(ExplorerDataSets, WithoutAProjectTheHandedDataSetsAreListedAndRowsOfOtherFormsPassedOver)
{
    HostDesignContext::current().setDataObject(test::dispatchOf(first));
    Variant unknown;
    unknown.vt = VT_UNKNOWN;
    ASSERT_EQ(test::dispatchOf(second)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown.punkVal)), S_OK);
    HostDesignContext::current().setDataSets(handedArray(5, 3,
                                                         {{{0, 0}, Variant(L"Sales")},
                                                          {{0, 1}, first},
                                                          {{1, 0}, nullText()},
                                                          {{1, 1}, second},
                                                          {{2, 0}, Variant(L"Counted")},
                                                          {{2, 1}, Variant(7)},
                                                          {{3, 0}, Variant(L"Orders")},
                                                          {{3, 1}, unknown},
                                                          {{4, 2}, Variant(L"Third column")}}));

    EXPECT_EQ(entriesOf(filledFolder(true)),
              (std::vector<Entry>{{L"Orders", dataSetDriver, textOf(test::dispatchOf(second))},
                                  {L"Sales", dataSetDriver, textOf(test::dispatchOf(first))}}));
}

TEST_F(ExplorerDataSets, NothingHandedOrAnArrayOfAnotherShapeLeavesTheFolderEmpty)
{
    EXPECT_TRUE(filledFolder(false).childCount() == 0);

    SAFEARRAYBOUND row = {2, 0};
    Variant oneDimension;
    oneDimension.vt = VT_ARRAY | VT_VARIANT;
    oneDimension.parray = SafeArrayCreate(VT_VARIANT, 1, &row);
    Variant oneColumn = handedArray(1, 1, {{{0, 0}, Variant(L"Sales")}});
    for (const Variant* handed : {&oneDimension, &oneColumn}) {
        std::vector<std::wstring> names, dataSets;
        EXPECT_EQ(readDataSetArray(*handed, names, dataSets), E_INVALIDARG);
        HostDesignContext::current().setDataSets(*handed);
        EXPECT_EQ(filledFolder(false).childCount(), 0U);
    }

    Variant null;
    null.vt = VT_NULL;
    std::vector<std::wstring> names, dataSets;
    EXPECT_EQ(readDataSetArray(null, names, dataSets), S_OK);
    EXPECT_TRUE(names.empty() && dataSets.empty());
}

// Without an environment of its own, the tree offers what the environment that the host told the automation has.
TEST(ProjectData, FollowsTheWorkingEnvironmentThatTheHostGave)
{
    test::TestReport report;
    std::vector<std::wstring> offered;
    for (const ZTWorkingEnvironment environment : {ztVS7, ztVB}) {
        HostDesignContext::current().setWorkingEnvironment(environment);
        DbItem& root =
            buildDataExplorerModel({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()});
        const DbItem* project = root.findByName(DbSearch::down, ExplorerName::projectData, 1);
        ASSERT_TRUE(project);
        for (std::size_t index = 0; index < project->childCount(); ++index)
            offered.push_back(project->childAt(index).getName());
        releaseDataExplorerModel();
    }
    HostDesignContext::current().setWorkingEnvironment(ztVB);
    EXPECT_EQ(offered, (std::vector<std::wstring>{ExplorerName::dataSets, ExplorerName::dataEnvironment}));
}

} // namespace
} // namespace zentyr::ui
