/*
 * Builds a report with many kinds of fields and objects, saves it, opens it again and compares the
 * two, first by a readable outline and then by their definition records. The tables come first,
 * because the database fields are looked up by table and column name; `fill` and
 * `fillFromDatabase` then add to the same definition. The reopened report is also held against a
 * report file kept among the fixtures, which catches a change of the format that writing and
 * reading would make alike.
 */
#include "database/DBDatabaseDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "formats/ConditionFormulaTypes.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/DefinitionRecords.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

constexpr FormulaSyntax script = FormulaSyntax::zentyrScript;

/// Two linked tables of a data file beside the report, which names it by a relative path.
void addTables(TestReport& report, const std::wstring& reportPath)
{
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    report->setFieldDatabase(nullptr);
    // Given before the connection is opened, since `sales.db` is named without a folder and has to
    // be found beside the report.
    database.setReportFolder(reportPath);
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, L"sales.db");
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(text, connection));
    ASSERT_OK(connection.openConnection({.definition = &database}));
    QEObjectRef customers;
    QEObjectRef orders;
    ASSERT_OK(connection.findTable(L"customers", customers));
    ASSERT_OK(connection.findTable(L"orders", orders));
    ASSERT_OK(database.addTable(customers));
    ASSERT_OK(database.addTable(orders));
    // Joins each order to its customer: `customers.id` to `orders.customer`.
    ASSERT_OK(database.createLink(*customers->findField(L"id"), *orders->findField(L"customer")));
}

/// Database fields, an SQL expression, a heading and a conditional format.
void fillFromDatabase(TestReport& report)
{
    RDFieldManager& fields = report.fields();
    RDSection& detail = report.detail();
    RDFieldDefinition& amount = report.column(L"orders.amount");
    RDSQLExpressionFieldDefinition& doubled = fields.addSQLExpressionField(L"Doubled");
    ASSERT_OK(doubled.setExpressionText(L"\"orders\".\"amount\" * 2"));
    // Each field is 1200 wide, so the lefts 1700, 3000 and 4300 leave gaps of 100 between them.
    // The default formats are chosen by value type, which is why they are applied per field.
    const auto place = [&](RDFieldDefinition& field, std::int32_t left) -> RDFieldObject& {
        RDFieldObject& object = report.placeField(detail, field, {left, 0, left + 1200, 220});
        getDefaultFieldFormats().applyToFieldFormat(*object.getFieldFormatOptions(), field.getValueType());
        return object;
    };
    RDFieldObject& amountObject = place(amount, 1700);
    place(report.column(L"customers.name"), 3000);
    place(doubled, 4300);

    RDSection& pageHeader = report.section(AreaPairKind::page);
    // The heading is tied to the amount object by that object's name, so the object has to be
    // placed first, and it takes the same left and right, 1700 and 2900.
    report.place(RDFieldHeadingObject::createFieldHeading(amountObject.getName(), pageHeader, L"Amount"), pageHeader,
                 {1700, 0, 2900, 220});
    constexpr ConditionFormulaType suppressIfZero{105};
    setConditionFormulaByType(amountObject.getFieldFormatOptions()->number(), suppressIfZero, L"{orders.amount} > 100",
                              script, fields);
}

/// Every kind of field and object, and a value of every type.
void fill(TestReport& report)
{
    RDFieldManager& fields = report.fields();
    // The function and the parameter come before the formula `Amount`, whose text uses both.
    report->setCustomFunctionText(fields.addCustomFunction(L"Twice"), L"Function (NumberVar n) n * 2", script);
    RDPromptingVarFieldDefinition* rate = nullptr;
    ASSERT_OK(fields.addPromptingVarField(L"Rate", {.valueType = ValueType::number, .allowsNull = false}, rate));

    RDFieldDefinition& amount = report.addFormula(L"Amount", L"WhileReadingRecords; Twice({?Rate})");
    // The group's field is itself a formula that yields a constant, so grouping needs no database
    // column.
    RDGroupAreaPair& group = report.addGroup(report.addFormula(L"Region", L"WhileReadingRecords; 'North'"));
    report->setRecordSortField(0, std::make_unique<RDSortField>(&amount));
    report->setFormulaText(*report->getRecordSelection(), L"{@Amount} > 1", script);

    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    RDRunningTotalFieldDefinition* runningTotal = nullptr;
    ASSERT_OK(fields.getSpecialVarField(SpecialVarType::pageNumber, pageNumber));
    ASSERT_OK(fields.addRunningTotalField(L"SoFar", {.field = &amount}, nullptr, nullptr, runningTotal));

    RDSection& detail = report.detail();
    RDSection& groupFooter = report.section(AreaPairKind::group, false);
    // The number in the name is the count of objects already in the details, taken before the new
    // one is placed. Each pass adds one, so the names run on without a clash: Value0, Value1 and
    // so on to Value4.
    for (const wchar_t* text : {L"$1", L"true", L"Date(2005, 1, 2)", L"Time(1, 2, 3)", L"CurrentDateTime"})
        report.placeField(detail, report.addFormula(L"Value" + std::to_wstring(detail.objects().size()), text));
    report.placeField(detail, *rate);
    report.placeField(detail, *runningTotal);
    report.placeField(report.section(AreaPairKind::page, false), *pageNumber);
    report.placeField(groupFooter, fields.getGroupNameField({}, 0));

    RDFieldFormat& format = *report.placeField(groupFooter, report.addSum(amount, &group)).getFieldFormatOptions();
    // Runs while the report holds field objects only: the loop dereferences each object's field
    // and format without a check. The text, line and box objects are therefore added further down.
    for (RDReportObject* object : report->collectAllObjects())
        getDefaultFieldFormats().applyToFieldFormat(*object->getFieldFormatOptions(),
                                                    object->getFieldDefinition()->getValueType());
    // Set after the loop, so that the defaults applied there do not replace these two settings of
    // the sum's format.
    format.common().useSystemDefaults = false;
    format.number().currencySymbolType = CurrencySymbolType::fixed;

    RDSection& header = report.section(AreaPairKind::report);
    report.place(RDTextObject::createTextObject(header, L"Ums\u00e4tze"), header);
    report.placeLine(header);
    // The box begins in the report header and ends in the group footer, so its end section has to
    // be found again on reading as well as its own.
    const DrawingLayout layout{.section = &header, .start = {0, 0}, .endSection = &groupFooter, .end = {800, 150}};
    header.addObject(std::make_unique<RDBoxObject>(layout, true, 0x5678, false));
}

/// Names, places and formulas, as a reader of the report would list them.
std::wstring outline(const RDReportDefinition& report)
{
    // The selection formula, then a line for each object: section, right edge and, for a field,
    // its name and value type as a number. The amount field placed at 1700 gives `D 2900` and then
    // its name and type. Objects without a field, such as the line and the box, stop after the
    // edge.
    std::wstring text = report.getRecordSelection()->getText();
    for (const RDReportObject* object : report.collectAllObjects()) {
        text += L'\n' + object->getSection()->getShortName() + L' ' + std::to_wstring(object->getRect().right);
        if (const RDFieldDefinition* field = object->getFieldDefinition())
            text += L' ' + field->getName() + L' ' + std::to_wstring(static_cast<int>(field->getValueType()));
    }
    return text;
}

/// From a copy, so that writing its records has a storage for its tables.
RefPtr<RDReportDocument> open(const std::wstring& path)
{
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    // ASSERT_OK cannot be used in a function that returns a value. The exception ends the test
    // here, before a document that did not open is compared.
    if (failed(document->openDocument(path, OpenMode::sharedRead, OpenFrom::temporaryCopy)))
        throw std::runtime_error("The report does not open.");
    return document;
}

TEST(WholeReport, ComesBackFromItsFileUnchangedAndEqualsTheOneSavedEarlier)
{
    GuardPages guard;
    const SqliteFixture data(R"(
        CREATE TABLE customers(id INTEGER, name VARCHAR(30));
        CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2));)",
                             L"sales.db");
    // Declared after `data`, so the report is destroyed before the database file it is connected
    // to.
    TestReport report;
    addTables(report, data.folder().file(L"first.rpt"));
    fill(report);
    fillFromDatabase(report);
    const std::wstring path = data.folder().file(L"first.rpt");
    ASSERT_OK(report.document->saveDocument(path));
    // The variable holds the path to copy the saved report to; a file already there is
    // overwritten.
    if (const wchar_t* copy = _wgetenv(L"ZENTYR_KEEP_REPORT"))
        CopyFileW(path.c_str(), copy, FALSE);

    const auto reopened = open(path);
    EXPECT_EQ(outline(*reopened->getReportDefinition()), outline(report.definition()));
    // Goes further than the outline, which leaves out formats, links and the texts of formulas
    // other than the record selection.
    EXPECT_EQ(definitionRecordsOf(*reopened), definitionRecordsOf(*report.document));

    // Only a deliberate change of the format is a reason to save the fixture anew, with ZENTYR_KEEP_REPORT.
    EXPECT_EQ(definitionRecordsOf(*open(fixturePath(L"reports/every_kind.rpt"))), definitionRecordsOf(*reopened));
}

} // namespace
} // namespace zentyr::test
