#include "automation/objects/subreports/SectionSubreports.h"

#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "formats/object/RDAdornmentType.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "support/com/ComErrors.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/NumberedNames.h"

#include <filesystem>
#include <optional>

namespace zentyr {
namespace {

/// The size of a new subreport: as wide as the report, and a little high.
constexpr Twips defaultSubreportWidth = 8640;
constexpr Twips defaultSubreportHeight = 720;

/// Removes a subreport document that no object took.
class PendingSubreport
{
public:
    PendingSubreport(RDReportDocument& main, RDReportDocument* subreport) : m_main(main), m_subreport(subreport) {}
    PendingSubreport(const PendingSubreport&) = delete;
    PendingSubreport& operator=(const PendingSubreport&) = delete;
    ~PendingSubreport()
    {
        if (m_subreport)
            m_main.removeSubreportDocument(*m_subreport);
    }

    RDReportDocument* get() const { return m_subreport; }
    void keep() { m_subreport = nullptr; }

private:
    RDReportDocument& m_main;
    RDReportDocument* m_subreport;
};

RDReportDocument* mainDocumentOf(const RDSection& section)
{
    RDReportDocument* document = section.getReportDefinition()->getReportDocument();
    return document ? &document->getMainDocument() : nullptr;
}

/// The subreport joins the host's application, as the report that holds it has.
void bindToApplication(RDReportDocument& main, RDReportDocument& subreport)
{
    if (CMApplication* application = CMReport::attachTo(main).getApplication()) {
        CMReport& report = CMReport::attachTo(subreport);
        if (!report.getApplication())
            report.setApplication(*application);
    }
}

Twips reportWidth(const RDReportDefinition& report)
{
    Twips widest = 0;
    for (const RDSection* section : report.sectionOrder())
        widest = std::max(widest, section->getWidth());
    return widest > 0 ? widest : defaultSubreportWidth;
}

/// A name that neither the main report nor another subreport has: the file's title, else the file's name, else that
/// name with " - " and a counter.
std::wstring nameForImport(const RDReportDocument& main, const RDReportDocument& subreport, const std::wstring& path)
{
    const auto isFree = [&](const std::wstring& name) {
        return !name.empty() && main.getReportName() != name && !main.isSubreportNameUsed(name, &subreport);
    };
    if (const std::wstring title = subreport.getSummaryTitle(); isFree(title))
        return title;
    const std::wstring fileName = std::filesystem::path(path).filename().wstring();
    if (isFree(fileName))
        return fileName;
    return firstFreeNumberedName(fileName, isFree);
}

/// Places a subreport object for the document, with an empty link list and a single border.
AutomationResult placeSubreport(const SectionPlacement& placement, PendingSubreport& subreport, LONG left, LONG top,
                                ISubreportObject** result)
{
    RDSection& section = placement.section();
    RDReportDefinition& report = placement.report();
    FontManager* fonts = report.getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::field) : nullptr;
    if (!font)
        return E_OUTOFMEMORY;
    auto object =
        std::make_unique<RDSubreportObject>(&section, font, RGB(0, 0, 0), subreport.get()->getSubdocumentNumber());
    object->setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    RDAdornmentType border(object->getAdornment());
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::singleLine;
    RETURN_IF_ERROR(object->setAdornment(border));

    const std::optional<TwipsRect> rect =
        SectionPlacement::rectAt(left, top, {reportWidth(report), defaultSubreportHeight});
    if (!rect)
        return E_INVALIDARG;
    // Placed here, not by the placement: the subreport's document is kept the moment an object holds it.
    RDReportObject& placed = report.insertObject(std::move(object), section, *rect, RDReportDefinition::anyIndex);
    subreport.keep();
    if (rect->bottom > section.getHeight())
        section.setHeight(rect->bottom);
    if (auto* document = dynamic_cast<CSDoc*>(report.getDocument()))
        RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ISection)));
    return placed.queryProxyInterface(__uuidof(ISubreportObject), reinterpret_cast<void**>(result));
}

/// A file that cannot be imported is a wrong argument, as hosts have always been told; the error information says
/// why it cannot be, in the words of the failure that stopped it, and a failure without words of its own (a storage
/// cut short) is the document's failure to open. Running out of memory stays that.
HRESULT refusedImport(Status failure) noexcept
{
    if (const std::optional<HRESULT> own = comResultWithoutErrorInfo(failure); own && FAILED(*own))
        return *own;
    static_cast<void>(comErrorFromStatus(__uuidof(ISection), reportError(DocumentError::failedToOpen, failure)));
    return E_INVALIDARG;
}

} // namespace

AutomationResult SectionSubreports::addNew(BSTR name, LONG left, LONG top, ISubreportObject** object)
{
    if (!name || !*name)
        return E_INVALIDARG;
    RDReportDocument* main = mainDocumentOf(m_placement.section());
    if (!main)
        return E_POINTER;
    PendingSubreport subreport(*main, main->addSubreportDocument());
    if (!subreport.get())
        return E_OUTOFMEMORY;
    subreport.get()->setReportName(name);
    subreport.get()->makeReportNameUnique();
    bindToApplication(*main, *subreport.get());
    RETURN_IF_ERROR(subreport.get()->createDatabaseDefinition());
    RETURN_IF_ERROR(subreport.get()->getReportDefinition()->initialise());
    RETURN_IF_ERROR(subreport.get()->createFormulaInterface());
    return placeSubreport(m_placement, subreport, left, top, object);
}

AutomationResult SectionSubreports::addImported(BSTR fileName, LONG left, LONG top, ISubreportObject** object)
{
    if (!fileName || !*fileName)
        return E_INVALIDARG;
    RDReportDocument* main = mainDocumentOf(m_placement.section());
    if (!main)
        return E_POINTER;
    const std::wstring path = fileName;
    Status failure = Status::ok;
    PendingSubreport subreport(*main, RDFileReportSource(path).openAsSubreport(*main, &failure));
    if (!subreport.get())
        return refusedImport(failure);
    RETURN_IF_ERROR(subreport.get()->moveIntoSubdocumentStorage());
    if (subreport.get()->getReportName().empty())
        subreport.get()->setReportName(nameForImport(*main, *subreport.get(), path));
    bindToApplication(*main, *subreport.get());
    return placeSubreport(m_placement, subreport, left, top, object);
}

} // namespace zentyr
