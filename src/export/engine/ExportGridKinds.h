// The kinds of grid in the export: one row a kind, found by the kind row of the grid's object, which says what the
// grid's record and its cell table ask of the kind beyond what every grid answers. The grid's record and the cell
// table's walk are written over the grid base and ask the row.
//
//     const ExportGridKind* kind = findExportGridKind(grid.kind().code);
//     if (kind && kind->hooks)
//         rows = kind->hooks->userGroupCount(grid, true);
#pragma once

#include "interfaces/ExportRecords.h"
#include "model/crosstab/SummaryLabels.h"
#include "model/objects/ObjectKind.h"
#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr {

class RDFieldDefinition;
class RDGridGroup;
class RDGridObject;
class RDReportObject;
struct GridObjectRecordData;
struct ObjectKindRow;

/// What a kind of grid answers for the export; groups are counted from 0 among the user's groups, without the grand
/// total. Each hook is given the grid, which is of the row's kind.
class ExportGridHooks
{
public:
    virtual std::uint16_t userGroupCount(const RDGridObject& grid, bool rows) const = 0;
    virtual bool suppressesSubtotal(const RDGridObject& grid, bool rows, std::size_t group) const = 0;
    virtual bool suppressesLabel(const RDGridObject& grid, bool rows, std::size_t group) const = 0;
    /// How the summaries stand in each cell, which says where their labels go: a column of their own beside the row
    /// headings (vertical) or a row of their own below the column headings (horizontal).
    virtual ExportSummaryLayout summaryLayout(const RDGridObject& grid) const = 0;
    virtual bool showsSummaryLabels(const RDGridObject& grid) const = 0;
    /// The label of a summary in the list of a row group (`rows`) or a column group; null for none.
    virtual const SummaryLabels::Label* summaryLabel(const RDGridGroup* group, bool rows,
                                                     std::uint16_t summary) const = 0;
    virtual RDFieldDefinition* summaryField(const RDGridObject& grid, std::uint16_t summary) const = 0;
    /// The fill of the grand total row (`rows`) or column.
    virtual COLORREF grandTotalColour(const RDGridObject& grid, bool rows) const = 0;
    /// The name that the groups a top selection leaves out stand under; empty for the default one.
    virtual std::wstring othersName(const RDGridGroup& group) const = 0;
    /// The section heading that the grid shows beside it, placed and with a label; null for none.
    virtual RDReportObject* sectionHeading(const RDGridObject& /*grid*/) const { return nullptr; }

protected:
    ~ExportGridHooks() = default;
};

struct ExportGridKind
{
    const ObjectKindRow& kind;
    /// Null for a kind whose record describes it as a grid alone.
    const ExportGridHooks* hooks;
};

/// The row of a kind of grid; null for a kind that is no grid of the export's.
const ExportGridKind* findExportGridKind(ObjectKind code);
/// The row of the grid that a grid record describes: an OLAP grid's record says so itself, whatever object it names.
const ExportGridKind* findExportGridKind(const GridObjectRecordData& grid);

} // namespace zentyr
