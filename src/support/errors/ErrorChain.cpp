#include "support/errors/ErrorChain.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "support/tracing/CSTraceScope.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace zentyr {
namespace {

/// Holds each thread's current error. Unlike a thread_local with a destructor, which ties the module to every thread
/// that ever failed, a fiber-local slot is emptied both when a thread ends and when the module is unloaded.
class CurrentErrorSlot
{
public:
    CurrentErrorSlot() = default;
    CurrentErrorSlot(const CurrentErrorSlot&) = delete;
    CurrentErrorSlot& operator=(const CurrentErrorSlot&) = delete;

    ~CurrentErrorSlot()
    {
        if (m_index != FLS_OUT_OF_INDEXES)
            FlsFree(std::exchange(m_index, FLS_OUT_OF_INDEXES));
    }

    /// Null until the thread has recorded an error.
    CSErrorRef* find() const noexcept
    {
        return m_index == FLS_OUT_OF_INDEXES ? nullptr : static_cast<CSErrorRef*>(FlsGetValue(m_index));
    }

    /// Null when there is no memory for it.
    CSErrorRef* findOrMake() const noexcept
    {
        if (CSErrorRef* existing = find())
            return existing;
        std::unique_ptr<CSErrorRef> made(new (std::nothrow) CSErrorRef);
        return made && FlsSetValue(m_index, made.get()) ? made.release() : nullptr;
    }

private:
    static void WINAPI release(void* error) { std::default_delete<CSErrorRef>()(static_cast<CSErrorRef*>(error)); }

    DWORD m_index = FlsAlloc(release);
};

/// Trivial, so it ties the module to no thread.
thread_local std::uint64_t t_currentErrorGeneration = 0;
/// Read by every callback of the export modules before and after its work, where a thread's own slot costs a call.
std::atomic<std::uint64_t> g_latestErrorGeneration{0};

void noteErrorChanged() noexcept
{
    t_currentErrorGeneration = g_latestErrorGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
}

const CurrentErrorSlot& currentErrorSlot() noexcept
{
    static CurrentErrorSlot slot;
    return slot;
}

/// Exists without allocating, and is owned by none of its references.
CSErrorRef permanentMemoryError() noexcept
{
    static const CSErrorInfo error(Status::memoryFull);
    return CSErrorRef(CSErrorRef(), &error);
}

void traceNewError(const CSErrorInfo& error)
{
    // Readers find their way by these, so they would flood the log.
    constexpr Status routineCodes[] = {FileError::noMoreFiles, FileError::invalidTlvRecord, FileError::endOfFile,
                                       FileError::recordNotFound, FileError::notAnOldReport};
    if (!isTracing() || std::ranges::count(routineCodes, error.code()) > 0)
        return;

    CSTraceScope trace;
    trace.start(L"Creating new error object", true);
    trace.logLong(L"Code", static_cast<std::int32_t>(error.code()));
    trace.logText(L"Error message", error.getMessage());
}

CSErrorRef makeError(Status code, const CSErrorRef& cause, std::wstring_view insertText) noexcept
{
    if (succeeded(code))
        return nullptr;
    try {
        const auto error = std::make_shared<const CSErrorInfo>(code, cause, std::wstring(insertText));
        traceNewError(*error);
        return error;
    } catch (const std::bad_alloc&) {
        return cause ? cause : permanentMemoryError();
    }
}

/// The current chain with `code` on top, or none for Status::ok.
CSErrorRef chainToppedBy(Status code) noexcept
{
    const CSErrorRef current = getCurrentError();
    return current && current->code() == code ? current : makeError(code, current, {});
}

std::wstring takeComErrorDescription()
{
    ComPtr<IErrorInfo> info;
    Bstr description;
    if (GetErrorInfo(0, info.put()) != S_OK || !info || FAILED(info->GetDescription(description.put())))
        return {};
    return std::wstring(description.view());
}

} // namespace

Status reportError(Status code, Status cause, std::wstring_view insertText) noexcept
{
    ignoreStatus(setCurrentError(makeError(code, chainToppedBy(cause), insertText)));
    return code;
}

Status reportError(Status code, std::wstring_view insertText) noexcept
{
    return reportError(code, Status::ok, insertText);
}

Status reportComError(Status code, Status cause, std::wstring_view context) noexcept
{
    try {
        const std::wstring description = takeComErrorDescription();
        return reportError(code, cause, context.empty() ? description : std::wstring(context) + L" :" + description);
    } catch (const std::bad_alloc&) {
        return reportError(code, cause);
    }
}

Status reportOleError(HRESULT result) noexcept
{
    try {
        const auto error = std::make_shared<const CSOleErrorInfo>(result);
        traceNewError(*error);
        ignoreStatus(setCurrentError(error));
    } catch (const std::bad_alloc&) {
        ignoreStatus(setCurrentError(permanentMemoryError()));
    }
    return OleError::callFailed;
}

CSErrorRef setCurrentErrorCode(Status code) noexcept
{
    CSErrorRef chain = chainToppedBy(code);
    ignoreStatus(setCurrentError(chain));
    return chain;
}

CSErrorRef getCurrentError() noexcept
{
    const CSErrorRef* current = currentErrorSlot().find();
    return current ? *current : nullptr;
}

std::uint64_t currentErrorGeneration() noexcept
{
    return t_currentErrorGeneration;
}

std::uint64_t latestErrorGeneration() noexcept
{
    return g_latestErrorGeneration.load(std::memory_order_relaxed);
}

Status getCurrentErrorCode() noexcept
{
    const CSErrorRef current = getCurrentError();
    return current ? current->code() : Status::ok;
}

Status setCurrentError(CSErrorRef error) noexcept
{
    if (!error) {
        clearCurrentError();
        return Status::ok;
    }
    CSErrorRef* current = currentErrorSlot().findOrMake();
    if (!current)
        return Status::notSupported;
    if (current->get() != error.get())
        noteErrorChanged();
    *current = std::move(error);
    return (*current)->code();
}

void clearCurrentError() noexcept
{
    if (CSErrorRef* current = currentErrorSlot().find(); current && *current) {
        noteErrorChanged();
        current->reset();
    }
}

Status getErrorText(const CSErrorRef& error, std::wstring& text)
{
    text.clear();
    Status code = error ? error->getDeepestCode() : Status::ok;
    for (const CSErrorInfo* link = error.get(); link; link = link->cause().get()) {
        if (std::wstring message = link->getMessage(); !message.empty()) {
            text = std::move(message);
            code = link->code();
        }
    }
    return code;
}

Status showError(Status code, HWND parent)
{
    const CSErrorRef chain = setCurrentErrorCode(code);
    const HCURSOR previousCursor = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    const ScopeExit finish([previousCursor] {
        SetCursor(previousCursor);
        clearCurrentError();
    });

    for (const CSErrorInfo* error = chain.get(); error; error = error->cause().get()) {
        if (error->code() == Status::memoryFull)
            showMemoryMessageBox();
        else if (const std::wstring message = error->getMessage(); !message.empty())
            showMessageBox(parent, message, {}, MB_OK | MB_ICONEXCLAMATION);
    }
    return Status::ok;
}

Status hresultToStatus(HRESULT result) noexcept
{
    if (result == S_OK)
        return Status::ok;
    return result == E_OUTOFMEMORY || result == STG_E_INSUFFICIENTMEMORY ? Status::memoryFull : Status::notSupported;
}

} // namespace zentyr
