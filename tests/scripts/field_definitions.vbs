' A script adds formulas and SQL expressions to a new report, checks, changes, finds and deletes them, finds them again
' after saving and reopening the report, and builds parameter values of its own. Wrong names and indexes, and fields
' that have been deleted, reach Err.

Const badIndex = 9 ' DISP_E_BADINDEX, as a script sees it
Const invalidArgument = 5 ' E_INVALIDARG
Const invalidPointer = &H80004003
Const invalidName = &H80047CB2

Sub Main
    Dim application, report
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    Formulas report
    Expressions report
    RunningTotals report

    Dim path
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("fields.rpt")
    report.Save path
    Set report = Nothing
    Set report = application.OpenReport(path)
    CheckEqual report.FormulaFields.GetItemByName("tax").Text, "2 * 3", "the reopened formula"
    CheckEqual report.SQLExpressionFields(1).SQLExpressionFieldName, "Doubled", "the reopened expression"

    ParameterValues
End Sub

Sub Formulas(report)
    Dim formulas, tax, broken, formula, names, message, ok
    Set formulas = report.FormulaFields
    Set tax = formulas.Add("Tax", "2 * 3")
    Set broken = formulas.Add("Broken", "1 +")
    CheckEqual formulas.Count, 2, "formulas added"
    For Each formula In formulas
        names = names & formula.FormulaFieldName & " "
    Next
    CheckEqual names, "Tax Broken ", "the formulas in the order they were added"
    CheckEqual tax.Name, "{@Tax}", "a formula's name as formulas write it"
    Check formulas.GetItemByName("TAX") Is tax, "a formula by its name, whatever its case"

    message = broken.Check(ok)
    Check Not ok, "a text that does not compile is kept, and Check says so"
    Check message <> "", "the compiler's message"
    broken.Text = "1 + 1"
    message = broken.Check(ok)
    Check ok, "the new text compiles"
    CheckEqual message, "", "no message for a text that compiles"

    On Error Resume Next
    formulas.Add "tax", "1"
    CheckError invalidName, "Invalid Name.", "a name that is taken"
    formulas.Add "Other", ""
    CheckError invalidArgument, "", "a formula without a text"
    Set formula = formulas.Item(3)
    CheckError badIndex, "", "a formula past the end"
    formulas.Delete 1.5
    CheckError invalidName, "Invalid Name.", "a formula by a number that is no position"

    ' A formula that a field object shows stays; another, found by its name, still takes a new text.
    report.Sections("D").AddFieldObject "{@Tax}", 0, 0
    formulas.Delete "Tax"
    CheckError &H8004791D, "Field is in use.", "a formula in use"
    Set formula = formulas.GetItemByName("Broken")
    formula.Text = "1 + "
    CheckError 0, "", "a text put after a refused deletion"
    CheckEqual broken.Text, "1 + ", "the formula found by its name is the one added"
    On Error GoTo 0

    formulas.Delete "Broken"
    CheckEqual formulas.Count, 1, "a formula deleted by its name"
    On Error Resume Next
    message = broken.Text
    CheckError invalidPointer, "", "a deleted formula's object"
End Sub

Sub Expressions(report)
    Dim expressions, doubled
    Set expressions = report.SQLExpressionFields
    Set doubled = expressions.Add("Doubled", """Amount"" * 2")
    CheckEqual doubled.Text, """Amount"" * 2", "an expression's text"
    CheckEqual doubled.Kind, 8, "an expression's kind"
    Check expressions.GetItemByName("doubled") Is doubled, "an expression by its name"
    On Error Resume Next
    expressions.Add "DOUBLED", "1"
    CheckError invalidName, "Invalid Name.", "an expression's name that is taken"
    expressions.Delete 2
    CheckError badIndex, "", "an expression past the end"
End Sub

Sub RunningTotals(report)
    Dim total
    Set total = report.RunningTotalFields.Add("Running")
    total.SetSummarizedField "{@Tax}"
    total.SummaryType = 4
    total.ResetConditionFormula = "{@Tax} > 10"
    CheckEqual total.SummarizedField.FormulaFieldName, "Tax", "the field that a running total sums"
    CheckEqual total.ResetCondition, 3, "a running total that starts again on a formula"
    On Error Resume Next
    Dim number
    number = total.EvaluateGroupNumber
    CheckError &H80047CC6, "Running total condition for evaluation or reset is mismatched.", "a condition of another kind"
    total.SummaryType = 19
    CheckError &H80047CD2, "Cannot convert summary type.", "a running total cannot be a percentage"
End Sub

Sub ParameterValues
    Dim value, values, named
    Set value = CreateObject("ZentyrDesignRunTime.ParameterValue.10")
    value.StartValue = 10
    value.EndValue = 20
    value.RangeValue = True
    value.rangeInfo = 3
    Set values = CreateObject("ZentyrDesignRunTime.ParameterValues.10")
    values.Add value
    Set named = CreateObject("ZentyrDesignRunTime.ParameterValueInfo.10")
    named.parameterName = "Amounts"
    Set named.ParameterValues = values
    CheckEqual named.ParameterValues(1).EndValue, 20, "a range's end, through its parameter"
    Check named.ParameterValues.Item(1).RangeValue, "the value is a range"
    CheckEqual named.ParameterValues(1).rangeInfo, 3, "the range includes both bounds"
    On Error Resume Next
    values.Delete 2
    CheckError badIndex, "", "a parameter value past the end"
End Sub
