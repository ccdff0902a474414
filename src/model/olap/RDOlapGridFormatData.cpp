/*
 * Fills a detached copy of an OLAP grid's look from its definition and gives it back. Two key
 * lists hold the order of the row and column levels, and one map shared by both axes holds the
 * colour and alias found under each key. Taking a snapshot builds lists and map from the grid's
 * groups, while refreshLevelKeys builds the keys from the engine's axis instead. Applying pairs
 * groups with keys by position and then looks up the format by key. The style's options and lines
 * are taken with the rest but go back through a function of their own.
 */
#include "model/olap/RDOlapGridFormatData.h"

#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "framework/Variant.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/grid/RDGridObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

bool RDOlapGridFormatData::setLevel(std::vector<std::wstring>& keys, std::size_t index, std::wstring key,
                                    COLORREF colour, std::wstring alias)
{
    if (index >= keys.size())
        return false;
    // The key is copied here and moved only in the next statement, where the map needs it. Rows
    // and columns share the map, so this replaces whatever it held under the same key.
    keys[index] = key;
    levelSettings[std::move(key)] = {colour, std::move(alias)};
    return true;
}

bool RDOlapGridFormatData::getLevel(const std::vector<std::wstring>& keys, std::size_t index, std::wstring& key,
                                    COLORREF& colour, std::wstring& alias) const
{
    // The outputs are written only once both the key and its setting are found, so the caller's
    // values stay as they were when the answer is false.
    if (index >= keys.size())
        return false;
    const auto setting = levelSettings.find(keys[index]);
    if (setting == levelSettings.end())
        return false;
    key = keys[index];
    colour = setting->second.backColour;
    alias = setting->second.alias;
    return true;
}

bool RDOlapGridFormatData::setRowLevel(std::size_t index, std::wstring key, COLORREF colour, std::wstring alias)
{
    return setLevel(rowLevelKeys, index, std::move(key), colour, std::move(alias));
}

bool RDOlapGridFormatData::setColumnLevel(std::size_t index, std::wstring key, COLORREF colour, std::wstring alias)
{
    return setLevel(columnLevelKeys, index, std::move(key), colour, std::move(alias));
}

bool RDOlapGridFormatData::getRowLevel(std::size_t index, std::wstring& key, COLORREF& colour,
                                       std::wstring& alias) const
{
    return getLevel(rowLevelKeys, index, key, colour, alias);
}

bool RDOlapGridFormatData::getColumnLevel(std::size_t index, std::wstring& key, COLORREF& colour,
                                          std::wstring& alias) const
{
    return getLevel(columnLevelKeys, index, key, colour, alias);
}

Status RDOlapGridFormatData::refreshLevelKeys(IOlapDimensions& axis, const RDOlapCubeInfo* cube, bool rows)
{
    long count = 0;
    if (FAILED(axis.count(&count)))
        return reportError(OlapError::readingMetaDataFailed);
    std::vector<std::wstring>& keys = rows ? rowLevelKeys : columnLevelKeys;
    keys.clear();
    // The engine's items are numbered from 1, and the walk runs backwards: an axis of three
    // dimensions is read as 3, 2, 1.
    for (long i = count; i >= 1; --i) {
        ComPtr<IOlapDimension> dimension;
        // A dimension that cannot be fetched ends the refresh with an error. The keys gathered by
        // then stay in the list, but no settings are made for them.
        if (FAILED(axis.item(Variant(i), dimension.put())) || !dimension)
            return reportError(OlapError::readingMetaDataFailed);
        Bstr name;
        Bstr uniqueName;
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        // A dimension whose names or level range cannot be read adds no keys, and the walk goes on
        // with the next one.
        if (failed(getDimensionNames(*dimension, name, uniqueName)) ||
            failed(getLevelRange(*dimension, cube, lowest, highest)))
            continue;
        // The range counts levels from 1 and the keys count them from 0. For "[Time]" with levels
        // 2 to 4 this adds "[Time]1", "[Time]2" and "[Time]3".
        for (std::int32_t level = lowest - 1; level <= highest - 1; ++level)
            keys.push_back(std::wstring(uniqueName.view()) + std::to_wstring(level));
    }
    // An existing setting is left alone, so colours and aliases chosen earlier survive a refresh.
    for (const std::wstring& key : keys)
        levelSettings.try_emplace(key, RDOlapDimensionFormat{noLevelColour, {}});
    return Status::ok;
}

Status getLevelKey(const RDFieldDefinition* levelField, std::wstring& key)
{
    const auto* level = objectCast<RDOlapGenerationFieldDefinition>(levelField);
    const RDOlapDimensionFieldDefinition* dimension = level ? level->getDimensionField() : nullptr;
    // A field that is not a level and a level without a dimension both end here, with `key` left
    // as it was.
    if (!dimension)
        return Status::notSupported;
    // Generations count from 1 and key levels from 0, so generation 3 of "[Time]" gives "[Time]2".
    // This must stay the same form that refreshLevelKeys builds, or settings would not be found
    // again.
    key = dimension->getDimensionKey() + std::to_wstring(level->getGeneration() - 1);
    return Status::ok;
}

namespace {

template <class Group>
Status takeLevels(const std::vector<Group*>& groups, std::vector<std::wstring>& keys,
                  std::map<std::wstring, RDOlapDimensionFormat>& settings)
{
    // Sized at once so that position i stands for group i. When a group has no level key, the keys
    // after it stay empty and the error is returned.
    keys.assign(groups.size(), {});
    for (std::size_t i = 0; i < groups.size(); ++i) {
        RETURN_IF_ERROR(getLevelKey(groups[i]->getCondition()->getConditionField(), keys[i]));
        // The group's present colour and alias win over a format already in the map for that
        // level.
        settings[keys[i]] = {groups[i]->getBackgroundColour(), groups[i]->getAlias()};
    }
    return Status::ok;
}

template <class Group>
Status applyLevels(const std::vector<Group*>& groups, const std::vector<std::wstring>& keys,
                   const std::map<std::wstring, RDOlapDimensionFormat>& settings,
                   std::map<std::wstring, RDOlapDimensionFormat>& kept)
{
    // Pairing stops at the shorter list, so groups beyond the keys keep their look.
    for (std::size_t i = 0; i < groups.size() && i < keys.size(); ++i) {
        const auto setting = settings.find(keys[i]);
        // A key without a setting counts as white with no alias.
        const RDOlapDimensionFormat format =
            setting != settings.end() ? setting->second : RDOlapDimensionFormat{0xFFFFFF, {}};
        // Kept before the alias is renamed, so the format is remembered even if the rename fails.
        // An empty alias is kept as empty, not as the field name used below.
        kept[keys[i]] = format;
        Group& group = *groups[i];
        group.setBackgroundColour(format.backColour);
        const RDFieldDefinition* field = group.getCondition()->getConditionField();
        // An empty alias falls back on the level field's name, or stays empty without a field. The
        // group is renamed only if the result differs from the alias it has.
        const std::wstring alias = !format.alias.empty() ? format.alias : field ? field->getName() : std::wstring();
        if (alias != group.getAlias())
            RETURN_IF_ERROR(group.renameAlias(alias));
    }
    return Status::ok;
}

} // namespace

Status takeFormatSnapshot(const RDOlapGridDefinition& definition, RDOlapGridFormatData& look)
{
    // The formats kept by the definition go in first, so levels that have no group at present stay
    // in the snapshot. The groups of the rows and columns then overwrite the entries of their own
    // levels.
    look.levelSettings = definition.dimensionFormats();
    RETURN_IF_ERROR(takeLevels(definition.rows(), look.rowLevelKeys, look.levelSettings));
    RETURN_IF_ERROR(takeLevels(definition.columns(), look.columnLevelKeys, look.levelSettings));
    const RDOlapGridStyle& style = definition.olapStyle();
    const GridStyleOptions& o = style.options();
    look.options.showGridLines = o.showGridLines;
    // A definition without an owning grid leaves `cellMarginsShown` as `look` had it.
    if (const RDGridObject* grid = definition.getOwner())
        static_cast<void>(grid->getReferenceCellMarginsShown(look.cellMarginsShown));
    look.memberLabelKind = definition.getMemberLabelKind();
    look.options.keepColumnsTogether = o.keepColumnsTogether;
    look.options.repeatRowLabels = o.repeatRowLabels;
    look.options.suppressEmptyRows = o.suppressEmptyRows;
    look.options.suppressEmptyColumns = o.suppressEmptyColumns;
    look.options.columnTotalsOnTop = style.getColumnTotalsOnTop();
    look.options.rowTotalsOnLeft = style.getRowTotalsOnLeft();
    look.options.indentRowLabels = o.indentRowLabels;
    look.options.rowLabelIndent = o.indentWidth;
    look.gridLines = style.lines();
    return Status::ok;
}

Status applyFormatSnapshot(RDOlapGridDefinition& definition, const RDOlapGridFormatData& look)
{
    auto& kept = definition.dimensionFormats();
    RETURN_IF_ERROR(applyLevels(definition.rows(), look.rowLevelKeys, look.levelSettings, kept));
    RETURN_IF_ERROR(applyLevels(definition.columns(), look.columnLevelKeys, look.levelSettings, kept));
    RDGridObject* grid = definition.getOwner();
    // Compared first, so that applying an unchanged kind does not throw away the grids read so
    // far.
    if (look.memberLabelKind != definition.getMemberLabelKind()) {
        definition.setMemberLabelKind(look.memberLabelKind);
        // The grids read so far hold labels of the other kind.
        if (grid) {
            grid->notifyDependents(RDOlapValueGridDefinition::gridGroupsChanged);
            RDReportDefinition* report = grid->getReportDefinition();
            if (RDReportDocument* document = report ? report->getReportDocument() : nullptr)
                document->savedData().olapGridManager().removeGridsOfObject(*grid);
        }
    }
    // The layout runs after the levels, the label kind and the margins are set, so it works with
    // the new values. A definition without a grid takes the look with no layout.
    if (grid) {
        grid->setCellMarginsShown(look.cellMarginsShown);
        grid->recalcLayout();
        static_cast<void>(grid->equalizeCells());
    }
    return Status::ok;
}

void applyStyleSnapshot(RDOlapGridStyle& style, const RDOlapGridFormatData& look)
{
    GridStyleOptions& o = style.options();
    o.showGridLines = look.options.showGridLines;
    // One snapshot value drives both switches, and only showGridLines is read when a snapshot is
    // taken. A style in which the two differed therefore comes back with them equal.
    o.showGrid = look.options.showGridLines;
    o.keepColumnsTogether = look.options.keepColumnsTogether;
    o.repeatRowLabels = look.options.repeatRowLabels;
    o.suppressEmptyRows = look.options.suppressEmptyRows;
    o.suppressEmptyColumns = look.options.suppressEmptyColumns;
    o.columnTotalsOnTop = look.options.columnTotalsOnTop;
    o.rowTotalsOnLeft = look.options.rowTotalsOnLeft;
    o.indentRowLabels = look.options.indentRowLabels;
    o.indentWidth = look.options.rowLabelIndent;
    style.lines() = look.gridLines;
}

} // namespace zentyr
