// The records of changes that a host reads as a whole report or as several objects at once: the data sources of a
// document, a report object's report, and the definition objects whose formula texts a rename rewrote. Each lives on
// its sender's stack for one notification.
#pragma once

#include "model/changes/ChangeInterfaces.h"
#include "support/changes/CSChangeData.h"

#include <vector>

namespace zentyr {

class CSObjectWithProxy;
class RDReportDocument;

/// Answers the IReport of a document.
template <class Interface>
class DocumentReportChange : public ChangeRecord<CSChangeData, Interface>
{
public:
    explicit DocumentReportChange(RDReportDocument& document) : m_document(document) {}

    RDReportDocument& document() const { return m_document; }

protected:
    HRESULT STDMETHODCALLTYPE getReport(void** result) override;

private:
    RDReportDocument& m_document;
};

/// The data sources of the document changed.
using RDDataSourceChange = DocumentReportChange<IDataSourceChange>;
/// A report object's report changed: the document is the one that holds the object, as a subreport closes.
using RDReportObjectReportChange = DocumentReportChange<IReportObjectReportChange>;

/// Several definition objects, in their order.
class RDObjectsChange final : public ChangeRecord<CSChangeData, IObjectsChange>
{
public:
    explicit RDObjectsChange(std::vector<const CSObjectWithProxy*> objects)
        : ChangeRecord(false), m_objects(std::move(objects))
    {}

private:
    HRESULT STDMETHODCALLTYPE getObjects(VARIANT* result) override;

    std::vector<const CSObjectWithProxy*> m_objects;
};

} // namespace zentyr
