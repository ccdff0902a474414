/*
 * Shows the pages in the order Common, Picture, Border, Hyperlink and gathers what they leave into
 * one undoable command. The Picture page is loaded from the object in addPages, and makeCommand
 * reads the cropping back from that same page, so the pages must exist before a command is made.
 * The other settings arrive through the shared state record, which is compared with the formats
 * the sheet opened with.
 */
#include "ui/format-dialogs/VPicturePropertySheet.h"

#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "document/RDReportDocument.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/VPictureFormatPage.h"

namespace zentyr::ui {

VPicturePropertySheet::VPicturePropertySheet(RDReportDocument& document, RDReportObject& picture, HWND parent,
                                             FormatStartPage start)
    : VObjectPropertySheet(document, picture, parent, start)
{}

VPicturePropertySheet::~VPicturePropertySheet() = default;

bool VPicturePropertySheet::addPages()
{
    if (!addCommonPage())
        return false;
    m_picturePage = std::make_unique<VPictureFormatPage>();
    m_picturePage->load(*firstObject());
    addFormatPage(*m_picturePage, FormatStartPage::picture);
    return addBorderPage() && addHyperlinkPage();
}

Status VPicturePropertySheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!m_state || !m_document)
        return Status::ok;
    const VFormatObjectState& state = *m_state;
    RDReportObject& picture = *firstObject();
    std::unique_ptr<CSCommand> rename;
    // An emptied name counts as no rename, so the object keeps the name it has.
    if (!state.objectName.empty() && state.objectName != picture.getName())
        rename = std::make_unique<RDRenameObjectCommand>(*m_document, picture, state.objectName);
    const CSPictureCropping cropping = m_picturePage->getCropScale();
    const auto* graphic = dynamic_cast<const RDGraphicObject*>(&picture);
    // An object that is no RDGraphicObject has no cropping to compare, so the page's cropping
    // alone never makes a command for it.
    const bool croppingChanged = graphic && !(graphic->getCropping() == cropping);
    const bool changed = croppingChanged || m_workingFormat->isChangedByOther(*state.format) ||
                         m_workingBorder->isChangedByOther(*state.border);
    const RDReportPartLink* link = state.linkChanged ? state.reportPartLink.get() : nullptr;
    if (!changed && !rename && !link)
        return Status::ok;
    auto format = std::make_unique<RDFormatPictureObjectCommand>(*m_document, picture, *state.format, *state.border,
                                                                 cropping, link);
    // The rename goes inside the format command, so one undo takes back both; a rename alone still
    // travels in a format command.
    if (rename)
        format->add(std::move(rename));
    command = std::move(format);
    return Status::ok;
}

} // namespace zentyr::ui
