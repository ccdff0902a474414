#include "tests/stress/QueryFileSeeds.h"

#include "database/engine/QueryEngineHolder.h"
#include "database/legacy/LegacyDatabaseModel.h"
#include "database/legacy/LegacyDatabaseSection.h"
#include "database/legacy/LegacyQueryConversion.h"
#include "interfaces/QueryEngine.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/TLVFileKinds.h"
#include "support/system/Utf8.h"
#include "tests/harness/LegacyDatabaseRecords.h"
#include "tests/harness/QueryFileRecords.h"
#include "tests/stress/ReportImage.h"

#include <cstring>

namespace zentyr::stress {

namespace {

test::QueryFileRecords querySeed()
{
    test::QueryFileRecords file;
    file.header(1, 1, 0x42, 1);
    file.text(0x501E, "note").text(0x501F, "").text(0x5029, "").text(0x502A, "");
    file.table({.id = 1, .module = "PDSODBC.DLL", .alias = "O", .name = "Orders", .fields = 3, .indexes = 1});
    file.logon("ODBC - Sales", "Sales", "SalesDb", "ann");
    file.field(101, 4, 4, "Id").field(102, 4, 4, "Customer").field(103, 7, 8, "Amount", 11, "Order total");
    file.index(201, {101});
    file.table({.id = 2, .module = "PDSSQL.DLL", .name = "Customers", .fields = 2, .indexes = 1, .extras = 1});
    file.field(111, 4, 4, "Id").field(112, 11, 20, "Name");
    file.index(211, {111});
    file.extra(77, 5, -3);
    file.record(0x5003, test::Bytes().zeros(8).word(1).word(0));
    for (const std::uint16_t tag : {0x500C, 0x5007, 0x5009, 0x500A, 0x500B, 0x5008})
        file.text(tag, "x");
    file.field(121, 4, 4, "Dropped");

    file.queryBlock(2, 1);
    file.group(10, 1, 1).fieldItem(1, 101, "Id");
    file.group(11, 2, 0).count(0x4026, 1).record(0x7777);
    file.link(5, 1, 2, {102}, {211}, 3);
    file.count(0x4021, 1).record(0x7777).record(0x7778);

    file.selectBlock({.groups = 2, .links = 1, .sorts = 2, .conditions = 2, .droppedExpressions = 1, .option = 6});
    file.group(20, 1, 4).fieldItem(3, 103, "Total", 1).expressionItem(1, "Twice", "Amount * 2");
    file.count(0x4028, 1).record(0x7777);
    file.record(0x5027, test::Bytes().zeros(4)).text(0x5029, "").text(0x501E, "").text(0x502A, "");
    file.expressionItem(1, "Thrice", "Amount * 3");
    file.group(21, 2, 2).fieldItem(4, 112, "Name", 5, 1);
    file.record(0x5040, test::Bytes().word(0).word(1).word(2).word(3)).text(0x5029, "");
    file.link(1, 1, 2, {102}, {211}, 5);
    file.sort(7, 4, 1).sort(2, 3, 0);
    file.condition(9, 3, 4, {"100", "{?Least}"}).condition(3, 1, 0, {"East", "West"});
    file.expressionItem(1, "dropped", "x");
    file.record(0x5033).record(0x5035).record(0x5034);
    file.text(0x5041, "Total\nName");
    file.count(0x401E, 1).record(0x7777).record(0x7778);
    file.columnList(2).column(2, 9, "Total").column(11, 40, "Name");
    file.parameter(11, "Region", "Which region?", std::span(reinterpret_cast<const std::uint8_t*>("West"), 5));
    const double amount = 12345;
    std::uint8_t amountBytes[sizeof amount];
    std::memcpy(amountBytes, &amount, sizeof amount);
    file.parameter(7, "Least", "At least", amountBytes, true);
    return file;
}

} // namespace

bool makeQueryFileSeed(const std::wstring& path)
{
    return writeWholeFile(path, querySeed().bytes());
}

bool makeReferredSectionSeed(const std::wstring& path)
{
    // Pieces of 200 bytes, so that damage meets a copy of several records.
    const test::legacyDatabase::ReferredSection section{
        .path = toUtf8(path + L".missing.qry"), .copy = querySeed().bytes(), .pieceSize = 200};
    return writeWholeFile(path, section.records().bytes());
}

bool readsReferredSection(const std::wstring& path)
{
    std::unique_ptr<CSTLVFile> file;
    if (failed(createTLVFile(path, OpenFlags::read | OpenFlags::shareDenyWrite, file)))
        return false;
    LegacyDatabaseModel model;
    if (failed(readLegacyDatabaseSection(*file, model)))
        return false;
    return !model.isQueryFile || model.extractedPath().empty() || readsQueryFile(model.extractedPath());
}

bool readsQueryFile(const std::wstring& path)
{
    LegacyQueryReader reader;
    if (failed(reader.open(path)) || !reader.read())
        return false;
    ComPtr<IQueryEngine> engine;
    ComPtr<IQEDefinitions> definitions;
    ComPtr<IQEDefinitionObject> definition;
    bool hasParameters = false;
    return succeeded(QueryEngineHolder::getInstance().getQueryEngine(engine)) &&
           SUCCEEDED(engine->QueryInterface(__uuidof(IQEDefinitions), definitions.putVoid())) &&
           SUCCEEDED(definitions->create(QEDefinitionKind::queryDefinition, definition.put())) &&
           SUCCEEDED(reader.convertToQueryDefinition(*definitions, *definition, true, hasParameters));
}

} // namespace zentyr::stress
