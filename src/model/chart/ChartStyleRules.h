// The rules that derive parts of a chart's look from its kind and its data: the options that follow a change of
// kind, whether a layout of data fits a kind and the kind that fits it, and the kinds of older report files. They
// act on a ChartLook alone.
#pragma once

#include "model/chart/ChartLook.h"
#include "support/Status.h"

namespace zentyr {

/// A layout of data: how many fields the chart groups on, and how many values it shows.
struct ChartDataLayout
{
    std::int32_t conditions = 0;
    std::int32_t values = 0;
    /// Set for a chart of the details for each record; it counts as one condition.
    bool perRecord = false;
};

/// What a kind would take instead, when a layout does not fit it.
struct ChartLayoutAdvice
{
    std::int32_t conditions = 0;
    std::int32_t values = 0;
    bool allowsSecondCondition = false;
};

namespace ChartStyleRules {

/// The kind and subtype of a graph type code of older report files; Status::notSupported, changing nothing, for a
/// code that has none.
Status mapLegacyGraphType(std::int32_t code, std::int32_t& kind, std::int32_t& subtype);
/// The look of a chart of older report files: every axis scales itself, every title is the file's own, and the data
/// axis takes the limits that the file gives, those whose magnitude exceeds 1e-14 (smaller ones stand for none).
void applyOlderScale(ChartLook& look, double minimum, double maximum);
/// Resets the options that depend on the kind, after the kind was changed.
void applyKindDefaults(ChartLook& look);
/// Whether the layout fits the look's kind; `advice` says what would.
bool checkDataLayout(const ChartLook& look, ChartDataLayout layout, ChartLayoutAdvice& advice);
/// Changes the kind and subtype to one that fits the data; `values` may be lowered.
void adjustKindToData(ChartLook& look, std::int32_t conditions, std::int32_t& values);

} // namespace ChartStyleRules

} // namespace zentyr
