// The workshop's folder of SQL expression fields: shown only for a database that takes SQL expressions, its children
// the fields sorted by name with a mark of their use, made again on a refresh only when a name or a use changed, and
// each leading back to its field.
#include "fields/RDFieldManager.h"
#include "fields/FieldUse.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "ui/workshop/VSQLExpressionFieldsNode.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

struct SqlExpressionFolder : testing::Test
{
    SqlExpressionFolder()
    {
        parent = CreateWindowExW(0, L"STATIC", L"Workshop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        EXPECT_EQ(tree.create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 280, 380}, parent, 301, false),
                  Status::ok);
    }
    ~SqlExpressionFolder() override { DestroyWindow(parent); }

    struct Child
    {
        std::wstring name;
        int image;
        bool operator==(const Child&) const = default;
    };
    std::vector<Child> children(HTREEITEM folder) const
    {
        std::vector<Child> all;
        for (HTREEITEM item = tree.getChildItem(folder); item; item = tree.getNextSiblingItem(item))
            all.push_back({tree.getItemText(item), tree.getImage(item)});
        return all;
    }

    test::TestReport report;
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, area NUMERIC);"};
    HWND parent = nullptr;
    CSTreeCtrl tree;
};

TEST_F(SqlExpressionFolder, ListsTheFieldsByNameWithTheirUseAndIsMadeAgainOnlyWhenTheyChange)
{
    test::addSqliteTable(report.definition(), data, L"shops");
    RDFieldManager& fields = report.fields();
    RDSQLExpressionFieldDefinition& zone = fields.addSQLExpressionField(L"Zone");
    RDSQLExpressionFieldDefinition& area = fields.addSQLExpressionField(L"Area");
    ASSERT_EQ(zone.setExpressionText(L"id * 2"), Status::ok);

    VSQLExpressionFieldsNode folder(report.definition(), false);
    ASSERT_TRUE(folder.isEnabled());
    folder.insertInto(tree);
    ASSERT_TRUE(folder.item());
    EXPECT_EQ(tree.getItemText(folder.item()), L"SQL Expression Fields");
    folder.refresh(tree, folder.item());
    EXPECT_EQ(children(folder.item()),
              (std::vector<Child>{{L"Area", SqlExpressionImage::unused}, {L"Zone", SqlExpressionImage::unused}}));
    EXPECT_EQ(folder.findField(tree, tree.getChildItem(folder.item())), &area);
    EXPECT_EQ(folder.findField(tree, folder.item()), nullptr);

    // Nothing changed: the same items stay.
    const HTREEITEM first = tree.getChildItem(folder.item());
    folder.refresh(tree, folder.item());
    EXPECT_EQ(tree.getChildItem(folder.item()), first);

    const FieldUse use(&zone);
    fields.addSQLExpressionField(L"Bay");
    folder.forceRefresh(tree);
    EXPECT_EQ(children(folder.item()), (std::vector<Child>{{L"Area", SqlExpressionImage::unused},
                                                           {L"Bay", SqlExpressionImage::unused},
                                                           {L"Zone", SqlExpressionImage::used}}));
}

TEST_F(SqlExpressionFolder, IsAbsentWithoutADatabaseOrWhenHidden)
{
    VSQLExpressionFieldsNode withoutDatabase(report.definition(), false);
    EXPECT_FALSE(withoutDatabase.isEnabled());
    withoutDatabase.insertInto(tree);
    EXPECT_EQ(tree.getCount(), 0U);

    test::addSqliteTable(report.definition(), data, L"shops");
    VSQLExpressionFieldsNode hidden(report.definition(), true);
    hidden.insertInto(tree);
    EXPECT_EQ(tree.getCount(), 0U);
}

} // namespace
} // namespace zentyr::ui
