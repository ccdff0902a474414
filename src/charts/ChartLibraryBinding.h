// The binding's own state: for each of the library's two modules, its holder, its handle and a table of the entries
// resolved so far. Only the loader (ChartLibrary.cpp) and the forwarding entries see it.
//
// An entry is looked up by its plain name on first use and kept in its slot; a failed look-up is not kept, so that the
// next call tries again. Resolving never loads a module, and no exception from the library leaves an entry: both give
// the entry's failure result.
#pragma once

#include "support/system/CSLibrary.h"

#include <array>
#include <cstddef>
#include <memory>

namespace zentyr::chartbinding {

// Single source of the engine's entry names: the list is expanded through X, and each name becomes
// an enumerator of EngineEntry and so a slot in that module's table. A name's position is its slot
// number: InitTDGLIB is 0, FiniTDGLIB is 1, TDGSetChartContext is 2. Listing a name twice does not
// compile, as the enumerator would be defined twice. Each line but the last needs its closing
// backslash, or the macro ends there and the names below it fall outside.
#define ZENTYR_CHART_ENGINE_ENTRIES(X)                                                                                 \
    X(InitTDGLIB)                                                                                                      \
    X(FiniTDGLIB)                                                                                                      \
    X(TDGSetChartContext)                                                                                              \
    X(TDGSetThreadLocaleID)                                                                                            \
    X(GloSetDefaultFontName)                                                                                           \
    X(GloSetDefaultFontPath)                                                                                           \
    X(InitExternalPtr)                                                                                                 \
    X(AllocGraphPtr)                                                                                                   \
    X(Clone_TIFFGraph)                                                                                                 \
    X(Clone_TIFFGraphTrim)                                                                                             \
    X(FreeGraphPtr)                                                                                                    \
    X(TrimSeries)                                                                                                      \
    X(AllocDrawEnvPtr)                                                                                                 \
    X(FreeDrawEnvPtr)                                                                                                  \
    X(DESetPortInfo)                                                                                                   \
    X(DESetDestRect)                                                                                                   \
    X(DEGetDestRect)                                                                                                   \
    X(DEGetVirtRect)                                                                                                   \
    X(GetGraphDocSize)                                                                                                 \
    X(DrawBegin)                                                                                                       \
    X(DrawEnd)                                                                                                         \
    X(DrawTheGraph)                                                                                                    \
    X(DryRunTheGraph)                                                                                                  \
    X(RecalcLegend)                                                                                                    \
    X(PlaceDefaultElements)                                                                                            \
    X(AdjustToKeepChartOnScreen)                                                                                       \
    X(FixupAxisTitleLocation)                                                                                          \
    X(HS_PlaceDefaultElements)                                                                                         \
    X(HS_DryRunTheGraph)                                                                                               \
    X(HS_RecalcLegend)                                                                                                 \
    X(GetGraphAttr)                                                                                                    \
    X(SetGraphAttr)                                                                                                    \
    X(GetGraphAttrSI)                                                                                                  \
    X(SetGraphAttrSI)                                                                                                  \
    X(GetObjectMobility)                                                                                               \
    X(IsObjectATextBox)                                                                                                \
    X(SetGraphGroupsColorOverride)                                                                                     \
    X(GetAdvFormat)                                                                                                    \
    X(InitAdvFormat)                                                                                                   \
    X(StdFormat)                                                                                                       \
    X(Make1900Date)                                                                                                    \
    X(SetGraphTitle)                                                                                                   \
    X(SetGraphSubTitle)                                                                                                \
    X(SetGraphFootNote)                                                                                                \
    X(SetGraphSeriesTitle)                                                                                             \
    X(SetGraphGroupsTitle)                                                                                             \
    X(SetGraphY1AxisTitle)                                                                                             \
    X(SetGraphY2AxisTitle)                                                                                             \
    X(GetGraphTitle)                                                                                                   \
    X(GetGraphSubTitle)                                                                                                \
    X(GetGraphFootNote)                                                                                                \
    X(GetGraphSeriesTitle)                                                                                             \
    X(GetGraphGroupsTitle)                                                                                             \
    X(GetGraphY1AxisTitle)                                                                                             \
    X(GetGraphY2AxisTitle)                                                                                             \
    X(GetGraphDataInfo)                                                                                                \
    X(SetGraphDataInfo)                                                                                                \
    X(SetGraphRowColData)                                                                                              \
    X(_SetGraphRowColData)                                                                                             \
    X(SetGraphSeriesLabel)                                                                                             \
    X(SetGraphGroupsLabel)                                                                                             \
    X(CreateRisers)                                                                                                    \
    X(GetDataRange)                                                                                                    \
    X(SetDataRange)                                                                                                    \
    X(GetSGCount)                                                                                                      \
    X(SetRiserDetNodeLimit)                                                                                            \
    X(GetDetNode)                                                                                                      \
    X(FindDetNode)                                                                                                     \
    X(LockDetNodeRef)                                                                                                  \
    X(UnlockDetNodeRef)                                                                                                \
    X(IsAnode)                                                                                                         \
    X(Remove)                                                                                                          \
    X(Item2DetRef)                                                                                                     \
    X(Select_AllocList)                                                                                                \
    X(Select_AddItem)                                                                                                  \
    X(Select_GetFirstItem)                                                                                             \
    X(Select_GetNextItem)                                                                                              \
    X(Select_DuplicateList)                                                                                            \
    X(Select_HandleHitTest)                                                                                            \
    X(Select_FreeList)                                                                                                 \
    X(Select_ClearList)                                                                                                \
    X(Select_CalcHandlesItem)                                                                                          \
    X(Select_CalcHandlesList)                                                                                          \
    X(Select_IsObjectSelected)                                                                                         \
    X(Select_DrawXorList)                                                                                              \
    X(Select_DrawXorItem)                                                                                              \
    X(SelectDetNodesInRect)                                                                                            \
    X(Select_GetListInfo)                                                                                              \
    X(Select_GetListBounds)                                                                                            \
    X(Select_RebuildList)                                                                                              \
    X(MoveSelectedItem)                                                                                                \
    X(dvPoint)                                                                                                         \
    X(dvRect)                                                                                                          \
    X(vdRect)                                                                                                          \
    X(dvScaleHeight)                                                                                                   \
    X(vdScaleHeight)                                                                                                   \
    X(AllocRamFile)                                                                                                    \
    X(GetRamFileBuffer)                                                                                                \
    X(FreeRamFile)                                                                                                     \
    X(IOopen)                                                                                                          \
    X(IOwrite)                                                                                                         \
    X(IOseek)                                                                                                          \
    X(IOclose)                                                                                                         \
    X(TDIReadPath)                                                                                                     \
    X(TDIWritePath)                                                                                                    \
    X(_xFreePtr)                                                                                                       \
    X(Load_TIFFGraph)                                                                                                  \
    X(Save_TIFFGraph)                                                                                                  \
    X(Load_TIFFGraphPath)                                                                                              \
    X(Save_TIFFGraphPath)                                                                                              \
    X(OldSave_TIFFGraph)                                                                                               \
    X(OldSave_TIFFGraphPath)                                                                                           \
    X(ExportBMP)                                                                                                       \
    X(ExportBMPtoRamFile)                                                                                              \
    X(ExportPNG)                                                                                                       \
    X(GetRamFileName)

// These names are kept apart from the engine's because they are looked up under the other module's
// handle. A name put in the wrong list would be searched for in the wrong module and, if that
// module does not export it, each call would end in its failure result. The list works as the one
// above: its 13 names take slots 0 (InitAmigoDialog) to 12 (EnableDialogsHelp).
#define ZENTYR_CHART_DIALOG_ENTRIES(X)                                                                                 \
    X(InitAmigoDialog)                                                                                                 \
    X(PromptDataAnalyzerDialog)                                                                                        \
    X(PromptChartTypesDialog)                                                                                          \
    X(PromptChartOptionsDialog)                                                                                        \
    X(PromptSeriesOptionsDialog)                                                                                       \
    X(PromptGridScaleDialog)                                                                                           \
    X(PromptTitleDialog)                                                                                               \
    X(PromptFormattingDialog)                                                                                          \
    X(PromptModelPresetDialog)                                                                                         \
    X(Prompt3DViewAnglePresetDialog)                                                                                   \
    X(SetHelpFilePath)                                                                                                 \
    X(SetRedrawMode)                                                                                                   \
    X(EnableDialogsHelp)

// Turns a listed name into an enumerator with its comma, so that `count` can follow the last name
// directly. The macro is needed only for the two enums and is undefined after them.
#define ZENTYR_CHART_ENTRY_SLOT(name) name,
// `count` has to stay last: enumerators number from 0, so its value is the number of names before
// it, which sizes the table. The underlying std::size_t lets an enumerator be cast to an index
// without loss. As the enum is scoped, general names such as Remove or Clone_TIFFGraph stay inside
// it and do not clash with functions of the same name.
enum class EngineEntry : std::size_t { ZENTYR_CHART_ENGINE_ENTRIES(ZENTYR_CHART_ENTRY_SLOT) count };
// A type of its own, not a second range of EngineEntry, so that the compiler keeps the modules
// apart. resolve deduces Entry from both the module and the entry, and a DialogEntry passed
// together with the engine's module makes the two deductions disagree, which does not compile.
enum class DialogEntry : std::size_t { ZENTYR_CHART_DIALOG_ENTRIES(ZENTYR_CHART_ENTRY_SLOT) count };
#undef ZENTYR_CHART_ENTRY_SLOT

/// One of the library's modules, once per process.
template <class Entry>
struct BoundModule
{
    // Null means that no load has been tried yet. Since a failed holder is kept, a holder that is
    // present does not prove that the module is loaded.
    std::unique_ptr<CSLibrary> holder; ///< Made by the first load attempt; a failed one stays, so it is not retried.
    // The only thing that resolve tests before a look-up: while it is null, an empty slot stays
    // empty and each call through it gives its failure result.
    HMODULE handle = nullptr;          ///< The loaded module; not cleared by an unload.
    // The braces start every slot at null, which is the table's only mark for an entry without a
    // known address. The size comes from `count`, so a name added to the list gets its slot
    // without a change here.
    std::array<void*, std::size_t(Entry::count)> entries{};

    // Forgets the addresses but leaves the holder and the handle as they are. An address holds
    // only for the load that it was taken from, and resolve returns a filled slot without looking
    // at the handle again. A table kept across an unload would therefore go on handing out
    // addresses into a module that is gone.
    void clearEntries() { entries.fill(nullptr); }
};

// Both accessors return a reference, so a handle recorded by the loader is seen by the forwarding
// entries, and a slot filled by one call serves the next. Binding the result to a plain `auto`
// would try to copy the module, which its unique_ptr member forbids.
BoundModule<EngineEntry>& engine();
BoundModule<DialogEntry>& dialogs();

/// The entry's function, from its slot or looked up under the recorded handle; null when there is none.
template <class Entry>
void* resolve(BoundModule<Entry>& module, Entry entry, const char* name)
{
    // A reference to the slot itself, so that the assignment below is stored in the table and not
    // in a local copy. The index is not checked: the entry must be one of the listed names, as
    // `count` itself would lie one past the end.
    void*& slot = module.entries[std::size_t(entry)];
    // A filled slot skips the look-up. Without a handle nothing is asked, so a call made before
    // the load leaves no trace and the first one after it can still succeed. GetProcAddress
    // matches the name exactly, including its case. Slot and name are passed separately and not
    // compared: a name that belongs to another entry would fill this slot with the other
    // function's address, and later calls would use it whatever name they pass.
    if (!slot && module.handle)
        slot = reinterpret_cast<void*>(GetProcAddress(module.handle, name));
    // Null stands for a module that is not loaded as well as for one that lacks the entry; the
    // caller cannot tell which.
    return slot;
}

// Declared without a body on purpose of the match below: any type that the specialisation does not
// fit has no `result` and stops the compilation.
template <class Function>
struct FunctionTraits;
// Fits pointers to WINAPI functions and picks out their result type: for `short(WINAPI*)(int)` it
// is short. The calling convention is part of the pattern because on 32-bit x86 it decides who
// clears the stack, and a call through the wrong one would corrupt it. On x64 the compiler ignores
// the difference.
template <class Result, class... Parameters>
struct FunctionTraits<Result(WINAPI*)(Parameters...)>
{
    using result = Result;
};
// Also keeps the `failure` parameter of forward out of template deduction, as a nested type cannot
// be deduced from. The argument is converted to the entry's result type instead: a plain -1
// becomes a short for an entry that returns short. Function itself must be named explicitly in the
// call.
template <class Function>
using ResultOf = typename FunctionTraits<Function>::result;

/// Calls the entry with the arguments, or answers `failure` when it cannot be reached or throws.
template <class Function, class Entry, class... Arguments>
ResultOf<Function> forward(BoundModule<Entry>& module, Entry entry, const char* name, ResultOf<Function> failure,
                           Arguments... arguments)
{
    // Runs on each call, but costs only a table read once the slot is filled. The address comes
    // back untyped, so nothing checks that Function describes the export.
    void* function = resolve(module, entry, name);
    // The caller chooses `failure`, and gets the same value whether the module is not loaded, the
    // entry is missing or the call threw. If the entry can return that value itself, the cases
    // cannot be told apart.
    if (!function)
        return failure;
    // Covers the library's call alone. C++ exceptions are caught here; whether a hardware fault
    // such as an access violation arrives too depends on the compiler's exception model.
    try {
        // The cast restores the signature, and each argument is then converted to the declared
        // parameter type. Function must match the export in parameters, result and calling
        // convention, as a mismatch shows only at run time. The arguments were taken by value: an
        // entry that writes back needs a pointer to the caller's variable, because a reference
        // parameter would bind to the copy held here and its change would be lost.
        return reinterpret_cast<Function>(function)(arguments...);
    } catch (...) {
        // Nothing is undone: whatever the entry wrote through its pointers before it threw stays
        // written.
        return failure;
    }
}

/// The same for an entry without a result.
template <class Function, class Entry, class... Arguments>
void forwardAction(BoundModule<Entry>& module, Entry entry, const char* name, Arguments... arguments)
{
    // A separate template is needed because forward has a parameter of the entry's result type,
    // and a parameter cannot be void.
    void* function = resolve(module, entry, name);
    // The action is skipped without a sign to the caller, who must not rely on its having taken
    // place.
    if (!function)
        return;
    // The handler is empty since there is no result to replace, so a call that threw looks to the
    // caller like one that completed.
    try {
        // The same demands on Function and on arguments passed by value hold as in forward. A
        // Function that does return something is accepted too, and its result is dropped.
        reinterpret_cast<Function>(function)(arguments...);
    } catch (...) {
    }
}

} // namespace zentyr::chartbinding
