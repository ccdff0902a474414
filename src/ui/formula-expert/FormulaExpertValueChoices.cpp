/*
 * Builds the entries for the Value cell of a function argument and turns the dialogs' answers into
 * values or fields. offerValueChoices sets the order: default values described for the argument,
 * fitting fields, the signature's own optional value, a way to give a constant, and last the entry
 * for another field. The same fit test, fieldFitsArgument, filters both the listed fields and
 * those in the Choose Field dialog, so the two agree on what an argument takes. The ask functions
 * open modal dialogs and report a cancelled one as an empty result, which a caller must test
 * before use.
 */
#include "ui/formula-expert/FormulaExpertValueChoices.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "ui/field-dialogs/VChooseFieldDialog.h"
#include "ui/formula-expert/VSupplyValueDialog.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"
#include "formula/typing/FieldReferences.h"
#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "ui/formula-expert/FormulaExpertText.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Goes through FormulaExpertValue, as the default entries do, so a boolean is spelled alike
// wherever the list shows it.
std::wstring booleanDisplayText(bool flag)
{
    FLValue value;
    value.setBoolean(flag);
    return FormulaExpertValue(std::move(value)).getDisplayText();
}

/// A range, an array or a moment is entered in the Supply Value dialog; a number or a text is typed in the cell.
bool entersConstantInDialog(FormulaType type)
{
    return !isSimpleType(type) || type == FormulaType::date || type == FormulaType::time ||
           type == FormulaType::dateTime;
}

} // namespace

// The numbers are positions in the picture strip and must change along with it. A kind without a
// case gets -1, no picture.
int expertFieldImage(FieldKind kind)
{
    switch (kind) {
    case FieldKind::database: return 1;
    case FieldKind::formula: return 4;
    case FieldKind::parameter: return 5;
    case FieldKind::runningTotal: return 6;
    case FieldKind::specialVar: return 3;
    case FieldKind::sqlExpression: return 8;
    case FieldKind::groupName: return 9;
    default: return ExpertImage::none;
    }
}

bool fieldFitsArgument(const RDFieldDefinition* field, FormulaType type, const RDFieldDefinition* editing)
{
    if (!field)
        return true;
    // The edited formula is recognised by address; a null `editing` therefore excludes nothing,
    // since `field` is not null here.
    if (field->isBlobOrGraphicType() || field == editing)
        return false;
    const FormulaType own = typeOfField(*field);
    // The conversion runs from the field's type to the argument's, and the order matters: a field
    // whose type the argument merely converts to does not fit. A field without a type is turned
    // away before either test.
    return own != FormulaType::none && (own == type || canConvert(own, type));
}

// Keeps the order of the described texts but not their positions: of three texts whose second does
// not read, the third lands at index 1. An argument without a description gives an empty list.
std::vector<FormulaExpertValue> describedDefaultValues(const FLCustomFunctionArgument& argument,
                                                       const RDCustomFunctionArgumentInfo* described)
{
    std::vector<FormulaExpertValue> values;
    if (described)
        for (const std::wstring& text : described->defaultValues)
            if (std::optional<FormulaExpertValue> value = parseFormulaValueText(text, argument.type))
                values.push_back(std::move(*value));
    return values;
}

std::vector<ValueChoice> offerValueChoices(const FLCustomFunctionArgument& argument,
                                           const RDCustomFunctionArgumentInfo* described,
                                           const std::vector<FieldUse>& fields, const RDFieldDefinition* editing)
{
    using Kind = ValueChoice::Kind;
    std::vector<ValueChoice> choices;
    const std::vector<FormulaExpertValue> defaults = describedDefaultValues(argument, described);
    for (const FormulaExpertValue& value : defaults)
        choices.push_back({Kind::defaultValue, value.getDisplayText(), ExpertImage::defaultValue, nullptr, value});
    // The null test must stay in front: fieldFitsArgument passes a null field, and the entry is
    // then built by dereferencing it. The entry keeps a bare pointer, valid only as long as
    // something holds the field.
    for (const FieldUse& field : fields)
        if (field && fieldFitsArgument(field.get(), argument.type, editing))
            choices.push_back(
                {Kind::field, field->getDisplayName(), expertFieldImage(field->getFieldKind()), field.get()});
    // This value comes from the function's signature, not from the description, so it may stand
    // beside described defaults. The entry carries text alone; whoever takes it reads the value
    // from the argument again.
    if (argument.defaultValue) {
        const FormulaExpertArgument optional(FormulaExpertValue(*argument.defaultValue),
                                             FormulaExpertArgument::Kind::optionalValue);
        choices.push_back({Kind::optionalValue, optional.getDisplayText()});
    }
    if (argument.type == FormulaType::boolean) {
        for (const bool flag : {true, false}) {
            FLValue value;
            value.setBoolean(flag);
            const FormulaExpertValue offered(std::move(value));
            // A truth value that is already among the defaults is not offered twice. With True as
            // the only default, the list shows True as a default value and adds just False here.
            if (std::ranges::none_of(defaults, [&](const FormulaExpertValue& each) { return each.isEqual(offered); }))
                choices.push_back({Kind::booleanText, booleanDisplayText(flag)});
        }
    } else if (entersConstantInDialog(argument.type)) {
        choices.push_back({Kind::supplyConstant, loadString(FormulaExpertText::enterConstantValueDialog)});
    } else {
        choices.push_back({Kind::typeConstant, loadString(FormulaExpertText::enterConstantValue)});
    }
    choices.push_back({Kind::chooseOtherField, loadString(FormulaExpertText::chooseOtherField)});
    return choices;
}

// Equality with any one default is enough, so a value that the user typed is still shown as a
// default when it matches one.
FormulaExpertArgument argumentForValue(FormulaExpertValue value, const std::vector<FormulaExpertValue>& defaults)
{
    // Compared before the value is moved into the argument; afterwards there would be nothing
    // dependable left to compare.
    const bool isDefault =
        std::ranges::any_of(defaults, [&](const FormulaExpertValue& each) { return each.isEqual(value); });
    return FormulaExpertArgument(std::move(value), isDefault ? FormulaExpertArgument::Kind::defaultValue
                                                             : FormulaExpertArgument::Kind::constant);
}

std::wstring expertValueMessage(FormulaType type)
{
    return typeMessage(toValueType(type));
}

std::optional<FormulaExpertValue> askConstantValue(HWND parent, const FLCustomFunctionArgument& argument,
                                                   const RDCustomFunctionArgumentInfo* described,
                                                   const FormulaExpertArgument* current, const RDFieldManager& fields)
{
    // Only a constant is handed to the dialog as its starting value. A row that holds a field, a
    // default or the optional value starts it with null, as a row without an argument does.
    const FormulaExpertValue* initial =
        current && current->kind() == FormulaExpertArgument::Kind::constant ? current->value() : nullptr;
    const RDReportDefinition* report = fields.getReportDefinition();
    // Without a report the comparison flag comes out true, the same as for a report that does not
    // ignore case.
    VSupplyValueDialog dialog(
        argument.type, initial,
        formatMessageText(FormulaExpertText::enterValueTitle, argument.name, getFormulaTypeName(argument.type)),
        described ? described->description : std::wstring(), !(report && report->isCaseInsensitiveCompare()), false,
        false, parent);
    if (dialog.doModal() != IDOK)
        return std::nullopt;
    return dialog.takeResult();
}

FieldUse askOtherField(HWND parent, RDFieldManager& fields, FormulaType type, const RDFieldDefinition* editing)
{
    // Without a report there is nothing to choose from, and the caller sees the same null as when
    // no field was chosen.
    RDReportDefinition* report = fields.getReportDefinition();
    if (!report)
        return FieldUse(nullptr);
    FieldListOptions options;
    options.includeParameters = true;
    // Entries that are not fields pass the filter whatever the type, since the type test has a
    // meaning for fields only.
    return chooseField(parent, *report, options, [type, editing](const FieldListItem& entry) {
        return entry.kind != FieldListItem::Kind::field || fieldFitsArgument(entry.field, type, editing);
    });
}

} // namespace zentyr::ui
