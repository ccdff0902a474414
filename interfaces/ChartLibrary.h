// The chart library's records, as its engine module (kcxsdk80.dll) and dialog module (kcxdlg.dll) take them. Every
// function of the two modules takes these records by address; their layout is the library's own.
#pragma once
#include <windows.h>
#include <stdint.h>

// Every attribute of a graph is read and written as one record of this size; its fields depend on the attribute.
struct TDGAttrValue
{
    union {
        int16_t s[32];
        int32_t l[16];
        double d[8];
        unsigned char bytes[64];
    };
};

// The record of attribute 576, a text's font: the face in UTF-16 to the first zero, then its pitch and family and its
// character set.
struct TDGFontFaceRecord
{
    wchar_t face[30];
    unsigned char pitchAndFamily;
    unsigned char charSet;
    unsigned char reserved[2];
};
static_assert(sizeof(TDGFontFaceRecord) == sizeof(TDGAttrValue));

// The style switches of attribute 584, a text's font style.
enum TDGFontStyle : int16_t { TDGFontBold = 1, TDGFontItalic = 2, TDGFontUnderline = 4, TDGFontStrikeOut = 8 };

// The record of attributes 93, 94 and 303, a value axis' range: whether the range is the user's, then its maximum
// and minimum.
struct TDGAxisRangeRecord
{
    int16_t manual;
    int16_t reserved[3];
    double maximum;
    double minimum;
    unsigned char rest[40];
};
static_assert(sizeof(TDGAxisRangeRecord) == sizeof(TDGAttrValue));

// The address of an item of a graph: -3 in a field stands for any.
struct TDGItemAddress
{
    int16_t objectId;
    int16_t series;
    int16_t group;
};

// The data description of a graph.
struct TDGDataInfo
{
    int32_t reserved[7];
    int16_t layout;
    int16_t groups;
    int16_t series;
    void* context;
    int16_t flag;
};

// A library file opened on a path (a memory file's name).
struct IOPATH
{
    void* file;
    int32_t position;
    int16_t open;
};

// An advanced number format: category 0 and 1 general, 2 number, 4 percent, 6 currency, 7 date.
struct TDGAdvFormat
{
    int16_t category;
    int16_t decimals;
    int16_t thousands;
    double scale;
    char prefix[16];
    char suffix[16];
    char pattern[16];
};

// A detection node: the item drawn at a place and its bounds in device units.
struct TDGDetNode
{
    TDGItemAddress address;
    RECT bounds;
    int16_t removable;
    int16_t movable;
};

// What a selection list holds.
struct TDGListInfo
{
    int32_t count;
    int32_t removable;
};

// Texts that the library returns are copied into the caller's buffer of at least this many bytes.
enum { kChartTextCapacity = 256 };

// The engine's entries. Results are 16-bit unless a pointer or a count is returned.
#define TDG_API extern "C" WINAPI
// Five entries keep the compiler's decorated names where the server exports them; the engine exports them plain.
#ifdef ZENTYR_CHART_ENGINE
#define TDG_DECORATED_API extern "C" WINAPI
#else
#define TDG_DECORATED_API __declspec(dllexport) WINAPI
#endif
typedef void* TDGGraph;
typedef void* TDGDrawEnv;
typedef void* TDGList;
typedef void* TDGRamFile;

TDG_API int16_t InitTDGLIB();
TDG_API int16_t FiniTDGLIB();
TDG_API void TDGSetChartContext(int32_t context);
TDG_API void TDGSetThreadLocaleID(uint32_t locale);
TDG_API void GloSetDefaultFontName(const char* name);
TDG_API void GloSetDefaultFontPath(const char* path);
TDG_DECORATED_API int16_t InitExternalPtr(void* external, uint16_t* result);

TDG_API TDGGraph AllocGraphPtr();
TDG_API TDGGraph Clone_TIFFGraph(TDGGraph graph);
TDG_API TDGGraph Clone_TIFFGraphTrim(TDGGraph graph);
TDG_API void FreeGraphPtr(TDGGraph graph);
TDG_API int16_t TrimSeries(TDGGraph graph, int16_t series);

TDG_API TDGDrawEnv AllocDrawEnvPtr(int32_t reserved1, int32_t reserved2);
TDG_API int16_t FreeDrawEnvPtr(TDGDrawEnv env);
TDG_API int16_t DESetPortInfo(TDGDrawEnv env, HDC dc, int16_t mode);
TDG_API int16_t DESetDestRect(TDGDrawEnv env, const RECT* rect);
TDG_API int16_t DEGetDestRect(TDGDrawEnv env, RECT* rect);
TDG_API int16_t DEGetVirtRect(TDGDrawEnv env, RECT* rect);
TDG_API void GetGraphDocSize(TDGGraph graph, int32_t* width, int32_t* height);

TDG_API int16_t DrawBegin(TDGDrawEnv env);
TDG_API int16_t DrawEnd(TDGDrawEnv env);
TDG_API int16_t DrawTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground, int16_t legend);
TDG_API int16_t DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground, int16_t legend);
TDG_API int16_t RecalcLegend(TDGDrawEnv env, TDGGraph graph);
TDG_API int16_t PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t elements, int16_t mode);
TDG_API int16_t AdjustToKeepChartOnScreen(TDGDrawEnv env, TDGGraph graph);
TDG_API int16_t FixupAxisTitleLocation(TDGDrawEnv env, TDGGraph graph, int16_t objectId, const char* title);
TDG_API int16_t HS_PlaceDefaultElements(TDGDrawEnv env, TDGGraph graph, int32_t elements, int16_t mode, void* reserved);
TDG_API int32_t HS_DryRunTheGraph(TDGDrawEnv env, TDGGraph graph, int16_t background, int16_t foreground,
                                  int16_t legend, void* reserved);
TDG_API int16_t HS_RecalcLegend(TDGDrawEnv env, TDGGraph graph, void* reserved);

TDG_API int16_t GetGraphAttr(TDGGraph graph, int16_t layer, int16_t attribute, int16_t objectId, int16_t series,
                             int16_t group, TDGAttrValue* value);
TDG_API int16_t SetGraphAttr(TDGGraph graph, int16_t layer, int16_t attribute, int16_t objectId, int16_t series,
                             int16_t group, const TDGAttrValue* value);
TDG_API int16_t GetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, TDGAttrValue* value);
TDG_API int16_t SetGraphAttrSI(TDGGraph graph, int16_t layer, int16_t attribute, const TDGAttrValue* value);
TDG_API int16_t GetObjectMobility(TDGGraph graph, const TDGItemAddress* address);
TDG_API int16_t IsObjectATextBox(int16_t objectId);
TDG_DECORATED_API void SetGraphGroupsColorOverride(TDGGraph graph, int16_t on);
TDG_API void GetAdvFormat(TDGGraph graph, TDGAdvFormat* format);
TDG_API void InitAdvFormat(TDGAdvFormat* format);
TDG_API int16_t StdFormat(double value, const TDGAdvFormat* format, char* text, int16_t capacity);
TDG_API double Make1900Date(int16_t year, int16_t month, int16_t day);

TDG_API int16_t SetGraphTitle(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphSubTitle(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphFootNote(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphSeriesTitle(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphGroupsTitle(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphY1AxisTitle(TDGGraph graph, const char* text);
TDG_API int16_t SetGraphY2AxisTitle(TDGGraph graph, const char* text);
TDG_API int16_t GetGraphTitle(TDGGraph graph, char* text);
TDG_API int16_t GetGraphSubTitle(TDGGraph graph, char* text);
TDG_API int16_t GetGraphFootNote(TDGGraph graph, char* text);
TDG_API int16_t GetGraphSeriesTitle(TDGGraph graph, char* text);
TDG_API int16_t GetGraphGroupsTitle(TDGGraph graph, char* text);
TDG_API int16_t GetGraphY1AxisTitle(TDGGraph graph, char* text);
TDG_API int16_t GetGraphY2AxisTitle(TDGGraph graph, char* text);

TDG_API void GetGraphDataInfo(TDGGraph graph, TDGDataInfo* info);
TDG_API int16_t SetGraphDataInfo(TDGGraph graph, const TDGDataInfo* info);
TDG_API int16_t SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, double value);
TDG_API int16_t _SetGraphRowColData(TDGGraph graph, int16_t series, int16_t group, const double* value);
TDG_API int16_t SetGraphSeriesLabel(TDGGraph graph, int16_t series, const char* label);
TDG_API int16_t SetGraphGroupsLabel(TDGGraph graph, int16_t group, const char* label);
TDG_API int16_t CreateRisers(TDGGraph graph, int16_t count);
TDG_API int16_t GetDataRange(TDGGraph graph, int16_t* firstSeries, int16_t* firstGroup, int16_t* lastSeries,
                             int16_t* lastGroup);
TDG_API int16_t SetDataRange(TDGGraph graph, int16_t firstSeries, int16_t firstGroup, int16_t lastSeries,
                             int16_t lastGroup);
TDG_API int16_t GetSGCount(TDGGraph graph, int16_t* series, int16_t* groups, int16_t visibleOnly);
TDG_API void SetRiserDetNodeLimit(TDGGraph graph, int32_t limit);

TDG_API void* GetDetNode(TDGDrawEnv env, TDGGraph graph, int16_t objectId, int16_t series, int16_t group,
                         int16_t reserved);
TDG_API void* FindDetNode(TDGDrawEnv env, const POINT* point, int16_t reserved);
TDG_API TDGDetNode* LockDetNodeRef(void* node);
TDG_API int16_t UnlockDetNodeRef(void* node);
TDG_API int16_t IsAnode(void* node);
TDG_API TDGGraph Remove(TDGDrawEnv env, TDGGraph graph, void* node);
TDG_API void Item2DetRef(const TDGItemAddress* address, TDGItemAddress* reference);

TDG_API TDGList Select_AllocList();
TDG_API void* Select_AddItem(TDGList list, TDGDrawEnv env, const TDGItemAddress* address);
TDG_API void* Select_GetFirstItem(TDGList list, TDGItemAddress* address);
TDG_API void* Select_GetNextItem(TDGList list, TDGItemAddress* address);
TDG_API TDGList Select_DuplicateList(TDGList list);
TDG_API void* Select_HandleHitTest(TDGList list, TDGDrawEnv env, const POINT* point, TDGItemAddress* address,
                                   int16_t* handle);
TDG_API int16_t Select_FreeList(TDGList list);
TDG_API int16_t Select_ClearList(TDGList list);
TDG_API int16_t Select_CalcHandlesItem(TDGList list, TDGDrawEnv env);
TDG_API int16_t Select_CalcHandlesList(TDGList list, TDGDrawEnv env);
TDG_API int16_t Select_IsObjectSelected(TDGList list, const TDGItemAddress* address);
TDG_API int16_t Select_DrawXorList(TDGList list, TDGDrawEnv env);
TDG_API int16_t Select_DrawXorItem(TDGList list, TDGDrawEnv env);
TDG_API int16_t SelectDetNodesInRect(TDGList list, TDGDrawEnv env, TDGGraph graph, const RECT* rect, int16_t objectId,
                                     int16_t add);
TDG_API int16_t Select_GetListInfo(TDGList list, TDGListInfo* info);
TDG_API int16_t Select_GetListBounds(TDGList list, RECT* bounds);
TDG_API int16_t Select_RebuildList(TDGList list, TDGDrawEnv env);
TDG_API void MoveSelectedItem(TDGDrawEnv env, TDGGraph graph, const TDGItemAddress* address, const RECT* rect);

TDG_API void dvPoint(TDGDrawEnv env, POINT* point);
TDG_API void dvRect(TDGDrawEnv env, RECT* rect);
TDG_API void vdRect(TDGDrawEnv env, RECT* rect);
TDG_API int16_t dvScaleHeight(TDGDrawEnv env, int16_t height);
TDG_API int16_t vdScaleHeight(TDGDrawEnv env, int16_t height);

TDG_API TDGRamFile AllocRamFile(int32_t size);
TDG_API const char* GetRamFileName(TDGRamFile file);
TDG_API void* GetRamFileBuffer(TDGRamFile file);
TDG_API void FreeRamFile(TDGRamFile file);
TDG_API int16_t IOopen(IOPATH* path, const char* name, int16_t create, int16_t mode);
TDG_API int32_t IOwrite(IOPATH* path, const void* bytes, int32_t count);
TDG_API int32_t IOseek(IOPATH* path, int32_t offset, int16_t origin);
TDG_API int16_t IOclose(IOPATH* path);
TDG_DECORATED_API int16_t TDIReadPath(IOPATH* path, void* bytes, uint32_t count);
TDG_DECORATED_API int16_t TDIWritePath(IOPATH* path, void* bytes, uint32_t count);
TDG_API void _xFreePtr(void* pointer, int32_t reserved1, int32_t reserved2);

TDG_API int16_t Load_TIFFGraph(const char* fileName, TDGGraph graph, int16_t version);
TDG_API int16_t Save_TIFFGraph(const char* fileName, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved);
TDG_API int16_t Load_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version);
TDG_API int16_t Save_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved);
TDG_DECORATED_API int16_t OldSave_TIFFGraph(void* graph, uint32_t flags, int16_t version, int16_t reserved,
                                            char* fileName);
TDG_API int16_t OldSave_TIFFGraphPath(IOPATH* path, TDGGraph graph, int16_t version, int16_t flags, int16_t reserved);

TDG_API int16_t ExportBMP(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t reserved);
TDG_API int16_t ExportBMPtoRamFile(TDGDrawEnv env, TDGGraph graph, TDGRamFile file, int16_t width, int16_t height,
                                   int16_t reserved);
TDG_API int16_t ExportPNG(TDGDrawEnv env, TDGGraph graph, const char* fileName, int16_t width, int16_t height,
                          int16_t reserved);
