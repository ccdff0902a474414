// The entries that stand under a table of a field list when it is opened: which of its columns are shown.
#include "fields/FieldList.h"
#include "support/options/DatabaseOptions.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// The captions in the order of the list, so that ElementsAre judges both which entries are there
// and how they are ordered.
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
    // One column for each type that may be left out, between two ordinary ones, Id and Placed,
    // which have to appear in both lists. The names only tell the columns apart; the value type is
    // what differs.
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
    // The option brings back both kinds of memo, the blob, the bitmap and the OLE object, each at
    // its place in the table. Odd, of unknown type, is the one column still missing.
    addColumnItems(orders, all, {.includeMemoAndBlob = true});
    EXPECT_THAT(texts(all), testing::ElementsAre(L"Id", L"Notes", L"Log", L"Scan", L"Logo", L"Seal", L"Placed"));
}

// A column with a description is captioned as the database options say; one without keeps its name.
TEST(ColumnItems, aDescribedColumnIsCaptionedAsTheDatabaseOptionsSay)
{
    DatabaseTable orders{.name = L"Orders", .displayName = L"Orders"};
    orders.columns.push_back({.tableName = L"Orders", .name = L"id", .valueType = ValueType::int32});
    orders.columns.push_back(
        {.tableName = L"Orders", .name = L"amount", .valueType = ValueType::number, .description = L"Order amount"});
    // A reference to options that outlive this test, so the two settings changed here are kept
    // first and put back at the end.
    DatabaseOptions& options = getDatabaseOptions();
    const DisplayFieldBy before = options.displayFieldBy;
    const bool sorted = options.sortFieldNames;
    // With sorting on, "amount" could come before "id". Turned off, the entries keep the table's
    // order and the described column stays second in each round.
    options.sortFieldNames = false;
    for (const auto& [by, shown] : std::initializer_list<std::pair<DisplayFieldBy, const wchar_t*>>{
             {DisplayFieldBy::name, L"amount"},
             {DisplayFieldBy::description, L"Order amount"},
             {DisplayFieldBy::nameAndDescription, L"amount [Order amount]"}}) {
        options.displayFieldBy = by;
        FieldList list;
        addColumnItems(orders, list, {});
        EXPECT_THAT(texts(list), testing::ElementsAre(L"id", shown));
        // The full name follows the same option but differs in its prefix: by description it is
        // "Order amount" alone, while the other two put the table in front, as in "Orders.amount"
        // and "Orders.amount [Order amount]".
        EXPECT_EQ(orders.columns[1].describedName(true), by == DisplayFieldBy::description
                                                             ? std::wstring(L"Order amount")
                                                             : std::wstring(shown).insert(0, L"Orders."));
    }
    // The checks above are expectations, not assertions, so a failed one still reaches these
    // lines. Without them, later tests in the same process would caption columns by name and
    // description, unsorted.
    options.displayFieldBy = before;
    options.sortFieldNames = sorted;
}

} // namespace
} // namespace zentyr::test
