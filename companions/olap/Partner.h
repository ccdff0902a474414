// The partner that the report makes next to a connection.
#pragma once

#include "framework/ComObject.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::olap {

class Partner final : public ComObject<IOlapPartner>
{
public:
    HRESULT STDMETHODCALLTYPE ownerWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = GetActiveWindow();
        return S_OK;
    }
};

} // namespace zentyr::olap
