// The model of the current data source tree, built from a report with subreports: connections told apart by engine
// object and never shared between the main report and the subreports, a subreport connection that several use
// marked, duplicates left out, names that clash shown with their names in the database, and the lines of each item.
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "ui/location/CurrentSourceModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::SqliteFixture;

// Two values in braces make an unmarked item, as marked has a default. The defaulted comparison
// lets whole lists be compared at once, order included.
struct Shown
{
    DbItemKind kind;
    std::wstring name;
    bool marked = false;

    bool operator==(const Shown&) const = default;
};

// Takes the items in the model's own order, in which a connection is followed by its tables, so
// the expected lists read like the tree without its property lines.
std::vector<Shown> shown(const CurrentSourceModel& model)
{
    std::vector<Shown> all;
    for (DbItem* item : model.items())
        all.push_back({item->getKind(), item->getName(), item->isMarked()});
    return all;
}

// One open SQLite connection and a report without tables; the tests add tables to the main report
// or to subreports and then build the model over the result.
class SourceModel : public testing::Test
{
protected:
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here is recorded and the test still runs on.
    SourceModel()
    {
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::dataFile, data.path());
        EXPECT_OK(QEPropertyBagRef::create(text, connection));
        EXPECT_OK(connection.openConnection());
    }

    /// The table of the one connection, under an alias of its own when given.
    void add(RDReportDefinition& report, const wchar_t* name, const wchar_t* alias = nullptr)
    {
        // Each call adds a clone of the table that the connection finds. An alias set on the clone
        // stays with it, so the same database table can be added again under another name while
        // both remain on the one connection object.
        QEObjectRef table;
        ASSERT_OK(connection.findTable(name, table));
        ComPtr<IQETable> copy;
        ASSERT_EQ(table->clone(copy.put()), S_OK);
        if (alias)
            ASSERT_EQ(copy->setAlias(alias), S_OK);
        ASSERT_OK(report.getDatabaseDefinition()->addTable(QEObjectRef(copy)));
    }

    /// A subreport document, shown by a subreport object in the main report's details.
    RDReportDefinition& subreport()
    {
        // The document comes first, since the object placed in the main report refers to it by its
        // subdocument number. The font is taken from the main report's font manager because the
        // object is placed in that report.
        RDReportDocument& document = *report.document->addSubreportDocument();
        RDReportDefinition& made = *document.getReportDefinition();
        EXPECT_OK(made.initialise());
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        report.place(
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), document.getSubdocumentNumber()),
            report.detail());
        return made;
    }

    // Members are destroyed in reverse order: the report with its tables first, then the
    // connection, and the database file's fixture last. Keep this order when adding members that
    // use the file.
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER); CREATE TABLE items(id INTEGER); CREATE TABLE notes(id INTEGER)"};
    QEPropertyBagRef connection;
    test::TestReport report;
};

TEST_F(SourceModel, TheMainReportAndTheSubreportsEachHaveTheirOwnNodeOfAConnectionThatTheyShare)
{
    // Added as orders, then items, but expected as items, then orders: the model sorts the tables
    // of a connection by name.
    add(report.definition(), L"orders");
    add(report.definition(), L"items");
    RDReportDefinition& first = subreport();
    RDReportDefinition& second = subreport();
    add(first, L"notes");
    add(second, L"notes"); // the same table, of the same name, on the same connection, is listed once
    add(second, L"orders");
    CurrentSourceModel model(report.definition());
    ASSERT_OK(model.fill());

    const std::wstring connectionName = connection.getServerName();
    // The first three items are the main report's. The last three are the subreports', whose
    // connection is marked because two subreports use it. Notes was added by both of them and is
    // listed once, directly under that connection.
    EXPECT_EQ(shown(model), (std::vector<Shown>{{DbItemKind::connection, connectionName},
                                                {DbItemKind::table, L"items"},
                                                {DbItemKind::table, L"orders"},
                                                {DbItemKind::connection, connectionName, true},
                                                {DbItemKind::table, L"notes"},
                                                {DbItemKind::table, L"orders"}}));
    // This count is also the boundary in the list: items 0 to 2 belong to the main report, and
    // items 3 to 5 to the subreports.
    EXPECT_EQ(model.mainItemCount(), 3U);
    // Five tables were added and four remain, two for the main report and two for the subreports,
    // since the second notes is a duplicate.
    EXPECT_EQ(model.sourceTables().size(), 4U);

    bool inMain = true;
    // Item 5 is the subreports' orders. Its source must be the table of the second subreport, at
    // index 1 there because notes was added before it, and not the main report's table of the same
    // name.
    const LocationSource subreportOrders = model.sourceOfItem(*model.items()[5], inMain);
    EXPECT_FALSE(inMain);
    ASSERT_TRUE(subreportOrders.isTable());
    EXPECT_EQ(subreportOrders.table, second.getDatabaseDefinition()->getTables()[1]);
    const LocationSource mainConnection = model.sourceOfItem(*model.items()[0], inMain);
    EXPECT_TRUE(inMain);
    EXPECT_FALSE(mainConnection.isTable());
    // Identity of the engine object is checked, not equal text: a second connection to the same
    // file would not pass.
    EXPECT_TRUE(mainConnection.connection.isSameObject(connection));

    model.clear();
    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.entries().empty());
    ASSERT_OK(model.fill());
    EXPECT_EQ(model.items().size(), 6U) << "a clear model fills again alike";
}

TEST_F(SourceModel, TablesThatShareANameOnAConnectionShowTheirNamesInTheDatabase)
{
    RDReportDefinition& first = subreport();
    RDReportDefinition& second = subreport();
    // Items gets the alias orders, so both subreports have a table called orders that stands for
    // different database tables. Neither is a duplicate, and each shows its name with the one in
    // the database in brackets.
    add(first, L"items", L"orders");
    add(second, L"orders");
    CurrentSourceModel model(report.definition());
    ASSERT_OK(model.fill());
    EXPECT_EQ(model.mainItemCount(), 0U) << "the main report has no tables";
    std::vector<std::wstring> names;
    for (DbItem* item : model.items())
        if (item->getKind() == DbItemKind::table)
            names.push_back(item->getName());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"orders(items)", L"orders(orders)"}));
}

TEST_F(SourceModel, EachItemHasItsLinesAndItsOwnPairs)
{
    add(report.definition(), L"orders");
    CurrentSourceModel model(report.definition());
    ASSERT_OK(model.fill());
    // With one table in the report, the list is the connection followed by its table. Both
    // references point into the model and end with its clear.
    DbItem& connectionItem = *model.items()[0];
    DbItem& table = *model.items()[1];

    std::vector<std::wstring> tableLines;
    // A line is joined as name=value with a note when it is read-only, so one comparison fixes the
    // order, the values and which lines may be edited. The overridden name is listed though its
    // value is empty.
    for (const DbPropertyItem* line : model.linesOf(table))
        tableLines.push_back(line->name + L"=" + line->value + (line->isReadOnly() ? L" (read-only)" : L""));
    EXPECT_EQ(tableLines,
              (std::vector<std::wstring>{L"Table Name=orders (read-only)", L"Table Type=Tables (read-only)",
                                         L"File Name=" + data.path(), L"Overridden Qualified Table Name="}));
    std::wstring value;
    EXPECT_TRUE(table.getProperty(L"Table Type", value));
    EXPECT_FALSE(table.getProperty(L"File Name", value)) << "the file is a line, not a pair of the item";

    bool hasFile = false;
    for (const DbPropertyItem* line : model.linesOf(connectionItem)) {
        // The search leaves out the first letter and so finds both "Password" and "password".
        EXPECT_EQ(line->name.find(L"assword"), std::wstring::npos) << "no logon is listed";
        hasFile = hasFile || (line->name == QEPropertyName::dataFile && line->value == data.path());
    }
    EXPECT_TRUE(hasFile);
    // The position matters, not just the presence: the database type leads the connection's lines,
    // and it cannot be edited.
    EXPECT_EQ(model.linesOf(connectionItem).front()->name, L"Database Type");
    EXPECT_TRUE(model.linesOf(connectionItem).front()->isReadOnly());
}

} // namespace
} // namespace zentyr::ui
