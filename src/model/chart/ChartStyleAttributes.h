// A chart style's settings as the chart library's attributes of one graph: the kind's switches, the fonts, the
// legend, bar, marker, pie and 3D settings, the data labels, the gridlines, the value ranges, their number formats and
// divisions. DSChartInterface writes them when a style is applied and reads the fonts back after a graph was loaded,
// since the fonts' sizes travel in the graph and not in the style's record.
//
//     ChartStyleAttributes(graph, charts.drawEnvironment()).apply(look);
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLook.h"

namespace zentyr {

class ChartStyleAttributes
{
public:
    /// Fonts are sized against the virtual rectangle of `environment`, the chart interface's.
    ChartStyleAttributes(TDGGraph graph, TDGDrawEnv environment) : m_graph(graph), m_environment(environment) {}

    /// Everything of the look but the kind's type and titles, which the chart interface sets itself; a pie stops
    /// after its data labels, as it has no axes.
    void apply(const ChartLook& look) const;
    /// The ten fonts of the look into the graph.
    void applyFonts(const ChartLook& look) const;
    /// The look's legend font alone, to the legend.
    void applyLegendFont(const ChartLook& look) const;
    /// The fonts that the graph holds into the look: face, size and style where the graph has them.
    void readFonts(ChartLook& look) const;
    /// The font's face, pitch and character set on the text object; its size and style stay.
    void setFontFace(std::int16_t objectId, const LOGFONTW& font) const;
    /// The data labels: mode 0 none, 1 label, 2 value, 4 label and value (3 changes nothing), in the number format
    /// of `code`.
    void setDataLabels(const ChartLook& look, std::int32_t mode, std::int32_t code) const;
    /// The markers' size and, unless it is 9, their shape, for every series.
    void setMarkers(const ChartLook& look) const;
    void setGridlines(const ChartLook& look) const;
    void setAxisRanges(const ChartLook& look) const;
    void setDivisions(const ChartLook& look) const;

    /// The settings that `apply` writes, read back from the graph into the look: the direction and bar size, a pie's
    /// size, slice and legend texts, the 3D angle, the data labels and, but for a pie, the axes' ranges, divisions
    /// and gridlines. The kind, the fonts and the titles are the chart interface's to read.
    void read(ChartLook& look) const;
    /// The data labels as the graph shows them: the mode (0 none, 1 label, 2 value, 4 label and value) and the code
    /// of their number format.
    void getDataLabels(const ChartLook& look, std::int32_t& mode, std::int32_t& code) const;
    /// The markers' shape of the first series, 9 for one that the style has no code of.
    std::int32_t getMarkerShape(const ChartLook& look) const;
    std::int16_t getMarkerSize(const ChartLook& look) const;

    /// The library's record of a number format code of the type library (0 to 12); false for 8, which keeps the
    /// graph's own, and for a code outside the table.
    bool numberFormatOf(std::int32_t code, TDGAdvFormat& format) const;

    /// The number format record as a setting of the whole graph.
    void setFormat(std::int16_t attribute, const TDGAdvFormat& format) const;

    /// The code of a number format record (0 to 12); 8 for a record that is none of theirs.
    static std::int32_t numberFormatCodeOf(const TDGAdvFormat& format);

private:
    /// One of the ten fonts to the objects that show it in the look's family of charts.
    void applyFont(const ChartLook& look, std::size_t slot, double unitsPerTenth) const;
    TDGAdvFormat format(std::int16_t attribute) const;
    void readAxisRanges(ChartLook& look) const;
    void readDivisions(ChartLook& look) const;
    void readGridlines(ChartLook& look) const;
    void setWhole(std::int16_t attribute, const TDGAttrValue& value) const;
    void setItem(std::int16_t attribute, std::int16_t objectId, const TDGAttrValue& value) const;
    TDGAttrValue whole(std::int16_t attribute) const;
    static TDGAttrValue faceValueOf(const LOGFONTW& font);
    /// The graph's font size of a point, in the library's units relative to its document.
    double sizeUnitsPerTenthPoint() const;

    TDGGraph m_graph;
    TDGDrawEnv m_environment;
};

} // namespace zentyr
