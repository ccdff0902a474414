// Exporting: the choice of format and destination, from the export options or the dialogs, the binding of their
// modules, and the run through the export-module sink.
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/ExportModuleRegistry.h"
#include "export/job/ExportDialog.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSExportModuleSink.h"
#include "parameters/DSReportParameters.h"
#include "records/source/DSDataSourceBase.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"

#include <new>
#include <utility>

namespace zentyr {

// Turns export options, or the answers given in the export dialogs, into a selection, resolves it
// to a format module and a destination module, and runs a sink over the two. bindExportModules has
// to succeed before boundSinkSetup or runExport is used, since it fills m_bound and the option
// blocks in use that the sink's setup reads. Blocks chosen in dialogs are held twice by the job,
// as the modules' own blocks and as copies, and the selection points at the copies. The prompt
// flags are off while modules ask for options or decode them, and are put back afterwards.
DSExportOptions& PrintExportJob::ensureExportOptions()
{
    // Created on first use. The allocation may throw std::bad_alloc, which exportReport,
    // exportView and exportToBytes turn into E_OUTOFMEMORY.
    if (!m_exportOptions)
        m_exportOptions = std::make_unique<DSExportOptions>();
    return *m_exportOptions;
}

// Drops what the last dialogs chose, before new blocks are stored or when storing them fails.
// Pointers into the copies, such as those of a selection or m_formatOptionsInUse, must not be used
// afterwards.
void PrintExportJob::releasePromptedBlocks()
{
    // The copies first: their texts lie in the modules' blocks.
    m_formatOptionsBlock = {};
    m_destinationOptionsBlock = {};
    // The reset runs the block's deleter, which gives the block back to the module that made it if
    // that module is still loaded.
    m_formatModuleBlock.reset();
    m_destinationModuleBlock.reset();
}

namespace {

/// The setup of a sink over the modules, with the option blocks that they are handed.
ExportSinkSetup sinkSetupOf(RDReportDocument& document, DSDataSourceBase* dataSource, const FoundExportModules& modules,
                            const ExportOptionBlock* formatOptions, const ExportOptionBlock* destinationOptions,
                            HWND parent)
{
    // The request and the progress flag keep their defaults here; runExport fills them in, while
    // the prompting and decoding sinks do without them.
    ExportSinkSetup setup;
    setup.document = &document;
    setup.dataSource = dataSource;
    setup.format = modules.format;
    setup.formatEntry = modules.formatEntry;
    setup.destination = modules.destination;
    setup.destinationEntry = modules.destinationEntry;
    setup.formatOptions = formatOptions;
    setup.destinationOptions = destinationOptions;
    setup.parent = parent;
    return setup;
}

} // namespace

// Reads the modules and blocks that the last successful bindExportModules left in the job. The
// setup holds plain pointers to them, so they have to outlive the sink.
ExportSinkSetup PrintExportJob::boundSinkSetup(RDReportDocument& document, DSDataSourceBase* dataSource) const
{
    return sinkSetupOf(document, dataSource, m_bound, m_formatOptionsInUse, m_destinationOptionsInUse, m_parentWindow);
}

// An absent argument counts as true and leads to the dialogs through exportForRequest; an explicit
// false exports straight from the stored options. Either way the whole report is exported, as the
// request is null.
HRESULT PrintExportJob::exportReport(const VARIANT& promptUser, REFIID errTarget)
{
    if (!isBooleanVariant(promptUser, Argument::optional))
        return DISP_E_TYPEMISMATCH;
    const bool prompt = isAbsentVariant(promptUser) || getBooleanFromVariant(promptUser);
    if (!prompt) {
        DSExportOptions* options = nullptr;
        try {
            options = &ensureExportOptions();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return exportFromOptions(*options, nullptr, errTarget);
    }
    return exportForRequest(nullptr, errTarget);
}

// Exports without choosing modules in a dialog: the options become a selection, the selection is
// bound, and the run follows. The request may be null, which stands for the report itself.
HRESULT PrintExportJob::exportFromOptions(DSExportOptions& options, const DSPageRequest* request, REFIID errTarget)
{
    DSExportSelection selection;
    Status status = Status::ok;
    // Building the selection copies texts and blocks, so running out of memory is caught here and
    // leaves the job in the failed state.
    try {
        status = selectionFromOptions(options, selection);
    } catch (const std::bad_alloc&) {
        setProgress(PrintingProgress::failed);
        return E_OUTOFMEMORY;
    }
    if (failed(status))
        return failRun(status, errTarget);
    // The bind has formed its own error for the host, so the code is passed on as it is and only
    // the progress is set.
    if (const HRESULT bound = bindExportModules(selection, errTarget); FAILED(bound)) {
        setProgress(PrintingProgress::failed);
        return bound;
    }
    const HRESULT result = runExport(request, errTarget);
    // The blocks are freed after the run, because the sink reads them through the job's pointers
    // until then.
    selection.freeBlocks();
    return result;
}

// Finds both modules by name and index, then stores them with the blocks that the sink is to hand
// over. The job's members change only after both modules were found, so a failed lookup leaves the
// earlier binding in place.
HRESULT PrintExportJob::bindExportModules(DSExportSelection& selection, REFIID errTarget)
{
    FoundExportModules found;
    const Status status = ExportModuleRegistry::instance().findModules(
        selection.formatModuleName, selection.formatIndex, selection.destinationModuleName, selection.destinationIndex,
        found);
    if (failed(status) || !found.format || !found.destination) {
        // The format is blamed first: the destination's name is reported only when the lookup
        // succeeded and found a format.
        const std::wstring& missing =
            failed(status) || !found.format ? selection.formatModuleName : selection.destinationModuleName;
        // The host is told of the missing module itself, not of the lookup's steps.
        return comErrorFromStatus(errTarget, reportError(ExportError::missingExportModule, missing));
    }
    m_bound = found;
    m_formatOptionsInUse = selection.formatOptions;
    m_destinationOptionsInUse = selection.destinationOptions;
    // A destination block reaches the module in the module's own form; a wide module has no converter from the 8-bit
    // form.
    const bool moduleIsWide = found.destination->isWide();
    // No block, or a block already in the module's form, needs no work. A wide block for an 8-bit
    // module is converted below, and an 8-bit block for a wide module is refused.
    if (!m_destinationOptionsInUse || moduleIsWide == selection.destinationOptionsWide)
        return S_OK;
    ExportOptionBlock* converted = nullptr;
    if (moduleIsWide || !found.destination->wideToModuleOptions(*m_destinationOptionsInUse, converted))
        return comErrorFromStatus(errTarget,
                                  reportError(ExportError::missingExportModule, selection.destinationModuleName));
    m_destinationOptionsInUse = converted;
    return S_OK;
}

// Makes the records ready, creates the sink, asks for parameter values and then writes. A cancel
// by the user ends as S_OK with the progress set to cancelled, so a caller must read the progress
// to tell it from a finished export.
HRESULT PrintExportJob::runExport(const DSPageRequest* request, REFIID errTarget)
{
    setProgress(PrintingProgress::inProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    // Kept from before the preparation, which clears m_promptAllowed when the user cancels the
    // prompt. The change from true to false is how a cancel is told from a failure below.
    const bool promptAllowed = m_promptAllowed;
    if (const Status status = prepareForRequest(request, parameters, dataSource, true); failed(status)) {
        // The user who cancels the prompt for the parameters, before anything is written, cancels the export.
        if (promptAllowed && !m_promptAllowed) {
            setProgress(PrintingProgress::cancelled);
            return S_OK;
        }
        return failRun(status, errTarget);
    }

    // The document comes from the data source when it has one, so that a view is exported with the
    // document its records belong to; otherwise the job's own document serves.
    ExportSinkSetup setup = boundSinkSetup(
        dataSource && dataSource->getReportDocument() ? *dataSource->getReportDocument() : m_document, dataSource);
    setup.request = request;
    setup.showProgress = m_displayProgressDialog;
    std::unique_ptr<DSExportModuleSink> sink = DSExportModuleSink::create(setup);
    if (!sink) {
        // Creating the sink may already involve the user, so a cancel found in the error chain is
        // not reported as a failure.
        if (errorChainHolds(Status::userCancelled)) {
            setProgress(PrintingProgress::cancelled);
            return S_OK;
        }
        // Creation returns no status, so the cause is taken from the current error; without one,
        // lack of memory is assumed.
        const CSErrorRef error = getCurrentError();
        return failRun(error ? error->code() : Status::memoryFull, errTarget);
    }
    // The reference is taken before the move, since the job owns the sink from the next line on.
    // It is valid until setCurrentSink(nullptr).
    DSExportModuleSink& exporting = *sink;
    setCurrentSink(std::move(sink));

    // Values are asked for only when both flags allow it. A failure must take the sink out of the
    // job again, as no run will follow.
    if (parameters) {
        if (const Status status = parameters->promptForValues(m_enableParameterPrompting && m_promptAllowed, false);
            failed(status)) {
            setCurrentSink(nullptr);
            return failRun(status, errTarget);
        }
    }
    const Status status = exporting.runExport(m_parentWindow);
    // Read before the sink is dropped. A cancelled run may still return a successful status, so
    // the flag decides between cancelled and completed.
    const bool cancelled = exporting.isCancelled();
    HRESULT result = S_OK;
    if (succeeded(status))
        setProgress(cancelled ? PrintingProgress::cancelled : PrintingProgress::completed);
    else
        result = failRun(status, errTarget);
    setCurrentSink(nullptr);
    return result;
}

// Fills the selection from the dialogs in two steps: the user picks the modules, then a temporary
// sink lets these ask for their options. On success the selection's blocks point at copies that
// the job owns.
Status PrintExportJob::promptForExportSelection(DSExportSelection& selection)
{
    RETURN_IF_ERROR(ExportModuleRegistry::instance().ensure());
    FoundExportModules choice;
    // A selection that names both modules already is looked up first, so that the dialog starts
    // from it; otherwise the dialog starts from an empty choice.
    if (!selection.formatModuleName.empty() && !selection.destinationModuleName.empty()) {
        RETURN_IF_ERROR(ExportModuleRegistry::instance().findModules(selection.formatModuleName, selection.formatIndex,
                                                                     selection.destinationModuleName,
                                                                     selection.destinationIndex, choice));
    }
    RETURN_IF_ERROR(chooseExportModules(m_parentWindow, m_document, choice));

    std::wstring formatName = choice.format->getLibraryBaseName();
    // A library name with this prefix, in any letter case, is stored under the other one:
    // "ztxf_abc" becomes "u2fabc". The size test keeps the comparison within the text.
    if (formatName.size() >= 5 && CompareStringOrdinal(formatName.c_str(), 5, L"ztxf_", 5, TRUE) == CSTR_EQUAL)
        formatName.replace(0, 5, L"u2f");
    selection.formatModuleName = formatName;
    selection.formatIndex = choice.formatEntry.index;
    selection.destinationModuleName = choice.destination->getLibraryBaseName();
    selection.destinationIndex = choice.destinationEntry.index;
    selection.destinationOptionsWide = choice.destination->isWide();

    // Nothing prompts while the options are chosen.
    const bool promptAllowed = std::exchange(m_promptAllowed, false);
    const bool enablePrompting = std::exchange(m_enableParameterPrompting, false);
    m_promptsHeldBack = true;
    // Has to run on each way out from here on, or later requests of the job would stay unable to
    // prompt.
    auto restoreFlags = [&] {
        m_promptAllowed = promptAllowed;
        m_enableParameterPrompting = enablePrompting;
        m_promptsHeldBack = false;
    };
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    if (const Status status = prepareRecords(parameters, dataSource); failed(status)) {
        restoreFlags();
        return status;
    }
    // A sink over the chosen modules without options: opening its jobs lets each module ask for its options (a
    // module whose options need no dialog answers at once).
    std::unique_ptr<DSExportModuleSink> sink =
        DSExportModuleSink::create(sinkSetupOf(m_document, dataSource, choice, nullptr, nullptr, m_parentWindow));
    if (!sink) {
        restoreFlags();
        const CSErrorRef error = getCurrentError();
        return error ? error->code() : Status::memoryFull;
    }
    // The blocks of an earlier prompt go first, since the members are about to be given new
    // owners.
    releasePromptedBlocks();
    ExportOptionBlock* formatBlock = nullptr;
    ExportOptionBlock* destinationBlock = nullptr;
    const Status encoded = sink->promptForOptions(m_parentWindow, formatBlock, selection.formatOptionsLength,
                                                  destinationBlock, selection.destinationOptionsLength);
    restoreFlags();
    // The modules' blocks go back to them once the job is done with their copies, unless the modules were unloaded
    // meanwhile (the last Application went before the report), which took their blocks with them.
    DSExportFormatLibrary* format = choice.format;
    DSExportDestinationLibrary* destination = choice.destination;
    const std::uint32_t formatIndex = choice.formatEntry.index;
    const std::uint32_t destinationIndex = choice.destinationEntry.index;
    // Captured while the modules are loaded. The deleters compare it later, because their library
    // pointers mean nothing once the registry has unloaded the modules.
    const std::uint64_t generation = ExportModuleRegistry::instance().generation();
    const auto stillLoaded = [generation] { return ExportModuleRegistry::instance().generation() == generation; };
    // Both blocks get their owner before the status is looked at, so that one handed out by a
    // prompt that then failed is freed too.
    if (formatBlock)
        m_formatModuleBlock = ModuleBlock(formatBlock, [format, formatIndex, stillLoaded](ExportOptionBlock* block) {
            if (stillLoaded())
                (void)format->freeOptions(formatIndex, block);
        });
    if (destinationBlock)
        m_destinationModuleBlock =
            ModuleBlock(destinationBlock, [destination, destinationIndex, stillLoaded](ExportOptionBlock* block) {
                if (stillLoaded())
                    (void)destination->freeOptions(destinationIndex, block);
            });
    Status status = encoded;
    if (succeeded(status) && formatBlock)
        status = ExportOptionBlockCopy::copyOf(*formatBlock, selection.formatOptionsLength, m_formatOptionsBlock);
    if (succeeded(status) && destinationBlock)
        status = ExportOptionBlockCopy::copyOf(*destinationBlock, selection.destinationOptionsLength,
                                               m_destinationOptionsBlock);
    sink.reset();
    if (failed(status)) {
        releasePromptedBlocks();
        return status;
    }
    selection.formatOptions = m_formatOptionsBlock.get();
    selection.destinationOptions = m_destinationOptionsBlock.get();
    return Status::ok;
}

// Lets the user choose and stores the answers in the export options, without exporting. Unlike
// exportForRequest, it returns a cancel to the host as an error, besides setting the progress.
HRESULT PrintExportJob::promptForExportOptions(REFIID errTarget)
{
    DSExportSelection selection;
    if (const Status status = promptForExportSelection(selection); failed(status)) {
        if (errorChainHolds(Status::userCancelled))
            m_progress = PrintingProgress::cancelled;
        return comErrorFromStatus(errTarget, status);
    }
    RETURN_IF_FAILED(bindExportModules(selection, errTarget));

    // The modules decode the blocks that their dialogs chose, while nothing may prompt.
    const bool promptAllowed = std::exchange(m_promptAllowed, false);
    const bool enablePrompting = std::exchange(m_enableParameterPrompting, false);
    m_promptsHeldBack = true;
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status = prepareRecords(parameters, dataSource);
    std::unique_ptr<DSExportModuleSink> sink;
    if (succeeded(status)) {
        // A second sink is needed because the one that prompted had no options; this one carries
        // the bound blocks, which are what gets decoded.
        sink = DSExportModuleSink::create(boundSinkSetup(m_document, dataSource));
        if (!sink) {
            const CSErrorRef error = getCurrentError();
            status = error ? error->code() : Status::memoryFull;
        }
    }
    ExportOptionBlock* formatBlock = nullptr;
    ExportOptionBlock* destinationBlock = nullptr;
    if (sink)
        status = sink->decodeOptions(formatBlock, destinationBlock);
    // Restored before the status is tested, so that a failed decoding does not leave prompting
    // switched off.
    m_promptAllowed = promptAllowed;
    m_enableParameterPrompting = enablePrompting;
    m_promptsHeldBack = false;
    if (failed(status))
        return comErrorFromStatus(errTarget, status);

    const std::wstring formatName = m_bound.format->getLibraryBaseName();
    const std::wstring destinationName = m_bound.destination->getLibraryBaseName();
    // The options take over what they need while the decoded blocks still exist; the blocks are
    // freed through the sink right after.
    readBackOptions(ensureExportOptions(), {formatName, m_bound.formatEntry.index, formatBlock},
                    {destinationName, m_bound.destinationEntry.index, destinationBlock});
    sink->freeDecodedOptions(formatBlock, destinationBlock);
    // The file that the user named is the export's target, and stays as it is until an export writes it.
    return S_OK;
}

} // namespace zentyr
