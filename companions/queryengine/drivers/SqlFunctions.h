// The functions that the drivers offer for SQL expressions.
#pragma once

#include "interfaces/QueryEngineConnection.h"

#include <functional>
#include <vector>

namespace zentyr::qe {

std::span<const QEFunction> sqliteFunctions();

/// ODBC's scalar functions that a driver has; `information` answers as SQLGetInfo does.
std::vector<QEFunction> odbcFunctions(const std::function<std::uint32_t(std::uint16_t)>& information);

} // namespace zentyr::qe
