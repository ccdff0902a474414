' A report with a cross-tab in its footer and one in each group's footer reads its records, which total them, is saved
' with its data and opens again with the database moved away, reading the same records from the file.

Const anyValue = 14 ' ztGCAnyValue
Const ascending = 0

' The orders of the fixture, in a copy that the script may move away.
Function NewReport(database)
    Dim report
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add database, "Orders"
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Amount}", 2400, 0
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Region"), anyValue, ascending
    AddCrossTab report.Areas("RF").Sections(1)
    AddCrossTab report.Areas("GF1").Sections(1)
    Set NewReport = report
End Function

' Customers down, regions across: the sum of the amounts and the count of the orders.
Sub AddCrossTab(section)
    Dim crossTab
    Set crossTab = section.AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.ColumnGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.Customer}"
End Sub

' Every record's customer and amount, in report order.
Function Rows(report)
    Dim count, all, i
    count = 100
    all = report.GetNextRows(0, count)
    Rows = ""
    For i = 0 To count - 1
        Rows = Rows & all(i, 0) & " " & all(i, 1) & "; "
    Next
End Function

Sub Main
    Dim files, database, report, live, reopened
    Set files = CreateObject("Scripting.FileSystemObject")
    database = files.GetAbsolutePathName("orders.db")
    files.CopyFile SourceFolder() & "\tests\fixtures\data\orders.db", database
    Set report = NewReport(database)
    report.ReadRecords
    live = Rows(report)
    Check Len(live) > 0, "the records of a report with cross-tabs"
    report.Save "crosstabs.rpt"
    Set report = Nothing
    files.DeleteFile database

    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("crosstabs.rpt")
    CheckEqual report.HasSavedData, True, "saved with its records"
    CheckEqual report.Areas("RF").Sections(1).ReportObjects(1).Kind, 8, "the report's cross-tab"
    CheckEqual report.Areas("GF1").Sections(1).ReportObjects(1).Kind, 8, "the group's cross-tab"
    report.ReadRecords
    reopened = Rows(report)
    CheckEqual reopened, live, "the records read from the file"
End Sub
