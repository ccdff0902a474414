/*
 * Carries an EngineError over to COM's error information. publish copies the error into an
 * ErrorRecord and sets that as the calling thread's error object, where a client can read it
 * through IErrorInfo or, as a list with one entry, through IQEErrors.
 */
#include "companions/queryengine/EngineError.h"

#include "framework/Bstr.h"

namespace zentyr::qe {
namespace {

class ErrorRecord final : public ComObject<IErrorInfo, IQEErrors>
{
public:
    explicit ErrorRecord(EngineError error) : m_error(std::move(error)) {}

    HRESULT STDMETHODCALLTYPE GetGUID(GUID* id) override { return give(id, GUID{}); }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) override { return returnBstr(L"Query Engine", source); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* text) override { return returnBstr(m_error.description, text); }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* file) override { return give(file, BSTR{}); }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) override { return give(context, DWORD{}); }

    std::size_t count() override { return 1; }
    // An index past the single entry gives S_OK, and descriptionAt an empty text, so neither
    // fails.
    HRESULT resultAt(std::size_t index) override { return index == 0 ? m_error.result : S_OK; }
    const wchar_t* descriptionAt(std::size_t index) override { return index == 0 ? m_error.description.c_str() : L""; }

private:
    template <class T>
    static HRESULT give(T* result, T value)
    {
        if (!result)
            return E_POINTER;
        *result = value;
        return S_OK;
    }

    EngineError m_error;
};

} // namespace

HRESULT publish(const EngineError& error)
{
    // SetErrorInfo takes its own reference, so the record outlives the temporary pointer, which
    // lets go at the end of this statement.
    SetErrorInfo(0, makeComObject<ErrorRecord>(error).get());
    return error.result;
}

} // namespace zentyr::qe
