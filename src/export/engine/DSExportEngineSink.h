// DSExportEngineSink is what an export engine needs of the export sink that created it: the format module's job and
// its entry, the export kind, cancellation, the records-exported counter, the output files that the callback table
// serves, and the pages of the page road. The export-module sink implements it; the engine never owns its sink.
//
// The sink keeps the loaded format module and the entry that the module lists for the chosen format. Everything here
// runs on the host's thread, re-entrantly while the engine is inside a call into the module.
#pragma once

#include "export/engine/ExportSinkKind.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/sinks/PageProduction.h"
#include "interfaces/ExportModule.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSObject;
class DSExportFormatLibrary;

class DSExportEngineSink
{
public:
    virtual ~DSExportEngineSink() = default;

    virtual DSExportFormatLibrary& formatLibrary() const = 0;
    /// The entry that the module lists for the chosen format (module memory; read at most formatEntryReadSize bytes).
    virtual const ExportFormatEntry& formatEntry() const = 0;
    virtual ExportJob formatJob() const = 0;
    virtual ExportSinkKind kind() const = 0;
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

    // The pages of the sink's document, data source and view, through its page producer.

    /// Works out the total page count when the report needs it; `counted` says that the counting pass ran.
    virtual Status ensureTotalPageCount(bool& counted) = 0;
    /// Writes page `pageNumber` as page records into `file` or a memory block, as DSPageProducer::producePage.
    virtual Status producePage(std::uint32_t pageNumber, PageTarget target, HANDLE file, const EpfOptions& options,
                               PageProduction& produced) = 0;
};

} // namespace zentyr
