// The summary operations that the summary dialogs offer, in the order of their list, and which of them a field of a
// value type may take. A percentage is never offered: it is an option of the others.
//
//     for (const SummaryOperationRow& row : summaryOperationsFor(field.getValueType())) add(row.text, row.operation);
#pragma once

#include "fields/SummaryOperation.h"
#include "fields/ValueType.h"
#include "support/Status.h"

#include <span>

namespace zentyr::ui {

/// What an operation asks for beside the field.
enum class SummaryArgument { none, secondField, n, p };

struct SummaryOperationRow
{
    StringId text;
    SummaryOperation operation;
    SummaryArgument argument;
};

/// The operations of a field of the type, and first among them the one chosen when the current one is not offered.
std::span<const SummaryOperationRow> summaryOperationsFor(ValueType type);
SummaryOperation defaultSummaryOperation(ValueType type);
/// As `summaryOperationsFor`, for a chart's value: a field that is not a number is only counted.
std::span<const SummaryOperationRow> chartSummaryOperationsFor(ValueType type);
SummaryArgument argumentOf(SummaryOperation operation);

/// The least and the most N (or P) of an operation that takes one.
inline constexpr int leastN = 1;
inline constexpr int leastP = 0;
inline constexpr int mostNOrP = 100;
/// What an operation's N or P is when it is chosen.
inline constexpr int defaultN = 1;
inline constexpr int defaultP = 50;

} // namespace zentyr::ui
