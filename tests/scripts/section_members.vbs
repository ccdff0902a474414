' A script builds a report through its sections: fields and summaries placed and deleted, a field's format and its
' condition formulas, a section's options and formulas, the record and group sorts, and the lists of summaries and SQL
' expressions. Arguments come from the script's variables, as a script's author writes them. The report is saved,
' reopened, and all of it is found again.

Const badIndex = 9 ' DISP_E_BADINDEX, as a script sees it
Const invalidArgument = 5 ' E_INVALIDARG
Const invalidFormulaName = &H800478CC ' "Invalid formula name."
Const invalidSummaryType = &H8004792A ' "Invalid summary type."
Const invalidSummaryField = &H800478D7 ' "Invalid summary field."
Const invalidSection = &H800478D4 ' "Invalid section."
Const fieldInUse = &H8004791D ' "Field is in use."

Sub Main
    Dim application, report
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Customer"), 14, 0

    Dim details, footer, amount, customer, total, position, name
    Set details = report.Areas("D").Sections(1)
    Set footer = report.Areas("GF1").Sections(1)
    Set amount = details.AddFieldObject("{Orders.Amount}", 2400, 0)
    Set customer = details.AddFieldObject("{Orders.Customer}", 0, 0)
    Set total = footer.AddSummaryFieldObject("{Orders.Amount}", 0, 2400, 0)

    ' Options of the field's format, and their formulas by name
    amount.DecimalPlaces = 1
    amount.CurrencySymbol = "EUR"
    amount.SetLineSpacing 1.5, 0
    CheckEqual amount.LineSpacing, 1.5, "a multiple of the line's height"
    name = "suppressifzero"
    amount.ConditionFormula(name) = "CurrentFieldValue = 0"
    CheckEqual amount.ConditionFormula(105), "CurrentFieldValue = 0", "a formula named in any letter case"
    CheckEqual amount.UseSystemDefaults, False, "a number of the user's own"
    amount.HorAlignment = 3

    ' A section's options and formulas, some of them its area's
    name = "KeepTogether"
    details.ConditionFormula(name) = "true"
    details.ConditionFormula(1) = "false"
    CheckEqual report.Areas("D").ConditionFormula("PrintAtBottomOfPage"), "false", "a section's formula of its area"
    details.NewPageAfter = True
    details.BackColor = RGB(240, 240, 255)

    ' The sorts: records by any field, groups by a summary
    report.RecordSortFields.Add amount.Field, 1
    report.GroupSortFields.Add total.Field, 0
    CheckEqual report.GroupSortFields.Count, 1, "a group sort on its summary"

    ' The summaries of the report, and SQL expressions
    Dim summaries, average, factor
    Set summaries = report.SummaryFields
    factor = 70000
    Set average = summaries.Add(1, "{Orders.Amount}", 1, Empty)
    CheckEqual summaries.Add(1, "{Orders.Amount}", 15, factor).Name <> "", True, "the low 16 bits of a factor"
    report.SQLExpressionFields.Add "Doubled", "Amount * 2"
    CheckEqual report.SQLExpressionFields.GetItemByName("DOUBLED").Text, "Amount * 2", "an expression found by name"

    ' A detail object deleted by its place, held in a variable
    Dim spare
    Set spare = details.AddSpecialVarFieldObject(6, 4000, 0)
    position = 3
    details.DeleteObject position
    CheckEqual details.ReportObjects.Count, 2, "an object deleted by its place"

    Refusals report, details, footer, amount

    Dim path
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("sections.rpt")
    report.Save path
    Set report = Nothing
    Set report = application.OpenReport(path)
    FindAgain report
End Sub

Sub Refusals(report, details, footer, amount)
    On Error Resume Next
    Dim none
    amount.DecimalPlaces = 11
    CheckError invalidArgument, "", "eleven decimal places"
    amount.ConditionFormula(113) = "true"
    CheckError invalidArgument, "", "a formula of no option"
    details.ConditionFormula("ShowArea") = "true"
    CheckError invalidFormulaName, "Invalid formula name.", "a section's area formula"
    Set none = details.AddSummaryFieldObject("{Orders.Amount}", 0, 0, 0)
    CheckError invalidSection, "", "a summary in the details"
    Set none = footer.AddSummaryFieldObject("{Orders.Customer}", 0, 0, 0)
    CheckError invalidSummaryType, "", "the sum of a text"
    report.GroupSortFields.Add amount.Field, 0
    CheckError invalidSummaryField, "", "a group sorted by a column"
    report.RecordSortFields.Add amount.Field, 2
    CheckError invalidArgument, "", "a sort in the order of the data"
    report.RecordSortFields.Delete 0
    CheckError invalidArgument, "", "no sort at place 0"
    Set none = report.RecordSortFields(2)
    CheckError badIndex, "", "no second sort"
    details.DeleteObject 0
    CheckError badIndex, "", "no object at place 0"
    footer.DeleteObject amount
    CheckError invalidArgument, "", "another section's object"
    report.SummaryFields.Delete 1
    CheckError fieldInUse, "", "a summary that the footer shows"
End Sub

Sub FindAgain(report)
    Dim details, amount
    Set details = report.Areas("D").Sections(1)
    CheckEqual details.ReportObjects.Count, 2, "the details' objects"
    Set amount = details.ReportObjects(1)
    CheckEqual amount.DecimalPlaces, 1, "the decimal places"
    CheckEqual amount.CurrencySymbol, "EUR", "the currency symbol"
    CheckEqual amount.HorAlignment, 3, "the alignment"
    CheckEqual amount.ConditionFormula("SuppressIfZero"), "CurrentFieldValue = 0", "the field's formula"
    CheckEqual details.ConditionFormula("KeepTogether"), "true", "the section's formula"
    CheckEqual details.ConditionFormula(1), "false", "the area's formula"
    CheckEqual details.NewPageAfter, True, "the section's option"
    CheckEqual details.BackColor, RGB(240, 240, 255), "the section's colour"
    CheckEqual report.RecordSortFields(1).SortDirection, 1, "the record sort"
    CheckEqual report.RecordSortFields(1).Field.Name, "{Orders.Amount}", "the field sorted on"
    CheckEqual report.GroupSortFields.Count, 1, "the group sort"
    CheckEqual report.SummaryFields.Count, 3, "the summaries"
    CheckEqual report.SQLExpressionFields.Count, 1, "the SQL expressions"
End Sub
