// What the author of a custom function says about it, and where in the repository it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

struct RDCustomFunctionArgumentInfo
{
    std::wstring description = {};
    std::vector<std::wstring> defaultValues = {}; ///< as formula text

    bool operator==(const RDCustomFunctionArgumentInfo&) const = default;
};

struct RDCustomFunctionInfo
{
    std::wstring repositoryId = {}; ///< empty unless the function is linked to the repository
    std::int32_t repositoryVersion = 0;
    bool isExposedInExperts = true;
    bool reservedOption = false; ///< only kept and stored
    std::wstring category = {};
    std::wstring author = {};
    std::wstring summary = {};
    std::wstring helpText = {};
    std::vector<RDCustomFunctionArgumentInfo> arguments = {}; ///< in the order in which the function declares them
    bool isModified = true;                                   ///< since it was last stored in the repository

    bool isLinkedToRepository() const { return !repositoryId.empty(); }
    bool operator==(const RDCustomFunctionInfo&) const = default;
};

} // namespace zentyr
