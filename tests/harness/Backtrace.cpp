#include "tests/harness/Backtrace.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace zentyr::test {
namespace {

constexpr int mostFrames = 24;

std::string (*describeWhere)() = nullptr;

void printFrame(DWORD64 address)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = "\\?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(address), &module))
        GetModuleFileNameA(module, path, MAX_PATH);
    std::printf("    at %s+0x%llx\n", std::strrchr(path, '\\') + 1, address - reinterpret_cast<DWORD64>(module));
}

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
    for (int frame = 0; frame < mostFrames && (context.Rip || frame == 0); ++frame) {
        // A return address lies just past the call that is of interest.
        printFrame(context.Rip - (frame > 0));
        std::fflush(stdout);
        DWORD64 base = 0;
        if (RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(0, base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
        } else {
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
        }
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
