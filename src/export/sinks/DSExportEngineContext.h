// DSExportEngineContext is what a page sink counts from while a subreport's export engine runs inside the export that
// the sink serves: a record export hands each in-place subreport to an engine of its own, and for the time of that run
// the current sink of the report's job reads the records counted by that engine (DSPageSink::getCounter).
//
// The record export engine makes one on its stack for each subreport that it runs, installs it as the sink's counter
// source and takes it back before the nested engine goes. It owns nothing.
//
//     DSExportEngineContext context{nested.get()};
//     sink.setCounterSource(&context);
//     ... run the nested engine ...
//     sink.setCounterSource(nullptr);
#pragma once

#include <cstdint>

namespace zentyr {

class DSExportEngine;

struct DSExportEngineContext
{
    /// The engine whose counter the sink reads; null reads 0.
    const DSExportEngine* engine = nullptr;

    /// The records (or pages) that the engine has exported so far.
    std::uint32_t getCounter() const;
};

} // namespace zentyr
