// The custom functions of the repository (support/com/RepositorySessionHolder.h): the folder that holds them, a
// catalogue of what it holds, and storing, fetching and deleting a report's functions there. Each function is one
// object of the kind `RepositoryCustomFunction::kind`, whose content is its stored form (CustomFunctionText.h).
//
// A client keeps what it learnt for its life and never looks again, except that storing and deleting keep its
// catalogue in step with what it did itself. Its repositories are keyed by the location text of their top folders.
//
//     RDCustomFunctionRepository repository(database);
//     const std::wstring key = repository.getDefaultRepositoryKey();
//     RETURN_IF_ERROR(repository.addCustomFunction(key, function));
#pragma once

#include "formula/FormulaType.h"
#include "formula/text/CustomFunctionStorage.h"
#include "formula/text/FLCustomFunctionRepository.h"
#include "framework/ComPtr.h"
#include "interfaces/RepositorySession.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class DBDatabaseDefinition;
class RDFieldManager;

/// What the catalogue knows of one function of the repository.
struct RDRepositoryCustomFunction
{
    std::wstring name;
    std::wstring category;
    bool isExposedInExperts = true;
    FormulaType returnType = FormulaType::none;
    std::wstring objectId; ///< empty for a function not yet stored
    std::int32_t version = 0;
};

/// What a dialog lists of a function.
using RDRepositoryCustomFunctionItem = RepositoryFunctionEntry;

/// Keyed by the name in lower case, so that names that differ only in case share one entry.
using RDRepositoryCatalogue = std::map<std::wstring, RDRepositoryCustomFunction>;

struct RDRepositoryFolder
{
    std::wstring topFolderId;
    std::wstring customFunctionFolderId; ///< empty until found or made
    ComPtr<IRepositorySession> session;
    std::unique_ptr<RDRepositoryCatalogue> catalogue; ///< none until loaded
};

using RDRepositoryMap = std::map<std::wstring, RDRepositoryFolder>;

/// Copies of a listing, by category and then by name, each ignoring case in the user's locale.
class RDRepositoryCustomFunctionList
{
public:
    explicit RDRepositoryCustomFunctionList(const std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>>& items);

    void reset() { m_position = 0; }
    /// Null at the end.
    const RDRepositoryCustomFunctionItem* next();
    void clear() { m_items.clear(); }

private:
    std::vector<RDRepositoryCustomFunctionItem> m_items;
    std::size_t m_position = 0;
};

class RDCustomFunctionRepository final : public FLCustomFunctionRepository
{
public:
    /// The database is the logon context that the session is asked for with; a client for location texts has none.
    explicit RDCustomFunctionRepository(const DBDatabaseDefinition* database = nullptr) : m_database(database) {}

    /// Made on first use; null when no session is to be had, which is recorded.
    RDRepositoryMap* getRepositories();
    /// Not implemented without a map.
    Status listRepositoryKeys(std::vector<std::wstring>& keys);
    /// Empty when there is none.
    std::wstring getDefaultRepositoryKey();
    /// Finds the folder of the custom functions, or makes it.
    RDRepositoryFolder* getCustomFunctionFolder(std::wstring_view key);
    RDRepositoryCatalogue* getCatalogue(RDRepositoryFolder& folder);

    /// In the catalogue's order.
    Status listCustomFunctions(std::wstring_view key,
                               std::vector<std::unique_ptr<RDRepositoryCustomFunctionItem>>& items);
    /// Stores the function, and links it: it takes the object's id and version.
    Status addCustomFunction(std::wstring_view key, RDCustomFunctionFieldDefinition& function);
    /// Adds the object, or updates the one of the entry's name; the entry takes its id and version.
    Status storeCustomFunction(std::wstring_view key, RDCustomFunctionFieldDefinition& function,
                               RDRepositoryCustomFunction& entry);
    Status deleteCustomFunction(std::wstring_view key, std::wstring_view name);
    /// Without `freeStanding` the function joins the report (made or replaced) and `joined` is it; with it, `owned`
    /// is a new function that is in no list of the manager.
    Status fetchCustomFunction(RDFieldManager& fields, std::wstring_view key, std::wstring_view name,
                               RDCustomFunctionFieldDefinition*& joined,
                               std::unique_ptr<RDCustomFunctionFieldDefinition>& owned, bool freeStanding);
    Status getDirectDependees(std::wstring_view key, std::wstring_view name, std::vector<std::wstring>& names);
    /// Appends every function that `name` reaches through its dependees, each once, depth first.
    Status collectDependees(std::wstring_view key, std::wstring_view name, std::vector<std::wstring>& names);

    /// Fetches every linked function of the report again from the default repository; `changed` says whether any of
    /// them is not what it was.
    static Status refreshLinkedCustomFunctions(RDFieldManager& fields, bool& changed);

    /// Where the object lives, as the repository shows it; empty when that cannot be learnt.
    std::wstring locationText(std::wstring_view objectId);
    static std::wstring describeLocation(std::wstring_view objectId);

    // The workshop's way in.
    bool isRepositoryAvailable() const override;
    Status listRepositories(std::vector<std::wstring>& names) override;
    Status listRepositoryFunctions(std::wstring_view repository,
                                   std::vector<RepositoryFunctionEntry>& entries) override;
    Status readRepositoryFunction(RDFieldManager& fields, std::wstring_view repository, std::wstring_view name,
                                  std::unique_ptr<RDCustomFunctionFieldDefinition>& function, bool temporary) override;
    Status readRepositoryDependencies(RDFieldManager& fields, std::wstring_view repository, std::wstring_view name,
                                      std::vector<std::wstring>& names) override;
    Status addToRepository(std::wstring_view repository, RDCustomFunctionFieldDefinition& function) override;
    Status deleteFromRepository(std::wstring_view repository, std::wstring_view name) override;

    /// The label of the folder that holds the custom functions.
    static constexpr std::wstring_view folderLabel = L"Default folder for custom functions";

private:
    Status loadCatalogue(RDRepositoryFolder& folder, RDRepositoryCatalogue& catalogue);
    /// The folder and its catalogue; Not implemented when either is missing.
    Status findCatalogue(std::wstring_view key, RDRepositoryFolder*& folder, RDRepositoryCatalogue*& catalogue);
    /// The catalogue's entry of the name; 14598 when it has none.
    Status findEntry(RDRepositoryCatalogue& catalogue, std::wstring_view name, RDRepositoryCustomFunction*& entry);
    Status saveObject(RDRepositoryFolder& folder, const std::wstring& content, RDRepositoryCustomFunction& entry);
    /// The stored form of the entry's object; the entry takes the object's version.
    Status getObject(RDRepositoryFolder& folder, RDRepositoryCustomFunction& entry, std::wstring& name,
                     RepositoryCustomFunction& object);
    /// The catalogue's entry of the name and its object's stored form.
    Status readCatalogued(std::wstring_view key, std::wstring_view name, RDRepositoryCustomFunction*& entry,
                          std::wstring& storedName, RepositoryCustomFunction& object);
    Status renameObject(RDRepositoryFolder& folder, const std::wstring& id, const std::wstring& name);
    Status deleteObject(RDRepositoryFolder& folder, const std::wstring& id);

    const DBDatabaseDefinition* m_database;
    std::unique_ptr<RDRepositoryMap> m_repositories;
};

} // namespace zentyr
