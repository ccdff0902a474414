#include "pages/grid/PFGridValueGridSource.h"

#include "support/NotBuiltYet.h"

namespace zentyr {
namespace {

class NoSource final : public PFGridValueGridSource
{
public:
    Status getValueGrid(DSRecordWindow*, const RDGridObject&, std::uint16_t, RefPtr<DSValueGrid>&) override
    {
        return notBuiltYet("DSCrossTabGridManager: the grid of an object at a record");
    }
};

NoSource noSource;
PFGridValueGridSource* installed = nullptr;

} // namespace

PFGridValueGridSource& gridValueGridSource()
{
    return installed ? *installed : noSource;
}

void installGridValueGridSource(PFGridValueGridSource* source)
{
    installed = source;
}

} // namespace zentyr
