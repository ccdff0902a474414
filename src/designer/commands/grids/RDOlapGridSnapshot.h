// An image of what an OLAP grid keeps of its own beside the engine's viewpoint: its slice conditions and its field
// entries, written into memory once and read back as often as a command needs them. The viewpoint is held beside
// the image, never written into it.
//
//     RDOlapGridSnapshot image;
//     RETURN_IF_ERROR(image.captureFromLists(conditions, entries, view));
//     RETURN_IF_ERROR(image.restoreToLists(conditions, entries, view, fields));   // bound to the view's slicer
//
// The image is an archive: a word N and N slice conditions, a word 0 (no slice field list follows), a word M and M
// field entries.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapSliceConditions.h"
#include "model/olap/RDOlapGridFieldEntry.h"

#include <cstddef>
#include <vector>

namespace zentyr {

class RDFieldManager;

class RDOlapGridSnapshot
{
public:
    void clear();
    bool isEmpty() const { return m_image.empty(); }
    IOlapObject* view() const { return m_view.get(); }

    Status captureFromLists(const SliceConditions& conditions, const OlapGridFieldEntries& entries, IOlapObject* view);
    /// Fresh copies, each condition bound to the dimension of its key on the view's slicer; the lists are left empty
    /// when the image cannot be read. An empty image gives nothing.
    Status restoreToLists(SliceConditions& conditions, OlapGridFieldEntries& entries, ComPtr<IOlapObject>& view,
                          RDFieldManager& fields) const;

private:
    std::vector<std::byte> m_image;
    ComPtr<IOlapObject> m_view;
};

} // namespace zentyr
