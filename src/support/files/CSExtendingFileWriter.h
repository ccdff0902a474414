// CSExtendingFileWriter appends to a file that is expected to grow large. It extends the file ahead of the data, which
// keeps it in few fragments, and cuts it back in the end. It does not own the file.
#pragma once

#include "support/files/CSFileBase.h"

#include <vector>

namespace zentyr {

struct ExtensionPolicy
{
    std::uint32_t bufferSize = 0;       ///< Smaller writes are gathered.
    std::uint32_t initialExtension = 0; ///< Added at the first write.
    std::uint32_t step = 0;             ///< Added whenever the data reaches the end; 0 for never, else at least 4096.
    bool geometric = false;             ///< Each step is one and a half times the last,
    std::uint32_t maximumStep = 0;      ///< up to this.
};

class CSExtendingFileWriter
{
public:
    CSExtendingFileWriter(CSFileBase& target, const ExtensionPolicy& policy);
    CSExtendingFileWriter(const CSExtendingFileWriter&) = delete;
    CSExtendingFileWriter& operator=(const CSExtendingFileWriter&) = delete;
    ~CSExtendingFileWriter();

    Status write(const void* bytes, std::uint32_t count);

    /// Writes out the buffer and cuts off the unused extension. The destructor does so too, but cannot report a
    /// failure.
    Status finish();

private:
    Status start();
    Status flushBuffer();
    Status writeThrough(const void* bytes, std::uint32_t count);
    Status extendTo(std::uint64_t end);

    CSFileBase& m_target;
    ExtensionPolicy m_policy;
    std::vector<std::byte> m_buffer;
    bool m_started = false;
    std::uint32_t m_dataEnd = 0;
    std::uint32_t m_extendedEnd = 0;
};

} // namespace zentyr
