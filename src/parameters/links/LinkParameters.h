// The parameter that a new subreport link passes its value through.
#pragma once

#include "support/Status.h"

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;
class RDPromptingVarFieldDefinition;
class RDPromptingVarLinkObject;

/// Who makes the parameter. The links dialog prompts with its name, keeps a currency a currency and lends it the
/// options of a main field that is a parameter; automation gives it no prompt and any numeric type as a number.
enum class LinkParameterMaker { linksDialog, automation };

/// A parameter of the subreport named "Pm-" after the main field, made for the link: the first free name of "Pm-"
/// + the main field's name, and the same with "??01" to "??98". A parameter of one of those names that `links` already
/// links to this main field is taken again. A main field of an integer type gives a number parameter; a main field
/// that is a parameter lends its options but its default values. Null, with Status::ok, for a link that selects
/// nothing on a main report's parameter, which passes that parameter itself; Status::notSupported
/// when every name is taken.
Status createLinkParameter(RDFieldManager& subreport, RDFieldDefinition& mainField,
                           const RDFieldDefinition* selectField, const RDPromptingVarLinkObject* links,
                           RDPromptingVarFieldDefinition*& parameter,
                           LinkParameterMaker maker = LinkParameterMaker::linksDialog);

} // namespace zentyr
