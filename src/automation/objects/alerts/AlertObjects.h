// The automation objects of report alerts: the alerts of a report and of its subreports, one alert, and the times
// that an alert fired while the records were read. Nothing here is recorded in the history; adding, deleting and
// changing alerts marks the report as modified, and none of it may happen while a report runs.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "model/alerts/RDReportAlert.h"
#include "records/source/DSAlertFiring.h"
#include "support/com/Collection.h"
#include "support/com/CSDualWrapperObject.h"
#include "support/com/Proxy.h"

#include <optional>

namespace zentyr {

class RDReportDocument;

class RDReportAlertProxy final : public Proxy<RDReportAlert, IReportAlert>
{
    DECLARE_CLASS(RDReportAlertProxy, CSProxy)

public:
    explicit RDReportAlertProxy(RDReportAlert& alert);

    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_DefaultMessage(BSTR* message) override;
    STDMETHODIMP put_DefaultMessage(BSTR message) override;
    STDMETHODIMP get_IsEnabled(VARIANT_BOOL* enabled) override;
    STDMETHODIMP put_IsEnabled(VARIANT_BOOL enabled) override;
    STDMETHODIMP get_ConditionFormula(BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(BSTR text) override;
    STDMETHODIMP get_MessageFormula(BSTR* text) override;
    STDMETHODIMP put_MessageFormula(BSTR text) override;
    STDMETHODIMP get_AlertInstances(IReportAlertInstances** instances) override;

private:
    RDReportDocument* document() const;
    /// The body of a setter: E_POINTER without the alert, E_ACCESSDENIED while a report runs.
    HRESULT change(const std::function<AutomationResult(RDReportAlert&)>& body) const noexcept;
    HRESULT putFormula(FormulaKind kind, BSTR text) const noexcept;
};

class CMReportAlerts final : public Collection<CMReportAlerts, IReportAlerts>
{
    DECLARE_CLASS(CMReportAlerts, CSCollection)

public:
    explicit CMReportAlerts(RDReportDocument& document);
    CMReportAlerts(const CMReportAlerts& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(VARIANT index, IReportAlert** alert) override;
    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP Add(BSTR name, BSTR defaultMessage, VARIANT_BOOL isEnabled, BSTR conditionFormula, BSTR messageFormula,
                     IReportAlert** alert) override;
    STDMETHODIMP Delete(VARIANT index) override;

private:
    RDReportDocument& m_document;
};

/// The firings of one alert, in the order of the records that fired it: the main report's, then its subreports'.
class CMReportAlertInstances final : public Collection<CMReportAlertInstances, IReportAlertInstances>
{
    DECLARE_CLASS(CMReportAlertInstances, CSCollection)

public:
    CMReportAlertInstances(RDReportDocument& document, IReportAlert& alert);
    CMReportAlertInstances(const CMReportAlertInstances& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, IReportAlertInstance** instance) override;
    STDMETHODIMP get_Parent(IReportAlert** alert) override;

private:
    RDReportDocument& m_document;
    ComPtr<IReportAlert> m_alert;
};

/// One firing of an alert. It keeps the record that fired it and the message that the alert gave there, so that it
/// answers the same after the records are read again. A firing counted in saved data, which keeps no firings, has
/// none of its own and gives the alert's latest message.
class CMReportAlertInstance final : public Dual<CSDualWrapperObject, IReportAlertInstance>
{
    DECLARE_CLASS(CMReportAlertInstance, CSDualWrapperObject)

public:
    CMReportAlertInstance(RDReportDocument& document, IReportAlert& alert, std::optional<DSAlertFiring> firing);

    STDMETHODIMP get_Parent(IReportAlert** alert) override;
    STDMETHODIMP get_AlertMessage(BSTR* message) override;

private:
    ComPtr<IReportAlert> m_alert;
    std::optional<DSAlertFiring> m_firing;
};

} // namespace zentyr
