/*
 * Checks the default sizes measured for database and unbound fields, and how a set of selected
 * objects is classed. The sizes depend on fonts, so most expectations compare two measurements
 * instead of naming a width; only the picture field has a fixed size. The string columns added in
 * SetUp serve as the yardsticks, with lengths above, at and below the 41 character limit.
 */
#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/UnboundFields.h"
#include "designer/interfaces/ObjectSelection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// A string column of that many characters, held as UTF-16 with its zero.
DatabaseColumn stringColumn(const wchar_t* name, std::int32_t characters)
{
    // The length counts bytes: 10 characters give (10 + 1) * 2 = 22, and 41 give 84.
    return {.tableName = L"Orders", .name = name, .valueType = ValueType::string, .length = (characters + 1) * 2};
}

class DefaultSizes : public testing::Test
{
protected:
    void SetUp() override
    {
        // The first entry names std::pair so that the list has an element type, which the plain
        // braces after it then take.
        for (const auto& [name, characters] : {std::pair{L"Long", 100}, {L"Longest", 41}, {L"Short", 10}})
            report.database.columns.push_back(stringColumn(name, characters));
    }

    TwipsSize sizeOf(const wchar_t* column)
    {
        // An empty result fails the test through EXPECT_TRUE but doesn't stop it, since the ASSERT
        // macros can't be used in a function that returns a value. The caller then goes on with a
        // default size.
        const auto size = DefaultObjectSizes::measureField(report.definition(), report.column(column));
        EXPECT_TRUE(size) << "measured";
        return size.value_or(TwipsSize{});
    }

    TestReport report;
};

TEST_F(DefaultSizes, AStringIsMeasuredUpToFortyOneCharactersAndAMemoAsThat)
{
    const TwipsSize longest = sizeOf(L"Orders.Longest");
    EXPECT_EQ(sizeOf(L"Orders.Long").width, longest.width) << "a longer string is measured as 41 characters";
    EXPECT_EQ(sizeOf(L"Orders.Notes"), longest) << "so is a memo";
    const TwipsSize shorter = sizeOf(L"Orders.Short");
    EXPECT_GT(shorter.width, 0);
    // Ten of 41 characters is about 0.24 of the width, and three times that about 0.73. The gap up
    // to 1 leaves room for a width that isn't strictly proportional to the character count.
    EXPECT_LT(shorter.width * 3, longest.width) << "ten characters are a quarter of 41";
    EXPECT_EQ(shorter.height, longest.height) << "the height is the font's";
}

TEST_F(DefaultSizes, WithAHeadingAFieldIsAtLeastAsWideAsItsNameInTheHeadingFont)
{
    // The name has 43 characters and the sample only two, so the name decides the width by far
    // more than the factor of five expected below.
    report.database.columns.push_back(stringColumn(L"CustomerReferenceOfTheOrderAsTheShopKeepsIt", 2));
    RDReportDefinition& definition = report.definition();
    const RDFieldDefinition& narrow = report.column(L"Orders.CustomerReferenceOfTheOrderAsTheShopKeepsIt");
    const auto bare = DefaultObjectSizes::measureField(definition, narrow);
    const auto headed = DefaultObjectSizes::measureField(definition, narrow, true);
    // Stops the test here if either size is missing, because both are dereferenced next.
    ASSERT_TRUE(bare && headed);
    EXPECT_GT(headed->width, bare->width * 5) << "two characters under a long name take the name's width";
    EXPECT_EQ(headed->height, bare->height) << "the heading adds no height to the field";

    // The opposite case: 41 characters of sample against a name of seven letters, so asking for
    // the heading changes nothing.
    const RDFieldDefinition& wide = report.column(L"Orders.Longest");
    EXPECT_EQ(DefaultObjectSizes::measureField(definition, wide, true),
              DefaultObjectSizes::measureField(definition, wide))
        << "a sample wider than its name keeps its own width";
}

TEST_F(DefaultSizes, AnUnboundStringIsAsWideAsTheTenSpacesOfItsFormula)
{
    // Its formula is Space(10): it is measured as a string field of ten characters in the same font.
    const UnboundFieldType* unbound = findUnboundFieldType(ztStringField);
    ASSERT_TRUE(unbound);
    const auto size = DefaultObjectSizes::measureUnbound(report.definition(), unbound->type, unbound->sampleLength);
    ASSERT_TRUE(size);
    // Compares width and height together, and relies on the Short column being declared with ten
    // characters in SetUp.
    EXPECT_EQ(*size, sizeOf(L"Orders.Short"));
}

TEST_F(DefaultSizes, APictureFieldWithoutAPictureInItsRecordsIsASquareInch)
{
    report.database.columns.push_back({.tableName = L"Orders", .name = L"Photo", .valueType = ValueType::blob});
    // Sizes are in twips, 1440 to the inch.
    EXPECT_EQ(sizeOf(L"Orders.Photo"), (TwipsSize{1440, 1440}));
}

TEST_F(DefaultSizes, ASelectionIsClassedByTheKindsOfItsObjectsAndTheFormatsOfItsFields)
{
    RDSection& detail = report.detail();
    RDFieldObject& amount = report.placeField(detail, report.column(L"Orders.Amount"));
    RDFieldObject& otherAmount = report.placeField(detail, report.column(L"Orders.Amount"));
    RDFieldObject& customer = report.placeField(detail, report.column(L"Orders.Customer"));
    RDFieldObject& shortText = report.placeField(detail, report.column(L"Orders.Short"));
    RDTextObject& text = report.place(std::make_unique<RDTextObject>(&detail), detail);
    RDLineObject& line = report.placeLine(detail);

    // Two fields of different columns still share a format if their kinds match, as the second row
    // shows with two strings. A line together with a text has no class of its own and falls to
    // other, as does an empty selection.
    const struct
    {
        std::vector<RDReportObject*> objects;
        SelectionClass expected;
    } cases[] = {
        {{&amount, &otherAmount}, SelectionClass::fieldsOfOneFormat},
        {{&customer, &shortText}, SelectionClass::fieldsOfOneFormat},
        {{&amount, &customer}, SelectionClass::fieldsOfSeveralFormats},
        {{&amount, &text}, SelectionClass::fieldsAndTexts},
        {{&text}, SelectionClass::texts},
        {{&line}, SelectionClass::lines},
        {{&line, &text}, SelectionClass::other},
        {{}, SelectionClass::other},
    };
    for (const auto& each : cases)
        EXPECT_EQ(classifySelection(each.objects), each.expected) << each.objects.size();
    // A memo counts as a string here, just as it is measured like one.
    EXPECT_EQ(fieldFormatKindOf(&report.column(L"Orders.Notes")), FieldFormatKind::string);
    EXPECT_EQ(fieldFormatKindOf(&report.column(L"Orders.Date")), FieldFormatKind::date);
}

} // namespace
} // namespace zentyr::test
