// An image of what an OLAP grid keeps of its own beside the engine's viewpoint: its slice conditions, the settings of
// its section heading and its field entries, written into memory once and read back as often as a command needs them.
// The viewpoint is held beside the image, never written into it.
//
//     RDOlapGridSnapshot image;
//     RETURN_IF_ERROR(image.captureFromLists(conditions, &headingFields, entries, view));
//     RETURN_IF_ERROR(image.restoreToLists(conditions, headingFields, entries, view, fields));   // bound to the slicer
//
// The image is an archive in one of two forms. The form of lists: a word N and N slice conditions, a word that is not
// 0 when a slice field list follows (its fields as indexes of the N conditions), a word M and M field entries. The
// form of a grid: the grid's slice conditions the same way, a word that is not 0 when the grid's section heading
// follows in its clipboard form (its class first), then the grid's field entries.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapSliceConditions.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "model/olap/RDOlapSliceFieldList.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zentyr {

class RDFieldManager;
class RDOlapGridObject;
class RDOlapGridSectionHeadingObject;

class RDOlapGridSnapshot
{
public:
    void clear();
    bool isEmpty() const { return m_image.empty(); }
    IOlapObject* view() const { return m_view.get(); }
    void setView(IOlapObject* view) { m_view = view; }

    /// The form of lists; `headingFields` may be null.
    Status captureFromLists(const SliceConditions& conditions, const RDOlapSliceFieldList* headingFields,
                            const OlapGridFieldEntries& entries, IOlapObject* view);
    /// The form of a grid, with its section heading or without; the grid's viewpoint is held beside.
    Status captureFromGrid(const RDOlapGridObject& grid, bool withHeading);

    /// Fresh copies of the form of lists, each condition bound to the dimension of its key on the view's slicer; a
    /// condition whose dimension is not there is "OLAP dimension not found on cube". Nothing is handed out when the
    /// image cannot be read, and an empty image gives nothing.
    Status restoreToLists(SliceConditions& conditions, std::optional<RDOlapSliceFieldList>& headingFields,
                          OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view, RDFieldManager& fields) const;
    /// The form of a grid, its section heading read into `heading` (whose grid is set): an image without one is
    /// "Not supported." then. With no heading given the conditions are read, and the field entries too unless the
    /// image holds a heading.
    Status restoreWithHeading(SliceConditions& conditions, RDOlapGridSectionHeadingObject* heading,
                              OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view, RDFieldManager& fields) const;

private:
    template <class ReadRest>
    Status restore(SliceConditions& conditions, OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view,
                   RDFieldManager& fields, ReadRest readRest) const;

    std::vector<std::byte> m_image;
    ComPtr<IOlapObject> m_view;
};

} // namespace zentyr
