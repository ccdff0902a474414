// An OLAP grid's look apart from the grid, as one value that the report expert and the grid's edits fill from a grid
// and give back: the grid options of its style and its lines, the formats of its levels, and for each level of the
// rows and the columns its key, its heading's colour and the alias by which formulas name it.
//
// A level key is a dimension's unique name (else its name) and the level's number from 0: "[Time]2".
//
//     RDOlapGridFormatData look;
//     RETURN_IF_ERROR(definition.getFormatSnapshot(look));
//     look.options.suppressEmptyRows = true;
//     RETURN_IF_ERROR(definition.applyFormatSnapshot(look));
//     definition.olapStyle().applyFormatSnapshot(look);
#pragma once

#include "model/grid/RDGridStyle.h"
#include "model/olap/RDOlapGridDefinition.h"

#include <map>
#include <string>
#include <vector>

namespace zentyr {

/// The colour of a level that has none.
inline constexpr COLORREF noLevelColour = 0xFFFFFFFF;

struct OlapFormatOptions
{
    bool showGridLines = true;
    /// Kept and copied with the rest; the style takes neither.
    bool firstFurtherOption = true;
    bool secondFurtherOption = true;
    bool keepColumnsTogether = true;
    bool repeatRowLabels = false;
    bool suppressEmptyRows = false;
    bool suppressEmptyColumns = false;
    bool columnTotalsOnTop = true;
    bool rowTotalsOnLeft = true;
    bool indentRowLabels = false;
    Twips rowLabelIndent = defaultGridIndentWidth;

    bool operator==(const OlapFormatOptions&) const = default;
};

class RDOlapGridFormatData
{
public:
    std::vector<std::wstring> rowLevelKeys;
    std::vector<std::wstring> columnLevelKeys;
    std::map<std::wstring, RDOlapDimensionFormat> levelSettings;
    OlapFormatOptions options;
    /// Whether the cells show their margins, and the texts of the grid's members (kept by the definition).
    bool cellMarginsShown = true;
    std::uint16_t memberLabelKind = RDOlapGridDefinition::defaultMemberLabelKind;
    RDGridLines gridLines;
    std::vector<GridLevelFmtOptions> rowLevelFormats;
    std::vector<GridLevelFmtOptions> columnLevelFormats;
    std::vector<ObjectInGridFmtOptions> thirdLevelFormats;

    void setRowLevelCount(std::size_t count) { rowLevelKeys.assign(count, {}); }
    void setColumnLevelCount(std::size_t count) { columnLevelKeys.assign(count, {}); }
    /// False beyond the keys; the level's setting takes the colour and alias, or is made with them.
    bool setRowLevel(std::size_t index, std::wstring key, COLORREF colour, std::wstring alias);
    bool setColumnLevel(std::size_t index, std::wstring key, COLORREF colour, std::wstring alias);
    /// False beyond the keys or for a key without a setting.
    bool getRowLevel(std::size_t index, std::wstring& key, COLORREF& colour, std::wstring& alias) const;
    bool getColumnLevel(std::size_t index, std::wstring& key, COLORREF& colour, std::wstring& alias) const;
    /// The keys of the rows' (the columns') levels as the engine's axis shows them, its last dimension's first; a key
    /// without a setting gets one of no colour and no alias. A dimension whose names or levels cannot be read gives
    /// the keys read before the failure.
    Status refreshLevelKeys(IOlapDimensions& axis, const RDOlapCubeInfo* cube, bool rows);

private:
    bool setLevel(std::vector<std::wstring>& keys, std::size_t index, std::wstring key, COLORREF colour,
                  std::wstring alias);
    bool getLevel(const std::vector<std::wstring>& keys, std::size_t index, std::wstring& key, COLORREF& colour,
                  std::wstring& alias) const;
};

/// The key of a row's or column's level field; Status::notSupported without one.
Status getLevelKey(const RDFieldDefinition* levelField, std::wstring& key);

/// The grid's look: its levels' keys, colours and aliases, the formats that its levels keep, the style's options,
/// the cells' margins, the member label kind and the lines.
Status takeFormatSnapshot(const RDOlapGridDefinition& definition, RDOlapGridFormatData& look);
/// Gives each level its colour and alias (its field's name for none), which the definition keeps for a group of that
/// level made later, the member label kind and the cells' margins; the grid lays itself out again.
Status applyFormatSnapshot(RDOlapGridDefinition& definition, const RDOlapGridFormatData& look);
/// The style's options and lines; both grid-line switches follow showGridLines.
void applyStyleSnapshot(RDOlapGridStyle& style, const RDOlapGridFormatData& look);

} // namespace zentyr
