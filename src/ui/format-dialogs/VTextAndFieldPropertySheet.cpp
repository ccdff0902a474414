/*
 * Tells the base text sheet that its selection holds texts and fields.
 */
#include "ui/format-dialogs/VTextAndFieldPropertySheet.h"

#include "ui/format-dialogs/VFormatObjectState.h"

namespace zentyr::ui {

FormatObjectKind VTextAndFieldPropertySheet::textKind() const
{
    return FormatObjectKind::textsAndFields;
}

} // namespace zentyr::ui
