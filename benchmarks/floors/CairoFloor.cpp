// The floor of the PDF export: cairo alone drawing the strings that the benchmark's report shows, in its font, on as
// many letter pages: a heading for each region, the six values of each row (numbers set flush right, as the report
// sets them), a sum and a count under each region, and the page number at the foot of each page. The rows are read
// and their strings made before the clock starts; it stops when the file is finished.
// usage: cairo_floor DATABASE OUTPUT ROWS-A-PAGE
#include "benchmarks/floors/Stopwatch.h"

#include <cairo/cairo-pdf.h>
#include <cairo/cairo-win32.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* query =
    "SELECT id, region, customer, sold, qty, price, qty * price FROM sales ORDER BY region, customer";

constexpr double pageWidth = 612, pageHeight = 792, margin = 36, lineHeight = 11.5, fontSize = 10;
// Where each of the six values starts, and whether it is set flush right in a column of that width.
struct Column
{
    double left;
    double width;
    bool right;
};
constexpr Column columns[] = {{0, 60, true},   {60, 120, false}, {180, 80, false},
                              {260, 60, true}, {320, 80, true},  {400, 100, true}};

struct Line
{
    std::vector<std::string> texts; ///< one a column; a heading has one
};

// 1234567.8 as "1,234,567.80", or with no decimals.
std::string withSeparators(double value, int decimals)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string whole = digits, fraction;
    if (const std::size_t point = whole.find('.'); point != std::string::npos) {
        fraction = whole.substr(point);
        whole.resize(point);
    }
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return whole + fraction;
}

// "2024-03-07" as "3/7/2024".
std::string shortDate(const std::string& iso)
{
    if (iso.size() != 10)
        return iso;
    return std::to_string(std::atoi(iso.c_str() + 5)) + "/" + std::to_string(std::atoi(iso.c_str() + 8)) + "/" +
           iso.substr(0, 4);
}

std::string textOf(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

bool readLines(const wchar_t* path, std::vector<Line>& lines)
{
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open16(path, &database) != SQLITE_OK ||
        sqlite3_prepare_v2(database, query, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "The rows cannot be read: %s\n", sqlite3_errmsg(database));
        return false;
    }
    std::string region;
    double sum = 0;
    long long count = 0;
    const auto closeGroup = [&] {
        if (count > 0)
            lines.push_back({{"", "", "", withSeparators(double(count), 0), "", withSeparators(sum, 2)}});
        sum = 0;
        count = 0;
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (std::string next = textOf(statement, 1); next != region || count == 0) {
            closeGroup();
            region = next;
            lines.push_back({{region}});
        }
        const double amount = sqlite3_column_double(statement, 6);
        sum += amount;
        ++count;
        lines.push_back({{withSeparators(sqlite3_column_double(statement, 0), 0), textOf(statement, 2),
                          shortDate(textOf(statement, 3)), withSeparators(sqlite3_column_double(statement, 4), 0),
                          withSeparators(sqlite3_column_double(statement, 5), 2), withSeparators(amount, 2)}});
    }
    closeGroup();
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return true;
}

void drawText(cairo_t* cairo, const std::string& text, const Column& column, double baseline)
{
    double x = margin + column.left;
    if (column.right) {
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, text.c_str(), &extents);
        x += column.width - extents.x_advance;
    }
    cairo_move_to(cairo, x, baseline);
    cairo_show_text(cairo, text.c_str());
}

bool draw(const wchar_t* output, const std::vector<Line>& lines, std::size_t linesAPage)
{
    char path[MAX_PATH];
    WideCharToMultiByte(CP_UTF8, 0, output, -1, path, sizeof path, nullptr, nullptr);
    cairo_surface_t* surface = cairo_pdf_surface_create(path, pageWidth, pageHeight);
    cairo_t* cairo = cairo_create(surface);
    LOGFONTW logFont{};
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wcscpy(logFont.lfFaceName, L"Arial");
    cairo_font_face_t* face = cairo_win32_font_face_create_for_logfontw(&logFont);
    cairo_set_font_face(cairo, face);
    cairo_set_font_size(cairo, fontSize);
    std::size_t page = 0;
    for (std::size_t first = 0; first < lines.size(); first += linesAPage) {
        double baseline = margin + lineHeight;
        for (std::size_t index = first; index < lines.size() && index < first + linesAPage; ++index) {
            const std::vector<std::string>& texts = lines[index].texts;
            for (std::size_t column = 0; column < texts.size(); ++column)
                if (!texts[column].empty())
                    drawText(cairo, texts[column], columns[column], baseline);
            baseline += lineHeight;
        }
        drawText(cairo, std::to_string(++page), columns[5], pageHeight - margin);
        cairo_show_page(cairo);
    }
    cairo_destroy(cairo);
    cairo_font_face_destroy(face);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fputs("usage: cairo_floor DATABASE OUTPUT ROWS-A-PAGE\n", stderr);
        return 2;
    }
    std::vector<Line> lines;
    if (!readLines(argv[1], lines))
        return 1;
    const zentyr::benchmarks::Stopwatch stopwatch;
    if (!draw(argv[2], lines, std::max<std::size_t>(1, wcstoul(argv[3], nullptr, 10)))) {
        std::fputs("The PDF file could not be written.\n", stderr);
        return 1;
    }
    std::printf("seconds=%.3f\n", stopwatch.seconds());
    return 0;
}
