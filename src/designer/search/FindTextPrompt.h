// The designer's Find dialog, asked through the user seam: it searches the report's objects from the given one and
// selects what it finds by itself, so the prompt carries no answer. Closing the dialog answers Status::ok.
//
//     FindTextPrompt prompt(document, startObject);
//     RETURN_IF_ERROR(promptUser(prompt));
#pragma once

#include "support/user/UserInterface.h"

namespace zentyr {

class RDReportDocument;
class RDReportObject;

class FindTextPrompt final : public UserPrompt
{
public:
    FindTextPrompt(RDReportDocument& document, RDReportObject* startObject)
        : document(document), startObject(startObject)
    {}

    std::string_view subject() const override { return "the Find dialog"; }
    bool hasDialog() const override { return true; }

    RDReportDocument& document;
    /// Where the search starts; null for the report's first object.
    RDReportObject* startObject;
};

} // namespace zentyr
