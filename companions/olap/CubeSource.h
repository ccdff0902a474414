// A cube of a cube file, bound to the tables and columns of its database through the query engine. Opening one
// checks that the database holds every table and column that the cube names, so that later requests fail only when
// the database changes under them. It answers one kind of request: the measures of the facts grouped at chosen
// levels and limited by chosen members (CubeQuery.h).
//
//     std::wstring message;
//     std::unique_ptr<CubeSource> cube = CubeSource::open(connectionText, message);
#pragma once

#include "companions/olap/ConnectionTextSyntax.h"
#include "companions/olap/CubeFile.h"
#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"

#include <memory>

namespace zentyr::olap {

struct BoundLevel
{
    ComPtr<IQEField> field;
};

struct BoundDimension
{
    ComPtr<IQETable> table; ///< the linked table, or the fact table
    ComPtr<IQELink> link;   ///< from the fact table to the linked table; null when the levels are the fact table's
    std::vector<BoundLevel> levels;
};

struct BoundMeasure
{
    ComPtr<IQEField> field;
};

class CubeSource
{
public:
    /// The cube that a connection text names, or null with `message` saying why not: a text without its cube file or
    /// database, a damaged cube file, a database that cannot be reached or lacks a table or column of the cube.
    static std::unique_ptr<CubeSource> open(const ParsedConnectionText& text, std::wstring& message);

    const CubeDescription& description() const { return m_description; }
    IQueryEngine& engine() const { return *m_engine; }
    IQETable& factTable() const { return *m_factTable; }
    const BoundDimension& dimension(std::size_t index) const { return m_dimensions[index]; }
    const BoundMeasure& measure(std::size_t index) const { return m_measures[index]; }

private:
    bool bind(std::wstring& message);
    IQEField* findColumn(IQETable& table, const std::wstring& column, std::wstring& message);

    CubeDescription m_description;
    ComPtr<IQueryEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_factTable;
    std::vector<BoundDimension> m_dimensions;
    std::vector<BoundMeasure> m_measures;
};

/// The query engine's description of its last failure, or an empty text.
std::wstring queryEngineError();

} // namespace zentyr::olap
