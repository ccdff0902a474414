// The registry of the designer's dialogs: for each dialog's id, the runner that shows it. Each folder of dialogs
// installs its runners at start-up, through one install file, and whatever opens a dialog (a member of the designer's
// interfaces, a command) asks the registry by id; a dialog that no folder has installed fails with "Not implemented."
// and the dialog's name, as everything not built does.
//
//     dialogRegistry().install<DesignerDialogRequest>(DialogId::insertGroup, [](DesignerDialogRequest& request) {
//         return runInsertGroupSheet(request);
//     });
//     ...
//     DesignerDialogRequest request(document, owner);
//     RETURN_IF_ERROR(dialogRegistry().run(DialogId::insertGroup, request));
//
// A request is the dialog's own class, derived from DialogRequest: what the dialog is given and what it gives back.
// It is filled and read on the host's thread. A runner stays installed until it is removed or replaced.
#pragma once

#include "support/Status.h"
#include "support/errors/ErrorChain.h"
#include "support/user/UserInterface.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace zentyr {

class CSRichTextEditor;
class RDOlapCubeInfo;
class RDReportDefinition;
class RDReportDocument;
class CSRichTextFieldEntry;
class RDTextObject;
enum class ValueType : std::int32_t;

/// Every dialog that the designer opens by id. A new dialog is a value here and a row of `dialogRows`.
enum class DialogId : std::uint16_t {
    sectionExpert,
    insertGroup,
    insertSummary,
    recordSortExpert,
    groupExpert,
    runningTotalExpert,
    dataExplorerLogon,
    recordSelectionFormula,
    groupSelectionFormula,
    newFormulaName,
    newSqlExpressionName,
    pageSetup,
    selectExpert,
    reportAlerts,
    cssClass,
    formulaWorkshop,
    hierarchicalGroupOptions,
    printDateAndTime,
    documentProperties,
    fileOptions,
    chartFormat,
    crossTabFormat,
    crossTabExpert,
    chartExpert,
    linkUpdateProgress,
    printingProgress,
    exportingProgress,
    textFormat,
    embeddedFieldFormat,
    setDatasourceLocation,
    databaseExpert,
    reportGallery,
    reportWizard,
    formatObjects,
    highlightingExpert,
    editSummary,
    groupSortExpert,
    reportOptions,
    crossTabGroupSortExpert,
    olapCubeLocation,
};

struct DialogRow
{
    DialogId id;
    /// What the user knows the dialog as; a dialog not yet installed is refused with it.
    std::string_view name;
};

inline constexpr DialogRow dialogRows[] = {
    {DialogId::sectionExpert, "the Section Expert"},
    {DialogId::insertGroup, "the Insert Group sheet"},
    {DialogId::insertSummary, "the Insert Summary dialog"},
    {DialogId::recordSortExpert, "the Record Sort Expert"},
    {DialogId::groupExpert, "the Group Expert"},
    {DialogId::runningTotalExpert, "the Running Total Expert"},
    {DialogId::dataExplorerLogon, "the Data Explorer's logon"},
    {DialogId::recordSelectionFormula, "the formula workshop on the record selection formula"},
    {DialogId::groupSelectionFormula, "the formula workshop on the group selection formula"},
    {DialogId::newFormulaName, "the Enter Field Name dialog of a new formula"},
    {DialogId::newSqlExpressionName, "the Enter Field Name dialog of a new SQL expression"},
    {DialogId::pageSetup, "the Page Setup dialog"},
    {DialogId::selectExpert, "the Select Expert"},
    {DialogId::reportAlerts, "the Create Alerts dialog"},
    {DialogId::cssClass, "the Set CSS Class dialog"},
    {DialogId::formulaWorkshop, "the formula workshop"},
    {DialogId::hierarchicalGroupOptions, "the Hierarchical Group Options dialog"},
    {DialogId::printDateAndTime, "the Set Print Date and Time dialog"},
    {DialogId::documentProperties, "the document properties sheet"},
    {DialogId::fileOptions, "the Options sheet"},
    {DialogId::chartFormat, "the Chart Expert on a chart"},
    {DialogId::crossTabFormat, "the Format Cross-Tab sheet"},
    {DialogId::crossTabExpert, "the Cross-Tab Expert"},
    {DialogId::chartExpert, "the Chart Expert"},
    {DialogId::linkUpdateProgress, "the Update Links progress window"},
    {DialogId::printingProgress, "the Printing Records progress window"},
    {DialogId::exportingProgress, "the Exporting Records progress window"},
    {DialogId::textFormat, "the Text Format sheet"},
    {DialogId::embeddedFieldFormat, "the Format Editor of an embedded field"},
    {DialogId::setDatasourceLocation, "the Set Datasource Location dialog"},
    {DialogId::databaseExpert, "the Database Expert"},
    {DialogId::reportGallery, "the report gallery"},
    {DialogId::reportWizard, "the report creation wizard"},
    {DialogId::formatObjects, "the Format Editor"},
    {DialogId::highlightingExpert, "the Highlighting Expert"},
    {DialogId::editSummary, "the Edit Summary dialog"},
    {DialogId::groupSortExpert, "the Group Sort Expert"},
    {DialogId::reportOptions, "the Report Options dialog"},
    {DialogId::crossTabGroupSortExpert, "the Cross-Tab Top N and Sort Expert"},
    {DialogId::olapCubeLocation, "the Set OLAP Cube Location dialog"},
};

inline constexpr std::size_t dialogCount = std::size(dialogRows);

/// What a dialog is given: the window that owns it. Each dialog's request derives from it.
struct DialogRequest
{
    explicit DialogRequest(HWND ownerWindow = nullptr) : owner(ownerWindow) {}
    virtual ~DialogRequest() = default;

    HWND owner;
};

/// What a progress window is given; it gives back the window, which stays open while the request's owner keeps it.
/// Without one (the dialog is not installed, or makes none for a user who is not at the desktop) the owner asks the
/// user interface for its progress window.
struct ProgressRequest : DialogRequest
{
    using DialogRequest::DialogRequest;

    std::unique_ptr<ProgressWindow> window;
};

/// What Set Datasource Location is given: the main report, whose tables and those of its subreports it points at other
/// data sources; it gives back whether it changed any. Replacements made stay in the report however it closes.
struct DatasourceLocationRequest final : DialogRequest
{
    DatasourceLocationRequest(HWND ownerWindow, RDReportDefinition& report)
        : DialogRequest(ownerWindow), mainReport(report)
    {}

    RDReportDefinition& mainReport;
    bool changed = false;
};

/// What Set OLAP Cube Location is given: the report and the cube that a grid reads now (none for a grid without one);
/// OK gives back the report's entry of the cube chosen, logged on when the user chose it in the cube browser.
struct OlapCubeLocationRequest final : DialogRequest
{
    OlapCubeLocationRequest(HWND ownerWindow, RDReportDefinition& report, const RDOlapCubeInfo* current)
        : DialogRequest(ownerWindow), report(report), current(current)
    {}

    RDReportDefinition& report;
    const RDOlapCubeInfo* current;
    RDOlapCubeInfo* chosen = nullptr;
};

/// The tab that the Database Expert opens on.
enum class DatabaseExpertTab : std::uint8_t { data = 0, links = 1 };

/// What the Database Expert is given: the report whose tables and links it changes as the user works, whatever button
/// closes it, and the tab to open on; with `selectFirstEntry` the report's first table starts selected.
struct DatabaseExpertRequest final : DialogRequest
{
    DatabaseExpertRequest(HWND ownerWindow, RDReportDocument& report, DatabaseExpertTab tab)
        : DialogRequest(ownerWindow), document(report), startTab(tab)
    {}

    RDReportDocument& document;
    DatabaseExpertTab startTab;
    bool selectFirstEntry = false;
};

/// How the user chose to start a new report in the report gallery.
enum class GalleryChoice : std::int32_t {
    existingReport = 0,
    blankReport = 2,
    /// Asked for by no gallery of this system, and refused.
    notAvailable = 3,
    standardExpert = 4,
    crossTabExpert = 6,
    mailLabelExpert = 7,
    documentImportExpert = 17,
};

/// What the report gallery gives back on OK: the user's choice.
struct ReportGalleryRequest final : DialogRequest
{
    using DialogRequest::DialogRequest;

    GalleryChoice choice = GalleryChoice::blankReport;
};

/// What the report creation wizard is given: the kind of report (a gallery choice's code: 4 standard, 6 cross-tab, 7
/// mailing labels; any other is refused and nothing is shown), and the report that it builds, or the report under
/// which it makes a new subreport for it. It gives back the subreport that it made, which the parent keeps; the
/// choices are applied to the report when the user finishes, and nothing changes when the user cancels.
struct ReportWizardRequest final : DialogRequest
{
    ReportWizardRequest(HWND ownerWindow, std::int32_t wizardKind, RDReportDocument* report,
                        RDReportDocument* parent = nullptr)
        : DialogRequest(ownerWindow), kind(wizardKind), document(report), parentDocument(parent)
    {}

    std::int32_t kind;
    RDReportDocument* document;
    RDReportDocument* parentDocument;
};

/// The page that the Text Format sheet opens on.
enum class TextFormatPage : std::uint8_t { font = 0, paragraph = 1 };

/// What the Text Format sheet is given: the text object edited in place and its editor, whose selection the sheet
/// formats and to which it applies its changes after OK.
struct TextFormatRequest final : DialogRequest
{
    TextFormatRequest(HWND ownerWindow, RDTextObject& object, CSRichTextEditor& textEditor, TextFormatPage start)
        : DialogRequest(ownerWindow), text(object), editor(textEditor), startPage(start)
    {}

    RDTextObject& text;
    CSRichTextEditor& editor;
    TextFormatPage startPage;
};

/// What the Format Editor of a field embedded in a text is given: the field's entry, which it changes after OK, and
/// the value type whose format it edits.
struct EmbeddedFieldFormatRequest final : DialogRequest
{
    EmbeddedFieldFormatRequest(HWND ownerWindow, RDTextObject& object, CSRichTextEditor& textEditor,
                               CSRichTextFieldEntry& entry, ValueType type)
        : DialogRequest(ownerWindow), text(object), editor(textEditor), field(entry), valueType(type)
    {}

    RDTextObject& text;
    /// The editor whose selection is the field.
    CSRichTextEditor& editor;
    CSRichTextFieldEntry& field;
    ValueType valueType;
};

/// Shows a dialog: Status::ok with what it gives in the request, or Status::userCancelled.
using DialogRunner = std::function<Status(DialogRequest&)>;

class DialogRegistry
{
public:
    /// Installs the dialog's runner, in place of any before it. The runner is handed requests of its own class only.
    template <class Request>
    void install(DialogId id, std::function<Status(Request&)> run)
    {
        static_assert(std::is_base_of_v<DialogRequest, Request>);
        m_runners[index(id)] = [run = std::move(run)](DialogRequest& request) -> Status {
            auto* own = dynamic_cast<Request*>(&request);
            return own ? run(*own) : reportError(Status::notSupported);
        };
    }
    void remove(DialogId id) { m_runners[index(id)] = nullptr; }
    /// What a folder's start-up (`on`) and shut-down call: installs the runner, or removes the dialog's.
    template <class Request>
    void installOrRemove(bool on, DialogId id, std::function<Status(Request&)> run)
    {
        if (on)
            install<Request>(id, std::move(run));
        else
            remove(id);
    }

    bool has(DialogId id) const { return static_cast<bool>(m_runners[index(id)]); }
    /// Shows the dialog; one that is not installed fails through `notBuiltYet` with the dialog's name.
    Status run(DialogId id, DialogRequest& request) const;

private:
    static std::size_t index(DialogId id) { return static_cast<std::size_t>(id); }

    std::array<DialogRunner, dialogCount> m_runners;
};

/// The process's registry.
DialogRegistry& dialogRegistry();

/// The dialog's row.
const DialogRow& dialogRow(DialogId id);

/// The progress window that the installed dialog makes, else the user interface's with the title; null when there is
/// none.
std::unique_ptr<ProgressWindow> openProgressWindow(DialogId id, ProgressRequest& request, std::wstring_view title);

} // namespace zentyr
