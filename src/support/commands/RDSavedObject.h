// A deleted report object, kept by the command that deleted it so that undo can put it back.
#pragma once

#include "framework/ComPtr.h"
#include "support/commands/RDObjectLocator.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentyr {

struct RDSavedObject
{
    TwipsRect bounds{};
    ComPtr<IDataObject> data; ///< The object in its clipboard form.
    RDObjectLocator locator;
    std::optional<std::uint32_t> itemNumber; ///< An OLE object's item, which the object made again takes back.
};

using RDSavedObjectArray = std::vector<RDSavedObject>;

} // namespace zentyr
