// A field object of a report of version 4 keeps the field format that its object format gives: the one that a host
// sets through a field object's properties.

#include "automation/objects/RDFieldObjectProxy.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "document/legacy/LegacyReportFiles.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The format of the one field object in the details of a version 4 report of orders, whose object format is the
/// customised one of the 80-byte edition, on a date field.
RDFieldFormat convertedFormat()
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport old;
    legacyDatabase::connection(old.database, 0, "pdsodbc.dll", "ODBC - Sales", "Sales");
    old.database.add(0x2020, legacyDatabase::Table{.alias = "Orders", .location = "dbo.Orders"}.record());
    old.database.add(0x2022, legacyDatabase::field(7, 8, "Due"));
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, pageFooter, summary})
        old.sections.push_back({.kind = kind});
    old.sectionCount = 5;
    old.sections[2].lines = {
        line({}, {{.reference = databaseField("Orders.Due"), .formatRecord = customisedObjectFormat()}})};
    TempFolder folder;
    const std::wstring path = folder.file(L"old.rpt");
    writeFileBytes(path, old.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    EXPECT_OK(loadLegacyReportFile(*document, path, false));
    const RDSection& details = *document->getReportDefinition()->getDetailArea()->getArea(true)->getSection(0);
    EXPECT_EQ(details.getObjectCount(), 1u);
    return details.getObjectCount() == 1 ? *details.getObjectAt(0)->getFieldFormatOptions() : RDFieldFormat();
}

/// What a user would set by hand on a field object, one property at a time.
void customise(IFieldObject& field)
{
    ASSERT_EQ(field.put_UseSystemDefaults(VARIANT_FALSE), S_OK);
    ASSERT_EQ(field.put_SuppressIfDuplicated(VARIANT_TRUE), S_OK);
    ASSERT_EQ(field.put_MaxNumberOfLines(4), S_OK);
    ASSERT_EQ(field.put_DecimalPlaces(3), S_OK);
    ASSERT_EQ(field.put_RoundingType(ztRoundToThousandth), S_OK);
    ASSERT_EQ(field.put_NegativeType(ztBracketedNegatives), S_OK);
    ASSERT_EQ(field.put_UseLeadingZero(VARIANT_FALSE), S_OK);
    ASSERT_EQ(field.put_SuppressIfZero(VARIANT_TRUE), S_OK);
    ASSERT_EQ(field.put_CurrencySymbolType(ztFloatingCurrencySymbol), S_OK);
    ASSERT_EQ(field.put_UseOneSymbolPerPage(VARIANT_TRUE), S_OK);
    ASSERT_EQ(field.put_CurrencyPositionType(ztTrailingCurrencyOutsideNegative), S_OK);
    ASSERT_EQ(field.put_ThousandsSeparators(VARIANT_TRUE), S_OK);
    ASSERT_EQ(field.put_ThousandSymbol(Bstr(L" ").get()), S_OK);
    ASSERT_EQ(field.put_DecimalSymbol(Bstr(L",").get()), S_OK);
    ASSERT_EQ(field.put_CurrencySymbol(Bstr(L"EUR").get()), S_OK);
    ASSERT_EQ(field.put_DateWindowsDefaultType(ztWindowsShort), S_OK);
    ASSERT_EQ(field.put_DateOrder(ztDayMonthYear), S_OK);
    ASSERT_EQ(field.put_YearType(ztLongYear), S_OK);
    ASSERT_EQ(field.put_MonthType(ztLongMonth), S_OK);
    ASSERT_EQ(field.put_DayType(ztNumericDay), S_OK);
    ASSERT_EQ(field.put_DateFirstSeparator(Bstr(L".").get()), S_OK);
    ASSERT_EQ(field.put_DateSecondSeparator(Bstr(L"/").get()), S_OK);
    ASSERT_EQ(field.put_BooleanOutputType(ztYOrN), S_OK);
}

TEST(LegacyFieldFormat, AnObjectFormatGivesTheFormatThatAHostSetsByHand)
{
    InstalledProxies proxies;
    TestReport report;
    CMReport::attachTo(*report.document);
    // A host's numeric properties set a currency field's currency options, and a number field's number options; the
    // object format gives both.
    RDFieldObject& currency = report.placeField(report.detail(), report.addFormula(L"Price", L"CCur(12)"));
    RDFieldObject& number = report.placeField(report.detail(), report.column(L"Orders.Amount"), {0, 300, 1440, 520});
    for (RDFieldObject* object : {&currency, &number})
        ASSERT_NO_FATAL_FAILURE(customise(*object->getProxyInterface<IFieldObject>()));
    RDFieldFormat byHost = *currency.getFieldFormatOptions();
    byHost.number() = number.getFieldFormatOptions()->number();
    // A string's word wrap has no property of its own: a host turns it off only through the format's defaults.
    byHost.string().wordWrap = WordWrap::off;

    const RDFieldFormat converted = convertedFormat();
    using Kind = FieldFormatKind;
    for (const Kind each :
         {Kind::common, Kind::number, Kind::currency, Kind::boolean, Kind::date, Kind::dateTime, Kind::string}) {
        EXPECT_FALSE(byHost.kind(each).isChangedByOther(converted.kind(each))) << static_cast<int>(each);
        EXPECT_FALSE(converted.kind(each).isChangedByOther(byHost.kind(each))) << static_cast<int>(each);
    }
    // The object format holds no time options: they stay the field formats' defaults, where a new report's field
    // takes the locale's.
    RDFieldFormat defaults;
    getDefaultFieldFormats().applyToFieldFormat(defaults, ValueType::currency);
    EXPECT_FALSE(converted.time().isChangedByOther(defaults.time()));
    EXPECT_FALSE(defaults.time().isChangedByOther(converted.time()));
}

} // namespace
} // namespace zentyr::test
