// CSStatusSink is the base of the objects that hear how far a long operation has come. Whoever starts the operation
// owns the sink.
#pragma once

#include <cstdint>

namespace zentyr {

class CSStatusSink
{
public:
    virtual ~CSStatusSink() = default;

    /// Bytes done of a total, at most twice a second. The cookie is the one that the operation was given.
    virtual void onProgress(std::uint32_t /*done*/, std::uint32_t /*total*/, std::uint32_t /*cookie*/) {}
};

} // namespace zentyr
