/*
 * Exposes a report's alerts to automation: a proxy over one alert, the collection of alerts over a
 * report and its subreports, the firings of an alert, and a single firing. Edits to an alert go
 * through change, which refuses a busy document, runs the edit, marks the document modified and
 * records the history; Add and Delete on the collection keep the same order themselves. Firings
 * are looked up in the main report's data source when asked for. The firing objects reach their
 * alert through its automation object and check on each call that it is still there.
 */
#include "automation/objects/alerts/AlertObjects.h"

#include "automation/AutomationMessages.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "records/source/DSDataSourceBase.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

// A missing document, a document without a definition and one without an automation report all
// answer E_POINTER. On success QueryInterface has added a reference, which the caller must
// release.
HRESULT reportOf(RDReportDocument* document, IReport** report)
{
    CMReport* owner = document && document->getReportDefinition() ? CMReport::of(*document) : nullptr;
    return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
}

// Gives functions that return a plain HRESULT the same invalid name error, reported against
// IReportAlert.
HRESULT invalidAlertName()
{
    return AutomationResult(AutomationText::invalidName).toHResult(__uuidof(IReportAlert));
}

// An alert without the formula reads as an empty text, not as an error.
std::wstring formulaText(const RDFormulaFieldDefinition* formula)
{
    return formula ? formula->getText() : std::wstring();
}

/// The data source that read the main report's records, which keeps the firings of its own and its subreports'.
const DSDataSourceBase* firingsSource(RDReportDocument& document)
{
    // A subreport's document is led back to its main document first, since the registry entry
    // looked up is the main one's. No entry, or a data source of another class, gives null, which
    // both callers treat as no firings.
    RDReportDocument& main = static_cast<RDReportDocument&>(document.getMainDocument());
    const RDReportParametersEntry* entry = main.getReportParametersRegistry().findEntry(main);
    return entry ? dynamic_cast<const DSDataSourceBase*>(entry->getDataSource()) : nullptr;
}

/// How often the alert fired while the main report's records were read, with those of its subreports.
std::int32_t countFirings(RDReportDocument& document, const RDReportAlert& alert)
{
    const DSDataSourceBase* source = firingsSource(document);
    // A missing source gives 0 just like an alert that did not fire, so the collection is then
    // empty rather than in error.
    if (!source || !source->isAlertTriggered(alert, true))
        return 0;
    return static_cast<std::int32_t>(source->getAlertCount(alert, true));
}

/// The firing at a position from 1, as the records were read. None when the saved data that the firings come from
/// kept only their count.
std::optional<DSAlertFiring> findFiring(RDReportDocument& document, const RDReportAlert& alert, std::int32_t position)
{
    const DSDataSourceBase* source = firingsSource(document);
    // Position 1 reads index 0. The position must be at least 1, because 0 would wrap to
    // 4294967295 in the unsigned subtraction.
    const DSAlertFiring* firing =
        source ? source->findAlertFiring(alert, static_cast<std::uint32_t>(position) - 1, true) : nullptr;
    // The firing is copied, so the result does not depend on how long the source keeps its record.
    return firing ? std::optional(*firing) : std::nullopt;
}

/// An index that is a name that no alert of the report has.
constexpr HRESULT unknownName = S_FALSE;

/// The alert at a position from 1 over the report and its subreports, or of the report by its name in any case.
/// A name of no alert answers unknownName; an index of another type names none (E_POINTER).
HRESULT findAlert(const RDReportDefinition& report, const VARIANT& index, RDReportAlert*& alert)
{
    alert = nullptr;
    if (isIntegerVariant(index)) {
        const std::int32_t position = getIntegerFromVariant(index);
        // The test for less than 1 comes first, so a negative position does not reach the unsigned
        // cast. With three alerts, position 3 reads index 2 and position 4 is a bad index.
        if (position < 1 || static_cast<std::size_t>(position) > report.getAlertCount(true))
            return DISP_E_BADINDEX;
        alert = report.getAlertAt(static_cast<std::size_t>(position) - 1, true);
        return alert ? S_OK : E_POINTER;
    }
    if (!isStringVariant(index))
        return E_POINTER;
    const std::wstring name = getStringFromVariant(index);
    // An empty name is refused as a bad index before the search, whereas an unmatched one gives
    // unknownName, which get_Item reports as an invalid name.
    if (name.empty())
        return DISP_E_BADINDEX;
    alert = report.findAlert(name);
    return alert ? S_OK : unknownName;
}

} // namespace

// One alert

RDReportAlertProxy::RDReportAlertProxy(RDReportAlert& alert) : Proxy(alert) {}

// Null once the alert has gone, and also when its document is not an RDReportDocument, so callers
// test the result before using it.
RDReportDocument* RDReportAlertProxy::document() const
{
    return target() ? dynamic_cast<RDReportDocument*>(target()->getDocument()) : nullptr;
}

// Runs one edit of the alert with the checks and bookkeeping that the put methods share. The body
// answers S_OK for a real change, S_FALSE for none, or an error. The host sees S_OK in place of
// S_FALSE, and neither S_FALSE nor an error marks the document or adds to the history.
HRESULT RDReportAlertProxy::change(const std::function<AutomationResult(RDReportAlert&)>& body) const noexcept
{
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        // Tested before the body runs, so a refused edit changes nothing. An alert without a
        // document skips this test, and its change is then neither marked nor recorded.
        if (document() && document()->isBusy())
            return E_ACCESSDENIED;
        const HRESULT done = body(*target()).toHResult(__uuidof(IReportAlert));
        // S_FALSE: nothing changed.
        if (done != S_OK || !document())
            return FAILED(done) ? done : S_OK;
        document()->setModified(true);
        // An undo from before would no longer fit the report.
        return recordChangeInHistory(*document(), __uuidof(IReportAlert));
    });
}

HRESULT RDReportAlertProxy::get_Parent(IReport** report)
{
    return call(report, [&] { return target() ? reportOf(document(), report) : E_POINTER; });
}

HRESULT RDReportAlertProxy::get_Name(BSTR* name)
{
    return read(name, &RDReportAlert::getName);
}

HRESULT RDReportAlertProxy::put_Name(BSTR given)
{
    return change([&](RDReportAlert& alert) -> AutomationResult {
        const std::wstring name = given ? given : L"";
        const RDReportDefinition* report = alert.getReportDefinition();
        // No two alerts of a report share a name in any case, and an alert keeps its own.
        if (report && report->findAlert(name))
            return invalidAlertName();
        if (name == alert.getName())
            return S_FALSE;
        alert.rename(name);
        return S_OK;
    });
}

HRESULT RDReportAlertProxy::get_DefaultMessage(BSTR* message)
{
    return read(message, &RDReportAlert::getDefaultMessage);
}

HRESULT RDReportAlertProxy::put_DefaultMessage(BSTR message)
{
    return change([&](RDReportAlert& alert) -> AutomationResult {
        alert.setDefaultMessage(message ? message : L"");
        return S_OK;
    });
}

HRESULT RDReportAlertProxy::get_IsEnabled(VARIANT_BOOL* enabled)
{
    return read(enabled, &RDReportAlert::isEnabled);
}

HRESULT RDReportAlertProxy::put_IsEnabled(VARIANT_BOOL enabled)
{
    return change([&](RDReportAlert& alert) -> AutomationResult {
        // Truth values are compared, not raw numbers: 1 and -1 both mean enabled, so giving either
        // to an enabled alert changes nothing and leaves the history alone.
        if (alert.isEnabled() == (enabled != VARIANT_FALSE))
            return S_FALSE;
        alert.setEnabled(enabled != VARIANT_FALSE);
        return S_OK;
    });
}

HRESULT RDReportAlertProxy::get_ConditionFormula(BSTR* text)
{
    return read(text, [](RDReportAlert& alert) { return formulaText(alert.getConditionFormula()); });
}

HRESULT RDReportAlertProxy::put_ConditionFormula(BSTR text)
{
    return putFormula(FormulaKind::alertCondition, text);
}

HRESULT RDReportAlertProxy::get_MessageFormula(BSTR* text)
{
    return read(text, [](RDReportAlert& alert) { return formulaText(alert.getMessageFormula()); });
}

HRESULT RDReportAlertProxy::put_MessageFormula(BSTR text)
{
    return putFormula(FormulaKind::alertMessage, text);
}

// Both formula setters end here. The result of setFormulaText is dropped, so the edit is recorded
// as a change whatever that result was.
HRESULT RDReportAlertProxy::putFormula(FormulaKind kind, BSTR text) const noexcept
{
    return change([&](RDReportAlert& alert) -> AutomationResult {
        // The formula syntax comes from the document, so an alert without one cannot take a
        // formula, though it can still take a default message.
        if (!alert.getReportDefinition() || !document())
            return E_POINTER;
        // A text that does not compile is kept, as the designer keeps it.
        static_cast<void>(alert.setFormulaText(kind, text ? text : L"", document()->getAutomationFormulaSyntax()));
        return S_OK;
    });
}

HRESULT RDReportAlertProxy::get_AlertInstances(IReportAlertInstances** instances)
{
    return call(instances, [&]() -> HRESULT {
        if (!target() || !document())
            return E_POINTER;
        // The collection is given this proxy, not the alert itself, so that it can tell later
        // whether the alert has gone.
        return returnValue(makeComObject<CMReportAlertInstances>(
                               *document(), *static_cast<IReportAlert*>(const_cast<RDReportAlertProxy*>(this))),
                           instances);
    });
}

// The alerts of a report

CMReportAlerts::CMReportAlerts(RDReportDocument& document) : Collection(&document), m_document(document) {}

// noCount sets a report that has gone apart from one that merely has no alerts, whose count is 0.
std::int32_t CMReportAlerts::getCount() const
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    return report ? static_cast<std::int32_t>(report->getAlertCount(true)) : noCount;
}

ComPtr<IDispatch> CMReportAlerts::getItem(std::int32_t position) const
{
    // Positions run from 1 over the report and its subreports, as getCount counts them, so
    // position 1 is index 0.
    RDReportAlert* alert = m_document.getReportDefinition()->getAlertAt(static_cast<std::size_t>(position) - 1, true);
    return alert ? alert->getProxyDispatch() : nullptr;
}

HRESULT CMReportAlerts::get_Item(VARIANT index, IReportAlert** result)
{
    return call(result, [&]() -> HRESULT {
        const RDReportDefinition* report = m_document.getReportDefinition();
        if (!report)
            return E_POINTER;
        RDReportAlert* alert = nullptr;
        const HRESULT found = findAlert(*report, index, alert);
        // unknownName is S_FALSE, a success code that a FAILED test would let through with a null
        // alert, so it is compared by value.
        if (found == unknownName)
            return invalidAlertName();
        return found == S_OK ? returnValue(alert, result) : found;
    });
}

HRESULT CMReportAlerts::get_Parent(IReport** report)
{
    return call(report, [&] { return reportOf(&m_document, report); });
}

// Fills in the alert before the report gets it, and takes it out again when its interface cannot
// be returned. Marking the document and recording the history come last, so a call that fails
// earlier does neither. A null text counts as an empty one.
HRESULT CMReportAlerts::Add(BSTR name, BSTR defaultMessage, VARIANT_BOOL isEnabled, BSTR conditionFormula,
                            BSTR messageFormula, IReportAlert** result)
{
    return call(result, [&]() -> HRESULT {
        RDReportDefinition* report = m_document.getReportDefinition();
        if (!report)
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        const std::wstring alertName = name ? name : L"";
        if (report->findAlert(alertName))
            return invalidAlertName();
        // This reference keeps the alert alive to the end of the call, even after removeAlert has
        // taken it out of the report.
        const RefPtr<RDReportAlert> alert = makeRef<RDReportAlert>(report);
        alert->setName(alertName);
        alert->setDefaultMessage(defaultMessage ? defaultMessage : L"");
        alert->setEnabled(isEnabled != VARIANT_FALSE);
        alert->clearCurrentMessage();
        // Formulas that do not compile are kept: the report says so when it runs.
        const FormulaSyntax syntax = m_document.getAutomationFormulaSyntax();
        static_cast<void>(
            alert->setFormulaText(FormulaKind::alertCondition, conditionFormula ? conditionFormula : L"", syntax));
        static_cast<void>(
            alert->setFormulaText(FormulaKind::alertMessage, messageFormula ? messageFormula : L"", syntax));
        // The report can still refuse the alert at this point, which is answered like a name
        // already taken.
        if (!report->addAlert(*alert))
            return invalidAlertName();
        const HRESULT asked = returnValue(alert.get(), result);
        if (FAILED(asked)) {
            report->removeAlert(*alert);
            return asked;
        }
        m_document.setModified(true);
        return recordChangeInHistory(m_document, __uuidof(IReportAlerts));
    });
}

HRESULT CMReportAlerts::Delete(VARIANT index)
{
    return call([&]() -> HRESULT {
        RDReportDefinition* report = m_document.getReportDefinition();
        if (!report)
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        RDReportAlert* alert = nullptr;
        const HRESULT found = findAlert(*report, index, alert);
        // An unmatched name is a bad index here, not the invalid name error that get_Item gives.
        // Only S_OK guarantees an alert to work on below.
        if (found != S_OK)
            return found == unknownName ? DISP_E_BADINDEX : found;
        // An alert of a subreport leaves its own report.
        RDReportDefinition* owner = alert->getReportDefinition() ? alert->getReportDefinition() : report;
        // The owner was fetched beforehand because the alert may no longer exist once its report
        // has let go of it.
        owner->removeAlert(*alert);
        // The document marked is the collection's own, also when the alert came from a subreport.
        m_document.setModified(true);
        return recordChangeInHistory(m_document, __uuidof(IReportAlerts));
    });
}

// The firings of an alert

CMReportAlertInstances::CMReportAlertInstances(RDReportDocument& document, IReportAlert& alert)
    : Collection(&document), m_document(document), m_alert(&alert)
{}

// Nothing is cached, so the count follows the data source. A report or alert that has gone gives
// noCount, while an alert that has not fired gives 0.
std::int32_t CMReportAlertInstances::getCount() const
{
    const RDReportAlert* alert = getProxiedObject<RDReportAlert>(m_alert.get());
    if (!m_document.getReportDefinition() || !alert)
        return noCount;
    return countFirings(m_document, *alert);
}

ComPtr<IDispatch> CMReportAlertInstances::getItem(std::int32_t position) const
{
    const RDReportAlert* alert = getProxiedObject<RDReportAlert>(m_alert.get());
    if (!alert)
        return nullptr;
    // A position without a stored firing still makes an instance, which then falls back on the
    // alert's current message.
    return makeComObject<CMReportAlertInstance>(m_document, *m_alert, findFiring(m_document, *alert, position));
}

HRESULT CMReportAlertInstances::get_Item(LONG index, IReportAlertInstance** instance)
{
    return call(instance, [&]() -> HRESULT {
        const std::int32_t count = getCount();
        if (count == noCount)
            return E_POINTER;
        // With three firings, 1 to 3 are accepted, and 0 and 4 are bad indexes.
        if (index < 1 || index > count)
            return DISP_E_BADINDEX;
        // getCount answers noCount without an alert, and that case has returned above, so the
        // pointer can be followed here.
        const RDReportAlert& alert = *getProxiedObject<RDReportAlert>(m_alert.get());
        return returnValue(
            makeComObject<CMReportAlertInstance>(m_document, *m_alert, findFiring(m_document, alert, index)), instance);
    });
}

HRESULT CMReportAlertInstances::get_Parent(IReportAlert** alert)
{
    return call(alert, [&]() -> HRESULT {
        if (!m_document.getReportDefinition() || !getProxiedObject<RDReportAlert>(m_alert.get()))
            return E_POINTER;
        return returnValue(m_alert, alert);
    });
}

// The instance owns its firing, so reading the message later does not go back to the data source.
CMReportAlertInstance::CMReportAlertInstance(RDReportDocument& document, IReportAlert& alert,
                                             std::optional<DSAlertFiring> firing)
    : Dual(&document), m_alert(&alert), m_firing(std::move(firing))
{}

HRESULT CMReportAlertInstance::get_Parent(IReportAlert** alert)
{
    return call(alert, [&]() -> HRESULT {
        return getProxiedObject<RDReportAlert>(m_alert.get()) ? returnValue(m_alert, alert) : E_POINTER;
    });
}

// When the source gives a count of 3 but no stored firings, three instances can still be had, and
// each reads the alert's current message.
HRESULT CMReportAlertInstance::get_AlertMessage(BSTR* message)
{
    return call(message, [&]() -> HRESULT {
        const RDReportAlert* alert = getProxiedObject<RDReportAlert>(m_alert.get());
        // The alert must still be there even when the firing carries its own message.
        if (!alert)
            return E_POINTER;
        // Saved data keeps the message of the latest firing alone.
        return copyStringToBstr(message, m_firing ? m_firing->message : alert->getCurrentMessage());
    });
}

// The report's member

HRESULT CMReport::get_ReportAlerts(IReportAlerts** alerts)
{
    return call(alerts, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // Each request makes a new collection. It holds no list of its own but reads the report's,
        // so an earlier one also shows alerts added since.
        return returnValue(makeComObject<CMReportAlerts>(document()), alerts);
    });
}

} // namespace zentyr
