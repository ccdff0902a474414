// The text manager that older report files contain. It holds nothing, and exists so that they can be read.
#pragma once

#include "pages/text/TextRecords.h"
#include "support/objects/CSObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

class RDPaigeManager final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDPaigeManager, CSObject)

public:
    Status serialize(CSArchive& archive) override;
};

/// How the legacy forms of text begin: their version, and then the object that they belong to, which nobody needs.
Status readLegacyTextPrologue(CSArchive& archive);

} // namespace zentyr
