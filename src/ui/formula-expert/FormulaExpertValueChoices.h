// What the Value cell of an argument of the Formula Expert offers: the function's default values for the argument,
// the report's fields that fit its type, its optional value, the constants, and another field. The expert's combo box
// shows the entries in this order; the entry chosen, or a typed text, becomes the row's new argument.
//
//     const std::vector<ValueChoice> choices = offerValueChoices(argument, described, fieldList, &formula);
//     for (const ValueChoice& choice : choices) combo.addEntry(choice.text, index++, choice.image);
#pragma once

#include "fields/FieldKind.h"
#include "fields/FieldUse.h"
#include "fields/RDCustomFunctionInfo.h"
#include "formula/FLCustomFunctionSignature.h"
#include "formula/text/FormulaExpertCall.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
}

namespace zentyr::ui {

/// The pictures of the strip of report fields that the expert's list and combo box show.
namespace ExpertImage {
inline constexpr int none = -1;
inline constexpr int defaultValue = 11;
} // namespace ExpertImage

/// The picture of a field of this kind in the strip of report fields.
int expertFieldImage(FieldKind kind);

struct ValueChoice
{
    enum class Kind {
        defaultValue,
        field,
        optionalValue,
        booleanText,    ///< a boolean argument's "True" or "False"
        typeConstant,   ///< the combo box takes the typed value
        supplyConstant, ///< the Supply Value dialog asks for it
        chooseOtherField,
    };

    Kind kind;
    std::wstring text;
    int image = ExpertImage::none;
    RDFieldDefinition* field = nullptr; ///< of a field entry, held by the expert's field list
    std::optional<FormulaExpertValue> value = {};
};

/// Whether the field may stand as an argument of the type in the formula being edited: no picture or blob, not the
/// formula itself, and of the type or of one that converts to it. An entry without a field passes.
bool fieldFitsArgument(const RDFieldDefinition* field, FormulaType type, const RDFieldDefinition* editing);

/// The argument's default values, read in its type; those that do not read are left out.
std::vector<FormulaExpertValue> describedDefaultValues(const FLCustomFunctionArgument& argument,
                                                       const RDCustomFunctionArgumentInfo* described);

std::vector<ValueChoice> offerValueChoices(const FLCustomFunctionArgument& argument,
                                           const RDCustomFunctionArgumentInfo* described,
                                           const std::vector<FieldUse>& fields, const RDFieldDefinition* editing);

/// The argument that a row shows for a value: one of the function's defaults, when it equals one, or a constant.
FormulaExpertArgument argumentForValue(FormulaExpertValue value, const std::vector<FormulaExpertValue>& defaults);

/// "Please enter a number." and the like, for a typed value of the type that does not read.
std::wstring expertValueMessage(FormulaType type);

/// The Supply Value dialog for a constant of the argument, offering `current` first; none when it was cancelled or
/// ended without a value.
std::optional<FormulaExpertValue> askConstantValue(HWND parent, const FLCustomFunctionArgument& argument,
                                                   const RDCustomFunctionArgumentInfo* described,
                                                   const FormulaExpertArgument* current, const RDFieldManager& fields);

/// Choose Field over the report's fields that fit the argument; null when none was chosen.
FieldUse askOtherField(HWND parent, RDFieldManager& fields, FormulaType type, const RDFieldDefinition* editing);

} // namespace zentyr::ui
