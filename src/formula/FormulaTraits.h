// What compiling a formula finds out about it, beside its code and its type.
#pragma once

namespace zentyr {

/// Each flag also holds when it holds for a formula, a summary or a custom function that the formula uses, where that
/// makes sense.
struct FormulaTraits
{
    // These four fix the evaluation time: any of the last three means while printing records.
    bool needsReadingRecords = false;
    bool usesSummaries = false;
    bool usesRunningTotals = false;
    bool needsPrintingRecords = false;

    bool usesParameterFields = false;
    bool usesPreviousOrNext = false;
    bool usesCurrentDateTime = false;
    bool usesStringComparison = false; ///< so the result depends on the report's case option
    bool usesDefaultAttribute = false;
    bool usesCurrentFieldValue = false;
    bool usesToWords = false;
    bool usesAlertFunctions = false;
    bool usesTotalPageCount = false;
    bool usesMemoFields = false;
    bool usesPrintTimeSpecialFields = false;

    bool assignsGlobalVariable = false; ///< or a shared one, or calls a library function that keeps state
    bool assignsSharedVariable = false;

    bool isEvaluatedWhilePrinting() const { return usesSummaries || usesRunningTotals || needsPrintingRecords; }
};

} // namespace zentyr
