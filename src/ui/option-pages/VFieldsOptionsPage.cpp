/*
 * Holds a field format, an object format and a border for each offered value type, in three arrays
 * that share one index. That index is the type's place in offeredTypes, which loading, saving and
 * the lookups all rely on. A button click finds its type in a table and opens the format sheet on
 * that type's three entries.
 */
#include "ui/option-pages/VFieldsOptionsPage.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "model/NewObjectOptions.h"
#include "support/errors/ErrorChain.h"
#include "ui/dialogs/Dialog.h"
#include "ui/format-dialogs/VDefaultFieldFormatSheet.h"
#include "ui/option-pages/FieldsOptionsIds.h"

#include <algorithm>
#include <iterator>

namespace zentyr::ui {
namespace {

/// The value types of the page, in the order of its copies.
constexpr ValueType offeredTypes[] = {ValueType::number, ValueType::currency, ValueType::boolean, ValueType::date,
                                      ValueType::time,   ValueType::dateTime, ValueType::string};

struct TypeButton
{
    int id;
    ValueType type;
};

// Searched by control id, so the order here is independent of offeredTypes. Each type named here
// must also appear there, because editDefaults uses its place as an index.
constexpr TypeButton typeButtons[] = {
    {fieldsOptionsStringButton, ValueType::string},     {fieldsOptionsNumberButton, ValueType::number},
    {fieldsOptionsCurrencyButton, ValueType::currency}, {fieldsOptionsDateButton, ValueType::date},
    {fieldsOptionsTimeButton, ValueType::time},         {fieldsOptionsDateTimeButton, ValueType::dateTime},
    {fieldsOptionsBooleanButton, ValueType::boolean},
};

/// The place of the type's copies, or -1.
int placeOf(ValueType type)
{
    // For example, ValueType::date is the fourth entry and gives 3, while a type outside the list
    // gives -1.
    const auto* found = std::ranges::find(offeredTypes, type);
    return found == std::end(offeredTypes) ? -1 : static_cast<int>(found - std::begin(offeredTypes));
}

} // namespace

VFieldsOptionsPage::VFieldsOptionsPage() : CSPropertyPage(fieldsOptionsTemplate) {}

// The pointer leads into the page's own array: writing through it changes the working copy, and it
// is valid only as long as the page lives. The two lookups below work the same way.
RDFieldFormat* VFieldsOptionsPage::fieldFormat(ValueType type)
{
    const int at = placeOf(type);
    return at < 0 ? nullptr : &m_fieldFormats[static_cast<std::size_t>(at)];
}

RDReportObjectFormat* VFieldsOptionsPage::commonFormat(ValueType type)
{
    const int at = placeOf(type);
    return at < 0 ? nullptr : &m_commonFormats[static_cast<std::size_t>(at)];
}

RDAdornmentType* VFieldsOptionsPage::borderFormat(ValueType type)
{
    const int at = placeOf(type);
    return at < 0 ? nullptr : &m_borderFormats[static_cast<std::size_t>(at)];
}

void VFieldsOptionsPage::loadDefaults()
{
    const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    NewObjectOptions& options = getNewObjectOptions();
    // typeCount comes from the header and has to equal the number of entries in offeredTypes.
    for (std::size_t at = 0; at < typeCount; ++at) {
        const ValueType type = offeredTypes[at];
        defaults.copyToFieldFormat(m_fieldFormats[at], type);
        // The options may have no object format or border for a type. The page's entry then keeps
        // the value it had.
        if (const RDReportObjectFormat* common = options.getCommonFormat(type))
            m_commonFormats[at] = *common;
        if (const RDAdornmentType* border = options.getBorderFormat(type))
            m_borderFormats[at] = *border;
    }
}

void VFieldsOptionsPage::saveDefaults() const
{
    RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    NewObjectOptions& options = getNewObjectOptions();
    for (std::size_t at = 0; at < typeCount; ++at) {
        const ValueType type = offeredTypes[at];
        defaults.setFromFieldFormat(m_fieldFormats[at], type);
        // The non-const options return a pointer to their own object, so the assignment changes it
        // in place; a type without one is skipped.
        if (RDReportObjectFormat* common = options.getCommonFormat(type))
            *common = m_commonFormats[at];
        if (RDAdornmentType* border = options.getBorderFormat(type))
            *border = m_borderFormats[at];
    }
    // Called once, after the loop has handed over the formats of all the types.
    defaults.reapplySystemDefaults();
}

void VFieldsOptionsPage::editDefaults(ValueType type)
{
    // The type must be an offered one, since a place of -1 would turn into a huge index. The
    // button table passes only offered types.
    const auto at = static_cast<std::size_t>(placeOf(type));
    VDefaultFieldFormatSheet sheet(handle(), type, m_commonFormats[at], m_borderFormats[at], m_fieldFormats[at]);
    bool accepted = false;
    // A sheet that could not be shown reports its error and applies nothing. Otherwise the formats
    // are applied only when the user accepted.
    if (const Status shown = sheet.showSheet(accepted); failed(shown))
        ignoreStatus(showError(shown, handle()));
    else if (accepted)
        sheet.applyDefaults();
}

bool VFieldsOptionsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        const auto* button = std::ranges::find(typeButtons, id, &TypeButton::id);
        if (button != std::end(typeButtons) && code == BN_CLICKED)
            editDefaults(button->type);
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
