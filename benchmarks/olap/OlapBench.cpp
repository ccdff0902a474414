// The OLAP engine's part of the benchmark: a grid filled from a cube, and one member expanded, timed as the report
// asks the engine for them; and the SQL that computes the same, timed on the same SQLite file.
// usage: olap_bench fill CONNECTION-FILE SLICE
//        olap_bench expand CONNECTION-FILE SLICE MEMBER
//        olap_bench sql DATABASE STATEMENT...
// CONNECTION-FILE holds the cube's connection text in UTF-8, which a command line could not carry whole. The cube's
// first dimension stands on the rows, its second on the columns and its third on the slicer, sliced on the
// member SLICE. "fill" times expanding the top members of both axes to their children and reading every position and
// cell. "expand" reads the grid with the columns expanded and
// then times expanding MEMBER of the rows and reading the grid again. "sql" times running the statements and
// stepping through their rows. Each prints the number of cells read, their sum, and its seconds.
#include "benchmarks/floors/Stopwatch.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/ErrorInfo.h"
#include "framework/Variant.h"
#include "interfaces/olap/OlapEngine.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace zentyr;

namespace {

[[noreturn]] void fail(const char* what)
{
    const std::optional<ErrorInfo> error = takeErrorInfo();
    std::string text;
    for (const wchar_t character : error ? error->description : std::wstring())
        text += character < 0x80 ? static_cast<char>(character) : '?';
    std::fprintf(stderr, "FAILED: %s: %s\n", what, text.c_str());
    std::exit(1);
}

void check(HRESULT result, const char* what)
{
    if (result != S_OK)
        fail(what);
}

template <class Item, class Collection>
ComPtr<Item> item(Collection& collection, const Variant& index, const char* what)
{
    ComPtr<Item> found;
    check(collection.item(index, found.put()), what);
    return found;
}

class Grid
{
public:
    explicit Grid(const wchar_t* connectionText)
    {
        check(m_connection.createInstance(olapConnectionClassId), "the engine's connection");
        check(m_connection->connect(Variant(connectionText), static_cast<long>(OlapConnectFlag::noPrompt)), "connect");
        check(m_viewpoint.createInstance(olapViewpointClassId), "the engine's viewpoint");
        check(m_viewpoint->open(Variant(static_cast<IDispatch*>(m_connection.get())),
                                static_cast<long>(OlapOpenMode::nested), static_cast<long>(OlapOpenLayout::keepOwn),
                                Variant(), 0),
              "open the viewpoint");
    }

    ComPtr<IOlapDimension> dimension(OlapAxisNumber axis, long place)
    {
        ComPtr<IOlapAxes> axes;
        check(m_viewpoint->axes(axes.put()), "axes");
        ComPtr<IOlapDimensions> dimensions;
        check(item<IOlapAxis>(*axes, Variant(static_cast<long>(axis)), "axis")->dimensions(dimensions.put()),
              "dimensions");
        return item<IOlapDimension>(*dimensions, Variant(place), "dimension");
    }

    void slice(const wchar_t* member)
    {
        // The slicer holds the third dimension and the measures; the one that knows the member slices on it.
        for (long place = 1; place <= 2; ++place) {
            const ComPtr<IOlapDimension> dimension = this->dimension(OlapAxisNumber::slicer, place);
            ComPtr<IOlapHierarchy> hierarchy;
            ComPtr<IOlapMember> found;
            check(dimension->hierarchy(hierarchy.put()), "hierarchy");
            if (hierarchy->member(Bstr(member).get(), found.put()) == S_OK && found) {
                check(dimension->setCurrentMember(found.get()), "slice");
                return;
            }
        }
        fail("no dimension of the slicer has the member");
    }

    /// Expands every member that the selection of the axis's dimension shows.
    void expandAll(OlapAxisNumber axis)
    {
        const ComPtr<IOlapDimension> dimension = this->dimension(axis, 1);
        ComPtr<IOlapSelection> selection;
        ComPtr<IOlapMemberList> list;
        ComPtr<IOlapMemberCursor> cursor;
        check(dimension->selection(selection.put()), "selection");
        check(selection->memberList(list.put()), "members");
        check(list->cursor(cursor.put()), "members");
        std::vector<Bstr> members;
        for (VARIANT_BOOL end = VARIANT_FALSE; cursor->atEnd(&end) == S_OK && !end; cursor->next())
            check(cursor->uniqueName(members.emplace_back().put()), "member");
        for (const Bstr& member : members)
            expand(axis, member.get());
    }

    void expand(OlapAxisNumber axis, const wchar_t* member)
    {
        ComPtr<IOlapSelection> selection;
        check(dimension(axis, 1)->selection(selection.put()), "selection");
        check(selection->expand(Variant(member), 1, static_cast<long>(OlapExpansion::expand)), "expand");
    }

    /// Reads every position of both axes and every cell; the number of cells and their sum.
    std::pair<long, double> read()
    {
        ComPtr<IOlapResult> result;
        check(m_viewpoint->result(result.put()), "result");
        ComPtr<IOlapResultAxes> axes;
        check(result->axes(axes.put()), "result axes");
        for (const long axis : {1L, 2L}) {
            const ComPtr<IOlapPositions> positions = item<IOlapPositions>(*axes, Variant(axis), "positions");
            for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
                ComPtr<IOlapPositionPage> page;
                check(positions->nextPage(page.put()), "positions");
                if (!page)
                    break;
                for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
                    Bstr name;
                    check(page->uniqueName(name.put()), "position");
                }
                check(page->isLastPage(&last), "positions");
            }
        }
        long cells = 0;
        double sum = 0;
        for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
            ComPtr<IOlapCellPage> page;
            check(result->nextCellPage(page.put()), "cells");
            if (!page)
                break;
            for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
                Variant value;
                check(page->value(value.put()), "cell");
                ++cells;
                if (!value.isNull() && value.changeType(VT_R8) == S_OK)
                    sum += value.dblVal;
            }
            check(page->isLastPage(&last), "cells");
        }
        return {cells, sum};
    }

private:
    ComPtr<IOlapConnection> m_connection;
    ComPtr<IOlapObject> m_viewpoint;
};

std::wstring readText(const wchar_t* path)
{
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        fail("the connection file cannot be read");
    std::string bytes;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, read);
    std::fclose(file);
    std::wstring text(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        static_cast<int>(text.size()));
    return text;
}

void print(std::pair<long, double> read, double seconds)
{
    std::printf("cells=%ld\nsum=%.2f\nseconds=%.3f\n", read.first, read.second, seconds);
}

int runSql(const wchar_t* path, int count, wchar_t** statements)
{
    sqlite3* database = nullptr;
    if (sqlite3_open16(path, &database) != SQLITE_OK) {
        std::fprintf(stderr, "FAILED: the database cannot be opened: %s\n", sqlite3_errmsg(database));
        return 1;
    }
    const benchmarks::Stopwatch stopwatch;
    long cells = 0;
    double sum = 0;
    for (int index = 0; index < count; ++index) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare16_v2(database, statements[index], -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "FAILED: the statement fails: %s\n", sqlite3_errmsg(database));
            return 1;
        }
        // The last column is the cell's value; the others are its members' keys.
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column + 1 < columns; ++column)
                sqlite3_column_text16(statement, column);
            ++cells;
            sum += sqlite3_column_double(statement, columns - 1);
        }
        sqlite3_finalize(statement);
    }
    const double seconds = stopwatch.seconds();
    sqlite3_close(database);
    print({cells, sum}, seconds);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring work = argc > 1 ? argv[1] : L"";
    if (work == L"sql" && argc >= 4)
        return runSql(argv[2], argc - 3, argv + 3);
    if ((work != L"fill" || argc != 4) && (work != L"expand" || argc != 5)) {
        std::fputs("usage: olap_bench fill CONNECTION-FILE SLICE\n"
                   "       olap_bench expand CONNECTION-FILE SLICE MEMBER\n"
                   "       olap_bench sql DATABASE STATEMENT...\n",
                   stderr);
        return 2;
    }
    check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "COM");
    {
        Grid grid(readText(argv[2]).c_str());
        grid.slice(argv[3]);
        if (work == L"fill") {
            const benchmarks::Stopwatch stopwatch;
            grid.expandAll(OlapAxisNumber::columns);
            grid.expandAll(OlapAxisNumber::rows);
            const std::pair<long, double> read = grid.read();
            print(read, stopwatch.seconds());
        } else {
            grid.expandAll(OlapAxisNumber::columns);
            grid.read();
            const benchmarks::Stopwatch stopwatch;
            grid.expand(OlapAxisNumber::rows, argv[4]);
            const std::pair<long, double> read = grid.read();
            print(read, stopwatch.seconds());
        }
    }
    CoUninitialize();
    return 0;
}
