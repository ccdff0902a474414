// The way to the custom-function repository: a shared store of custom functions that several reports take functions
// from. The custom-function folders of the designer hold one and the workshop's commands go through it.
// RDCustomFunctionRepository is the repository's; where no repository is set up, `isRepositoryAvailable` answers
// false, the trees show no repository folders, and every transfer fails.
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
    virtual bool isRepositoryAvailable() const = 0;

    virtual Status listRepositories(std::vector<std::wstring>& names) = 0;
    virtual Status listRepositoryFunctions(std::wstring_view repository,
                                           std::vector<RepositoryFunctionEntry>& entries) = 0;
    /// With `temporary` the function comes back in `function` and stays out of the report; without, the report's
    /// function of that name is made or replaced, and `function` is left empty.
    virtual Status readRepositoryFunction(RDFieldManager& fields, std::wstring_view repository, std::wstring_view name,
                                          std::unique_ptr<RDCustomFunctionFieldDefinition>& function,
                                          bool temporary) = 0;
    /// Appends the names of the custom functions that the repository's function calls.
    virtual Status readRepositoryDependencies(RDFieldManager& fields, std::wstring_view repository,
                                              std::wstring_view name, std::vector<std::wstring>& names) = 0;
    /// Stores the function, adding it or replacing the one of its name.
    virtual Status addToRepository(std::wstring_view repository, RDCustomFunctionFieldDefinition& function) = 0;
    virtual Status deleteFromRepository(std::wstring_view repository, std::wstring_view name) = 0;
};

} // namespace zentyr
