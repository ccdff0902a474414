// The reserved fields that a viewpoint carries while a grid reads its headings: each is added once, in the engine's
// order, with the kind that its name has, and all go again after the reading.
#include "framework/Bstr.h"
#include "model/olap/OlapHeadingFields.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Reads the names in the collection's own order, so that a test can check both which fields there
// are and how they are placed.
std::vector<std::wstring> fieldNames(IOlapObject& viewpoint)
{
    ComPtr<IOlapHeadingFields> fields;
    long count = 0;
    EXPECT_OLAP_DONE(viewpoint.headingFields(fields.put()));
    EXPECT_OLAP_DONE(fields->count(&count));
    std::vector<std::wstring> names;
    // The engine's collection counts its items from 1, so the last index is the count itself.
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapProperty> field;
        Bstr name;
        EXPECT_OLAP_DONE(fields->item(Variant(i), field.put()));
        EXPECT_OLAP_DONE(field->name(name.put()));
        names.push_back(name.str());
    }
    return names;
}

// Ensuring a field adds it only where it is lacking, so a reader may ask for its fields without
// knowing who asked before. Clearing then removes them all, the subtotal field too.
TEST(HeadingFields, TheReservedFieldsAreAddedOnceInTheEnginesOrderAndClearedTogether)
{
    EXPECT_EQ(headingFieldKindOf(olapHeadingSortsField), OlapHeadingFieldKind::sorts);
    EXPECT_EQ(headingFieldKindOf(olapHeadingFiltersField), OlapHeadingFieldKind::filters);
    EXPECT_EQ(headingFieldKindOf(olapSubtotalField), OlapHeadingFieldKind::subtotal);
    EXPECT_EQ(headingFieldKindOf(L"ztwsubtotal"), OlapHeadingFieldKind::other) << "names are compared exactly";

    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    IOlapObject& viewpoint = *report.viewpoint;
    // The subtotal field is put in first, and the result fields follow it as sorts and then
    // filters. The second call for the result fields must change nothing, so three names are
    // expected and not five.
    ASSERT_OK(ensureHeadingField(viewpoint, olapSubtotalField));
    ASSERT_OK(ensureResultHeadingFields(viewpoint));
    ASSERT_OK(ensureResultHeadingFields(viewpoint));
    EXPECT_EQ(fieldNames(viewpoint),
              (std::vector<std::wstring>{olapSubtotalField, olapHeadingSortsField, olapHeadingFiltersField}));

    ComPtr<IOlapHeadingFields> fields;
    ASSERT_OLAP_DONE(viewpoint.headingFields(fields.put()));
    ComPtr<IOlapProperty> found;
    ASSERT_OK(findHeadingField(*fields, olapHeadingFiltersField, found));
    ASSERT_TRUE(found);
    Bstr name;
    ASSERT_OLAP_DONE(found->name(name.put()));
    EXPECT_EQ(name.view(), olapHeadingFiltersField);
    // `found` still holds the field of the lookup before. A name that is not there succeeds and
    // empties it, so a caller must test the pointer and not the status.
    ASSERT_OK(findHeadingField(*fields, L"ztwHeadingfilters", found));
    EXPECT_FALSE(found);

    ASSERT_OK(clearHeadingFields(viewpoint));
    // The names are read through a fresh collection, so the check does not rest on the one fetched
    // before the clearing.
    EXPECT_EQ(fieldNames(viewpoint), std::vector<std::wstring>{});
}

} // namespace
} // namespace zentyr::test
