// The base of everything that is placed in a section. Its section owns it, or the grid that it lies in.
//
// While the section is being formatted, the setters of position, size and formats write run-time values, which every
// getter prefers until clearRuntimeOverrides: the Format event changes one instance and leaves the design alone.
//
// A new kind takes a row in ObjectKinds.h, which holds its codes, names and traits, and answers kind() with it; it
// overrides drawContent, createFormattedObject and its stored forms. ObjectClipboard.h copies and pastes objects of any
// kind.
#pragma once

#include "formats/HyperlinkType.h"
#include "formula/FormatPropertyId.h"
#include "model/NewObjectOptions.h"
#include "model/RDNamedObjectWithProxy.h"
#include "model/ViewHint.h"
#include "model/objects/ObjectKind.h"
#include "model/objects/RDContainerRef.h"
#include "model/objects/RDXmlTag.h"
#include "support/drawing/Geometry.h"
#include "support/objects/RefPtr.h"

#include <objidl.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class CrossTabRole;
class CSChangeData;
class CSDrawContext;
class DataObject;
class DSDataSource;
class DSFieldDataValue;
class DSRecordWindow;
class FieldCollector;
class FontManager;
class LogicalFont;
class PFFormattedReportObject;
class RDAdornmentType;
class RDAnalysisObject;
class RDChartObject;
class RDConnection;
class RDCrossTabObject;
class RDFieldDefinition;
class RDFieldFormat;
class RDFieldManager;
class RDFontColour;
class RDFormatOptionsBase;
class RDFormulaFieldDefinition;
class RDGridObject;
class RDGuideline;
class RDGuidelineConnection;
class RDReportDefinition;
class RDReportObjectFormat;
class RDReportPartLink;
struct ObjectDescriptor;
struct ObjectKindRow;
struct RDEdgePositions;
struct RDObjectLocator;

/// How far an object's content stays from each of its edges.
struct ObjectMargins
{
    Twips left = 0;
    Twips top = 0;
    Twips right = 0;
    Twips bottom = 0;

    bool operator==(const ObjectMargins&) const = default;
};

/// The repository's object that a report object was taken from.
struct RepositoryLink
{
    std::wstring objectId; ///< Empty when there is none.
    std::uint32_t version = 0;

    // Both are only carried through the stored forms.
    std::uint32_t reservedNumber = 0;
    std::wstring reservedText;
};

struct HyperlinkText
{
    std::wstring text;
    bool isFormula = false;
};

class RDReportObject : public RDNamedObjectWithProxy
{
    DECLARE_PERSISTENT_CLASS(RDReportObject, RDNamedObjectWithProxy)

public:
    /// An object that is about to be loaded. It has default formats and lies nowhere.
    RDReportObject();
    /// At the section's origin, with copies of the formats given. The caller still adds it to the section.
    explicit RDReportObject(RDSection* section, const RDReportObjectFormat* format = nullptr,
                            const RDAdornmentType* border = nullptr);
    RDReportObject(const RDReportObject&) = delete;
    RDReportObject& operator=(const RDReportObject&) = delete;
    ~RDReportObject() override;

    /// Gives up what the object keeps in its document, before it leaves the report for good.
    virtual bool releaseResources() { return true; }

    // Place. Each of these is null for an object that lies nowhere.

    RDSection* getSection() const { return m_containerRef ? m_containerRef->getSection() : nullptr; }
    RDReportDefinition* getReportDefinition() const;
    RDFieldManager* getFieldManager() const;
    FontManager* getFontManager() const;
    ObjectDocument* getDocument() const override;
    RDContainerRef* getContainerRef() const { return m_containerRef.get(); }
    void setContainerRef(std::unique_ptr<RDContainerRef> reference) { m_containerRef = std::move(reference); }

    /// Tells the object that it now lies in this section.
    virtual Status setContainerSection(RDSection* section);
    bool isBeingFormatted() const;
    /// In the page header or footer; a subreport also says so when it must be run afresh for each page.
    virtual bool isInPageSection() const;
    /// False for a chart or map whose data does not exist where it stands.
    virtual bool isUsableInSection() const { return true; }

    // Objects inside objects

    /// The grid that the object lies in, or null.
    virtual RDReportObject* getContainingObject() const { return nullptr; }
    virtual bool containsObject(const RDReportObject& /*object*/) const { return false; }
    /// Fills in the locator's grid part, if the object lies in this one.
    virtual bool locateObject(const RDReportObject& /*object*/, RDObjectLocator& /*locator*/) const { return false; }
    virtual RDReportObject* findNested(const RDObjectLocator& /*locator*/) const { return nullptr; }
    /// False when the object does not lie in this one.
    virtual bool resizeContainedObject(RDReportObject& /*object*/, const TwipsRect& /*rect*/) { return false; }

    // Kind. Everything that tells kinds apart asks the row; the tests below read it.

    /// The row of ObjectKinds.h that describes the object's kind: its codes, its names and its traits.
    virtual const ObjectKindRow& kind() const;
    /// A field object, in a section or in a grid's cell.
    bool isField() const;
    /// A text object, a field heading or a grid's text.
    bool isText() const;
    bool isFieldHeading() const;
    /// A line or a box.
    bool isDrawing() const;
    bool isLine() const;
    bool isBox() const;
    bool isSubreport() const;
    /// A cross-tab or an OLAP grid.
    bool isGrid() const;
    bool isCrossTab() const;
    /// A chart or a map.
    bool isAnalysisObject() const;
    bool isChart() const;
    bool isMap() const;
    bool isFieldInCrossTab() const;
    bool isInGridSectionHeading() const { return m_containerRef && m_containerRef->isGridSectionHeading(); }

    // The object as its family's base or its own class, answered by the kind itself, so that no caller asks which
    // class an object is: null for an object of another. A grid of any kind answers asGrid, a chart or a map
    // asAnalysis, so that code over a family needs no case for a new kind of it.

    virtual RDGridObject* asGrid() { return nullptr; }
    const RDGridObject* asGrid() const { return const_cast<RDReportObject*>(this)->asGrid(); }
    virtual RDCrossTabObject* asCrossTab() { return nullptr; }
    const RDCrossTabObject* asCrossTab() const { return const_cast<RDReportObject*>(this)->asCrossTab(); }
    virtual RDAnalysisObject* asAnalysis() { return nullptr; }
    const RDAnalysisObject* asAnalysis() const { return const_cast<RDReportObject*>(this)->asAnalysis(); }
    virtual RDChartObject* asChart() { return nullptr; }
    const RDChartObject* asChart() const { return const_cast<RDReportObject*>(this)->asChart(); }
    /// The role of a cross-tab among its report's grids, which holds what is the cross-tab's alone; null for every
    /// other kind.
    virtual CrossTabRole* crossTabRole() { return nullptr; }
    virtual const CrossTabRole* crossTabRole() const { return nullptr; }

    /// Whether the subreport runs only when drilled into, and whether a blank one is left out; false for other kinds.
    virtual bool isOnDemand() const { return false; }
    virtual bool isSuppressBlankSubreport() const { return false; }

    /// A subreport, grid, chart or map: it has data of its own, and always counts as growing.
    bool isGridLike() const;
    /// Can stand by itself in a section of any report, a subreport included.
    virtual bool isTransferable() const;
    bool canSpanSections() const;

    /// "Text", "Field" ...
    std::wstring getDisplayKindName() const;
    /// The tool tip, or else what the kind calls itself. False when that is empty.
    virtual bool hasObjectFormatText(std::wstring& text) const;
    /// The class of the type library that stands for the object, if it has one of its own.
    std::optional<CLSID> getClassId() const;
    /// Whether new field objects are named Field1, Field2 ... rather than after their fields.
    static bool isUse80BaseNamingConvention();

    // What the designer may do

    /// Remove or replace the object.
    virtual bool allowsChange() const { return isEditable(); }
    virtual bool allowsFormatChange() const { return isEditable(); }
    virtual bool allowsContentChange() const { return isEditable(); }
    virtual bool allowsMove() const;
    virtual bool allowsWidthChange() const { return allowsMove(); }
    virtual bool allowsHeightChange() const { return allowsMove(); }
    virtual bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool isSectionLocked() const;
    bool isReportLocked() const;

    // Geometry, in the section

    TwipsPoint getPosition() const;
    /// The design position of an object in a grid is given relative to the grid.
    void setPosition(TwipsPoint position);
    void setLeft(Twips left);
    void setTop(Twips top);

    TwipsSize getSize() const { return m_runtimeSize.value_or(m_size); }
    virtual void setSize(TwipsSize size);
    Twips getWidth() const { return getSize().width; }
    Twips getHeight() const { return getSize().height; }
    /// These two change the number alone, without what a kind does in setSize.
    void setWidth(Twips width) { changeableSize().width = width; }
    void setHeight(Twips height) { changeableSize().height = height; }
    bool hasRuntimePosition() const { return m_runtimePosition.has_value(); }
    bool hasRuntimeSize() const { return m_runtimeSize.has_value(); }

    TwipsRect getRect() const { return TwipsRect::at(getPosition(), getSize()); }
    virtual void setRect(const TwipsRect& rect);
    /// With what the border adds around it.
    TwipsRect getOuterRect() const;
    Twips getTopBorderExtent() const { return getPosition().y - getOuterRect().top; }

    const ObjectMargins& getMargins() const { return m_margins; }
    void setMargins(const ObjectMargins& margins) { m_margins = margins; }

    /// The size that suits the content, if the kind has one.
    virtual std::optional<TwipsSize> getNaturalSize() const { return std::nullopt; }
    /// From the top down to the first line's baseline, if the object has one.
    virtual std::optional<Twips> getBaseline() const { return std::nullopt; }
    Twips getBaselineOrHeight() const { return getBaseline().value_or(getHeight()); }
    /// Enlarges a size that leaves no room beside the indents.
    virtual void applyIndentMinimum(TwipsSize& /*size*/) const {}

    /// Whether the kind offers the Can Grow option.
    virtual bool canGrowApplies() const { return false; }
    bool canGrow() const;
    bool isLayoutVariable() const { return canGrow() || hasConditionalFormatting(); }

    // Formats. A setter takes a copy, and ties the copy's formulas to this object and its field.

    RDReportObjectFormat& getObjectFormat() const;
    Status setObjectFormat(const RDReportObjectFormat& format);
    RDAdornmentType& getAdornment() const;
    Status setAdornment(const RDAdornmentType& border);

    // Each is null for a kind that has none.
    virtual RDFontColour* getFontColour() const { return nullptr; }
    virtual LogicalFont* getFont() const { return nullptr; }
    virtual RDFieldFormat* getFieldFormatOptions() const { return nullptr; }
    /// Status::notSupported for a kind that has none.
    virtual Status setFontColour(const RDFontColour& /*fontColour*/) { return Status::notSupported; }

    /// The format that the property belongs to, or null.
    RDFormatOptionsBase* getFormatOptions(FormatPropertyId property) const;
    virtual RDFormulaFieldDefinition* getConditionFormula(FormatPropertyId property) const;
    virtual void setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property);
    /// Whether the object format or the border has a formula with text.
    bool hasConditionalFormatting() const;
    const std::wstring& getToolTipText() const;

    virtual bool hasRuntimeOverrides() const;
    virtual void clearRuntimeOverrides();

    // Hyperlink

    HyperlinkType getHyperlinkType() const;
    /// Makes or drops the report-part link, as the type needs.
    Status setHyperlinkType(HyperlinkType type);
    bool hasHyperlink() const;
    HyperlinkText getHyperlinkText() const;
    Status setHyperlinkText(std::wstring_view text, bool isFormula);

    RDReportPartLink* getReportPartLink() const { return m_reportPartLink.get(); }
    void setReportPartLink(std::unique_ptr<RDReportPartLink> link);
    bool hasValidReportPartLink() const;
    virtual void recheckReportPartLink();

    // Fields

    virtual RDFieldDefinition* getFieldDefinition() const { return nullptr; }
    virtual bool hasEmbeddedField() const { return false; }
    /// Shows its value as RTF or HTML, or may do so.
    virtual bool hasInterpretedText() const { return false; }
    /// Adds all that the object shows, and all that its formulas refer to.
    virtual void collectFieldReferences(FieldCollector& collector) const;
    bool usesFields() const;

    /// Whether an export that includes hidden fields would lack data without this object.
    virtual bool isExportedWhenHidden() const { return true; }
    /// The object must be evaluated even where it is not seen, since a formula of it changes a variable.
    virtual bool hasPrintTimeSideEffects() const { return false; }
    virtual bool assignsSharedVariable() const { return false; }
    /// Whether the object's own data depends on the record that it is printed for.
    virtual bool usesFieldLinks() const { return false; }

    // What the report tells its objects

    /// Everything of the object itself has been read.
    virtual void afterLoad();
    /// The whole report has been read, or its sections have changed: mends what refers to them.
    virtual Status validate() { return Status::ok; }
    /// The report's groups have changed.
    virtual Status applyGroupNameDefaults() { return Status::ok; }
    /// The printer has changed, and with it the measures of text.
    virtual void refreshTextLayout() {}
    /// The default field formats have changed.
    virtual void refreshDefaultFormats() {}

    // Guidelines. The bodies are in model/guidelines/, where the connections are made and destroyed.

    std::span<RDConnection* const> connections() const { return m_connections; }
    void addConnection(RDConnection& connection) { m_connections.push_back(&connection); }
    void removeConnection(RDConnection& connection) { std::erase(m_connections, &connection); }

    RDGuidelineConnection* findConnection(const RDGuideline& guideline) const;
    RDGuideline* getBaselineGuideline() const;
    /// Leaves the places of the edges that are not attached as they are.
    void getAttachedPositions(RDEdgePositions& positions) const;
    /// False when none of the object's edges lies on the guideline.
    bool attachToGuideline(RDGuideline& guideline);
    void attachToGuidelinesAt(const RDEdgePositions& positions);
    bool detachFromGuideline(const RDGuideline& guideline);
    void detachAtPositions(const RDEdgePositions& positions);
    void detachVerticalGuidelines();
    void detachHorizontalGuidelines();

    // XML export

    RDXmlTag& getXmlTag() { return m_xmlTag; }
    const RDXmlTag& getXmlTag() const { return m_xmlTag; }
    /// Gives the tag its default name, and enters that in the report.
    void setXmlTagName();

    // Drawing in the designer

    /// Draws the object moved by `offset`; `dimmed` draws it as if it were suppressed.
    Status drawInDesigner(CSDrawContext& context, TwipsSize offset, bool dimmed);
    /// `colour`, when given, replaces the object's own.
    virtual Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour);
    /// Marks the corners that no line of the border shows.
    void drawCornerMarks(CSDrawContext& context, TwipsSize offset, COLORREF colour) const;
    /// Hidden, and with no formula that might show it.
    bool isSuppressedInDesign() const;

    // Formatting pages

    /// What lays out one instance of the object. Status::notSupported for a kind that is not laid out by itself.
    virtual Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window);
    /// The same for a cell of a grid, which brings the value along.
    virtual Status createCellFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                             DSRecordWindow& window, DSFieldDataValue* value);
    /// An object with data of its own fetches or checks it for the record. `ready` is false while some is missing.
    virtual Status prepareInstanceData(DSDataSource& source, DSRecordWindow* window, bool& ready);

    /// This class writes the position, with which every kind's record begins; the kind's row names the record.
    virtual Status writePageRecord(CSRecordStream& stream);

    // Report files. A kind writes its own record with this class's inside, the part records, and a closing record.

    Status writeRecords(CSRecordStream& stream) const override;
    virtual Status readRecords(CSRecordStream& stream);
    /// Reads all that the kind's writeRecords wrote.
    virtual Status readObjectRecords(CSRecordStream& stream, RDSection& section);
    /// Reads the next object, of whatever kind, and calls its afterLoad.
    static Status readReportObject(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    // Copies, for the clipboard and for undo. The position is not part of a copy.

    /// Begins with the object's class.
    virtual Status store(CSArchive& archive) const;
    /// Reads what follows the class. `data`, which may be null, is what the archive came in.
    virtual Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section);
    /// Makes an object for the section from what `store` wrote.
    static Status loadCopy(CSArchive& archive, IDataObject* data, RDSection& section,
                           std::unique_ptr<RDReportObject>& object);
    /// Offers the object in the formats that hold its content. The drag point is in HIMETRIC.
    virtual Status copyToDataSource(DataObject& data, std::optional<POINT> dragPoint) const;
    /// A chart or map adds to the clipboard's descriptor where its data comes from.
    virtual void describeData(ObjectDescriptor& /*descriptor*/) const {}

    // The repository

    const RepositoryLink& getRepositoryLink() const { return m_repository; }
    void setRepositoryLink(RepositoryLink link) { m_repository = std::move(link); }
    /// Takes on what the repository now holds. A new object is not in its section yet, which need not grow for it.
    Status refreshFromRepository(bool isNewObject);
    Status toRepositoryText(std::wstring& text) const;
    virtual HRESULT applyRepositoryObject(IUnknown* metadata, bool isNewObject);
    virtual HRESULT fillRepositoryObject(IUnknown* metadata) const;
    /// E_FAIL for a kind that the repository does not hold.
    virtual HRESULT getRepositoryClassId(CLSID& /*classId*/) const { return E_FAIL; }

protected:
    /// The row's, for the kinds whose generated names do not depend on the object.
    std::wstring getBaseName() const override;
    std::uint16_t getNameKey() const override;

    /// The container reference, the object format and the border.
    virtual Status writePartRecords(CSRecordStream& stream) const;
    virtual Status readPartRecords(CSRecordStream& stream, RDSection& section);

    /// Takes over what readRecords read, for a reader that learns the object's class only afterwards.
    void takeRecordsFrom(RDReportObject& other, const CSRecordStream& stream);

    /// The formats of the design, whatever overrides them.
    RDReportObjectFormat& designObjectFormat() const { return *m_objectFormat; }
    RDAdornmentType& designAdornment() const { return *m_adornment; }
    /// The run-time border while the section is being formatted, and otherwise the design's.
    RDAdornmentType& changeableAdornment();

    /// The tool tip if there is one, else the text given.
    bool describeAs(StringId kindName, std::wstring& text) const;
    /// Ties the formulas of the object format and the border to this object and its field.
    Status attachObjectFormulas();
    /// The report's font for new objects of that kind, or null.
    LogicalFont* getDefaultFont(NewObjectFontKind kind) const;
    /// The same for an object being read from an older archive, whose section a damaged file may leave unknown until
    /// the whole definition is read: the definition being read gives it then.
    LogicalFont* getDefaultFontWhileReading(const CSArchive& archive, NewObjectFontKind kind) const;
    /// Tells the report's views, if there is a report.
    void announceChange(ViewHint hint, CSChangeData&& change) const;
    bool isPlaceLocked() const { return isSectionLocked() || isReportLocked(); }

private:
    // In model/guidelines/ too.
    Status loadConnections(CSArchive& archive);
    void destroyConnections();

    /// A grid's section heading makes its own fields and texts.
    bool isEditable() const { return !isPlaceLocked() && !isInGridSectionHeading(); }
    /// The position in the terms that setPosition takes it in.
    TwipsPoint positionAsSet() const;
    /// The run-time size while the section is being formatted, and otherwise the design's.
    TwipsSize& changeableSize();
    HyperlinkType inferHyperlinkType() const;
    Status drawName(CSDrawContext& context, const TwipsRect& rect, std::optional<COLORREF> colour) const;
    Status readLinkRecord(CSRecordStream& stream);

    std::unique_ptr<RDContainerRef> m_containerRef;
    TwipsSize m_size;
    ObjectMargins m_margins;
    std::unique_ptr<RDReportObjectFormat> m_objectFormat;
    std::unique_ptr<RDAdornmentType> m_adornment;
    std::unique_ptr<RDReportPartLink> m_reportPartLink;
    std::vector<RDConnection*> m_connections;
    RDXmlTag m_xmlTag;
    RepositoryLink m_repository;
    RDReportDefinition* m_registeringReport = nullptr; ///< Has the object in its lists, which outlast its sections.

    std::optional<TwipsPoint> m_runtimePosition;
    std::optional<TwipsSize> m_runtimeSize;
    // Shared with the formatted objects, which outlive the override.
    RefPtr<RDReportObjectFormat> m_runtimeObjectFormat;
    RefPtr<RDAdornmentType> m_runtimeAdornment;
};

} // namespace zentyr
