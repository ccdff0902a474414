// Formula variables and running totals where pages break, read back from the page records over SQLite: a page
// formatted on its own shows what it shows when the pages before it were formatted first.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "tests/pages/formatted/PageReading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zentyr {
namespace {

using namespace test;

std::vector<double> numbersIn(const std::vector<std::wstring>& lines)
{
    std::vector<double> numbers;
    for (std::wstring line : lines) {
        std::erase(line, L',');
        numbers.push_back(std::stod(line));
    }
    return numbers;
}

/// Each record prints as two detail sections: the first counts the records in a variable while printing and shows
/// the count, the second shows the variable again and the running total of the ids. With 2500 twips a record and
/// a 500-twip report header the pages break between the two sections of a record.
struct CountedReport : PagedReport
{
    CountedReport() : PagedReport(11)
    {
        reportHeader().setHeight(500);
        report.detail().setHeight(1000);
        RDSection& second = report->insertSection(report.detail().createSibling(1));
        second.setHeight(1500);
        report.placeField(report.detail(),
                          report.addFormula(L"Count", L"WhilePrintingRecords; Global NumberVar n := n + 1"),
                          {100, 100, 1500, 400});
        report.placeField(second, report.addFormula(L"Again", L"WhilePrintingRecords; Global NumberVar n; n"),
                          {100, 100, 1500, 400});
        RDRunningTotalFieldDefinition* total = nullptr;
        EXPECT_OK(report.fields().addRunningTotalField(L"Ids", {.field = &report.column(L"orders.id")}, nullptr,
                                                       nullptr, total));
        report.placeField(second, *total, {2000, 100, 3500, 400});
        runThroughDocument();
    }
};

TEST(PageVariables, APageThatStartsInsideARecordShowsTheVariablesAndTotalsOfThatRecord)
{
    CountedReport paged;
    const std::uint32_t pages = paged.countPages();
    ASSERT_GE(pages, 3u);
    std::map<std::uint32_t, std::vector<std::wstring>> inSequence;
    std::vector<std::wstring> all;
    for (std::uint32_t number = 1; number <= pages; ++number) {
        inSequence[number] = fieldLinesOf(paged, number, number);
        all.insert(all.end(), inSequence[number].begin(), inSequence[number].end());
    }
    // Count, Again and Ids for each record: the id, the id, and 1 + ... + id.
    std::vector<double> expected;
    const std::vector<double> ids = paged.data.numbers("SELECT id FROM orders ORDER BY id");
    const std::vector<double> sums = paged.data.numbers("SELECT (SELECT SUM(b.id) FROM orders b WHERE b.id <= a.id) "
                                                        "FROM orders a ORDER BY a.id");
    for (std::size_t index = 0; index < ids.size(); ++index)
        expected.insert(expected.end(), {ids[index], ids[index], sums[index]});
    EXPECT_EQ(numbersIn(all), expected);

    // Each page formatted alone, after a fresh count, is the page of the run above.
    for (std::uint32_t number = pages; number >= 2; --number) {
        paged.restart();
        EXPECT_EQ(fieldLinesOf(paged, number, number), inSequence[number]) << "page " << number;
    }
}

TEST(PageVariables, WhatThePageHeaderAndFooterComputeWhilePrintingGoesOnToTheNextPage)
{
    PagedReport paged(25);
    paged.pageHeader().setHeight(500);
    paged.report.placeField(
        paged.pageHeader(),
        paged.report.addFormula(L"Heads", L"WhilePrintingRecords; Global NumberVar heads := heads + 1"),
        {0, 0, 2000, 400});
    paged.pageFooter().setHeight(500);
    paged.report.placeField(
        paged.pageFooter(),
        paged.report.addFormula(L"Sheets", L"WhilePrintingRecords; Global NumberVar sheets := sheets + 1"),
        {0, 0, 2000, 400});
    // The details count too, and a detail begun at the foot of a page and moved on is counted once.
    paged.report.placeField(paged.report.detail(),
                            paged.report.addFormula(L"Count", L"WhilePrintingRecords; Global NumberVar n := n + 1"),
                            {100, 100, 1500, 400});
    paged.runThroughDocument();
    ASSERT_EQ(paged.countPages(), 3u);
    for (const bool alone : {false, true}) {
        std::vector<double> counts;
        for (std::uint32_t number = 1; number <= 3; ++number) {
            if (alone)
                paged.restart();
            std::vector<double> values = numbersIn(fieldLinesOf(paged, number, number));
            ASSERT_GE(values.size(), 2u);
            EXPECT_EQ(values.front(), double(number)) << "header of page " << number << (alone ? " alone" : "");
            EXPECT_EQ(values.back(), double(number)) << "footer of page " << number << (alone ? " alone" : "");
            counts.insert(counts.end(), values.begin() + 1, values.end() - 1);
        }
        if (!alone)
            EXPECT_EQ(counts, paged.data.numbers("SELECT id FROM orders ORDER BY id"));
    }
}

/// Whatever a page shows that depends on the pages before it (a count kept while printing, a running total, a
/// group's name and subtotal, Page N of M in the footer) is the same when the page is asked for alone.
TEST(PageVariables, EveryPageOfAGroupedReportAskedForAloneIsThePageOfTheRunInOrder)
{
    PagedReport paged(29, 4);
    TestReport& report = paged.report;
    RDGroupAreaPair& region = paged.groupByRegion();
    paged.groupHeader().setHeight(700);
    paged.groupFooter().setHeight(500);
    paged.pageFooter().setHeight(500);
    report.placeField(paged.groupHeader(), report.fields().getGroupNameField(GroupNameKind::reportGroup, 0),
                      {0, 100, 2000, 400});
    report.placeField(report.detail(),
                      report.addFormula(L"Count", L"WhilePrintingRecords; Global NumberVar n := n + 1"),
                      {100, 100, 1500, 400});
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(report.fields().addRunningTotalField(L"Amounts", {.field = &report.column(L"orders.amount")}, nullptr,
                                                   nullptr, total));
    report.placeField(report.detail(), *total, {2000, 100, 3500, 400});
    report.placeField(paged.groupFooter(), report.addSum(report.column(L"orders.amount"), &region),
                      {2000, 100, 3500, 400});
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
    report.placeField(paged.pageFooter(), *pageNofM, {0, 0, 4000, 400});
    paged.runThroughDocument();

    const std::uint32_t pages = paged.countPages();
    ASSERT_GE(pages, 4u);
    std::vector<std::vector<std::wstring>> inSequence(pages + 1);
    for (std::uint32_t number = 1; number <= pages; ++number)
        inSequence[number] = fieldLinesOf(paged, number, number);
    EXPECT_EQ(inSequence[pages].back(), L"Page " + std::to_wstring(pages) + L" of " + std::to_wstring(pages));
    for (std::uint32_t number = pages; number >= 2; --number) {
        paged.restart();
        EXPECT_EQ(fieldLinesOf(paged, number, number), inSequence[number]) << "page " << number;
    }
}

TEST(PageVariables, TheGroupNumberIsTheGroupsInItsHeaderDetailsAndFooterOnEveryPage)
{
    PagedReport paged(25, 4);
    paged.groupByRegion();
    RDSpecialVarFieldDefinition* number = nullptr;
    ASSERT_OK(paged.report.fields().getSpecialVarField(SpecialVarType::groupNumber, number));
    RDFormulaFieldDefinition& formula = paged.report.addFormula(L"Numbered", L"GroupNumber * 10");
    for (RDSection* section : {&paged.groupHeader(), &paged.report.detail(), &paged.groupFooter()}) {
        section->setHeight(700);
        paged.report.placeField(*section, *number, {0, 0, 1500, 400});
        paged.report.placeField(*section, formula, {2000, 0, 3500, 400});
    }
    paged.runThroughDocument();
    // The regions of SQL, one row for each section in the order printed: the header, the details, the footer.
    const std::vector<double> regions = paged.data.numbers(
        "SELECT region + 1 FROM (SELECT region, 0 AS part, 0 AS id FROM orders GROUP BY region UNION ALL "
        "SELECT region, 1, id FROM orders UNION ALL SELECT region, 2, 0 FROM orders GROUP BY region) "
        "ORDER BY region, part, id");
    std::vector<double> expected;
    for (const double region : regions)
        expected.insert(expected.end(), {region, region * 10});
    const std::uint32_t pages = paged.countPages();
    ASSERT_GE(pages, 3u);
    EXPECT_EQ(numbersIn(fieldLinesOf(paged, 1, pages)), expected);
    // A page that starts inside a group, formatted alone, shows that group's number too.
    std::vector<double> alone;
    for (std::uint32_t page = 1; page <= pages; ++page) {
        paged.restart();
        const std::vector<double> shown = numbersIn(fieldLinesOf(paged, page, page));
        alone.insert(alone.end(), shown.begin(), shown.end());
    }
    EXPECT_EQ(alone, expected);
}

} // namespace
} // namespace zentyr
