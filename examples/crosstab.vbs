' Builds a cross-tab of the sales that scripts/example's database holds, through automation alone: regions and their
' customers down, the quarters of the year across, the sum of the amounts and the number of orders in every cell,
' with each region's subtotal, the quarters' totals and the grand total. Writes the report file, a PDF and separated
' values; examples/check_crosstab.py then judges every figure of both by SQL.
' usage: cscript crosstab.vbs FOLDER   (the folder holds sales.db; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const separatedValues = 5    ' ztEFTCommaSeparatedValues
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
    Dim application, report, title, crossTab
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    report.ReportTitle = "Sales by region and quarter"

    Set title = report.Areas("RH").Sections(1).AddTextObject("Sales by region and quarter, 2024", 0, 60)
    title.Font.Size = 16
    title.Font.Bold = True
    title.Width = 7000
    title.Height = 400

    ' The orders show only in the cross-tab.
    report.Areas("D").Sections(1).Suppress = True

    ' The cross-tab stands in a section of its own below the title.
    report.Areas("RH").Sections.Add
    Set crossTab = report.Areas("RH").Sections(2).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.RowGroups.Add "{Orders.Customer}"
    ' The quarter of each order, "Q1" to "Q4", as a formula: the columns read as the quarters they are.
    report.FormulaFields.Add "Quarter", """Q"" & ToText(DatePart(""q"", {Orders.OrderDate}), 0)"
    crossTab.ColumnGroups.Add "{@Quarter}"
    ' A number is summed; a text is counted: the amounts, and the number of orders.
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.Customer}"

    report.Save folder & "\crosstab.rpt"
    ExportTo report, pdfFormat, folder & "\crosstab.pdf"
    ExportTo report, separatedValues, folder & "\crosstab.csv"
End Sub

Sub ExportTo(report, format, path)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = format
    options.DestinationType = toDisk
    options.DiskFileName = path
    report.Export False
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote crosstab.rpt, .pdf and .csv"
