// The type library in this module's resources. It is read from the module itself, so it need not be registered.
#pragma once

#include "framework/ComPtr.h"

namespace zentyr {

HRESULT loadModuleTypeLibrary(ComPtr<ITypeLib>& library);

/// The description of one of the library's interfaces or classes; empty if it has none.
ComPtr<ITypeInfo> findTypeInfo(REFGUID id);

} // namespace zentyr
