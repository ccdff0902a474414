// A host adds, links, moves and removes a report's tables through its database's interfaces.

#include "automation/fields/ParameterValueObjects.h"
#include "automation/proxies/ProxyTable.h"
#include "automation/report/CMReport.h"
#include "database/DBDatabaseDefinition.h"
#include "database/query/FieldValueQuery.h"
#include "fields/values/TypedValue.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "support/com/ComErrors.h"
#include "tests/automation/ErrorText.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/PostgresFixture.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/areas/RDSection.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

// Each test gets a fresh report and a data file with three empty tables, and works on them through
// the COM interfaces that a host would use. The helpers fetch the database and its table
// collection anew for each call, so what they return reflects the report as it stands then, also
// after a table was deleted. Where a test needs to see what the interfaces did to the model, it
// looks through report at the definition behind them.
class Database : public testing::Test
{
protected:
    // The body runs once all members are built, so the report exists by then. Without a field
    // database, the tables that a test counts are those it added itself.
    Database() { report->setFieldDatabase(nullptr); }

    // Declared ahead of report and automation, so it is built before them and destroyed after
    // them. Without installed proxies a collection cannot make the objects it hands out, as the
    // test of the fields shows with E_OUTOFMEMORY.
    InstalledProxies proxies;

    // The order of the columns matters: the link tests name fields by number, so 2 in Orders is
    // Customer and 1 in Customers is Name. The tables hold no rows, so a read of them that
    // succeeds says that the query ran, not that it found anything. The blank in "Line Total" is
    // there for the test of unbound fields.
    SqliteFixture data{"CREATE TABLE Orders(Id INTEGER, Customer TEXT, Amount NUMERIC);"
                       "CREATE TABLE Customers(Name TEXT, Region TEXT);"
                       "CREATE TABLE Lines(\"Line Total\" NUMERIC, Note TEXT)"};
    TestReport report;
    // A reference into report.document, so it has to stay below report, which must be built first.
    CMReport& automation = CMReport::attachTo(*report.document);

    // EXPECT rather than ASSERT, here and in the other helpers that return a value: the ASSERT
    // macros of GoogleTest leave the function with a plain return, which compiles only where the
    // function returns void.
    ComPtr<IDatabase> database()
    {
        ComPtr<IDatabase> result;
        EXPECT_EQ(automation.get_Database(result.put()), S_OK);
        return result;
    }

    ComPtr<IDatabaseTables> tables()
    {
        ComPtr<IDatabaseTables> result;
        EXPECT_EQ(database()->get_Tables(result.put()), S_OK);
        return result;
    }

    // Adds a table of the data file by the file's path and the table's name; the eight other
    // arguments are passed as left out. The result goes back unchecked, so that the caller decides
    // whether a failure ends the test.
    HRESULT addTable(std::wstring_view name)
    {
        const Variant missing = Variant::missing();
        return tables()->Add(Bstr(data.path()).get(), Variant(name), missing, missing, missing, missing, missing,
                             missing, missing, missing);
    }

    /// The qualifiers of a table by its number, read one by one; the item past the last is refused.
    std::vector<std::wstring> qualifiersOf(LONG number)
    {
        ComPtr<IDatabaseTable> table;
        EXPECT_EQ(tables()->get_Item(number, table.put()), S_OK);
        ComPtr<ITableQualifiers> qualifiers;
        EXPECT_EQ(table->get_Qualifiers(qualifiers.put()), S_OK);
        LONG count = -1;
        EXPECT_EQ(qualifiers->get_Count(&count), S_OK);
        std::vector<std::wstring> texts;
        // Items count from 1. With a count of 0 the loop is skipped and the check below asks for
        // item 1, so an empty list is tested for its end too.
        for (LONG item = 1; item <= count; ++item) {
            Bstr text;
            EXPECT_EQ(qualifiers->get_Item(item, text.put()), S_OK);
            texts.emplace_back(text.view());
        }
        Bstr past;
        EXPECT_EQ(qualifiers->get_Item(count + 1, past.put()), E_INVALIDARG);
        return texts;
    }

    std::wstring nameOf(LONG number)
    {
        ComPtr<IDatabaseTable> table;
        EXPECT_EQ(tables()->get_Item(number, table.put()), S_OK);
        Bstr name;
        EXPECT_EQ(table->get_Name(name.put()), S_OK);
        return std::wstring(name.view());
    }
};

TEST_F(Database, TablesAreAddedFromADataFileAndRemovedByPosition)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ASSERT_EQ(addTable(L"Customers"), S_OK);
    LONG count = 0;
    ASSERT_EQ(tables()->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(nameOf(1), L"Orders");
    EXPECT_EQ(nameOf(2), L"Customers");
    EXPECT_TRUE(report.document->isModified());

    // Nobody is there to be asked whether a table that the report has should come again: the host asked for it.
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    // The second Orders gets a suffix and goes to the end, while numbers 1 and 2 keep their
    // tables. Deleting it brings the count back to 2, which the checks of number 3 below depend
    // on.
    EXPECT_EQ(nameOf(3), L"Orders_1");
    ASSERT_EQ(tables()->Delete(3), S_OK);

    const Variant missing = Variant::missing();
    // The fourth argument is judged by type and by value: the number 3 has the right type but is
    // refused as a value, while the text "1" is refused for its type and is not converted to a
    // number.
    EXPECT_EQ(tables()->Add(Bstr(data.path()).get(), missing, missing, Variant(3), missing, missing, missing, missing,
                            missing, missing),
              E_INVALIDARG);
    EXPECT_EQ(tables()->Add(Bstr(data.path()).get(), missing, missing, Variant(L"1"), missing, missing, missing,
                            missing, missing, missing),
              DISP_E_TYPEMISMATCH);
    // Two tables are left, so the valid numbers are 1 and 2. The checks take the nearest number
    // outside at either end, 3 and 0.
    ComPtr<IDatabaseTable> none;
    EXPECT_EQ(tables()->get_Item(3, none.put()), DISP_E_BADINDEX);
    EXPECT_EQ(tables()->Delete(0), DISP_E_BADINDEX);

    // A table object means whichever table has its number.
    ComPtr<IDatabaseTable> second;
    // Fetched while Customers is number 2. Deleting number 1 moves Customers down to 1, so this
    // object, which keeps the number and not the table, has nothing left to name.
    ASSERT_EQ(tables()->get_Item(2, second.put()), S_OK);
    ASSERT_EQ(tables()->Delete(1), S_OK);
    Bstr name;
    EXPECT_EQ(second->get_Name(name.put()), E_INVALIDARG) << "no table has number 2 now";
    EXPECT_EQ(nameOf(1), L"Customers");

    // Customers is still there as number 1, so the same call would be valid on an idle report and
    // the refusal can come only from the busy state.
    report.document->setBusy(true);
    EXPECT_EQ(tables()->Delete(1), E_ACCESSDENIED);
    report.document->setBusy(false);
}

TEST_F(Database, RefusalsOfTheDefinitionAreReported)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    // A text is no data for a table: that failure is the host's to hear of.
    EXPECT_TRUE(FAILED(database()->SetDataSource(Variant(L"rows"), Variant::missing(), Variant::missing())));
    // The report has one table, so number 2 is out of range. The text is no valid data either, yet
    // the error names the index: the table is looked up before the data is judged.
    EXPECT_EQ(database()->SetDataSource(Variant(L"rows"), Variant::missing(), Variant(2)), DISP_E_BADINDEX);
    EXPECT_EQ(database()->SetDataSource(Variant(1.5), Variant::missing(), Variant::missing()), E_NOTIMPL);
    EXPECT_EQ(database()->AddOLEDBSource(Bstr(L"").get(), Bstr(L"Orders").get()), E_INVALIDARG);

    ComPtr<IDatabaseTable> orders;
    ASSERT_EQ(tables()->get_Item(1, orders.put()), S_OK);
    // The number 7 stands where a text is expected and is refused as a type mismatch, not turned
    // into the text "7".
    EXPECT_EQ(orders->SetLogOnInfo(Bstr(L"server").get(), Variant::missing(), Variant(7), Variant::missing()),
              DISP_E_TYPEMISMATCH);
    EXPECT_THAT(qualifiersOf(1), testing::IsEmpty()) << "a table of a data file has no owner";
}

TEST_F(Database, AnAliasLongerThanAFormulaCanReferToIsRefused)
{
    // Formulas name the table's fields through its alias; a far longer one broke the PDF export ("No more files.").
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ComPtr<IDatabaseTable> orders;
    ASSERT_EQ(tables()->get_Item(1, orders.put()), S_OK);
    // 255 is the first length past the limit, as the 254 below is accepted; 70000 is more than 16
    // bits can count. The name is read back after each refusal, to show that a refused alias
    // changes nothing.
    for (const std::size_t length : {std::size_t{255}, std::size_t{70000}}) {
        EXPECT_EQ(orders->put_Name(Bstr(std::wstring(length, L'a')).get()), automationErrorCode(31410)) << length;
        EXPECT_EQ(errorText(), L"Invalid Name.");
        EXPECT_EQ(nameOf(1), L"Orders");
    }
    const std::wstring longest(254, L'a');
    EXPECT_EQ(orders->put_Name(Bstr(longest).get()), S_OK);
    EXPECT_EQ(nameOf(1), longest);
}

TEST_F(Database, QualifiersAreTheEnginesWhereItHasThem)
{
    // Has to come first, as the next line already needs a server.
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE SCHEMA \"eu.sales\"; CREATE TABLE \"eu.sales\".orders(id INTEGER)");
    const Variant missing = Variant::missing();
    // For a table on a server the first argument is the table's name, not a file's path. The
    // driver, data source, database, user and password follow in places 5, 6, 8, 9 and 10; the
    // places between are left out.
    ASSERT_EQ(tables()->Add(Bstr(L"orders").get(), missing, missing, missing, Variant(L"ztdb_odbc.dll"),
                            Variant(PostgresFixture::dataSource()), missing, Variant(server.database()),
                            Variant(PostgresFixture::user()), Variant(PostgresFixture::password())),
              S_OK);
    EXPECT_THAT(qualifiersOf(1), testing::ElementsAre(L"eu.sales"))
        << "a schema whose name holds a \".\" is one qualifier";
}

TEST_F(Database, AnSqlExpressionThatWouldEndTheStatementNeverReachesTheServer)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE TABLE orders(id INTEGER); INSERT INTO orders VALUES (7);"
                           "CREATE TABLE secret(data TEXT); INSERT INTO secret VALUES ('kept')");
    const Variant missing = Variant::missing();
    ASSERT_EQ(tables()->Add(Bstr(L"orders").get(), missing, missing, missing, Variant(L"ztdb_odbc.dll"),
                            Variant(PostgresFixture::dataSource()), missing, Variant(server.database()),
                            Variant(PostgresFixture::user()), Variant(PostgresFixture::password())),
              S_OK);
    ComPtr<ISQLExpressionFieldDefinitions> expressions;
    ASSERT_EQ(automation.get_SQLExpressionFields(expressions.put()), S_OK);
    const auto details = report.detail().getProxyInterface<ISection>();
    // Shaped to stay well formed inside round brackets: (1); UPDATE secret SET data = 'x'; SELECT
    // (1). A text that merely broke the syntax would be turned down by the server anyway and would
    // prove nothing about the check made before it.
    const Bstr sneak(L"1); UPDATE secret SET data = 'x'; SELECT (1");

    // Placing an expression on the page checks it with the server, which is where the statement would have run.
    const auto place = [&](const wchar_t* name) {
        ComPtr<IFieldObject> field;
        return details->AddFieldObject(Variant(std::wstring(L"{%") + name + L'}'), 100, 50, field.put());
    };
    ComPtr<ISQLExpressionFieldDefinition> added;
    EXPECT_EQ(expressions->Add(Bstr(L"Sneak").get(), sneak.get(), added.put()), automationErrorCode(31492));
    // The test leaves open whether Add hands over a definition along with its error. If it does,
    // the expression is placed as well, so that the look at the secret table further down covers
    // that path too.
    if (added)
        EXPECT_EQ(place(L"Sneak"), S_OK);

    ComPtr<ISQLExpressionFieldDefinition> twice;
    ASSERT_EQ(expressions->Add(Bstr(L"Twice").get(), Bstr(L"\"orders\".\"id\" * 2").get(), twice.put()), S_OK);
    // Placed before its text is changed, so put_Text is tried on an expression that the page
    // already uses.
    ASSERT_EQ(place(L"Twice"), S_OK);
    EXPECT_EQ(twice->put_Text(sneak.get()), automationErrorCode(31492));
    Bstr text;
    ASSERT_EQ(twice->get_Text(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"\"orders\".\"id\" * 2") << "a refused text leaves the one that was there";
    // Asks the server itself, since the error codes alone would not show whether the UPDATE had
    // run.
    EXPECT_EQ(server.rows("SELECT data FROM secret"), TextRows{"kept"});

    // A semicolon in a literal or a quoted name is part of the expression, and a line comment ends before the query.
    EXPECT_EQ(twice->put_Text(Bstr(L"length('a;b') + \"orders\".\"id\" -- the ; is text").get()), S_OK);
    // The text ends in a line comment. Were the rest of the statement to follow on the same line,
    // it would be lost to that comment and the read would fail. For the row with id 7 the
    // expression gives 3 + 7 = 10.
    EXPECT_EQ(automation.ReadRecords(), S_OK);
}

TEST_F(Database, WithPromptingOffAParameterWithoutAValueIsNamed)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ComPtr<IParameterFieldDefinitions> parameters;
    ASSERT_EQ(automation.get_ParameterFields(parameters.put()), S_OK);
    ComPtr<IParameterFieldDefinition> region, unused;
    ASSERT_EQ(parameters->Add(Bstr(L"Region").get(), ztStringField, region.put()), S_OK);
    ASSERT_EQ(parameters->Add(Bstr(L"Unused").get(), ztStringField, unused.put()), S_OK);
    // Uses Region and not Unused, so the read lacks one value, and the error has to name that
    // parameter without the other.
    ASSERT_EQ(automation.put_RecordSelectionFormula(Bstr(L"{Orders.Customer} = {?Region}").get()), S_OK);
    ASSERT_EQ(automation.put_EnableParameterPrompting(VARIANT_FALSE), S_OK);

    EXPECT_EQ(automation.ReadRecords(), automationErrorCode(18050));
    using testing::HasSubstr, testing::Not;
    EXPECT_THAT(errorText(), testing::AllOf(HasSubstr(L"You must enter a value for this field."), HasSubstr(L"Region"),
                                            Not(HasSubstr(L"Unused"))));
    LONG count = 5;
    Variant rows;
    EXPECT_TRUE(FAILED(automation.GetNextRows(0, &count, rows.put()))) << "nor does a read that rows ask for";

    // The one thing changed since the refused read is this value, so the success that follows
    // shows that its absence was the cause.
    ASSERT_EQ(region->SetCurrentValue(Variant(L"Ann"), Variant()), S_OK);
    EXPECT_EQ(automation.ReadRecords(), S_OK) << toUtf8(errorText());
}

TEST_F(Database, UnboundFieldsTakeTheColumnsThatBearTheirNames)
{
    ASSERT_EQ(addTable(L"Lines"), S_OK);
    const auto details = report.detail().getProxyInterface<ISection>();
    ComPtr<IFieldObject> total, note;
    ASSERT_EQ(details->AddUnboundFieldObject(ztNumberField, 100, 50, total.put()), S_OK);
    // Made as a number although the column Note holds text. That mismatch is what the two ways of
    // matching below treat differently.
    ASSERT_EQ(details->AddUnboundFieldObject(ztNumberField, 100, 400, note.put()), S_OK);
    ASSERT_EQ(total->put_Name(Bstr(L"LineTotal").get()), S_OK);
    ASSERT_EQ(note->put_Name(Bstr(L"note").get()), S_OK);
    // Objects are numbered in the order they were added: 0 is total, 1 is note. The cast to a
    // reference throws if a field is not backed by a formula, which fails the test instead of
    // reading a wrong object.
    const auto textOf = [&](std::size_t index) {
        const RDReportObject& object = *report.detail().getObjectAt(index);
        return dynamic_cast<const RDFormulaFieldDefinition&>(*object.getFieldDefinition()).getText();
    };

    // A column's name without its blank names the field; with the types compared, a number takes no text.
    ASSERT_EQ(automation.AutoSetUnboundFieldSource(ztBMTNameAndValue, Variant()), S_OK);
    EXPECT_EQ(textOf(0), L"{Lines.Line Total}");
    // This is the formula text that the number field still has while it is not bound to a column.
    EXPECT_EQ(textOf(1), L"WhileReadingRecords; \n0.0");
    // Matching by name alone ignores both the type and the case, so note now takes the text column
    // Note, even though the call as a whole reports an error for its second argument.
    EXPECT_EQ(automation.AutoSetUnboundFieldSource(ztBMTName, Variant(L"yes")), E_INVALIDARG);
    EXPECT_EQ(textOf(1), L"{Lines.Note}") << "the report's own fields are bound before the argument is read";
}

TEST_F(Database, LinksJoinTablesOnTheirFieldsAndReplaceEachOther)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ASSERT_EQ(addTable(L"Customers"), S_OK);
    ComPtr<ITableLinks> links;
    ASSERT_EQ(database()->get_Links(links.put()), S_OK);
    ComPtr<IDatabaseTable> orders, customers;
    ASSERT_EQ(tables()->get_Item(1, orders.put()), S_OK);
    ASSERT_EQ(tables()->get_Item(2, customers.put()), S_OK);

    ComPtr<ITableLink> link;
    // Joins Orders.Customer, field 2, to Customers.Name, field 1.
    ASSERT_EQ(links->Add(orders.get(), customers.get(), Variant(2), Variant(1), ztJTLeftOuter, ztLTLookupProduct,
                         VARIANT_FALSE, 0, link.put()),
              S_OK);
    ZTLinkJoinType join{};
    ASSERT_EQ(link->get_JoinType(&join), S_OK);
    EXPECT_EQ(join, ztJTLeftOuter);
    // Starts at 0, so the -1 read below must have been written by the call.
    short index = 0;
    ASSERT_EQ(link->get_IndexUsed(&index), S_OK);
    EXPECT_EQ(index, -1);

    // A field past the table's end is refused, and the link that it would have replaced stays.
    ComPtr<ITableLink> refused;
    // Orders has three fields, so 9 is past its end. The count is then checked through the
    // interface and in the definition, as the two could differ if the refusal came halfway.
    EXPECT_EQ(links->Add(orders.get(), customers.get(), Variant(9), Variant(1), ztJTEqual, ztLTLookupProduct,
                         VARIANT_FALSE, 0, refused.put()),
              automationErrorCode(31828));
    LONG count = 0;
    ASSERT_EQ(links->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(report->getDatabaseDefinition()->getLinks().size(), 1u);

    ASSERT_EQ(links->Add(orders.get(), customers.get(), Variant(2), Variant(1), ztJTEqual, ztLTLookupProduct,
                         VARIANT_FALSE, 0, link.put()),
              S_OK);
    ASSERT_EQ(links->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "the new link replaced the old";
    // Reads the join type while the link still exists. The link object keeps what it reads here,
    // and the check after the deletion depends on that.
    ASSERT_EQ(link->get_JoinType(&join), S_OK);
    ComPtr<ITableLink> unread;
    // Left unread on purpose until its link is deleted, as the counterpart to link.
    ASSERT_EQ(links->get_Item(1, unread.put()), S_OK);
    EXPECT_EQ(links->Delete(2), DISP_E_BADINDEX);
    ASSERT_EQ(links->Delete(1), S_OK);
    EXPECT_TRUE(report->getDatabaseDefinition()->getLinks().empty());
    // What a link object read first, it keeps; one that read nothing has nothing to read now.
    ASSERT_EQ(link->get_JoinType(&join), S_OK);
    EXPECT_EQ(join, ztJTEqual);
    EXPECT_EQ(unread->get_JoinType(&join), automationErrorCode(16764));
}

TEST_F(Database, VerifiesAndConvertsNowOrBeforeTheNextRead)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    // Adding the table marked the document as modified. The mark is cleared so that the one found
    // below comes from Verify.
    report.document->setModified(false);
    ASSERT_EQ(database()->Verify(), S_OK);
    EXPECT_TRUE(report.document->isModified());

    report->options().verifyOnFirstRefresh = false;
    // VARIANT_FALSE puts the work off and leaves a request to verify in the options, which is why
    // the option is cleared first. VARIANT_TRUE converts at once, so an unknown driver fails in
    // the call itself.
    ASSERT_EQ(database()->ConvertDatabaseDriver(Bstr(L"ztdb_sqlite.dll").get(), VARIANT_FALSE), S_OK);
    EXPECT_TRUE(report->options().verifyOnFirstRefresh) << "to be verified before it next reads";
    EXPECT_TRUE(FAILED(database()->ConvertDatabaseDriver(Bstr(L"nodriver.dll").get(), VARIANT_TRUE)));

    Bstr location;
    ASSERT_EQ(database()->get_DictionaryLocation(location.put()), S_OK);
    EXPECT_EQ(database()->put_DictionaryLocation(nullptr), E_POINTER);
}

TEST_F(Database, FieldsAreThoseOfTheTableOrOfALinksSide)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ASSERT_EQ(addTable(L"Customers"), S_OK);
    ComPtr<IDatabaseTable> orders, customers;
    ASSERT_EQ(tables()->get_Item(1, orders.put()), S_OK);
    ASSERT_EQ(tables()->get_Item(2, customers.put()), S_OK);
    ComPtr<IDatabaseFieldDefinitions> fields;
    ASSERT_EQ(orders->get_Fields(fields.put()), S_OK);
    LONG count = 0;
    ASSERT_EQ(fields->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    ComPtr<IDatabaseFieldDefinition> field;
    EXPECT_EQ(fields->get_Item(4, field.put()), DISP_E_BADINDEX);
    EXPECT_EQ(fields->GetItemByName(Bstr(L"").get(), field.put()), S_OK);
    EXPECT_FALSE(field);
    EXPECT_EQ(fields->GetItemByName(Bstr(L"amount").get(), field.put()), automationErrorCode(31410))
        << "names are exact";
    // The same collection is asked before and after the proxies are back, so a failure to make an
    // object must not spoil it. They have to be installed again for the rest of the test, which
    // needs new objects for the links.
    uninstallAutomationProxies();
    EXPECT_EQ(fields->get_Item(1, field.put()), E_OUTOFMEMORY) << "no automation object can be made for the field";
    EXPECT_FALSE(field);
    installAutomationProxies();
    ASSERT_EQ(fields->get_Item(1, field.put()), S_OK);
    ASSERT_TRUE(field);

    ComPtr<ITableLinks> links;
    ASSERT_EQ(database()->get_Links(links.put()), S_OK);
    ComPtr<ITableLink> link;
    // Two elements counted from 0, holding the field numbers 2 and 3: Customer and Amount. The
    // other side names field 1 alone, so Customer is paired with Name and Amount is left without a
    // partner.
    const SAFEARRAYBOUND bound{2, 0};
    SafeArray pair(VT_I4, {&bound, 1});
    pair.data<LONG>()[0] = 2;
    pair.data<LONG>()[1] = 3;
    ASSERT_EQ(links->Add(orders.get(), customers.get(), std::move(pair).toVariant(), Variant(1), ztJTEqual,
                         ztLTLookupProduct, VARIANT_FALSE, 0, link.put()),
              S_OK);
    ComPtr<IDatabaseFieldDefinitions> joined;
    ASSERT_EQ(link->get_SourceFields(joined.put()), S_OK);
    ASSERT_EQ(joined->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "one pair: the shorter list decides";
}

/// The host's objects for a parameter's values: each a value, or a range from the first to the second.
ComPtr<IParameterValueInfos> parameterValues(std::wstring_view name, std::initializer_list<std::vector<Variant>> given)
{
    // Builds the objects from the inside out: values go into a list, the list and the parameter's
    // name into an info, and that into the collection returned. Each entry of given needs at least
    // one element, as bounds[0] is read unchecked.
    const auto values = makeComObject<CMParameterValues>();
    for (const std::vector<Variant>& bounds : given) {
        const auto value = makeComObject<CMParameterValue>();
        EXPECT_EQ(value->put_StartValue(bounds[0]), S_OK);
        if (bounds.size() > 1) {
            EXPECT_EQ(value->put_RangeValue(VARIANT_TRUE), S_OK);
            EXPECT_EQ(value->put_EndValue(bounds[1]), S_OK);
            EXPECT_EQ(value->put_rangeInfo(static_cast<ZTRangeInfo>(ztRangeIncludeLowerBound)), S_OK);
        }
        EXPECT_EQ(values->Add(value.get()), S_OK);
    }
    const auto info = makeComObject<CMParameterValueInfo>();
    EXPECT_EQ(info->put_parameterName(Bstr(name).get()), S_OK);
    EXPECT_EQ(info->putref_ParameterValues(values.get()), S_OK);
    const auto infos = makeComObject<CMParameterValueInfos>();
    EXPECT_EQ(infos->Add(info.get()), S_OK);
    return infos;
}

TEST_F(Database, StoredProceduresTakeTheValuesOfTheHostsParameterValueObjects)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE FUNCTION twice(n INTEGER) RETURNS TABLE(m INTEGER) AS 'SELECT n * 2' LANGUAGE SQL");
    // Takes the same ten arguments as Add for a table on a server, with the parameter values as
    // the eleventh.
    const auto addProcedure = [&](const VARIANT& values) {
        const Variant missing = Variant::missing();
        return tables()->AddStoredProcedure(Bstr(L"twice").get(), missing, missing, missing, Variant(L"ztdb_odbc.dll"),
                                            Variant(PostgresFixture::dataSource()), missing, Variant(server.database()),
                                            Variant(PostgresFixture::user()), Variant(PostgresFixture::password()),
                                            values);
    };
    const auto readTwice = [&] {
        FieldValueQuery query(*report->getDatabaseDefinition());
        const RDFieldDefinition& m = report.column(L"twice.m");
        std::vector<double> read;
        EXPECT_OK(query.addField(m));
        EXPECT_OK(query.open());
        // hasRow is looked at only after next has succeeded and set it. A failed read ends the
        // loop as the last row does, and shows up as a list that is too short.
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
            read.push_back(valueToNumber(m.getValueType(), query.getValue(0)) / numberScale);
        return read;
    };
    LONG count = -1;
    ScriptedUser user;

    // Refusals come before anything changes.
    EXPECT_EQ(addProcedure(Variant(parameterValues(L"size", {{Variant(21)}}).get())), automationErrorCode(31813))
        << "the procedure has no parameter of that name";
    EXPECT_EQ(addProcedure(Variant(parameterValues(L"n", {{Variant(L"many")}}).get())), automationErrorCode(31853))
        << "a value that is no number for a number";
    // A single value object where the collection of infos is expected: it is a valid COM object,
    // but lacks the interface asked for.
    EXPECT_EQ(addProcedure(Variant(static_cast<IDispatch*>(makeComObject<CMParameterValue>().get()))), E_NOINTERFACE);
    ASSERT_EQ(tables()->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);

    // The text "21" is accepted for a number because it can be converted, unlike "many" above. The
    // procedure doubles it, so the read gives 42.
    ASSERT_EQ(addProcedure(Variant(parameterValues(L"n", {{Variant(L"21")}}).get())), S_OK);
    EXPECT_EQ(nameOf(1), L"twice");
    EXPECT_EQ(readTwice(), std::vector<double>{42});
    // Values are remembered under the table's alias, so each further copy of the procedure is
    // looked up by its own name: twice, twice_1, twice_2.
    EXPECT_TRUE(report->getDatabaseDefinition()->findRememberedValues(L"twice"));

    EXPECT_THAT(user.prompts, testing::IsEmpty()) << "given values are not asked for";

    // Nothing, as no values: the report's EnableParameterPrompting decides whether they are asked for. The host's own
    // procedure comes under a second alias.
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt& prompt) {
        // The procedure has one parameter, n, so the prompt must ask for exactly one value;
        // otherwise the answer is a failure.
        if (prompt.values.size() != 1)
            return Status::notSupported;
        const double five = 5 * numberScale;
        prompt.values[0]->setDiscreteValue(&five);
        return Status::ok;
    });
    ASSERT_EQ(addProcedure(Variant(static_cast<IDispatch*>(nullptr))), S_OK);
    EXPECT_EQ(nameOf(2), L"twice_1");
    EXPECT_THAT(user.prompts, testing::ElementsAre("parameter values"));
    EXPECT_TRUE(report->getDatabaseDefinition()->findRememberedValues(L"twice_1"));

    ASSERT_EQ(automation.put_EnableParameterPrompting(VARIANT_FALSE), S_OK);
    ASSERT_EQ(addProcedure(Variant(static_cast<IDispatch*>(nullptr))), S_OK);
    EXPECT_EQ(nameOf(3), L"twice_2");
    EXPECT_EQ(user.prompts.size(), 1U) << "no prompt once the report forbids them";
    EXPECT_FALSE(report->getDatabaseDefinition()->findRememberedValues(L"twice_2"));
}

TEST_F(Database, ConnectionPropertiesKeepTheirSecrets)
{
    ASSERT_EQ(addTable(L"Orders"), S_OK);
    ComPtr<IDatabaseTable> orders;
    ASSERT_EQ(tables()->get_Item(1, orders.put()), S_OK);
    ComPtr<INameValuePairs> properties;
    ASSERT_EQ(orders->get_ConnectionProperties(properties.put()), S_OK);
    LONG before = 0;
    ASSERT_EQ(properties->get_Count(&before), S_OK);

    Variant found;
    EXPECT_EQ(properties->get_Item(Bstr(L"Timeout").get(), found.put()), DISP_E_BADINDEX);
    // Asking for Password adds the property if it is not there yet, which is why the count grows
    // by one, while an unknown name such as Timeout is refused.
    ASSERT_EQ(properties->get_Item(Bstr(L"Password").get(), found.put()), S_OK) << "a password is there to be set";
    ASSERT_EQ(found.type(), VT_DISPATCH);
    LONG after = 0;
    ASSERT_EQ(properties->get_Count(&after), S_OK);
    EXPECT_EQ(after, before + 1);

    ASSERT_EQ(properties->Add(Bstr(L"db password").get(), Variant(L"se;cret")), S_OK);
    // A name can be added once; a second Add is refused and does not replace the first value.
    EXPECT_EQ(properties->Add(Bstr(L"db password").get(), Variant(L"other")), E_INVALIDARG);
    ASSERT_EQ(properties->get_Item(Bstr(L"db password").get(), found.put()), S_OK);
    // found holds the property object and must stay unchanged until the Delete below, which takes
    // that object to say which property to remove.
    const auto secret = queryInterface<IConnectionProperty>(found.pdispVal);
    Variant value;
    EXPECT_TRUE(FAILED(secret->get_Value(value.put()))) << "a secret is not handed back";
    EXPECT_NE(value.type(), VT_BSTR);

    EXPECT_EQ(properties->Delete(Variant(1)), E_INVALIDARG) << "positions are not names";
    ASSERT_EQ(properties->Delete(found), S_OK);
    Variant names;
    ASSERT_EQ(properties->get_NameIDs(names.put()), S_OK);
    EXPECT_EQ(names.type(), VT_ARRAY | VT_BSTR);
    // One property was added and the same one deleted since after was read, so the number of names
    // must match it again.
    EXPECT_EQ(elementCount(names.parray), static_cast<std::size_t>(after));
}

} // namespace
} // namespace zentyr::test
