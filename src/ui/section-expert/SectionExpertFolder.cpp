/*
 * Installs or removes the handler that answers a designer's request for the Section Expert by
 * running the sheet with the request's document, owner, section and command.
 */
#include "ui/section-expert/SectionExpertFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/commands/CSCommand.h"
#include "support/user/DialogRegistry.h"
#include "ui/section-expert/VFormatSectionSheet.h"

namespace zentyr::ui {

void installSectionExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(
        on, DialogId::sectionExpert, [](DesignerDialogRequest& request) {
            return runSectionExpert(request.document, request.owner, request.section, request.command);
        });
}

} // namespace zentyr::ui
