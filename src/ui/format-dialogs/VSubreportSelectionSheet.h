// The Format Editor of several objects among which are subreports, alone or with text and field objects: the shared
// pages and the Font page over their merged formats, fonts and colours, without the Subreport page, which edits one
// subreport alone. OK makes one "Format Object" command of what the user set, for every object: what the objects do
// not share and the user left alone stays each one's own.
//
//     VSubreportSelectionSheet sheet(document, objects, owner);
//     RETURN_IF_ERROR(sheet.run());
//     std::unique_ptr<CSCommand> command = sheet.takeCommand();
#pragma once

#include "ui/format-dialogs/VTextPropertySheet.h"

namespace zentyr::ui {

class VSubreportSelectionSheet final : public VTextPropertySheet
{
public:
    VSubreportSelectionSheet(RDReportDocument& document, std::vector<RDReportObject*> objects, HWND parent);

protected:
    FormatObjectKind textKind() const override;
    bool showsParagraph() const override { return false; }
    Status makeCommand(std::unique_ptr<CSCommand>& command) override;
};

} // namespace zentyr::ui
