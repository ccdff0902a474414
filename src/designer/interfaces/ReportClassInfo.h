// How a designer host reads the report's class: the static one of the module's type library, and the one of the run
// time, whose members are the report's sections and objects (RuntimeTypeLibrary). Part of the report's automation
// object, whose identity it shares; it also tells the library what changes in the report.
#pragma once

#include "designer/interfaces/RuntimeTypeLibrary.h"
#include "document/DocumentObserver.h"
#include "framework/InnerObject.h"

#include "interfaces/DesignerReport.h"

#include <ocidl.h>

namespace zentyr {

class ReportClassInfo final : public InnerObject<IProvideDynamicClassInfo>, private DocumentObserver
{
public:
    ReportClassInfo(IUnknown& outer, RDReportDocument& document, RuntimeTypeLibrary::MemberIdOf memberIdOf);
    ~ReportClassInfo() override;

    /// IProvideClassInfo's too, which this interface extends.
    IUnknown* findInterface(REFIID interfaceId);

    RuntimeTypeLibrary& library() { return m_library; }

    STDMETHODIMP GetClassInfo(ITypeInfo** type) override;
    STDMETHODIMP GetDynamicClassInfo(ITypeInfo** type, DWORD* cookie) override;
    STDMETHODIMP FreezeShape() override;

private:
    bool onDocumentChanged(ViewHint hint, CSChangeData* change) override;
    /// It hears no Format event.
    FormatSectionAnswer answerForFormatSection(const RDSection&) const override { return FormatSectionAnswer::nothing; }
    /// The main report's, when this is a subreport's; null otherwise.
    ComPtr<IProvideDynamicClassInfo> mainReportsClass() const;

    RDReportDocument& m_document;
    RuntimeTypeLibrary m_library;
};

} // namespace zentyr
