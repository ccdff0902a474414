// A copy of what one user function library remembers of one run of a report. It travels with the values of the formula
// variables, so that formatting a page again finds the library as it was the first time.
#pragma once

#include "interfaces/UserFunctionLibrary.h"
#include "support/Status.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;

class FLUserLibraryState
{
public:
    explicit FLUserLibraryState(std::wstring libraryName = {}) : m_name(std::move(libraryName)) {}

    const std::wstring& name() const { return m_name; }
    const std::vector<std::byte>& data() const { return m_data; }

    /// Copies the library's present state.
    Status fetch(UFJob job);
    /// Hands the copy back to the library.
    Status restore(UFJob job) const;

    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);
    /// The form of older files.
    Status readArchive(CSArchive& archive);

private:
    std::wstring m_name;
    std::vector<std::byte> m_data;
};

/// A state never changes once it is fetched or read, so snapshots share it.
using FLUserLibraryStates = std::vector<std::shared_ptr<const FLUserLibraryState>>;

} // namespace zentyr
