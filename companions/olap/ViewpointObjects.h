// The objects through which a viewpoint is read and changed: its axes, dimensions, hierarchies, levels, members,
// selections and result. Each keeps its viewpoint alive.
#pragma once

#include "companions/olap/Viewpoint.h"

namespace zentyr::olap {

ComPtr<IOlapAxes> makeAxes(Viewpoint& viewpoint);
ComPtr<IOlapResult> makeResult(Viewpoint& viewpoint);
ComPtr<IOlapDimension> makeDimension(Viewpoint& viewpoint, std::size_t dimension);
ComPtr<IOlapMember> makeMember(Viewpoint& viewpoint, const CubeMember& member);
ComPtr<IOlapSelection> makeSelection(Viewpoint& viewpoint, std::size_t dimension, bool working);
ComPtr<IOlapHierarchy> makeHierarchy(Viewpoint& viewpoint, std::size_t dimension);
ComPtr<IOlapEntries> makeEntries(Viewpoint& viewpoint, std::vector<std::wstring>& entries);
ComPtr<IOlapHeadingFields> makeHeadingFields(Viewpoint& viewpoint);
ComPtr<IOlapDescriptor> makeDescriptor(std::shared_ptr<ViewpointCore> core, std::wstring name, std::wstring uniqueName);

/// The dimension, of this viewpoint, that an engine dimension stands for; nothing for another viewpoint's.
std::optional<std::size_t> dimensionOf(Viewpoint& viewpoint, IOlapDimension* dimension);
/// The member that an engine member stands for; nothing for anything else.
std::optional<CubeMember> memberOf(IUnknown* member);

/// Answers a collection's index: a number from 1 up to `count`, or nothing with DISP_E_BADINDEX set.
std::optional<std::size_t> numberIndex(const VARIANT& index, std::size_t count);

} // namespace zentyr::olap
