/*
 * Tells a host how large a new object should be before it is placed, and starts the insertions
 * that need a dialog. The sizes are measured on the report or taken from the constants of
 * DefaultObjectSizes. For pictures and OLE objects the dialog comes first: a successful choice
 * becomes pending and its size is handed back, and cancelInsertOleObject drops it again.
 */
#include "designer/interfaces/report/DesignerInsertMembers.h"

#include "designer/UnboundFields.h"
#include "designer/commands/charts/ChartCommands.h"
#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/interfaces/PendingOleItem.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "support/com/CSProxy.h"

#include <optional>

namespace zentyr {

HRESULT DesignerInsertMembers::getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        *width = DefaultObjectSizes::unmeasured.width;
        *height = DefaultObjectSizes::unmeasured.height;
        // Null when the field is missing or is not one of ours; the unmeasured size stored above
        // is then the answer.
        const RDFieldDefinition* definition = getProxiedObject<RDFieldDefinition>(field);
        // Each dimension falls back by itself: a measured 1200 by 0 stores the width 1200 and
        // keeps the unmeasured height.
        if (const auto size = definition ? DefaultObjectSizes::measureField(report, *definition) : std::nullopt) {
            if (size->width != 0)
                *width = size->width;
            if (size->height != 0)
                *height = size->height;
        }
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getTextObjectDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        storeSize(DefaultObjectSizes::measureTextObject(report), width, height);
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getSpecialVarDefaultSize(const ZTSpecialVarType& type, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        RDFieldManager* fields = report.getFieldManager();
        if (!fields)
            return E_POINTER;
        RDSpecialVarFieldDefinition* special = nullptr;
        if (const Status status = fields->getSpecialVarField(static_cast<SpecialVarType>(type), special);
            failed(status))
            return fromStatus(status);
        // The sizing member takes an interface, so the field is wrapped in its proxy, and the
        // ComPtr holds the reference until the nested call is over.
        const ComPtr<IFieldDefinition> definition = special->getProxyInterface<IFieldDefinition>();
        if (!definition)
            return E_NOINTERFACE;
        // This enters a second call frame inside the first. The null checks of width and height
        // happen there, after the special field has been looked up.
        return getFieldDefaultSize(definition.get(), width, height);
    });
}

HRESULT DesignerInsertMembers::getUnboundFieldDefaultSize(const ZTFieldValueType& type, LONG* width, LONG* height)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        const UnboundFieldType* sample = findUnboundFieldType(type);
        // A type without a sample answers success and stores nothing, unlike getFieldDefaultSize,
        // which stores the unmeasured size; the host's own numbers remain.
        if (!sample)
            return S_OK;
        if (const auto size = DefaultObjectSizes::measureUnbound(report, sample->type, sample->sampleLength))
            storeSize(*size, width, height);
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getCrossTabDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        // A constant, the same for every report: no fonts or fields are measured.
        storeSize(DefaultObjectSizes::crossTab, width, height);
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getSubreportDefaultSize(LONG* width, LONG* height)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height)
            return E_POINTER;
        storeSize(DefaultObjectSizes::subreport, width, height);
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height || !cancel)
            return E_POINTER;
        *cancel = no;
        // By now cancel holds no, so a failure further down also leaves it defined; the host tells
        // failure from cancelling by the result.
        TwipsSize size;
        const Status status =
            choosePendingPicture(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), size);
        // Closed without a file: nothing becomes pending and the sizes stay as they are.
        if (status == Status::userCancelled) {
            *cancel = yes;
            // Cancelling is reported through the flag alone; the call itself succeeds.
            return S_OK;
        }
        // A failure returns before the sizes are written, so they change only for a picture that
        // was really chosen.
        RETURN_IF_FAILED(fromStatus(status));
        storeSize(size, width, height);
        // The host's windows catch up with what the dialog covered.
        m_document.pumpMessages();
        // Pumping messages can run the host's own handlers, so the sizes were written before it.
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!width || !height || !cancel)
            return E_POINTER;
        *cancel = no;
        TwipsSize size;
        // The same course as in getPictureSize, except that the interface gives no window to own
        // the dialog.
        const Status status = choosePendingObject(m_document, size);
        // Cancelled, or the chosen object could not be made: nothing becomes pending and the sizes stay as they are.
        if (status == Status::userCancelled) {
            *cancel = yes;
            return S_OK;
        }
        RETURN_IF_FAILED(fromStatus(status));
        storeSize(size, width, height);
        // Last for the same reason as in getPictureSize: the results are complete before other
        // windows get their messages.
        m_document.pumpMessages();
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::cancelInsertOleObject()
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        // Clears the pending item without asking whether there is one, so calling it with nothing
        // pending also answers success.
        report.setPendingOleItem(nullptr);
        return S_OK;
    });
}

HRESULT DesignerInsertMembers::insertChart(UINT window, ICrossTabObject* crossTab)
{
    return call([&](RDReportDefinition&) {
        // The cross-tab's proxy is resolved to the model object here, because the expert works on
        // the model and not on the host's interfaces.
        return fromStatus(insertChartByExpert(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)),
                                              getProxiedObject<RDCrossTabObject>(crossTab)));
    });
}

HRESULT DesignerInsertMembers::insertRunningTotal(IFieldObject* field)
{
    // The interface has no window argument, so 0 is passed; the field becomes the object on which
    // the dialog opens.
    return call([&](RDReportDefinition&) { return openDialog(DialogId::runningTotalExpert, 0, field); });
}

} // namespace zentyr
