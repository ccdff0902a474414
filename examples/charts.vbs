' Builds a bar chart of the sales by region, over the database that scripts/example makes, through automation alone:
' a cross-tab of the regions' sums, a bar chart of it, asked to show each bar's value and the data axis' major
' gridlines, and a pie of the same sums whose slices and legend show each region's share. Writes the report file and
' a PDF; examples/check_charts.py then reads the charts' names, the bars' axis and heights and the pie's shares back
' from the PDF and judges them by SQL.
' usage: cscript charts.vbs FOLDER   (the folder holds sales.db; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile
Const crossTabGraph = 2      ' ztCrossTabGraph
Const showValue = 2          ' the data points show their values
Const majorGridlines = 2     ' ztGridlineMajor
Const pieChart = 30          ' ztPie
Const percentOneDecimal = 6  ' ztPercentOneDecimal
Const percentLegend = 0      ' ztPercentLegend

Sub Main(folder)
    Dim application, report, title, crossTab, chart, pie
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    report.ReportTitle = "Sales by region"

    Set title = report.Areas("RH").Sections(1).AddTextObject("Sales by region, 2024", 0, 60)
    title.Font.Size = 16
    title.Font.Bold = True
    title.Width = 7000
    title.Height = 400

    ' The orders show only in the chart and its cross-tab.
    report.Areas("D").Sections(1).Suppress = True

    ' The cross-tab of the regions' sums stands in a section of its own, and the chart of it in one below.
    report.Areas("RH").Sections.Add
    Set crossTab = report.Areas("RH").Sections(2).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    report.Areas("RH").Sections.Add
    Set chart = report.Areas("RH").Sections(3).AddGraphObject(crossTabGraph, 0, 200, crossTab)
    chart.Title = "Regional sales"
    chart.XAxisTitle = "Region"
    chart.YAxisTitle = "Amount"
    chart.DataPoint = showValue
    chart.DataAxisGridline = majorGridlines
    chart.Width = 8640
    chart.Height = 4320

    ' The pie of the same sums: each slice labelled with its share, the legend naming each region with it too.
    report.Areas("RH").Sections.Add
    Set pie = report.Areas("RH").Sections(4).AddGraphObject(crossTabGraph, 0, 200, crossTab)
    pie.GraphType = pieChart
    pie.Title = "Shares by region"
    pie.DataPoint = showValue
    pie.DataValueNumberFormat = percentOneDecimal
    pie.LegendLayout = percentLegend
    pie.Width = 8640
    pie.Height = 4320

    report.Save folder & "\charts.rpt"
    ExportTo report, pdfFormat, folder & "\charts.pdf"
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
WScript.Echo "Wrote charts.rpt and .pdf"
