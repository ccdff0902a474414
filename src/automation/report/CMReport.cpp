/*
 * Gives a report document its automation object, through which a host reads the structure,
 * receives events and saves. attachTo makes that object once, hands it to the document and
 * registers it as an observer, so the document's notices arrive here and go out to the host's
 * sinks. Sections and report objects are also offered as members by name: GetIDsOfNames gives them
 * ids and Invoke finds them again by id. Access follows the document's state: members need a
 * definition, and saving also needs that no job runs.
 */
#include "automation/report/CMReport.h"

#include "automation/AutomationMessages.h"
#include "automation/viewer/ReportViewerInterfaces.h"
#include "support/com/EnumArgument.h"
#include "automation/collections/CMAreas.h"
#include "automation/collections/CMSections.h"
#include "automation/fields/FieldValues.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/module/CDesignRunTimeApp.h"
#include "automation/report/CMPrintingStatus.h"
#include "automation/report/ReportStoragePersistence.h"
#include "designer/interfaces/DesignerReport.h"
#include "designer/interfaces/ReportClassInfo.h"
#include "database/location/FieldMappingEvent.h"
#include "database/DBDatabaseDefinition.h"
#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "document/ReportFiles.h"
#include "framework/Bstr.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "records/window/DSRecordWindow.h"
#include "support/ApplicationName.h"
#include "support/com/ComErrors.h"
#include "support/files/CSFile.h"
#include "support/strings/PathText.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"

#include <functional>

namespace zentyr {
namespace {

/// The dispatch ids of IReportEvent.
namespace ReportEvent {
constexpr DISPID noData = 0x1;
constexpr DISPID beforeFormatPage = 0x2;
constexpr DISPID afterFormatPage = 0x3;
constexpr DISPID fieldMapping = 0x1e4;
} // namespace ReportEvent

/// The ids under which the report offers its sections and objects by name. They lie above all of IReport's own.
constexpr std::int32_t firstObjectMemberId = 0x10000;

using NamedVisitor = std::function<bool(CSNamedObjectWithProxy& object)>;

/// The sections of the definition from the top, each followed by its objects, until the visitor says stop.
bool visitNamedObjects(const RDReportDefinition& definition, const NamedVisitor& visit)
{
    // A section comes before its own objects, so when two names compare equal the search settles
    // on the higher one. The result is true when the visitor stopped the walk, which callers use
    // to skip the subreports.
    for (RDSection* section : definition.sectionOrder()) {
        if (visit(*section))
            return true;
        for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
            if (visit(*object))
                return true;
        }
    }
    return false;
}

/// The subreports' definitions, each with the name that prefixes its objects' names.
void visitSubreports(const RDReportDefinition& definition,
                     const std::function<bool(std::wstring_view prefix, const RDReportDefinition&)>& visit)
{
    // Goes one level down only: a subreport placed inside another subreport is not visited. One
    // whose document or definition is not there is passed over.
    for (SubreportRole* subreport : definition.subreportObjects()) {
        const RDReportDocument* document = subreport->getSubreportDocument();
        const RDReportDefinition* inner = document ? document->getReportDefinition() : nullptr;
        if (inner && visit(subreport->asReportObject().getName(), *inner))
            return;
    }
}

// The comparison reports equality as CSTR_EQUAL, which is 2 and not 0, so the result must not be
// tested as that of wcscmp would be. Names that differ only in case are equal.
bool namesEqual(std::wstring_view a, std::wstring_view b)
{
    return compareStringsEx(NORM_IGNORECASE, a, b) == CSTR_EQUAL;
}

/// Gives an object that has no member id yet the first that no object of the report has.
DISPID memberIdOf(CSNamedObjectWithProxy& object, const RDReportDefinition& definition)
{
    // An id once given is kept, so a host that has stored it from an earlier GetIDsOfNames can go
    // on using it.
    if (object.getNameNumber() >= firstObjectMemberId)
        return object.getNameNumber();
    // Starts one below the range, so the first object ever asked for gets 0x10000. If the highest
    // id in use is 0x10002, the next object gets 0x10003.
    std::int32_t highest = firstObjectMemberId - 1;
    const NamedVisitor note = [&](CSNamedObjectWithProxy& each) {
        highest = std::max(highest, each.getNameNumber());
        return false;
    };
    visitNamedObjects(definition, note);
    // The subreports' objects count as well, because Invoke looks through both by id alone; an id
    // given twice would lead to whichever object comes first.
    visitSubreports(definition, [&](std::wstring_view, const RDReportDefinition& inner) {
        visitNamedObjects(inner, note);
        return false;
    });
    object.setNameNumber(highest + 1);
    return object.getNameNumber();
}

/// Fills a host's exception record from an automation error that has been raised.
HRESULT asDispatchException(HRESULT result, EXCEPINFO* exception)
{
    // Without a record to fill, the host gets the plain error code instead of DISP_E_EXCEPTION,
    // which would point it to details that are not there.
    if (!exception)
        return result;
    *exception = EXCEPINFO{};
    exception->scode = result;
    // With no error information raised, the record carries only the code, and the text fields stay
    // null from the reset above.
    if (const std::optional<ErrorInfo> error = takeErrorInfo()) {
        static_cast<void>(returnBstr(error->description, &exception->bstrDescription));
        static_cast<void>(returnBstr(error->source, &exception->bstrSource));
    }
    return DISP_E_EXCEPTION;
}

} // namespace

// Can be called repeatedly: an object that is already attached is returned, so the observer is
// registered once. The document owns the object, hence the reference is taken before the move,
// which leaves report empty.
CMReport& CMReport::attachTo(RDReportDocument& document)
{
    if (CMReport* existing = of(document))
        return *existing;
    auto report = std::make_unique<CMReport>(document);
    CMReport& attached = *report;
    document.setAutomationObject(std::move(report));
    document.addObserver(attached);
    return attached;
}

// Gives null when the document has no automation object or has one of another class, so callers
// must test the result.
CMReport* CMReport::of(const RDReportDocument& document)
{
    return dynamic_cast<CMReport*>(document.getAutomationObject());
}

// The helper objects get this object while it is still being built, and one callback uses
// m_classInfo. The lambdas only store what they need; running that callback before construction is
// over could meet an m_classInfo not yet made.
CMReport::CMReport(RDReportDocument& document)
    : m_document(document),
      m_viewer(std::make_unique<ReportViewerInterfaces>(*this)),
      m_designer(std::make_unique<DesignerReport>(static_cast<IReport&>(*this), document,
                                                  WorkingEnvironmentAccess{[] { return theApp().workingEnvironment(); },
                                                                           [](ZTWorkingEnvironment environment) {
                                                                               theApp().setWorkingEnvironment(
                                                                                   environment);
                                                                           }},
                                                  [this] { return m_classInfo->library().addAllMembers(); })),
      m_classInfo(std::make_unique<ReportClassInfo>(static_cast<IReport&>(*this), document,
                                                    [&document](CSNamedObjectWithProxy& object) {
                                                        // The main document's definition is used even when
                                                        // this report is a subreport, so a new id is
                                                        // compared with those of the main report and its
                                                        // subreports.
                                                        return memberIdOf(
                                                            object, *document.getMainDocument().getReportDefinition());
                                                    })),
      m_storage(std::make_unique<ReportStoragePersistence>(*this))
{}

// The first part that knows the interface answers, so the order decides whenever two of them offer
// the same one. The viewer part comes last and its answer, null included, is final.
IUnknown* CMReport::findInterface(REFIID interfaceId)
{
    if (IUnknown* found = Dual::findInterface(interfaceId))
        return found;
    if (IUnknown* found = m_designer->findInterface(interfaceId))
        return found;
    if (IUnknown* found = m_classInfo->findInterface(interfaceId))
        return found;
    if (IUnknown* found = m_storage->findInterface(interfaceId))
        return found;
    return m_viewer->findInterface(interfaceId);
}

// Both lists hold this object without owning it, so it has to leave them before it goes; otherwise
// the next notice would reach a destroyed object.
CMReport::~CMReport()
{
    m_document.removeObserver(*this);
    if (m_application)
        m_application->removeReport(*this);
}

ObjectDocument* CMReport::getDocument() const
{
    return &m_document;
}

// The old application lets go before the new one takes over, so the report is never listed with
// two. Setting the same application again removes and adds it once more.
void CMReport::setApplication(CMApplication& application)
{
    if (m_application)
        m_application->removeReport(*this);
    m_application = &application;
    application.addReport(*this);
}

void CMReport::onSettingsChanged(bool localeChanged, bool systemChanged)
{
    if (localeChanged)
        m_document.onLocaleChanged();
    if (systemChanged)
        m_document.onSystemSettingsChanged();
}

HRESULT CMReport::hasRunningJob(bool& running)
{
    running = m_document.isBusy();
    return S_OK;
}

// Without a definition no sink is called. The sinks share one argument array, so a value returned
// by reference is the one written last. The results of Invoke are dropped, and a sink that fails
// does not keep the next from being told.
void CMReport::fireEvent(DISPID member, std::span<VARIANT> arguments)
{
    if (!definition())
        return;
    // A sink may release the host's last reference.
    const ComPtr<CMReport> self(this);
    for (const ComPtr<IUnknown>& sink : m_events.sinks()) {
        DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        static_cast<void>(static_cast<IDispatch*>(sink.get())
                              ->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                                       nullptr, nullptr));
    }
}

// The host answers through a pointer to the local cancel, which lives until fireEvent returns.
// Anything other than zero counts as a wish to cancel; with no sink it stays false.
bool CMReport::fireNoData()
{
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT argument{};
    argument.vt = VT_BYREF | VT_BOOL;
    argument.pboolVal = &cancel;
    fireEvent(ReportEvent::noData, {&argument, 1});
    return cancel != VARIANT_FALSE;
}

void CMReport::fireBeforeFormatPage(LONG pageNumber)
{
    Variant argument(pageNumber);
    fireEvent(ReportEvent::beforeFormatPage, {static_cast<VARIANT*>(&argument), 1});
}

void CMReport::fireAfterFormatPage(LONG pageNumber)
{
    Variant argument(pageNumber);
    fireEvent(ReportEvent::afterFormatPage, {static_cast<VARIANT*>(&argument), 1});
}

// IDispatch takes its arguments last first: element 0 is the final parameter, useDefault, and
// element 2 the first, the report's fields. The database fields are copied as a bare structure, so
// the array owns nothing and must not be cleared. The report's fields go by reference, which lets
// a handler replace the whole array.
bool CMReport::fireFieldMapping(VARIANT& reportFields, const VARIANT& databaseFields)
{
    VARIANT_BOOL useDefault = VARIANT_FALSE;
    VARIANT arguments[3]{};
    arguments[0].vt = VT_BYREF | VT_BOOL;
    arguments[0].pboolVal = &useDefault;
    arguments[1] = databaseFields;
    arguments[2].vt = VT_BYREF | VT_VARIANT;
    arguments[2].pvarVal = &reportFields;
    fireEvent(ReportEvent::fieldMapping, arguments);
    return useDefault != VARIANT_FALSE;
}

void CMReport::onNoData(bool& cancel)
{
    cancel = fireNoData();
}

void CMReport::onBeforeFormatPage(std::uint32_t pageNumber)
{
    fireBeforeFormatPage(static_cast<LONG>(pageNumber));
}

void CMReport::onAfterFormatPage(std::uint32_t pageNumber)
{
    fireAfterFormatPage(static_cast<LONG>(pageNumber));
}

bool CMReport::onFormatSection(RDSection& section, DSRecordWindow& window)
{
    // A section that no host has asked for has nobody to tell.
    auto* proxy = dynamic_cast<RDSectionProxy*>(section.existingProxy());
    // A section without a report document is left alone altogether: it is not locked either,
    // unlike one that has an automation object but no handlers.
    auto* document = dynamic_cast<RDReportDocument*>(section.getDocument());
    if (!proxy || !document)
        return false;
    // Without a handler the section is only locked for the run, as the event would leave it: nothing is made for a
    // record of a section that nobody listens to.
    if (!proxy->hasFormatHandlers()) {
        section.formatWithoutHandlers();
        return false;
    }
    // Held for the length of the event, since a handler may give up the last reference to the
    // section's object.
    const ComPtr<ISection> kept(static_cast<ISection*>(proxy));
    ComPtr<CMFormattingInfo> information;
    try {
        information = makeComObject<CMFormattingInfo>(*document);
    } catch (const std::bad_alloc&) {
        // Without it the handlers cannot be told; the section is locked for the run all the same.
        section.beginFormatting();
        section.enterRunMode();
        return false;
    }
    // An event raised inside a handler's call gives the outer one its record again afterwards.
    const RefPtr<DSRecordWindow> outer(document->getEventSink());
    document->setEventSink(&window);
    const bool told = proxy->fireFormatEvent(static_cast<IFormattingInfo*>(information.get()));
    document->setEventSink(outer.get());
    return told;
}

// The tests must stay in step with onFormatSection. That one returns false both when nothing is to
// be done and when the section is only locked; here the two cases are told apart, and nothing is
// changed by asking.
FormatSectionAnswer CMReport::answerForFormatSection(const RDSection& section) const
{
    // As onFormatSection decides: the section's automation object and its handlers come and go with the revision.
    const auto* proxy = dynamic_cast<const RDSectionProxy*>(section.existingProxy());
    if (!proxy || !dynamic_cast<const RDReportDocument*>(section.getDocument()))
        return FormatSectionAnswer::nothing;
    return proxy->hasFormatHandlers() ? FormatSectionAnswer::ask : FormatSectionAnswer::lockOnly;
}

bool CMReport::onFieldMapping(FieldMappingEvent& event)
{
    // Without a host to ask, the fields are matched as if nobody had been.
    if (!definition() || m_events.sinks().empty())
        return false;
    const auto describe = [&](const std::vector<MapFieldsPrompt::Field>& fields, const std::wstring& table,
                              const std::vector<std::ptrdiff_t>* mapping) {
        // If the array cannot be made, an empty variant goes out instead and the event is still
        // fired.
        SAFEARRAY* elements = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(fields.size()));
        if (!elements)
            return Variant();
        for (LONG index = 0; index < static_cast<LONG>(fields.size()); ++index) {
            // Database fields come without a mapping, so each of their elements carries -1.
            const std::ptrdiff_t mappedTo = mapping ? (*mapping)[static_cast<std::size_t>(index)] : -1;
            const auto data = makeComObject<CMFieldMappingData>(
                m_document, toAutomationValueType(fields[static_cast<std::size_t>(index)].type), table,
                fields[static_cast<std::size_t>(index)].name, static_cast<std::int16_t>(mappedTo));
            // SafeArrayPutElement stores a copy with its own reference, so the one held by element
            // can be released at the end of each turn.
            Variant element(static_cast<IDispatch*>(static_cast<IFieldMappingData*>(data.get())));
            SafeArrayPutElement(elements, &index, &element);
        }
        return Variant::adoptArray(elements, VT_VARIANT);
    };
    Variant reportFields = describe(event.reportFields, event.reportTableName, &event.mappingToFieldIndex);
    const Variant databaseFields = describe(event.databaseFields, event.databaseTableName, nullptr);
    event.useDefault = fireFieldMapping(reportFields, databaseFields);
    // The host tells its choices through the elements of the report's array, which it may also have replaced.
    const VARIANT* answer = &reportFields;
    // One level of reference is followed, since a handler may leave the array behind a pointer to
    // another variant.
    if (answer->vt == (VT_BYREF | VT_VARIANT) && answer->pvarVal)
        answer = answer->pvarVal;
    if (answer->vt == (VT_ARRAY | VT_VARIANT) && answer->parray && SafeArrayGetDim(answer->parray) == 1) {
        LONG lower = 0;
        // An upper bound below the lower one means no elements, so if the bounds cannot be read
        // the loop does not run and the mapping stays as it was.
        LONG upper = -1;
        SafeArrayGetLBound(answer->parray, 1, &lower);
        SafeArrayGetUBound(answer->parray, 1, &upper);
        for (LONG index = lower; index <= upper; ++index) {
            // The host may return an array with another lower bound. With a lower bound of 1,
            // index 3 is position 2; positions beyond the report's fields end the loop.
            const auto position = static_cast<std::size_t>(index - lower);
            if (position >= event.mappingToFieldIndex.size())
                break;
            Variant element;
            // An element that cannot be read or holds no object is skipped, and its field keeps
            // the mapping it had before the event.
            if (FAILED(SafeArrayGetElement(answer->parray, &index, element.put())) || element.vt != VT_DISPATCH ||
                !element.pdispVal)
                continue;
            ComPtr<IFieldMappingData> data;
            short mappedTo = -1;
            if (SUCCEEDED(element.pdispVal->QueryInterface(IID_IFieldMappingData, data.putVoid())) &&
                SUCCEEDED(data->get_MappingToFieldIndex(&mappedTo)))
                event.mappingToFieldIndex[position] = mappedTo < 0 ? MapFieldsPrompt::unmapped : mappedTo;
        }
    }
    return true;
}

RDReportDefinition* CMReport::definition() const
{
    return m_document.getReportDefinition();
}

// The definition is handed out even when the answer is E_ACCESSDENIED, so a caller must go by the
// result and not by the pointer.
HRESULT CMReport::editableDefinition(RDReportDefinition*& report) const
{
    report = definition();
    if (!report)
        return E_POINTER;
    return m_document.isBusy() ? E_ACCESSDENIED : S_OK;
}

HRESULT CMReport::checkEditable() const
{
    RDReportDefinition* report = nullptr;
    return editableDefinition(report);
}

// Only a single name is looked up among the objects; a request that also names arguments goes
// straight to the base. Objects are searched before IReport's own members and so win over a member
// of the same name.
HRESULT CMReport::GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    const RDReportDefinition* report = definition();
    if (count == 1 && names && *names && ids && report) {
        const std::wstring_view name(*names);
        std::optional<DISPID> found;
        const auto match = [&](std::wstring_view prefix, const RDReportDefinition& owner) {
            // The returned lambda outlives this call, so prefix, a parameter held by value, is
            // copied into it. For prefix Sub1 and object Text2 the candidate is Sub1_Text2; the
            // main report's objects have no prefix.
            return [&, prefix](CSNamedObjectWithProxy& object) {
                const std::wstring candidate =
                    prefix.empty() ? object.getName() : std::wstring(prefix) + L'_' + object.getName();
                if (namesEqual(candidate, name))
                    found = memberIdOf(object, owner);
                return found.has_value();
            };
        };
        const AutomationLock lock;
        if (!visitNamedObjects(*report, match({}, *report))) {
            visitSubreports(*report, [&](std::wstring_view prefix, const RDReportDefinition& inner) {
                // The main report is passed as owner even for a subreport's object, so that its
                // new id is free throughout the report.
                return visitNamedObjects(inner, match(prefix, *report));
            });
        }
        if (found) {
            *ids = *found;
            return S_OK;
        }
    }
    return Dual::GetIDsOfNames(interfaceId, names, count, locale, ids);
}

// An id from 0x10000 up is taken for a named object, whatever the flags say, and any arguments are
// ignored. An id that no object has any longer falls through to the base, as do the smaller ones.
HRESULT CMReport::Invoke(DISPID member, REFIID interfaceId, LCID locale, WORD flags, DISPPARAMS* arguments,
                         VARIANT* result, EXCEPINFO* exception, UINT* badArgument)
{
    const RDReportDefinition* report = definition();
    if (!report)
        return asDispatchException(call([] { return AutomationText::loadReportFailed; }), exception);
    if (member >= firstObjectMemberId) {
        CSNamedObjectWithProxy* named = nullptr;
        const auto find = [&](CSNamedObjectWithProxy& object) {
            if (object.getNameNumber() == member)
                named = &object;
            return named != nullptr;
        };
        const AutomationLock lock;
        if (!visitNamedObjects(*report, find)) {
            visitSubreports(*report, [&](std::wstring_view, const RDReportDefinition& inner) {
                return visitNamedObjects(inner, find);
            });
        }
        if (named) {
            if (!result)
                return S_OK;
            VariantInit(result);
            // The variant's reference is detached into result, so the host owns it and has to
            // release it.
            ComPtr<IDispatch> dispatch = named->getProxyDispatch();
            if (!dispatch)
                return E_OUTOFMEMORY;
            *result = Variant(dispatch.get()).detach();
            return S_OK;
        }
    }
    return Dual::Invoke(member, interfaceId, locale, flags, arguments, result, exception, badArgument);
}

// Structure

HRESULT CMReport::get_Areas(IAreas** areas)
{
    return call(areas, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // A new collection object is made at each call, so two reads of Areas give a host
        // different objects over the same document.
        return returnValue(makeComObject<CMAreas>(m_document), areas);
    });
}

HRESULT CMReport::get_Sections(ISections** sections)
{
    return call(sections, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(makeComObject<CMSections>(m_document), sections);
    });
}

HRESULT CMReport::get_Database(IDatabase** database)
{
    return call(database, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        DBDatabaseDefinition* owned = definition()->getDatabaseDefinition();
        return owned ? owned->queryProxyInterface(__uuidof(IDatabase), reinterpret_cast<void**>(database)) : E_POINTER;
    });
}

HRESULT CMReport::get_Kind(ZTReportKind* kind)
{
    return call(kind, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // The host's numbering starts one higher than the stored one: a stored 0 is read as 1.
        return returnValue(static_cast<std::int32_t>(definition()->settings().reportKind) + 1, kind);
    });
}

HRESULT CMReport::get_Parent(IReport** parent)
{
    return call(parent, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // A main report has no parent. This is no error: S_OK is returned and no interface is
        // handed out.
        if (!m_document.isSubdocument())
            return S_OK;
        // Goes to the main document. If that has no automation object yet, none is made here and
        // the host gets E_POINTER.
        CMReport* main = of(m_document.getMainDocument());
        return main ? main->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(parent)) : E_POINTER;
    });
}

HRESULT CMReport::get_NumberOfGroup(long* count)
{
    return call(count, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(definition()->getGroupCount(), count);
    });
}

HRESULT CMReport::get_Application(IApplication** application)
{
    return call(application, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // The application is looked up on the main report, so a subreport gives the same one.
        // Where none has been set the call succeeds without an object.
        const CMReport* main = of(m_document.getMainDocument());
        return main && main->m_application ? returnValue(main->m_application, application) : S_OK;
    });
}

// Saving

HRESULT CMReport::Save(BSTR fileName)
{
    // A missing definition, a running job and a null name are turned away in that order, before
    // any file is touched.
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        if (!fileName)
            return E_POINTER;
        const std::wstring path(fileName);
        // The report's own file is held open by the report itself, which no other opening may share: its save
        // replaces it whole, even when the report opened it for reading only, since the host names it.
        if (isOwnFile(path))
            return m_document.saveDocument(path, SaveKind::adopt, OwnFile::replaced);

        // Any other file that cannot be written fails here, before the report is touched. One that this test makes
        // goes again when the save fails, so that a failed save leaves nothing new behind.
        // As with SaveAs, the report stays on its own file (a new report on none) and the file written is a copy.
        // A device is refused before it is opened: opening it to write would write to the device.
        if (const std::wstring title = path.substr(path.find_last_of(L"\\/:") + 1); isReservedFileName(title))
            return reportError(DocumentError::deviceName, Status::ok, title);
        // Asked before the probe, which creates the file; afterwards every path would seem to have
        // existed.
        const bool existed = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        CSFile probe;
        // noTruncate keeps the contents of a file that is already there, so a save that fails
        // later has not emptied it through this test.
        RETURN_IF_ERROR(probe.openFile(path, OpenFlags::write | OpenFlags::shareDenyNone | OpenFlags::create |
                                                 OpenFlags::noTruncate));
        RETURN_IF_ERROR(probe.close());
        const Status status = m_document.saveDocument(path, SaveKind::copy);
        if (failed(status) && !existed)
            DeleteFileW(path.c_str());
        return status;
    });
}

// A new report has an empty path name and matches no file, so its Save takes the way of the copy.
bool CMReport::isOwnFile(const std::wstring& path) const
{
    return !m_document.getPathName().empty() && pathsEqual(path, m_document.getPathName());
}

// The three accepted values all lead to the same save; any other number gets E_INVALIDARG before a
// file is touched.
HRESULT CMReport::SaveAs(BSTR filePath, ZTReportFileFormat given)
{
    const std::int32_t fileFormat = enumArgument(given);
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        if (!filePath)
            return E_POINTER;
        // Every format that is offered writes the current one.
        if (fileFormat != ztDefaultFileFormat && fileFormat != zt70FileFormat && fileFormat != zt80FileFormat)
            return E_INVALIDARG;
        return m_document.saveAs(filePath);
    });
}

} // namespace zentyr
