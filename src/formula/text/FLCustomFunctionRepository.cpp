#include "formula/text/FLCustomFunctionRepository.h"

#include "support/NotBuiltYet.h"

namespace zentyr {

namespace {

Status noRepositoryService()
{
    return notBuiltYet("the custom-function repository");
}

} // namespace

Status FLCustomFunctionRepository::listRepositories(std::vector<std::wstring>&)
{
    return noRepositoryService();
}

Status FLCustomFunctionRepository::listRepositoryFunctions(std::wstring_view, std::vector<RepositoryFunctionEntry>&)
{
    return noRepositoryService();
}

Status FLCustomFunctionRepository::readRepositoryFunction(RDFieldManager&, std::wstring_view, std::wstring_view,
                                                          std::unique_ptr<RDCustomFunctionFieldDefinition>&, bool)
{
    return noRepositoryService();
}

Status FLCustomFunctionRepository::readRepositoryDependencies(RDFieldManager&, std::wstring_view, std::wstring_view,
                                                              std::vector<std::wstring>&)
{
    return noRepositoryService();
}

Status FLCustomFunctionRepository::addToRepository(std::wstring_view, RDCustomFunctionFieldDefinition&)
{
    return noRepositoryService();
}

Status FLCustomFunctionRepository::deleteFromRepository(std::wstring_view, std::wstring_view)
{
    return noRepositoryService();
}

} // namespace zentyr
