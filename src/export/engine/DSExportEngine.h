// DSExportEngine is the server's side of the export-format module interface for every export that is not one page
// file handed over in one piece. It stands between the export sink (which owns the loaded format module, the chosen
// format entry and the module's job) and the module: it runs the module's job from StartJob to EndJob, walks the
// records of the report's data source (DSRecordExportEngine) or hands over its pages (DSPageExportEngine), and answers
// the callbacks that the module makes meanwhile, through the callback table it gives to StartJob, at the current
// record of its record window.
//
// A record export runs a record engine of its own, nested inside its exportSubreport callback, for each in-place
// subreport, over the subreport's document and data source; the base kind answers that it exports no subreports.
//
// The sink creates the engine for one export, calls run until it reports done (a caller's stop flag or a
// cancellation leaves it resumable), and destroys it. The engine owns its progress window, its record window and the
// records it answers with; it never owns the sink, the document or the data source.
//
//     std::unique_ptr<DSExportEngine> engine;
//     RETURN_IF_ERROR(createRecordExportEngine(engine, sink, document, dataSource, nullptr, 0, true));
//     bool done = false;
//     RETURN_IF_ERROR(engine->run(parent, done, nullptr));
#pragma once

#include "export/engine/DSExportEngineSink.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportModelRecords.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/valuetext/FormattedValueText.h"
#include "framework/Handles.h"
#include "interfaces/ExportModule.h"
#include "support/errors/CSErrorInfo.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

class CSDrawContext;
class DSDataSourceBase;
class DSRecordWindow;
class DSStatusSink;
class FLFormulaVariableValues;
class PFFormattingContext;
class ProgressWindow;
class RDParagraphList;
class RDReportDocument;
class RDReportObject;
class RDSection;
class RDTextObject;

/// What a callback answers. The values are those of the module interface.
using CallbackResult = ExportCallbackResult;

#define RETURN_IF_CALLBACK_FAILED(expression)                                                                          \
    do {                                                                                                               \
        if (const ::zentyr::CallbackResult result_ = (expression); result_ != ::zentyr::CallbackResult::ok)            \
            return result_;                                                                                            \
    } while (false)

class DSExportEngine : public CSObject
{
public:
    DSExportEngine(ExportJob job, DSExportEngineSink& sink, RDReportDocument& document, DSDataSourceBase& dataSource,
                   const CSObject* viewContext, std::uint16_t groupLevel, bool showProgress);
    DSExportEngine(const DSExportEngine&) = delete;
    DSExportEngine& operator=(const DSExportEngine&) = delete;
    /// Pops an open section entry; tells the sink to cancel when the job has not ended.
    ~DSExportEngine() override;

    /// Allocates the records that the callbacks answer with.
    virtual Status initialize();
    /// One pass of the loop of the kind. `stop` may point to a value that the caller sets to interrupt the loop
    /// between records or pages; the export can then be resumed with run.
    virtual Status exportStep(bool& done, const std::uint32_t* stop);
    /// Runs or resumes the export; `done` says that it is complete and the module's job has ended.
    virtual Status run(HWND parent, bool& done, const std::uint32_t* stop);

    /// The records (or pages) exported so far.
    std::uint32_t getCounter() const { return m_exportedCount; }
    ExportJob job() const { return m_job; }
    DSExportEngineSink& sink() const { return m_sink; }
    DSRecordWindow* recordWindow() const { return m_window.get(); }

    // The callbacks, one for each row of the callback table. Each works at the record window's current record and
    // answers badArgument when the job has not started.

    virtual CallbackResult beginSections(const void* bandOrAreaPair, bool evaluate);
    virtual CallbackResult beginSection(const SectionRecord* section, bool evaluate);
    virtual CallbackResult endSection();
    virtual CallbackResult reevaluateSections();
    virtual CallbackResult getFieldObjectText(const LineItemRecord* item, const ValueTextRecord** text,
                                              std::int32_t* duplicate);
    virtual CallbackResult getFieldObjectValue(const LineItemRecord* item, const void** value, std::int32_t* duplicate);
    virtual CallbackResult formatFieldObjectValue(const LineItemRecord* item, bool applyOverrides, const void* value,
                                                  const ValueTextRecord** text);
    virtual CallbackResult getGridTableLegacy(const GridTableRecord** table);
    virtual CallbackResult getObjectPicture(const PictureRecord* picture, HANDLE* handle);
    virtual CallbackResult getFieldText(const FieldObjectRecord* field, const ValueTextRecord** text,
                                        std::int32_t* duplicate);
    virtual CallbackResult getFieldValue(const FieldObjectRecord* field, const void** value, std::int32_t* duplicate);
    virtual CallbackResult getSubreportCaption(const SubreportRecord* subreport, const wchar_t** caption);
    virtual CallbackResult formatFieldValue(const FieldObjectRecord* field, bool applyOverrides, const void* value,
                                            const ValueTextRecord** text);
    virtual CallbackResult getGridTable(const GridObjectRecord* grid, const GridTableRecord** table, bool labelled);
    virtual CallbackResult getObjectPictureChecked(const ObjectRecord* object, HANDLE* handle);
    virtual CallbackResult getFontRecord(const FontRecord* font, FontRecord** evaluated, const void* value);
    virtual CallbackResult getBorderRecord(const BorderRecord* border, const BorderRecord** evaluated,
                                           const void* value);
    virtual CallbackResult getFieldFormatRecord(const FieldFormatRecord* format, const FieldFormatRecord** evaluated,
                                                const void* value);
    virtual CallbackResult getObjectFormatRecord(const ObjectFormatRecord* format, const ObjectFormatRecord** evaluated,
                                                 const void* value);
    virtual CallbackResult getSectionFormatRecord(const SectionFormatRecord* format,
                                                  const SectionFormatRecord** evaluated);
    /// The base kind exports no subreports: notHere. The record kind exports them.
    virtual CallbackResult exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob);
    virtual CallbackResult getPosition(ExportPositionRecord* position);
    virtual CallbackResult getGroupPath(std::int16_t level, ExportGroupPathRecord* path);
    virtual CallbackResult getFormattedFieldText(const FieldObjectRecord* field, const TextRecord** text,
                                                 std::int32_t* duplicate);
    virtual CallbackResult getFormattedTextObject(const TextRecord* textObject, const TextRecord** text);
    /// Has the total page count worked out when the report needs it; `counted` (may be null) says that the counting
    /// pass ran. No callback of the table.
    virtual Status preparePageProducer(bool* counted);
    /// Keeps why a callback failed, so that a module that fails for it has that as its cause; the callback table
    /// calls it.
    void noteCallbackFailure(CSErrorRef cause) { m_callbackFailure = std::move(cause); }

protected:
    RDReportDocument& document() const { return m_document; }
    DSDataSourceBase& dataSource() const { return m_dataSource; }
    bool showsProgress() const { return m_showProgress; }
    bool hasStarted() const { return m_started; }
    /// Progress with `count` records done, at most once a second.
    void reportProgress(std::uint32_t count);
    /// Whether the sink was cancelled, asked at most once a second.
    bool testCancelled();
    /// Called before each call into the module: what an earlier callback failed for is no cause of what follows.
    void startModuleCall() { m_callbackFailure.reset(); }
    /// The status of a module's answer to a job call: 6 "User cancelled.", another failure 30084 with its text, on
    /// top of the failure of a callback that the module made meanwhile.
    Status moduleStatus(std::int32_t result, bool wrapCancel);
    void setExportedCount(std::uint32_t count) { m_exportedCount = count; }
    /// The record loop, shared by the base and the record kind.
    Status recordLoop(bool& done, const std::uint32_t* stop);
    /// The shared variables that `subreport` starts with in the section last entered; null when it takes none.
    FLFormulaVariableValues* subreportVariables(const RDReportObject& subreport) const;

private:
    Status readRecordsIfNeeded();
    Status createRecordWindow();
    Status startJob();
    Status endJob();
    Status processRecord(std::uint16_t levelsEnding, bool lastRecord, std::uint32_t levelCount);
    void releaseCurrentValue();
    CallbackResult readValue(const RDReportObject* object, RDFieldDefinition* field, const void** value,
                             std::int32_t* duplicate);
    CallbackResult formatValue(const RDReportObject* object, const class RDFieldElement* element,
                               RDFieldDefinition* field, bool applyOverrides, const LineItemRecord* item,
                               const FieldFormatRecord* bundle, const void* value, const ValueTextRecord** text);
    Status evaluateSection(RDSection& section);
    /// The export is of a drilled-down view.
    bool exportsView() const;
    /// Takes, for each subreport of the section, the shared variables that it starts with there.
    Status keepSubreportVariables(PFFormattingContext& view, const SectionRecord& record, const RDSection& section);
    /// A text object's text at the current record, its fields formatted, paragraphs apart by a line break.
    Status attachRunningTotals(DSRecordWindow& window) const;
    /// The engine's formatted-text record, made again from `laidOut` (of `object`, or of a value without one).
    CallbackResult handOutFormattedText(const RDParagraphList& laidOut, const RDTextObject* object,
                                        const TextRecord** text);
    /// Tells the document's observers that `section` is being exported at the current record.
    void raiseFormatEvent(RDSection& section);
    Status textObjectPlainText(const class RDTextObject& text, std::wstring& plain);
    CallbackResult pictureOf(const RDReportObject& object, HANDLE* handle, bool reportFailure);

    ExportJob m_job;
    DSExportEngineSink& m_sink;
    RDReportDocument& m_document;
    DSDataSourceBase& m_dataSource;
    std::unique_ptr<ExportEngineCallbacks> m_callbacks;
    /// Why the last callback that failed during the current call into the module failed.
    CSErrorRef m_callbackFailure;
    bool m_jobEnded = false;
    const CSObject* m_viewContext;
    RefPtr<DSRecordWindow> m_window;
    FieldValueRef m_currentValue;

    std::vector<RDSection*> m_sectionStack;
    /// Set while the module is in sections other than the details: no duplicate flag is worked out there.
    bool m_sectionMark = false;
    std::vector<std::uint16_t> m_pushedCounts;
    HWND m_parent = nullptr;
    DcHandle m_memoryContext;

    // The records the callbacks answer with, made once a job and refilled on each call.
    ValueTextRecord m_textRecord;
    FormattedValueText m_formattedText;
    std::wstring m_plainText;
    FontRecordData* m_fontRecord = nullptr;
    ObjectFormatRecordData m_objectFormatRecord;
    FieldFormatRecordData* m_fieldFormatRecord = nullptr;
    BorderRecordData m_borderRecord;
    SectionFormatRecordData m_sectionFormatRecord;
    /// The shared records (fonts, fields) of the formatted-text records: the engine's own, freed with it.
    ExportContext m_textContext;
    TextRecordData* m_formattedTextRecord = nullptr;
    /// For each subreport of a view's section: the shared variables that it starts with, or null.
    std::unordered_map<const RDReportObject*, RefPtr<FLFormulaVariableValues>> m_subreportVariables;
    /// The last caption handed out by getSubreportCaption; it lives until the next one.
    std::wstring m_subreportCaption;
    std::wstring m_captionText;
    std::wstring m_interpretedText;

    std::uint16_t m_groupLevel;
    std::uint32_t m_totalRecords = 0;
    std::uint32_t m_lastCancelTick = 0;
    std::uint32_t m_lastProgressTick = 0;
    bool m_started = false;
    std::uint32_t m_exportedCount = 0;
    bool m_detailsEnded = false;
    bool m_showProgress;
    std::unique_ptr<ProgressWindow> m_progress;
    RefPtr<DSStatusSink> m_statusSink;
};

/// The engine of a subreport `depth` subreports down, over its document and data source, with the job handle of the
/// subreport's job; it exports the subreports within its own in turn.
Status createExportEngine(std::unique_ptr<DSExportEngine>& engine, ExportJob job, DSExportEngineSink& sink,
                          RDReportDocument& document, DSDataSourceBase& dataSource, std::uint16_t depth);
/// The engine of the record road, with the sink's job.
Status createRecordExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                                RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                                std::uint16_t groupLevel, bool showProgress);
/// The engine of the page road, with the sink's job.
Status createPageExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                              RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                              std::uint16_t groupLevel, bool showProgress);

/// The callback table of `engine`: its rows call the engine's operations, the output-file rows the sink's.
void fillCallbackTable(ExportEngineCallbacks& table, DSExportEngine& engine, HDC memoryContext);

} // namespace zentyr
