// Which of a report's tables are commands: a table of the command kind, or one read through the query driver whose
// connection holds no query file's SQL. A command of the repository names its place there ("Repository URI"). The
// designer's trees of a report's tables offer a command's own menu by these.
#pragma once

namespace zentyr {
class QEObjectRef;
}

namespace zentyr::ui {

bool isCommandTable(const QEObjectRef& table);
/// A table whose connection names its place in the repository.
bool isInRepository(const QEObjectRef& table);
/// A command whose text the repository keeps.
bool isRepositoryCommand(const QEObjectRef& table);

} // namespace zentyr::ui
