// A section's designer interface (interfaces/DesignerSection.h), on behalf of the section's automation object, which
// owns it and shares its identity. It finds the section again on every call: a section that has gone answers
// E_POINTER. Each change is a command of the main document's history; an insertion that opens a dialog or an expert
// closes it as if cancelled until the dialog folders install them.
#pragma once

#include "framework/ComPtr.h"
#include "framework/InnerObject.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/DesignerSection.h"
#include "support/Status.h"
#include "support/user/DialogRegistry.h"
#include "support/drawing/Geometry.h"

#include <functional>
#include <memory>

namespace zentyr {

class CSCommand;
struct InsertSubreportChoice;
class CSProxy;
class RDReportDocument;
class RDSection;

class DesignerSection final : public InnerObject<IDSection>
{
public:
    /// `proxy` is the section's automation object, whose target is the section.
    DesignerSection(IUnknown& outer, CSProxy& proxy) : InnerObject(outer), m_proxy(proxy) {}

    STDMETHODIMP getLongDescription(BSTR* text) override;
    STDMETHODIMP getShortDescription(BSTR* text) override;
    STDMETHODIMP getAbbreviation(BSTR* text) override;
    STDMETHODIMP insertFieldObject(IFieldDefinition* field, LONG left, LONG top) override;
    STDMETHODIMP getMinimumSectionHeight(LONG* height) override;
    STDMETHODIMP canInsertSummaryField(VARIANT_BOOL* can) override;
    STDMETHODIMP canInsertChart(ZTGraphDataType type, short groupNumber, VARIANT_BOOL* can) override;
    STDMETHODIMP changeSectionHeight(LONG height) override;
    STDMETHODIMP insertTextObject(LONG left, LONG top) override;
    STDMETHODIMP insertSpecialVarObject(ZTSpecialVarType type, LONG left, LONG top) override;
    STDMETHODIMP DeleteObject(IReportObject* object) override;
    STDMETHODIMP insertLineObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection) override;
    STDMETHODIMP insertBoxObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection) override;
    STDMETHODIMP insertOleObject(LONG left, LONG top) override;
    STDMETHODIMP insertCrossTab(UINT window, LONG left, LONG top) override;
    STDMETHODIMP insertSubreport(UINT window, LONG left, LONG top, VARIANT designers, IDispatch* components) override;
    STDMETHODIMP getFullName(BSTR* name) override;
    STDMETHODIMP insertSectionBelow() override;
    STDMETHODIMP mergeSectionBelow() override;
    STDMETHODIMP deleteSection() override;
    STDMETHODIMP showHideSection() override;
    STDMETHODIMP pasteObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection, LONG endRight,
                             LONG endBottom) override;
    STDMETHODIMP insertUnboundField(LONG left, LONG top, ZTFieldValueType type) override;
    STDMETHODIMP insertHyperLinks(UINT window, LONG left, LONG top) override;
    STDMETHODIMP insertSubreport2(UINT window, LONG left, LONG top, VARIANT reports) override;

private:
    /// The automation frame, with the section, which must still be there.
    HRESULT call(const std::function<HRESULT(RDSection&)>& body);
    static HRESULT fromStatus(Status status);
    /// Opens the registry's dialog on a place in the section, owned by the window.
    static HRESULT openDialogAt(DialogId id, RDSection& section, UINT window, LONG left, LONG top);
    /// Runs the command through the history, asking first when it cannot be undone.
    static HRESULT performConfirmed(RDSection& section, std::unique_ptr<CSCommand> command);
    /// Runs the Insert Subreport dialog and places what the user chose at the point, with its links.
    static HRESULT insertChosenSubreport(RDSection& section, UINT parent, LONG left, LONG top,
                                         InsertSubreportChoice& choice);
    static HRESULT pasteFrom(RDReportDocument& document, RDSection& section, IDataObject& data, const TwipsRect& rect,
                             const RDSection* endSection, TwipsPoint end);
    /// The designer interface of the section's report.
    static HRESULT reportDesigner(RDSection& section, ComPtr<IDReport>& designer);

    CSProxy& m_proxy;
};

} // namespace zentyr
