#include "formula/userfunctions/FLUserFunctionLibraries.h"

#include "formula/userfunctions/UFManagerLibrary.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace zentyr {
namespace {

void addIfMissing(std::vector<UFUsedFunctionsInUFL>& libraries, const UFUsedFunctionsInUFL& library)
{
    const auto isSame = [&](const auto& listed) { return equalsNoCase(listed.libraryName, library.libraryName); };
    if (!library.functionNames.empty() && std::ranges::none_of(libraries, isSame))
        libraries.push_back(library);
}

} // namespace

FLUserFunctionLibraries::~FLUserFunctionLibraries()
{
    terminate();
}

const UFManagerLibrary* FLUserFunctionLibraries::manager() const
{
    return m_initialised ? UFManagerLibrary::instance() : nullptr;
}

Status FLUserFunctionLibraries::initialise(std::uint16_t argument)
{
    terminate();
    RETURN_IF_ERROR(UFManagerLibrary::loadInstance());
    RETURN_IF_ERROR(static_cast<Status>(UFManagerLibrary::instance()->initialize(argument)));
    m_initialised = true;
    m_useCounts.assign(getUserFunctionCount(), 0);
    return Status::ok;
}

void FLUserFunctionLibraries::terminate()
{
    for (std::uint16_t index = 0; index < m_useCounts.size(); ++index) {
        while (isUsed(index))
            notUsingFunction(index);
    }
    if (manager())
        manager()->terminate();
    m_initialised = false;
    m_useCounts.clear();
}

void FLUserFunctionLibraries::usingFunction(std::uint16_t index)
{
    if (index >= m_useCounts.size())
        return;
    ++m_useCounts[index];
    if (manager())
        manager()->usingFunction(index);
}

void FLUserFunctionLibraries::notUsingFunction(std::uint16_t index)
{
    if (!isUsed(index))
        return;
    --m_useCounts[index];
    if (manager())
        manager()->notUsingFunction(index);
}

Status FLUserFunctionLibraries::startJob(UFJob job)
{
    m_jobLibraries.clear();
    if (!manager())
        return Status::ok;
    for (std::uint16_t index = 0; index < m_useCounts.size(); ++index) {
        if (!isUsed(index))
            continue;
        const UFFunctionInfo* info = getUserFunctionInfo(index);
        if (!info)
            return reportError(Status::notSupported);
        // The functions of one library are numbered in a row.
        std::wstring library = getUserFunctionModuleName(index);
        if (info->keepsState && (m_jobLibraries.empty() || m_jobLibraries.back() != library))
            m_jobLibraries.push_back(std::move(library));
    }
    manager()->startJob(job);
    return Status::ok;
}

void FLUserFunctionLibraries::endJob(UFJob job)
{
    m_jobLibraries.clear();
    if (manager())
        manager()->endJob(job);
}

Status FLUserFunctionLibraries::saveJobStates(UFJob job, FLUserLibraryStates& states) const
{
    states.clear();
    FLUserLibraryStates saved;
    for (const std::wstring& library : m_jobLibraries) {
        auto state = std::make_shared<FLUserLibraryState>(library);
        RETURN_IF_ERROR(state->fetch(job));
        saved.push_back(std::move(state));
    }
    states = std::move(saved);
    return Status::ok;
}

Status FLUserFunctionLibraries::restoreJobStates(UFJob job, const FLUserLibraryStates& states)
{
    for (const auto& state : states)
        RETURN_IF_ERROR(state->restore(job));
    return Status::ok;
}

Status FLUserFunctionLibraries::getUsedLibraries(std::vector<UFUsedFunctionsInUFL>& libraries,
                                                 bool& usedByFormulas) const
{
    usedByFormulas = m_formulaCount > 0;
    const std::uint16_t libraryCount = manager() ? manager()->getUsedLibraryCount() : 0;
    for (std::uint16_t n = 0; n < libraryCount; ++n) {
        UFLibraryInfo info;
        std::uint16_t firstIndex = 0;
        RETURN_IF_ERROR(reportUserResult(manager()->getUsedLibrary(n, &firstIndex, &info)));
        UFUsedFunctionsInUFL library{{info.name, wcsnlen(info.name, std::size(info.name))}, {}};
        for (std::size_t i = 0; i < info.functionCount; ++i) {
            if (isUsed(firstIndex + i))
                library.functionNames.emplace_back(functionNameOf(info.functions[i].prototype));
        }
        addIfMissing(libraries, library);
    }
    for (const UFUsedFunctionsInUFL& library : m_savedLibraries)
        addIfMissing(libraries, library);
    return Status::ok;
}

bool FLUserFunctionLibraries::findLibraryOfFunction(std::wstring_view functionName, std::wstring& libraryName) const
{
    const auto isWanted = [&](const std::wstring& name) { return equalsNoCase(name, functionName); };
    for (const UFUsedFunctionsInUFL& library : m_savedLibraries) {
        if (std::ranges::any_of(library.functionNames, isWanted)) {
            libraryName = library.libraryName;
            return true;
        }
    }
    return false;
}

} // namespace zentyr
