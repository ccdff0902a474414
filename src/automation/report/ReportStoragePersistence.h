// How a container that keeps the report in its own compound file hands it the storage: the report made new in it or
// read from it, saved into it or into another, and told to let it go while the container replaces its file
// (IPersistStorage). Part of the report's automation object, whose identity it shares.
//
// A save into a storage first asks whether the saved records still answer to the report, unless a save has already
// asked since the last change; the document's full-save flag says that it has.
#pragma once

#include "framework/InnerObject.h"
#include "support/Status.h"

#include <objidl.h>

#include <functional>

namespace zentyr {

class CMReport;
class RDReportDocument;

class ReportStoragePersistence final : public InnerObject<IPersistStorage>
{
public:
    explicit ReportStoragePersistence(CMReport& report);
    ~ReportStoragePersistence() override;

    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP IsDirty() override;
    /// A report without areas or sections, which the container fills.
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    /// With `sameAsLoad` and no change since the last save nothing is written.
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override;

private:
    /// A report that a container starts belongs to an application object of its own, as one that a host opens does.
    HRESULT joinApplication();
    /// The steps that InitNew and Load share: a report that has none yet, in an application, started by `start`.
    HRESULT startIn(IStorage* storage, const std::function<Status(RDReportDocument&)>& start);

    CMReport& m_report;
};

} // namespace zentyr
