// Places an OLAP grid in a saved report, as the designer's insertion makes one, and saves the report again. A script
// cannot add one: no automation member does. The grid is described by a text file of lines, their parts apart by tabs:
//
//     connection  TEXT                  the engine's connection text of the cube, where @FOLDER@ stands for the
//                                       folder of the description
//     section     RH | GH1              the report header, or the first group's header
//     rows        DIMENSION...          the dimensions down, outermost first
//     columns     DIMENSION...          the dimensions across, outermost first
//     members     DIMENSION (PATH MODE)...   the members that a dimension of the rows or columns shows, each a member
//                                       path and its mode (0 alone, 1 with its children, 2 with all below it);
//                                       none gives the dimension a selection of its default members
//     slice       DIMENSION MEMBER      a dimension of neither axis, fixed to the member's engine name
//     follow      DIMENSION FIELD       a dimension of neither axis that follows a report field of its top level
//                                       (Table.Column)
//
// Every other dimension of the cube lies on the slicer at its whole.
//
//     olapgrid_place REPORT DESCRIPTION
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapHeld.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/StartOle.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zentyr;

struct Description
{
    std::wstring connection;
    std::wstring section;
    std::vector<std::wstring> rows;
    std::vector<std::wstring> columns;
    std::map<std::wstring, std::vector<OlapMemberEntry>> members;
    std::map<std::wstring, std::wstring> slices;
    std::map<std::wstring, std::wstring> follows;
};

std::wstring fromUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

bool read(const std::wstring& path, Description& description)
{
    std::FILE* opened = _wfopen(path.c_str(), L"rb");
    if (!opened)
        return false;
    std::string whole;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, opened)) > 0;)
        whole.append(buffer, got);
    std::fclose(opened);
    std::stringstream file(whole);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::wstring> parts;
        std::stringstream stream(line);
        for (std::string part; std::getline(stream, part, '\t');)
            parts.push_back(fromUtf8(part));
        if (parts.empty())
            continue;
        const std::wstring& word = parts[0];
        if (word == L"connection" && parts.size() == 2) {
            description.connection = parts[1];
            const std::wstring folder = path.substr(0, path.find_last_of(L"\\/"));
            for (std::size_t at; (at = description.connection.find(L"@FOLDER@")) != std::wstring::npos;)
                description.connection.replace(at, 8, folder);
        } else if (word == L"section" && parts.size() == 2)
            description.section = parts[1];
        else if (word == L"rows" || word == L"columns")
            (word == L"rows" ? description.rows : description.columns).assign(parts.begin() + 1, parts.end());
        else if (word == L"members" && parts.size() % 2 == 0) {
            auto& entries = description.members[parts[1]];
            for (std::size_t i = 2; i < parts.size(); i += 2)
                entries.push_back({parts[i], static_cast<std::uint32_t>(std::stoul(parts[i + 1]))});
        } else if (word == L"slice" && parts.size() == 3)
            description.slices[parts[1]] = parts[2];
        else if (word == L"follow" && parts.size() == 3)
            description.follows[parts[1]] = parts[2];
        else
            return false;
    }
    return !description.connection.empty();
}

bool done(HRESULT result)
{
    return result == S_OK;
}

/// Says what could not be done.
bool fail(const char* what)
{
    std::printf("%s\n", what);
    return false;
}

ComPtr<IOlapDimension> dimensionNamed(IOlapObject& view, const std::wstring& name)
{
    ComPtr<IOlapDimension> found;
    return succeeded(findDimension(view, name, found)) ? found : ComPtr<IOlapDimension>{};
}

/// The dimensions of an axis with their names, from position 1; false where the engine fails.
struct NamedDimension
{
    ComPtr<IOlapDimension> dimension;
    std::wstring name;
};

bool dimensionsOf(IOlapObject& view, OlapAxisNumber axis, std::vector<NamedDimension>& found)
{
    found.clear();
    ComPtr<IOlapDimensions> dimensions;
    long count = 0;
    if (failed(getAxisDimensions(view, axis, dimensions)) || FAILED(dimensions->count(&count)))
        return false;
    for (long k = 1; k <= count; ++k) {
        NamedDimension each;
        Bstr name;
        Bstr uniqueName;
        if (FAILED(dimensions->item(Variant(k), each.dimension.put())) ||
            failed(getDimensionNames(*each.dimension, name, uniqueName)))
            return false;
        each.name = name.str();
        found.push_back(std::move(each));
    }
    return true;
}

/// Puts the dimensions on the axis, outermost first: the engine counts an axis's dimensions from the innermost, so
/// each goes to the axis's front.
bool arrange(IOlapObject& view, OlapAxisNumber axis, const std::vector<std::wstring>& names)
{
    for (const std::wstring& name : names) {
        const ComPtr<IOlapDimension> dimension = dimensionNamed(view, name);
        if (!dimension || !done(view.moveDimension(dimension.get(), static_cast<long>(axis), 1)))
            return false;
    }
    return true;
}

/// Every dimension on the axis that the description does not place there goes to the slicer.
bool clearAxis(IOlapObject& view, OlapAxisNumber axis, const std::vector<std::wstring>& kept)
{
    for (bool moved = true; moved;) {
        moved = false;
        std::vector<NamedDimension> dimensions;
        if (!dimensionsOf(view, axis, dimensions))
            return false;
        for (const NamedDimension& each : dimensions) {
            if (std::find(kept.begin(), kept.end(), each.name) != kept.end())
                continue;
            if (!done(view.moveDimension(each.dimension.get(), static_cast<long>(OlapAxisNumber::slicer), 1)))
                return false;
            moved = true;
            break;
        }
    }
    return true;
}

/// The selections of the dimensions that the description names, applied to the view; the groups take them.
std::map<std::wstring, OlapHeld<RDOlapDimensionSelection>> select(IOlapObject& view, const Description& description,
                                                                  bool& ok)
{
    std::map<std::wstring, OlapHeld<RDOlapDimensionSelection>> selections;
    for (const auto& [name, entries] : description.members) {
        RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(name);
        selection->setHasMembers(entries.empty() ? 0 : 1);
        for (const OlapMemberEntry& entry : entries)
            selection->members().add(entry);
        selections[name].reset(selection);
        selection->release();
        const ComPtr<IOlapDimension> dimension = dimensionNamed(view, name);
        ok = ok && dimension && succeeded(applyDimensionSelection(selection, *dimension, nullptr));
    }
    return selections;
}

/// A group a level that the view shows of each dimension of the axis, the innermost dimension's last, as the
/// insertion makes them; a dimension of chosen members gives its groups the selection.
bool appendAxis(RDOlapGridDefinition& definition, IOlapObject& view, OlapAxisNumber axis,
                std::map<std::wstring, OlapHeld<RDOlapDimensionSelection>>& selections)
{
    std::vector<NamedDimension> dimensions;
    if (!dimensionsOf(view, axis, dimensions))
        return false;
    for (auto each = dimensions.rbegin(); each != dimensions.rend(); ++each) {
        IOlapDimension& dimension = *each->dimension;
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        if (failed(getLevelRange(dimension, definition.getCubeInfo(), lowest, highest)))
            return false;
        OlapHeld<RDOlapLevelRange> range(new RDOlapLevelRange(lowest, highest));
        const std::size_t before =
            axis == OlapAxisNumber::rows ? definition.getRowCount() : definition.getColumnCount();
        if (failed(axis == OlapAxisNumber::rows
                       ? appendRowsForDimension(definition, dimension, each + 1 == dimensions.rend(), range.get())
                       : appendColumnsForDimension(definition, dimension, each + 1 == dimensions.rend(), range.get())))
            return false;
        const auto chosen = selections.find(each->name);
        if (chosen == selections.end())
            continue;
        chosen->second->setLevels(static_cast<std::int16_t>(lowest), static_cast<std::int16_t>(highest));
        const std::size_t after = axis == OlapAxisNumber::rows ? definition.getRowCount() : definition.getColumnCount();
        for (std::size_t i = before; i < after; ++i) {
            RDGridGroup* group = axis == OlapAxisNumber::rows ? static_cast<RDGridGroup*>(definition.getRow(i))
                                                              : static_cast<RDGridGroup*>(definition.getColumn(i));
            olapConditionOf(*group).setSelection(chosen->second.get());
        }
    }
    return true;
}

/// A slice condition for each dimension of the slicer: at its member, its whole, or following a report field.
bool slice(RDOlapGridDefinition& definition, IOlapObject& view, const Description& description, RDFieldManager& fields)
{
    std::vector<NamedDimension> dimensions;
    if (!dimensionsOf(view, OlapAxisNumber::slicer, dimensions))
        return false;
    for (const auto& [dimension, name] : dimensions) {
        if (const auto member = description.slices.find(name); member != description.slices.end()) {
            ComPtr<IOlapHierarchy> hierarchy;
            ComPtr<IOlapMember> found;
            if (!done(dimension->hierarchy(hierarchy.put())) ||
                !done(hierarchy->member(Bstr(member->second).get(), found.put())) || !found ||
                !done(dimension->setCurrentMember(found.get())))
                return false;
        }
        std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
        if (failed(RDOlapGridQualifyDimCondition::createForEngineDimension(*dimension, fields, definition.getCubeInfo(),
                                                                           condition)))
            return false;
        if (const auto follow = description.follows.find(name); follow != description.follows.end()) {
            RDFieldDefinition* field = nullptr;
            if (failed(fields.findFieldByName(follow->second, field)) || !field)
                return false;
            condition->setLevelFields(std::span(&field, 1));
        }
        definition.sliceConditions().push_back(std::move(condition));
    }
    return true;
}

bool place(RDReportDefinition& report, const Description& description)
{
    RDSection* section = description.section == L"GH1" ? report.getSection(AreaPairKind::group, 0, 0, true)
                                                       : report.getSection(AreaPairKind::report, 0, 0, true);
    if (!section)
        return fail("The report has no such section.");
    ComPtr<IOlapConnection> connection;
    ComPtr<IOlapObject> view;
    if (!done(connection.createInstance(olapConnectionClassId)) ||
        !done(connection->connect(Variant(description.connection), static_cast<long>(OlapConnectFlag::noPrompt))) ||
        !done(view.createInstance(olapViewpointClassId)) ||
        !done(view->open(Variant(static_cast<IDispatch*>(connection.get())), static_cast<long>(OlapOpenMode::nested),
                         static_cast<long>(OlapOpenLayout::keepOwn), Variant(), 0)))
        return fail("The cube could not be opened.");
    if (!clearAxis(*view, OlapAxisNumber::rows, description.rows) ||
        !clearAxis(*view, OlapAxisNumber::columns, description.columns) ||
        !arrange(*view, OlapAxisNumber::rows, description.rows) ||
        !arrange(*view, OlapAxisNumber::columns, description.columns))
        return fail("The dimensions could not be arranged.");
    bool ok = true;
    auto selections = select(*view, description, ok);
    if (!ok)
        return fail("The members could not be chosen.");

    RDOlapCubeInfo location;
    location.setLocation({.serverType = L"Zentyr OLAP",
                          .driverName = L"ztdb_olap.dll",
                          .serverName = L"",
                          .connectionUri = scrambleCubeString(description.connection)},
                         connection.get());
    auto& grid = static_cast<RDOlapGridObject&>(
        report.insertObject(std::make_unique<RDOlapGridObject>(*section), *section, TwipsRect{0, 0, 4000, 1000}));
    RDOlapGridDefinition& definition = grid.olapDefinition();
    if (!definition.setCubeInfoFrom(location))
        return fail("The grid could not take the cube.");
    definition.setViewpoint(view.get());
    if (!appendAxis(definition, *view, OlapAxisNumber::rows, selections) ||
        !appendAxis(definition, *view, OlapAxisNumber::columns, selections))
        return fail("The grid's rows and columns could not be made.");
    if (!slice(definition, *view, description, *report.getFieldManager()))
        return fail("The grid's slices could not be made.");
    if (failed(definition.ensureSummaryField()))
        return fail("The grid's cells could not be made.");
    grid.recalcLayout();
    if (section->getHeight() < section->getMinimumHeight())
        section->setHeight(section->getMinimumHeight());
    return true;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 3) {
        std::printf("usage: olapgrid_place REPORT DESCRIPTION\n");
        return 2;
    }
    if (!test::startOle())
        return 1;
    bool placed = false;
    {
        Description description;
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        if (!read(arguments[2], description))
            fail("The description could not be read.");
        else if (failed(document->openDocument(arguments[1])))
            fail("The report could not be opened.");
        else {
            RDReportDefinition* report = document->getReportDefinition();
            placed = report && place(*report, description) && succeeded(document->saveDocument(arguments[1]));
            if (DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr)
                static_cast<void>(database->closeConnections(false));
            document->closeDocument();
        }
    }
    releaseSharedQueryEngine();
    OleUninitialize();
    std::printf(placed ? "Placed the OLAP grid.\n" : "The OLAP grid was not placed.\n");
    return placed ? 0 : 1;
}
