// The root of one report or subreport: everything that says what it prints, apart from the data. Its document owns it.
//
// It owns the tree of the layout (area pairs, their areas, their sections, their objects), the database definition,
// the field manager, the sort fields and the alerts, and in a main report the printer and the fonts, which subreports
// borrow. It is made in a structure change, then given `initialise` or read, and is in use after endStructureChange.
//
// The editing operations tell the document's views and mark the document as modified. Lookups that find nothing give
// null. The bodies are in model/definition/, a file for each heading below. One thread only.
#pragma once

#include "fields/FieldHost.h"
#include "fields/FieldRef.h"
#include "framework/Handles.h"
#include "model/AreaPairKind.h"
#include "model/areas/LoneSection.h"
#include "model/DatabaseVerification.h"
#include "model/ObjectRoles.h"
#include "model/RDReportOptions.h"
#include "model/ReportSettings.h"
#include "model/ViewHint.h"
#include "model/definition/GridObjects.h"
#include "model/definition/ObjectRegistry.h"
#include "model/definition/XmlNameList.h"
#include "pages/printers/PageMargins.h"
#include "support/commands/RDObjectLocator.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class CSChangeData;
class DBDatabaseDefinition;
class FontManager;
class Printer;
class RDAdornmentType;
class RDArea;
class RDBurstingField;
class RDCustomFunctionFieldDefinition;
class RDDetailArea;
class RDFieldManager;
class RDFieldObject;
class RDGroupAreaPair;
class RDHorizontalRulerDefinition;
class RDOLAPCubeManager;
class RDOleItem;
class RDReportAlert;
class RDReportObjectFormat;
class RDReportPartLink;
class RDSortField;
class RDSQLExpressionFieldDefinition;
class RDTextObject;
class RDVerticalGuideline;
class RDXmlTag;
struct RDEdgePositions;

/// What a group pair tells its dependents when it gets another number. The data is its old group number.
inline constexpr Notice groupNumberChanged{11};

/// What becomes of the report's own printer when another takes its place.
enum class DesignPrinter { keep, discard };

/// Which kinds of object that need more than plain formatting a report has.
struct ObjectKindsPresent
{
    bool hasSubreports = false;
    bool hasGrids = false;
    bool hasChartsOrMaps = false;
};

class RDReportDefinition final : public CSObject, public FieldHost
{
    DECLARE_PERSISTENT_CLASS(RDReportDefinition, CSObject)

public:
    using SortFields = std::vector<std::unique_ptr<RDSortField>>;

    /// As an index among a section's objects: after the last, or where the object is.
    static constexpr std::size_t anyIndex = 0xFFFF;

    explicit RDReportDefinition(RDReportDocument* document = nullptr);
    RDReportDefinition(const RDReportDefinition&) = delete;
    RDReportDefinition& operator=(const RDReportDefinition&) = delete;
    ~RDReportDefinition() override;

    // Setting up

    /// Comes before `initialise`.
    void setDatabaseDefinition(std::unique_ptr<DBDatabaseDefinition> database);
    /// Gives the fields their columns from elsewhere than the report's database. It must outlive the report.
    void setFieldDatabase(FieldDatabase* columns) { m_fieldDatabase = columns; }
    /// Makes a new report. Without a printer a main report takes the default one, or the display where there is none,
    /// and the structure change is ended; with one the caller ends it.
    Status initialise(std::unique_ptr<Printer> printer, bool createPagePair, bool resetOptions);
    /// The same without a printer, with the user's options, and with page areas unless this is a subreport.
    Status initialise();

    /// Until the end, formulas do not compile, options change silently and the document is not marked as modified.
    void beginStructureChange() { m_isStructureChanging = true; }
    /// Compiles every formula in use, and gives the last failure. The rebuild maps the database fields anew, replaces a
    /// printer that does not work and takes away all guidelines.
    Status endStructureChange(bool skipRebuild);
    bool isInStructureChange() const override { return m_isStructureChanging; }
    bool isRebuilding() const { return m_isRebuilding; }

    // The document and the report's parts

    RDReportDocument* getReportDocument() const { return m_document; }
    ObjectDocument* getDocument() const override;
    RDReportDefinition* getParentDefinition() const;
    /// This one, in a main report.
    const RDReportDefinition& getMainDefinition() const;
    bool isSubreport() const { return getParentDefinition() != nullptr; }

    /// Tells the document's views, if there is a document.
    void updateViews(ViewHint hint, CSChangeData* change = nullptr) const;
    void setModified() const;
    /// Both of these.
    void announceChange(ViewHint hint, CSChangeData* change = nullptr) const;
    /// The document keeps the status as its last error; the user sees nothing.
    void reportError(Status status) const;

    // Each exists once the report is initialised or read.
    DBDatabaseDefinition* getDatabaseDefinition() const { return m_database.get(); }
    RDFieldManager* getFieldManager() const { return m_fieldManager.get(); }
    RDOLAPCubeManager* getOlapCubeManager() const { return m_olapCubeManager.get(); }
    FLFormulaInterface* getFormulaInterface() const override;
    RDFormulaFieldDefinition* getSpecialFormula(FormulaKind kind) const override;
    RDFormulaFieldDefinition* getRecordSelection() const { return getSpecialFormula(FormulaKind::recordSelection); }
    RDFormulaFieldDefinition* getGroupSelection() const { return getSpecialFormula(FormulaKind::groupSelection); }

    /// What a viewer shows first of the report; may be null.
    RDReportPartLink* getInitialReportPart() const { return m_initialReportPart.get(); }
    void setInitialReportPart(std::unique_ptr<RDReportPartLink> link);

    /// An OLE item that a host has made but not yet placed. Setting one gives the previous.
    RDOleItem* getPendingOleItem() const { return m_pendingOleItem.get(); }
    std::unique_ptr<RDOleItem> setPendingOleItem(std::unique_ptr<RDOleItem> item);

    /// The texts of hyperlinks and drill-downs.
    void setLinkText(std::wstring key, std::wstring text) { m_linkTexts[std::move(key)] = std::move(text); }
    bool lookupLinkText(std::wstring_view key, std::wstring& text) const;

    // Options

    RDReportOptions& options() { return m_options; }
    const RDReportOptions& options() const { return m_options; }
    ReportSettings& settings() { return m_settings; }
    const ReportSettings& settings() const { return m_settings; }
    /// Whether the report is marked as an OLAP report, as it stores it.
    bool isOlapReport() const { return m_settings.reportKind == ReportKind::olap; }
    bool hasComplexScriptSupport() const { return m_hasComplexScriptSupport; }

    bool getPerformGroupingOnServer() const { return m_groupsOnServer; }
    /// Stays off unless indexes are used. Switching it on switches off the conversion of nulls.
    void setPerformGroupingOnServer(bool on, bool notify = true);
    bool getSuppressPrintingIfNoRecords() const { return m_suppressesPrintingIfNoRecords; }
    void setSuppressPrintingIfNoRecords(bool on);
    bool getShowAllHeadersOnDrillDown() const { return m_showsAllHeadersOnDrillDown; }
    void setShowAllHeadersOnDrillDown(bool on);
    /// For a main report and all its subreports; a subreport ignores the call.
    void setMorePrintEngineErrorMessages(bool on);
    StringComparison getStringComparison() const override;
    bool isCaseInsensitiveCompare() const { return m_ignoresCase; }
    void setCaseInsensitiveCompare(bool ignoreCase);
    /// True the first time only.
    bool takeOlapLogonPending() { return std::exchange(m_isOlapLogonPending, false); }

    // The printer and the page

    Printer* getPrinter() const;
    FontManager* getFontManager() const;
    /// With DesignPrinter::keep the printer that the report had first is still the one that is saved.
    void setPrinter(std::unique_ptr<Printer> printer, DesignPrinter designPrinter, bool notify = true);
    /// A report for the default printer follows a change of the default.
    void refreshDefaultPrinter();
    /// Before a print: a report laid out where there was no printer prints on the default printer, with its own
    /// paper, where there is one now. The report is still saved with the printer that it had.
    void takeDefaultPrinterToPrint();

    const PageMargins& getStoredMargins() const { return m_margins; }
    void setPageMargins(const PageMargins& margins);
    void setMarginsFollowPrinter(bool follow) { m_settings.marginsFollowPrinter = follow; }
    /// The stored margins, and the printer's for those that are unset. Both fill `margins` even when the printer
    /// cannot tell its own, and then give false.
    bool getPageMargins(PageMargins& margins) const;
    /// A quarter inch where the printer needs none.
    bool getPrinterMargins(PageMargins& margins) const;
    TwipsSize getLogicalPageSize() const;

    // Area pairs and sections

    /// The page pair (a subreport has none), the report pair, the groups from the outermost in, the details.
    const std::vector<std::unique_ptr<RDAreaPair>>& areaPairs() const { return m_areaPairs; }
    RDAreaPair* getPageAreaPair() const;
    RDAreaPair* getReportAreaPair() const;
    RDDetailArea* getDetailArea() const;
    std::vector<RDGroupAreaPair*> getGroupAreaPairs() const;
    std::uint16_t getGroupCount() const;
    RDGroupAreaPair* getGroupAreaPair(std::size_t groupNumber) const;
    /// 0 is the report pair, 1 the outermost group, and any level beyond the groups the details.
    RDAreaPair* getAreaPairAtLevel(std::size_t level) const;
    /// The first group on the field; with a condition, the first that also breaks as that says.
    RDGroupAreaPair* findGroupAreaPair(const RDFieldDefinition& field, std::optional<std::int32_t> condition) const;
    int indexOfAreaPair(const RDAreaPair* pair) const; ///< -1 when absent

    /// Every section, from the top of a page to its bottom.
    const std::vector<RDSection*>& sectionOrder() const { return m_sectionOrder; }
    RDSection* getSectionAt(std::size_t position) const;
    RDSection* getSection(AreaPairKind kind, std::size_t sectionIndex, std::size_t groupNumber, bool header) const;
    int indexOfSection(const RDSection* section) const; ///< -1 when absent

    /// Makes the page, report and detail pairs unless there is a detail area.
    void ensureDefaultAreas();
    void removeAllAreas();
    /// Takes the order afresh from the area pairs.
    void rebuildSectionOrder();

    // Editing areas and sections

    void setSectionHeight(RDSection& section, Twips height, bool allowBelowObjects = false);
    /// The section knows its area and its index there.
    RDSection& insertSection(std::unique_ptr<RDSection> section);
    /// For a report that becomes a subreport, which has no page pair: each page header section gets a new report
    /// header section after the others, each page footer section a new report footer section, of its height, with
    /// its objects at their places and its options, all through the editing operations, so that the views hear of
    /// each step; then the page sections and the page pair go. Status::memoryFull, with the page pair kept, when a
    /// section cannot be made.
    Status convertPageSectionsToReportSections();
    /// Without `deleteObjects` the section is handed back with its objects; otherwise it is destroyed. `lone` says what
    /// a section left alone in the area does with its page breaks.
    std::unique_ptr<RDSection> deleteSection(RDSection& section, bool deleteObjects,
                                             LoneSection lone = LoneSection::givesBreaks);
    void toggleSectionSuppress(RDSection& section);
    void toggleHideForDrillDown(RDArea& area);
    /// As the innermost group.
    RDGroupAreaPair& insertGroupAreaPair(std::unique_ptr<RDGroupAreaPair> pair, bool notify = true);
    void deleteGroupAreaPair(RDGroupAreaPair& pair);
    /// Status::notSupported unless `groups` holds each of the report's groups once.
    Status setGroupOrder(std::span<RDGroupAreaPair* const> groups);

    // Finding objects

    /// The objects of all sections, in the section order and within a section in drawing order.
    std::vector<RDReportObject*> collectAllObjects() const;
    std::vector<RDReportObject*> collectAllLines() const;
    std::vector<RDReportObject*> collectAllBoxes() const;
    ObjectKindsPresent collectObjectKinds() const;
    bool anyObjectHasLink() const;
    /// False for an object that is in none of the report's sections.
    bool makeObjectLocator(const RDReportObject& object, RDObjectLocator& locator) const;
    RDReportObject* findObjectByLocator(const RDObjectLocator& locator) const;
    RDReportObject* findObjectByName(std::wstring_view name) const;
    RDReportObject* findObjectShowingField(const RDFieldDefinition& field) const;
    /// The column heading of a field object that shows a database field: on a report-wide vertical guideline that the
    /// object hangs on, the first text object whose text is the field's heading, in a page section below the first.
    RDTextObject* findColumnHeadingText(const RDFieldObject& object) const;
    /// The lowest bottom edge that the objects of any section reach, 0 without objects.
    Twips getLowestObjectBottom() const;

    // Editing objects

    RDReportObject& insertObject(std::unique_ptr<RDReportObject> object, RDSection& section, const TwipsRect& rect,
                                 std::size_t index = anyIndex);
    /// insertObject for an object made again from its copy at the rectangle that it had: a picture keeps the crops and
    /// scales of its copy, which the insertion's resize would fit anew to its rounded size.
    RDReportObject& reinsertObject(std::unique_ptr<RDReportObject> object, RDSection& section, const TwipsRect& rect,
                                   std::size_t index = anyIndex);
    Status setObjectOrder(RDReportObject& object, std::size_t index);
    /// Destroys the object. `keepForUndo` only goes to the views.
    Status deleteObject(RDReportObject& object, bool keepForUndo);
    void deleteObjectsUsing(const RDFieldDefinition& field);
    /// The section grows to hold the object. Labels and columns keep it within their width. While a section is being
    /// formatted the views hear nothing. `redraw` only goes to the views.
    Status moveObject(RDReportObject& object, RDSection& section, TwipsRect rect, bool redraw = true);
    Status setObjectRect(RDReportObject& object, const TwipsRect& rect, bool redraw = true);
    Status moveObjectTo(RDReportObject& object, RDSection& section, TwipsPoint position, std::size_t index = anyIndex,
                        bool redraw = true);
    Status setObjectAdornment(RDReportObject& object, const RDAdornmentType& adornment);
    Status setObjectFormat(RDReportObject& object, const RDReportObjectFormat& format);

    // `change` makes the change on the object; the views hear of it when it succeeds.
    Status setFieldFormat(RDReportObject& fieldObject, const std::function<Status()>& change);
    Status setObjectProperty(RDReportObject& object, const std::function<Status()>& change);
    Status setTextAlignment(RDReportObject& textObject, const std::function<Status()>& change);
    Status updateGraphicObject(RDReportObject& object, const std::function<Status()>& change);

    void refreshObjects();
    /// The first failure of the objects' own checks.
    Status checkObjects();

    // Editing formulas and fields. A formula that does not compile keeps its text all the same.

    void setFormulaText(RDFormulaFieldDefinition& formula, std::wstring text, FormulaSyntax syntax);
    void setCustomFunctionText(RDCustomFunctionFieldDefinition& function, std::wstring text, FormulaSyntax syntax);
    /// A text that is not one expression is refused.
    Status setSqlExpressionText(RDSQLExpressionFieldDefinition& expression, std::wstring text);
    // Every text that names the field follows.
    void renameFormula(RDFieldDefinition& formula, std::wstring name);
    void renameParameter(RDFieldDefinition& parameter, std::wstring name);
    void renameRunningTotal(RDFieldDefinition& total, std::wstring name);
    void renameSqlExpression(RDFieldDefinition& expression, std::wstring name);
    void renameCustomFunction(RDCustomFunctionFieldDefinition& function, std::wstring name);
    void renameInGroups(std::wstring_view oldName, std::wstring_view newName, FieldKind kind);
    /// Text objects hold their fields themselves, so a new name only changes how they are laid out.
    void refreshEmbeddedFields();

    // Questions about fields

    /// Whether the field has one value wherever all the others have one, so that an alert can use them together.
    bool isComputableWith(RDFieldDefinition& field, std::span<RDFieldDefinition* const> others) const;
    bool isComputableWithFieldsOf(RDFieldDefinition& field, const RDFormulaFieldDefinitionBase& formula) const;
    /// Appends the formulas in use that read or write shared variables to `formulas`, if that is given.
    bool usesSharedVariables(std::vector<RDFieldDefinition*>* formulas = nullptr) const;
    /// In this report or one of its subreports.
    bool requiresTotalPageCount() const;
    /// Whether the report can be run at all. Records the first problem, with the name of its field, and gives it.
    Status checkReportStructure() const;

    // Report-wide vertical guidelines

    /// Null while there is no guideline.
    RDHorizontalRulerDefinition* getRuler() const { return m_ruler.get(); }
    RDVerticalGuideline& addVerticalGuideline(Twips position, std::size_t index = anyIndex);
    void removeVerticalGuideline(RDVerticalGuideline& guideline);
    RDVerticalGuideline* getVerticalGuideline(std::size_t index) const;
    int indexOfVerticalGuideline(const RDVerticalGuideline* guideline) const; ///< -1 when absent
    /// The vertical guidelines in the form of a copy, with their attachments by section and object index; loading
    /// replaces them.
    Status storeVerticalGuidelines(CSArchive& archive) const;
    Status loadVerticalGuidelines(CSArchive& archive);
    /// Enters the guidelines that lie on the rectangle's edges and centre lines. `baseline` may be unsetTwips.
    void findEdgeGuidelines(RDEdgePositions& positions, const TwipsRect& rect, Twips baseline,
                            const RDSection& section) const;
    /// Puts text that hangs on a guideline by its baseline back on it, after fonts have changed.
    void snapGuidelines();

    // Sorting and bursting. An entry goes by itself when its field is removed.

    const SortFields& recordSortFields() const { return m_recordSortFields; }
    const SortFields& groupSortFields() const { return m_groupSortFields; }
    RDSortField* getRecordSortField(std::size_t index) const;
    RDSortField* getGroupSortField(std::size_t index) const;
    /// An index just past the end appends. False for a larger one, and for null.
    bool setRecordSortField(std::size_t index, std::unique_ptr<RDSortField> sortField);
    bool setGroupSortField(std::size_t index, std::unique_ptr<RDSortField> sortField);
    bool removeRecordSortField(std::size_t index);
    /// With `resetGroupSortWhenLast`, a group that is left without a sort loses its top or bottom selection.
    bool removeGroupSortField(std::size_t index, bool resetGroupSortWhenLast);
    /// Both take copies.
    void replaceRecordSortFields(std::span<const RDSortField* const> sortFields);
    void replaceGroupSortFields(std::span<const RDSortField* const> sortFields);

    const std::vector<std::unique_ptr<RDBurstingField>>& getBurstingFields() const { return m_burstingFields; }
    RDBurstingField* getBurstingField(std::size_t index) const;
    void addBurstingField(std::unique_ptr<RDBurstingField> field);

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Alerts

    const std::vector<RefPtr<RDReportAlert>>& alerts() const { return m_alerts; }
    /// False when the report has an alert of that name.
    bool addAlert(RDReportAlert& alert);
    /// Destroys the alert unless something else holds it.
    bool removeAlert(RDReportAlert& alert);
    /// Ignores case.
    RDReportAlert* findAlert(std::wstring_view name) const;
    std::size_t getAlertCount(bool includeSubreports) const;
    /// The alerts of the subreports are counted after the report's own.
    RDReportAlert* getAlertAt(std::size_t index, bool includeSubreports) const;
    /// By evaluation level, the highest first, here and in the subreports.
    void sortAlerts();

    // Subreports

    const std::vector<SubreportRole*>& subreportObjects() const { return m_subreportObjects.objects(); }
    void addSubreportObject(SubreportRole& object) { m_subreportObjects.add(object); }
    void removeSubreportObject(const SubreportRole& object) { m_subreportObjects.remove(object); }
    std::vector<RDReportDefinition*> getSubreportDefinitions() const;
    SubreportRole* findSubreportObject(const RDReportDocument& document) const;
    bool hasSubreportFor(const RDReportDocument& document) const { return findSubreportObject(document) != nullptr; }
    RDSubreportPromptingVarLinkObject* getSubreportLinks(const RDReportDocument& document) const;
    bool allSubreportLinksValid() const;
    Status checkSubreportLinks() const;
    Status setSubreportLink(SubreportRole& subreport, const SubreportLinkRequest& request);
    /// Unlinks the subreport from the main report.
    void removeLinksTo(const RDReportDocument& document);
    void deleteAllSubreportObjects();
    /// Cuts the subreport objects off from every document. Those of a report read as a subreport are numbered in its
    /// file's tree, and must not find, nor take with them when they go, the documents that the same numbers give in
    /// the tree that reads it.
    void forgetSubreportDocuments();

    // Grids, charts and other registered objects

    /// The cross-tabs, OLAP grids and charts, with the ids of the grids.
    GridObjects& gridObjects() { return m_gridObjects; }
    const GridObjects& gridObjects() const { return m_gridObjects; }
    bool hasOlapGrids() const override { return m_gridObjects.hasOlapGrids(); }
    void deleteCrossTabsUsing(const RDFieldDefinition& field);

    /// The objects that have a hyperlink.
    const std::vector<RDReportObject*>& namedObjects() const { return m_namedObjects.objects(); }
    void addNamedObject(RDReportObject& object) { m_namedObjects.add(object); }
    void removeNamedObject(const RDReportObject& object) { m_namedObjects.remove(object); }

    /// The objects that were read with the id of a repository object.
    const std::vector<RDReportObject*>& loadedObjects() const { return m_loadedObjects.objects(); }
    void registerLoadedObject(RDReportObject& object) { m_loadedObjects.add(object); }
    void unregisterLoadedObject(const RDReportObject& object) { m_loadedObjects.remove(object); }

    // XML tag names

    RDXmlTag& getXmlTag() const { return *m_xmlTag; }
    /// A name that no tag of the report has yet; `clean` first makes it fit for XML.
    std::wstring makeUniqueXmlName(std::wstring_view name, bool clean = true) const;
    void registerXmlName(std::wstring_view name) { m_xmlNames.add(name); }
    void clearXmlTagNames();
    void assignXmlTagNames();
    /// Lets the attributes of all tags find the fields that they name.
    void registerXmlTags();
    /// Before an export: both of those, here and in the subreports, which take this report's naming scheme.
    void prepareXmlTags();

    // The database

    /// Checks the tables of this report and its subreports against the live database, and follows what has changed.
    /// Gives the failure of the connections' check; other failures only go to reportError, and a cancel to `cancelled`.
    Status verifyDatabase(const VerifyOptions& options, bool* cancelled = nullptr);
    /// Offers to verify an OLAP report whose fields have the names of older versions.
    Status checkOnOpen();
    bool hasOldOlapFieldNames() const;
    Status reopenOlapGrids();
    Status reopenOlapGridsOfCube(const RDOlapCubeInfo& cube);
    Status remapDatabaseFields(bool verifyLinksFirst);
    void refreshAfterDatabaseChange();
    /// After the report wizard built the report and its database fields were mapped: the summaries and formatting
    /// formulas that the building left without a use go.
    void cleanUpAfterBuild();

    bool supportsSqlExpressions() const;
    std::size_t getTableCount() const;
    Status getTableLocation(std::size_t tableIndex, TableLocation& location) const;
    Status setTableLocation(std::size_t tableIndex, std::wstring_view location, std::wstring_view subLocation,
                            std::wstring_view connectBufferString);
    /// The first picture among the first values of a BLOB field; empty when there is none.
    GlobalMemory getSampleBlobPicture(const RDFieldDefinition& field) const;

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads into a definition that has just been made for the stream's document, and that the document already gives
    /// as its own. After a failure it is fit only to be destroyed. The caller ends the structure change.
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    /// The record selection together with the view-time selection, which is not stored by itself.
    Status getRecordSelectionToSave(FieldUse& formula) const;

private:
    friend class DatabaseVerifier;
    friend class LegacyDefinitionReader;
    friend class ReportDefinitionReader;
    friend class ReportDefinitionWriter;

    // FieldHost
    RDReportDefinition* asReportDefinition() override { return this; }
    FieldDatabase* getFieldDatabase() const override;
    void getPrintDateAndTime(DayNumber& date, SecondOfDay& time) const override;
    std::vector<SummaryScope> getSummaryScopes() const override;
    SummaryScope getSummaryScopeOf(const RDSection& section) const override;
    void onFieldHint(FieldHint hint, RDFieldDefinition* field) override;
    void onFieldRenamed(std::wstring_view oldName, std::wstring_view newName, FieldKind kind) override;
    void onColumnRenamed(const ColumnRename& rename) override;
    void removeFieldFromObjects(RDFieldDefinition& field) override;
    bool hasDeferredObjects() const override;
    Status refreshDeferredObjects() override;

    static RDReportDefinition* definitionOf(const SubreportRole& subreport);
    /// Of every subreport that the document holds, whether or not an object shows it.
    std::vector<RDReportDefinition*> getSubdocumentDefinitions() const;
    void markDataStale() const;
    /// Moves every object of `from` to the same place in `to`, in the same drawing order.
    Status moveObjectsKeepingPlaces(RDSection& from, RDSection& to);
    void announceMove(RDReportObject& object, CSChangeData& change) const;
    void recompileAfterRenaming();
    static std::unique_ptr<Printer> makeStandInFor(Printer& printer);
    void takeStoredPrinter(std::unique_ptr<Printer> printer);
    void takeDefaultOptions();
    void createMissingSpecialFormulas();
    void takeStoredFormula(FormulaKind kind, RDFormulaFieldDefinition* formula);
    void adaptToVersion(std::uint16_t majorVersion);
    Status linkAfterRead();
    Status finishLoad();
    void createAreas(bool withPagePair);
    Status compileAllFormulas();
    void rebuild();
    void replaceInvalidPrinter();
    void removeAllGuidelines();
    void renumberGroups();
    void renameField(RDFieldDefinition& field, std::wstring name, ViewHint hint, CSChangeData& change);
    bool setSortField(SortFields& list, std::size_t index, std::unique_ptr<RDSortField> sortField);
    bool removeSortField(SortFields& list, std::size_t index);
    void replaceSortFields(SortFields& list, std::span<const RDSortField* const> sortFields);

    RDReportDocument* m_document;
    FieldDatabase* m_fieldDatabase = nullptr;
    bool m_isStructureChanging = true;
    bool m_isRebuilding = false;
    bool m_isClosing = false;

    ReportSettings m_settings;
    RDReportOptions m_options;
    bool m_groupsOnServer = false;
    bool m_suppressesPrintingIfNoRecords = false;
    bool m_showsAllHeadersOnDrillDown = false;
    bool m_ignoresCase = true;
    bool m_hasComplexScriptSupport;
    bool m_isDatabaseChecked = false;
    bool m_isOlapLogonPending = true;
    bool m_resolvesReportPartLinks = true;
    PageMargins m_margins;

    // Objects leave these as they are destroyed.
    ObjectRegistry<SubreportRole> m_subreportObjects;
    GridObjects m_gridObjects;
    ObjectRegistry<RDReportObject> m_namedObjects;
    ObjectRegistry<RDReportObject> m_loadedObjects;

    // Each may refer to those above it.
    std::unique_ptr<RDOLAPCubeManager> m_olapCubeManager;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Printer> m_designPrinter; ///< The report's own, while another stands in for it.
    std::unique_ptr<FontManager> m_fontManager;
    std::unique_ptr<DBDatabaseDefinition> m_database;
    std::unique_ptr<RDFieldManager> m_fieldManager;
    std::unique_ptr<RDHorizontalRulerDefinition> m_ruler;
    std::vector<std::unique_ptr<CSObject>> m_legacyObjects;
    std::vector<std::unique_ptr<RDAreaPair>> m_areaPairs;
    std::vector<RDSection*> m_sectionOrder;
    std::vector<RefPtr<RDReportAlert>> m_alerts;
    std::vector<std::unique_ptr<RDBurstingField>> m_burstingFields;
    SortFields m_groupSortFields;
    SortFields m_recordSortFields;
    std::map<FormulaKind, FieldUse> m_specialFormulas;
    std::unique_ptr<RDReportPartLink> m_initialReportPart;
    std::unique_ptr<RDOleItem> m_pendingOleItem;

    std::unique_ptr<RDXmlTag> m_xmlTag;
    XmlNameList m_xmlNames;
    std::map<std::wstring, std::wstring, std::less<>> m_linkTexts;
};

} // namespace zentyr
