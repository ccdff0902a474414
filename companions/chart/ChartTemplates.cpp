/*
 * Builds graph files from a fixed table of named chart kinds. templateNames lists the table's
 * names; templateFile looks one of them up, fills a fresh Graph with sizes, settings and series
 * colours and returns what its save gives. Only the list of names is kept between calls, so each
 * file is built anew.
 */
#include "ChartTemplates.h"

#include "ChartGraph.h"

namespace chart {

namespace {

struct Template
{
    const char* name;
    int16_t major, minor;
    bool blackAndWhite;
};

const Template kTemplates[] = {
    {"DefaultChart", 2, 8, false},         {"DefaultBarChart", 2, 8, false},
    {"BlackAndWhiteBarChart", 2, 8, true}, {"BlackAndWhiteLineChart", 3, 0, true},
    {"DefaultPieChart", 4, 0, false},      {"BlackAndWhitePieChart", 4, 0, true},
    {"DefaultThreeDChart", 0, 0, false},   {"BlackAndWhiteThreeDChart", 0, 0, true},
    {"DefaultScatterChart", 5, 3, false},  {"BlackAndWhiteScatterChart", 5, 3, true},
    {"DefaultRadarChart", 5, 12, false},   {"BlackAndWhiteRadarChart", 5, 12, true},
    {"DefaultStockChart", 5, 5, false},    {"BlackAndWhiteStockChart", 5, 5, true},
    {"DefaultFunnelChart", 5, 32, false},  {"BlackAndWhiteFunnelChart", 5, 32, true},
};

// Words beyond the list stay zero. The length is not checked, so the list must fit in v.s.
TDGAttrValue values16(std::initializer_list<int16_t> values)
{
    TDGAttrValue v{};
    int i = 0;
    for (int16_t each : values)
        v.s[i++] = each;
    return v;
}

} // namespace

const std::vector<std::string>& templateNames()
{
    // Made on the first call and kept from then on, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Template& t : kTemplates)
            all.push_back(t.name);
        return all;
    }();
    return names;
}

std::vector<unsigned char> templateFile(const std::string& name)
{
    for (const Template& t : kTemplates) {
        if (name != t.name)
            continue;
        Graph g;
        g.dataInfo.layout = 1;
        g.dataInfo.groups = 4;
        g.dataInfo.series = 3;
        g.dataInfo.flag = 1;
        g.set(585, -3, -3, -3, values16({t.major, t.minor}));
        g.set(116, -3, -3, -3, values16({1}));
        g.set(644, -3, -3, -3, values16({1}));
        g.set(41, -3, -3, -3, values16({1, 0}));
        for (int16_t i = 0; i < 17; ++i) {
            // Black and white: greys from dark to light, so that neighbouring series stay apart.
            uint32_t ref = defaultSeriesColour(i);
            if (t.blackAndWhite) {
                // The remainder keeps the greys between 40 and 219: series 0 to 3 get 40, 107, 174
                // and 61. As 67 and 180 share no factor, the 17 greys all differ.
                int grey = 40 + (i * 67) % 180;
                ref = uint32_t(grey | (grey << 8) | (grey << 16));
            }
            // Each 8-bit channel moves to the high byte of its word, the lowest byte of ref first:
            // 107 (0x6B) becomes 0x6B00. Channels from 128 up read as negative words with the same
            // bits.
            g.set(564, kRiser, i, i,
                  values16({int16_t((ref & 0xFF) << 8), int16_t(((ref >> 8) & 0xFF) << 8),
                            int16_t(((ref >> 16) & 0xFF) << 8)}));
        }
        return g.save();
    }
    return {};
}

} // namespace chart
