// "Insert OLAP Grid": a new OLAP grid over a cube, made from the engine viewpoint in which its rows, columns and slice
// were arranged. The command keeps a copy of the cube's location of its own, an image of the slice conditions and
// field entries with the fields that its section heading shows, and the look that the grid is to have; the grid takes
// its rows and columns from the viewpoint's axes. Undo takes the grid out again and redo puts the very same one back
// (RDInsertObjectCommand).
//
//     auto command = std::make_unique<RDInsertOlapGridCommand>(document, cube, view, {}, slices, look,
//                                                             &headingFields, section, rect);
//     RETURN_IF_ERROR(document.history().perform(std::move(command)));
#pragma once

#include "designer/commands/grids/RDOlapGridSnapshot.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "model/olap/RDOlapGridFormatData.h"

#include <memory>

namespace zentyr {

class RDOlapCubeInfo;
class RDOlapGridObject;

class RDInsertOlapGridCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertOlapGridCommand, RDInsertObjectCommand)

public:
    /// `headingFields` may be null: the heading then shows no slice.
    RDInsertOlapGridCommand(RDReportDocument& document, const RDOlapCubeInfo& cube, IOlapObject* view,
                            const OlapGridFieldEntries& fieldEntries, const SliceConditions& sliceConditions,
                            const RDOlapGridFormatData& look, const RDOlapSliceFieldList* headingFields,
                            const RDSection& section, const TwipsRect& rect);
    ~RDInsertOlapGridCommand() override;

    /// A copy that could not be made is the status of every step.
    Status prepare() override { return m_status; }
    Status execute() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    Status buildGrid(RDOlapGridObject& grid);

    std::unique_ptr<RDOlapCubeInfo> m_cube;
    RDOlapGridSnapshot m_image;
    RDOlapGridFormatData m_look;
    Status m_status = Status::ok;
};

} // namespace zentyr
