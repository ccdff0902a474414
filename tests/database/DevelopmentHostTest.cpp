// What the database layer asks of a development environment that hosts the report, through the test host of
// tests/harness/DevelopmentHost.h: its data environments by property name, its project and code model by slot. Tables
// that a data environment's command gives are judged by SQL.
#include "database/DBDatabaseDefinition.h"
#include "database/environment/DataEnvironmentCommands.h"
#include "database/environment/DataEnvironmentEnumeration.h"
#include "database/environment/DataEnvironmentTables.h"
#include "database/environment/DataSetClasses.h"
#include "database/environment/EnvironmentProject.h"
#include "interfaces/QueryEngine.h"
#include "tests/database/ColumnNumbers.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <algorithm>

namespace zentyr::test {
namespace {

// Each item becomes one line such as "Shop: command Sales". The name is read from the object the
// item holds, not from the item itself, so a comparison of these lines fails when an item carries
// the wrong object as well as when its kind or environment is wrong.
std::vector<std::wstring> describe(const DataEnvironmentItems& items)
{
    std::vector<std::wstring> described;
    for (const DataEnvironmentItem& item : items) {
        std::wstring name;
        EXPECT_EQ(getTextProperty(item.object.get(), name, L"Name"), S_OK);
        // A kind that is neither designer nor command is written as a connection, so a new kind
        // would need its own branch here to be told apart.
        const wchar_t* kind = item.kind == DataEnvironmentItemKind::designer  ? L"designer "
                              : item.kind == DataEnvironmentItemKind::command ? L"command "
                                                                              : L"connection ";
        described.push_back(item.environmentName + L": " + kind + name);
    }
    return described;
}

// Five environments of which Shop, Empty and Depot count. The other two are passed over, one for
// its designer id and one because it answers no designer, and each carries a command "Lost" that
// would show up in the results if it were let in. Shop and Depot both have a connection "Main"
// with different sources, and Depot lists "Other" first, so neither a search across environments
// nor the first connection gives the right answer. Depot must stay last, because the tests take it
// with back().
std::vector<HostEnvironment> twoEnvironments()
{
    return {
        {.name = L"Shop",
         .connections = {{L"Main", L"Provider=A"}},
         .commands = {{.name = L"Sales", .connectionName = L"Main"}, {.name = L"Regions", .connectionName = L"Main"}}},
        {.name = L"Wrong case", .designerId = L"DEDesigner.Dataenvironment", .commands = {{.name = L"Lost"}}},
        {.name = L"Foreign", .answersDesigner = false, .commands = {{.name = L"Lost"}}},
        {.name = L"Empty"},
        {.name = L"Depot",
         .connections = {{L"Other", L"Provider=C"}, {L"Main", L"Provider=B"}},
         .commands = {{.name = L"Stock", .connectionName = L"Main"}}},
    };
}

TEST(DataEnvironments, EachDataEnvironmentGivesItsDesignerCommandsAndConnections)
{
    const Variant components = hostComponents(twoEnvironments());
    DataEnvironmentItems items;
    ASSERT_EQ(collectDataEnvironments(dispatchOf(components), items), S_OK);
    // The order is part of the check: environments as the host lists them and, within each, the
    // designer, then the commands, then the connections. The indexes used below count on it: 1 is
    // Shop's Sales, 6 is Depot's Stock and 8 is Depot's Main.
    const std::vector<std::wstring> expected = {
        L"Shop: designer Shop",   L"Shop: command Sales",     L"Shop: command Regions",
        L"Shop: connection Main", L"Empty: designer Empty",   L"Depot: designer Depot",
        L"Depot: command Stock",  L"Depot: connection Other", L"Depot: connection Main",
    };
    EXPECT_EQ(describe(items), expected);

    // Each command finds the connection of its own data environment.
    std::wstring source = L"before:";
    ComPtr<IDispatch> command;
    ComPtr<IDispatch> connection;
    ASSERT_EQ(findCommandConnection(items[6], items, source, command, connection), S_OK);
    // The connection's source is appended to the text passed in, so a caller that wants the source
    // alone must hand over an empty string, as the second lookup does after its clear().
    EXPECT_EQ(source, L"before:Provider=B");
    EXPECT_EQ(command.get(), items[6].object.get());
    // Index 8 is Depot's Main; Shop's connection of the same name is item 3 and must not be
    // chosen.
    EXPECT_EQ(connection.get(), items[8].object.get());
    source.clear();
    ASSERT_EQ(findCommandConnection(items[1], items, source, command, connection), S_OK);
    EXPECT_EQ(source, L"Provider=A");

    // One data environment's designer, handed over by itself.
    DataEnvironmentLists lists;
    const Variant designer = hostDesigner(twoEnvironments().back());
    // Here the items arrive sorted by kind into three lists instead of one mixed sequence.
    ASSERT_EQ(enumerateDataEnvironment(dispatchOf(designer), lists), S_OK);
    EXPECT_EQ(describe(lists.commands), std::vector<std::wstring>{L"Depot: command Stock"});
    EXPECT_EQ(lists.connections.size(), 2u);
    EXPECT_EQ(lists.designers.size(), 1u);

    // Commands that cannot tell their count end their data environment's items, and the next one follows.
    const HostEnvironment uncounted{.name = L"Uncounted",
                                    .connections = {{L"Main", L"Provider=D"}},
                                    .commands = {{.name = L"Lost"}},
                                    .commandsCounted = false};
    const Variant withUncounted = hostComponents({uncounted, twoEnvironments().back()});
    items.clear();
    ASSERT_EQ(collectDataEnvironments(dispatchOf(withUncounted), items), S_OK);
    // Main of Uncounted is absent although it is a good connection: connections are read after
    // commands, so stopping at the commands loses them too. The call still returns S_OK, so its
    // result does not tell that an environment was cut short.
    EXPECT_EQ(describe(items), (std::vector<std::wstring>{L"Uncounted: designer Uncounted", L"Depot: designer Depot",
                                                          L"Depot: command Stock", L"Depot: connection Other",
                                                          L"Depot: connection Main"}));

    // A null object gives S_FALSE, which passes SUCCEEDED; a caller that needs to know whether
    // anything was read has to compare with S_OK. A property the object does not know gives the
    // dispatch error instead.
    EXPECT_EQ(collectDataEnvironments(nullptr, items), S_FALSE);
    std::wstring text;
    EXPECT_EQ(getTextProperty(nullptr, text, L"Name"), S_FALSE);
    EXPECT_EQ(getTextProperty(dispatchOf(designer), text, L"NoSuchProperty"), DISP_E_UNKNOWNNAME);
}

// GoogleTest builds this fixture anew for each test, so every test starts with its own report and
// sales data, and the table counts checked in the tests take in only what that test added.
class HostTables : public testing::Test
{
protected:
    HostTables() { report->setFieldDatabase(nullptr); }

    // Takes the column as "alias.column" and reads it through the report's database, whereas
    // sqlNumbers asks SQLite directly. Comparing the two shows that the table added from a command
    // gives the rows of the command's SQL.
    std::vector<double> readNumbers(std::wstring_view column)
    {
        return columnNumbers(database, report.fields(), column);
    }

    // The test:: qualifier is needed because this member hides the free function of the same name.
    std::vector<double> sqlNumbers(const std::string& sql) const { return test::sqlNumbers(data.rows(sql)); }

    // One environment for the good and the bad cases. Regions is a top-level command and Sales its
    // child; SalesSummary and RegionsTotal are further names by which those two can be reached.
    // Orphan names a parent that does not exist, and Failing uses a connection whose provider is
    // unknown. Broken stands before Main, so a lookup that took the first connection would fail.
    HostEnvironment shop() const
    {
        return {.name = L"Shop",
                .connections = {{L"Broken", L"Provider=Unknown;Data Source=x"},
                                {L"Main", L"Provider=SQLite;Data Source=" + data.path()}},
                .commands = {{.name = L"Regions",
                              .connectionName = L"Main",
                              .shapeText = L"  select distinct region, 1 as one from sales",
                              .grandTotalName = L"RegionsTotal"},
                             {.name = L"Sales",
                              .connectionName = L"Main",
                              .shapeText = L"select amount from sales where amount > 10",
                              .parentName = L"Regions",
                              .summaryName = L"SalesSummary"},
                             {.name = L"Orphan", .connectionName = L"Main", .parentName = L"Nowhere"},
                             {.name = L"Failing", .connectionName = L"Broken", .shapeText = L"select 1 as x"}}};
    }

    // Three of the four amounts pass "amount > 10": 12.5, 30 and 10.75, while 7.25 drops out.
    // North occurs twice, so the distinct regions are three.
    SqliteFixture data{R"(
        CREATE TABLE sales(id INTEGER, region TEXT, amount DECIMAL(10,2));
        INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75))"};
    // Declared ahead of the report, so it exists before the report is built and is destroyed after
    // it.
    ScriptedUser user;
    TestReport report;
    // Bound from the report while the fixture is constructed, so it has to stay declared after it.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
};

TEST_F(HostTables, ACommandOfTheHostsDataEnvironmentBecomesATableOfItsAlias)
{
    const Variant components = hostComponents({shop()});
    std::wstring alias;
    ASSERT_EQ(addDataEnvironmentTableFromHost(database, dispatchOf(components), L"Shop", L"Sales", alias), S_OK);
    // The alias joins environment and command with an underscore. Sales is taken itself here
    // although it is a child of Regions; the path form in the next test climbs to the parent
    // instead.
    EXPECT_EQ(alias, L"Shop_Sales");
    EXPECT_EQ(readNumbers(L"Shop_Sales.amount"), sqlNumbers("SELECT amount FROM sales WHERE amount > 10"));

    // Emptied so that the check after the refused calls can tell whether one of them wrote an
    // alias.
    alias.clear();
    // "sales" differs from "Sales" only in case and is refused, so command names are matched
    // exactly.
    EXPECT_EQ(addDataEnvironmentTableFromHost(database, dispatchOf(components), L"Shop", L"sales", alias),
              E_INVALIDARG);
    EXPECT_EQ(addDataEnvironmentTableFromHost(database, dispatchOf(components), L"Depot", L"Sales", alias),
              E_INVALIDARG);
    EXPECT_EQ(alias, L"");
    EXPECT_EQ(addDataEnvironmentTableFromHost(database, nullptr, L"Shop", L"Sales", alias), E_INVALIDARG);
    // The command is found but its connection cannot be opened, hence E_FAIL and not the
    // E_INVALIDARG of a name that leads nowhere.
    EXPECT_EQ(addDataEnvironmentTableFromHost(database, dispatchOf(components), L"Shop", L"Failing", alias), E_FAIL);
    // The one table is the Sales table added first; a failed call must leave no table behind.
    EXPECT_EQ(database.getTableCount(), 1u);
}

TEST_F(HostTables, APathNamesACommandAndAChildGivesTheTableOfItsTopLevelCommand)
{
    const Variant designer = hostDesigner(shop());
    // The summary of the child command is reached through the child, whose hierarchy starts at Regions.
    ASSERT_EQ(addDataEnvironmentCommand(&database, dispatchOf(designer), L"Shop.SalesSummary.ignored"), S_OK);
    ASSERT_EQ(database.getTableCount(), 1u);
    // The path resolves in steps: SalesSummary belongs to Sales, and the parent of Sales is
    // Regions, which becomes the table. The third part has no effect, and the alias is the bare
    // command name, without the environment in front.
    const QEObjectRef regions = database.findTableByAlias(L"Regions");
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions.getPropertyBag().getDatabaseDll(), L"ztdb_ado.dll");
    // DISTINCT covers both columns, so the three regions give three rows of 1; without the region
    // the query would shrink to a single row.
    EXPECT_EQ(readNumbers(L"Regions.one"), sqlNumbers("SELECT DISTINCT 1, region FROM sales"));

    // A grand total names its command too.
    TestReport other;
    // A second report is used because the first already has a table Regions, which would satisfy
    // the check below whatever this call did.
    other->setFieldDatabase(nullptr);
    ASSERT_EQ(addDataEnvironmentCommand(other->getDatabaseDefinition(), dispatchOf(designer), L"Shop.RegionsTotal"),
              S_OK);
    EXPECT_TRUE(other->getDatabaseDefinition()->findTableByAlias(L"Regions"));

    EXPECT_EQ(addDataEnvironmentCommand(&database, dispatchOf(designer), L"Sales"), E_INVALIDARG); // no environment
    // Orphan exists, but its parent does not, so there is no top-level command to add.
    EXPECT_EQ(addDataEnvironmentCommand(&database, dispatchOf(designer), L"Shop.Orphan"), E_INVALIDARG);
    EXPECT_EQ(addDataEnvironmentCommand(&database, nullptr, L"Shop.Sales"), E_INVALIDARG);
    EXPECT_EQ(addDataEnvironmentCommand(nullptr, dispatchOf(designer), L"Shop.Sales"), E_UNEXPECTED);
    // Checked before the Failing command, so it covers the refused paths only and says nothing
    // about messages once a connection is tried.
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(addDataEnvironmentCommand(&database, dispatchOf(designer), L"Shop.Failing"), E_FAIL);
    EXPECT_EQ(database.getTableCount(), 1u);
    EXPECT_EQ(addAdoCommandTable(database, nullptr, nullptr, L""), Status::notSupported);
}

// C leads to B and B to A, while X and Y name each other as parent. Children stand before their
// parents in the list, so the search cannot rely on parents coming first.
TEST(DataEnvironmentHierarchies, TheTopLevelCommandIsFoundAndAHierarchyThatGoesRoundHasNone)
{
    HostEnvironment environment{.name = L"E",
                                .commands = {{.name = L"C", .parentName = L"B"},
                                             {.name = L"B", .parentName = L"A"},
                                             {.name = L"A"},
                                             {.name = L"X", .parentName = L"Y"},
                                             {.name = L"Y", .parentName = L"X"}}};
    DataEnvironmentLists lists;
    const Variant designer = hostDesigner(environment);
    ASSERT_EQ(enumerateDataEnvironment(dispatchOf(designer), lists), S_OK);
    std::wstring name;
    // The result is an index into the commands, here that of A in C, B, A, X, Y. A command without
    // a parent is its own root, as the call for A shows.
    EXPECT_EQ(findRootCommand(lists.commands, L"E", L"B", name), 2);
    EXPECT_EQ(name, L"A");
    EXPECT_EQ(findRootCommand(lists.commands, L"E", L"A", name), 2);
    // X leads to Y and back to X, so the search has to notice the circle and give -1 rather than
    // run on.
    EXPECT_EQ(findRootCommand(lists.commands, L"E", L"X", name), -1);
    EXPECT_EQ(findRootCommand(lists.commands, L"Other", L"A", name), -1);
}

// A property that is not there and one that holds nothing both come back as VT_EMPTY. The pointer
// given through found carries no reference and is used after engine has been released, so it
// counts on the session keeping the property alive.
Variant sessionProperty(const wchar_t* name, IQEProperty** found = nullptr)
{
    ComPtr<IQueryEngine> engine;
    EXPECT_OK(DBDatabaseDefinition::getQueryEngineSession(engine));
    IQEProperty* property = engine->properties()->find(name);
    if (found)
        *found = property;
    Variant value;
    if (property)
        EXPECT_EQ(property->getValue(value), S_OK);
    return value;
}

TEST(EnvironmentProject, TheProjectAndItsEnvironmentArePublishedToTheDriversAndReplacedLater)
{
    const Variant environment = HostObject::make({{L"Version", [](int) { return Variant(L"7"); }}});
    const SlotRef project = makeHostProject({}, dispatchOf(environment));
    ASSERT_OK(setEnvironmentProject(project->unknown()));
    IQEProperty* projectProperty = nullptr;
    IQEProperty* objectProperty = nullptr;
    EXPECT_EQ(sessionProperty(environmentProjectProperty, &projectProperty).punkVal, project->unknown());
    // Only the project was set; its environment was read from it and published by the same call.
    EXPECT_EQ(sessionProperty(environmentObjectProperty, &objectProperty).punkVal,
              static_cast<IUnknown*>(dispatchOf(environment)));
    ASSERT_TRUE(projectProperty && objectProperty);
    EXPECT_EQ(projectProperty->valueType(), QEValueType::object);
    EXPECT_EQ(projectProperty->options(), QEPropertyOption::transient);
    EXPECT_EQ(objectProperty->options(), QEPropertyOption::transient);

    // An object without the project interface is the project all the same, and leaves the environment.
    const Variant other = HostObject::make({});
    ASSERT_OK(setEnvironmentProject(dispatchOf(other)));
    IQEProperty* again = nullptr;
    EXPECT_EQ(sessionProperty(environmentProjectProperty, &again).punkVal, static_cast<IUnknown*>(dispatchOf(other)));
    // The same property object takes the new value, so a pointer obtained earlier sees the
    // replacement.
    EXPECT_EQ(again, projectProperty);
    EXPECT_EQ(sessionProperty(environmentObjectProperty).punkVal, static_cast<IUnknown*>(dispatchOf(environment)));

    // Project and environment have separate setters, and both are emptied so that the session does
    // not keep this test's objects.
    ASSERT_OK(setEnvironmentProject(nullptr));
    ASSERT_OK(setEnvironmentObject(nullptr));
    EXPECT_EQ(sessionProperty(environmentProjectProperty).vt, VT_EMPTY);
    EXPECT_EQ(sessionProperty(environmentObjectProperty).vt, VT_EMPTY);
}

// Namespaces and classes are searched to any depth used here, and Outer is searched although it
// does not derive from the data set itself. The class inside the other kind of container is not
// reported, nor is System.Data.DataSet, even though it is marked as derived.
TEST(DataSetClasses, TheClassesDerivedFromTheDataSetAreFoundWhereverTheyNest)
{
    using Kind = CodeElement::Kind;
    const SlotRef project = makeHostProject({
        {.kind = Kind::plain, .fullName = L"Loose"},
        {.kind = Kind::namespaceElement,
         .fullName = L"Shop",
         .members = {{.kind = Kind::classElement, .fullName = L"Shop.SalesSet", .derivesFromDataSet = true},
                     {.kind = Kind::classElement,
                      .fullName = L"Shop.Outer",
                      .members = {{.kind = Kind::classElement,
                                   .fullName = L"Shop.Outer.InnerSet",
                                   .derivesFromDataSet = true}}},
                     {.kind = Kind::namespaceElement,
                      .fullName = L"Shop.Deeper",
                      .members = {{.kind = Kind::classElement,
                                   .fullName = L"Shop.Deeper.StockSet",
                                   .derivesFromDataSet = true}}}}},
        {.kind = Kind::otherContainer,
         .fullName = L"Elsewhere",
         .members = {{.kind = Kind::classElement, .fullName = L"Elsewhere.Set", .derivesFromDataSet = true}}},
        {.kind = Kind::classElement, .fullName = L"System.Data.DataSet", .derivesFromDataSet = true},
    });
    // Found names are appended in the order of the walk, so an entry already in the list stays in
    // front.
    std::vector<std::wstring> names = {L"given"};
    bool reached = false;
    ASSERT_EQ(findDataSetClasses(project->unknown(), names, reached), S_OK);
    EXPECT_TRUE(reached);
    const std::vector<std::wstring> expected = {L"given", L"Shop.SalesSet", L"Shop.Outer.InnerSet",
                                                L"Shop.Deeper.StockSet"};
    EXPECT_EQ(names, expected);

    const SlotRef plain = makeHostProject({{.kind = Kind::classElement, .fullName = L"Shop.Form"}});
    names.clear();
    ASSERT_EQ(findDataSetClasses(plain->unknown(), names, reached), S_OK);
    // reached tells that the code model could be searched, not that something was found: it is
    // true here with no names.
    EXPECT_TRUE(reached);
    EXPECT_TRUE(names.empty());

    const Variant notAProject = HostObject::make({});
    // S_OK also comes back for an object that is no project, so the caller must look at reached.
    // It is still true from the call before, which shows that this call sets it to false.
    ASSERT_EQ(findDataSetClasses(dispatchOf(notAProject), names, reached), S_OK);
    EXPECT_FALSE(reached);
}

} // namespace
} // namespace zentyr::test
