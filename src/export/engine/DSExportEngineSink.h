// DSExportEngineSink is what an export engine needs of the export sink that created it: the format module's job and
// its entry, the export kind, cancellation, the records-exported counter, the output files that the callback table
// serves, and the pages of the page road. The export-module sink implements it; the engine never owns its sink.
//
// The sink keeps the loaded format module and the entry that the module lists for the chosen format. Everything here
// runs on the host's thread, re-entrantly while the engine is inside a call into the module.
#pragma once

#include "interfaces/ExportModule.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class CSObject;
class DSExportFormatLibrary;
class DSPageProducer;

/// The export kinds of a sink. 3 and 4 are refused; 2 and 7 take the page road; every other kind the record road, on
/// which only 1 and 5 walk the records.
enum class ExportSinkKind : std::uint32_t {
    recordLayout = 0,  ///< a format of version 0x0800 or later that wants the report's layout only
    records = 1,       ///< every format older than 0x0800, apart from the two below
    pagesInMemory = 2, ///< pages in virtual memory
    refused3 = 3,
    refused4 = 4,
    recordsFlat = 5,
    reportFile = 6,          ///< the report itself is saved into the first output file after the run
    pagesInGlobalMemory = 7, ///< pages in movable global memory
};

class DSExportEngineSink
{
public:
    virtual ~DSExportEngineSink() = default;

    virtual DSExportFormatLibrary& formatLibrary() = 0;
    /// The entry that the module lists for the chosen format (module memory; read at most formatEntryReadSize bytes).
    virtual const ExportFormatEntry& formatEntry() = 0;
    virtual ExportJob formatJob() = 0;
    virtual ExportSinkKind exportKind() const = 0;
    /// The drill-down view that the export shows, or null for the main view.
    virtual const CSObject* viewContext() const = 0;

    /// True when the export was cancelled; when progress is shown, pending window messages are handled first.
    virtual bool isCancelledPumping() = 0;
    virtual bool isCancelled() const = 0;
    virtual void setCancelled(bool cancelled) = 0;
    virtual void setRecordsExported(std::uint32_t count) = 0;

    /// The output-file rows of the callback table, forwarded unchanged.
    virtual std::int32_t openOutput(std::uint16_t fileIndex, std::uint32_t mode, std::uint32_t* grantedMode) = 0;
    virtual std::int32_t writeOutput(std::uint16_t fileIndex, const void* data, std::uint32_t length) = 0;

    /// A page producer over the sink's document, data source and view (the page road).
    virtual Status createPageProducer(std::unique_ptr<DSPageProducer>& producer) = 0;
};

} // namespace zentyr
