// The base of the fields of a cube's dimensions and levels, which go with their last use or hold: nothing but the
// grids and slices that show them keeps them.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"

namespace zentyr {

class OlapSelfRemovingField : public RDFieldDefinition
{
    DECLARE_CLASS(OlapSelfRemovingField, RDFieldDefinition)

protected:
    using RDFieldDefinition::RDFieldDefinition;

    void onLastUse() override { removeIfUnwanted(); }
    void onLastHold() override { removeIfUnwanted(); }

private:
    void removeIfUnwanted()
    {
        if (!isUsedOrHeld() && getOwner())
            getOwner()->removeField(*this);
    }
};

} // namespace zentyr
