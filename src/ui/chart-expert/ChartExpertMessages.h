// The strings of the chart expert.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::ChartExpertText {

/// The entry of a number format that the list of formats does not hold.
DEFINE_STRING(customNumberFormat, 22179, "Custom");

} // namespace zentyr::ui::ChartExpertText

namespace zentyr::ui::ChartTypeText {

// The kinds of chart, in the order of their codes.
DEFINE_STRING(bar, 22180, "Bar");
// The ids rise by one from 22180 for bar to 22194 for funnel, so a kind put between two others
// would need the later ones renumbered to keep ids and codes in step.
DEFINE_STRING(line, 22181, "Line");
DEFINE_STRING(area, 22182, "Area");
DEFINE_STRING(pie, 22183, "Pie");
DEFINE_STRING(doughnut, 22184, "Doughnut");
DEFINE_STRING(threeDRiser, 22185, "3D Riser");
DEFINE_STRING(threeDSurface, 22186, "3D Surface");
DEFINE_STRING(scatter, 22187, "XY Scatter");
DEFINE_STRING(radar, 22188, "Radar");
DEFINE_STRING(bubble, 22189, "Bubble");
DEFINE_STRING(stock, 22190, "Stock");
DEFINE_STRING(numericAxis, 22191, "Numeric Axis");
DEFINE_STRING(gauge, 22192, "Gauge");
DEFINE_STRING(gantt, 22193, "Gantt");
DEFINE_STRING(funnel, 22194, "Funnel");

// What each subtype shows, kind by kind.
DEFINE_STRING(barSideBySide, 22200,
              "Side by side bar chart. Bars display a value for each group and subgroup (optional). Good for showing "
              "comparisons between group values.");
// The compiler joins neighbouring literals with nothing between them, so the space that ends a
// piece must stay, or two words run together in the description.
DEFINE_STRING(barStacked, 22201,
              "Stacked bar chart. Bars display the values of the subgroups stacked on one another, so that each bar "
              "shows its group's total. Good for showing how the parts of each group make its whole.");
// Subgroups of 20 and 60 show as 25% and 75%, and their bar is as long as that of a group whose
// total is 800; the size of the total is not visible here.
DEFINE_STRING(barPercent, 22202,
              "Percent bar chart. Bars of equal length display each subgroup's share of its group's total. Good for "
              "comparing proportions across groups.");
// The three subtypes with depth repeat the flat ones in the same order, three ids on: 22200 pairs
// with 22203, 22201 with 22204 and 22202 with 22205.
DEFINE_STRING(barSideBySide3D, 22203,
              "3D effect side by side bar chart. Bars with depth display a value for each group and subgroup "
              "(optional).");
DEFINE_STRING(barStacked3D, 22204,
              "3D effect stacked bar chart. Bars with depth display the subgroups' values stacked to their group's "
              "total.");
DEFINE_STRING(barPercent3D, 22205,
              "3D effect percent bar chart. Bars with depth display each subgroup's share of its group's total.");
DEFINE_STRING(lineSimple, 22210,
              "Line chart. Lines join the values of each subgroup across the groups. Good for showing trends over "
              "time or over ordered groups.");
// Subgroup values of 2, 3 and 5 put the lines at 2, 5 and 10, so a line's height is a running sum
// and not its own subgroup's value.
DEFINE_STRING(lineStacked, 22211,
              "Stacked line chart. Each line adds its values to those of the lines below it, so that the top line "
              "shows the totals.");
// The same running sum divided by the group's total: values of 2, 3 and 5 put the lines at 20%,
// 50% and 100%.
DEFINE_STRING(linePercent, 22212,
              "Percent line chart. Each line shows its subgroup's running share of the group's total, up to 100%.");
// The subtypes with markers keep the order of the plain ones, simple, stacked and percent, again
// three ids on.
DEFINE_STRING(lineMarkers, 22213, "Line chart with markers. Lines join the values, and a marker stands on each one.");
DEFINE_STRING(lineStackedMarkers, 22214,
              "Stacked line chart with markers. The lines add up their values, and a marker stands on each one.");
DEFINE_STRING(linePercentMarkers, 22215,
              "Percent line chart with markers. The lines show running shares of the total, and a marker stands on "
              "each value.");
// Areas have no side by side or simple form: the first subtype is already the stacked one, so
// position 0 means something else here than it does for bars and lines.
DEFINE_STRING(areaStacked, 22220,
              "Area chart. Filled areas, stacked on one another, show the subgroups' values across the groups. Good "
              "for showing how totals are made up over time.");
DEFINE_STRING(areaPercent, 22221,
              "Percent area chart. Filled areas show each subgroup's share of the total across the groups.");
// With two flat subtypes instead of three, the step from a flat area to its form with depth is two
// ids, not three.
DEFINE_STRING(areaStacked3D, 22222, "3D effect area chart. Filled areas with depth show the subgroups' values.");
DEFINE_STRING(areaPercent3D, 22223,
              "3D effect percent area chart. Filled areas with depth show each subgroup's share of the total.");
// Groups of 10, 30 and 60 take slices of 10%, 30% and 60%, which are 36, 108 and 216 degrees.
DEFINE_STRING(pieSingle, 22230,
              "Pie chart. Slices show each group's share of the whole. Good for showing the parts of one total.");
DEFINE_STRING(pie3D, 22231, "3D effect pie chart. Slices with depth show each group's share of the whole.");
DEFINE_STRING(pieMultiple, 22232,
              "Multiple pie chart. A pie for each group shows its subgroups' shares of the group's total.");
// Differs from the multiple pie only in the size of each pie: groups with totals of 100 and 200
// get pies of different sizes here.
DEFINE_STRING(pieProportional, 22233,
              "Multiple proportional pie chart. A pie for each group, sized by its total, shows its subgroups' "
              "shares.");
// The ids that follow the pies' in the same run are the format pages' colour names: the doughnuts and the 3D risers
// and surfaces have theirs after the last kind's.
DEFINE_STRING(doughnutSingle, 22560,
              "Doughnut chart. The segments of a ring show each group's share of the whole, with room for a total "
              "in the middle.");
// Doughnuts have no form with depth, so multiple and proportional come one place earlier than
// among the pies: second and third instead of third and fourth.
DEFINE_STRING(doughnutMultiple, 22561,
              "Multiple doughnut chart. A ring for each group shows its subgroups' shares of the group's total.");
DEFINE_STRING(doughnutProportional, 22562,
              "Multiple proportional doughnut chart. A ring for each group, sized by its total, shows its "
              "subgroups' shares.");
DEFINE_STRING(riserBars, 22563,
              "3D riser chart. Bars rise from a floor of groups and subgroups. Good for comparing values across two "
              "groupings.");
// The four riser texts differ in the shape of the column alone; the floor of groups and subgroups
// is the same.
DEFINE_STRING(riserPyramids, 22564, "3D pyramid chart. Pyramids rise from a floor of groups and subgroups.");
DEFINE_STRING(riserOctagons, 22565, "3D octagon chart. Octagonal columns rise from a floor of groups and subgroups.");
DEFINE_STRING(riserCutCorners, 22566,
              "3D cut corner chart. Columns with cut corners rise from a floor of groups and subgroups.");
DEFINE_STRING(surfaceSmooth, 22567,
              "3D surface chart. A surface over the groups and subgroups shows the values as hills and valleys.");
DEFINE_STRING(surfaceSides, 22568, "3D surface chart with sides. The surface stands on walls down to the floor.");
// This id lies far from the other two surfaces', 22567 and 22568, so the third surface cannot be
// reached by counting on from the first.
DEFINE_STRING(surfaceHoneycomb, 22257,
              "3D honeycomb surface chart. The surface is made of cells, each coloured by its height.");
// The two values also name the axes: groupTitle uses the data's valueTitle and dataTitle the
// second shown value.
DEFINE_STRING(scatterPoints, 22260,
              "XY scatter chart. Each record is a point placed by two values. Good for showing how two values go "
              "together.");
DEFINE_STRING(radarLines, 22265,
              "Radar chart. Each group is a spoke from the centre, and lines join the values of each subgroup. Good "
              "for comparing several values at once.");
DEFINE_STRING(radarStacked, 22266, "Stacked radar chart. The subgroups' values are stacked along each spoke.");
// The third value is the one that the automatic footnote names, and that footnote stays empty
// while fewer than three values are shown.
DEFINE_STRING(bubblePoints, 22270,
              "Bubble chart. Each point is placed by two values, and a third value sizes its bubble.");
DEFINE_STRING(stockHighLow, 22275, "High-low stock chart. A line from the low to the high value for each group.");
// Needs four values for a group where the high-low subtype needs two.
DEFINE_STRING(stockOpenClose, 22276,
              "High-low-open-close stock chart. A line from the low to the high value, with ticks for the opening "
              "and closing values, for each group.");
DEFINE_STRING(numericBars, 22550, "Numeric axis bar chart. Bars stand at their places along an axis of numbers.");
DEFINE_STRING(numericLines, 22551, "Numeric axis line chart. Lines join values placed along an axis of numbers.");
DEFINE_STRING(numericAreas, 22552, "Numeric axis area chart. Areas are filled over an axis of numbers.");
// The date subtypes follow the numeric ones in the same order, bars, lines and areas, three ids
// on.
DEFINE_STRING(dateBars, 22553, "Date axis bar chart. Bars stand at their dates along an axis of time.");
DEFINE_STRING(dateLines, 22554, "Date axis line chart. Lines join values placed by their dates along an axis of time.");
DEFINE_STRING(dateAreas, 22555, "Date axis area chart. Areas are filled over an axis of time.");
DEFINE_STRING(gaugeDial, 22556, "Gauge chart. A needle on a dial shows each value against its range.");
// The start and end dates of each record are the two date fields that ganttNeedsDates asks for.
DEFINE_STRING(ganttBars, 22557,
              "Gantt chart. Bars run from a start date to an end date for each record. Good for showing schedules.");
DEFINE_STRING(funnelStages, 22558, "Funnel chart. Commonly used in customer relationship management products.");

} // namespace zentyr::ui::ChartTypeText

namespace zentyr::ui::ChartDataText {

/// The entry of two groups that start a chart's entries, the outer one first.
DEFINE_STRING(groupAndGroup, 16935, "%1s and %2s");
/// The entry of no subdivision.
DEFINE_STRING(none, 16937, "None");

// The modes of the Advanced pane, in the order of their codes.
DEFINE_STRING(onChangeOfMode, 17282, "On change of");
// This mode has code 1 and the next one code 2, the values that ChartAutoTexts.cpp names
// eachRecord and allRecords.
DEFINE_STRING(forEachRecordMode, 17283, "For each record");
// The id is outside the run of the two modes before it, so a mode's string has to be looked up by
// name and not by adding its code to 17282.
DEFINE_STRING(forAllRecordsMode, 16778, "For all records");

} // namespace zentyr::ui::ChartDataText

namespace zentyr::ui::ChartTextPageText {

// The text elements whose fonts the page sets.
DEFINE_STRING(title, 22285, "Title");
DEFINE_STRING(subtitle, 22286, "Subtitle");
DEFINE_STRING(footnote, 22287, "Footnote");
DEFINE_STRING(legendTitle, 22288, "Legend title");
DEFINE_STRING(groupTitle, 22289, "Group title");
DEFINE_STRING(dataTitle, 22290, "Data title");
// The series title and the series labels have ids apart from their neighbours, 22296 and 22297, so
// the ten elements do not form one unbroken run from 22285.
DEFINE_STRING(seriesTitle, 22296, "Series title");
DEFINE_STRING(groupLabels, 22292, "Group labels");
DEFINE_STRING(dataLabels, 22293, "Data labels");
DEFINE_STRING(seriesLabels, 22297, "Series labels");

// The labels of the last three titles, which follow the kind of chart.
DEFINE_STRING(groupTitleLabel, 17451, "Grou&p title:");
// The ampersand marks the access key of the label: P, D and R for the group, data and series
// titles. A translation has to keep the keys on one page distinct.
DEFINE_STRING(dataTitleLabel, 17447, "&Data title:");
DEFINE_STRING(seriesTitleLabel, 17449, "Se&ries title:");
// The key is the digit 2, because D already belongs to the data title's label.
DEFINE_STRING(data2TitleLabel, 17448, "Data&2 title:");

/// What the sample shows in an element's font.
DEFINE_STRING(sampleText, 17431, "AaBbCcXxYyZz");

} // namespace zentyr::ui::ChartTextPageText

namespace zentyr::ui::ChartOptionsText {

// Marker sizes, then marker shapes.
DEFINE_STRING(markerSmall, 22520, "Small");
// The five sizes run from small to large with rising ids, 22520 to 22524; the shapes start a run
// of their own at 22538.
DEFINE_STRING(markerMediumSmall, 22521, "Medium Small");
DEFINE_STRING(markerMedium, 22522, "Medium");
DEFINE_STRING(markerMediumLarge, 22523, "Medium Large");
DEFINE_STRING(markerLarge, 22524, "Large");
DEFINE_STRING(shapeRectangle, 22538, "Rectangle");
DEFINE_STRING(shapeCircle, 22539, "Circle");
DEFINE_STRING(shapeDiamond, 22540, "Diamond");
DEFINE_STRING(shapeTriangle, 22541, "Triangle");

// Legend placements and layouts.
DEFINE_STRING(legendRight, 22528, "Right");
DEFINE_STRING(legendLeft, 22529, "Left");
DEFINE_STRING(legendBottom, 22530, "Bottom");
DEFINE_STRING(layoutPercentage, 22534, "Percentage");
DEFINE_STRING(layoutAmount, 22535, "Amount");
DEFINE_STRING(layoutBoth, 22536, "Both");
DEFINE_STRING(layoutNone, 22537, "None");

// Pie and bar sizes.
DEFINE_STRING(sizeMinimum, 22510, "Minimum");
// The same word as markerSmall under an id of its own, so changing the text of one leaves the
// other as it was.
DEFINE_STRING(sizeSmall, 22511, "Small");
DEFINE_STRING(sizeAverage, 22512, "Average");
DEFINE_STRING(sizeLarge, 22513, "Large");
DEFINE_STRING(sizeMaximum, 22514, "Maximum");

// The label of the list of sizes or angles, by the kind of chart.
DEFINE_STRING(pieSizeLabel, 17455, "Pie si&ze:");
DEFINE_STRING(barSizeLabel, 17456, "Bar si&ze:");
DEFINE_STRING(viewingAngleLabel, 17457, "Viewing ang&le:");

// The viewing angles of 3D charts.
DEFINE_STRING(angleStandard, 22680, "Standard Angle");
// Sixteen angles take the ids 22680 to 22695 without a gap.
DEFINE_STRING(angleFromTop, 22681, "From the Top");
DEFINE_STRING(angleDistorted, 22682, "Distorted");
DEFINE_STRING(angleDistortedStandard, 22683, "Distorted Standard");
DEFINE_STRING(angleTallNarrow, 22684, "Tall and Narrow");
DEFINE_STRING(angleShortWide, 22685, "Short and Wide");
DEFINE_STRING(angleShorterWider, 22686, "Shorter and Wider");
DEFINE_STRING(angleGroupsEye, 22687, "Group's Eye");
DEFINE_STRING(angleGroupEmphasis, 22688, "Group Emphasis");
DEFINE_STRING(angleFewSeries, 22689, "Few Series");
DEFINE_STRING(angleFewGroups, 22690, "Few Groups");
DEFINE_STRING(angleThickGroups, 22691, "Thick Wall for Groups");
DEFINE_STRING(angleThickSeries, 22692, "Thick Wall for Series");
DEFINE_STRING(angleThickStandard, 22693, "Thick Wall Standard");
DEFINE_STRING(angleBirdsEye, 22694, "Bird's Eye");
DEFINE_STRING(angleMaxView, 22695, "Max View");

} // namespace zentyr::ui::ChartOptionsText

namespace zentyr::ui::ChartPlacementText {

DEFINE_STRING(oncePerReport, 16933, "Once per report");
// The placeholder takes the name of a group, so a group on Country gives "For each Country".
DEFINE_STRING(forEachGroup, 16934, "For each %1s");

} // namespace zentyr::ui::ChartPlacementText

namespace zentyr::ui::ChartSheetText {

DEFINE_STRING(caption, 17426, "Chart Expert");
// The quoted mode is the Advanced pane's forEachRecordMode, written here with other capitals;
// renaming that mode means changing this text as well.
DEFINE_STRING(ganttNeedsDates, 17310,
              "Gantt charts require 'For Each Record' and 2 date fields under 'Show value(s)'.");
// The first number counts the fields and the second the values. With 2 and 1 the message asks for
// 2 'On change of' field(s) and 1 'Show value(s)', and then offers the alternative.
DEFINE_STRING(needsFieldsOrAlternative, 17292,
              "This chart type requires %1l 'On change of' field(s) and  %2l 'Show value(s)', or 1 'On change of "
              "Field' and many 'Show values'.");
// Takes the same two numbers in the same order as the message above, for a kind that has no
// alternative to offer.
DEFINE_STRING(needsFields, 17296, "This chart type requires %1l 'On change of' field(s) and  %2l 'Show value(s)'.");

} // namespace zentyr::ui::ChartSheetText
