/*
 * Maps a field's value type to the one whose format is edited, and makes that type's page through
 * a maker function installed from outside.
 */
#include "ui/format-dialogs/ValueFormatPages.h"

namespace zentyr::ui {
namespace {

ValueFormatPageMaker& installedMaker()
{
    // A local static starts as null whenever it is first reached, so installing does not depend on
    // the order in which source files are initialised.
    static ValueFormatPageMaker maker = nullptr;
    return maker;
}

} // namespace

ValueType toCanonicalValueType(ValueType type)
{
    if (isIntegerType(type))
        return ValueType::int32;
    switch (type) {
    case ValueType::number:
    case ValueType::currency:
    case ValueType::boolean:
    case ValueType::date:
    case ValueType::time:
    case ValueType::dateTime:
    case ValueType::string: return type;
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return ValueType::string;
    default: return ValueType::unknown;
    }
}

void installValueFormatPageMaker(ValueFormatPageMaker maker)
{
    installedMaker() = maker;
}

std::unique_ptr<VFormatEditorPage> makeValueFormatPage(VObjectPropertySheet& sheet, ValueType type)
{
    const ValueFormatPageMaker maker = installedMaker();
    // The maker is not called for an unknown type, so it needs no case for one.
    return maker && type != ValueType::unknown ? maker(sheet, type) : nullptr;
}

} // namespace zentyr::ui
