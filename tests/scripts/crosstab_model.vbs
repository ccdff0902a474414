' A script puts a cross-tab into the report header: customers down, regions across, the sum of the amounts and the
' count of the orders in each cell. The report is saved and opened again, and the same cross-tab is found in it.
' Refused fields and positions reach Err.

Const badIndex = 9 ' DISP_E_BADINDEX, as a script sees it
Const invalidArgument = 5 ' E_INVALIDARG
Const invalidFieldName = &H800478CB

Sub Main
    Dim report, header, crossTab
    Set report = NewOrdersReport()
    Set header = report.Areas("RH").Sections(1)
    Set crossTab = header.AddCrossTabObject(100, 100)
    CheckEqual crossTab.Kind, 8, "a cross-tab's kind"
    CheckEqual crossTab.RowGroups.Count, 0, "a new cross-tab's row groups"

    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.ColumnGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.Id}"
    crossTab.RowGroups(1).SortDirection = 1
    crossTab.EnableSuppressColumnGrandTotals = True
    crossTab.SummaryFields(1).SummaryType = 19
    CheckEqual crossTab.SummaryFields(1).SummaryType, 19, "the sum as a percentage of its row"
    CheckEqual crossTab.SummaryFields(1).SummarizedField.SummaryType, 0, "the percentage's part, a sum"
    CheckEqual crossTab.RowGroups.Count, 1, "the row groups"
    CheckEqual crossTab.SummaryFields.Count, 2, "the summaries"
    CheckEqual crossTab.RowGroups(1).Field.Name, "{Orders.Customer}", "the row group's field"
    Refusals crossTab

    Dim path, reopened
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("crosstab.rpt")
    report.Save path
    Set report = Nothing
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(path)
    Set reopened = report.Areas("RH").Sections(1).ReportObjects(1)
    CheckEqual reopened.Kind, 8, "the reopened cross-tab"
    CheckEqual reopened.RowGroups.Count, 1, "its row groups"
    CheckEqual reopened.ColumnGroups.Count, 1, "its column groups"
    CheckEqual reopened.RowGroups(1).Field.Name, "{Orders.Customer}", "its row group's field"
    CheckEqual reopened.RowGroups(1).SortDirection, 1, "its row group's order"
    CheckEqual reopened.ColumnGroups(1).Field.Name, "{Orders.Region}", "its column group's field"
    CheckEqual reopened.SummaryFields.Count, 2, "its summaries"
    CheckEqual reopened.SummaryFields(1).SummaryType, 19, "its percentage"
    CheckEqual reopened.SummaryFields(2).SummaryType, 0, "its sum of the ids"
    CheckEqual reopened.EnableSuppressColumnGrandTotals, True, "its hidden column grand totals"
    CheckEqual reopened.EnableSuppressRowGrandTotals, False, "its row grand totals"
End Sub

Sub Refusals(crossTab)
    On Error Resume Next
    crossTab.SummaryFields.Add 12
    CheckError invalidArgument, "", "a summary of a number"
    crossTab.RowGroups.Delete 5
    CheckError badIndex, "", "a group past the last"
    crossTab.RowGroups(1).SortDirection = 2
    CheckError invalidArgument, "", "the records' own order for a group"
    Dim notes
    Set notes = crossTab.RowGroups.Add("{Orders.Nothing}")
    CheckError invalidArgument, "", "a field that the report does not have"
    crossTab.SummaryFields(2).SummaryType = 20
    CheckError &H8004792A, "", "a summary type past the last"
    On Error GoTo 0
End Sub
