// ExportProgressStatusSink shows how far the data source has read, or how far its other work has come, in the progress
// window of an export. The export's progress (ExportProgress) makes one over its window and hands it to the data
// source while records are read; the window stays the progress's, which lets go of this sink as it closes it.
#pragma once

#include "records/source/DSStatusSink.h"
#include "support/user/UserInterface.h"

#include <cstdint>

namespace zentyr {

class ExportProgressStatusSink final : public DSStatusSink
{
public:
    /// `window` may be null: nothing is shown then.
    explicit ExportProgressStatusSink(ProgressWindow* window) : m_window(window) {}

    bool showReadingRecords(std::uint32_t count, std::uint32_t total, bool, bool) override
    {
        if (m_window)
            m_window->setPosition(count, total);
        return true;
    }
    bool setProgress(std::uint32_t current, std::uint32_t total) override
    {
        if (m_window)
            m_window->setPosition(current, total);
        return true;
    }

private:
    ProgressWindow* m_window;
};

} // namespace zentyr
