/*
 * Lets a query definition stand as a table of the database it runs on, and reads the driver and
 * logon items that a definition holds. The constructor derives the dialect, the name and the
 * command text once, and describeTable sends that text to the root database. rootConnectionOf
 * needs only a definition, so it can run before there is a root.
 */
#include "companions/queryengine/drivers/QueryDatabase.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/definition/DefinitionSql.h"
#include "companions/queryengine/sql/SqlScanner.h"

namespace zentyr::qe {
namespace {

// The last value set for a name wins, and brings its own spelling and secrecy with it.
void setItem(ConnectionItems& items, std::wstring_view name, std::wstring value, bool isSecret)
{
    if (ConnectionItem* found = findNamed(items, name, &ConnectionItem::name))
        *found = {std::wstring(name), std::move(value), isSecret};
    else
        items.push_back({std::wstring(name), std::move(value), isSecret});
}

} // namespace

QueryDatabase::QueryDatabase(std::shared_ptr<Database> root, ComPtr<DefinitionObject> definition)
    : m_root(std::move(root)), m_definition(std::move(definition))
{
    // The dialect comes first, because the command text is written for it.
    m_dialect = m_root->dialect();
    m_query = {.name = definitionQueryName(*m_definition), .kind = QETableKind::command};
    m_commandText = definitionSql(*m_definition, m_dialect);
}

std::vector<Column> QueryDatabase::describeTable(const TableName&)
{
    // Each parameter gets a single default value, as only the columns are wanted.
    return m_root->describe(bindCommand(m_commandText, [](std::wstring_view) { return std::vector<Value>(1); }));
}

RootConnection rootConnectionOf(const DefinitionObject& definition)
{
    RootConnection root;
    const Variant* held = definition.find(QEDefinitionSlot::connection);
    const DefinitionObject* connection = held ? definitionObjectOf(*held) : nullptr;
    // Without a connection the result stays empty, with no driver named.
    if (!connection)
        return root;
    for (const ComPtr<Property>& property : connection->ownProperties()->items()) {
        if (sameName(property->name(), L"Database DLL")) {
            root.driver = property->driverText();
        } else if (sameName(property->name(), L"QE_LogonProperties")) {
            for (const ComPtr<Property>& inner : property->childProperties().items())
                setItem(root.items, QEPropertyName::ofQueryLogon(inner->name()), inner->driverText(),
                        inner->isSecret());
        } else {
            setItem(root.items, QEPropertyName::ofQueryLogon(property->name()), property->driverText(),
                    property->isSecret());
        }
    }
    // The user and password slots are applied last, so they override logon properties of the same
    // name; empty ones leave those standing.
    if (const Variant* user = connection->find(QEDefinitionSlot::userId);
        user && user->type() == VT_BSTR && SysStringLen(user->bstrVal) > 0)
        setItem(root.items, QEPropertyName::userId, std::wstring(bstrView(user->bstrVal)), false);
    if (const Variant* password = connection->find(QEDefinitionSlot::password);
        password && password->type() == VT_BSTR && SysStringLen(password->bstrVal) > 0)
        setItem(root.items, QEPropertyName::password, std::wstring(bstrView(password->bstrVal)), true);
    return root;
}

} // namespace zentyr::qe
