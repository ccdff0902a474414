/*
 * Turns a failed HRESULT of the query engine into a Status and puts what the engine said about it
 * into the error chain. The code is mapped through a table, then the COM error object of the
 * thread is taken: if it offers a list of records, the failing ones are reported, otherwise its
 * single description is. That object is state of the calling thread, so getComErrorDescription
 * must follow the failed call directly, before another COM call replaces or clears it.
 */
#include "database/engine/EngineErrors.h"

#include "database/DatabaseMessages.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "interfaces/QueryEngineTypes.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

using namespace DatabaseError;

struct ResultRange
{
    std::uint32_t first;
    std::uint32_t last;
    Status status;
};

// Both ends belong to a range, and a single code is written as both. No two ranges overlap, so the
// order of the rows does not affect the result: 0x80049105 lies between 0x80049101 and 0x80049106
// and gives engineError.
constexpr ResultRange resultRanges[] = {
    {0x80004001, 0x80004001, Status::notImplemented},
    {0x8007000E, 0x8007000E, Status::memoryFull},
    {0x80049003, 0x80049004, engineError},
    {0x80049006, 0x80049009, engineError},
    {0x80049010, 0x80049019, engineError},
    {0x80049020, 0x80049023, engineError},
    {0x80049101, 0x80049106, engineError},
    {0x80049200, 0x80049203, engineError},
    {0x80049207, 0x80049208, engineError},
    {0x80049210, 0x80049210, engineError},
    {0x80049000, 0x80049000, FieldError::logonFailed},
    {0x80040154, 0x80040154, loadingInformation},
    {0x80049005, 0x80049005, loadingInformation},
    {0x80049002, 0x80049002, openingRowset},
    {0x80049024, 0x80049024, openingRowset},
    {0x80049100, 0x80049100, dataNotAccessible},
    {0x80049204, 0x80049206, dataNotAccessible},
    {0x80070005, 0x80070005, dataNotAccessible},
    {0x80049001, 0x80049001, openingConnection},
    {0x8002000B, 0x8002000B, propertyNotFound},
    {0x80070057, 0x80070057, invalidArgument},
    {0x80049025, 0x80049025, queryImpossible},
    {0x80049300, 0x80049300, modelNotLoaded},
    {0x80049301, 0x80049301, modelDamaged},
    {0x80049302, 0x80049302, modelLogonRefused},
    {0x80049303, 0x80049303, modelAccessDenied},
    {0x80049304, 0x80049304, modelPropertyUnreadable},
    {0x80049305, 0x80049305, modelPropertyRefused},
    {0x80049306, 0x80049306, modelFormulaInvalid},
    {0x80049307, 0x80049307, modelFilterInvalid},
    {0x80049308, 0x80049308, modelLinkInvalid},
    {0x80049309, 0x80049309, modelConnectionMissing},
    {0x800D3010, 0x800D3010, modelConnectionFailed},
    {0x800D3011, 0x800D3011, modelConnectionNeedsLogon},
    {0x800D3012, 0x800D3012, modelObjectMissing},
    {0x80049209, 0x80049209, dataObjectChanged},
    {0x800D3013, 0x800D3013, modelFieldMissing},
    {0x800D3014, 0x800D3014, modelParameterMissing},
    {0x800D3015, 0x800D3015, modelRequestRefused},
};

/// Of the two general statuses, one has a place for a text and the other has none.
Status suitedToText(Status status, std::wstring_view text)
{
    // A more exact status passes unchanged, with or without a text.
    if (status != engineError && status != unknownEngineError)
        return status;
    return text.empty() ? unknownEngineError : engineError;
}

Status reportRecords(IQEErrors& errors, Status status)
{
    Status previous = Status::ok;
    for (std::size_t i = 0; i < errors.count(); ++i) {
        const std::wstring_view text = errors.descriptionAt(i);
        const Status mapped = mapQueryEngineResult(errors.resultAt(i));
        if (succeeded(mapped))
            continue;
        previous = reportError(suitedToText(mapped, text), previous, text);
        // When a record maps to the status of the whole call, the reported status takes its place,
        // because the text may have changed it: an unknownEngineError whose record has a text is
        // reported as engineError.
        if (status == mapped)
            status = previous;
    }
    // Here ok means that no failing record was found, not that the engine call succeeded. The
    // caller then falls back on the description of the error object.
    return succeeded(previous) ? Status::ok : status;
}

std::wstring describe(IErrorInfo& error)
{
    Bstr description;
    Bstr source;
    error.GetDescription(description.put());
    error.GetSource(source.put());
    // The source is put in front only when both texts exist, as in "Driver: Login failed". A
    // source alone gives an empty text, which suitedToText treats as none.
    return description.empty() || source.empty() ? description.str() : source.str() + L": " + description.str();
}

} // namespace

Status mapQueryEngineResult(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::ok;
    // A failed HRESULT is negative, so it is compared as unsigned to match the table's constants.
    const auto code = static_cast<std::uint32_t>(result);
    for (const ResultRange& range : resultRanges) {
        if (code >= range.first && code <= range.last)
            return range.status;
    }
    return unknownEngineError;
}

Status getComErrorDescription(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::ok;

    const Status status = mapQueryEngineResult(result);
    ComPtr<IErrorInfo> error;
    // GetErrorInfo hands over the thread's error object and clears it, so it can be fetched only
    // once. A successful result has returned above without touching it.
    GetErrorInfo(0, error.put());
    if (const ComPtr<IQEErrors> records = error.as<IQEErrors>())
        RETURN_IF_ERROR(reportRecords(*records, status));
    const std::wstring text = error ? describe(*error) : L"";
    return reportError(suitedToText(status, text), text);
}

} // namespace zentyr
