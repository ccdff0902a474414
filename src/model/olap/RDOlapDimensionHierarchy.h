// A hierarchy of an OLAP dimension's member selection, as the first archived form of selections kept one member list
// each. It is only loaded, so that its entries join the selection's single list (RDOlapDimensionSelection::serialize).
#pragma once

#include "model/olap/RDOlapFieldInfoList.h"
#include "support/objects/CSObject.h"

namespace zentyr {

class RDOlapDimensionHierarchy final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOlapDimensionHierarchy, CSObject)

public:
    const RDOlapFieldInfoList& members() const { return m_members; }

    /// A version word, a name that nothing uses, then the entries.
    Status serialize(CSArchive& archive) override;

private:
    RDOlapFieldInfoList m_members;
};

} // namespace zentyr
