// What the tests of the export formats share: a report of orders by region over SQLite, its export through the print
// and export job to a file of one format, and an office suite that nobody here wrote to read the file back.
#pragma once

#include "export/job/PrintExportJob.h"
#include "export/options/DSExportOptions.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zentyr::test {

constexpr std::int32_t dataInterchange = 2, recordStyle = 3, richText = 4, wordForWindows = 14, reportDefinition = 34,
                       exactRichText = 35;

inline const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
    "INSERT INTO orders SELECT i, CASE i % 3 WHEN 0 THEN 'East' WHEN 1 THEN 'North' ELSE 'West' END, "
    "(i * 37) % 50 + 0.25 FROM n;";

/// Orders grouped by region, each region on a page of its own: a title, the details, the region's name and
/// subtotal in its footer, and the grand total.
struct RegionReport
{
    explicit RegionReport(const SqliteFixture& data, std::wstring title = L"Sales by region")
    {
        addSqliteTable(report.definition(), data, L"orders");
        RDSection& header = report.section(AreaPairKind::report, true);
        report.place(RDTextObject::createTextObject(header, title), header, {0, 0, 8000, 240});
        report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 1000, 220});
        report.placeField(report.detail(), report.column(L"orders.amount"), {1440, 0, 2880, 220});
        RDGroupAreaPair& region = report.addGroup(report.column(L"orders.region"));
        RDSection& footer = report.section(AreaPairKind::group, false, 0);
        report.placeField(footer, report.column(L"orders.region"), {0, 0, 1200, 220});
        report.placeField(footer, report.addSum(report.column(L"orders.amount"), &region), {1440, 0, 2880, 220});
        footer.getSectionOptions().newPageAfter = true;
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"orders.amount")),
                          {1440, 0, 2880, 220});
    }

    TestReport report;
};

/// Exports the report to `target` in the format of that type, with its options set by `set`; what the job gives.
inline HRESULT exportWith(RDReportDocument& document, std::int32_t formatType, const std::wstring& target,
                          const std::function<void(DSExportOptions&)>& set = {})
{
    constexpr std::int32_t toDisk = 1;
    DSExportOptions& options = PrintExportJob::of(document).ensureExportOptions();
    EXPECT_HRESULT_SUCCEEDED(options.putFormatType(formatType));
    EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(toDisk));
    options.diskFileName = target;
    if (set)
        set(options);
    VARIANT prompt;
    VariantInit(&prompt);
    prompt.vt = VT_BOOL;
    prompt.boolVal = VARIANT_FALSE;
    return PrintExportJob::of(document).exportReport(prompt, IID_IUnknown);
}

/// The file as the office suite converts it to `format` ("txt:Text (encoded):UTF8", "csv"), without a byte-order
/// mark; empty when it could not.
inline std::string officeConversion(const std::wstring& file, const std::wstring& extension, const std::wstring& format,
                                    const std::wstring& converted)
{
    const UnixScratch scratch(L"zentyr-exportformats");
    CopyFileW(file.c_str(), scratch.drivePath(L"report." + extension).c_str(), FALSE);
    const std::wstring out = scratch.hostPath(L"out");
    // A profile of this run's own, so that conversions side by side do not share one.
    runShell(L"soffice -env:UserInstallation=file://" + scratch.hostPath(L"profile") + L" --headless --convert-to '" +
                 format + L"' --outdir " + out + L" " + scratch.hostPath(L"report." + extension) + L" > /dev/null 2>&1",
             scratch.hostPath(L"done"));
    std::string text = fileText(scratch.drivePath(L"out\\report." + converted));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

/// The document's text as the office suite reads it, in UTF-8.
inline std::string officeText(const std::wstring& file, const std::wstring& extension)
{
    return officeConversion(file, extension, L"txt:Text (encoded):UTF8", L"txt");
}

} // namespace zentyr::test
