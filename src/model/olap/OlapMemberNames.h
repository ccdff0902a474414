// The texts of the members of a level of a cube's dimension, as an OLAP grid shows them, for the value lists of the
// format dialogs, which show these where other fields show sampled values of the database. The member texts follow the
// grid's member label kind and the dimension's own description.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDOlapGenerationFieldDefinition;
class RDOlapGridObject;
class RDReportObject;

/// Kinds of member text: the caption, the name, both ("caption : name"), the unique name.
enum class OlapMemberDisplayKind : std::int32_t { caption = 1, name = 2, captionAndName = 3, uniqueName = 4 };

/// The kind that the dimension's description chooses, else the caption where `preferCaption`, else the unique name.
OlapMemberDisplayKind getMemberDisplayKind(IOlapDimension& dimension, bool preferCaption);
Status getMemberText(IOlapMember& member, OlapMemberDisplayKind kind, std::wstring& text);
/// The same of the member that the position's selected level stands for.
Status getMemberText(IOlapPositionPage& position, OlapMemberDisplayKind kind, std::wstring& text);
/// The label of the position's member in an OLAP grid: its text as the grid's viewpoint shows the dimension's
/// members, `dimension` being one of that viewpoint or of another opened on it.
Status getGridMemberDisplayText(const RDOlapGridObject& grid, IOlapDimension& dimension, IOlapPositionPage& position,
                                bool preferCaption, std::wstring& text);

/// The level number of the member of the dimension's hierarchy with the unique name, read within a read scope on the
/// undo manager (none: no scope); -1 until it is read.
Status getMemberLevel(IOlapDimension& dimension, IOleUndoManager* undoManager, std::wstring_view uniqueName,
                      std::int32_t& level);
/// The ancestor of the member at `level` (the member itself at its own level): its text as the dimension shows its
/// members, preferring captions, and its unique name. Status::notSupported, unrecorded, for a member above `level`.
Status getAncestorAtLevel(IOlapDimension& dimension, IOleUndoManager* undoManager, std::wstring_view uniqueName,
                          std::int32_t level, std::wstring& caption, std::wstring& ancestorUniqueName);

/// Appends the texts of the level's members that the grid of `object` (an object inside an OLAP grid) shows; the
/// engine's navigation stays out of its undo history.
Status listMemberNames(const RDOlapGenerationFieldDefinition& level, const RDReportObject& object,
                       std::vector<std::wstring>& names);

} // namespace zentyr
