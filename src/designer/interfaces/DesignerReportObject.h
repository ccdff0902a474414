// A report object's designer interface (interfaces/DesignerReportObject.h), on behalf of the object's automation
// object, which owns it and shares its identity. It finds the object again on every call: an object that has gone
// answers E_POINTER. Each change is a command of the main document's history; a format dialog or expert closes as if
// cancelled while the dialog folders have not installed it.
#pragma once

#include "framework/InnerObject.h"
#include "interfaces/DesignerReportObject.h"
#include "support/Status.h"
#include "support/user/DialogRegistry.h"

#include <functional>
#include <memory>

namespace zentyr {

class CSCommand;
class CSProxy;
class RDReportDocument;
class RDReportObject;

class DesignerReportObject final : public InnerObject<IDReportObject>
{
public:
    /// `proxy` is the object's automation object, whose target is the object.
    DesignerReportObject(IUnknown& outer, CSProxy& proxy) : InnerObject(outer), m_proxy(proxy) {}

    STDMETHODIMP getFullRect(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
    STDMETHODIMP getContentRect(LONG* left, LONG* top, LONG* right, LONG* bottom) override;
    STDMETHODIMP changeObjectBounds(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection, LONG endX,
                                    LONG endY) override;
    STDMETHODIMP formatObject(UINT window) override;
    STDMETHODIMP drawObject(UINT_PTR deviceContext, short scaleNumerator, short scaleDenominator, LONG x,
                            LONG y) override;
    STDMETHODIMP moveObject(ISection* section, LONG x, LONG y, ISection* endSection, LONG endX, LONG endY) override;
    STDMETHODIMP canMove(VARIANT_BOOL* can) override;
    STDMETHODIMP canResize(VARIANT_BOOL* can) override;
    STDMETHODIMP setLineBoxWidth(LONG width) override;
    STDMETHODIMP setLineBoxHeight(LONG height) override;
    STDMETHODIMP setLineBoxTop(LONG top) override;
    STDMETHODIMP formatChart(UINT window) override;
    STDMETHODIMP formatCrossTab(UINT window) override;
    STDMETHODIMP formatSubreport(UINT window) override;
    STDMETHODIMP getAlignment(ZTAlignment* alignment) override;
    STDMETHODIMP getFont(IDispatch** font) override;
    STDMETHODIMP setAlignment(ZTAlignment alignment) override;
    STDMETHODIMP setFont(IDispatch* font) override;
    STDMETHODIMP canMoveObjectOrder(ZTObjectMoveDirection direction, VARIANT_BOOL* can) override;
    STDMETHODIMP moveObjectOrder(ZTObjectMoveDirection direction) override;
    STDMETHODIMP getObjectBaseline(LONG* baseline) override;
    STDMETHODIMP copyToClipboard() override;
    STDMETHODIMP getToolTipText(BSTR* text) override;
    STDMETHODIMP isConnectedToRepository(VARIANT_BOOL* connected) override;
    STDMETHODIMP disconnectRepository() override;

private:
    /// The automation frame, with the object, which must still be there.
    HRESULT call(const std::function<HRESULT(RDReportObject&)>& body);
    static HRESULT fromStatus(Status status);
    /// Opens the registry's dialog on the object, owned by the window.
    static HRESULT openDialogOn(DialogId id, RDReportObject& object, UINT window);
    /// Runs the command through the history, asking first when it cannot be undone.
    static HRESULT performConfirmed(RDReportDocument& document, std::unique_ptr<CSCommand> command);

    CSProxy& m_proxy;
};

} // namespace zentyr
