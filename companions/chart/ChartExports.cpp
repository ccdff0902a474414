// The engine's entries, as the chart library's callers reach them by name.
#include "ChartDraw.h"
#include "ChartGraph.h"
#include "framework/MetafileTexts.h"
#include <cairo/cairo-win32.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <zlib.h>

using namespace chart;

namespace {

// Virtual coordinates run from 0 to this over the destination rectangle in both directions.

struct DrawEnv
{
    // Borrowed from the caller and not released here. While it is null, DrawTheGraph can only lay
    // out, and the text resolution falls back to a screen's.
    HDC dc = nullptr;
    // A value of 3 makes surfaceFor choose the printing surface whatever the device is; other
    // values leave the choice to the device.
    int16_t mode = 1;
    // In device units. DESetDestRect refuses a reversed rectangle but lets an empty one through,
    // so the conversions below must cope with a zero width or height.
    RECT dest{0, 0, 640, 480};
    // Open DrawBegin calls that have not met their DrawEnd. DrawTheGraph refuses to draw at 0.
    int depth = 0;
    // The result of the last layout, bottom item first. GetDetNode and FindDetNode hand out
    // pointers into this vector, so a caller should not keep one across another layout.
    std::vector<TDGDetNode> nodes;
    std::list<TDGDetNode> locked;
};

// A file held in memory. Callers open it by name through IOopen, and the position belongs to the
// IOPATH, so two paths on one file move independently.
struct RamFile
{
    // The vector's size is the file's length; reserved capacity does not count.
    std::vector<unsigned char> bytes;
    std::string name;
};

// A copy of a node's address and bounds, not a pointer to the node, so a selection outlives a new
// layout. Its bounds then stay as they were until Select_RebuildList refreshes them.
struct SelectionItem
{
    TDGItemAddress address;
    RECT bounds;
    bool removable, movable;
};

// The items that a caller has selected, in the order added. The Select_ functions return pointers
// into the vector, which hold only until the list grows, is rebuilt or is freed.
struct SelectionList
{
    std::vector<SelectionItem> items;
    // Index of the item that Select_GetNextItem returns next.
    size_t cursor = 0;
};

// Every handle given to a caller is registered in one of these sets and taken out before its
// object is deleted. Nothing locks them, so calls must not overlap between threads.
std::set<Graph*> liveGraphs;
std::set<DrawEnv*> liveEnvs;
std::set<RamFile*> liveFiles;
std::set<SelectionList*> liveLists;

// Looks the address up without reading through it, so a null, foreign or already freed pointer
// comes back as null instead of being dereferenced. The three functions after it do the same for
// their own kind of handle.
Graph* graphOf(void* p)
{
    return liveGraphs.count((Graph*)p) ? (Graph*)p : nullptr;
}
DrawEnv* envOf(void* p)
{
    return liveEnvs.count((DrawEnv*)p) ? (DrawEnv*)p : nullptr;
}
RamFile* fileOf(void* p)
{
    return liveFiles.count((RamFile*)p) ? (RamFile*)p : nullptr;
}
SelectionList* listOf(void* p)
{
    return liveLists.count((SelectionList*)p) ? (SelectionList*)p : nullptr;
}

// A linear search is enough to be unambiguous, because AllocRamFile numbers the names from a
// counter.
RamFile* fileNamed(const char* name)
{
    if (!name)
        return nullptr;
    for (RamFile* f : liveFiles)
        if (f->name == name)
            return f;
    return nullptr;
}

// Shared body of the title setters. Like most graph and drawing entries it returns 0 for success
// and 2 for a bad handle or argument; the Select_ functions use another convention.
int16_t setTitle(void* graph, int index, const char* text)
{
    Graph* g = graphOf(graph);
    if (!g || !text)
        return 2;
    g->titles[index] = text;
    return 0;
}

// The caller's buffer must hold kChartTextCapacity bytes. A longer title is cut to one byte less
// than that, and the terminator is always written.
int16_t getTitle(void* graph, int index, char* text)
{
    Graph* g = graphOf(graph);
    if (!g || !text)
        return 2;
    std::snprintf(text, kChartTextCapacity, "%s", g->titles[index].c_str());
    return 0;
}

// A metafile's units, and those of a context mapped otherwise, are taken as a screen's.
constexpr double kScreenPixelsPerInch = 96;

// The flag of a graph file's save that keeps the graph's settings and leaves its data out.
constexpr int16_t kSettingsOnly = 1;

// Decides how large a point is on the device: 12 point text is 16 pixels high at 96 per inch and
// 100 pixels at a printer's 600. A driver that reports 0 or less counts as a screen.
double pixelsPerInchOf(HDC dc)
{
    if (!dc || zentyr::isMetafileContext(dc) || GetMapMode(dc) != MM_TEXT)
        return kScreenPixelsPerInch;
    const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
    return pixels > 0 ? pixels : kScreenPixelsPerInch;
}

// The one place where an environment's rectangle, nodes and resolution meet drawGraph. A null `cr`
// lays out without drawing, and both ways pass the environment's nodes, so hit tests work after
// either.
void layOut(DrawEnv* env, Graph* g, cairo_t* cr)
{
    drawGraph(cr, *g, env->dest, env->nodes, pixelsPerInchOf(env->dc));
}

// Walks from the last node to the first because the topmost item comes last. All four edges count
// as inside, so a node of zero width can still be hit.
const TDGDetNode* nodeAt(DrawEnv* env, POINT device)
{
    for (auto it = env->nodes.rbegin(); it != env->nodes.rend(); ++it)
        if (device.x >= it->bounds.left && device.x <= it->bounds.right && device.y >= it->bounds.top &&
            device.y <= it->bounds.bottom)
            return &*it;
    return nullptr;
}

// Maps a device coordinate to the virtual range. With origin 100 and extent 400, device 300 gives
// half of kVirtualExtent. The product is formed in double so that it cannot overflow a LONG, and
// an empty extent gives 0 instead of a division by zero.
LONG toVirtual(LONG v, LONG origin, LONG extent)
{
    return extent <= 0 ? 0 : LONG(std::lround(double(v - origin) * kVirtualExtent / extent));
}
// The inverse of toVirtual, up to rounding: with origin 100 and extent 400, half of kVirtualExtent
// gives 300 again.
LONG toDevice(LONG v, LONG origin, LONG extent)
{
    return origin + LONG(std::lround(double(v) * extent / kVirtualExtent));
}

// The caller owns the surface and has to destroy it. Without a device context there is none, and
// DrawTheGraph then falls back to a bare layout.
cairo_surface_t* surfaceFor(DrawEnv* env)
{
    if (!env->dc)
        return nullptr;
    // Printers and metafiles get vectors and real text; a screen or memory context is painted directly.
    int technology = GetDeviceCaps(env->dc, TECHNOLOGY);
    if (env->mode == 3 || technology == DT_METAFILE || technology == DT_RASPRINTER ||
        zentyr::isMetafileContext(env->dc))
        return cairo_win32_printing_surface_create(env->dc);
    return cairo_win32_surface_create(env->dc);
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 becomes -400 / 400 = -1, where plain division
    // would give 0. That keeps the year within its 400-year era between 0 and 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. The fraction reproduces the uneven month lengths:
    // April (1) starts at 155 / 5 = 31 and May (2) at 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves the origin from 1 March of year 0 to 1 January
    // 1970. That date checks it: year 1969, era 4, day 135080 of the era, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

} // namespace

extern "C" {

int16_t WINAPI InitTDGLIB()
{
    return 0;
}
int16_t WINAPI FiniTDGLIB()
{
    return 0;
}
void WINAPI TDGSetChartContext(int32_t) {}
void WINAPI TDGSetThreadLocaleID(uint32_t) {}
void WINAPI GloSetDefaultFontName(const char*) {}
void WINAPI GloSetDefaultFontPath(const char*) {}
int16_t WINAPI InitExternalPtr(void*, uint16_t* result)
{
    if (result)
        *result = 0;
    return 0;
}

// The caller owns the graph until FreeGraphPtr. Without the entry in liveGraphs, every other call
// here would refuse the handle.
TDGGraph WINAPI AllocGraphPtr()
{
    Graph* g = new Graph;
    liveGraphs.insert(g);
    return g;
}

// The copy is registered as a graph of its own, so it needs its own FreeGraphPtr.
TDGGraph WINAPI Clone_TIFFGraph(TDGGraph graph)
{
    Graph* g = graphOf(graph);
    if (!g)
        return nullptr;
    Graph* copy = new Graph(*g);
    liveGraphs.insert(copy);
    return copy;
}

// Clones the graph and drops the values of the series at or past the limit that TrimSeries set:
// with a limit of 2, series 0 and 1 stay. A limit of 0 means none, and the clone keeps everything.
TDGGraph WINAPI Clone_TIFFGraphTrim(TDGGraph graph)
{
    Graph* copy = (Graph*)Clone_TIFFGraph(graph);
    if (copy && copy->seriesLimit > 0) {
        // The map's key is (series, group). Erasing returns the next iterator, so the loop must
        // not advance on its own as well.
        for (auto it = copy->values.begin(); it != copy->values.end();)
            it = it->first.first >= copy->seriesLimit ? copy->values.erase(it) : std::next(it);
    }
    return copy;
}

// Freeing the same handle twice does nothing the second time, since it is no longer in the set.
void WINAPI FreeGraphPtr(TDGGraph graph)
{
    if (Graph* g = graphOf(graph)) {
        liveGraphs.erase(g);
        delete g;
    }
}

// Only records the limit; the graph's values stay until Clone_TIFFGraphTrim makes a copy without
// them. 0 lifts the limit, and SetGraphDataInfo resets it to 0.
int16_t WINAPI TrimSeries(TDGGraph graph, int16_t series)
{
    Graph* g = graphOf(graph);
    if (!g || series < 0)
        return 2;
    g->seriesLimit = series;
    return 0;
}

// Both arguments are ignored. The environment starts without a device context, so DESetPortInfo
// has to come before anything can be drawn.
TDGDrawEnv WINAPI AllocDrawEnvPtr(int32_t, int32_t)
{
    DrawEnv* e = new DrawEnv;
    liveEnvs.insert(e);
    return e;
}

// The nodes go with the environment, so pointers from GetDetNode or FindDetNode end here. The
// device context is left to its owner.
int16_t WINAPI FreeDrawEnvPtr(TDGDrawEnv env)
{
    DrawEnv* e = envOf(env);
    if (!e)
        return 2;
    liveEnvs.erase(e);
    delete e;
    return 0;
}

// Keeps the handle itself, so the device context must stay valid for as long as the environment
// draws or lays out with it.
int16_t WINAPI DESetPortInfo(TDGDrawEnv env, HDC dc, int16_t mode)
{
    DrawEnv* e = envOf(env);
    if (!e)
        return 2;
    e->dc = dc;
    e->mode = mode;
    return 0;
}

// The nodes from the last layout keep their old places until the next one, while the coordinate
// conversions use the new rectangle at once.
int16_t WINAPI DESetDestRect(TDGDrawEnv env, const RECT* rect)
{
    DrawEnv* e = envOf(env);
    if (!e || !rect || rect->right < rect->left || rect->bottom < rect->top)
        return 2;
    e->dest = *rect;
    return 0;
}

int16_t WINAPI DEGetDestRect(TDGDrawEnv env, RECT* rect)
{
    DrawEnv* e = envOf(env);
    if (!e || !rect)
        return 2;
    *rect = e->dest;
    return 0;
}

int16_t WINAPI DEGetVirtRect(TDGDrawEnv env, RECT* rect)
{
    if (!envOf(env) || !rect)
        return 2;
    *rect = RECT{0, 0, kVirtualExtent, kVirtualExtent};
    return 0;
}

// Either pointer may be null. With an unknown graph both results are left as they were, so a
// caller should set them beforehand.
void WINAPI GetGraphDocSize(TDGGraph graph, int32_t* width, int32_t* height)
{
    if (!graphOf(graph))
        return;
    if (width)
        *width = kVirtualExtent;
    if (height)
        *height = kVirtualExtent;
}

// Calls may nest; each one needs its own DrawEnd.
int16_t WINAPI DrawBegin(TDGDrawEnv env)
{
    DrawEnv* e = envOf(env);
    if (!e)
        return 2;
    ++e->depth;
    return 0;
}

// An end without a begin is refused, which keeps the depth from going below 0.
int16_t WINAPI DrawEnd(TDGDrawEnv env)
{
    DrawEnv* e = envOf(env);
    if (!e || e->depth == 0)
        return 2;
    --e->depth;
    return 0;
}

// Draws between DrawBegin and DrawEnd, and fills the environment's nodes on the way. The order for
// a metafile is fixed: save the context, clip, draw, finish the surface, restore the context, then
// write the texts.
int16_t WINAPI DrawTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t, int16_t, int16_t)
{
    DrawEnv* e = envOf(env);
    Graph* g = graphOf(graph);
    if (!e || !g || e->depth == 0)
        return 2;
    // A metafile's context has no clip of its own, and the printing surface draws only within the clip: the chart's
    // rectangle is made the clip while it draws.
    const bool keepsTexts = zentyr::isMetafileContext(e->dc);
    const int saved = keepsTexts ? SaveDC(e->dc) : 0;
    if (keepsTexts)
        IntersectClipRect(e->dc, e->dest.left, e->dest.top, e->dest.right, e->dest.bottom);
    cairo_surface_t* surface = surfaceFor(e);
    if (!surface) {
        // The clip must be undone on this way out too, or the caller's context would stay clipped
        // to the chart.
        if (keepsTexts)
            RestoreDC(e->dc, saved);
        // The nodes are still brought up to date, so hit tests can work even though the call
        // reports that nothing was drawn.
        layOut(e, g, nullptr);
        return 2;
    }
    cairo_t* cr = cairo_create(surface);
    // The drawing context is given this vector's address, so the vector has to live until `cr` is
    // destroyed.
    std::vector<zentyr::MetafileText> texts;
    if (keepsTexts)
        collectTextsInto(cr, &texts);
    layOut(e, g, cr);
    cairo_destroy(cr);
    // Finishing ends cairo's use of the device context. It has to come before the context is
    // restored, so that the output still falls under the chart's clip and the texts are written
    // after it.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (keepsTexts) {
        RestoreDC(e->dc, saved);
        // The texts were collected instead of drawn, so they go in last, above the shapes, and
        // outside the clip that was just removed.
        zentyr::writeMetafileTexts(e->dc, texts, L"Arial");
    }
    return 0;
}

// Refreshes the nodes without drawing. Unlike DrawTheGraph it needs neither a DrawBegin nor a
// device context, though a context that is set still decides the size of the texts.
int16_t WINAPI DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t, int16_t, int16_t)
{
    DrawEnv* e = envOf(env);
    Graph* g = graphOf(graph);
    if (!e || !g)
        return 2;
    layOut(e, g, nullptr);
    return 0;
}

// The legend has no layout of its own, so the whole graph is laid out again. The ones are
// arguments that DryRunTheGraph ignores.
int16_t WINAPI RecalcLegend(TDGDrawEnv env, TDGGraph graph)
{
    return DryRunTheGraph(env, graph, 1, 1, 1);
}

// Forgets every rectangle stored by MoveSelectedItem, then lays out at once so that the nodes
// agree with the default places.
int16_t WINAPI PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t, int16_t)
{
    Graph* g = graphOf(graph);
    if (!envOf(env) || !g)
        return 2;
    // The titles and legend go back to where the layout puts them.
    g->placedObjects.clear();
    return DryRunTheGraph(env, graph, 1, 1, 1);
}

int16_t WINAPI AdjustToKeepChartOnScreen(TDGDrawEnv env, TDGGraph graph)
{
    return DryRunTheGraph(env, graph, 1, 1, 1);
}

int16_t WINAPI FixupAxisTitleLocation(TDGDrawEnv env, TDGGraph graph, int16_t objectId, const char*)
{
    Graph* g = graphOf(graph);
    if (!envOf(env) || !g)
        return 2;
    // The value axis' title (the data title's text object, 299, as the server names it) goes back to where the
    // layout puts it beside its axis, whatever its text has become; the other items keep their places.
    constexpr int16_t dataTitleTextObject = 299;
    if (objectId == dataTitleTextObject || objectId == kValueAxisTitle)
        g->placedObjects.erase(kValueAxisTitle);
    // Runs for any object, so the nodes are refreshed even when no stored place was dropped.
    return DryRunTheGraph(env, graph, 1, 1, 1);
}

// Passes on the 0 for success, unlike the next two HS_ functions, which turn the result round.
int16_t WINAPI HS_PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t elements, int16_t mode, void*)
{
    return PlaceDefaultElements(env, graph, elements, mode);
}

// Returns 1 for success and 0 for failure, the opposite of DryRunTheGraph.
int32_t WINAPI HS_DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t a, int16_t b, int16_t c, void*)
{
    return DryRunTheGraph(env, graph, a, b, c) == 0 ? 1 : 0;
}

int16_t WINAPI HS_RecalcLegend(TDGDrawEnv env, TDGGraph graph, void*)
{
    return RecalcLegend(env, graph) == 0 ? 1 : 0;
}

// Three results: 0 when the attribute is set, 1 when it is not, 2 for a bad graph or a null value.
// The second argument is ignored.
int16_t WINAPI GetGraphAttr(TDGGraph graph, int16_t, int16_t attribute, int16_t objectId, int16_t series, int16_t group,
                            TDGAttrValue* value)
{
    Graph* g = graphOf(graph);
    if (!g || !value)
        return 2;
    if (!g->get(attribute, objectId, series, group, *value)) {
        // An attribute that is not set reads as all zeros, so a caller that ignores the result
        // still does not read leftover memory.
        std::memset(value, 0, sizeof *value);
        return 1;
    }
    return 0;
}

int16_t WINAPI SetGraphAttr(TDGGraph graph, int16_t, int16_t attribute, int16_t objectId, int16_t series, int16_t group,
                            const TDGAttrValue* value)
{
    Graph* g = graphOf(graph);
    if (!g || !value)
        return 2;
    g->set(attribute, objectId, series, group, *value);
    return 0;
}

// Attributes of the graph as a whole are kept under -3 for object, series and group. Getter and
// setter must use the same key; the internal writes of attributes 560 and 116 follow it too.
int16_t WINAPI GetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, TDGAttrValue* value)
{
    return GetGraphAttr(graph, layer, attribute, -3, -3, -3, value);
}

int16_t WINAPI SetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, const TDGAttrValue* value)
{
    return SetGraphAttr(graph, layer, attribute, -3, -3, -3, value);
}

// Returns 1 for an object that may be moved and 0 for one that may not, but 2 for bad arguments.
// MoveSelectedItem tests the result only for non-zero, so it checks the graph and the address
// itself first.
int16_t WINAPI GetObjectMobility(TDGGraph graph, const TDGItemAddress* address)
{
    if (!graphOf(graph) || !address)
        return 2;
    switch (address->objectId) {
    case kTitle:
    case kSubtitle:
    case kFootnote:
    case kLegendArea:
    case kGroupAxisTitle:
    case kValueAxisTitle: return 1;
    default: return 0;
    }
}

// The movable objects without the legend, which can be moved but holds no single text.
int16_t WINAPI IsObjectATextBox(int16_t objectId)
{
    return objectId == kTitle || objectId == kSubtitle || objectId == kFootnote || objectId == kGroupAxisTitle ||
           objectId == kValueAxisTitle;
}

void WINAPI SetGraphGroupsColorOverride(TDGGraph graph, int16_t on)
{
    if (Graph* g = graphOf(graph)) {
        TDGAttrValue v{};
        // Any non-zero argument is stored as 1; the rest of the value was zeroed above.
        v.s[0] = on ? 1 : 0;
        g->set(560, -3, -3, -3, v);
    }
}

void WINAPI GetAdvFormat(TDGGraph graph, TDGAdvFormat* format)
{
    if (Graph* g = graphOf(graph); g && format)
        *format = numberFormatOf(*g, 614);
}

// The two fields whose defaults are not zero have to be set after the memset, which would wipe
// them.
void WINAPI InitAdvFormat(TDGAdvFormat* format)
{
    if (!format)
        return;
    std::memset(format, 0, sizeof *format);
    format->decimals = -1;
    format->scale = 1;
}

// Returns the text's length without its terminator, or 0 when nothing was written. The capacity
// includes the terminator, so a text of 5 characters needs 6; one that does not fit is refused,
// not cut.
int16_t WINAPI StdFormat(double value, const TDGAdvFormat* format, char* text, int16_t capacity)
{
    if (!format || !text || capacity <= 0 || !std::isfinite(value))
        return 0;
    std::string s;
    s = formatNumber(value, *format);
    if (int(s.size()) >= capacity)
        return 0;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return int16_t(s.size());
}

// Days since 30 December 1899, the count that the date format category shows: 1 January 1900 gives
// 2. The constant 25569 is that count for 1 January 1970, where daysFromCivil gives 0. A year
// before 1900, or a month or day out of range, gives 0.
double WINAPI Make1900Date(int16_t year, int16_t month, int16_t day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900)
        return 0.0;
    return double(daysFromCivil(year, month, day)) + 25569.0;
}

// The titles' entry points, a setter and a getter each, by the name that the library gives them and the slot of the
// graph's titles that they reach.
#define CHART_TITLE_ENTRIES(entry)                                                                                     \
    entry(Title, kTitleText) entry(SubTitle, kSubtitleText) entry(FootNote, kFootnoteText)                             \
        entry(SeriesTitle, kSeriesTitle) entry(GroupsTitle, kGroupsTitle) entry(Y1AxisTitle, kY1Title)                 \
            entry(Y2AxisTitle, kY2Title)

// Expanded once for each pair in the list above: entry(SubTitle, kSubtitleText) yields
// SetGraphSubTitle and GetGraphSubTitle, both on the slot kSubtitleText. Another title needs only
// another pair in the list.
#define CHART_TITLE_ENTRY_POINTS(name, slot)                                                                           \
    int16_t WINAPI SetGraph##name(TDGGraph g, const char* t)                                                           \
    {                                                                                                                  \
        return setTitle(g, slot, t);                                                                                   \
    }                                                                                                                  \
    int16_t WINAPI GetGraph##name(TDGGraph g, char* t)                                                                 \
    {                                                                                                                  \
        return getTitle(g, slot, t);                                                                                   \
    }

CHART_TITLE_ENTRIES(CHART_TITLE_ENTRY_POINTS)

#undef CHART_TITLE_ENTRY_POINTS
#undef CHART_TITLE_ENTRIES

void WINAPI GetGraphDataInfo(TDGGraph graph, TDGDataInfo* info)
{
    if (Graph* g = graphOf(graph); g && info)
        *info = g->dataInfo;
}

// Must come before the values, which are checked against this size. Growing keeps all values;
// shrinking from 4 series to 2 drops those of series 2 and 3. The labels are not touched.
int16_t WINAPI SetGraphDataInfo(TDGGraph graph, const TDGDataInfo* info)
{
    Graph* g = graphOf(graph);
    if (!g || !info || info->groups < 0 || info->series < 0)
        return 2;
    g->dataInfo = *info;
    // A trim keeps a template's series to its styles; data sized afresh is drawn with every series that it names, as
    // a chart of a record each has one for each record.
    g->seriesLimit = 0;
    // Values outside the new size are gone.
    for (auto it = g->values.begin(); it != g->values.end();)
        it =
            (it->first.first >= info->series || it->first.second >= info->groups) ? g->values.erase(it) : std::next(it);
    return 0;
}

// The series and group must lie within the size set by SetGraphDataInfo. NaN and infinity are
// refused, so they do not reach the layout this way. Setting a cell again replaces its value.
int16_t WINAPI _SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, const double* value)
{
    Graph* g = graphOf(graph);
    if (!g || !value || series < 0 || group < 0 || series >= g->dataInfo.series || group >= g->dataInfo.groups ||
        !std::isfinite(*value))
        return 2;
    g->values[{series, group}] = *value;
    return 0;
}

int16_t WINAPI SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, double value)
{
    return _SetGraphRowColData(graph, series, group, &value);
}

// The index is not checked against the data's size, so a label may be set before SetGraphDataInfo.
int16_t WINAPI SetGraphSeriesLabel(TDGGraph graph, int16_t series, const char* label)
{
    Graph* g = graphOf(graph);
    if (!g || !label || series < 0)
        return 2;
    g->seriesLabels[series] = label;
    return 0;
}

int16_t WINAPI SetGraphGroupsLabel(TDGGraph graph, int16_t group, const char* label)
{
    Graph* g = graphOf(graph);
    if (!g || !label || group < 0)
        return 2;
    g->groupLabels[group] = label;
    return 0;
}

int16_t WINAPI CreateRisers(TDGGraph graph, int16_t count)
{
    Graph* g = graphOf(graph);
    if (!g || count < 0)
        return 2;
    g->risers = count;
    return 0;
}

// The last indices are inclusive, so a graph without series or groups reports -1 for them.
int16_t WINAPI GetDataRange(TDGGraph graph, int16_t* firstSeries, int16_t* firstGroup, int16_t* lastSeries,
                            int16_t* lastGroup)
{
    Graph* g = graphOf(graph);
    if (!g || !firstSeries || !firstGroup || !lastSeries || !lastGroup)
        return 2;
    *firstSeries = *firstGroup = 0;
    *lastSeries = int16_t(g->seriesCount() - 1);
    *lastGroup = int16_t(g->groupCount() - 1);
    return 0;
}

// Both ends are inclusive: series 0 to 3 makes 4. A last index one below the first is accepted and
// means an empty range, which matches what GetDataRange reports for no data.
int16_t WINAPI SetDataRange(TDGGraph graph, int16_t firstSeries, int16_t firstGroup, int16_t lastSeries,
                            int16_t lastGroup)
{
    Graph* g = graphOf(graph);
    if (!g || firstSeries < 0 || firstGroup < 0 || lastSeries < firstSeries - 1 || lastGroup < firstGroup - 1)
        return 2;
    // Starts from the current info so that its other fields keep their values. SetGraphDataInfo
    // then drops the values outside the new size and resets the series limit.
    TDGDataInfo info = g->dataInfo;
    info.series = int16_t(lastSeries - firstSeries + 1);
    info.groups = int16_t(lastGroup - firstGroup + 1);
    return SetGraphDataInfo(graph, &info);
}

int16_t WINAPI GetSGCount(TDGGraph graph, int16_t* series, int16_t* groups, int16_t)
{
    Graph* g = graphOf(graph);
    if (!g)
        return 2;
    if (series)
        *series = int16_t(g->seriesCount());
    if (groups)
        *groups = int16_t(g->groupCount());
    return 0;
}

void WINAPI SetRiserDetNodeLimit(TDGGraph, int32_t) {}

// Looks for an exact address in the last layout; -3 is compared like any other number here and is
// no wildcard. If several nodes share the address, the lowest one wins.
void* WINAPI GetDetNode(TDGDrawEnv env, TDGGraph graph, int16_t objectId, int16_t series, int16_t group, int16_t)
{
    DrawEnv* e = envOf(env);
    if (!e || !graphOf(graph))
        return nullptr;
    for (TDGDetNode& n : e->nodes)
        if (n.address.objectId == objectId && n.address.series == series && n.address.group == group)
            return &n;
    return nullptr;
}

// The point comes in virtual coordinates and is turned into device units first, because the nodes'
// bounds are in device units.
void* WINAPI FindDetNode(TDGDrawEnv env, const POINT* point, int16_t)
{
    DrawEnv* e = envOf(env);
    if (!e || !point)
        return nullptr;
    POINT device{toDevice(point->x, e->dest.left, e->dest.right - e->dest.left),
                 toDevice(point->y, e->dest.top, e->dest.bottom - e->dest.top)};
    return (void*)nodeAt(e, device);
}

// Compares addresses across all live environments without reading through the pointer, so any
// pointer can be asked about.
static bool isNode(void* node)
{
    for (DrawEnv* e : liveEnvs) {
        for (TDGDetNode& n : e->nodes)
            if (&n == node)
                return true;
        for (TDGDetNode& n : e->locked)
            if (&n == node)
                return true;
    }
    return false;
}

TDGDetNode* WINAPI LockDetNodeRef(void* node)
{
    return isNode(node) ? (TDGDetNode*)node : nullptr;
}
int16_t WINAPI UnlockDetNodeRef(void* node)
{
    return isNode(node) ? 1 : 0;
}
int16_t WINAPI IsAnode(void* node)
{
    return isNode(node) ? 1 : 0;
}

// Takes an item off the chart by changing the graph: a title's text is cleared, the legend is
// switched through its attribute. Returns the same graph, or null for an object that cannot be
// removed. The nodes still show the item until the next layout.
TDGGraph WINAPI Remove(TDGDrawEnv env, TDGGraph graph, void* node)
{
    Graph* g = graphOf(graph);
    if (!envOf(env) || !g || !isNode(node))
        return nullptr;
    // The node may be read only now that isNode has confirmed the pointer.
    const TDGItemAddress a = ((TDGDetNode*)node)->address;
    switch (a.objectId) {
    case kTitle: g->titles[kTitleText].clear(); break;
    case kSubtitle: g->titles[kSubtitleText].clear(); break;
    case kFootnote: g->titles[kFootnoteText].clear(); break;
    case kGroupAxisTitle: g->titles[kGroupsTitle].clear(); break;
    case kValueAxisTitle: g->titles[kY1Title].clear(); break;
    case kLegendArea: {
        TDGAttrValue v{};
        g->set(116, -3, -3, -3, v);
        break;
    }
    default: return nullptr;
    }
    return g;
}

// A reference here is simply a copy of the address, with no tie to a node.
void WINAPI Item2DetRef(const TDGItemAddress* address, TDGItemAddress* reference)
{
    if (address && reference)
        *reference = *address;
}

TDGList WINAPI Select_AllocList()
{
    SelectionList* l = new SelectionList;
    liveLists.insert(l);
    return l;
}

// The item must be in the environment's last layout, from which its bounds are copied. There is no
// check for one already in the list, so adding it twice gives two entries.
void* WINAPI Select_AddItem(TDGList list, TDGDrawEnv env, const TDGItemAddress* address)
{
    SelectionList* l = listOf(list);
    DrawEnv* e = envOf(env);
    if (!l || !e || !address)
        return nullptr;
    for (TDGDetNode& n : e->nodes) {
        if (n.address.objectId == address->objectId && n.address.series == address->series &&
            n.address.group == address->group) {
            l->items.push_back({n.address, n.bounds, n.removable != 0, n.movable != 0});
            return &l->items.back();
        }
    }
    return nullptr;
}

void* WINAPI Select_GetFirstItem(TDGList list, TDGItemAddress* address)
{
    SelectionList* l = listOf(list);
    if (!l || l->items.empty())
        return nullptr;
    // The first item is returned here, so the walk goes on with index 1.
    l->cursor = 1;
    if (address)
        *address = l->items[0].address;
    return &l->items[0];
}

// Returns null at the end and leaves the cursor there, so further calls also give null until
// Select_GetFirstItem starts again.
void* WINAPI Select_GetNextItem(TDGList list, TDGItemAddress* address)
{
    SelectionList* l = listOf(list);
    if (!l || l->cursor >= l->items.size())
        return nullptr;
    if (address)
        *address = l->items[l->cursor].address;
    return &l->items[l->cursor++];
}

// The copy takes over the position of the walk as well, and needs its own Select_FreeList.
TDGList WINAPI Select_DuplicateList(TDGList list)
{
    SelectionList* l = listOf(list);
    if (!l)
        return nullptr;
    SelectionList* copy = new SelectionList(*l);
    liveLists.insert(copy);
    return copy;
}

// Compares the point with the items' stored bounds as it is, so it must be in device units, unlike
// FindDetNode's. The first item in the list with a handle there wins.
void* WINAPI Select_HandleHitTest(TDGList list, TDGDrawEnv env, const POINT* point, TDGItemAddress* address,
                                  int16_t* handle)
{
    SelectionList* l = listOf(list);
    if (!l || !envOf(env) || !point)
        return nullptr;
    // Handles: 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 top, 5 right, 6 left, 7 bottom.
    for (SelectionItem& item : l->items) {
        const RECT& r = item.bounds;
        LONG mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        POINT spots[8] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom},
                          {mx, r.top},     {r.right, my},    {r.left, my},       {mx, r.bottom}};
        for (int16_t h = 0; h < 8; ++h) {
            // Each handle catches a square of 7 by 7 pixels: a corner at (100, 50) takes x from 97
            // to 103 and y from 47 to 53. On a small item the squares overlap, and a corner wins
            // over an edge because corners come first.
            if (std::labs(point->x - spots[h].x) <= 3 && std::labs(point->y - spots[h].y) <= 3) {
                if (address)
                    *address = item.address;
                if (handle)
                    *handle = h;
                return &item;
            }
        }
    }
    return nullptr;
}

// The list functions that return a number give 1 for success and 0 for failure, or a count, not
// the 0 and 2 used elsewhere.
int16_t WINAPI Select_FreeList(TDGList list)
{
    SelectionList* l = listOf(list);
    if (!l)
        return 0;
    liveLists.erase(l);
    delete l;
    return 1;
}

int16_t WINAPI Select_ClearList(TDGList list)
{
    SelectionList* l = listOf(list);
    if (!l)
        return 0;
    l->items.clear();
    return 1;
}

// Handles are worked out from the bounds at each hit test, so there is nothing to store and only
// the two handles are checked. The same goes for the next function.
int16_t WINAPI Select_CalcHandlesItem(TDGList list, TDGDrawEnv env)
{
    return listOf(list) && envOf(env) ? 1 : 0;
}
int16_t WINAPI Select_CalcHandlesList(TDGList list, TDGDrawEnv env)
{
    return listOf(list) && envOf(env) ? 1 : 0;
}

// In the address asked for, a series or group of -3 matches any: an object with both at -3 counts
// as selected when any one of its items is.
int16_t WINAPI Select_IsObjectSelected(TDGList list, const TDGItemAddress* address)
{
    SelectionList* l = listOf(list);
    if (!l || !address)
        return 0;
    for (auto& item : l->items)
        if (item.address.objectId == address->objectId &&
            (address->series == -3 || item.address.series == address->series) &&
            (address->group == -3 || item.address.group == address->group))
            return 1;
    return 0;
}

// Inverts the pixels under each item's outline, so a second call with the same list and bounds
// takes the outlines away again. Rebuilding or changing the list between the two calls would break
// that pairing.
int16_t WINAPI Select_DrawXorList(TDGList list, TDGDrawEnv env)
{
    SelectionList* l = listOf(list);
    DrawEnv* e = envOf(env);
    if (!l || !e || !e->dc)
        return 0;
    int old = SetROP2(e->dc, R2_NOT);
    // Rectangle also fills its inside with the current brush; the null brush leaves the chart
    // beneath as it is.
    HGDIOBJ oldBrush = SelectObject(e->dc, GetStockObject(NULL_BRUSH));
    for (auto& item : l->items) {
        const RECT& r = item.bounds;
        Rectangle(e->dc, r.left, r.top, r.right, r.bottom);
    }
    // The context is the caller's, so its brush and raster operation are put back.
    SelectObject(e->dc, oldBrush);
    SetROP2(e->dc, old);
    return 1;
}

int16_t WINAPI Select_DrawXorItem(TDGList list, TDGDrawEnv env)
{
    return Select_DrawXorList(list, env);
}

// Selects the nodes that lie wholly inside the rectangle, given in device units; an objectId of -3
// takes any object. The background is left out even when asked for by its id. Returns how many
// nodes were added, not the list's length.
int16_t WINAPI SelectDetNodesInRect(TDGList list, TDGDrawEnv env, TDGGraph graph, const RECT* rect, int16_t objectId,
                                    int16_t add)
{
    SelectionList* l = listOf(list);
    DrawEnv* e = envOf(env);
    if (!l || !e || !graphOf(graph) || !rect)
        return 0;
    // With `add` at 0 the old selection is replaced, even if nothing is found.
    if (!add)
        l->items.clear();
    int16_t found = 0;
    for (TDGDetNode& n : e->nodes) {
        if ((objectId == -3 || n.address.objectId == objectId) && n.bounds.left >= rect->left &&
            n.bounds.right <= rect->right && n.bounds.top >= rect->top && n.bounds.bottom <= rect->bottom &&
            n.address.objectId != kBackground) {
            l->items.push_back({n.address, n.bounds, n.removable != 0, n.movable != 0});
            ++found;
        }
    }
    return found;
}

int16_t WINAPI Select_GetListInfo(TDGList list, TDGListInfo* info)
{
    SelectionList* l = listOf(list);
    if (!l || !info)
        return 0;
    info->count = int32_t(l->items.size());
    info->removable = 0;
    // Each flag adds 0 or 1, so the sum is the number of removable items.
    for (auto& item : l->items)
        info->removable += item.removable;
    return 1;
}

// An empty list has no bounds: the call returns 0 and leaves the rectangle alone.
int16_t WINAPI Select_GetListBounds(TDGList list, RECT* bounds)
{
    SelectionList* l = listOf(list);
    if (!l || !bounds || l->items.empty())
        return 0;
    *bounds = l->items[0].bounds;
    for (auto& item : l->items)
        UnionRect(bounds, bounds, &item.bounds);
    return 1;
}

// To be called after a new layout. Each item is looked up again by address and takes the node's
// new bounds and flags; items that are no longer on the chart drop out, and the rest keep their
// order.
int16_t WINAPI Select_RebuildList(TDGList list, TDGDrawEnv env)
{
    SelectionList* l = listOf(list);
    DrawEnv* e = envOf(env);
    if (!l || !e)
        return 0;
    std::vector<SelectionItem> kept;
    for (auto& item : l->items) {
        for (TDGDetNode& n : e->nodes)
            if (n.address.objectId == item.address.objectId && n.address.series == item.address.series &&
                n.address.group == item.address.group) {
                kept.push_back({n.address, n.bounds, n.removable != 0, n.movable != 0});
                break;
            }
    }
    l->items = kept;
    return 1;
}

// Stores the rectangle under the object's id and changes nothing else; it takes effect at the next
// layout. PlaceDefaultElements forgets it again.
void WINAPI MoveSelectedItem(TDGDrawEnv env, TDGGraph graph, const TDGItemAddress* address, const RECT* rect)
{
    Graph* g = graphOf(graph);
    if (!envOf(env) || !g || !address || !rect || !GetObjectMobility(graph, address))
        return;
    g->placedObjects[address->objectId] = *rect;
}

void WINAPI dvPoint(TDGDrawEnv env, POINT* point)
{
    DrawEnv* e = envOf(env);
    if (!e || !point)
        return;
    point->x = toVirtual(point->x, e->dest.left, e->dest.right - e->dest.left);
    point->y = toVirtual(point->y, e->dest.top, e->dest.bottom - e->dest.top);
}

void WINAPI dvRect(TDGDrawEnv env, RECT* rect)
{
    if (!rect)
        return;
    // A RECT is four LONGs in the order left, top, right, bottom, so each corner can be read as a
    // POINT and converted in place.
    dvPoint(env, (POINT*)&rect->left);
    dvPoint(env, (POINT*)&rect->right);
}

void WINAPI vdRect(TDGDrawEnv env, RECT* rect)
{
    DrawEnv* e = envOf(env);
    if (!e || !rect)
        return;
    // Taken from the destination rectangle, not from `rect`. The new rectangle is built in full
    // from the old values before it is assigned, so `rect` can be both input and output.
    LONG w = e->dest.right - e->dest.left, h = e->dest.bottom - e->dest.top;
    *rect = RECT{toDevice(rect->left, e->dest.left, w), toDevice(rect->top, e->dest.top, h),
                 toDevice(rect->right, e->dest.left, w), toDevice(rect->bottom, e->dest.top, h)};
}

// A height has no origin, so 0 is passed and only the scaling applies: half of the destination's
// height gives half of kVirtualExtent.
int16_t WINAPI dvScaleHeight(TDGDrawEnv env, int16_t height)
{
    DrawEnv* e = envOf(env);
    if (!e)
        return 2;
    return int16_t(toVirtual(height, 0, e->dest.bottom - e->dest.top));
}

int16_t WINAPI vdScaleHeight(TDGDrawEnv env, int16_t height)
{
    DrawEnv* e = envOf(env);
    if (!e)
        return 2;
    return int16_t(toDevice(height, 0, e->dest.bottom - e->dest.top));
}

// The size only reserves memory; the file starts with length 0 and grows as it is written.
TDGRamFile WINAPI AllocRamFile(int32_t size)
{
    if (size < 0)
        return nullptr;
    // Freed files do not give their numbers back, so an old name does not lead to a newer file.
    // The first file is "ram:1".
    static unsigned counter = 0;
    RamFile* f = new RamFile;
    f->bytes.reserve(size_t(size));
    f->name = "ram:" + std::to_string(++counter);
    liveFiles.insert(f);
    return f;
}

// The text belongs to the file and goes with FreeRamFile.
const char* WINAPI GetRamFileName(TDGRamFile file)
{
    RamFile* f = fileOf(file);
    return f ? f->name.c_str() : nullptr;
}

// An empty file gives null. The pointer holds until the next write or export to the file, which
// may move or replace its bytes.
void* WINAPI GetRamFileBuffer(TDGRamFile file)
{
    RamFile* f = fileOf(file);
    return f && !f->bytes.empty() ? f->bytes.data() : nullptr;
}

// A path still open on the file needs no closing first: openFile looks the file up at each call
// and will refuse it.
void WINAPI FreeRamFile(TDGRamFile file)
{
    if (RamFile* f = fileOf(file)) {
        liveFiles.erase(f);
        delete f;
    }
}

// Opens files made by AllocRamFile, not files on disk, and ignores the last two arguments. On
// failure the path is marked closed, so that later calls on it are refused.
int16_t WINAPI IOopen(IOPATH* path, const char* name, int16_t, int16_t)
{
    if (!path)
        return 2;
    RamFile* f = fileNamed(name);
    if (!f) {
        path->open = 0;
        return 2;
    }
    path->file = f;
    path->position = 0;
    path->open = 1;
    return 0;
}

// Checks the file as well as the open flag, since the file may have been freed while the path was
// open.
static RamFile* openFile(IOPATH* path)
{
    return path && path->open ? fileOf(path->file) : nullptr;
}

// Overwrites from the position on and lengthens the file only as needed: writing 4 bytes at
// position 8 of a 10-byte file makes it 12 long and leaves the position at 12. Bytes past the
// written part stay.
int32_t WINAPI IOwrite(IOPATH* path, const void* bytes, int32_t count)
{
    RamFile* f = openFile(path);
    if (!f || !bytes || count < 0)
        return 0;
    size_t end = size_t(path->position) + size_t(count);
    if (end > f->bytes.size())
        f->bytes.resize(end);
    std::memcpy(f->bytes.data() + path->position, bytes, size_t(count));
    path->position = int32_t(end);
    return count;
}

// Origin 0 counts from the start, 1 from the position, and any other value from the end: offset -4
// from the end of a 10-byte file gives 6. A target outside the file returns 0 and leaves the
// position, so 0 can mean either the start or a refusal.
int32_t WINAPI IOseek(IOPATH* path, int32_t offset, int16_t origin)
{
    RamFile* f = openFile(path);
    if (!f)
        return 0;
    int64_t base = origin == 0 ? 0 : origin == 1 ? path->position : int64_t(f->bytes.size());
    int64_t to = base + offset;
    if (to < 0 || to > int64_t(f->bytes.size()))
        return 0;
    path->position = int32_t(to);
    return path->position;
}

// Only the path is reset; the file keeps its bytes and can be opened again by name.
int16_t WINAPI IOclose(IOPATH* path)
{
    if (!path || !path->open)
        return 2;
    path->open = 0;
    path->file = nullptr;
    return 0;
}

// Reads all or nothing: asking for 5 bytes with 4 left returns 0 and changes neither the buffer
// nor the position. Returns 1 for success.
int16_t WINAPI TDIReadPath(IOPATH* path, void* bytes, uint32_t count)
{
    RamFile* f = openFile(path);
    if (!f || !bytes || size_t(path->position) + count > f->bytes.size())
        return 0;
    std::memcpy(bytes, f->bytes.data() + path->position, count);
    path->position += int32_t(count);
    return 1;
}

int16_t WINAPI TDIWritePath(IOPATH* path, void* bytes, uint32_t count)
{
    return IOwrite(path, bytes, int32_t(count)) == int32_t(count) ? 1 : 0;
}

// The pointer must come from malloc of the same C runtime.
void WINAPI _xFreePtr(void* pointer, int32_t, int32_t)
{
    std::free(pointer);
}

// Hands the graph everything from the position to the end.
int16_t WINAPI Load_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t)
{
    RamFile* f = openFile(path);
    Graph* g = graphOf(graph);
    if (!f || !g || path->position > int32_t(f->bytes.size()))
        return 2;
    if (!g->load(f->bytes.data() + path->position, f->bytes.size() - size_t(path->position)))
        return 2;
    // Moves to the end however much the graph used, so nothing can be read after a graph without
    // seeking back. When loading fails the position stays.
    path->position = int32_t(f->bytes.size());
    return 0;
}

int16_t WINAPI Save_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t, int16_t flags, int16_t)
{
    Graph* g = graphOf(graph);
    if (!openFile(path) || !g)
        return 2;
    // The flag asks for settings only, while save takes whether to include the data, hence the
    // reversed test: flags 0 gives true and flags 1 gives false.
    std::vector<unsigned char> bytes = g->save((flags & kSettingsOnly) == 0);
    return IOwrite(path, bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size()) ? 0 : 2;
}

// Reads a file on disk in full before the graph sees any of it. Names of memory files are not
// looked up here.
int16_t WINAPI Load_TIFFGraph(const char* fileName, TDGGraph graph, int16_t)
{
    Graph* g = graphOf(graph);
    if (!g || !fileName)
        return 2;
    FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return 2;
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return g->load(bytes.data(), bytes.size()) ? 0 : 2;
}

int16_t WINAPI Save_TIFFGraph(const char* fileName, TDGGraph graph, int16_t, int16_t flags, int16_t)
{
    Graph* g = graphOf(graph);
    if (!g || !fileName)
        return 2;
    // The bytes are made before the file is opened, because opening for writing empties a file
    // that already exists.
    std::vector<unsigned char> bytes = g->save((flags & kSettingsOnly) == 0);
    FILE* file = std::fopen(fileName, "wb");
    if (!file)
        return 2;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at closing, so a failed close is a failed save. The
    // close stands first in the condition so that it runs even after a short write.
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 2;
}

// The same save with its arguments in another order: graph first, file name last.
int16_t WINAPI OldSave_TIFFGraph(void* graph, uint32_t, int16_t version, int16_t flags, char* fileName)
{
    return Save_TIFFGraph(fileName, graph, version, flags, 0);
}

int16_t WINAPI OldSave_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved)
{
    return Save_TIFFGraphPath(path, graph, version, flags, reserved);
}

// Pictures: the graph drawn at the size asked for, as a 24-bit image.
static cairo_surface_t* drawImage(TDGGraph graph, int width, int height)
{
    Graph* g = graphOf(graph);
    // The upper limit of 8192 on each side bounds the picture's memory and keeps the size sums of
    // the file writers within an int.
    if (!g || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    // Nodes of its own, so that exporting a picture does not replace the environment's nodes, on
    // which hit tests depend.
    std::vector<TDGDetNode> nodes;
    drawGraph(cr, *g, RECT{0, 0, width, height}, nodes);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read directly. The caller destroys
    // the surface.
    cairo_surface_flush(s);
    return s;
}

static std::vector<unsigned char> bitmapFile(cairo_surface_t* s)
{
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
        stride = cairo_image_surface_get_stride(s);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 gives (15 + 3) & ~3 = 16, one
    // byte of padding, and a width of 4 gives exactly 12.
    int row = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row * h;
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = row * h;
    std::vector<unsigned char> out((const unsigned char*)&file, (const unsigned char*)&file + sizeof file);
    out.insert(out.end(), (const unsigned char*)&info, (const unsigned char*)&info + sizeof info);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // A positive height in the header means that the rows are stored from the bottom up, so the
    // last row is written first.
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* pixels = (const uint32_t*)(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo keeps a pixel in a 32-bit word with blue in the low byte and the top byte
            // unused; a bitmap wants blue, green, red.
            out.push_back(pixels[x] & 0xFF);
            out.push_back((pixels[x] >> 8) & 0xFF);
            out.push_back((pixels[x] >> 16) & 0xFF);
        }
        out.insert(out.end(), size_t(row - w * 3), 0);
    }
    return out;
}

// Appends one chunk: length, type, data and checksum, with both numbers written high byte first as
// PNG requires.
static void pngChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    auto u32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back((v >> shift) & 0xFF);
    };
    u32(uint32_t(data.size()));
    // Marked after the length, because the checksum covers the type and the data but not the
    // length, which itself counts the data alone.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    u32(uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

static std::vector<unsigned char> pngFile(cairo_surface_t* s)
{
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
        stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> raw;
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type; 0 means that the bytes are stored unfiltered.
        raw.push_back(0);
        const uint32_t* pixels = (const uint32_t*)(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // PNG wants red first, the reverse of the bitmap's order, and has no row padding.
            raw.push_back((pixels[x] >> 16) & 0xFF);
            raw.push_back((pixels[x] >> 8) & 0xFF);
            raw.push_back(pixels[x] & 0xFF);
        }
    }
    // An upper bound for the buffer. compress2 replaces it with the real length, to which the
    // buffer is then cut.
    uLongf packedLength = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedLength);
    if (compress2(packed.data(), &packedLength, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packedLength);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height with the high byte first, then 8 bits a channel, colour type 2 (red, green,
    // blue without alpha), and zeros for the standard compression, the standard filters and no
    // interlacing.
    std::vector<unsigned char> header = {uint8_t(w >> 24),
                                         uint8_t(w >> 16),
                                         uint8_t(w >> 8),
                                         uint8_t(w),
                                         uint8_t(h >> 24),
                                         uint8_t(h >> 16),
                                         uint8_t(h >> 8),
                                         uint8_t(h),
                                         8,
                                         2,
                                         0,
                                         0,
                                         0};
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

int16_t WINAPI ExportBMP(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t)
{
    DrawEnv* e = envOf(env);
    if (!e || !fileName)
        return 2;
    // The picture takes its size from the destination rectangle, where the other two exports are
    // given one. An empty rectangle fails in drawImage.
    cairo_surface_t* s = drawImage(graph, e->dest.right - e->dest.left, e->dest.bottom - e->dest.top);
    if (!s)
        return 2;
    std::vector<unsigned char> bytes = bitmapFile(s);
    cairo_surface_destroy(s);
    FILE* file = std::fopen(fileName, "wb");
    if (!file)
        return 2;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 2;
}

int16_t WINAPI ExportBMPtoRamFile(TDGDrawEnv env, TDGGraph graph, TDGRamFile ramFile, int16_t width, int16_t height,
                                  int16_t)
{
    RamFile* f = fileOf(ramFile);
    if (!envOf(env) || !f)
        return 2;
    cairo_surface_t* s = drawImage(graph, width, height);
    if (!s)
        return 2;
    // Replaces the whole content instead of writing at a position, so pointers from
    // GetRamFileBuffer should be fetched again.
    f->bytes = bitmapFile(s);
    cairo_surface_destroy(s);
    return 0;
}

int16_t WINAPI ExportPNG(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t width, int16_t height, int16_t)
{
    if (!envOf(env) || !fileName)
        return 2;
    cairo_surface_t* s = drawImage(graph, width, height);
    if (!s)
        return 2;
    std::vector<unsigned char> bytes = pngFile(s);
    cairo_surface_destroy(s);
    // An empty result means that compression failed; the file is then not opened, so an existing
    // one keeps its content.
    FILE* file = bytes.empty() ? nullptr : std::fopen(fileName, "wb");
    if (!file)
        return 2;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : 2;
}

} // extern "C"
