// The rows of the callback table: plain functions with the engine as their context, as a module calls them, each
// calling the collaborator of the engine that answers it. No exception leaves them; running out of memory is the
// failure code. The rows of the record formats answer "unavailable" in an engine that does not answer records.
#include "export/engine/DSExportEngine.h"

#include "support/errors/ErrorChain.h"

#include <new>

namespace zentyr {
namespace {

// Runs `work` on the engine behind `context` and turns its answer into the integer that the module
// receives. recordRow wraps it for the record formats; the rows that call it directly are answered
// whether or not the engine answers records.
template <class Work>
std::int32_t guarded(void* context, Work work)
{
    // Without an engine there is no kept run to stop and nowhere to note a failure, so a null
    // context is answered before anything else.
    if (!context)
        return static_cast<std::int32_t>(CallbackResult::badArgument);
    auto& engine = *static_cast<DSExportEngine*>(context);
    // Any question answered here may change what the kept answers of the entry depend on.
    engine.keptRun().stop();
    // A failure that the callback recorded is the cause of the module's, should the module fail for it; the chain
    // that stood before the call is no part of it. The generations tell whether the call changed the chain without
    // taking the chain at every call; the thread's own is read only when some thread's error changed meanwhile.
    const std::uint64_t before = latestErrorGeneration();
    // Starts as the failure code, because an allocation failure leaves `work` before the
    // assignment and must still be answered as failed.
    CallbackResult result = CallbackResult::failed;
    try {
        result = work(engine);
    } catch (const std::bad_alloc&) {
        // Recording the error gives this thread a generation above `before`, so the check below
        // finds the memory shortage as the cause. The returned status is not needed, as `result`
        // already says failed.
        ignoreStatus(reportError(Status::memoryFull));
    }
    // Say `before` is 40. If another thread records error 41 while this thread's own stays at 38,
    // the first test passes but 38 > 40 does not, and no cause is noted. If this callback records
    // 42, both pass and its chain is taken. Other answers, such as unavailable or badArgument, are
    // not looked into.
    if (result == CallbackResult::failed)
        if (CSErrorRef cause =
                latestErrorGeneration() != before && currentErrorGeneration() > before ? getCurrentError() : nullptr)
            engine.noteCallbackFailure(std::move(cause));
    return static_cast<std::int32_t>(result);
}

/// A row that only an engine of records answers.
template <class Work>
std::int32_t recordRow(void* context, Work work)
{
    // The engine is asked inside guarded, as it may be touched only after the null check. An
    // engine without records gives unavailable, which is not failed, so no cause is noted; its
    // kept run has been stopped all the same.
    return guarded(context, [&](DSExportEngine& engine) {
        return engine.answersRecordRows() ? work(engine) : CallbackResult::unavailable;
    });
}

/// The answer that the engine's kept run hands out for the question of `kind` about `key`, where it is the run's
/// next question: the row's first look, made with nothing else, so that it costs a few instructions.
template <ExportKeptRun::Kind kind, class Answer>
[[gnu::always_inline]] inline bool handedOut(void* context, const void* key, const Answer** answer)
{
    // Null pointers count as a miss here; the full row that follows answers a null context with
    // badArgument.
    if (!context || !answer)
        return false;
    const void* found = static_cast<DSExportEngine*>(context)->keptRun().next(kind, key);
    // `*answer` stays untouched on a miss, so the full row starts from what the module passed.
    if (!found)
        return false;
    *answer = static_cast<const Answer*>(found);
    return true;
}

/// A row whose most frequent answer is one that the engine keeps for the record or the run, where the kept run has
/// not handed it out: `kept` hands it out, or says that it cannot, without recording a failure or raising anything,
/// so that the answer needs none of the guard's readings, and the kept run learns it; every other question takes the
/// row as recordRow answers it. The row's first look (handedOut) stays apart from this, which each row calls through a
/// function of its own, so that the look needs none of the frame that the rest of the row does.
template <ExportKeptRun::Kind kind, class Answer, class Kept, class Work>
std::int32_t keptOrRecordRow(void* context, const void* key, const Answer** answer, Kept kept, Work work)
{
    // A null context skips the kept path and reaches recordRow, whose guard answers it.
    if (context) {
        auto& engine = *static_cast<DSExportEngine*>(context);
        ExportKeptRun& run = engine.keptRun();
        // Comes before `learning()` is read below, so the run already knows that it did not hand
        // out this answer when it is asked whether it wants to learn it.
        run.missed();
        try {
            // This path does not pass through guarded, so the kept run is not stopped and can
            // learn the answer. An answer by the whole row stops it.
            if (engine.answersRecordRows() && kept(engine)) {
                if (run.learning()) {
                    // A value is learnt with the plan last used and the plan cursor, a format with
                    // the answer just handed out and the cursor of its kind. Both are read after
                    // `kept` has answered, since they describe that answer.
                    if constexpr (kind == ExportKeptRun::Kind::value) {
                        std::size_t* cursor = engine.values().planCursor();
                        // The cursor goes in twice: the pointer lets the run reach the live
                        // cursor, the number is a copy of its position at this moment.
                        run.learnValue(key, engine.values().lastPlan(), cursor, *cursor);
                    } else {
                        // Each kind of format has its own cursor. A further kind would fall into
                        // the section branch unless this choice is widened with it.
                        std::size_t* cursor = kind == ExportKeptRun::Kind::objectFormat
                                                  ? engine.formats().objectFormatsCursor()
                                                  : engine.formats().sectionFormatsCursor();
                        run.learnFormat(kind, key, *answer, cursor, *cursor);
                    }
                }
                return static_cast<std::int32_t>(CallbackResult::ok);
            }
        } catch (const std::bad_alloc&) {
            // The whole row answers, and records the failure should it fail too.
        }
    }
    // Reached for a null context, an engine without records, a question that `kept` declines and
    // an allocation failure. In the last case `*answer` may already be set, and the whole row then
    // answers afresh.
    return recordRow(context, work);
}

std::int32_t __stdcall beginSections(void* context, const void* record, std::int32_t evaluate)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        // Any nonzero `evaluate` counts as true, so 1 and -1 both ask for evaluation.
        const CallbackResult result = engine.sections().beginSections(record, evaluate != 0);
        // The guard stopped the former run before this work began, so the new one has to be
        // entered in here, once the sections have been begun. When they are refused, the run stays
        // stopped.
        if (result == CallbackResult::ok)
            engine.keptRun().enter(record, engine.values(), engine.formats());
        return result;
    });
}

// The guard stops the kept run before the section is ended, so the run is not going while the
// state beneath it changes.
std::int32_t __stdcall endSection(void* context)
{
    return recordRow(context, [&](DSExportEngine& engine) { return engine.sections().endSection(); });
}

// Unlike the two rows that begin sections, this one does not enter the kept run again after the
// guard has stopped it.
std::int32_t __stdcall reevaluateSections(void* context)
{
    return recordRow(context, [&](DSExportEngine& engine) { return engine.sections().reevaluateSections(); });
}

// This row and the next two serve line items, as getFieldText, getFieldValue and formatFieldValue
// serve field objects. None of the three looks into the kept run.
std::int32_t __stdcall getFieldObjectText(void* context, const LineItemRecord* item, const ValueTextRecord** text,
                                          std::int32_t* duplicate)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.values().getFieldObjectText(item, text, duplicate); });
}

std::int32_t __stdcall getFieldObjectValue(void* context, const LineItemRecord* item, const void** value,
                                           std::int32_t* duplicate)
{
    return recordRow(
        context, [&](DSExportEngine& engine) { return engine.values().getFieldObjectValue(item, value, duplicate); });
}

// The unnamed integer is not read but has to stay in the signature: with __stdcall on 32-bit x86
// the callee removes the arguments from the stack, so a missing one would leave it unbalanced.
std::int32_t __stdcall formatFieldObjectValue(void* context, const LineItemRecord* item, std::int32_t apply,
                                              std::int32_t, const void* value, const ValueTextRecord** text)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        return engine.values().formatFieldObjectValue(item, apply != 0, value, text);
    });
}

// The module names no grid here, whereas getGridTable takes the grid object as an argument.
std::int32_t __stdcall getGridTableLegacy(void* context, const GridTableRecord** table)
{
    return recordRow(context, [&](DSExportEngine& engine) { return engine.grids().getGridTableLegacy(table); });
}

std::int32_t __stdcall openOutput(void* context, std::uint16_t fileIndex, std::uint32_t mode,
                                  std::uint32_t* grantedMode)
{
    return guarded(context, [&](DSExportEngine& engine) {
        // The sink's code is passed on by number without any mapping, so its values have to agree
        // with those of CallbackResult. The same holds for writeOutput.
        return static_cast<CallbackResult>(engine.sink().openOutput(fileIndex, mode, grantedMode));
    });
}

// Uses guarded, so each write also stops the kept run, and a failed write is noted with the error
// that it recorded.
std::int32_t __stdcall writeOutput(void* context, std::uint16_t fileIndex, const void* data, std::uint32_t length)
{
    return guarded(context, [&](DSExportEngine& engine) {
        return static_cast<CallbackResult>(engine.sink().writeOutput(fileIndex, data, length));
    });
}

std::int32_t __stdcall getObjectPicture(void* context, const PictureRecord* picture, HANDLE* handle)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.pictures().getObjectPicture(picture, handle); });
}

std::int32_t __stdcall beginSection(void* context, const SectionRecord* section, std::int32_t evaluate)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        const CallbackResult result = engine.sections().beginSection(section, evaluate != 0);
        // The run is entered with the section's record here, and with the record given for the
        // sections in beginSections. As there, a refused section leaves it stopped.
        if (result == CallbackResult::ok)
            engine.keptRun().enter(section, engine.values(), engine.formats());
        return result;
    });
}

// Texts are not kept in the run, and asking for one stops it. A module that mixes this call with
// getFieldValue therefore loses the quick answers until a run is entered again.
std::int32_t __stdcall getFieldText(void* context, const FieldObjectRecord* field, const ValueTextRecord** text,
                                    std::int32_t* duplicate)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.values().getFieldText(field, text, duplicate); });
}

// Tries the planned answer first and falls back to getFieldValueAnyWay. Both receive `duplicate`,
// so a question that asks for it can still take the planned path.
[[gnu::noinline]] std::int32_t getFieldValueRow(void* context, const FieldObjectRecord* field, const void** value,
                                                std::int32_t* duplicate)
{
    return keptOrRecordRow<ExportKeptRun::Kind::value>(
        context, field, value,
        [&](DSExportEngine& engine) { return engine.values().answerPlanned(field, value, duplicate); },
        [&](DSExportEngine& engine) { return engine.values().getFieldValueAnyWay(field, value, duplicate); });
}

std::int32_t __stdcall getFieldValue(void* context, const FieldObjectRecord* field, const void** value,
                                     std::int32_t* duplicate)
{
    // handedOut gives back the value and nothing else, so a caller that passes `duplicate` would
    // be left without that answer. Such a question goes to the full row.
    if (!duplicate && handedOut<ExportKeptRun::Kind::value>(context, field, value))
        return static_cast<std::int32_t>(CallbackResult::ok);
    return getFieldValueRow(context, field, value, duplicate);
}

// The value comes from the module, not from the engine's last answer. As in
// formatFieldObjectValue, the unnamed integer is accepted but not read.
std::int32_t __stdcall formatFieldValue(void* context, const FieldObjectRecord* field, std::int32_t apply, std::int32_t,
                                        const void* value, const ValueTextRecord** text)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        return engine.values().formatFieldValue(field, apply != 0, value, text);
    });
}

// Uses guarded, so an engine without records answers it too, unlike getGridTableLegacy. The final
// argument is the one difference from getLabelledGridTable.
std::int32_t __stdcall getGridTable(void* context, const GridObjectRecord* grid, const GridTableRecord** table)
{
    return guarded(context, [&](DSExportEngine& engine) { return engine.grids().getGridTable(grid, table, false); });
}

std::int32_t __stdcall getLabelledGridTable(void* context, const GridObjectRecord* grid, const GridTableRecord** table)
{
    return guarded(context, [&](DSExportEngine& engine) { return engine.grids().getGridTable(grid, table, true); });
}

std::int32_t __stdcall getObjectPictureChecked(void* context, const ObjectRecord* object, HANDLE* handle)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.pictures().getObjectPictureChecked(object, handle); });
}

// Passes null as the value. getFontRecordForValue calls the same method, so a null value given
// there leads to the same evaluation. The border, field format and object format pairs are built
// alike.
std::int32_t __stdcall getFontRecord(void* context, const FontRecord* font, FontRecord** evaluated)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.formats().getFontRecord(font, evaluated, nullptr); });
}

std::int32_t __stdcall getFontRecordForValue(void* context, const FontRecord* font, FontRecord** evaluated,
                                             const void* value)
{
    return recordRow(context,
                     [&](DSExportEngine& engine) { return engine.formats().getFontRecord(font, evaluated, value); });
}

std::int32_t __stdcall getBorderRecord(void* context, const BorderRecord* border, const BorderRecord** evaluated)
{
    return recordRow(
        context, [&](DSExportEngine& engine) { return engine.formats().getBorderRecord(border, evaluated, nullptr); });
}

std::int32_t __stdcall getBorderRecordForValue(void* context, const BorderRecord* border,
                                               const BorderRecord** evaluated, const void* value)
{
    return recordRow(
        context, [&](DSExportEngine& engine) { return engine.formats().getBorderRecord(border, evaluated, value); });
}

// The unnamed integer is not read, here or in getFieldFormatRecordForValue, but it keeps its place
// in the signature that modules call.
std::int32_t __stdcall getFieldFormatRecord(void* context, const FieldFormatRecord* format, std::int32_t,
                                            const FieldFormatRecord** evaluated)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        return engine.formats().getFieldFormatRecord(format, evaluated, nullptr);
    });
}

std::int32_t __stdcall getFieldFormatRecordForValue(void* context, const FieldFormatRecord* format, std::int32_t,
                                                    const FieldFormatRecord** evaluated, const void* value)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        return engine.formats().getFieldFormatRecord(format, evaluated, value);
    });
}

// The type of `format` selects the answerKept overload. When that one declines, the record is
// evaluated without a value.
[[gnu::noinline]] std::int32_t getObjectFormatRecordRow(void* context, const ObjectFormatRecord* format,
                                                        const ObjectFormatRecord** evaluated)
{
    return keptOrRecordRow<ExportKeptRun::Kind::objectFormat>(
        context, format, evaluated,
        [&](DSExportEngine& engine) { return engine.formats().answerKept(format, evaluated); },
        [&](DSExportEngine& engine) { return engine.formats().getObjectFormatRecord(format, evaluated, nullptr); });
}

std::int32_t __stdcall getObjectFormatRecord(void* context, const ObjectFormatRecord* format,
                                             const ObjectFormatRecord** evaluated)
{
    // The record is the sole output here, so the first look needs no extra condition, unlike the
    // one in getFieldValue.
    if (handedOut<ExportKeptRun::Kind::objectFormat>(context, format, evaluated))
        return static_cast<std::int32_t>(CallbackResult::ok);
    return getObjectFormatRecordRow(context, format, evaluated);
}

// Goes straight to recordRow, because the kept path takes no value and could not take this one
// into account. The call stops the kept run even when `value` is null.
std::int32_t __stdcall getObjectFormatRecordForValue(void* context, const ObjectFormatRecord* format,
                                                     const ObjectFormatRecord** evaluated, const void* value)
{
    return recordRow(context, [&](DSExportEngine& engine) {
        return engine.formats().getObjectFormatRecord(format, evaluated, value);
    });
}

// Follows getObjectFormatRecordRow step by step, with the cursor of the section formats. Section
// formats are evaluated without a value, so they have no second row that takes one.
[[gnu::noinline]] std::int32_t getSectionFormatRecordRow(void* context, const SectionFormatRecord* format,
                                                         const SectionFormatRecord** evaluated)
{
    return keptOrRecordRow<ExportKeptRun::Kind::sectionFormat>(
        context, format, evaluated,
        [&](DSExportEngine& engine) { return engine.formats().answerKept(format, evaluated); },
        [&](DSExportEngine& engine) { return engine.formats().getSectionFormatRecord(format, evaluated); });
}

std::int32_t __stdcall getSectionFormatRecord(void* context, const SectionFormatRecord* format,
                                              const SectionFormatRecord** evaluated)
{
    if (handedOut<ExportKeptRun::Kind::sectionFormat>(context, format, evaluated))
        return static_cast<std::int32_t>(CallbackResult::ok);
    return getSectionFormatRecordRow(context, format, evaluated);
}

// Answered by the engine itself. The guard has stopped this engine's kept run before the subreport
// starts, and nothing here enters it again afterwards.
std::int32_t __stdcall exportSubreport(void* context, const SubreportRecord* subreport, ExportJob job)
{
    return recordRow(context, [&](DSExportEngine& engine) { return engine.exportSubreport(subreport, job); });
}

// Answered even where records are not, whereas getGroupPath needs an engine of records.
std::int32_t __stdcall getPosition(void* context, ExportPositionRecord* position)
{
    return guarded(context, [&](DSExportEngine& engine) { return engine.getPosition(position); });
}

std::int32_t __stdcall getGroupPath(void* context, std::int16_t level, ExportGroupPathRecord* path)
{
    return recordRow(context, [&](DSExportEngine& engine) { return engine.sections().getGroupPath(level, path); });
}

// This row and the next two use guarded, so an engine that answers getFieldText with unavailable
// still answers them.
std::int32_t __stdcall getFormattedFieldText(void* context, const FieldObjectRecord* field, const TextRecord** text,
                                             std::int32_t* duplicate)
{
    return guarded(
        context, [&](DSExportEngine& engine) { return engine.values().getFormattedFieldText(field, text, duplicate); });
}

std::int32_t __stdcall getFormattedTextObject(void* context, const TextRecord* textObject, const TextRecord** text)
{
    return guarded(context,
                   [&](DSExportEngine& engine) { return engine.values().getFormattedTextObject(textObject, text); });
}

std::int32_t __stdcall getSubreportCaption(void* context, const SubreportRecord* subreport, const wchar_t** caption)
{
    return guarded(context,
                   [&](DSExportEngine& engine) { return engine.values().getSubreportCaption(subreport, caption); });
}

} // namespace

// Fills the table for one engine. The table holds plain pointers to the engine and the handle of
// the device context, so both have to outlast the module's use of it.
void fillCallbackTable(ExportEngineCallbacks& table, DSExportEngine& engine, HDC memoryContext)
{
    // Clears what the table held before, so an entry not assigned below keeps its initial value
    // and not one from an earlier engine.
    table = ExportEngineCallbacks{};
    // guarded casts this pointer back from void* to DSExportEngine, so exactly that type has to be
    // stored; the address of a base could differ.
    table.context = &engine;
    table.memoryContext = memoryContext;
    // The rows are assigned without casts, so the compiler checks their parameters and calling
    // convention against the table's members. A new row needs its function above and its
    // assignment here.
    table.beginSections = &beginSections;
    table.endSection = &endSection;
    table.reevaluateSections = &reevaluateSections;
    table.getFieldObjectText = &getFieldObjectText;
    table.getFieldObjectValue = &getFieldObjectValue;
    table.formatFieldObjectValue = &formatFieldObjectValue;
    table.getGridTableLegacy = &getGridTableLegacy;
    table.openOutput = &openOutput;
    table.writeOutput = &writeOutput;
    table.getObjectPicture = &getObjectPicture;
    table.beginSection = &beginSection;
    table.getFieldText = &getFieldText;
    table.getFieldValue = &getFieldValue;
    table.formatFieldValue = &formatFieldValue;
    table.getGridTable = &getGridTable;
    table.getObjectPictureChecked = &getObjectPictureChecked;
    table.getFontRecord = &getFontRecord;
    table.getBorderRecord = &getBorderRecord;
    table.getFieldFormatRecord = &getFieldFormatRecord;
    table.getObjectFormatRecord = &getObjectFormatRecord;
    table.getSectionFormatRecord = &getSectionFormatRecord;
    table.exportSubreport = &exportSubreport;
    table.getPosition = &getPosition;
    table.getGroupPath = &getGroupPath;
    table.getFontRecordForValue = &getFontRecordForValue;
    table.getBorderRecordForValue = &getBorderRecordForValue;
    table.getFieldFormatRecordForValue = &getFieldFormatRecordForValue;
    table.getObjectFormatRecordForValue = &getObjectFormatRecordForValue;
    table.getFormattedFieldText = &getFormattedFieldText;
    table.getFormattedTextObject = &getFormattedTextObject;
    table.getSubreportCaption = &getSubreportCaption;
    table.getLabelledGridTable = &getLabelledGridTable;
}

} // namespace zentyr
