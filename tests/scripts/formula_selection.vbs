' A record selection that names a formula selects by the formula's new text once the text changes: a formula of the
' whole report and a formula of each record, read again in the same report and in one reopened with its records.

' The customer is the first column unless a formula of each record uses Orders.Id, whose column comes before it.
Function Customers(report)
    Dim rows, count, i, column
    column = 0
    If InStr(report.FormulaFields.GetItemByName("Limit").Text, "Id") > 0 Then column = 1
    report.ReadRecords
    count = 100
    rows = report.GetNextRows(0, count)
    For i = 0 To count - 1
        Customers = Customers & rows(i, column) & " "
    Next
End Function

Function NewReport(limit)
    Set NewReport = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    NewReport.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    NewReport.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    NewReport.FormulaFields.Add "Limit", limit
    NewReport.RecordSelectionFormula = "{Orders.Amount} > {@Limit}"
End Function

Sub Main
    Dim report
    Set report = NewReport("100")
    CheckEqual Customers(report), "Abbott Carter ", "a formula of the whole report"
    report.FormulaFields.GetItemByName("Limit").Text = "50"
    CheckEqual Customers(report), "Abbott Baker Carter ", "its new text"

    Set report = NewReport("{Orders.Id} * 30")
    CheckEqual Customers(report), "Abbott Baker Carter ", "a formula of each record"
    report.FormulaFields.GetItemByName("Limit").Text = "{Orders.Id} * 10"
    CheckEqual Customers(report), "Abbott Baker Abbott Carter ", "its new text"

    Set report = NewReport("100")
    CheckEqual Customers(report), "Abbott Carter ", "before the save"
    report.Save "limited.rpt"
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("limited.rpt")
    CheckEqual report.HasSavedData, True, "saved with its records"
    report.FormulaFields.GetItemByName("Limit").Text = "50"
    CheckEqual Customers(report), "Abbott Baker Carter ", "the new text in the reopened report"
End Sub
