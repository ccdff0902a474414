// What one report needs of the user function libraries: which functions its formulas use, which libraries keep state
// during a run, and which libraries its file named. Owned by the report's formula interface.
#pragma once

#include "formula/userfunctions/FLUserLibraryState.h"
#include "formula/userfunctions/UserFunctions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class UFManagerLibrary;

/// One library, and those of its functions that a report uses. Report files list these.
struct UFUsedFunctionsInUFL
{
    std::wstring libraryName;
    std::vector<std::wstring> functionNames;

    bool operator==(const UFUsedFunctionsInUFL&) const = default;
};

class FLUserFunctionLibraries
{
public:
    FLUserFunctionLibraries() = default;
    FLUserFunctionLibraries(const FLUserFunctionLibraries&) = delete;
    FLUserFunctionLibraries& operator=(const FLUserFunctionLibraries&) = delete;
    ~FLUserFunctionLibraries();

    /// Loads the manager if need be, and hands it `argument`. After a failure the report has no library functions.
    Status initialise(std::uint16_t argument);

    /// A formula counts each library function of its code in, and out again when the code goes.
    void usingFunction(std::uint16_t index);
    void notUsingFunction(std::uint16_t index);
    /// Counts the formulas that need the manager at all.
    void addFormula() { ++m_formulaCount; }
    void releaseFormula() { --m_formulaCount; }

    /// A job is one run of the report.
    Status startJob(UFJob job);
    void endJob(UFJob job);
    /// The present state of each library that keeps one for a function that this report uses. Empty after a failure.
    Status saveJobStates(UFJob job, FLUserLibraryStates& states) const;
    static Status restoreJobStates(UFJob job, const FLUserLibraryStates& states);

    /// Adds the libraries that the list lacks: those in use, then those that the file named, so that saving on a
    /// machine without a library does not forget it.
    Status getUsedLibraries(std::vector<UFUsedFunctionsInUFL>& libraries, bool& usedByFormulas) const;
    /// The list that the report's file holds.
    void setUsedLibraries(std::vector<UFUsedFunctionsInUFL> libraries) { m_savedLibraries = std::move(libraries); }
    /// Looks in the file's list, to tell the user which library is missing. Ignores case.
    bool findLibraryOfFunction(std::wstring_view functionName, std::wstring& libraryName) const;

private:
    bool isUsed(std::size_t index) const { return index < m_useCounts.size() && m_useCounts[index] > 0; }
    /// Null unless this object has initialised it.
    const UFManagerLibrary* manager() const;
    void terminate();

    bool m_initialised = false;
    std::vector<std::uint32_t> m_useCounts; ///< by function index
    std::uint32_t m_formulaCount = 0;
    std::vector<std::wstring> m_jobLibraries;
    std::vector<UFUsedFunctionsInUFL> m_savedLibraries;
};

} // namespace zentyr
