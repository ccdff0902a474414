#pragma once

#include "support/Status.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <atomic>
#include <thread>

namespace zentyr::test {

/// A thread that raises and clears errors of its own until it is stopped: the constructor returns once it has raised
/// the first, so that whatever the test does next runs while another thread changes its chain.
class ErrorRaisingThread
{
public:
    ErrorRaisingThread()
        : m_thread([this] {
              do {
                  ignoreStatus(reportError(FileError::diskFull));
                  clearCurrentError();
                  m_started = true;
              } while (!m_stop);
          })
    {
        while (!m_started)
            std::this_thread::yield();
    }
    ~ErrorRaisingThread() { stop(); }
    ErrorRaisingThread(const ErrorRaisingThread&) = delete;
    ErrorRaisingThread& operator=(const ErrorRaisingThread&) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_started = false;
    std::thread m_thread;
};

} // namespace zentyr::test
