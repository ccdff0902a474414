// The object that places a subreport in a section of a main report. The subreport is a report document of its own,
// kept inside the main report's document under a number (its "Subdocument N" storage); the object finds it by that
// number, caches its definition, and carries what belongs to the placement: whether the subreport runs on demand, the
// captions of an on-demand subreport and of its preview tab, the font and colour of its designer caption, and the
// links that pass the main report's values to the subreport's parameters.
//
// The object owns its font and colour and its link list, and holds a use of each caption formula. Its section owns
// it; the main document owns the subreport's document. Destroying the object removes the subreport's document from
// the main document, releaseResources first closes it for good.
#pragma once

#include "fields/FieldRef.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/objects/RDReportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

#include <memory>

namespace zentyr {

class DSDataSourceBase;
class RDFontColour;
class RDReportDocument;

class RDSubreportObject final : public RDReportObject, public SubreportRole
{
    DECLARE_PERSISTENT_CLASS(RDSubreportObject, RDReportObject)

public:
    /// An object that is about to be loaded.
    RDSubreportObject();
    /// Shows the subreport document of that number. With a section the object joins its report's subreports; it can
    /// grow, and is centred. Without memory for the font and colour it has none.
    RDSubreportObject(RDSection* section, LogicalFont* font, COLORREF colour, std::uint32_t subreportId);
    ~RDSubreportObject() override;

    // The subreport

    /// The number under which the main document keeps the subreport's document.
    std::uint32_t getSubreportId() const { return m_subreportId; }
    /// Forgets the cached document and definition, which the next lookup finds anew.
    void setSubreportId(std::uint32_t id);
    RDReportDocument* getSubreportDocument() const override;
    void forgetSubreportDocument() override;
    RDReportDefinition* getSubreportDefinition() const;
    /// The subreport document's report name; empty while it has none.
    std::wstring getSubreportName() const;

    // Placement options

    bool isOnDemand() const override { return m_onDemand; }
    void setOnDemand(bool onDemand) { m_onDemand = onDemand; }
    bool isSuppressBlankSubreport() const override { return m_suppressBlankSubreport; }
    void setSuppressBlankSubreport(bool suppress) { m_suppressBlankSubreport = suppress; }

    RDFontColour* getFontColour() const override { return m_fontColour.get(); }
    Status setFontColour(const RDFontColour& fontColour) override;
    void setFontColour(LogicalFont* font, COLORREF colour);

    /// The text of an on-demand subreport's placeholder, and that of its preview tab. Null while there is none.
    RDFormulaFieldDefinition* getOnDemandCaptionFormula() const { return m_onDemandCaption.get(); }
    RDFormulaFieldDefinition* getPreviewTabCaptionFormula() const { return m_previewTabCaption.get(); }
    void setOnDemandCaptionFormula(RDFormulaFieldDefinition* formula) { m_onDemandCaption.set(formula); }
    void setPreviewTabCaptionFormula(RDFormulaFieldDefinition* formula) { m_previewTabCaption.set(formula); }
    /// The two captions under their properties, and the base's formulas under the others.
    RDFormulaFieldDefinition* getConditionFormula(FormatPropertyId property) const override;
    void setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property) override;

    // Links. A subreport without a list has no links; every operation takes it as an empty one.

    /// Null when the object has no list.
    RDSubreportPromptingVarLinkObject* getLinks() override { return m_links.get(); }
    const RDSubreportPromptingVarLinkObject* getLinks() const { return m_links.get(); }
    std::size_t getLinkCount() const { return m_links ? m_links->getCount() : 0; }
    /// Replaces the list and destroys the old one.
    void setLinks(std::unique_ptr<RDSubreportPromptingVarLinkObject> links);
    /// Some link names a field of the subreport for its selection.
    bool hasLinkedSubreportFields() const;
    /// Some link's main field changes from record to record.
    bool hasLinkWithVariableMainField() const;
    /// Removes the link; when its parameter was made for it, also the parameter's comparisons with the select field
    /// from the subreport's selection formulas, and then the parameter unless something else still uses it.
    void removeLink(std::size_t index);
    /// Removes, from the last, every link that has lost a field or whose two fields can no longer be compared.
    void removeInvalidLinks();

    // SubreportRole

    bool areLinksValid() const override { return !m_links || m_links->isConsistent(); }
    Status checkLinks() override;
    Status setLink(const SubreportLinkRequest& request) override;
    void removeLinks() override;
    /// Ties the links to the fields of the subreport's document, once that has been read.
    void refreshLinks() override;
    RDReportObject& asReportObject() override { return *this; }

    // Formatting

    /// Whether the subreport must be run for the record that the window stands on.
    bool needsData(const DSRecordWindow* window) const;
    /// True when the subreport is not run where the object stands, at the record of `dataSource` (the data source of
    /// the report's record window, or null): an on-demand subreport shows only its caption there, and runs only in a
    /// view of its own once drilled into. An export then leaves it out.
    bool shouldSkip(const DSDataSourceBase* dataSource) const;
    bool usesFieldLinks() const override;
    bool isInPageSection() const override;

    // RDReportObject

    bool releaseResources() override;
    const ObjectKindRow& kind() const override;
    bool canGrowApplies() const override { return true; }
    bool hasObjectFormatText(std::wstring& text) const override;
    void collectFieldReferences(FieldCollector& collector) const override;
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    Status writePageRecord(CSRecordStream& stream) override;
    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    /// Enters the object in its report's list of subreports.
    void registerWithReport(RDSection& section);
    /// Any condition may hide the object: its own, its section's or its area's.
    bool maySuppressByCondition() const;
    /// The subreport has OLAP objects, or formulas that must run afresh for each instance.
    bool subreportNeedsInstances() const;

    /// Has the object in its list of subreports, which outlasts its sections.
    RDReportDefinition* m_registeredReport = nullptr;
    mutable RDReportDefinition* m_subreportDefinition = nullptr;
    mutable RDReportDocument* m_subreportDocument = nullptr;
    std::unique_ptr<RDFontColour> m_fontColour;
    std::uint32_t m_subreportId = 0;
    /// The number belongs to another report's tree, and finds nothing in this one.
    bool m_isDocumentForgotten = false;
    std::unique_ptr<RDSubreportPromptingVarLinkObject> m_links;
    bool m_onDemand = false;
    bool m_suppressBlankSubreport = false;
    FieldRef<RDFormulaFieldDefinition> m_onDemandCaption;
    FieldRef<RDFormulaFieldDefinition> m_previewTabCaption;
};

} // namespace zentyr
