// DSPageGeneratorSink is the page sink that formats pages: it finds or makes the document's formatting context of its
// data source and view, gives the pages cached there when the request allows them, and has a page generator format
// those that are missing. On its pages it finds the page of a record or a group, searches the records of its
// sections, and drills down, or finds the view of a subreport, at a point. The page producer and the print sink are
// its kinds; the export engine's section tracker makes one for a moment to find a view's formatting context.
//
//     DSPageGeneratorSink pages(view, &dataSource, document);
//     PFFormattingContext* context = nullptr;
//     RETURN_IF_ERROR(pages.findFormattingContext(context));
#pragma once

#include "pages/pagefile/EpfPageWriter.h"
#include "export/sinks/DSPageSink.h"
#include "pages/printers/PageMargins.h"
#include "records/GroupPath.h"
#include "support/Status.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/Geometry.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class PFFormattedPage;
class PFFormattingContext;
class RDFormulaFieldDefinitionBase;
class RDReportDefinition;
class RDReportParametersEntry;

/// What a drill-down at a point of a page leads to: the view of the group drilled into.
struct DrillDownResult
{
    std::vector<std::int32_t> groupPath;
    std::wstring groupName;
    std::wstring reportName; ///< the report or subreport that the view shows; empty for the main report
    std::uint32_t page = 0;  ///< the page of the drill-down, and where on it
    TwipsPoint point{};
    std::wstring containingGroupName; ///< the group name of the view drilled from
};

/// A sink that formats pages through the document's formatting context of its view.
class DSPageGeneratorSink : public DSPageSink
{
    DECLARE_CLASS(DSPageGeneratorSink, DSPageSink)

public:
    using DSPageSink::DSPageSink;
    ~DSPageGeneratorSink() override;

    void setCancelled(bool cancelled) override;
    std::uint32_t getRecordsPrinted() override;
    std::uint32_t getLastPageNumber() override;

    /// Makes page `pageNumber` available and gives it; the number comes back as the page given. A page cached from
    /// an earlier request is used when the flags allow it.
    virtual Status getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page);
    /// When the report shows its total page count: counts the pages, and says that it did.
    Status ensureTotalPageCount(CSDrawContext* drawContext, bool& ran);

    void setAcceptProvisionalPages(bool on) { m_acceptProvisional = on; }
    void setAllowPlaceHolders(bool on) { m_allowPlaceHolders = on; }
    void setIncludeFieldValues(bool on) { m_includeFieldValues = on; }
    /// The view's page information written with every page (records 94 and 105 and their kin).
    void setDocumentInformation(const EpfPageInfo& info) { m_documentInformation = info; }

    /// The formatting context of the sink's data source and view, made when the document has none.
    Status findFormattingContext(PFFormattingContext*& context);

    /// The object at point `point` (twips) of page `pageNumber` drills down into the group that it shows. A failure
    /// is 31558 around its cause when the page is not there, else 31559 around 31561 for a negative point, 31560
    /// around 31561 for no object there, or 31415 for an object that shows no group with details to drill into;
    /// "User cancelled." passes unchanged.
    Status drillDownAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point, DrillDownResult& result);
    /// The report-parameters entry of the view that the object at the point shows (an in-place subreport's). Fails
    /// as drillDownAt does.
    Status objectAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point,
                    RDReportParametersEntry*& entry);

    /// The page on which record `record` (as the record window numbers it) is first shown at group level `level` or
    /// deeper: a group of level L starts on the page of its first record's header of level L. The search runs from
    /// `page` (from page 1 when below 2), formatting pages as it needs them, and ends at the end of the report (then
    /// `atEnd`), after `pageLimit` pages (0: none), or when `cancel` or the data source says so. `page` comes back as
    /// the page found.
    Status findPageOfRecord(std::uint32_t record, int level, CSDrawContext* drawContext, std::uint32_t& page,
                            bool& found, bool& atEnd, std::uint32_t pageLimit = 0, const bool* cancel = nullptr);
    /// The first section, from section `section` of page `page` on, forward to the end of the report, whose record
    /// the condition `search` holds for; `page` and `section` come back as its place. The search ends as
    /// findPageOfRecord's does.
    Status findTextByRecords(RDFormulaFieldDefinitionBase& search, CSDrawContext* drawContext, std::uint32_t& page,
                             std::uint16_t& section, bool& found, std::uint32_t pageLimit = 0,
                             const bool* cancel = nullptr);
    /// The page on which the group of `path` starts; a path of no group of the data source is not found.
    Status findPageOfGroup(const GroupPath& path, CSDrawContext* drawContext, std::uint32_t& page, bool& found,
                           bool& atEnd, std::uint32_t pageLimit = 0, const bool* cancel = nullptr);

protected:
    /// The paper that the report is laid out on: its printer's, or US Letter without one.
    static TwipsSize paperOf(const RDReportDefinition* definition);
    /// The report's page margins; unset without a report.
    static PageMargins marginsOf(const RDReportDefinition* definition);

    bool m_acceptProvisional = false;
    bool m_allowPlaceHolders = false;
    bool m_includeFieldValues = false;
    std::optional<EpfPageInfo> m_documentInformation;
};

} // namespace zentyr
