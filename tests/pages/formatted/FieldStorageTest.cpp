// The field objects of a record take the memory and the texts that the fields of finished pages gave back: what a
// page shows must not depend on what those held before.
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/formatted/PFSpareStorage.h"
#include "tests/pages/formatted/PageReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr {
namespace {

using namespace test;

std::vector<std::byte> pagesBytes(PagedReport& paged, std::uint32_t count)
{
    std::vector<std::byte> bytes;
    for (std::uint32_t number = 1; number <= count; ++number) {
        const std::vector<std::byte> page = pageBytes(paged, number);
        bytes.insert(bytes.end(), page.begin(), page.end());
    }
    return bytes;
}

// Negative and positive numbers, long and short texts and an empty one take turns, so that each field's text is
// one that held another kind of value before.
TEST(FieldStorage, PagesMadeWithTheTextsOfEarlierPagesAreTheSameAsWithNewOnes)
{
    PagedReport paged(25);
    TestReport& report = paged.report;
    report.placeField(
        report.detail(),
        report.addFormula(L"Signed", L"if {orders.id} mod 3 = 0 then -{orders.amount} else {orders.amount}"),
        {100, 100, 1500, 400});
    report.placeField(report.detail(),
                      report.addFormula(L"Words", L"if {orders.id} mod 2 = 0 then {orders.note} + ' and more words' "
                                                  L"else if {orders.id} mod 5 = 0 then '' else 'x'"),
                      {1600, 100, 5000, 400});
    // Every fourth shows no value: its zero is suppressed.
    RDFieldObject& some = report.placeField(
        report.detail(), report.addFormula(L"Some", L"if {orders.id} mod 4 = 0 then 0 else {orders.id}"),
        {5100, 100, 6000, 400});
    some.getFieldFormatOptions()->number().suppressIfZero = true;

    PFSpareStorage::freeAll();
    paged.run();
    const std::vector<std::byte> made = pagesBytes(paged, 3);
    // An empty text is no value, and a field of no value shows no line.
    EXPECT_EQ(fieldLinesOf(paged, 1, 1), (std::vector<std::wstring>{L"1.25",
                                                                    L"x",
                                                                    L"1.00",
                                                                    L"2.50",
                                                                    L"Note 2 and more words",
                                                                    L"2.00",
                                                                    L"-3.75",
                                                                    L"x",
                                                                    L"3.00",
                                                                    L"5.00",
                                                                    L"Note 4 and more words",
                                                                    L"6.25",
                                                                    L"5.00",
                                                                    L"-7.50",
                                                                    L"Note 6 and more words",
                                                                    L"6.00",
                                                                    L"8.75",
                                                                    L"x",
                                                                    L"7.00",
                                                                    L"10.00",
                                                                    L"Note 8 and more words",
                                                                    L"-11.25",
                                                                    L"x",
                                                                    L"9.00",
                                                                    L"12.50",
                                                                    L"Note 10 and more words",
                                                                    L"10.00"}));

    // The pages of the first run are freed with its context, and their fields' storage is kept for the next.
    paged.restart();
    EXPECT_EQ(pagesBytes(paged, 3), made);
    // What a search reads: a field of no value has no text, whatever its text's storage held before.
    std::size_t valueless = 0;
    for (std::uint32_t number = 1; number <= 3; ++number)
        for (const auto& section : paged.context->getPage(number)->sections())
            for (const auto& object : section->objects())
                if (const auto* field = dynamic_cast<const PFFormattedFieldObject*>(object.get());
                    field && !field->getValue()) {
                    ++valueless;
                    EXPECT_EQ(field->getText(), L"") << number;
                }
    EXPECT_EQ(valueless, 9u);
    PFSpareStorage::freeAll();
}

} // namespace
} // namespace zentyr
