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

' A cross-tab of the customers in named groups, in the order given, the rest under "Others", as separated values: a
' line a customer's group, its sum after its name.
Function NamedGroupLines(report, name)
    report.ExportOptions.FormatType = 5 ' ztEFTCommaSeparatedValues
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = name
    report.Export False
    NamedGroupLines = Replace(CreateObject("Scripting.FileSystemObject").OpenTextFile(name).ReadAll(), vbCrLf, "; ")
End Function

' Saved with its data and opened with the database gone, the groups of a specified order keep their names: the
' figures come from the saved grids, and each heading names the group that its number stands for.
Sub NamedGroupsComeBack(database)
    Dim files, report, crossTab, g
    Set files = CreateObject("Scripting.FileSystemObject")
    files.CopyFile SourceFolder() & "\tests\fixtures\data\orders.db", database
    ReDim g(1, 1)
    g(0, 0) = "Largest"
    g(1, 0) = "{Orders.Customer} = ""Carter"""
    g(0, 1) = "Earliest"
    g(1, 1) = "{Orders.Customer} = ""Abbott"""
    Set report = NewNamedCustomersReport(database, g, crossTab)
    crossTab.SummaryFields.Add "{Orders.Amount}"
    Set crossTab = Nothing
    Const named = ",Total; Largest,310; Earliest,162.75; Others,95.75; Total,568.5; "
    CheckEqual NamedGroupLines(report, "named.csv"), named, "the named groups as they are read"
    report.Save "named.rpt"
    Set report = Nothing
    files.DeleteFile database
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("named.rpt")
    CheckEqual NamedGroupLines(report, "reopened.csv"), named, "the named groups from the saved data"
End Sub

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
    Set report = Nothing
    NamedGroupsComeBack database
End Sub
