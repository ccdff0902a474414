// A chart engine for the tests of the server's drawing: its graphs keep attributes of the whole graph only, and every
// call of the drawing is written down, with the context that it was given (by the number of the context in the order
// that the engine first met it) and its elements or object. Laying a graph out, as the engine does in RecalcLegend and
// DryRunTheGraph, changes the series layout (549 to 2) and its switch (12 to 0), the pie legend's layout (554 to 1)
// and moves the legend's rectangle (593) by 10 units, or makes it 10 units wider after ProbeResizeLegend(1). It counts
// the draw environments that it makes and frees.
#include "interfaces/ChartLibrary.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Graph
{
    std::map<int16_t, TDGAttrValue> attributes;
};

struct Environment
{
    HDC dc = nullptr;
    int depth = 0;
};

std::string journal;
std::vector<HDC> contexts;
bool resizesLegend = false;
int32_t environmentsMade = 0, environmentsFreed = 0;

int contextNumber(HDC dc)
{
    for (std::size_t i = 0; i < contexts.size(); ++i)
        if (contexts[i] == dc)
            return static_cast<int>(i) + 1;
    contexts.push_back(dc);
    return static_cast<int>(contexts.size());
}

void note(const std::string& line)
{
    journal += line + "\n";
}

void noteOn(const char* entry, const Environment* env, const std::string& more = {})
{
    note(std::string(entry) + " on " + std::to_string(contextNumber(env->dc)) + (more.empty() ? "" : " " + more) +
         (env->depth > 0 ? "" : " outside a drawing"));
}

void layOut(Graph& graph)
{
    TDGAttrValue& layout = graph.attributes[549];
    layout.s[0] = 2;
    graph.attributes[12].s[0] = 0;
    graph.attributes[554].s[0] = 1;
    TDGAttrValue& legend = graph.attributes[593];
    if (resizesLegend) {
        legend.l[2] += 10;
    } else {
        for (int i = 0; i < 4; ++i)
            legend.l[i] += 10;
    }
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

TDGGraph WINAPI AllocGraphPtr()
{
    return new Graph;
}
void WINAPI FreeGraphPtr(TDGGraph graph)
{
    delete static_cast<Graph*>(graph);
}

int16_t WINAPI GetGraphAttrSI(TDGGraph graph, int16_t, int16_t attribute, TDGAttrValue* value)
{
    if (!graph || !value)
        return 2;
    const auto& attributes = static_cast<Graph*>(graph)->attributes;
    const auto found = attributes.find(attribute);
    if (found == attributes.end()) {
        std::memset(value, 0, sizeof *value);
        return 1;
    }
    *value = found->second;
    return 0;
}
int16_t WINAPI SetGraphAttrSI(TDGGraph graph, int16_t, int16_t attribute, const TDGAttrValue* value)
{
    if (!graph || !value)
        return 2;
    static_cast<Graph*>(graph)->attributes[attribute] = *value;
    return 0;
}

TDGDrawEnv WINAPI AllocDrawEnvPtr(int32_t, int32_t)
{
    ++environmentsMade;
    return new Environment;
}
int16_t WINAPI FreeDrawEnvPtr(TDGDrawEnv env)
{
    ++environmentsFreed;
    delete static_cast<Environment*>(env);
    return 0;
}
int16_t WINAPI DESetPortInfo(TDGDrawEnv env, HDC dc, int16_t port)
{
    auto* e = static_cast<Environment*>(env);
    e->dc = dc;
    note("port " + std::to_string(contextNumber(dc)) + " mode " + std::to_string(port));
    return 0;
}
int16_t WINAPI DESetDestRect(TDGDrawEnv, const RECT*)
{
    return 0;
}
int16_t WINAPI DrawBegin(TDGDrawEnv env)
{
    ++static_cast<Environment*>(env)->depth;
    return 0;
}
int16_t WINAPI DrawEnd(TDGDrawEnv env)
{
    --static_cast<Environment*>(env)->depth;
    return 0;
}
int16_t WINAPI DrawTheGraph(TDGDrawEnv env, TDGGraph, int16_t, int16_t, int16_t)
{
    noteOn("DrawTheGraph", static_cast<Environment*>(env));
    return 0;
}
int16_t WINAPI DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t, int16_t, int16_t)
{
    noteOn("DryRunTheGraph", static_cast<Environment*>(env));
    layOut(*static_cast<Graph*>(graph));
    return 0;
}
int16_t WINAPI RecalcLegend(TDGDrawEnv env, TDGGraph graph)
{
    noteOn("RecalcLegend", static_cast<Environment*>(env));
    layOut(*static_cast<Graph*>(graph));
    return 0;
}
int16_t WINAPI PlaceDefaultElements(TDGDrawEnv env, TDGGraph, int32_t elements, int16_t mode)
{
    noteOn("PlaceDefaultElements", static_cast<Environment*>(env),
           std::to_string(elements) + " mode " + std::to_string(mode));
    return 0;
}
int16_t WINAPI FixupAxisTitleLocation(TDGDrawEnv env, TDGGraph, int16_t objectId, const char* title)
{
    noteOn("FixupAxisTitleLocation", static_cast<Environment*>(env),
           std::to_string(objectId) + " \"" + (title ? title : "") + "\"");
    return 0;
}

// The probe's own entries.

/// Copies what was written down, with its zero, as far as it fits; returns its length.
int32_t WINAPI ProbeJournal(char* buffer, int32_t size)
{
    if (buffer && size > 0) {
        const std::size_t length = std::min(journal.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, journal.data(), length);
        buffer[length] = 0;
    }
    return static_cast<int32_t>(journal.size());
}
void WINAPI ProbeClearJournal()
{
    journal.clear();
    contexts.clear();
}
void WINAPI ProbeResizeLegend(int32_t resizes)
{
    resizesLegend = resizes != 0;
}
/// How many draw environments were made and freed since the probe was loaded.
void WINAPI ProbeDrawEnvironments(int32_t* made, int32_t* freed)
{
    *made = environmentsMade;
    *freed = environmentsFreed;
}

} // extern "C"
