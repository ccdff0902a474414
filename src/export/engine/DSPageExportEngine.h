// DSPageExportEngine is the export engine of page-oriented format modules (export kinds 2 and 7): it generates the
// report's pages as encapsulated pages through a page producer and hands them to the module one at a time, for the
// page ranges the module names or the pages it says it needs, as a temporary file or as a memory block. It sets the
// encapsulation options of charts and maps from the chosen format entry. It keeps only the callbacks that make sense
// for pages (the output files, grid tables, formatted texts, captions and its own position); the rows of the record
// formats answer "unavailable".
#pragma once

#include "export/engine/DSExportEngine.h"

namespace zentyr {

class EpfOptions;

class DSPageExportEngine final : public DSExportEngine
{
public:
    using DSExportEngine::DSExportEngine;

    Status exportStep(bool& done, const std::uint32_t* stop) override;

    /// A page export answers only the callbacks that make sense for pages.
    bool answersRecords() const override { return false; }
    /// The first record of the current page when known; both change levels -1.
    CallbackResult getPosition(ExportPositionRecord* position) override;

    /// The encapsulation options that the format entry asks for, set into `options` for modules of version 0x0800
    /// and later. Reads at most formatEntryReadSize bytes of the entry.
    static void setEncapsulationOptions(EpfOptions& options, const ExportFormatEntry& entry,
                                        std::uint16_t moduleVersion);

private:
    std::uint32_t m_currentPage = 0;
    std::uint32_t m_pagesHanded = 0;
    std::uint16_t m_currentRange = 0;
};

} // namespace zentyr
