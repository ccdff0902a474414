// The cube browser: the user picks a cube file, its database and its cube in the connection dialog, and the browser
// hands out a connection that holds the chosen text, not yet connected.
#pragma once

#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::olap {

class CubeBrowser final : public ComObject<IOlapCubeBrowser, SupportsErrorInfo<IOlapCubeBrowser>>
{
public:
    HRESULT STDMETHODCALLTYPE select(IOlapConnection** connection) override;
};

} // namespace zentyr::olap
