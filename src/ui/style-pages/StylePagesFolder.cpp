#include "ui/style-pages/StylePagesFolder.h"

#include "ui/format-dialogs/ValueFormatPages.h"
#include "ui/style-pages/VBooleanFormatPage.h"
#include "ui/style-pages/VDateTimeFieldFormatStylePage.h"
#include "ui/style-pages/VNumberFieldFormatStylePage.h"

namespace zentyr::ui {
namespace {

/// The page of a canonical value type's format: numbers of every kind get the Number page, dates and times the Date
/// and Time page, Booleans theirs; strings (whose sheet gives them the Paragraph page) and the rest get none.
std::unique_ptr<VFormatEditorPage> makeStylePage(VObjectPropertySheet& sheet, ValueType type)
{
    switch (type) {
    case ValueType::int32:
    case ValueType::number:
    case ValueType::currency: return std::make_unique<VNumberFieldFormatStylePage>(sheet);
    case ValueType::date:
    case ValueType::time:
    case ValueType::dateTime: return std::make_unique<VDateTimeFieldFormatStylePage>(sheet);
    case ValueType::boolean: return std::make_unique<VBooleanFormatPage>(sheet);
    default: return nullptr;
    }
}

} // namespace

void installStylePagesFolder(bool on)
{
    installValueFormatPageMaker(on ? &makeStylePage : nullptr);
}

} // namespace zentyr::ui
