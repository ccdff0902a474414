// The states that commands keep of report-model objects: the bytes that an object's archive form gives, in memory, and
// never the live object, which other commands may destroy and make again meanwhile.
//
//     HeapSnapshot before;
//     if (!saveFieldSnapshot(field, before)) return Status::memoryFull;
//     RDFieldDefinition* rebuilt = nullptr;
//     RETURN_IF_ERROR(loadFieldSnapshot(before, fieldManager, rebuilt)); // may be read again later
#pragma once

#include "framework/Handles.h"
#include "support/objects/CSObject.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace zentyr {

class CSArchive;
class RDFieldDefinition;
class RDFieldManager;
class RDReportDefinition;
class RDSection;

/// One contiguous block, owned by the command that keeps it.
using HeapSnapshot = std::vector<std::byte>;

/// Stores whatever `store` writes. False, and an empty snapshot, when the store fails or memory runs out.
bool saveSnapshot(const std::function<Status(CSArchive&)>& store, HeapSnapshot& snapshot);
/// Reads the snapshot through `load`, and leaves it whole, to be read again.
Status loadSnapshot(HeapSnapshot& snapshot, const std::function<Status(CSArchive&)>& load);
/// Through the field's archive form.
bool saveFieldSnapshot(const RDFieldDefinition& field, HeapSnapshot& snapshot);

/// Rebuilds a field definition through the field manager. The snapshot stays whole, to be read again.
Status loadFieldSnapshot(HeapSnapshot& snapshot, RDFieldManager& fieldManager, RDFieldDefinition*& field);

/// The sectioned record: the place of a summary's section in the report's order (-1 for any other field), then the
/// field's archive form, so that a summary is rebuilt in the section of its group.
Status writeSectionedField(CSArchive& archive, const RDReportDefinition& report, const RDFieldDefinition& field);
Status readSectionedField(CSArchive& archive, RDReportDefinition& report, RDFieldDefinition*& field);

/// A snapshot in movable global memory, the form that is handed between modules. An empty handle holds nothing.
class GlobalSnapshot
{
public:
    bool isEmpty() const { return !m_memory; }
    void clear() { m_memory = {}; }

    /// Replaces what the snapshot held. Status::memoryFull when no block results.
    Status write(const std::function<Status(CSArchive&)>& store);
    /// Reading leaves the snapshot whole. A failure of `load` is reported as a saved state that cannot be read.
    Status read(const std::function<Status(CSArchive&)>& load);

private:
    GlobalMemory m_memory;
};

} // namespace zentyr
