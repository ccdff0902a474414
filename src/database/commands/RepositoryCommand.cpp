#include "database/commands/RepositoryCommand.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/QEObjectRef.h"
#include "database/engine/QEPropertyBagRef.h"
#include "fields/values/VariantValues.h"
#include "framework/Bstr.h"
#include "framework/ErrorInfo.h"
#include "interfaces/QueryEngineDefinition.h"
#include "support/com/ComErrors.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

/// The repository's objects may run in another process, as the model's classes may.
constexpr DWORD repositoryClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
/// What a query connection holds in place of a saved query: a query definition, or a command of the repository.
constexpr wchar_t queryDefinitionProperty[] = L"Query Definition";

/// A failure to make the command object or to give it what it holds; the repository's own description of it is not
/// the user's concern.
Status commandObjectFailed()
{
    clearErrorInfo();
    return OleError::callFailed;
}

/// The source object of the query definition that a query connection keeps: the definition of the connection that
/// the query was built on.
Status querySource(IQEDefinitionObject& query, ComPtr<IUnknown>& source)
{
    Variant held;
    RETURN_IF_ERROR(getComErrorDescription(query.getValue(QEDefinitionSlot::connection, held)));
    if (held.type() != VT_UNKNOWN || !held.punkVal)
        return reportError(Status::notSupported);
    source = held.punkVal;
    return Status::ok;
}

} // namespace

std::wstring repositoryDescriptionText(std::wstring_view commandText)
{
    std::wstring text;
    text.reserve(commandText.size());
    for (std::size_t i = 0; i < commandText.size(); ++i) {
        const wchar_t character = commandText[i];
        if (character == L'\n' && (i == 0 || commandText[i - 1] != L'\r'))
            text += L'\r';
        text += character == L'"' ? L'_' : character;
    }
    return text;
}

Status makeRepositoryConnectionInfo(const QEPropertyBagRef& connection, ComPtr<IRepositoryConnectionInfo>& info)
{
    info = nullptr;
    if (!connection)
        return reportError(Status::notSupported);
    ComPtr<IRepositoryConnectionInfo> made;
    if (FAILED(made.createInstance(RepositoryClass::connectionInfo, repositoryClassContext)) ||
        FAILED(made->put_DatabaseDll(Bstr(connection.getDatabaseDll()).get())))
        return commandObjectFailed();
    std::vector<VisibleProperty> properties;
    RETURN_IF_ERROR(connection.getVisibleProperties(properties));
    for (const VisibleProperty& property : properties) {
        if (property.options & QEPropertyOption::secret || equalsNoCase(property.name, QEPropertyName::password))
            continue;
        if (FAILED(made->SetProperty(Bstr(property.name).get(), property.value)))
            return commandObjectFailed();
    }
    info = std::move(made);
    return Status::ok;
}

HRESULT fillQueryEngineParameters(IRepositoryCommandParameters& collection, const CommandParameterList& parameters)
{
    for (const auto& parameter : parameters) {
        const Variant defaultValue =
            parameter->hasDefault()
                ? storedValueToVariant(parameter->valueType, parameter->defaultValue.get(), queryEngineForm)
                : Variant();
        RETURN_IF_FAILED(collection.Add(Bstr(parameter->name).get(), static_cast<LONG>(parameter->valueType),
                                        Bstr(parameter->prompt).get(), defaultValue,
                                        parameter->allowsNull ? VARIANT_TRUE : VARIANT_FALSE));
    }
    return S_OK;
}

Status DBDatabaseDefinition::makeRepositoryCommand(const QEObjectRef& table, RepositoryCommandDraft& draft) const
{
    draft = {};
    const QEPropertyBagRef connection = table ? table.getPropertyBag() : QEPropertyBagRef();
    if (!connection)
        return reportError(Status::notSupported);

    // A text that cannot be read leaves the command empty; the user still chooses where it goes.
    std::wstring text;
    ComPtr<IQEDefinitionObject> query;
    if (failed(getCommandText(table, text, &query))) {
        text.clear();
        clearCurrentError();
    }
    draft.description = repositoryDescriptionText(text);

    ComPtr<IRepositoryCommand> command;
    if (FAILED(command.createInstance(RepositoryClass::command, repositoryClassContext)) ||
        FAILED(command->put_CommandText(Bstr(text).get())))
        return commandObjectFailed();

    if (equalsNoCase(connection.getDatabaseDll(), QEDriver::query)) {
        if (!query)
            return Status::notSupported;
        ComPtr<IUnknown> source;
        if (failed(querySource(*query, source)) || FAILED(command->put_Source(source.get()))) {
            clearCurrentError();
            return commandObjectFailed();
        }
        // The query connection is handed the command in place of its query; whether it takes it is its own affair.
        draft.handedTo = connection;
        if (Variant former; succeeded(connection.getProperty(queryDefinitionProperty, former)))
            draft.formerQueryDefinition = std::move(former);
        ignoreStatus(connection.setProperty(queryDefinitionProperty, Variant(static_cast<IUnknown*>(command.get()))));
        clearCurrentError();
        // The connection must still give its saved query: one that cannot has nothing for the repository to keep.
        Variant saved;
        RETURN_IF_ERROR(getComErrorDescription(connection.get()->getSavedData(saved)));
    } else {
        ComPtr<IRepositoryConnectionInfo> info;
        RETURN_IF_ERROR(makeRepositoryConnectionInfo(connection, info));
        if (FAILED(command->put_Source(info.get())))
            return commandObjectFailed();
    }

    if (hasParameterMarker(text)) {
        RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), draft.parameters));
        ComPtr<IRepositoryCommandParameters> collection;
        if (FAILED(command->get_Parameters(collection.put())) || !collection)
            return commandObjectFailed();
        RETURN_IF_ERROR(getComErrorDescription(fillQueryEngineParameters(*collection, draft.parameters)));
    }
    draft.command = std::move(command);
    return Status::ok;
}

void giveBackQueryDefinition(RepositoryCommandDraft& draft)
{
    if (!draft.handedTo)
        return;
    if (draft.formerQueryDefinition)
        ignoreStatus(draft.handedTo.setProperty(queryDefinitionProperty, *draft.formerQueryDefinition));
    else if (FAILED(draft.handedTo.get()->properties()->remove(queryDefinitionProperty)))
        clearErrorInfo();
    clearCurrentError();
    draft.handedTo = {};
    draft.formerQueryDefinition.reset();
}

Status DBDatabaseDefinition::addTableToRepository(const QEObjectRef& table)
{
    RepositoryCommandDraft draft;
    bool isReplaced = false;
    Status status = makeRepositoryCommand(table, draft);
    if (succeeded(status))
        status = publishRepositoryCommand(table, draft, isReplaced);
    // Cancelled or failed, the publication leaves the report as it was: the old query connection keeps its query.
    if (!isReplaced)
        giveBackQueryDefinition(draft);
    return status;
}

Status DBDatabaseDefinition::publishRepositoryCommand(const QEObjectRef& table, RepositoryCommandDraft& draft,
                                                      bool& isReplaced)
{
    // The repository keeps the command; the report's reference to it holds what the repository made of it.
    const ComPtr<IRepositoryCommand> command = draft.command;

    // The user picks the folder and the name, and may change the author and the description.
    BSTR uri = nullptr;
    BSTR name = nullptr;
    BSTR author = nullptr;
    BSTR description = Bstr(draft.description).detach();
    const HRESULT published =
        addRepositoryCommand(draft.command.detach(), &uri, &name, &author, &description, Bstr(L"").detach());
    const Bstr ownedUri = Bstr::adopt(uri);
    const Bstr ownedName = Bstr::adopt(name);
    const Bstr ownedAuthor = Bstr::adopt(author);
    const Bstr ownedDescription = Bstr::adopt(description);
    if (published == S_FALSE)
        return Status::ok;
    if (FAILED(published))
        return statusFromHResult(published);

    // A table of a new query connection that refers to the stored command takes the table's place.
    QEPropertyBagRef fresh;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, fresh));
    RETURN_IF_ERROR(fresh.setDatabaseDll(QEDriver::query));
    struct Written
    {
        const wchar_t* name;
        Variant value;
        std::uint32_t options = 0;
    };
    const Written properties[] = {
        {L"Repository URI", Variant(ownedUri.view())},
        {L"Repository Object Name", Variant(ownedName.view())},
        {queryDefinitionProperty, Variant(static_cast<IUnknown*>(command.get()))},
        // The table was just taken from the repository: the engine need not read it there again.
        {L"Refreshed From Repository", Variant(true), QEPropertyOption::transient},
        {L"Author", Variant(ownedAuthor.view())},
        {L"Description", Variant(ownedDescription.view())},
    };
    for (const Written& property : properties) {
        // The opening decides whether the connection has what it needs.
        ignoreStatus(fresh.setProperty(property.name, property.value, property.options));
        clearCurrentError();
    }
    RETURN_IF_ERROR(fresh.openConnection(
        {.acceptPartial = false, .definition = this, .promptMode = LogonPromptMode::whenNeeded, .registers = true}));

    ComPtr<IQETableList> list;
    ComPtr<IQETable> first;
    RETURN_IF_ERROR(getComErrorDescription(fresh.get()->listTables(list.put())));
    RETURN_IF_ERROR(getComErrorDescription(list->getTable(0, first.put())));
    RETURN_IF_ERROR(replaceTable(table, QEObjectRef(std::move(first)),
                                 {.alsoSubreports = true, .useCopy = true, .commandParameters = &draft.parameters}));
    isReplaced = true;
    return Status::ok;
}

} // namespace zentyr
