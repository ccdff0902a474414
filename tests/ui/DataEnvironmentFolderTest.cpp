// The data explorer's "Data Environment" folder over a host's data environments: each data environment with the
// connections and top-level commands that it has, child commands below their parents only within the same data
// environment and connection, names told apart by their letter case, and a node's command found again.
#include "tests/harness/DevelopmentHost.h"
#include "ui/explorer-sources/DataEnvironmentFolder.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::HostCommand;
using test::HostEnvironment;

/// Each node's name, indented by its depth below the folder.
std::vector<std::wstring> outline(const DbItem& item, int depth = 0)
{
    std::vector<std::wstring> lines;
    for (std::size_t index = 0; index < item.childCount(); ++index) {
        const DbItem& child = item.childAt(index);
        lines.push_back(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + child.getName());
        for (std::wstring& line : outline(child, depth + 1))
            lines.push_back(std::move(line));
    }
    return lines;
}

const DbItem& at(const DbItem& item, std::initializer_list<std::size_t> path)
{
    const DbItem* node = &item;
    for (std::size_t index : path)
        node = &node->childAt(index);
    return *node;
}

std::wstring commandName(const DataEnvironmentItem* entry)
{
    std::wstring name;
    if (entry)
        EXPECT_TRUE(SUCCEEDED(readDataEnvironmentProperty(entry->object.get(), name, L"Name")));
    return name;
}

struct DataEnvironmentFolder : testing::Test
{
    DataEnvironmentFolder() { folder.setName(dataEnvironmentFolderName); }

    DbItem root{DbItemKind::root};
    DbItem& folder = root.addChild(std::make_unique<DbItem>(DbItemKind::folder), false, false);
    DataEnvironmentLists lists;
};

TEST_F(DataEnvironmentFolder, ListsEachEnvironmentsConnectionsAndCommandsWithTheirChildCommands)
{
    const Variant host = test::hostComponents({
        HostEnvironment{
            .name = L"Shop",
            .commands = {HostCommand{.name = L"Orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Lines",
                                     .connectionName = L"Sales",
                                     .shapeText = L"SHAPE {SELECT * FROM lines}",
                                     .parentName = L"Orders"},
                         HostCommand{.name = L"Elsewhere", .connectionName = L"Stock", .parentName = L"Orders"},
                         HostCommand{.name = L"orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Loose", .connectionName = L""}}},
        HostEnvironment{
            .name = L"Office",
            .commands = {HostCommand{.name = L"Orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Stray", .connectionName = L"Sales", .parentName = L"Lines"}}},
    });
    ASSERT_TRUE(expandDataEnvironments(folder, test::dispatchOf(host), lists));
    EXPECT_EQ(outline(folder),
              (std::vector<std::wstring>{L"Shop", L"  Sales", L"    Orders", L"      Lines", L"    orders", L"  ",
                                         L"    Loose", L"Office", L"  Sales", L"    Orders"}))
        << "a child of another connection or of another environment's command is not shown";

    const DbItem& orders = at(folder, {0, 0, 0});
    const DbItem& lines = at(folder, {0, 0, 0, 0});
    EXPECT_EQ(orders.getKind(), DbItemKind::table);
    EXPECT_TRUE(orders.getDataEnvironmentFlag());
    EXPECT_TRUE(orders.isExpandable()) << "it has a child command";
    EXPECT_FALSE(at(folder, {0, 0, 1}).isExpandable());
    std::wstring shape;
    EXPECT_TRUE(lines.getProperty(L"ShapeText", shape));
    EXPECT_EQ(shape, L"SHAPE {SELECT * FROM lines}");
    EXPECT_EQ(at(folder, {0}).getImage(), DataEnvironmentImage::environment);
    EXPECT_EQ(at(folder, {0, 0}).getImage(), DataEnvironmentImage::connection);
    EXPECT_EQ(orders.getImage(), DataEnvironmentImage::command);

    // Each node leads back to its own command.
    const DataEnvironmentItem* shopOrders = findDataEnvironmentCommand(orders, lists.commands);
    const DataEnvironmentItem* officeOrders = findDataEnvironmentCommand(at(folder, {1, 0, 0}), lists.commands);
    ASSERT_TRUE(shopOrders && officeOrders);
    EXPECT_EQ(shopOrders->environmentName, L"Shop");
    EXPECT_EQ(officeOrders->environmentName, L"Office");
    EXPECT_EQ(commandName(findDataEnvironmentCommand(lines, lists.commands)), L"Lines");
    EXPECT_EQ(commandName(findDataEnvironmentCommand(at(folder, {0, 0, 1}), lists.commands)), L"orders");
    EXPECT_EQ(commandName(findDataEnvironmentCommand(at(folder, {0, 1, 0}), lists.commands)), L"Loose");
}

TEST_F(DataEnvironmentFolder, AFailedEnumerationLeavesTheFolderEmpty)
{
    EXPECT_FALSE(expandDataEnvironments(folder, nullptr, lists));
    EXPECT_EQ(folder.childCount(), 0U);
    EXPECT_TRUE(lists.commands.empty());
}

TEST_F(DataEnvironmentFolder, CommandsThatNameEachOtherAsParentsAreNestedOnlySoDeep)
{
    const Variant host = test::hostComponents(
        {HostEnvironment{.name = L"Ring",
                         .commands = {HostCommand{.name = L"Top", .connectionName = L"C"},
                                      HostCommand{.name = L"A", .connectionName = L"C", .parentName = L"Top"},
                                      HostCommand{.name = L"A", .connectionName = L"C", .parentName = L"A"}}}});
    ASSERT_TRUE(expandDataEnvironments(folder, test::dispatchOf(host), lists));
    std::size_t depth = 0;
    for (const DbItem* node = &at(folder, {0, 0, 0}); node->childCount() > 0; node = &node->childAt(0))
        ++depth;
    EXPECT_GT(depth, 2U);
    EXPECT_LT(depth, 100U);
}

} // namespace
} // namespace zentyr::ui
