// What a cross-tab's definition asks of the report object that shows it. The cross-tab object implements it and
// hands itself to the definition that it makes, so that the definition, which the object includes, needs nothing of
// the object's class in return.
//
//     definition->setCrossTabOwner(this);         // in the object's createDefinition
//     if (CrossTabOwner* owner = crossTabOwner())  // in the definition
//         owner->setGrandTotalColours(row, column);
#pragma once

#include "support/drawing/Geometry.h"

namespace zentyr {

class RDGridObject;

class CrossTabOwner
{
public:
    /// The grid object that lays the definition out: the summary labels are made in its section, with its fonts, and
    /// the fields of the summaries are its report's.
    virtual RDGridObject& ownerGrid() = 0;
    /// The width of the column of summary labels in the row-label area, with its line; 0 without one.
    virtual Twips summaryLabelColumnWidth() const = 0;
    /// The fills of the grand total row and of the grand total column.
    virtual void setGrandTotalColours(COLORREF row, COLORREF column) = 0;

protected:
    ~CrossTabOwner() = default;
};

} // namespace zentyr
