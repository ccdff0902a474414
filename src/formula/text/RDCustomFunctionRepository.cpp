/*
 * Lists, stores, fetches and deletes custom functions in a repository reached through a COM
 * session. A repository key leads to a folder record, which holds the session, the id of the
 * custom function folder and a catalogue that is loaded on first use. Public operations find
 * folder and catalogue first, then read or write the stored object, and change the catalogue only
 * after the repository call has succeeded. Stored objects are text that turns into a
 * RepositoryCustomFunction, from which a field definition is filled. The last group of methods
 * passes the workshop's requests on to the ones above.
 */
#include "formula/text/RDCustomFunctionRepository.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "formula/text/CustomFunctionText.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "support/com/ComErrors.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

constexpr wchar_t categoryKey[] = L"Category";
constexpr wchar_t returnTypeKey[] = L"ReturnType";
constexpr wchar_t exposedKey[] = L"ExposedInExperts";
constexpr wchar_t dependeesKey[] = L"Dependees";

/// A failed call of the repository, recorded with its description.
Status repositoryStatus(HRESULT result)
{
    return statusFromHResult(result);
}

/// What the repository holds that is not what the catalogue or a fetch needs.
Status reportMissingPart()
{
    return reportError(StreamError::badVersion);
}

Status reportNoCatalogue()
{
    return reportError(Status::notImplemented);
}

// Lower case makes lookup by name ignore case: "Total" and "TOTAL" share the key "total". Each
// find, insert and erase on a catalogue has to go through this function, while the entry itself
// keeps the name as it is spelled.
std::wstring catalogueKey(std::wstring_view name)
{
    return toLower(name);
}

// Null both when the key is absent and when its value is of another type than text. The pointer
// leads into the bag, so it lasts no longer than the bag's value does.
const std::wstring* textOf(const RepositoryBag& bag, std::wstring_view key)
{
    const auto found = bag.values.find(key);
    return found == bag.values.end() ? nullptr : std::get_if<std::wstring>(&found->second);
}

/// The item's name, id and stored form; 14598 for an object that is not a custom function.
Status readItem(IRepositoryItem& item, std::wstring& name, std::wstring& id, RepositoryCustomFunction& function)
{
    Bstr itemName, itemId, content;
    ComPtr<IUnknown> object;
    if (const HRESULT result = item.get_Name(itemName.put()); FAILED(result))
        return repositoryStatus(result);
    if (const HRESULT result = item.get_Id(itemId.put()); FAILED(result))
        return repositoryStatus(result);
    if (const HRESULT result = item.get_Object(object.put()); FAILED(result))
        return repositoryStatus(result);
    // The item hands out a plain IUnknown, and the content can be read only through
    // IRepositoryObject. An object without that interface, or an item that gave no object, ends
    // here.
    const auto stored = queryInterface<IRepositoryObject>(object.get());
    if (!stored)
        return reportMissingPart();
    if (const HRESULT result = stored->get_Content(content.put()); FAILED(result))
        return repositoryStatus(result);
    if (!customFunctionFromText(content.view(), function))
        return reportMissingPart();
    // Name and id are written only once the content has been understood, so after a failure the
    // caller's two strings are unchanged, though the function may be partly filled.
    name = itemName.str();
    id = itemId.str();
    return Status::ok;
}

} // namespace

// Listing

RDRepositoryCustomFunctionList::RDRepositoryCustomFunctionList(
    const std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>>& items)
{
    for (const auto& item : items) {
        // Null items are left out, and the others are copied, so the list does not depend on the
        // caller's vector afterwards.
        if (item)
            m_items.push_back(*item);
    }
    // Sorts by category and then by name, both without regard to case. For example (Math, b),
    // (math, A), (Dates, z) come out as z, A, b, because Math and math count as one category.
    // Items equal in both keep the order they came in.
    std::ranges::stable_sort(m_items, [](const auto& left, const auto& right) {
        if (const int order = compareStringsNoCase(left.category, right.category); order != 0)
            return order < 0;
        return compareStringsNoCase(left.name, right.name) < 0;
    });
}

const RDRepositoryCustomFunctionItem* RDRepositoryCustomFunctionList::next()
{
    // Gives each item once and null from then on. The pointer leads into this list, so the item
    // must be copied if it is to outlive the list.
    return m_position < m_items.size() ? &m_items[m_position++] : nullptr;
}

// The repositories and their folders

RDRepositoryMap* RDCustomFunctionRepository::getRepositories()
{
    if (m_repositories)
        return m_repositories.get();
    // The map is made before the session is asked for. After a failed attempt it therefore exists
    // but is empty, and later calls return it at once without trying to connect again.
    m_repositories = std::make_unique<RDRepositoryMap>();

    ComPtr<IRepositorySession> session;
    if (const HRESULT result = getRepositorySession(session.put(), m_database); FAILED(result) || !session) {
        // A call that succeeds without giving a session is treated as access denied. The status is
        // dropped because this method reports failure through its null result.
        ignoreStatus(repositoryStatus(FAILED(result) ? result : E_ACCESSDENIED));
        return nullptr;
    }
    Bstr top;
    if (const HRESULT result = session->GetTopFolderId(top.put()); FAILED(result)) {
        ignoreStatus(repositoryStatus(result));
        return nullptr;
    }
    RDRepositoryFolder folder{.topFolderId = top.str(), .session = session};
    // The key is the displayed location of the top folder, not its id. std::move is only a cast
    // here: the folder is emptied inside insert_or_assign, by which time the key has already been
    // made from its id.
    m_repositories->insert_or_assign(locationText(folder.topFolderId), std::move(folder));
    return m_repositories.get();
}

// Keys are added to whatever the vector already holds. An unreachable repository gives ok and no
// keys, so callers have to check for an empty list as well as for a failure.
Status RDCustomFunctionRepository::listRepositoryKeys(std::vector<std::wstring>& keys)
{
    // A failure to reach the repository leaves the map empty, not missing.
    getRepositories();
    if (!m_repositories)
        return reportNoCatalogue();
    for (const auto& [key, folder] : *m_repositories)
        keys.push_back(key);
    return Status::ok;
}

// The first key in the map's own order, or an empty string when there is none or the listing
// fails.
std::wstring RDCustomFunctionRepository::getDefaultRepositoryKey()
{
    std::vector<std::wstring> keys;
    if (failed(listRepositoryKeys(keys)) || keys.empty())
        return {};
    return keys.front();
}

// Finds the subfolder that holds custom functions and creates it when no child of the top folder
// has the right label. Null means an unknown key, no session or a failed repository call. The
// returned pointer leads into the map of repositories.
RDRepositoryFolder* RDCustomFunctionRepository::getCustomFunctionFolder(std::wstring_view key)
{
    RDRepositoryMap* repositories = getRepositories();
    const auto found = repositories ? repositories->find(std::wstring(key)) : RDRepositoryMap::iterator();
    // The default iterator above only gives the conditional expression a value; it is not
    // compared, because a null map already ends the test at its first condition.
    if (!repositories || found == repositories->end() || !found->second.session)
        return nullptr;
    RDRepositoryFolder& folder = found->second;
    // The id is remembered after the first search, so the children are listed and the folder is
    // created at most once for each folder record that succeeds.
    if (!folder.customFunctionFolderId.empty())
        return &folder;

    IRepositorySession& session = *folder.session;
    ComPtr<IRepositoryItems> children;
    if (const HRESULT result = session.ListChildren(Bstr(folder.topFolderId).get(), nullptr, children.put());
        FAILED(result)) {
        ignoreStatus(repositoryStatus(result));
        return nullptr;
    }
    LONG count = 0;
    // No collection at all counts as no children, which leads to the creation of the folder. A
    // collection that cannot be counted is a failure instead.
    if (children && FAILED(children->get_Count(&count)))
        return nullptr;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IRepositoryItem> item;
        Bstr kind;
        // A child that cannot be read ends the search with a failure. Going on could reach the
        // creation step below and make a second folder while the unread child was the one wanted.
        if (FAILED(children->get_Item(index, item.put())) || !item || FAILED(item->get_Kind(kind.put())))
            return nullptr;
        if (kind.view() != repositoryFolderKind)
            continue;
        ComPtr<IUnknown> object;
        Bstr label;
        if (FAILED(item->get_Object(object.put())))
            return nullptr;
        // A folder whose object gives no label is passed over.
        const auto child = queryInterface<IRepositoryFolder>(object.get());
        if (!child || FAILED(child->get_Label(label.put())) || label.view() != folderLabel)
            continue;
        Bstr id;
        // The right folder without a usable id is a failure too. An empty customFunctionFolderId
        // stands for "not looked up yet", so it must not be stored as a result.
        if (FAILED(item->get_Id(id.put())) || id.view().empty())
            return nullptr;
        folder.customFunctionFolderId = id.str();
        return &folder;
    }

    Bstr made;
    // Reached only when all children were looked at and none matched. A success that brings no id
    // is turned into E_UNEXPECTED, since the folder could not be addressed later.
    if (const HRESULT result =
            session.CreateFolder(Bstr(folder.topFolderId).get(), Bstr(folderLabel).get(), made.put());
        FAILED(result) || made.view().empty()) {
        ignoreStatus(repositoryStatus(FAILED(result) ? result : E_UNEXPECTED));
        return nullptr;
    }
    folder.customFunctionFolderId = made.str();
    return &folder;
}

// Loads the catalogue once per folder and then returns the same one. Later changes made through
// other clients do not show in it; this object's own stores and deletions are entered by
// storeCustomFunction and deleteCustomFunction.
RDRepositoryCatalogue* RDCustomFunctionRepository::getCatalogue(RDRepositoryFolder& folder)
{
    if (folder.catalogue)
        return folder.catalogue.get();
    auto catalogue = std::make_unique<RDRepositoryCatalogue>();
    // A catalogue that did not load is dropped, and the next request loads it again.
    if (failed(loadCatalogue(folder, *catalogue)))
        return nullptr;
    folder.catalogue = std::move(catalogue);
    return folder.catalogue.get();
}

// Fills the catalogue by reading the full stored form of each custom function in the folder. It
// stops at the first item that cannot be read or lacks a required property, so one such item makes
// the whole load fail. The folder's customFunctionFolderId must already be set, which
// getCustomFunctionFolder sees to.
Status RDCustomFunctionRepository::loadCatalogue(RDRepositoryFolder& folder, RDRepositoryCatalogue& catalogue)
{
    if (!folder.session)
        return reportNoCatalogue();
    IRepositorySession& session = *folder.session;
    ComPtr<IRepositoryCriteria> criteria;
    if (const HRESULT result = session.CreateCriteria(criteria.put()); FAILED(result))
        return repositoryStatus(result);
    // The criterion limits the listing to custom functions. Without it, objects of other kinds in
    // the folder would reach readItem.
    if (const HRESULT result =
            criteria->SetText(Bstr(repositoryKindCriterion).get(), Bstr(RepositoryCustomFunction::kind).get());
        FAILED(result))
        return repositoryStatus(result);
    ComPtr<IRepositoryItems> children;
    if (const HRESULT result =
            session.ListChildren(Bstr(folder.customFunctionFolderId).get(), criteria.get(), children.put());
        FAILED(result))
        return repositoryStatus(result);
    LONG count = 0;
    if (children) {
        if (const HRESULT result = children->get_Count(&count); FAILED(result))
            return repositoryStatus(result);
    }
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IRepositoryItem> item;
        if (const HRESULT result = children->get_Item(index, item.put()); FAILED(result))
            return repositoryStatus(result);
        if (!item)
            return reportMissingPart();
        RDRepositoryCustomFunction entry;
        RepositoryCustomFunction function;
        // Only name and id come from the item itself; category, return type and exposure are taken
        // from the properties of the stored form. The version is not set here: getObject and
        // saveObject supply it.
        RETURN_IF_ERROR(readItem(*item, entry.name, entry.objectId, function));
        const std::wstring* category = textOf(function.properties, categoryKey);
        const std::wstring* returnType = textOf(function.properties, returnTypeKey);
        const std::wstring* exposed = textOf(function.properties, exposedKey);
        // A flag that is absent and one whose text is not a boolean both end as nullopt, so the
        // test below refuses both. It tests the optional, not the flag: a function with the value
        // false is accepted.
        const std::optional<bool> isExposed = exposed ? parseBooleanText(*exposed) : std::nullopt;
        if (!category || !returnType || !isExposed)
            return reportMissingPart();
        entry.category = *category;
        entry.returnType = valueTypeFromName(*returnType);
        entry.isExposedInExperts = *isExposed;
        // The key is built from entry.name before insert_or_assign moves the entry. Of two
        // functions whose names differ only in case, the one listed later stays.
        catalogue.insert_or_assign(catalogueKey(entry.name), std::move(entry));
    }
    return Status::ok;
}

// The usual first step of an operation: key to folder, folder to catalogue. On ok both pointers
// are set; on failure the catalogue is null, while the folder may still have been found.
Status RDCustomFunctionRepository::findCatalogue(std::wstring_view key, RDRepositoryFolder*& folder,
                                                 RDRepositoryCatalogue*& catalogue)
{
    folder = getCustomFunctionFolder(key);
    catalogue = folder ? getCatalogue(*folder) : nullptr;
    return catalogue ? Status::ok : reportNoCatalogue();
}

Status RDCustomFunctionRepository::findEntry(RDRepositoryCatalogue& catalogue, std::wstring_view name,
                                             RDRepositoryCustomFunction*& entry)
{
    const auto found = catalogue.find(catalogueKey(name));
    // The entry is a pointer into the catalogue, so changes made through it stay there, and it
    // must not be used once the entry has been erased.
    entry = found == catalogue.end() ? nullptr : &found->second;
    return entry ? Status::ok : reportMissingPart();
}

Status
RDCustomFunctionRepository::listCustomFunctions(std::wstring_view key,
                                                std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>>& items)
{
    RDRepositoryFolder* folder = nullptr;
    RDRepositoryCatalogue* catalogue = nullptr;
    RETURN_IF_ERROR(findCatalogue(key, folder, catalogue));
    for (const auto& [name, entry] : *catalogue) {
        items.push_back(std::make_unique<RDRepositoryCustomFunctionItem>(RDRepositoryCustomFunctionItem{
            entry.name, entry.category, entry.isExposedInExperts, static_cast<std::int32_t>(entry.returnType)}));
    }
    return Status::ok;
}

// Storing and deleting

Status RDCustomFunctionRepository::addCustomFunction(std::wstring_view key, RDCustomFunctionFieldDefinition& function)
{
    const FieldUse use(&function);
    const FLCustomFunctionSignature* signature = function.getCompiledSignature();
    // The object id and version are left unset here and filled in by storeCustomFunction. A
    // function without a compiled signature is stored with the return type none.
    RDRepositoryCustomFunction entry{
        .name = function.getStoredName(),
        .category = function.getInfo().category,
        .isExposedInExperts = function.getInfo().isExposedInExperts,
        .returnType = signature ? signature->resultType : FormulaType::none,
    };
    RETURN_IF_ERROR(storeCustomFunction(key, function, entry));
    // The definition is linked only after the store has succeeded, so a failure leaves its info as
    // it was. Clearing isModified marks it as equal to the stored copy.
    RDCustomFunctionInfo info = function.getInfo();
    info.repositoryId = entry.objectId;
    info.repositoryVersion = entry.version;
    info.isModified = false;
    function.setInfo(std::move(info));
    return Status::ok;
}

// Adds the function or replaces the stored one of the same name. The caller's entry is completed
// on the way with object id and version, and then copied into the catalogue.
Status RDCustomFunctionRepository::storeCustomFunction(std::wstring_view key, RDCustomFunctionFieldDefinition& function,
                                                       RDRepositoryCustomFunction& entry)
{
    RDRepositoryFolder* folder = nullptr;
    RDRepositoryCatalogue* catalogue = nullptr;
    RETURN_IF_ERROR(findCatalogue(key, folder, catalogue));
    const std::wstring catalogued = catalogueKey(entry.name);
    if (const auto found = catalogue->find(catalogued); found != catalogue->end()) {
        // The known id must be taken over before saveObject runs, because saveObject adds a new
        // object whenever the id is empty.
        entry.objectId = found->second.objectId;
        // Both names have the same catalogue key, so they can differ only in case. Storing "TOTAL"
        // over "Total" finds the key "total", sees different spellings and renames the object
        // before its content is replaced.
        if (found->second.name != entry.name && failed(renameObject(*folder, entry.objectId, entry.name)))
            return reportMissingPart();
    }
    const RepositoryCatalogueEntry stored{entry.name, entry.category, entry.isExposedInExperts, entry.returnType};
    const std::wstring content = customFunctionToText(writeCustomFunction(function, stored));
    RETURN_IF_ERROR(saveObject(*folder, content, entry));
    // The catalogue is brought up to date last, so it does not record content that the repository
    // refused.
    catalogue->insert_or_assign(catalogued, entry);
    return Status::ok;
}

Status RDCustomFunctionRepository::saveObject(RDRepositoryFolder& folder, const std::wstring& content,
                                              RDRepositoryCustomFunction& entry)
{
    if (!folder.session)
        return reportMissingPart();
    IRepositorySession& session = *folder.session;
    ComPtr<IRepositoryObject> object;
    if (FAILED(session.CreateObject(object.put())) || FAILED(object->put_Content(Bstr(content).get())))
        return reportMissingPart();
    // An empty id means a new object, which gets its id from AddObject and starts at version 1.
    // Otherwise the existing object is updated and the version that UpdateObject gives back is
    // used.
    if (entry.objectId.empty()) {
        Bstr id;
        if (FAILED(session.AddObject(Bstr(folder.customFunctionFolderId).get(),
                                     Bstr(RepositoryCustomFunction::kind).get(), Bstr(entry.name).get(), object.get(),
                                     id.put())))
            return reportMissingPart();
        entry.objectId = id.str();
        entry.version = 1;
        return Status::ok;
    }
    LONG version = 0;
    if (FAILED(session.UpdateObject(Bstr(entry.objectId).get(), object.get(), &version)))
        return reportMissingPart();
    entry.version = version;
    return Status::ok;
}

Status RDCustomFunctionRepository::renameObject(RDRepositoryFolder& folder, const std::wstring& id,
                                                const std::wstring& name)
{
    if (!folder.session)
        return reportMissingPart();
    const HRESULT result = folder.session->RenameObject(Bstr(id).get(), Bstr(name).get());
    return FAILED(result) ? repositoryStatus(result) : Status::ok;
}

Status RDCustomFunctionRepository::deleteObject(RDRepositoryFolder& folder, const std::wstring& id)
{
    if (!folder.session || FAILED(folder.session->DeleteObject(Bstr(id).get())))
        return reportMissingPart();
    return Status::ok;
}

Status RDCustomFunctionRepository::deleteCustomFunction(std::wstring_view key, std::wstring_view name)
{
    RDRepositoryFolder* folder = nullptr;
    RDRepositoryCatalogue* catalogue = nullptr;
    RETURN_IF_ERROR(findCatalogue(key, folder, catalogue));
    RDRepositoryCustomFunction* entry = nullptr;
    RETURN_IF_ERROR(findEntry(*catalogue, name, entry));
    // The repository comes first: if the deletion fails, the function is still there and so is its
    // catalogue entry. The erase comes after the last use of entry, which points at the element
    // being removed.
    RETURN_IF_ERROR(deleteObject(*folder, entry->objectId));
    catalogue->erase(catalogueKey(name));
    return Status::ok;
}

// Fetching

Status RDCustomFunctionRepository::getObject(RDRepositoryFolder& folder, RDRepositoryCustomFunction& entry,
                                             std::wstring& name, RepositoryCustomFunction& object)
{
    if (!folder.session)
        return reportMissingPart();
    ComPtr<IRepositoryItem> item;
    LONG version = 0;
    if (FAILED(folder.session->ReadObject(Bstr(entry.objectId).get(), item.put(), &version)) || !item)
        return reportMissingPart();
    // The id from readItem is needed only to satisfy its signature; the catalogued id was used to
    // find the object. The version goes straight into the catalogue entry, which thus learns it on
    // reading.
    std::wstring id;
    RETURN_IF_ERROR(readItem(*item, name, id, object));
    entry.version = version;
    return Status::ok;
}

// Shared first half of fetching and of reading dependees. The catalogue only supplies the object
// id; name and content are read from the repository each time, so they are current even when the
// catalogue is older.
Status RDCustomFunctionRepository::readCatalogued(std::wstring_view key, std::wstring_view name,
                                                  RDRepositoryCustomFunction*& entry, std::wstring& storedName,
                                                  RepositoryCustomFunction& object)
{
    RDRepositoryFolder* folder = nullptr;
    RDRepositoryCatalogue* catalogue = nullptr;
    RETURN_IF_ERROR(findCatalogue(key, folder, catalogue));
    RETURN_IF_ERROR(findEntry(*catalogue, name, entry));
    return getObject(*folder, *entry, storedName, object);
}

// On success exactly one of the two results is set. With freeStanding the caller gets a definition
// of its own in owned; otherwise joined points at the definition kept by the field manager, which
// the caller must not delete.
Status RDCustomFunctionRepository::fetchCustomFunction(RDFieldManager& fields, std::wstring_view key,
                                                       std::wstring_view name, RDCustomFunctionFieldDefinition*& joined,
                                                       std::unique_ptr<RDCustomFunctionFieldDefinition>& owned,
                                                       bool freeStanding)
{
    joined = nullptr;
    owned.reset();
    // Everything is read into a temporary definition first. If the lookup, the read or the
    // conversion fails, the field manager's functions have not been touched.
    auto temporary = std::make_unique<RDCustomFunctionFieldDefinition>(&fields);
    RDRepositoryCustomFunction* entry = nullptr;
    std::wstring storedName;
    RepositoryCustomFunction object;
    RETURN_IF_ERROR(readCatalogued(key, name, entry, storedName, object));
    RETURN_IF_ERROR(readCustomFunction({storedName, entry->objectId, &object}, *temporary));

    RDCustomFunctionFieldDefinition* result = nullptr;
    if (!freeStanding) {
        temporary->setStoredSignature(nullptr);
        // A function that already has this name is overwritten in place, so pointers to it remain
        // usable; only an unknown name adds a new one. In a report, an existing function gets its
        // text and syntax through the report before the remaining state is copied.
        RDCustomFunctionFieldDefinition* existing = fields.findCustomFunction(temporary->getStoredName());
        if (RDReportDefinition* report = fields.getReportDefinition(); existing && report)
            report->setCustomFunctionText(*existing, temporary->getText(), temporary->getSyntax());
        result = existing ? existing : &fields.addCustomFunction(temporary->getStoredName());
        result->copyFrom(*temporary);
        joined = result;
    } else {
        owned = std::make_unique<RDCustomFunctionFieldDefinition>(&fields, temporary->getStoredName());
        owned->copyFrom(*temporary);
        result = owned.get();
    }
    // Done after copyFrom, for both kinds of result, since the copy could bring its own flag
    // along.
    RDCustomFunctionInfo info = result->getInfo();
    info.isModified = false;
    result->setInfo(std::move(info));
    return Status::ok;
}

// Appends the names stored under the dependees key of the extended properties. A missing or
// differently typed value is an error, while an empty list is ok and adds nothing.
Status RDCustomFunctionRepository::getDirectDependees(std::wstring_view key, std::wstring_view name,
                                                      std::vector<std::wstring>& names)
{
    RDRepositoryCustomFunction* entry = nullptr;
    std::wstring storedName;
    RepositoryCustomFunction object;
    RETURN_IF_ERROR(readCatalogued(key, name, entry, storedName, object));
    const auto found = object.extendedProperties.values.find(dependeesKey);
    const auto* dependees =
        found == object.extendedProperties.values.end() ? nullptr : std::get_if<RepositoryBag::Texts>(&found->second);
    if (!dependees)
        return reportMissingPart();
    names.insert(names.end(), dependees->begin(), dependees->end());
    return Status::ok;
}

// Walks the dependees depth first and adds each name once. Only a failure to read the starting
// function is returned to the caller.
Status RDCustomFunctionRepository::collectDependees(std::wstring_view key, std::wstring_view name,
                                                    std::vector<std::wstring>& names)
{
    std::vector<std::wstring> direct;
    RETURN_IF_ERROR(getDirectDependees(key, name, direct));
    for (const std::wstring& dependee : direct) {
        if (std::ranges::find(names, dependee) != names.end())
            continue;
        // The name is recorded before the descent, which is what ends cycles. If A lists B and B
        // lists A, the walk from A adds B, then A, then finds B already present and stops, leaving
        // B, A. A function that cannot be read keeps its place in the list.
        names.push_back(dependee);
        // Below the first level a function that cannot be read is passed over.
        if (failed(collectDependees(key, dependee, names)))
            clearCurrentError();
    }
    return Status::ok;
}

// Fetches each linked function again from the default repository and sets changed when text,
// syntax or info differs from before. The first failed fetch ends the work; functions fetched up
// to then keep their new state, and changed may already be true.
Status RDCustomFunctionRepository::refreshLinkedCustomFunctions(RDFieldManager& fields, bool& changed)
{
    changed = false;
    const RDReportDefinition* report = fields.getReportDefinition();
    // A new client starts without a catalogue, so the refresh does not use one loaded earlier.
    // Sharing it across the loop means the catalogue is loaded once.
    RDCustomFunctionRepository client(report ? report->getDatabaseDefinition() : nullptr);
    const std::wstring key = client.getDefaultRepositoryKey();
    if (key.empty())
        return reportError(ForeignError::accessDenied);
    // The fetches may add functions to the list, so its linked ones are taken first.
    std::vector<RDCustomFunctionFieldDefinition*> linked;
    for (RDCustomFunctionFieldDefinition* function : fields.fields<RDCustomFunctionFieldDefinition>()) {
        if (function->getInfo().isLinkedToRepository())
            linked.push_back(function);
    }
    for (RDCustomFunctionFieldDefinition* function : linked) {
        // These must be copies: the fetch can overwrite this very definition, and a comparison
        // through the pointer would then compare it with itself.
        const std::wstring text = function->getText();
        const FormulaSyntax syntax = function->getSyntax();
        const RDCustomFunctionInfo info = function->getInfo();
        RDCustomFunctionFieldDefinition* fetched = nullptr;
        std::unique_ptr<RDCustomFunctionFieldDefinition> unused;
        // With freeStanding false a successful fetch sets fetched, which is why it is used below
        // without a test, and leaves unused empty.
        RETURN_IF_ERROR(client.fetchCustomFunction(fields, key, function->getStoredName(), fetched, unused, false));
        if (fetched->getText() != text || fetched->getSyntax() != syntax || !(fetched->getInfo() == info))
            changed = true;
    }
    return Status::ok;
}

// Where an object lives

std::wstring RDCustomFunctionRepository::locationText(std::wstring_view objectId)
{
    if (objectId.empty())
        return {};
    ComPtr<IRepositoryIdDisplay> display;
    if (FAILED(makeRepositoryIdDisplay(display)) || FAILED(display->put_ObjectId(Bstr(objectId).get())))
        return {};
    ComPtr<IRepositorySession> session;
    // The session is optional here. When none is available or the held one cannot be had, the
    // display text is asked for with a null session instead of giving up.
    if (isRepositorySessionAvailable() && FAILED(getHeldRepositorySession(session, m_database)))
        session = nullptr;
    Bstr text;
    if (FAILED(display->GetDisplayText(session.get(), text.put())))
        return {};
    return text.str();
}

std::wstring RDCustomFunctionRepository::describeLocation(std::wstring_view objectId)
{
    // Uses a client made just for this call, so no repository map or catalogue is built.
    return RDCustomFunctionRepository().locationText(objectId);
}

// The workshop's way in

bool RDCustomFunctionRepository::isRepositoryAvailable() const
{
    return isRepositorySessionAvailable();
}

Status RDCustomFunctionRepository::listRepositories(std::vector<std::wstring>& names)
{
    return listRepositoryKeys(names);
}

Status RDCustomFunctionRepository::listRepositoryFunctions(std::wstring_view repository,
                                                           std::vector<RepositoryFunctionEntry>& entries)
{
    std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>> items;
    RETURN_IF_ERROR(listCustomFunctions(repository, items));
    // The catalogue's order is replaced by category and name. The entries are copied out, as the
    // sorted list ends with this method.
    RDRepositoryCustomFunctionList sorted(items);
    while (const RDRepositoryCustomFunctionItem* item = sorted.next())
        entries.push_back(*item);
    return Status::ok;
}

Status RDCustomFunctionRepository::readRepositoryFunction(RDFieldManager& fields, std::wstring_view repository,
                                                          std::wstring_view name,
                                                          std::unique_ptr<RDCustomFunctionFieldDefinition>& function,
                                                          bool temporary)
{
    RDCustomFunctionFieldDefinition* joined = nullptr;
    // With temporary false the function joins the field manager and the pointer to it is dropped,
    // so ok comes back with function empty. Only temporary true hands the caller a definition.
    return fetchCustomFunction(fields, repository, name, joined, function, temporary);
}

Status RDCustomFunctionRepository::readRepositoryDependencies(RDFieldManager&, std::wstring_view repository,
                                                              std::wstring_view name, std::vector<std::wstring>& names)
{
    return collectDependees(repository, name, names);
}

Status RDCustomFunctionRepository::addToRepository(std::wstring_view repository,
                                                   RDCustomFunctionFieldDefinition& function)
{
    return addCustomFunction(repository, function);
}

Status RDCustomFunctionRepository::deleteFromRepository(std::wstring_view repository, std::wstring_view name)
{
    return deleteCustomFunction(repository, name);
}

} // namespace zentyr
