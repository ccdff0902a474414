// The entries that stand under a table of a field list when it is opened: which of its columns are shown.
#include "fields/FieldList.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

std::vector<std::wstring> texts(const FieldList& list)
{
    std::vector<std::wstring> shown;
    for (const FieldListItem& item : list)
        shown.push_back(item.text);
    return shown;
}

TEST(ColumnItems, memosPicturesAndColumnsWithoutATypeAreLeftOutUnlessAsked)
{
    using enum ValueType;
    DatabaseTable orders{.name = L"Orders", .displayName = L"Orders"};
    for (const auto& [name, type] :
         std::initializer_list<std::pair<const wchar_t*, ValueType>>{{L"Id", int32},
                                                                     {L"Notes", transientMemo},
                                                                     {L"Log", persistentMemo},
                                                                     {L"Scan", blob},
                                                                     {L"Logo", bitmap},
                                                                     {L"Seal", oleObject},
                                                                     {L"Odd", unknown},
                                                                     {L"Placed", dateTime}})
        orders.columns.push_back({.tableName = L"Orders", .name = name, .valueType = type});

    FieldList plain;
    addColumnItems(orders, plain, {.includeMemoAndBlob = false});
    EXPECT_THAT(texts(plain), testing::ElementsAre(L"Id", L"Placed"));

    // A column of no type has nothing to show, whatever the options.
    FieldList all;
    addColumnItems(orders, all, {.includeMemoAndBlob = true});
    EXPECT_THAT(texts(all), testing::ElementsAre(L"Id", L"Notes", L"Log", L"Scan", L"Logo", L"Seal", L"Placed"));
}

} // namespace
} // namespace zentyr::test
