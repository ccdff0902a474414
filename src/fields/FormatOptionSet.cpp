/*
 * Finds the option set of a format property by searching a table of inclusive runs of enumerators.
 * The search compares enumerator values, so the table depends on the order in which
 * FormatPropertyId declares them: a property inserted inside a run joins that run's set with no
 * change here, and one that lies outside the runs gives FormatOptionSet::none.
 */
#include "fields/FormatOptionSet.h"

namespace zentyr {
namespace {

struct PropertyRun
{
    FormatOptionSet set;
    FormatPropertyId first;
    // A run written without a last property covers `first` alone, as the one for fontColor does.
    FormatPropertyId last = first;
};

using enum FormatPropertyId;

constexpr PropertyRun propertyRuns[] = {
    {FormatOptionSet::section, sectionVisibility, sectionBackColor},
    {FormatOptionSet::border, leftLineStyle, tightHorizontal},
    {FormatOptionSet::border, dropShadow, fillStyle},
    {FormatOptionSet::fontColour, fontColor},
    {FormatOptionSet::fontColour, fontSize, fontName},
    {FormatOptionSet::reportObject, objectVisibility, horAlignment},
    {FormatOptionSet::reportObject, keepObjectTogether, toolTipText},
    {FormatOptionSet::reportObject, hyperlinkText},
    {FormatOptionSet::reportObject, cssClassText},
    {FormatOptionSet::reportObject, displayString},
    {FormatOptionSet::subreport, onDemandSubreport},
    {FormatOptionSet::subreport, subreportTabText},
    {FormatOptionSet::commonField, suppressIfDuplicate},
    {FormatOptionSet::string, textInterpretation},
    {FormatOptionSet::string, textReadingOrder},
    {FormatOptionSet::number, suppressIfZero, allowFieldClipping},
    {FormatOptionSet::number, useReverseSignForDisplay},
    {FormatOptionSet::boolean, booleanOutputType},
    {FormatOptionSet::date, dateWindowsDefaultType, dayOfWeekSeparator},
    {FormatOptionSet::date, eraType, dayOfWeekPosition},
    {FormatOptionSet::date, dayOfWeekEnclosure},
    {FormatOptionSet::time, timeBase, pmString},
    {FormatOptionSet::dateTime, dateTimeOrder, dateTimeSeparatorString},
};

} // namespace

FormatOptionSet getFormatPropertyOptionSet(FormatPropertyId property)
{
    // The first run that matches decides, so if two runs overlapped, the earlier one in the table
    // would win.
    for (const PropertyRun& run : propertyRuns) {
        if (property >= run.first && property <= run.last)
            return run.set;
    }
    return FormatOptionSet::none;
}

} // namespace zentyr
