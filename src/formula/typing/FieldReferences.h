// What the type checker needs to know about the fields and custom functions that a formula names.
#pragma once

#include "formula/typing/CallCheck.h"

namespace zentyr {

/// The type of a field's values in a formula, with the ranges and multiple values of parameters; `none` for a field
/// that formulas cannot use.
FormulaType typeOfField(const RDFieldDefinition& field);

bool isBlobReference(const FLParseNode& node);
bool isParameter(const RDFieldDefinition& field);
bool isKnownBeforeReadingRecords(const RDFieldDefinition& field);

/// Gives a reference the type and the size of its field, and compiles a formula for that if need be. Refuses circular
/// references, and fields in custom functions.
bool checkFieldReference(FLCompileContext& context, FLParseNode& node);

/// For a call of PreviousValue, NextValue or their null tests, whose only argument is a field reference.
bool checkPreviousOrNext(const CallCheck& call);

/// For a formula that formats a field.
bool checkCurrentFieldValue(const CallCheck& call);

bool checkCustomFunctionCall(const CallCheck& call);

/// The signature of the custom function that a function name stands for; null when it is not compiled.
const FLCustomFunctionSignature* signatureOf(const FLParseNode& functionName);

} // namespace zentyr
