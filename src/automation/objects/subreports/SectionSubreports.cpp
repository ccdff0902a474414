// The members of a section that place a subreport in it: a new, empty one, or one read from a report file.

#include "automation/proxies/PropertySetter.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "formats/object/RDAdornmentType.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"

#include <cstdio>
#include <filesystem>
#include <limits>

namespace zentyr {
namespace {

/// The size of a new subreport: as wide as the report, and a little high.
constexpr Twips defaultSubreportWidth = 8640;
constexpr Twips defaultSubreportHeight = 720;
/// An imported report that has no name of its own is named after its file, counted up to this.
constexpr int lastNameCounter = 99;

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

HRESULT checkTakesObjects(const RDSection* section)
{
    if (!section)
        return E_POINTER;
    return RDSectionProxy::editStateOf(*section) == EditState::design ? S_OK : E_ACCESSDENIED;
}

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
    std::wstring numbered;
    for (int counter = 1; counter <= lastNameCounter; ++counter) {
        wchar_t suffix[8] = {};
        std::swprintf(suffix, std::size(suffix), L" - %02d", counter);
        numbered = fileName + suffix;
        if (isFree(numbered))
            break;
    }
    return numbered;
}

/// Places a subreport object for the document, with an empty link list and a single border.
AutomationResult placeSubreport(RDSection& section, PendingSubreport& subreport, LONG left, LONG top,
                                ISubreportObject** result)
{
    RDReportDefinition& report = *section.getReportDefinition();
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

    const std::int64_t right = std::int64_t{left} + reportWidth(report);
    const std::int64_t bottom = std::int64_t{top} + defaultSubreportHeight;
    if (left < 0 || top < 0 || right > std::numeric_limits<Twips>::max() || bottom > std::numeric_limits<Twips>::max())
        return E_INVALIDARG;
    const TwipsRect rect{left, top, static_cast<Twips>(right), static_cast<Twips>(bottom)};
    RDReportObject& placed = report.insertObject(std::move(object), section, rect, RDReportDefinition::anyIndex);
    subreport.keep();
    if (rect.bottom > section.getHeight())
        section.setHeight(rect.bottom);
    if (auto* document = dynamic_cast<CSDoc*>(report.getDocument()))
        RETURN_IF_FAILED(recordChangeInHistory(*document, __uuidof(ISection)));
    return placed.queryProxyInterface(__uuidof(ISubreportObject), reinterpret_cast<void**>(result));
}

} // namespace

HRESULT RDSectionProxy::AddSubreportObject(BSTR name, LONG left, LONG top, ISubreportObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        if (!name || !*name)
            return E_INVALIDARG;
        RDReportDocument* main = mainDocumentOf(*section);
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
        return placeSubreport(*section, subreport, left, top, object);
    });
}

HRESULT RDSectionProxy::ImportSubreport(BSTR fileName, LONG left, LONG top, ISubreportObject** object)
{
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(checkTakesObjects(section));
        if (!fileName || !*fileName)
            return E_INVALIDARG;
        RDReportDocument* main = mainDocumentOf(*section);
        if (!main)
            return E_POINTER;
        const std::wstring path = fileName;
        PendingSubreport subreport(*main, RDFileReportSource(path).openAsSubreport(*main));
        if (!subreport.get())
            return E_INVALIDARG;
        RETURN_IF_ERROR(subreport.get()->moveIntoSubdocumentStorage());
        if (subreport.get()->getReportName().empty())
            subreport.get()->setReportName(nameForImport(*main, *subreport.get(), path));
        bindToApplication(*main, *subreport.get());
        return placeSubreport(*section, subreport, left, top, object);
    });
}

} // namespace zentyr
