// ExportProgress is what an export shows of how far it has come, and how it learns that the user cancelled it: the
// progress window, when the export shows one, the status sink that shows the data source's reading in it, and the
// clocks that keep both the window and the sink's cancel test to at most once a second, so that a record costs
// neither a window message nor a pumped loop.
//
// The export engine owns one for its run; the window opens as the job starts and closes when the records are done
// or the engine goes. Everything runs on the host's thread.
//
//     ExportProgress progress(sink, true);
//     progress.open(parent, title);
//     progress.setTotal(records);
//     progress.restartClocks();
//     ... for each record: progress.reportProgress(count); if (progress.testCancelled()) break;
#pragma once

#include "export/engine/DSExportEngineSink.h"
#include "records/source/DSStatusSink.h"
#include "support/objects/RefPtr.h"
#include "support/user/DialogRegistry.h"
#include "support/user/UserInterface.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace zentyr {

/// What the progress window of an export is given: its title and the sink that it shows and cancels. The window
/// layer installs its Exporting Records dialog in the dialog registry at start-up.
struct ExportProgressRequest final : ProgressRequest
{
    ExportProgressRequest(HWND parent, std::wstring_view caption, DSExportEngineSink& exporting)
        : ProgressRequest(parent), title(caption), sink(exporting)
    {}

    std::wstring_view title;
    DSExportEngineSink& sink;
};

class ExportProgress
{
public:
    /// `shown`: the export shows a progress window; without one only the sink's cancel test is asked.
    ExportProgress(DSExportEngineSink& sink, bool shown) : m_sink(sink), m_shown(shown) {}
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;
    ~ExportProgress() { close(); }

    bool shown() const { return m_shown; }
    /// Opens the window over `parent` with `title`, when progress is shown.
    void open(HWND parent, std::wstring_view title);
    /// Closes the window, at 100 % when `complete`.
    void close(bool complete = false);
    /// The sink that shows the data source's progress in the window; null when no progress is shown.
    DSStatusSink* statusSink() const { return m_statusSink.get(); }

    /// Shows `text` in the open window.
    void showText(std::wstring_view text);
    /// The records that the export walks, shown as none done yet.
    void setTotal(std::uint32_t total);
    /// Starts the once-a-second clocks at this moment.
    void restartClocks();
    /// Progress with `count` records done, at most once a second.
    void reportProgress(std::uint32_t count);
    /// Whether the sink was cancelled, asked at most once a second.
    bool testCancelled();

private:
    DSExportEngineSink& m_sink;
    bool m_shown;
    std::unique_ptr<ProgressWindow> m_window;
    RefPtr<DSStatusSink> m_statusSink;
    std::uint32_t m_total = 0;
    std::uint32_t m_lastCancelTick = 0;
    std::uint32_t m_lastProgressTick = 0;
};

} // namespace zentyr
