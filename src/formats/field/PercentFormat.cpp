#include "formats/field/PercentFormat.h"

#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

Status setFieldObjectPercentFormat(RDFieldObject& object, bool percent)
{
    const RDFieldFormat* current = object.getFieldFormatOptions();
    RDFieldFormat format = current ? *current : RDFieldFormat();
    format.setPercentFormat(percent);
    return object.setFieldFormat(format);
}

} // namespace zentyr
