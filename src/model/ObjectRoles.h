// What the report definition needs of the objects that it keeps registries of. An object takes its role as a second
// base, enters the registry when it joins a report, and leaves it when it is destroyed.
#pragma once

#include "fields/FieldKind.h"
#include "fields/ValueType.h"
#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zentyr {

class DataSourceManager;
class DSDataSourceBase;
class GroupAxis;
class RDCrossTabObject;
class RDFieldDefinition;
class RDGridObject;
class RDOlapCubeInfo;
class RDPromptingVarFieldDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportPromptingVarLinkObject;

class ObjectRole
{
public:
    virtual RDReportObject& asReportObject() = 0;

protected:
    ~ObjectRole() = default;
};

/// How a field of the containing report feeds a parameter of a subreport.
struct SubreportLinkRequest
{
    RDPromptingVarFieldDefinition* parameter = nullptr; ///< of the subreport; says which link is meant
    RDFieldDefinition* mainReportField = nullptr;       ///< null takes the link away
    RDFieldDefinition* subreportField = nullptr;        ///< selected on the parameter; may be null
    /// Where a new link goes among the object's; -1 puts it last.
    std::ptrdiff_t position = -1;
};

class SubreportRole : public ObjectRole
{
public:
    /// Null until the subreport's document has been loaded.
    virtual RDReportDocument* getSubreportDocument() const = 0;

    /// Null when the object has no link list, which counts as an empty one.
    virtual RDSubreportPromptingVarLinkObject* getLinks() = 0;
    virtual bool areLinksValid() const = 0;
    virtual Status checkLinks() = 0;
    /// Adds, updates or removes one link.
    virtual Status setLink(const SubreportLinkRequest& request) = 0;
    virtual void removeLinks() = 0;
    virtual void refreshLinks() = 0;
    /// From now on the object shows no document, and leaves every document as it is when it goes.
    virtual void forgetSubreportDocument() = 0;

protected:
    ~SubreportRole() = default;
};

/// Tells the grids of one kind apart in saved data.
using GridId = std::uint8_t;

class GridRole : public ObjectRole
{
public:
    /// The grid base of the object, whatever its kind.
    virtual RDGridObject& asGridObject() = 0;
    virtual GridId getGridId() const = 0;
    /// In the conditions of named groups, and in the named members of dimensions.
    virtual void renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind kind) = 0;
    /// The report's structure or its database has changed.
    virtual void refreshGrid() = 0;

protected:
    ~GridRole() = default;
};

class CrossTabRole : public GridRole
{
public:
    virtual RDCrossTabObject& asCrossTabObject() = 0;
    virtual const RDCrossTabObject& asCrossTabObject() const = 0;
    virtual const GroupAxis& getRowAxis() const = 0;
    virtual const GroupAxis& getColumnAxis() const = 0;
    virtual bool isTotalledInPass() const = 0;
    /// Of the row or column group of that name, if there is one.
    virtual std::optional<ValueType> findGroupValueType(std::wstring_view name) const = 0;
    /// Whether the report's groups must compute their order formulas for this cross-tab's sake.
    virtual bool needsGroupOrderFormulas() const = 0;
    /// Before a run over the data source's saved data: whether the grid that those data hold still has the
    /// cross-tab's summaries. When it does not, the manager discards the saved data and `fits` is false.
    virtual Status onTotallerCheck(DataSourceManager& manager, DSDataSourceBase& dataSource, bool& fits) = 0;

protected:
    ~CrossTabRole() = default;
};

/// What a cube no longer has of the dimensions that a grid uses.
struct DimensionCheck
{
    bool hasMissingDimensions = false;
    bool lostSliceDimension = false;
};

class OlapGridRole : public GridRole
{
public:
    virtual RDOlapCubeInfo* getCubeInfo() const = 0;
    /// After loading.
    virtual void reattachToCube() = 0;
    virtual Status openViewpoint() = 0;
    virtual DimensionCheck checkDimensions() = 0;

protected:
    ~OlapGridRole() = default;
};

/// Charts and maps. They are found by walking the sections, so only charts register.
class AnalysisRole : public ObjectRole
{
public:
    /// The summaries of a chart over details or groups; none for any other.
    virtual std::vector<RDFieldDefinition*> getChartedSummaries() const = 0;

protected:
    ~AnalysisRole() = default;
};

} // namespace zentyr
