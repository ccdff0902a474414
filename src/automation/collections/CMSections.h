// The sections of a report from the top, or those of one area. An index is a position from 1, a section's name, its
// code ("GH1b"), or, within an area, its letters ("b"). The collection holds the document and the area's automation
// object, and finds the sections again on every call.
//
// Only the sections of an area can be added to or deleted, and an area keeps at least one.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDArea;
class RDReportDocument;
class RDSection;

class CMSections final : public Collection<CMSections, ISections>
{
    DECLARE_CLASS(CMSections, CSCollection)

public:
    /// Without an area: all the report's sections.
    explicit CMSections(RDReportDocument& document, IArea* area = nullptr);
    CMSections(const CMSections& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(VARIANT index, ISection** section) override;
    STDMETHODIMP get_Parent(IDispatch** parent) override;
    STDMETHODIMP Add(VARIANT index, ISection** section) override;
    STDMETHODIMP Delete(VARIANT index) override;

private:
    bool isAreaCollection() const { return static_cast<bool>(m_area); }
    /// Null once it has gone, or for the report's collection.
    RDArea* area() const;
    /// The section that an index names, from 1; an error as Item gives it.
    HRESULT findPosition(const VARIANT& index, std::int32_t& position) const;
    RDSection* sectionAt(std::int32_t position) const;
    HRESULT readInsertionPlace(const VARIANT& index, const RDArea& area, std::size_t& place) const;

    RDReportDocument* m_document;
    ComPtr<IArea> m_area;
};

} // namespace zentyr
