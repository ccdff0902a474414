// The objects of one section, in drawing order, by position from 1 or by name. It holds the section's automation
// object and finds the section again on every call.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDReportDocument;
class RDSection;

class CMReportObjects final : public Collection<CMReportObjects, IReportObjects>
{
    DECLARE_CLASS(CMReportObjects, CSCollection)

public:
    CMReportObjects(ObjectDocument* document, ISection& section);
    CMReportObjects(const CMReportObjects& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(VARIANT index, IDispatch** object) override;
    STDMETHODIMP get_Parent(ISection** section) override;

private:
    /// Null once it has gone.
    RDSection* section() const;

    ComPtr<ISection> m_section;
};

} // namespace zentyr
