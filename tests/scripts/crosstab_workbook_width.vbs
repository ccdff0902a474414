' A cross-tab of the examples' orders with a column for each order and three figures in each cell is wider than the
' 256 columns of a workbook's sheet: the Excel export fails, saying so, rather than leave out the columns past the
' sheet's last, and writes no file. The same grid a column a customer fits, and is written.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function OrdersCrossTab(across)
    Dim report, crossTab, summary
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add fso.GetAbsolutePathName("sales.db"), "Orders"
    report.Areas("D").Sections(1).Suppress = True
    Set crossTab = report.Areas("RH").Sections(1).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.ColumnGroups.Add across
    For Each summary In Array(0, 4, 6) ' ztSTSum, ztSTMaximum, ztSTCount
        crossTab.SummaryFields.Add "{Orders.Amount}"
        crossTab.SummaryFields(crossTab.SummaryFields.Count).SummaryType = summary
    Next
    Set OrdersCrossTab = report
End Function

Sub ExportWorkbook(report, name)
    report.ExportOptions.FormatType = 36 ' ztEFTExcel97
    report.ExportOptions.DestinationType = 1 ' ztEDTDiskFile
    report.ExportOptions.DiskFileName = fso.GetAbsolutePathName(name)
    report.Export False
End Sub

Sub Main
    Dim made, description
    made = JudgeLine("crosstab_wide.py", "sales " & UnixPath("sales.db"))
    Check Left(made, 4) = "made", "the sales: " & made
    On Error Resume Next
    ExportWorkbook OrdersCrossTab("{Orders.OrderId}"), "wide.xls"
    Check Err.Number <> 0, "a cross-tab wider than a sheet is refused"
    description = Err.Description
    Err.Clear
    On Error GoTo 0
    Check InStr(description, "columns wide, more than the 256 columns that a sheet holds") > 0, description
    Check Not fso.FileExists("wide.xls"), "no workbook is left"
    ExportWorkbook OrdersCrossTab("{Orders.Customer}"), "narrow.xls"
    Check fso.FileExists("narrow.xls"), "a cross-tab that fits is written"
End Sub
