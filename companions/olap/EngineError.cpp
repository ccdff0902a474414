/*
 * Stores an error's text under the engine's interface and source name, then passes the result code
 * through unchanged.
 */
#include "companions/olap/EngineError.h"

#include "framework/ErrorInfo.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::olap {

HRESULT failWith(HRESULT result, const std::wstring& description)
{
    setErrorInfo({__uuidof(IOlapObject), description, L"Zentyr OLAP Engine"});
    return result;
}

} // namespace zentyr::olap
