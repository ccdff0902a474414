// The XML tag records of the export model: the tag of the report, an area pair, an area, a section or an object, with
// its attributes, which only the XML export module is given. The record that points to a tag record owns it and frees
// it here.
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "interfaces/ExportRecords.h"

#include <cstdint>

namespace zentyr {

class RDXmlTag;
struct ExportContext;

ExportBuildResult buildXmlTagRecord(XmlTagRecord*& record, const RDXmlTag& tag, std::int32_t value);
/// The tag record of a definition object when the export is the XML one and the object has a tag, else null.
ExportBuildResult buildXmlTagIfWanted(XmlTagRecord*& made, const RDXmlTag& tag, const ExportContext& context);
void freeXmlTagRecord(XmlTagRecord* record);

} // namespace zentyr
