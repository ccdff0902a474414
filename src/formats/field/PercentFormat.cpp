#include "formats/field/PercentFormat.h"

#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

Status setFieldObjectPercentFormat(RDFieldObject& object, bool percent)
{
    const RDFieldFormat* current = object.getFieldFormatOptions();
    RDFieldFormat format = current ? *current : RDFieldFormat();
    format.setPercentFormat(percent);
    RETURN_IF_ERROR(object.setFieldFormat(format));
    // Without the sign, a format that follows the system's defaults takes those of the field's type again.
    if (!percent)
        object.refreshDefaultFormats();
    return Status::ok;
}

} // namespace zentyr
