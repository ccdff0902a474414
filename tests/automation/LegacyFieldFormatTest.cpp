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

#include <utility>

namespace zentyr::test {
namespace {

/// The format of the one field object in the details of a version 4 report of orders, whose object format is the
/// customised one of the 80-byte edition, on a currency field.
RDFieldFormat convertedFormat()
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport old;
    old.database.tables.push_back({.module = "pdsodbc.dll",
                                   .location = "dbo.Orders",
                                   .alias = "Orders",
                                   .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    old.database.tables.back().fields.push_back({"Due", 7, 8});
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

/// What a user would set by hand on a field object, one property at a time: the flags, the choices, then the texts.
void customise(IFieldObject& field)
{
    using Flag = std::pair<HRESULT (STDMETHODCALLTYPE IFieldObject::*)(VARIANT_BOOL), VARIANT_BOOL>;
    for (const auto& [put, value] :
         {Flag{&IFieldObject::put_UseSystemDefaults, VARIANT_FALSE},
          Flag{&IFieldObject::put_SuppressIfDuplicated, VARIANT_TRUE},
          Flag{&IFieldObject::put_UseLeadingZero, VARIANT_FALSE}, Flag{&IFieldObject::put_SuppressIfZero, VARIANT_TRUE},
          Flag{&IFieldObject::put_UseOneSymbolPerPage, VARIANT_TRUE},
          Flag{&IFieldObject::put_ThousandsSeparators, VARIANT_TRUE}})
        ASSERT_EQ((field.*put)(value), S_OK);
    ASSERT_EQ(field.put_MaxNumberOfLines(4), S_OK);
    ASSERT_EQ(field.put_DecimalPlaces(3), S_OK);
    ASSERT_EQ(field.put_RoundingType(ztRoundToThousandth), S_OK);
    ASSERT_EQ(field.put_NegativeType(ztBracketedNegatives), S_OK);
    ASSERT_EQ(field.put_CurrencySymbolType(ztFloatingCurrencySymbol), S_OK);
    ASSERT_EQ(field.put_CurrencyPositionType(ztTrailingCurrencyOutsideNegative), S_OK);
    ASSERT_EQ(field.put_DateWindowsDefaultType(ztWindowsShort), S_OK);
    ASSERT_EQ(field.put_DateOrder(ztDayMonthYear), S_OK);
    ASSERT_EQ(field.put_YearType(ztLongYear), S_OK);
    ASSERT_EQ(field.put_MonthType(ztLongMonth), S_OK);
    ASSERT_EQ(field.put_DayType(ztNumericDay), S_OK);
    ASSERT_EQ(field.put_BooleanOutputType(ztYOrN), S_OK);
    using Text = std::pair<HRESULT (STDMETHODCALLTYPE IFieldObject::*)(BSTR), const wchar_t*>;
    for (const auto& [put, value] :
         {Text{&IFieldObject::put_ThousandSymbol, L" "}, Text{&IFieldObject::put_DecimalSymbol, L","},
          Text{&IFieldObject::put_CurrencySymbol, L"EUR"}, Text{&IFieldObject::put_DateFirstSeparator, L"."},
          Text{&IFieldObject::put_DateSecondSeparator, L"/"}})
        ASSERT_EQ((field.*put)(Bstr(value).get()), S_OK);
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
    // The object format holds no time options: the converted field keeps those of a new field of its type, the
    // field formats' own. The host's Windows date type above started its dates and times again from the regional
    // settings, so the host's times are the locale's.
    RDFieldObject& fresh =
        report.placeField(report.detail(), report.addFormula(L"Fresh", L"CCur(1)"), {0, 600, 1440, 820});
    const RDFieldFormat own;
    RDFieldFormat regional;
    getDefaultFieldFormats().initialiseFieldFormat(regional, ValueType::time);
    const std::pair<const RDFieldFormat*, const RDFieldFormat*> sameTimes[] = {
        {&converted, fresh.getFieldFormatOptions()}, {&converted, &own}, {&byHost, &regional}};
    for (const auto& [one, other] : sameTimes) {
        EXPECT_FALSE(one->time().isChangedByOther(other->time())) << (one == &byHost ? "host" : "converted");
        EXPECT_FALSE(other->time().isChangedByOther(one->time())) << (one == &byHost ? "host" : "converted");
    }
}

} // namespace
} // namespace zentyr::test
