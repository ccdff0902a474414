#include "designer/interfaces/DesignerReport.h"

#include "support/com/EnumArgument.h"

#include "designer/UnboundFields.h"
#include "designer/interfaces/GetterAnswer.h"
#include "database/DBDatabaseDefinition.h"
#include "designer/commands/charts/ChartCommands.h"
#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/HighlightingCommands.h"
#include "designer/commands/formulas/ParameterFieldPrompt.h"
#include "designer/commands/format/RDAlignmentCommand.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/interfaces/FontLists.h"
#include "designer/interfaces/HostDesignContext.h"
#include "designer/interfaces/NoChangeCommand.h"
#include "designer/interfaces/ObjectSelection.h"
#include "designer/interfaces/PendingOleItem.h"
#include "designer/interfaces/ReportSaveAs.h"
#include "designer/interfaces/ReportSqlQuery.h"
#include "designer/search/FindTextPrompt.h"
#include "designer/search/RDTextSearch.h"
#include "designer/wizard/SeveralSourcesWarning.h"
#include "document/FileVersion.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/SafeArray.h"
#include "model/DatabaseVerification.h"
#include "model/RDReportDefinition.h"
#include "database/environment/DataEnvironmentCommands.h"
#include "database/environment/EnvironmentProject.h"
#include "model/ReportPrinterSetup.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"
#include "designer/commands/objects/RDObjectBatchCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/commands/CommandMessages.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zentyr {
namespace {

/// The automation's booleans as the designer interface writes them.
constexpr VARIANT_BOOL yes = 1;
constexpr VARIANT_BOOL no = 0;
/// Some members write true as the automation's own -1.
constexpr VARIANT_BOOL automationTrue = VARIANT_TRUE;

VARIANT_BOOL flag(bool value, VARIANT_BOOL whenTrue = yes)
{
    return value ? whenTrue : no;
}

/// Whether one of the report's tables passes the test.
template <class Test>
bool anyTable(const RDReportDefinition& report, Test&& test)
{
    const DBDatabaseDefinition* database = report.getDatabaseDefinition();
    return database && std::any_of(database->getTables().begin(), database->getTables().end(), test);
}

// View hints that ViewHint has no name for.
constexpr auto objectsFormatted = static_cast<ViewHint>(1037);

/// The sample of an unbound field: the value type and the length of the sample.
/// One-dimensional, from 0, into the variant. The caller owns it.
HRESULT returnTexts(const std::vector<std::wstring>& texts, VARIANT* result)
{
    SafeArray array(VT_BSTR, texts.size());
    {
        const auto elements = array.data<BSTR>();
        for (std::size_t index = 0; index < texts.size(); ++index) {
            elements[index] = SysAllocStringLen(texts[index].data(), static_cast<UINT>(texts[index].size()));
            if (!elements[index])
                return E_OUTOFMEMORY;
        }
    }
    result->vt = VT_ARRAY | VT_BSTR;
    result->parray = array.detach();
    return S_OK;
}

void storeSize(TwipsSize size, LONG* width, LONG* height)
{
    *width = size.width;
    *height = size.height;
}

/// The section and object that a designer hands back; null for none, or for something that is not ours.
RDSection* sectionOf(ISection* section)
{
    return getProxiedObject<RDSection>(section);
}

bool isTheSectionsOwn(const RDReportObject& object, const RDSection* section)
{
    return section && object.getSection() == section;
}

} // namespace

DesignerReport::DesignerReport(IUnknown& outer, RDReportDocument& document, WorkingEnvironmentAccess environment,
                               std::function<HRESULT()> addTypeInfoMembers)
    : InnerObject(outer),
      m_document(document),
      m_environment(std::move(environment)),
      m_addTypeInfoMembers(std::move(addTypeInfoMembers))
{}

DesignerReport::~DesignerReport() = default;

HRESULT DesignerReport::call(const std::function<HRESULT(RDReportDefinition&)>& body)
{
    return automationCall(__uuidof(IDReport), [&]() -> HRESULT {
        RDReportDefinition* report = m_document.getReportDefinition();
        return report ? body(*report) : E_POINTER;
    });
}

HRESULT DesignerReport::fromStatus(Status status)
{
    return comErrorFromStatus(__uuidof(IDReport), status);
}

HRESULT DesignerReport::runConfirmed(std::unique_ptr<CSCommand> command)
{
    return fromStatus(m_document.history().doCommandConfirmed(std::move(command)));
}

HRESULT DesignerReport::openDialog(DialogId id, UINT window, IFieldObject* field)
{
    DesignerDialogRequest request(m_document, ownerWindow(window));
    request.object = getProxiedObject<RDReportObject>(field);
    return fromStatus(openDesignerDialog(id, request));
}

RDReportDocument& DesignerReport::main() const
{
    return m_document.getMainDocument();
}

// Default sizes of new objects

STDMETHODIMP DesignerReport::getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        *width = DefaultObjectSizes::unmeasured.width;
        *height = DefaultObjectSizes::unmeasured.height;
        const RDFieldDefinition* definition = getProxiedObject<RDFieldDefinition>(field);
        if (const auto size = definition ? DefaultObjectSizes::measureField(report, *definition) : std::nullopt) {
            if (size->width != 0)
                *width = size->width;
            if (size->height != 0)
                *height = size->height;
        }
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getTextObjectDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        storeSize(DefaultObjectSizes::measureTextObject(report), width, height);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getSpecialVarDefaultSize(ZTSpecialVarType type, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        RDFieldManager* fields = report.getFieldManager();
        if (!fields)
            return E_POINTER;
        RDSpecialVarFieldDefinition* special = nullptr;
        if (const Status status = fields->getSpecialVarField(static_cast<SpecialVarType>(type), special);
            failed(status))
            return fromStatus(status);
        const ComPtr<IFieldDefinition> definition = special->getProxyInterface<IFieldDefinition>();
        if (!definition)
            return E_NOINTERFACE;
        return getFieldDefaultSize(definition.get(), width, height);
    });
}

STDMETHODIMP DesignerReport::getUnboundFieldDefaultSize(ZTFieldValueType type, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        const UnboundFieldType* sample = findUnboundFieldType(type);
        if (!sample)
            return S_OK;
        if (const auto size = DefaultObjectSizes::measureUnbound(report, sample->type, sample->sampleLength))
            storeSize(*size, width, height);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getCrossTabDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        storeSize(DefaultObjectSizes::crossTab, width, height);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getSubreportDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        storeSize(DefaultObjectSizes::subreport, width, height);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height || !cancel)
            return E_POINTER;
        *cancel = no;
        TwipsSize size;
        const Status status =
            choosePendingPicture(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), size);
        // Closed without a file: nothing becomes pending and the sizes stay as they are.
        if (status == Status::userCancelled) {
            *cancel = yes;
            return S_OK;
        }
        RETURN_IF_FAILED(fromStatus(status));
        storeSize(size, width, height);
        // The host's windows catch up with what the dialog covered.
        m_document.pumpMessages();
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height || !cancel)
            return E_POINTER;
        *cancel = no;
        TwipsSize size;
        const Status status = choosePendingObject(m_document, size);
        // Cancelled, or the chosen object could not be made: nothing becomes pending and the sizes stay as they are.
        if (status == Status::userCancelled) {
            *cancel = yes;
            return S_OK;
        }
        RETURN_IF_FAILED(fromStatus(status));
        storeSize(size, width, height);
        m_document.pumpMessages();
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::cancelInsertOleObject()
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        report.setPendingOleItem(nullptr);
        return S_OK;
    });
}

// Undo and redo

STDMETHODIMP DesignerReport::canUndo(VARIANT_BOOL* can, BSTR* name)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !name)
            return E_POINTER;
        *name = nullptr;
        const auto next = main().history().getUndoName();
        *can = flag(next.has_value());
        return next ? copyStringToBstr(name, *next) : S_OK;
    });
}

STDMETHODIMP DesignerReport::canRedo(VARIANT_BOOL* can, BSTR* name)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !name)
            return E_POINTER;
        *name = nullptr;
        const auto next = main().history().getRedoName();
        *can = flag(next.has_value());
        return next ? copyStringToBstr(name, *next) : S_OK;
    });
}

STDMETHODIMP DesignerReport::canUndoEx(VARIANT_BOOL* can, VARIANT* names)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !names)
            return E_POINTER;
        *can = no;
        const std::vector<std::wstring> list = main().history().getUndoNames();
        if (list.empty())
            return S_OK;
        RETURN_IF_FAILED(returnTexts(list, names));
        *can = yes;
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::canRedoEx(VARIANT_BOOL* can, VARIANT* names)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!can || !names)
            return E_POINTER;
        *can = no;
        const std::vector<std::wstring> list = main().history().getRedoNames();
        if (list.empty())
            return S_OK;
        RETURN_IF_FAILED(returnTexts(list, names));
        *can = yes;
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::performUndo()
{
    return call([&](RDReportDefinition&) { return fromStatus(main().undo()); });
}

STDMETHODIMP DesignerReport::performRedo()
{
    return call([&](RDReportDefinition&) { return fromStatus(main().redo()); });
}

STDMETHODIMP DesignerReport::performUndoEx(LONG count)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        for (LONG done = 0; done < count; ++done)
            if (const HRESULT result = performUndo(); result != S_OK)
                return result;
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::performRedoEx(LONG count)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        for (LONG done = 0; done < count; ++done)
            if (const HRESULT result = performRedo(); result != S_OK)
                return result;
        return S_OK;
    });
}

// Moving and resizing a selection

STDMETHODIMP DesignerReport::startChangingReportObjects(ZTChangeObjectType type)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const std::int32_t kind = enumArgument(type);
        if (kind != ztMoveReportObject && kind != ztResizeReportObject)
            return E_OUTOFMEMORY; // as hosts have always been told
        // A batch still open is dropped with what it collected.
        m_openGroup = std::make_unique<RDObjectBatchCommand>(&m_document, static_cast<ObjectBatchKind>(kind));
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::endChangingReportObjects()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!m_openGroup)
            return S_OK;
        return runConfirmed(std::exchange(m_openGroup, nullptr));
    });
}

HRESULT DesignerReport::collect(std::unique_ptr<CSCommand> command)
{
    // A move outside a started change has no effect: the command goes unrun.
    if (m_openGroup)
        m_openGroup->add(std::move(command));
    return S_OK;
}

STDMETHODIMP DesignerReport::moveOneReportObject(IReportObject* object, ISection* section, LONG x, LONG y,
                                                 ISection* endSection, LONG endX, LONG endY)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        const RDSection* to = sectionOf(section);
        if (!target || !to)
            return E_INVALIDARG;
        const RDSection* end = sectionOf(endSection);
        const TwipsPoint endPoint = end ? TwipsPoint{endX, endY} : TwipsPoint{};
        // Within its own section the object keeps its size; into another it moves with its end.
        if (isTheSectionsOwn(*target, to))
            return collect(std::make_unique<RDResizeObjectCommand>(
                m_document, *target,
                ResizeRequest{.rect = {x, y, x + target->getWidth(), y + target->getHeight()},
                              .endSection = end,
                              .end = endPoint}));
        return collect(std::make_unique<RDMoveObjectCommand>(
            m_document, *target, MoveRequest{.section = to, .to = {x, y}, .endSection = end, .end = endPoint}));
    });
}

STDMETHODIMP DesignerReport::resizeOneReportObject(IReportObject* object, LONG left, LONG top, LONG right, LONG bottom,
                                                   ISection* section, ISection* endSection, LONG endX, LONG endY)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        if (!target)
            return E_INVALIDARG;
        const RDSection* to = sectionOf(section);
        const RDSection* end = sectionOf(endSection);
        const TwipsPoint endPoint = end ? TwipsPoint{endX, endY} : TwipsPoint{};
        // Only a line or box can end up in another section by a resize.
        if (target->isDrawing() && to && !isTheSectionsOwn(*target, to))
            return collect(std::make_unique<RDMoveObjectCommand>(
                m_document, *target,
                MoveRequest{.section = to, .to = {left, top}, .endSection = end, .end = endPoint}));
        return collect(std::make_unique<RDResizeObjectCommand>(
            m_document, *target,
            ResizeRequest{.rect = {left, top, right, bottom}, .endSection = end, .end = endPoint}));
    });
}

// Several objects at once

STDMETHODIMP DesignerReport::deleteReportObjects(VARIANT list)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        return runConfirmed(std::make_unique<RDClearObjectsCommand>(m_document, std::move(objects)));
    });
}

STDMETHODIMP DesignerReport::formatReportObjects(VARIANT list, UINT)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        // The sheet that classifySelection chooses is closed without a change; the views hear of it all the same.
        m_document.updateViews(objectsFormatted);
        m_document.setModified();
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::changeMultipleObjectFont(VARIANT list, IDispatch* font)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        if (!font)
            return E_POINTER;
        ComPtr<IFont> standardFont;
        RETURN_IF_FAILED(font->QueryInterface(IID_IFont, standardFont.putVoid()));
        const RDReportDefinition* main = m_document.getMainDocument().getReportDefinition();
        FontManager* fonts = main ? main->getFontManager() : nullptr;
        const LogicalFont* shared = fonts ? fonts->getFontForOleFont(*standardFont) : nullptr;
        if (!shared)
            return E_OUTOFMEMORY;
        // Each object keeps its own colour.
        return runConfirmed(
            std::make_unique<RDChangeFontGroupCommand>(m_document, std::move(objects), shared->getCharFormat()));
    });
}

STDMETHODIMP DesignerReport::changeMultipleObjectAlignment(VARIANT list, ZTAlignment alignment)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::vector<RDReportObject*> objects;
        RETURN_IF_FAILED(readObjectSelection(list, objects));
        if (alignment < ztDefaultAlign || alignment > ztJustified)
            return E_INVALIDARG;
        return runConfirmed(std::make_unique<RDAlignmentCommand>(m_document, std::move(objects),
                                                                 static_cast<HorizontalAlignment>(alignment)));
    });
}

HRESULT DesignerReport::runFontListCommand(const VARIANT& list, const FontListCommandMaker& make)
{
    std::vector<RDReportObject*> objects;
    RETURN_IF_FAILED(readObjectSelection(list, objects));
    // The command says that it can be undone no more than it can, so nobody is asked; it empties the history.
    return runConfirmed(make(std::move(objects)));
}

STDMETHODIMP DesignerReport::changeMultipleObjectFontName(VARIANT list, BSTR faceName)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        std::wstring face(bstrView(faceName));
        if (face.empty())
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            return std::make_unique<RDObjectListFontNameCommand>(m_document, std::move(objects), std::move(face));
        });
    });
}

STDMETHODIMP DesignerReport::changeMultipleObjectFontSize(VARIANT list, short points)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (points <= 0)
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            return std::make_unique<RDObjectListFontSizeCommand>(m_document, std::move(objects), points);
        });
    });
}

STDMETHODIMP DesignerReport::changeMultipleObjectFontStyle(VARIANT list, ZTChangeFontStyle style, VARIANT_BOOL on)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const std::int32_t given = enumArgument(style);
        if (given != ztFontStyleBold && given != ztFontStyleItalic && given != ztFontStyleUnderline)
            return E_INVALIDARG;
        return runFontListCommand(list, [&](std::vector<RDReportObject*> objects) {
            return std::make_unique<RDObjectListFontStyleCommand>(m_document, std::move(objects),
                                                                  static_cast<FontStyleChange>(given), on != 0);
        });
    });
}

// Dialogs and experts. Each opens its dialog through the dialog registry: a cancelled dialog changes nothing and
// answers S_OK, and a dialog that no folder has installed is refused with its name.

STDMETHODIMP DesignerReport::formatSections(ISection* section)
{
    return call([&](RDReportDefinition&) {
        DesignerDialogRequest request(m_document, nullptr);
        request.section = sectionOf(section);
        return fromStatus(openDesignerDialog(DialogId::sectionExpert, request));
    });
}

STDMETHODIMP DesignerReport::insertGroup()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::insertGroup, 0); });
}

STDMETHODIMP DesignerReport::insertGrandTotal(IFieldObject*)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

STDMETHODIMP DesignerReport::insertSubtotal(IFieldObject*)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

STDMETHODIMP DesignerReport::insertSummary(IFieldObject* field)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::insertSummary, 0, field); });
}

STDMETHODIMP DesignerReport::editReportRecordSortOrder(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::recordSortExpert, window); });
}

STDMETHODIMP DesignerReport::editGroupSortOrder(UINT, IReportObject* object)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // A group in specified order keeps the order of its named groups, which the cross-tab's own sort dialog cannot
        // rank by totals: a cross-tab with one such group is sorted by the report's group sort expert.
        const auto* target = getProxiedObject<RDReportObject>(object);
        const RDCrossTabObject* crossTab = target ? target->asCrossTab() : nullptr;
        if (crossTab && !crossTab->crossTabDefinition().anyGroupUsesSpecifiedOrder()) {
            // The dialog works on a copy of the cross-tab's description, and marks the report and tells the views even
            // when cancelled.
            VCrossTabDescription copy;
            if (const Status status = crossTab->crossTabDefinition().fillViewDescription(copy); failed(status))
                return fromStatus(status);
            m_document.setModified();
            m_document.updateViews(ViewHint::sorting);
        }
        // The report's group sort expert does so only on a change.
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::reportExpert(UINT, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!cancelled)
            return E_POINTER;
        if (m_environment.get() == ztVS7) {
            // That environment keeps the report in a storage of its own, which goes when the report lets it go.
            ComPtr<IStorage> scratch;
            RETURN_IF_FAILED(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0, scratch.put()));
            RETURN_IF_FAILED(fromStatus(m_document.moveToStorage(*scratch)));
        }
        *cancelled = no;
        RETURN_IF_FAILED(takeHostsDesignContext(data, designers));
        report.ensureDefaultAreas();
        // The gallery is closed without a choice.
        *cancelled = yes;
        return m_addTypeInfoMembers ? m_addTypeInfoMembers() : S_OK;
    });
}

HRESULT DesignerReport::takeHostsDataObject(IDispatch* data)
{
    if (!data)
        return S_OK;
    // That environment hands over its project, which its database drivers may need.
    if (m_environment.get() == ztVS7)
        RETURN_IF_FAILED(fromStatus(setEnvironmentProject(data)));
    HostDesignContext::current().setDataObject(data);
    return S_OK;
}

HRESULT DesignerReport::takeHostsDesignContext(IDispatch* data, const VARIANT& designers)
{
    if (data)
        return takeHostsDataObject(data);
    // A host that left the list out lets the designers that listen to the report fill it in.
    const VARIANT& given = dereference(designers);
    const bool leftOut = given.vt == VT_EMPTY || given.vt == VT_NULL;
    AutomationSinks& sinks = m_document.automationSinks();
    Variant list(given);
    const LONG answer = leftOut ? sinks.askDesigners(AutomationSinks::fillDesigners, list) : 0;
    if (answer >= 0)
        HostDesignContext::current().setDesigners(list);
    if (leftOut) {
        Variant fresh(given);
        (void)sinks.askDesigners(AutomationSinks::designersSettled, fresh);
    }
    return S_OK;
}

STDMETHODIMP DesignerReport::reenterReportExpert(UINT window, IDispatch* components, VARIANT)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        RETURN_IF_FAILED(takeHostsDataObject(components));
        const Status status = m_document.history().doCommandConfirmed(
            std::make_unique<RDReportExpertCommand>(m_document, static_cast<std::uint32_t>(window), components));
        // A report the wizard did not make, or a user who declines, leaves the report as it was.
        if (status == Status::userCancelled)
            return S_OK;
        if (failed(status))
            return fromStatus(status);
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::DeleteGroup(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupExpert, window); });
}

STDMETHODIMP DesignerReport::changeGroupExpert(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupExpert, window); });
}

STDMETHODIMP DesignerReport::insertChart(UINT window, ICrossTabObject* crossTab)
{
    return call([&](RDReportDefinition&) {
        return fromStatus(insertChartByExpert(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)),
                                              getProxiedObject<RDCrossTabObject>(crossTab)));
    });
}

STDMETHODIMP DesignerReport::insertRunningTotal(IFieldObject* field)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::runningTotalExpert, 0, field); });
}

STDMETHODIMP DesignerReport::newRunningTotalField(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::runningTotalExpert, window); });
}

STDMETHODIMP DesignerReport::setPrintDate()
{
    return call([&](RDReportDefinition&) {
        return m_document.isSubdocument() ? E_NOTIMPL : openDialog(DialogId::printDateAndTime, 0);
    });
}

STDMETHODIMP DesignerReport::changeSummaryInfo(UINT window)
{
    return call([&](RDReportDefinition&) {
        return m_document.isSubdocument() ? E_NOTIMPL : openDialog(DialogId::documentProperties, window);
    });
}

STDMETHODIMP DesignerReport::setDatabaseLocation(UINT, IDispatch* data)
{
    // The dialog, which reads the host's data object, ends with "User cancelled.", which counts as success.
    return call([&](RDReportDefinition&) { return takeHostsDataObject(data); });
}

STDMETHODIMP DesignerReport::LogOnServer()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::dataExplorerLogon, 0); });
}

STDMETHODIMP DesignerReport::LogOffServer()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::dataExplorerLogon, 0); });
}

STDMETHODIMP DesignerReport::setAliasName(UINT)
{
    // Whatever button closes the sheet, the report counts as changed.
    return call([&](RDReportDefinition&) -> HRESULT {
        m_document.updateViews(ViewHint::tableRenamed);
        m_document.setModified();
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::doDatabaseVisualLink(UINT)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Links may have changed outside the history: nothing before them may be undone.
        const HRESULT result = fromStatus(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document)));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return result;
    });
}

STDMETHODIMP DesignerReport::addDatabase(UINT, IDispatch* data)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        RETURN_IF_FAILED(takeHostsDataObject(data));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        // The expert closes without adding a table; a report that already reads several sources is warned of them.
        warnOfSeveralSources(report.getDatabaseDefinition());
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::verifyDatabase(UINT, IDispatch*)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (const Status status = report.verifyDatabase(VerifyOptions{}); failed(status))
            return fromStatus(status);
        RETURN_IF_FAILED(fromStatus(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document))));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::changeReportOptions(UINT)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        m_document.updateViews(ViewHint::reportChanged);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::fileOptions(UINT window)
{
    // The one member whose cancelled dialog answers S_FALSE. Its host tells a cancel by that answer alone, so until
    // the Options sheet is installed the host hears that it was cancelled.
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!dialogRegistry().has(DialogId::fileOptions))
            return S_FALSE;
        DesignerDialogRequest request(m_document, ownerWindow(window));
        const Status status = dialogRegistry().run(DialogId::fileOptions, request);
        return status == Status::userCancelled ? S_FALSE : fromStatus(status);
    });
}

STDMETHODIMP DesignerReport::editRecordSelectionFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::recordSelectionFormula, window); });
}

STDMETHODIMP DesignerReport::editGroupSelectionFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::groupSelectionFormula, window); });
}

STDMETHODIMP DesignerReport::newFormula(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::newFormulaName, window); });
}

STDMETHODIMP DesignerReport::newSQLExpressionField(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::newSqlExpressionName, window); });
}

STDMETHODIMP DesignerReport::newParameterField(UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        ParameterFieldPrompt prompt(m_document, nullptr);
        prompt.owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        const Status status = promptUser(prompt);
        if (status == Status::userCancelled)
            return S_OK;
        if (status != Status::ok)
            return fromStatus(status);
        return runConfirmed(std::move(prompt.command));
    });
}

STDMETHODIMP DesignerReport::changePageSetup(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::pageSetup, window); });
}

STDMETHODIMP DesignerReport::showSQLQuery(UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        return fromStatus(showQueryOfReport(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window))));
    });
}

STDMETHODIMP DesignerReport::deleteGroupByGroupSection(ISection* section)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        const RDSection* own = sectionOf(section);
        if (!own)
            return E_INVALIDARG;
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(own->getAreaPair());
        if (!group)
            return E_INVALIDARG;
        return runConfirmed(std::make_unique<RDDeleteGroupAreaCommand>(m_document, *group));
    });
}

STDMETHODIMP DesignerReport::selectExpert(UINT window, IFieldObject* field)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::selectExpert, window, field); });
}

STDMETHODIMP DesignerReport::PrinterSetup(UINT window)
{
    LONG cancelled = 0;
    return PrinterSetupEx(window, &cancelled);
}

STDMETHODIMP DesignerReport::PrinterSetupEx(UINT window, LONG* cancelled)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!cancelled)
            return E_POINTER;
        RDReportDefinition* mainReport = main().getReportDefinition();
        if (!mainReport)
            return E_POINTER;
        // A cancelled or failed dialog leaves the printer, and is no error.
        const Status status = runReportPrinterSetup(reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), *mainReport);
        *cancelled = status == Status::userCancelled ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::styleExpert(UINT window)
{
    // The expert changes the report outside the history, so it asks first whether the history may go.
    return call([&](RDReportDefinition&) {
        return runConfirmed(std::make_unique<RDHistoryBarrierCommand>(m_document, window));
    });
}

STDMETHODIMP DesignerReport::setReportAlerts(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::reportAlerts, window); });
}

STDMETHODIMP DesignerReport::SetCssClass(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::cssClass, window); });
}

STDMETHODIMP DesignerReport::formulaWorkshop(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::formulaWorkshop, window); });
}

STDMETHODIMP DesignerReport::changeReportHierarchicalOptions(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::hierarchicalGroupOptions, window); });
}

STDMETHODIMP DesignerReport::findTextInDesigner(IReportObject* start, UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The dialog searches and selects by itself, until the user closes it.
        FindTextPrompt prompt(m_document, getProxiedObject<RDReportObject>(start));
        prompt.owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        const Status status = promptUser(prompt);
        return status == Status::ok || status == Status::userCancelled ? S_OK : fromStatus(status);
    });
}

STDMETHODIMP DesignerReport::SaveAs()
{
    // A cancelled dialog is an error here, unlike in the members that open the other dialogs.
    return call(
        [&](RDReportDefinition&) { return fromStatus(saveReportAsChosenFile(m_document, m_environment.get())); });
}

// Find

STDMETHODIMP DesignerReport::canFindTextInDesigner(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] {
            const auto& sections = report.sectionOrder();
            const bool anyObject = std::any_of(sections.begin(), sections.end(),
                                               [](const RDSection* section) { return section->getObjectCount() > 0; });
            return flag(zentyr::getReportViewOptions().showFields && anyObject, automationTrue);
        });
    });
}

STDMETHODIMP DesignerReport::findTextInDesignerInVS(IReportObject* start, IReportObject* current,
                                                    VARIANT_BOOL skipEndOfDocument, BSTR text, LONG options,
                                                    LONG* results)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!results)
            return E_POINTER;
        RDReportObject* startObject = getProxiedObject<RDReportObject>(start);
        RDReportObject* currentObject = getProxiedObject<RDReportObject>(current);
        RDTextSearch search(m_document, currentObject);
        *results =
            static_cast<LONG>(search.findNextWithOptions(startObject, currentObject, skipEndOfDocument != VARIANT_FALSE,
                                                         bstrView(text), static_cast<std::uint32_t>(options)));
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::MarkAll(BSTR text, LONG options, LONG* results)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!results)
            return E_POINTER;
        RDTextSearch search(m_document, nullptr);
        // The host hears how many objects are marked, not only whether any is.
        std::size_t marked = 0;
        static_cast<void>(search.markAll(bstrView(text), static_cast<std::uint32_t>(options), &marked));
        *results = static_cast<LONG>(marked);
        return S_OK;
    });
}

// Storage and saving

STDMETHODIMP DesignerReport::getStorage(UINT_PTR* storage)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!storage)
            return E_POINTER;
        *storage = 0;
        if (IStorage* own = m_document.getRootStorage()) {
            own->AddRef();
            *storage = reinterpret_cast<UINT_PTR>(own);
        }
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::Save(IUnknown* given)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!given)
            return E_POINTER;
        ComPtr<IStorage> storage;
        RETURN_IF_FAILED(given->QueryInterface(IID_IStorage, storage.putVoid()));
        RETURN_IF_FAILED(fromStatus(m_document.moveToStorage(*storage)));
        m_document.setModified(false);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::doSaveCopyAs(IUnknown* given)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!given)
            return E_POINTER;
        ComPtr<IStorage> storage;
        RETURN_IF_FAILED(given->QueryInterface(IID_IStorage, storage.putVoid()));
        // A copy through the report's own persistence, so that the report keeps its storage and its state.
        ComPtr<IPersistStorage> persist;
        RETURN_IF_FAILED(outer().QueryInterface(IID_IPersistStorage, persist.putVoid()));
        return persist->Save(storage.get(), FALSE);
    });
}

STDMETHODIMP DesignerReport::handsOffStorage()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        ComPtr<IPersistStorage> persist;
        RETURN_IF_FAILED(outer().QueryInterface(IID_IPersistStorage, persist.putVoid()));
        return persist->HandsOffStorage();
    });
}

STDMETHODIMP DesignerReport::doFullSave()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // A cancel of the check before saving does not stop the save. A save into a storage that has been through
        // the check since the last change does not ask again.
        if (!m_document.isSubdocument() && !m_document.getFullSaveFlag())
            (void)m_document.checkSavedDataBeforeSave();
        if (IStorage* own = m_document.getRootStorage())
            if (const Status status = m_document.saveInStorage(*own, true); failed(status))
                m_document.reportEvent(status);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::IsFileVersionCompatible(VARIANT_BOOL* compatible)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!compatible)
            return E_POINTER;
        const FileVersion version = m_document.getFileVersion();
        *compatible = flag(version.major == currentFileVersion.major && version.minor == currentFileVersion.minor,
                           automationTrue);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getReportInfoStream(IUnknown** stream)
{
    static constexpr wchar_t reportInfoStream[] = L"ReportInfo";
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        IStorage* own = m_document.getRootStorage();
        if (!own)
            return fromStatus(statusFromHResult(STG_E_FILENOTFOUND));
        ComPtr<IStream> opened;
        const HRESULT result =
            own->OpenStream(reportInfoStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, opened.put());
        if (FAILED(result))
            return fromStatus(statusFromHResult(result));
        *stream = opened.detach();
        return S_OK;
    });
}

// Environment and options

STDMETHODIMP DesignerReport::setWorkingEnvironment(ZTWorkingEnvironment environment)
{
    return automationCall(__uuidof(IDReport), [&]() -> HRESULT {
        m_environment.set(environment);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid,
                                                  VARIANT_BOOL* snapToGrid, LONG* gridSize, VARIANT_BOOL* showFieldView,
                                                  VARIANT_BOOL* showHiddenSection, VARIANT_BOOL* fieldsAlphabetically,
                                                  VARIANT_BOOL* tablesAlphabetically)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!showRuler || !showGrid || !snapToGrid || !gridSize || !showFieldView || !showHiddenSection ||
            !fieldsAlphabetically || !tablesAlphabetically)
            return E_POINTER;
        const ReportViewOptions& view = zentyr::getReportViewOptions();
        const DatabaseOptions& database = getDatabaseOptions();
        *showRuler = flag(view.showRulerInEditWindow);
        *showGrid = flag(view.gridVisibleInEditWindow);
        *snapToGrid = flag(view.snapToGrid);
        *gridSize = view.gridSize;
        *showFieldView = flag(view.showFieldView);
        *showHiddenSection = flag(view.showHiddenSectionInEditWindow);
        *fieldsAlphabetically = flag(database.sortFieldNames);
        *tablesAlphabetically = flag(database.sortTableNames);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                                     VARIANT_BOOL* promptToAddViewer)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!addViewer || !setViewerStartPage || !promptToAddViewer)
            return E_POINTER;
        const ReportViewOptions& view = zentyr::getReportViewOptions();
        *addViewer = flag(view.addViewer);
        *setViewerStartPage = flag(view.setViewerStartupPage);
        *promptToAddViewer = flag(view.promptToAddViewer);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::setDesignerStartOptions(VARIANT_BOOL promptToAddViewer)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        zentyr::getReportViewOptions().promptToAddViewer = promptToAddViewer != 0;
        return S_OK;
    });
}

// Fonts

STDMETHODIMP DesignerReport::EnumFontFamilies(VARIANT* faces)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!faces)
            return E_POINTER;
        Printer* printer =
            main().getReportDefinition() ? main().getReportDefinition()->getPrinter() : report.getPrinter();
        if (!printer || !printer->isValid())
            return S_OK;
        const std::vector<std::wstring> list = listFontFaces(printer->getDC().outputDc());
        return list.empty() ? S_OK : returnTexts(list, faces);
    });
}

STDMETHODIMP DesignerReport::EnumFontSizes(BSTR face, VARIANT* sizes)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!sizes)
            return E_POINTER;
        Printer* printer =
            main().getReportDefinition() ? main().getReportDefinition()->getPrinter() : report.getPrinter();
        if (!printer || !printer->isValid())
            return S_OK;
        const std::vector<std::wstring> list = listFontSizes(printer->getDC().outputDc(), std::wstring(bstrView(face)));
        return list.empty() ? S_OK : returnTexts(list, sizes);
    });
}

// Queries

STDMETHODIMP DesignerReport::canEnableLogOffServer(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition&) {
        return answerGetter(can, [] { return flag(DBDatabaseDefinition::canEnableLogOffServer()); });
    });
}

STDMETHODIMP DesignerReport::canDoDatabaseVisualLink(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] { return flag(report.getTableCount() > 1, automationTrue); });
    });
}

STDMETHODIMP DesignerReport::canDoDatabaseSetAliasName(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] { return flag(report.getTableCount() >= 1, automationTrue); });
    });
}

STDMETHODIMP DesignerReport::canShowSQLQuery(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] {
            return flag(anyTable(report, [](const QEObjectRef& table) { return table.canShowSqlQuery(); }));
        });
    });
}

STDMETHODIMP DesignerReport::needSQLExpressions(VARIANT_BOOL* need)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(need, [&] {
            return flag(anyTable(
                report, [](const QEObjectRef& table) { return table.getPropertyBag().expressionsSupported(); }));
        });
    });
}

STDMETHODIMP DesignerReport::canStoreProcParam(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition&) { return answerGetter(can, [] { return no; }); });
}

STDMETHODIMP DesignerReport::storeProcParam(UINT)
{
    return call([](RDReportDefinition&) { return S_OK; });
}

STDMETHODIMP DesignerReport::getNSummaryFieldsInGroup(LONG* count)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!count)
            return E_POINTER;
        const RDFieldManager* fields = report.getFieldManager();
        if (!fields)
            return E_POINTER;
        // The summaries of groups that something uses; those of the report, of cross-tabs and of grids do not count.
        const auto& summaries = fields->fieldsOfKind(FieldKind::summary);
        *count = static_cast<LONG>(std::count_if(summaries.begin(), summaries.end(), [](const RDFieldDefinition* f) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(f);
            const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
            return f->isUsed() && pair && pair->getKind() == AreaPairKind::group;
        }));
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::enableInsertSummary(VARIANT_BOOL* enable)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!enable)
            return E_POINTER;
        const RDFieldManager* fields = report.getFieldManager();
        bool anyUsed = false;
        for (std::size_t kind = 0; fields && kind < fieldKindCount && !anyUsed; ++kind) {
            const auto& list = fields->fieldsOfKind(static_cast<FieldKind>(kind));
            anyUsed = std::any_of(list.begin(), list.end(), [](const RDFieldDefinition* f) { return f->isUsed(); });
        }
        *enable = flag(anyUsed);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::isOLAPReport(VARIANT_BOOL* is)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!is)
            return E_POINTER;
        *is = flag(report.hasOlapGrids());
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::ConvertDatabaseDriver()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        (void)setDatabaseLocation(0, nullptr);
        return S_OK;
    });
}

STDMETHODIMP DesignerReport::addDataEnvironment(IDispatch* data, BSTR text)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        RETURN_IF_FAILED(addDataEnvironmentCommand(report.getDatabaseDefinition(), data, bstrView(text)));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

} // namespace zentyr
