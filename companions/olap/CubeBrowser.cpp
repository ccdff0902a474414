#include "companions/olap/CubeBrowser.h"

#include "companions/olap/Connection.h"
#include "companions/olap/ConnectionDialog.h"
#include "companions/olap/EngineError.h"
#include "framework/Bstr.h"

namespace zentyr::olap {

HRESULT CubeBrowser::select(IOlapConnection** connection)
{
    return comBoundary([&]() -> HRESULT {
        if (!connection)
            return E_POINTER;
        *connection = nullptr;
        ComPtr<ConnectionDialog> dialog = makeComObject<ConnectionDialog>();
        VARIANT_BOOL cancelled = VARIANT_TRUE;
        if (HRESULT result = dialog->setParentWindow(GetActiveWindow()); FAILED(result))
            return result;
        if (HRESULT result = dialog->show(nullptr, &cancelled); FAILED(result))
            return result;
        if (cancelled != VARIANT_FALSE)
            return failWith(E_ABORT, L"No cube was chosen.");
        BSTR text = nullptr;
        if (HRESULT result = dialog->getText(&text); FAILED(result))
            return result;
        ComPtr<Connection> chosen = makeComObject<Connection>();
        chosen->holdText(std::wstring(bstrView(text)));
        SysFreeString(text);
        *connection = chosen.detach();
        return S_OK;
    });
}

} // namespace zentyr::olap
