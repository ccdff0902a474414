// Named blocks of bytes that travel with a report, each in a stream of its own. A document holds one set. Between
// loading and saving they lie in a scratch compound file, which is made for the first of them.
#pragma once

#include "framework/ComPtr.h"
#include "support/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class CSDoc;
class CSOleStreamFile;
class CSRecordStream;

class NamedBinaryEntries
{
public:
    /// Takes a copy of all that follows the position of `content`.
    Status add(std::wstring name, std::uint32_t streamId, CSOleStreamFile& content);
    std::vector<std::wstring> names() const;
    void clear();

    /// Writes the list into the open record, and each entry into its stream. Entries with ".data" in their name belong
    /// to the saved data, and are written only with that.
    Status write(CSRecordStream& stream, CSDoc& document, bool withSavedData) const;
    /// Passes over an entry whose stream is missing.
    Status read(CSRecordStream& stream, CSDoc& document);

private:
    struct Entry
    {
        std::wstring name;
        std::uint32_t streamId;
        std::wstring element; ///< In the scratch file.
    };

    ComPtr<IStorage> m_scratch;
    std::vector<Entry> m_entries;
};

} // namespace zentyr
