// The Format Editor of a selection of text and field objects: the text sheet over them all, whose Common page keeps
// its alignment list and whose Paragraph page, without an alignment of its own, is shown only when every field shows
// a string or a memo.
#pragma once

#include "ui/format-dialogs/VTextPropertySheet.h"

namespace zentyr::ui {

class VTextAndFieldPropertySheet final : public VTextPropertySheet
{
public:
    using VTextPropertySheet::VTextPropertySheet;

protected:
    FormatObjectKind textKind() const override;
    bool showsParagraph() const override { return m_opened.paragraphAllowed; }
    bool showsParagraphAlignment() const override { return false; }
};

} // namespace zentyr::ui
