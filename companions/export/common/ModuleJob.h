// What the jobs of format and destination modules share, and what every entry point of an export module does around
// its work: no exception leaves the module, running out of memory becomes a failure whose text the job (or, before
// there is one, the module) gives, and a job's error text lives as long as the job.
#pragma once

#include "interfaces/ExportModule.h"

#include <cstdint>
#include <new>
#include <string>

namespace zentyr {

/// The failure that an entry point answers for a lack of memory, and for any failure without a result of its own.
inline constexpr std::int32_t guardedFailure = 1;

/// The base of FormatJob and DestinationJob: the text of the job's last failure, which GetErrorText gives.
class ModuleJob
{
public:
    virtual ~ModuleJob() = default;

    const std::wstring& errorText() const { return m_errorText; }
    void setErrorText(std::wstring text) { m_errorText = std::move(text); }

protected:
    /// Sets the text and gives the failure to return.
    ExportResult fail(std::wstring text)
    {
        setErrorText(std::move(text));
        return static_cast<ExportResult>(guardedFailure);
    }

private:
    std::wstring m_errorText;
};

namespace moduleEntry {

/// Runs `work`, whose result converts to the entry point's; the text goes to `job`, or to `setupError` without one.
template <class Work>
std::int32_t guardedCall(ModuleJob* job, std::wstring& setupError, Work work)
{
    try {
        return static_cast<std::int32_t>(work());
    } catch (const std::bad_alloc&) {
        // Setting the text may run out of memory too; the old text then stays.
        try {
            if (job)
                job->setErrorText(L"Memory full.");
            else
                setupError = L"Memory full.";
        } catch (const std::bad_alloc&) {
        }
        return guardedFailure;
    }
}

/// Whether EncodeOptions clears the caller's block pointer before it encodes, so that a failure leaves it null.
enum class OutBlock { keptOnFailure, clearedFirst };

/// The body of EncodeOptions and DecodeOptions: `encode` gives the job's options as a block that the caller frees
/// through FreeOptions.
template <class Encode>
std::int32_t encodeOptions(ModuleJob* job, std::wstring& setupError, ExportOptionBlock** block, std::uint16_t* length,
                           OutBlock out, Encode encode)
{
    if (!job || !block)
        return guardedFailure;
    if (out == OutBlock::clearedFirst)
        *block = nullptr;
    return guardedCall(job, setupError, [&] {
        ExportOptionBlock* encoded = encode();
        if (!encoded)
            return static_cast<ExportResult>(guardedFailure);
        if (length)
            *length = encoded->size;
        *block = encoded;
        return ExportResult::ok;
    });
}

/// The body of FreeOptions: every block a module hands out is one allocation.
inline std::int32_t freeOptions(ExportOptionBlock* block)
{
    ::operator delete(block);
    return static_cast<std::int32_t>(ExportResult::ok);
}

/// The body of GetErrorText: the job's text, or without a job that of the set-up that made none; null for no text.
inline const wchar_t* errorText(const ModuleJob* job, const std::wstring& setupError)
{
    const std::wstring& text = job ? job->errorText() : setupError;
    return text.empty() ? nullptr : text.c_str();
}

} // namespace moduleEntry
} // namespace zentyr
