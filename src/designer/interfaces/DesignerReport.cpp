/*
 * Builds the member families of the designer interface over one document and one environment
 * access.
 */
#include "designer/interfaces/DesignerReport.h"

namespace zentyr {

// The families are built from `m_environment`, not from the parameter, which the first initializer
// has already moved from. Only the experts family gets the type-info callback.
DesignerReport::DesignerReport(IUnknown& outer, RDReportDocument& document, WorkingEnvironmentAccess environment,
                               std::function<HRESULT()> addTypeInfoMembers)
    : InnerObject(outer),
      m_environment(std::move(environment)),
      m_insert(document, m_environment),
      m_edit(document, m_environment),
      m_format(document, m_environment),
      m_groups(document, m_environment),
      m_formulas(document, m_environment),
      m_storage(outer, document, m_environment),
      m_database(document, m_environment),
      m_options(document, m_environment),
      m_find(document, m_environment),
      m_experts(document, m_environment, std::move(addTypeInfoMembers))
{}

DesignerReport::~DesignerReport() = default;

} // namespace zentyr
