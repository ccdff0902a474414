// The Format Editor of boxes: the Box page and the Rounding page, which keep each other consistent, over one box or a
// selection of boxes. Its OK makes one "Format Object" command; a rounded box always closes its border at page
// breaks.
//
//     VFormatBoxSheet sheet(owner);
//     sheet.initForObject(box);
//     if (sheet.doModal() == IDOK) command = sheet.makeCommand(document, box);
#pragma once

#include "ui/dialogs/CSPropertySheet.h"
#include "ui/format-pages/VBoxShapeFormatPage.h"
#include "ui/format-pages/VRoundingFormatPage.h"

#include <memory>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VFormatBoxSheet final : public CSPropertySheet
{
public:
    explicit VFormatBoxSheet(HWND parent);

    void initForObject(const RDBoxObject& box);
    void initForObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& commonFormat,
                        const RDAdornmentType& commonBorder);
    std::unique_ptr<CSCommand> makeCommand(RDReportDocument& document, const RDBoxObject& box) const;
    std::unique_ptr<CSCommand> makeCommandForObjects(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                                     const RDReportObjectFormat& commonFormat,
                                                     const RDAdornmentType& commonBorder) const;

private:
    void addPages();

    VRoundingFormatPage m_rounding;
    VBoxShapeFormatPage m_box{m_rounding};
};

} // namespace zentyr::ui
