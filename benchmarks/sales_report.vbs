' Builds the benchmark's report through automation and times one piece of work on it.
' usage: cscript sales_report.vbs DATABASE WORK [OUTPUT]
'   DATABASE is an SQLite file, or "postgres" for the table "sales" of the PostgreSQL server that the environment
'   names (ZENTYR_PG_DSN, ZENTYR_PG_DATABASE, ZENTYR_PG_USER and ZENTYR_PG_PASSWORD, as scripts/lib/postgres.sh
'   gives them).
'   WORK is "read" (ReadRecords), "csv", "xls" (a workbook of 97), "pdf" or "html" (an export to OUTPUT, reading
'   included), or "save" (saves the report to OUTPUT, for the start-up measure); "crosstab" reads the report with a cross-tab of the regions by month in its
'   footer, and "widecrosstab" with one of 10,000 rows by 100 columns, each with the sum of the prices and the count
'   of the customers in every cell; "groupcrosstab" exports to PDF with a cross-tab in each region's header, of the
'   tens of the quantities by the prices' tenths; "groupchart" the same with a chart of that cross-tab in its place,
'   the cross-tab itself hidden; "again" hides the details, exports to separated values and times an export to PDF
'   from the records already read; "servergroup" exports to PDF a report of the regions alone, their
'   sums and counts grouped by the server, the details hidden; "plaincsv" exports to separated values a report of
'   five detail fields alone, which has no formula, no sort and no group; "xlspictures" exports to a workbook of 97
'   the table of pictures that DATABASE then holds, a number and a picture on each row.
' The last line is "seconds=" and the time the work took, as the script host's clock gives it.

Const groupOnAnyValue = 14   ' ztGCAnyValue
Const ascending = 0
Const sumOf = 0              ' ztSTSum
Const countOf = 6            ' ztSTCount
Const pageNumber = 7         ' ztSVTPageNumber
Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const separatedValues = 5    ' ztEFTCommaSeparatedValues
Const htmlFormat = 32        ' ztEFTHTML40
Const excel97 = 36           ' ztEFTExcel97
Const toDisk = 1             ' ztEDTDiskFile
Const monthly = 4            ' ztGCMonthly

Sub AddSales(report, database)
    Dim environment
    If database <> "postgres" Then
        report.Database.Tables.Add database, "sales"
        Exit Sub
    End If
    Set environment = CreateObject("WScript.Shell").Environment("PROCESS")
    report.Database.Tables.Add "sales", , , 1, "ztdb_odbc.dll", environment("ZENTYR_PG_DSN"), _
        environment("ZENTYR_PG_DATABASE"), , environment("ZENTYR_PG_USER"), environment("ZENTYR_PG_PASSWORD")
End Sub

' The regions with the sum of their prices and the count of their sales, which the server groups.
Function BuildServerGroupedReport(database)
    Dim report, sales, footer
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    AddSales report, database
    Set sales = report.Database.Tables(1)
    report.AddGroup 0, sales.Fields.GetItemByName("region"), groupOnAnyValue, ascending
    report.Areas("GH1").Sections(1).AddFieldObject "{sales.region}", 0, 0
    report.Areas("D").Sections(1).AddFieldObject "{sales.id}", 0, 0
    report.Areas("D").HideForDrillDown = True
    Set footer = report.Areas("GF1").Sections(1)
    footer.AddSummaryFieldObject("{sales.price}", sumOf, 3000, 0).Width = 1600
    footer.AddSummaryFieldObject("{sales.id}", countOf, 5200, 0).Width = 1000
    report.PerformGroupingOnServer = True
    Set BuildServerGroupedReport = report
End Function

' The detail fields of the benchmark's report that are the table's own, with nothing that the engine must compute.
Function BuildPlainReport(database)
    Dim report, sales, details, i, column, fields
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    AddSales report, database
    Set sales = report.Database.Tables(1)
    Set details = report.Areas("D").Sections(1)
    fields = Array("{sales.id}", "{sales.customer}", "{sales.sold}", "{sales.qty}", "{sales.price}")
    For i = 0 To UBound(fields)
        Set column = details.AddFieldObject(fields(i), i * 1600, 0)
        column.Width = 1500
        If i = 0 Or i = 3 Then column.DecimalPlaces = 0
    Next
    Set BuildPlainReport = report
End Function

' Each row of the table of pictures (benchmarks/make_pictures_table.py): its number and its picture.
Function BuildPicturesReport(database)
    Dim report, details, picture
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add database, "pictures"
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject("{pictures.id}", 0, 0).DecimalPlaces = 0
    Set picture = details.AddBlobFieldObject("{pictures.picture}", 1600, 0)
    picture.Width = 960
    picture.Height = 720
    Set BuildPicturesReport = report
End Function

Function BuildReport(database)
    Dim report, sales, details, footer, i, column
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    AddSales report, database
    Set sales = report.Database.Tables(1)
    report.FormulaFields.Add "Amount", "{sales.qty} * {sales.price}"

    report.AddGroup 0, sales.Fields.GetItemByName("region"), groupOnAnyValue, ascending
    report.Areas("GH1").Sections(1).AddFieldObject "{sales.region}", 0, 0
    report.RecordSortFields.Add sales.Fields.GetItemByName("customer"), ascending

    Set details = report.Areas("D").Sections(1)
    Dim fields, lefts, widths
    fields = Array("{sales.id}", "{sales.customer}", "{sales.sold}", "{sales.qty}", "{sales.price}", "{@Amount}")
    lefts = Array(0, 1200, 3600, 5200, 6400, 8000)
    widths = Array(1000, 2200, 1400, 1000, 1400, 1600)
    For i = 0 To UBound(fields)
        Set column = details.AddFieldObject(fields(i), lefts(i), 0)
        column.Width = widths(i)
        If i = 0 Or i = 3 Then column.DecimalPlaces = 0
    Next

    ' The totals take the widths of the columns above them: a region's sum runs to tens of millions.
    Set footer = report.Areas("GF1").Sections(1)
    footer.AddSummaryFieldObject("{@Amount}", sumOf, 8000, 0).Width = widths(5)
    footer.AddSummaryFieldObject("{sales.id}", countOf, 5200, 0).Width = widths(3)
    report.Areas("PF").Sections(1).AddSpecialVarFieldObject pageNumber, 8000, 0
    Set BuildReport = report
End Function

' A cross-tab in the area's first section, below what the section holds: its rows and columns are grouped by the
' fields given, the dates by month.
Sub AddCrossTab(report, area, top, rowField, columnField)
    Dim crossTab
    Set crossTab = report.Areas(area).Sections(1).AddCrossTabObject(0, top)
    crossTab.RowGroups.Add rowField
    crossTab.ColumnGroups.Add columnField
    If columnField = "{sales.sold}" Then crossTab.ColumnGroups(1).Condition = monthly
    crossTab.SummaryFields.Add "{sales.price}"
    crossTab.SummaryFields.Add "{sales.customer}"
End Sub

' A chart of the section's last object, a cross-tab, where the cross-tab stood; the cross-tab is hidden.
Sub AddChartInPlace(section)
    Dim crossTab
    Set crossTab = section.ReportObjects(section.ReportObjects.Count)
    section.AddGraphObject 2, 0, crossTab.Top, crossTab ' 2: ztCrossTabGraph
    crossTab.Suppress = True
End Sub

Sub ExportTo(report, format, path)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = format
    options.DestinationType = toDisk
    options.DiskFileName = path
    report.Export False
End Sub

Sub Main(arguments)
    Dim report, work, started
    work = arguments(1)
    If work = "servergroup" Then
        Set report = BuildServerGroupedReport(arguments(0))
    ElseIf work = "plaincsv" Then
        Set report = BuildPlainReport(arguments(0))
    ElseIf work = "xlspictures" Then
        Set report = BuildPicturesReport(arguments(0))
    Else
        Set report = BuildReport(arguments(0))
    End If
    If work = "crosstab" Then AddCrossTab report, "RF", 0, "{sales.region}", "{sales.sold}"
    If work = "widecrosstab" Then
        ' Ten thousand rows of ids, and a hundred columns of the prices' cents.
        report.FormulaFields.Add "Row", "{sales.id} mod 10000"
        report.FormulaFields.Add "Cents", "Truncate({sales.price} * 100) mod 100"
        AddCrossTab report, "RF", 0, "{@Row}", "{@Cents}"
    End If
    If work = "groupcrosstab" Then
        report.FormulaFields.Add "Tens", "Truncate({sales.qty} / 10)"
        report.FormulaFields.Add "Tenths", "Truncate({sales.price} * 10) mod 10"
        AddCrossTab report, "GH1", 300, "{@Tens}", "{@Tenths}"
    End If
    If work = "groupchart" Then
        report.FormulaFields.Add "Tens", "Truncate({sales.qty} / 10)"
        report.FormulaFields.Add "Tenths", "Truncate({sales.price} * 10) mod 10"
        AddCrossTab report, "GH1", 300, "{@Tens}", "{@Tenths}"
        AddChartInPlace report.Areas("GH1").Sections(1)
    End If
    If work = "again" Then
        report.Areas("D").HideForDrillDown = True
        ExportTo report, separatedValues, arguments(2) & ".csv"
    End If
    started = Timer
    Select Case work
        Case "read" report.ReadRecords
        Case "csv", "plaincsv" ExportTo report, separatedValues, arguments(2)
        Case "html" ExportTo report, htmlFormat, arguments(2)
        Case "xls", "xlspictures" ExportTo report, excel97, arguments(2)
        Case "pdf", "groupcrosstab", "groupchart", "again", "servergroup" ExportTo report, pdfFormat, arguments(2)
        Case "save" report.Save arguments(2)
        Case "crosstab", "widecrosstab" report.ReadRecords
        Case Else Err.Raise 5, , "There is no work """ & work & """."
    End Select
    Dim seconds
    seconds = Timer - started
    ' The clock starts again at midnight.
    If seconds < 0 Then seconds = seconds + 86400
    WScript.Echo "seconds=" & CStr(seconds)
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments
If Err.Number <> 0 Then
    ' An error without a description is named by its source, so that no failure is silent.
    If Err.Description = "" Then
        WScript.Echo "FAILED: error " & Hex(Err.Number) & " from " & Err.Source & ", with no description"
    Else
        WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    End If
    WScript.Quit 1
End If
