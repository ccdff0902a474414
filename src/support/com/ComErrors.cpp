#include "support/com/ComErrors.h"

#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "support/ApplicationName.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorExceptions.h"
#include "support/strings/StringTable.h"

#include <algorithm>
#include <span>

namespace zentyr {
namespace {

// clang-format off
constexpr std::uint32_t repositoryRequestFailures[] = {
    0x80047000, 0x80047005, 0x80047007, 0x80047008, 0x80047009, 0x8004700C, 0x8004700F, 0x80047011, 0x80047015,
    0x80047016, 0x80047026, 0x80047029, 0x8004702C, 0x8004702D, 0x80047030, 0x80047033, 0x80047034, 0x80047035,
    0x80047040, 0x80047041, 0x80047044, 0x80047046, 0x80047048, 0x80047049, 0x8004704A};
constexpr std::uint32_t repositoryAccessFailures[] = {0x80047012, 0x80047013, 0x8004704B};
constexpr std::uint32_t repositoryItemFailures[] = {
    0x80047001, 0x80047002, 0x80047006, 0x8004700A, 0x80047010, 0x80047014, 0x80047017, 0x80047018, 0x8004701C,
    0x8004701E, 0x80047020, 0x80047025, 0x80047028, 0x8004702F, 0x80047032, 0x80047036, 0x80047038, 0x80047039};
constexpr std::uint32_t repositoryStorageFailures[] = {
    0x8002702A, 0x8002702B, 0x80047003, 0x80047004, 0x8004700B, 0x8004700E, 0x80047019, 0x8004701A, 0x8004701B,
    0x8004701D, 0x8004701F, 0x80047021, 0x80047023, 0x80047027, 0x80047031, 0x80047037};
constexpr std::uint32_t repositoryConnectionFailures[] = {
    0x80047022, 0x80047024, 0x8004702E, 0x80047042, 0x80047043, 0x80047045};
// clang-format on

/// The repository reports this as a failure, but the request has had its effect.
constexpr auto harmlessRepositoryResult = static_cast<HRESULT>(0x8004700D);

struct FailureGroup
{
    Status status;
    std::span<const std::uint32_t> results;
};

constexpr FailureGroup repositoryFailures[] = {
    {ForeignError::repositoryRequest, repositoryRequestFailures},
    {ForeignError::repositoryAccess, repositoryAccessFailures},
    {ForeignError::repositoryItem, repositoryItemFailures},
    {ForeignError::repositoryStorage, repositoryStorageFailures},
    {ForeignError::repositoryConnection, repositoryConnectionFailures},
};

std::wstring takeErrorDetails()
{
    const std::optional<ErrorInfo> error = takeErrorInfo();
    if (!error || error->description.empty())
        return {};
    return error->source.empty() ? error->description : error->description + L" (" + error->source + L')';
}

/// Refusals of the string table open with a heading that names the file they are about, "...%1s:", and the refusal
/// on the next line. One raised with no name would send the host looking for a file error, so its heading goes and
/// the refusal is raised alone.
std::wstring withoutNamelessHeading(StringId message, std::wstring text)
{
    constexpr std::wstring_view namedHeadingEnd = L"%1s:";
    const std::wstring_view messageTemplate = resourceString(message);
    const std::size_t headingEnd = messageTemplate.find(L'\n');
    if (headingEnd == std::wstring_view::npos)
        return text;
    const std::wstring_view heading = messageTemplate.substr(0, headingEnd);
    if (!heading.ends_with(namedHeadingEnd))
        return text;
    // The heading as it reads without a name: the text before the insert, and its colon.
    std::wstring nameless(heading.substr(0, heading.size() - namedHeadingEnd.size()));
    nameless += L":\n";
    return text.starts_with(nameless) ? text.substr(nameless.size()) : text;
}

} // namespace

HRESULT raiseComError(REFIID interfaceId, std::uint16_t code, std::wstring_view description) noexcept
{
    return comBoundary([&] {
        RETURN_IF_FAILED(setErrorInfo({interfaceId, std::wstring(description), applicationName()}));
        return automationErrorCode(code);
    });
}

std::optional<HRESULT> comResultWithoutErrorInfo(Status status) noexcept
{
    switch (status) {
    case Status::ok: return S_OK;
    case Status::memoryFull: return E_OUTOFMEMORY;
    case Status::notImplemented: return E_NOTIMPL;
    default: return std::nullopt;
    }
}

namespace {

struct ChainDescription
{
    /// The error that the host is told of: the deepest with a message, or the status itself where none has one.
    Status code;
    std::wstring text;
};

ChainDescription describeChain(Status status)
{
    ChainDescription description{status, {}};
    const Status cause = getErrorText(setCurrentErrorCode(status), description.text);
    if (description.text.empty()) {
        description.text = formatMessageText(ComText::unexplainedFailure, static_cast<std::uint16_t>(cause));
    } else {
        description.text = withoutNamelessHeading(messageId(cause), std::move(description.text));
        description.code = cause;
    }
    return description;
}

} // namespace

HRESULT comErrorFromStatus(REFIID interfaceId, Status status) noexcept
{
    if (const std::optional<HRESULT> result = comResultWithoutErrorInfo(status))
        return *result;
    return comBoundary([&] {
        const ChainDescription description = describeChain(status);
        return raiseComError(interfaceId, static_cast<std::uint16_t>(description.code), description.text);
    });
}

HRESULT comErrorWithResult(REFIID interfaceId, HRESULT result, Status status) noexcept
{
    // Only "Not implemented." keeps its own code: running out of memory is a failure like any other of the member.
    if (status == Status::ok || status == Status::notImplemented)
        return *comResultWithoutErrorInfo(status);
    return comBoundary([&] {
        RETURN_IF_FAILED(setErrorInfo({interfaceId, describeChain(status).text, applicationName()}));
        return result;
    });
}

HRESULT comErrorFromStringId(REFIID interfaceId, StringId message) noexcept
{
    return comBoundary([&] {
        return raiseComError(interfaceId, static_cast<std::uint16_t>(message),
                             withoutNamelessHeading(message, formatMessageText(message)));
    });
}

Status mapHResultToStatus(HRESULT result) noexcept
{
    if (SUCCEEDED(result) || result == harmlessRepositoryResult)
        return Status::ok;
    switch (result) {
    case E_NOTIMPL: return Status::notImplemented;
    case E_OUTOFMEMORY: return Status::memoryFull;
    case E_UNEXPECTED: return Status::notSupported;
    case E_ACCESSDENIED: return ForeignError::accessDenied;
    case E_ABORT: return ForeignError::aborted;
    default: break;
    }
    for (const FailureGroup& group : repositoryFailures) {
        if (std::ranges::count(group.results, static_cast<std::uint32_t>(result)) != 0)
            return group.status;
    }
    return ForeignError::failed;
}

Status statusFromHResult(HRESULT result) noexcept
{
    if (SUCCEEDED(result))
        return Status::ok;
    return catchErrors([&] {
        const std::wstring details = takeErrorDetails();
        const Status status = mapHResultToStatus(result);
        return failed(status) ? reportError(status, details) : setCurrentError(nullptr);
    });
}

} // namespace zentyr
