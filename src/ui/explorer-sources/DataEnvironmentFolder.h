// The "Data Environment" folder of the data explorer, for a development environment that hosts data environments:
// below it each data environment of the host's project, below each the connections that its top-level commands use
// (by their "ConnectionName"), below each connection its top-level commands, and below each command its child
// commands, those of a shaped command, which keep their "ShapeText" in their property lists.
//
//     DataEnvironmentLists lists;
//     if (expandDataEnvironments(folder, hostComponents, lists))
//         const DataEnvironmentItem* command = findDataEnvironmentCommand(node, lists.commands);
//
// Everything is read from the host's objects by property name; a property that cannot be read passes over that
// command and all below it. Names are compared exactly, letter case included.
#pragma once

#include "database/environment/DataEnvironmentEnumeration.h"
#include "ui/explorer/DbItem.h"

namespace zentyr::ui {

/// The folder's name, which the commands' nodes are found below.
inline constexpr wchar_t dataEnvironmentFolderName[] = L"Data Environment";

/// The pictures of the nodes made here.
namespace DataEnvironmentImage {
inline constexpr std::int32_t environment = 22748;
inline constexpr std::int32_t connection = 22744;
inline constexpr std::int32_t command = 22746;
} // namespace DataEnvironmentImage

/// Fills the folder from the host's collection of components, keeping what was found in `lists` for later look-ups.
/// True when the enumeration succeeded, also when it found nothing; false, with the folder left alone, when it
/// failed.
bool expandDataEnvironments(DbItem& folder, IDispatch* components, DataEnvironmentLists& lists);

/// Adds below `node` the child commands of the command `entry`, and theirs in turn.
void addChildCommands(DbItem& node, const DataEnvironmentItem& entry, const DataEnvironmentItems& commands);

/// The command that a command's node stands for, told apart by its name, its connection's, its data environment's
/// and its parent command's; null for none.
const DataEnvironmentItem* findDataEnvironmentCommand(const DbItem& node, const DataEnvironmentItems& commands);

} // namespace zentyr::ui
