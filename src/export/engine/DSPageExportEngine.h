// DSPageExportEngine is the export engine of page-oriented format modules (export kinds 2 and 7): it generates the
// report's pages as encapsulated pages through a page producer and hands them to the module one at a time, for the
// page ranges the module names or the pages it says it needs, as a temporary file or as a memory block. It sets the
// encapsulation options of charts and maps from the chosen format entry. It keeps only the callbacks that make sense
// for pages; the others answer "unavailable".
#pragma once

#include "export/engine/DSExportEngine.h"

namespace zentyr {

class EpfOptions;

class DSPageExportEngine final : public DSExportEngine
{
public:
    using DSExportEngine::DSExportEngine;

    Status exportStep(bool& done, const std::uint32_t* stop) override;

    CallbackResult beginSections(const void*, bool) override { return CallbackResult::unavailable; }
    CallbackResult beginSection(const SectionRecord*, bool) override { return CallbackResult::unavailable; }
    CallbackResult endSection() override { return CallbackResult::unavailable; }
    CallbackResult reevaluateSections() override { return CallbackResult::unavailable; }
    CallbackResult getFieldObjectText(const LineItemRecord*, const ValueTextRecord**, std::int32_t*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getFieldObjectValue(const LineItemRecord*, const void**, std::int32_t*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult formatFieldObjectValue(const LineItemRecord*, bool, const void*, const ValueTextRecord**) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getGridTableLegacy(const GridTableRecord**) override { return CallbackResult::unavailable; }
    CallbackResult getObjectPicture(const PictureRecord*, HANDLE*) override { return CallbackResult::unavailable; }
    CallbackResult getFieldText(const FieldObjectRecord*, const ValueTextRecord**, std::int32_t*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getFieldValue(const FieldObjectRecord*, const void**, std::int32_t*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult formatFieldValue(const FieldObjectRecord*, bool, const void*, const ValueTextRecord**) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getObjectPictureChecked(const ObjectRecord*, HANDLE*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getFontRecord(const FontRecord*, FontRecord**, const void*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getBorderRecord(const BorderRecord*, const BorderRecord**, const void*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getFieldFormatRecord(const FieldFormatRecord*, const FieldFormatRecord**, const void*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getObjectFormatRecord(const ObjectFormatRecord*, const ObjectFormatRecord**, const void*) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult getSectionFormatRecord(const SectionFormatRecord*, const SectionFormatRecord**) override
    {
        return CallbackResult::unavailable;
    }
    CallbackResult exportSubreport(const SubreportRecord*, ExportJob) override { return CallbackResult::unavailable; }
    CallbackResult getGroupPath(std::int16_t, ExportGroupPathRecord*) override { return CallbackResult::unavailable; }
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
