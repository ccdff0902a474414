// The Format Editor of one picture object (an OLE object or a BLOB field): the shared pages with the Picture page,
// whose OK makes one "Format Object" command of the cropping and scaling with the common format and border.
#pragma once

#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>

namespace zentyr::ui {

class VPictureFormatPage;

class VPicturePropertySheet final : public VObjectPropertySheet
{
public:
    VPicturePropertySheet(RDReportDocument& document, RDReportObject& picture, HWND parent,
                          FormatStartPage start = FormatStartPage::common);
    ~VPicturePropertySheet() override;

protected:
    bool addPages() override;
    Status makeCommand(std::unique_ptr<CSCommand>& command) override;

private:
    std::unique_ptr<VPictureFormatPage> m_picturePage;
};

} // namespace zentyr::ui
