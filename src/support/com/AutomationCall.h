// The frame in which every automation method runs: one call at a time in the process, no exception let out, and a
// failure turned into what a host expects.
//
//     return automationCall(IID_IReport, [&]() -> AutomationResult {
//         if (width < 0)
//             return ReportText::negativeValue;   // a message of the string table
//         RETURN_IF_FAILED(checkNotBusy());       // an HRESULT
//         return definition.setWidth(width);      // a Status
//     });
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "support/errors/ErrorExceptions.h"

#include <functional>
#include <type_traits>
#include <variant>

namespace zentyr {

/// Holds the automation mutex, which its thread may take again: an event handler may call back.
class AutomationLock : ScopeBound
{
public:
    AutomationLock() noexcept;
    ~AutomationLock();

    /// Whether this is the thread's first hold on the mutex.
    bool isOutermost() const { return m_isOutermost; }

private:
    bool m_isOutermost;
};

/// How the body of an automation method ended.
class [[nodiscard]] AutomationResult
{
public:
    AutomationResult(HRESULT result) : m_outcome(result) {}
    AutomationResult(Status status) : m_outcome(status) {}
    AutomationResult(StringId message) : m_outcome(message) {}

    /// The result for the host. A failing status or a message is raised with error information.
    HRESULT toHResult(REFIID interfaceId) const noexcept;

private:
    std::variant<HRESULT, Status, StringId> m_outcome;
};

/// Calls a body that gives an HRESULT, a Status, a StringId, an AutomationResult, or nothing for S_OK.
template <class Body, class... Arguments>
AutomationResult resultOf(Body&& body, Arguments&&... arguments)
{
    using Result = std::invoke_result_t<Body, Arguments...>;
    static_assert(!std::is_same_v<Result, bool>, "A bool does not say which failure it means.");
    if constexpr (std::is_void_v<Result>) {
        std::invoke(std::forward<Body>(body), std::forward<Arguments>(arguments)...);
        return S_OK;
    } else {
        return std::invoke(std::forward<Body>(body), std::forward<Arguments>(arguments)...);
    }
}

template <class Body>
HRESULT automationCall(REFIID interfaceId, Body&& body) noexcept
{
    const AutomationLock lock;
    // What an earlier call left on the chain must not be reported as the cause of this one's failure.
    if (lock.isOutermost())
        clearCurrentError();
    try {
        return resultOf(std::forward<Body>(body)).toHResult(interfaceId);
    } catch (...) {
        return AutomationResult(setErrorFromException()).toHResult(interfaceId);
    }
}

} // namespace zentyr
