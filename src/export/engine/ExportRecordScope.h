// ExportRecordScope is what every answer of an export engine works at: the report's document and data source, the
// format module's job and the sink that holds it, the drilled-down view that is exported, and the record window whose
// current record each callback answers for. The engine owns one and hands it, read only, to the collaborators that
// answer the module's callbacks (the section tracker, the value, format, picture and grid answers).
//
// The window is made as the job starts and the memory context with the module's job, so until then there is none
// and every answer that needs them refuses with badArgument; the scope never owns the sink, the document or the data
// source.
//
//     ExportRecordScope scope(job, sink, document, dataSource, viewContext, groupLevel);
//     scope.setWindow(std::move(window));
//     if (!scope.window())
//         return CallbackResult::badArgument;
#pragma once

#include "export/DSExportFormatLibrary.h"
#include "export/engine/DSExportEngineSink.h"
#include "framework/Handles.h"
#include "interfaces/ExportModule.h"
#include "records/window/DSRecordWindow.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <utility>

namespace zentyr {

class CSObject;
class DSDataSourceBase;
class RDReportDocument;

/// Below this interface version a module knows no area pairs, and no grids.
inline constexpr std::uint16_t areaPairModuleVersion = 0x0500;

class ExportRecordScope
{
public:
    ExportRecordScope(ExportJob job, DSExportEngineSink& sink, RDReportDocument& document, DSDataSourceBase& dataSource,
                      const CSObject* viewContext, std::uint16_t groupLevel)
        : m_job(job),
          m_sink(sink),
          m_document(document),
          m_dataSource(dataSource),
          m_viewContext(viewContext),
          m_groupLevel(groupLevel)
    {}
    ExportRecordScope(const ExportRecordScope&) = delete;
    ExportRecordScope& operator=(const ExportRecordScope&) = delete;

    ExportJob job() const { return m_job; }
    DSExportEngineSink& sink() const { return m_sink; }
    RDReportDocument& document() const { return m_document; }
    DSDataSourceBase& dataSource() const { return m_dataSource; }
    /// The drill-down view that the sink names, or null.
    const CSObject* viewContext() const { return m_viewContext; }
    /// The group level from which the export shows the report's groups.
    std::uint16_t groupLevel() const { return m_groupLevel; }

    /// The interface version of the sink's format module, asked of it once it has answered: a module loaded for a
    /// job keeps its version, and the record callbacks ask for it at every record.
    std::uint16_t moduleVersion() const
    {
        if (m_moduleVersion == 0)
            m_moduleVersion = m_sink.formatLibrary().getVersion();
        return m_moduleVersion;
    }

    /// The window over the data source's records; null until the job starts.
    DSRecordWindow* window() const { return m_window.get(); }
    void setWindow(RefPtr<DSRecordWindow> window) { m_window = std::move(window); }
    /// The memory device context that pictures are made in while the module's job is open; null otherwise.
    HDC memoryContext() const { return m_memoryContext.get(); }
    void setMemoryContext(DcHandle context) { m_memoryContext = std::move(context); }

private:
    ExportJob m_job;
    DSExportEngineSink& m_sink;
    RDReportDocument& m_document;
    DSDataSourceBase& m_dataSource;
    const CSObject* m_viewContext;
    std::uint16_t m_groupLevel;
    /// 0 until the module has answered.
    mutable std::uint16_t m_moduleVersion = 0;
    RefPtr<DSRecordWindow> m_window;
    DcHandle m_memoryContext;
};

} // namespace zentyr
