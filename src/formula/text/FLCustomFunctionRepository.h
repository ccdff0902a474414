// The way to the custom-function repository: a shared store of custom functions that several reports take functions
// from. The custom-function folders of the designer hold one and the workshop's commands go through it.
//
// The repository is an outside service, and this server has none yet: `isRepositoryAvailable` answers false, so the
// trees show no repository folders, and every transfer fails with "Not implemented.". A repository service derives
// from this class and answers each operation.
//
//     std::vector<std::wstring> names;
//     if (repository.isRepositoryAvailable() && succeeded(repository.listRepositories(names))) ...
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDCustomFunctionFieldDefinition;
class RDFieldManager;

/// What a repository lists of one of its functions.
struct RepositoryFunctionEntry
{
    std::wstring name;
    std::wstring category;
    bool displayInExperts = true;
    std::int32_t returnType = 0;
};

class FLCustomFunctionRepository
{
public:
    virtual ~FLCustomFunctionRepository() = default;

    /// Whether there are repository services at all.
    virtual bool isRepositoryAvailable() const { return false; }

    virtual Status listRepositories(std::vector<std::wstring>& names);
    virtual Status listRepositoryFunctions(std::wstring_view repository, std::vector<RepositoryFunctionEntry>& entries);
    /// With `temporary` the function comes back in `function` and stays out of the report; without, the report's
    /// function of that name is made or replaced, and `function` is left empty.
    virtual Status readRepositoryFunction(RDFieldManager& fields, std::wstring_view repository, std::wstring_view name,
                                          std::unique_ptr<RDCustomFunctionFieldDefinition>& function, bool temporary);
    /// Appends the names of the custom functions that the repository's function calls.
    virtual Status readRepositoryDependencies(RDFieldManager& fields, std::wstring_view repository,
                                              std::wstring_view name, std::vector<std::wstring>& names);
    /// Stores the function, adding it or replacing the one of its name.
    virtual Status addToRepository(std::wstring_view repository, RDCustomFunctionFieldDefinition& function);
    virtual Status deleteFromRepository(std::wstring_view repository, std::wstring_view name);
};

} // namespace zentyr
