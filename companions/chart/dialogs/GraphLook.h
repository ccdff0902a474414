// What the chart editors show of a graph and change in it: its look, read from its attributes and titles through the
// chart engine module that made it, and written back as far as the user changed it.
//
//     GraphLook before;
//     if (!readLook(graph, before)) ... // no engine in the process
//     GraphLook after = before;          // the editor changes `after`
//     writeLook(graph, before, after);   // only what differs
#pragma once

#include "interfaces/ChartLibrary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zentyr::chart_editors {

/// A chart kind that the types editor offers: its graph type (attribute 585).
struct ChartTypeChoice
{
    const wchar_t* name;
    std::int16_t major, minor;
};
inline constexpr ChartTypeChoice chartTypeChoices[] = {
    {L"Bars side by side", 2, 8},
    {L"Stacked bars", 2, 4},
    {L"Percent bars", 2, 12},
    {L"Lines", 3, 0},
    {L"Stacked lines", 3, 4},
    {L"Stacked areas", 1, 4},
    {L"Percent areas", 1, 12},
    {L"Pie", 4, 0},
    {L"Doughnut", 4, 1},
    {L"3D risers", 0, 0},
    {L"3D surface", 0, 15},
    {L"Scatter", 5, 3},
    {L"Radar", 5, 12},
    {L"Bubble", 5, 17},
    {L"Stock high-low", 5, 5},
};
/// The type of a graph whose kind the list does not hold.
inline constexpr std::uint16_t otherChartType = static_cast<std::uint16_t>(std::size(chartTypeChoices));

/// Where the legend stands (attribute 644), by the entries of the options editor.
inline constexpr const wchar_t* legendPlaces[] = {L"Right", L"Left", L"Below the chart"};

/// The 3D view's turn (attribute 336): 0 the standard view, n a turn of 20 + 2n degrees.
struct ViewAngleChoice
{
    const wchar_t* name;
    std::int16_t value;
};
inline constexpr ViewAngleChoice viewAngleChoices[] = {
    {L"Standard", 0},
    {L"Slight turn", 1},
    {L"Wide turn", 10},
    {L"Side on", 20},
};

/// The depth of flat kinds (attribute 21): the model presets.
inline constexpr const wchar_t* modelPresets[] = {L"Flat", L"With depth"};

/// The texts whose fonts the formatting editor sets, with the size and weight that the engine draws them at unset.
struct TextObjectChoice
{
    const wchar_t* name;
    std::int16_t objectId;
    std::uint16_t points;
    bool bold;
};
inline constexpr TextObjectChoice textObjectChoices[] = {
    {L"Title", 5, 16, true},   {L"Subtitle", 4, 12, false},       {L"Footnote", 3, 10, false},
    {L"Legend", 9, 11, false}, {L"Group labels", 272, 10, false}, {L"Value labels", 296, 10, false},
};
inline constexpr std::size_t textObjectCount = std::size(textObjectChoices);

struct FontLook
{
    std::wstring face;
    std::uint16_t points = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontLook&) const = default;
};

struct GraphLook
{
    // The kind.
    std::uint16_t chartType = otherChartType;
    bool horizontal = false;
    // The options.
    bool legendShown = true;
    std::uint16_t legendPlace = 0;
    bool valueLabels = false;
    bool nameLabels = false;
    // The series.
    std::uint16_t barGap = 30;
    std::uint16_t markerSize = 750;
    bool lineMarkers = true;
    // The grid and scale of the first value axis.
    bool majorGrid = true;
    bool minorGrid = false;
    std::uint16_t divisions = 0;
    bool manualRange = false;
    std::wstring lowest;
    std::wstring highest;
    // The titles.
    std::wstring title, subtitle, footnote, groupsTitle, seriesTitle, firstValueTitle, secondValueTitle;
    // The 3D view, the model and the data's colouring.
    std::uint16_t viewAngle = 0;
    std::uint16_t model = 0;
    bool byGroups = false;
    // The fonts, one of each text of textObjectChoices.
    std::array<FontLook, textObjectCount> fonts;
    /// The text whose font the formatting editor shows, and that font as it stands in its controls.
    std::uint16_t textObject = 0;
    std::wstring fontFace;
    std::uint16_t fontPoints = 0;
    bool fontBold = false;
    bool fontItalic = false;
    // The data's size, shown by the data analyser.
    std::int16_t seriesCount = 0;
    std::int16_t groupCount = 0;
};

/// Fills `look` from the graph; false when no chart engine module is loaded in the process.
bool readLook(TDGGraph graph, GraphLook& look);
/// Writes what `after` changed of `before` into the graph.
void writeLook(TDGGraph graph, const GraphLook& before, const GraphLook& after);

/// Which of textObjectChoices the first item of a selection list of the engine is, or none.
std::optional<std::uint16_t> selectedTextObject(TDGList selection);

/// A number that the user typed, or false when the text is not one.
bool readNumber(const std::wstring& text, double& value);

} // namespace zentyr::chart_editors
