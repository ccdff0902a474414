// What the table-linking control shows, without its window: the tables as boxes at their places, each with its fields,
// and the links between fields of two tables in the order that they join. The control owns one; its window draws it
// and turns the user's drags into its operations.
//
// Links are the query engine's objects: a link drawn or made by name is made by the session from the two tables' own
// fields, and a link given by the host is kept as it came, so that the host gets back what it gave.
//
// The layout text records each box's place, one line a table after a heading line:
//
//     Table links layout 1
//     12<TAB>12<TAB>orders
//     200<TAB>12<TAB>lines
//
// The alias comes last, since an alias holds no control character. A text that is not such a layout is refused as a
// whole; a line of an alias that the diagram lacks is passed over, and a table that the text does not place keeps
// its place.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::links {

struct DiagramField
{
    ComPtr<IQEField> field;
    std::wstring name;
    std::wstring description;
    QEValueType type = QEValueType::unknown;
    bool isLong = false;
};

struct DiagramTable
{
    ComPtr<IQETable> table;
    std::wstring alias;
    std::vector<DiagramField> fields;
    bool hasIndexes = false;
    POINT place{};
    SIZE size{};
};

/// Where a link's end is: a table's box and a field's row in it.
struct FieldPlace
{
    std::size_t table = 0;
    std::size_t field = 0;
    bool operator==(const FieldPlace&) const = default;
};

struct DiagramLink
{
    ComPtr<IQELink> link;
    FieldPlace from;
    FieldPlace to;
};

class LinkDiagram
{
public:
    static constexpr std::wstring_view layoutHeading = L"Table links layout 1";

    /// E_INVALIDARG for a table that the diagram has already. With `sortFields` the fields are in name order.
    HRESULT addTable(IQETable& table, bool sortFields);
    /// E_INVALIDARG for a link whose fields are not fields of two different tables of the diagram.
    HRESULT addLink(IQELink& link);
    /// A new link of the session's, inner and on equal values.
    HRESULT makeLink(IQueryEngine& session, FieldPlace from, FieldPlace to);
    /// The link at `index` anew, with another join. Its place in the order stays.
    HRESULT changeJoin(IQueryEngine& session, std::size_t index, QEJoin join);
    void deleteLink(std::size_t index);
    void clearLinks() { m_links.clear(); }
    void moveLinkToFront(std::size_t index);

    /// Links each table that is not linked yet to the first earlier table that has fields of its fields' names and
    /// kinds of value (memos and BLOBs never link), on all such fields. The number of links made.
    HRESULT linkByName(IQueryEngine& session, std::size_t& made);
    /// The same by the tables' key fields, which the query engine does not describe: nothing is made.
    HRESULT linkByKey(std::size_t& made) const;

    std::wstring layoutText() const;
    /// False, and nothing moved, for a text that is not a layout.
    bool readLayout(std::wstring_view text);
    /// Rows of boxes from the left, in the order of the tables, each row as wide as `width` allows.
    void arrange(int width, int gap);

    const std::vector<DiagramTable>& tables() const { return m_tables; }
    std::vector<DiagramTable>& tables() { return m_tables; }
    const std::vector<DiagramLink>& links() const { return m_links; }
    bool hasLinkBetween(std::size_t a, std::size_t b) const;
    std::optional<FieldPlace> findField(IQEField* field) const;

private:
    std::vector<DiagramTable> m_tables;
    std::vector<DiagramLink> m_links;
};

/// Whether two fields may be linked: the same kind of value (numbers of any width, texts, dates ...), neither long.
bool canLinkFields(const DiagramField& a, const DiagramField& b);

} // namespace zentyr::links
