#include "tests/harness/Backtrace.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zentyr::test {
namespace {

constexpr int mostFrames = 24;

std::string (*describeWhere)() = nullptr;

void printFrame(std::uintptr_t address)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = "\\?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(address), &module))
        GetModuleFileNameA(module, path, MAX_PATH);
    std::printf("    at %s+0x%llx\n", std::strrchr(path, '\\') + 1,
                static_cast<unsigned long long>(address - reinterpret_cast<std::uintptr_t>(module)));
}

#if defined(__x86_64__)

std::uintptr_t programCounter(const CONTEXT& context)
{
    return context.Rip;
}

// Every 64-bit function but a leaf one has unwinding data, and a leaf one leaves its return address on the top of the
// stack.
bool stepToCaller(CONTEXT& context)
{
    DWORD64 base = 0;
    if (RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        RtlVirtualUnwind(0, base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
    } else {
        context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
        context.Rsp += sizeof(DWORD64);
    }
    return context.Rip != 0;
}

#elif defined(__i386__)

std::uintptr_t programCounter(const CONTEXT& context)
{
    return context.Eip;
}

// A saved frame pointer and the return address above it, as every frame of the checked build begins.
struct Frame
{
    DWORD callerFrame;
    DWORD returnAddress;
};

// A crash may have left anything in the frame pointer, and reading a wrong address here would crash the backtrace.
bool isReadable(const void* address, std::size_t size)
{
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT)
        return false;
    constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    return (region.Protect & readable) && !(region.Protect & PAGE_GUARD) && start + size <= regionEnd;
}

// 32-bit code has no unwinding data, but the checked build keeps frame pointers: each frame starts with its caller's
// frame pointer and the return address into it. A stack grows down, so a caller's frame lies above.
bool stepToCaller(CONTEXT& context)
{
    const auto* frame = reinterpret_cast<const Frame*>(static_cast<std::uintptr_t>(context.Ebp));
    if (context.Ebp % alignof(Frame) != 0 || !isReadable(frame, sizeof(Frame)) || frame->callerFrame <= context.Ebp)
        return false;
    context.Eip = frame->returnAddress;
    context.Esp = context.Ebp + sizeof(Frame);
    context.Ebp = frame->callerFrame;
    return context.Eip != 0;
}

#else
#error "The backtrace knows the frames of x86 and x86-64 only."
#endif

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception)
{
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    char reason[40];
    std::snprintf(reason, sizeof reason, "Exception %08lx", code);
    stopWithBacktrace(code == EXCEPTION_ILLEGAL_INSTRUCTION ? "Undefined behaviour" : reason, describeWhere().c_str(),
                      *exception->ContextRecord);
}

void onAbort(int)
{
    stopHereWithBacktrace("Aborted", describeWhere().c_str());
}

} // namespace

void stopOnCrashes(std::string (*where)())
{
    describeWhere = where;
    SetUnhandledExceptionFilter(onCrash);
    std::signal(SIGABRT, onAbort);
    ULONG stackForBacktrace = 64 * 1024;
    SetThreadStackGuarantee(&stackForBacktrace);
}

void stopWithBacktrace(const char* reason, const char* where, CONTEXT context)
{
    std::printf("%s in %s\n", reason, where);
    for (int frame = 0; frame < mostFrames; ++frame) {
        // A return address lies just past the call that is of interest.
        printFrame(programCounter(context) - (frame > 0));
        std::fflush(stdout);
        if (!stepToCaller(context))
            break;
    }
    TerminateProcess(GetCurrentProcess(), 3);
    __builtin_unreachable();
}

void stopHereWithBacktrace(const char* reason, const char* where)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    stopWithBacktrace(reason, where, context);
}

void stopThreadWithBacktrace(DWORD threadId, const char* reason, const char* where)
{
    const HANDLE thread = OpenThread(THREAD_ALL_ACCESS, FALSE, threadId);
    SuspendThread(thread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    GetThreadContext(thread, &context);
    stopWithBacktrace(reason, where, context);
}

} // namespace zentyr::test
