/*
 * The host's commands arrive as a flat list, and this code turns them into a tree by matching
 * property texts: expandDataEnvironments places the top-level commands, and addChildCommands hangs
 * the others below their parents. findDataEnvironmentCommand goes the other way, from a node back
 * to its entry, using only the names along the node's path. The two directions must therefore
 * agree on the layout folder, environment, connection, command, child commands. The list filled by
 * the expansion has to be kept for the later look-ups.
 */
#include "ui/explorer-sources/DataEnvironmentFolder.h"

namespace zentyr::ui {
namespace {

constexpr wchar_t nameProperty[] = L"Name";
constexpr wchar_t connectionNameProperty[] = L"ConnectionName";
constexpr wchar_t parentNameProperty[] = L"ParentCommandName";
constexpr wchar_t shapeTextProperty[] = L"ShapeText";
/// A host whose commands name each other as parents in a ring would otherwise nest them without end.
constexpr int deepestChildCommand = 64;

// The text is cleared first so that a value from an earlier read cannot pass for this property's.
bool read(const DataEnvironmentItem& entry, const wchar_t* property, std::wstring& text)
{
    text.clear();
    return SUCCEEDED(readDataEnvironmentProperty(entry.object.get(), text, property));
}

// The look-up goes by name alone; kind and image matter only when the node has to be made. This is
// how commands of one environment or connection come to share its node.
DbItem& childNamed(DbItem& parent, const std::wstring& name, DbItemKind kind, std::int32_t image)
{
    if (const auto found = parent.findChildByName(name))
        return parent.childAt(*found);
    auto made = std::make_unique<DbItem>(kind);
    made->setName(name);
    made->setImage(image);
    return parent.addChild(std::move(made), false, false);
}

DbItem& addCommandNode(DbItem& parent, const std::wstring& name)
{
    auto command = std::make_unique<DbItem>(DbItemKind::table);
    command->setName(name);
    command->setImage(DataEnvironmentImage::command);
    // A command starts as a leaf; addChildCommandsTo makes it expandable once a child is found.
    command->setExpandable(false);
    command->setDataEnvironmentFlag(true);
    return parent.addChild(std::move(command), false, false);
}

// Each level scans the whole list for entries whose parent, environment and connection all match,
// then descends into each one found. Depth counts from 0 and 64 is still allowed, so a named
// command that gives itself as parent yields 65 nested nodes before the recursion stops.
void addChildCommandsTo(DbItem& node, const DataEnvironmentItem& entry, const DataEnvironmentItems& commands, int depth)
{
    std::wstring name, connection;
    if (depth > deepestChildCommand || !read(entry, nameProperty, name) ||
        !read(entry, connectionNameProperty, connection))
        return;
    for (const DataEnvironmentItem& child : commands) {
        std::wstring parentName, childConnection, childName;
        if (child.environmentName != entry.environmentName || !read(child, parentNameProperty, parentName) ||
            parentName != name || !read(child, connectionNameProperty, childConnection) ||
            childConnection != connection || !read(child, nameProperty, childName))
            continue;
        DbItem& made = addCommandNode(node, childName);
        node.setExpandable(true);
        std::wstring shape;
        if (read(child, shapeTextProperty, shape))
            made.setProperty(shapeTextProperty, shape);
        addChildCommandsTo(made, child, commands, depth + 1);
    }
}

} // namespace

bool expandDataEnvironments(DbItem& folder, IDispatch* components, DataEnvironmentLists& lists)
{
    // The lists are emptied before the enumeration and again when it fails, so the caller never
    // keeps entries of an earlier or half-finished run. The folder is not touched until the
    // enumeration has succeeded.
    lists = {};
    if (FAILED(enumerateDataEnvironment(components, lists))) {
        lists = {};
        return false;
    }
    for (const DataEnvironmentItem& entry : lists.commands) {
        std::wstring parentName, connection, name;
        // Commands with a parent are skipped here because addChildCommands reaches them through
        // that parent; adding them here too would show them twice.
        if (!read(entry, parentNameProperty, parentName) || !parentName.empty())
            continue;
        DbItem& environment =
            childNamed(folder, entry.environmentName, DbItemKind::folder, DataEnvironmentImage::environment);
        if (!read(entry, connectionNameProperty, connection))
            continue;
        DbItem& connectionNode =
            childNamed(environment, connection, DbItemKind::root, DataEnvironmentImage::connection);
        if (!read(entry, nameProperty, name))
            continue;
        addChildCommands(addCommandNode(connectionNode, name), entry, lists.commands);
    }
    return true;
}

void addChildCommands(DbItem& node, const DataEnvironmentItem& entry, const DataEnvironmentItems& commands)
{
    addChildCommandsTo(node, entry, commands, 0);
}

// The result points into `commands`, so it is valid only while that list stays unchanged.
const DataEnvironmentItem* findDataEnvironmentCommand(const DbItem& node, const DataEnvironmentItems& commands)
{
    if (!node.parent())
        return nullptr;
    // The connection's node is the one whose grandparent is the folder; the data environment's is its parent.
    const DbItem* connection = &node;
    // For a command in folder / Env / Conn / Cmd the climb moves from Cmd to Conn and stops, since
    // Conn's grandparent is the folder. From a child command it passes through each parent command
    // first.
    while (connection->parent() && connection->parent()->parent() &&
           connection->parent()->parent()->getName() != dataEnvironmentFolderName)
        connection = connection->parent();
    const DbItem* environment = connection->parent();
    const std::wstring environmentName = environment ? environment->getName() : std::wstring();

    // The first entry that agrees in name, environment and connection is taken; later ones are not
    // considered, even if their parent would fit better.
    const DataEnvironmentItem* candidate = nullptr;
    for (const DataEnvironmentItem& entry : commands) {
        std::wstring name, connectionName;
        if (!read(entry, nameProperty, name) || !read(entry, connectionNameProperty, connectionName))
            continue;
        if (name == node.getName() && entry.environmentName == environmentName &&
            connectionName == connection->getName()) {
            candidate = &entry;
            break;
        }
    }
    if (!candidate)
        return nullptr;
    std::wstring parentName;
    if (!read(*candidate, parentNameProperty, parentName))
        return nullptr;
    const DbItem& parent = *node.parent();
    // Directly below a connection the command must have no parent command.
    if (parent.getKind() != DbItemKind::table && parentName.empty())
        return candidate;
    // A child command must name the node above it, and that node must itself resolve to a command.
    // The recursion moves up one node each time, so the whole chain is checked and it ends.
    if (parentName == parent.getName() && findDataEnvironmentCommand(parent, commands))
        return candidate;
    return nullptr;
}

} // namespace zentyr::ui
