' Builds charts of every common kind through automation alone, over the database that scripts/example makes and over
' a made-up table of yearly sales, and writes each report's PDF and then its file, saved with the records that it
' read; examples/check_charts.py then reads each chart's labels, values and shapes back from the PDFs and judges them
' by SQL.
'   charts.pdf: a cross-tab of the regions' sums with a bar chart of it, which shows each bar's value and the data
'   axis' major gridlines, and a pie of the same sums whose slices and legend show each region's share; a scatter of
'   every order's amount by its quantity; a chart of the report's groups, a bar a region; and, in each region's
'   header, a chart of that region's customers; and in the report footer a subreport with a bar chart of its own
'   cross-tab of the quantities by region.
'   charts_by_year.pdf: a cross-tab of the regions by year with a stacked bar chart of it, a line through the months'
'   sums, and the regions by year as 3D risers.
'   charts_by_country.pdf: the shipments' sums of twenty countries as bars and as a pie.
' With "saved" after the folder it opens the two reports that it saved, while their databases are away, and writes each
' one's PDF and separated values again from what it saved: charts_saved.pdf and .csv, charts_by_year_saved.pdf and
' .csv, which check_charts.py judges as it judges the others.
' usage: cscript charts.vbs FOLDER [saved]   (the folder holds sales.db and yearly.db; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const separatedValues = 5    ' ztEFTCommaSeparatedValues
Const toDisk = 1             ' ztEDTDiskFile
Const groupGraph = 0         ' ztGroupGraph
Const detailGraph = 1        ' ztDetailGraph
Const crossTabGraph = 2      ' ztCrossTabGraph
Const showValue = 2          ' the data points show their values
Const majorGridlines = 2     ' ztGridlineMajor
Const stackedBars = 1        ' ztBarStacked
Const lineWithMarkers = 13   ' ztLineSideBySideWithMarkers
Const pieChart = 30          ' ztPie
Const threeDRisers = 50      ' zt3DRiser
Const scatter = 70           ' ztXYScatter
Const percentOneDecimal = 6  ' ztPercentOneDecimal
Const percentLegend = 0      ' ztPercentLegend
Const groupOnAnyValue = 14   ' ztGCAnyValue
Const ascending = 0
Const diamonds = 5           ' ztDiamondMarker
Const smallMarkers = 1       ' ztSmallMarkers

Sub Main(folder)
    Dim application
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    SalesCharts application, folder
    YearlyCharts application, folder
    CountryCharts application, folder
End Sub

Sub ExportSaved(folder)
    Dim application, fso, name, report
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set fso = CreateObject("Scripting.FileSystemObject")
    For Each name In Array("sales.db", "yearly.db")
        If fso.FileExists(folder & "\" & name) Then Err.Raise 5, "charts", "the database " & name & " is still there"
    Next
    For Each name In Array("charts", "charts_by_year")
        Set report = application.OpenReport(folder & "\" & name & ".rpt")
        If Not report.HasSavedData Then Err.Raise 5, "charts", name & ".rpt holds no saved data"
        ExportTo report, pdfFormat, folder & "\" & name & "_saved.pdf"
        ExportTo report, separatedValues, folder & "\" & name & "_saved.csv"
        Set report = Nothing
    Next
End Sub

' A chart in a new section of the report header, with its title, 6 by 3 inches; its kind is set once it has its
' data, as a kind must fit the fields that it shows.
Function AddChart(report, dataType, source, title)
    Dim sections, chart
    Set sections = report.Areas("RH").Sections
    sections.Add
    If IsObject(source) Then
        Set chart = sections(sections.Count).AddGraphObject(dataType, 0, 200, source)
    Else
        Set chart = sections(sections.Count).AddGraphObject(dataType, 0, 200)
    End If
    chart.Title = title
    chart.Width = 8640
    chart.Height = 4320
    Set AddChart = chart
End Function

Sub AddTitle(report, text)
    Dim title
    Set title = report.Areas("RH").Sections(1).AddTextObject(text, 0, 60)
    title.Font.Size = 16
    title.Font.Bold = True
    title.Width = 7000
    title.Height = 400
End Sub

Sub SalesCharts(application, folder)
    Dim report, crossTab, chart, pie, orders, perCustomer, region, byGroup
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    report.ReportTitle = "Sales by region"
    AddTitle report, "Sales by region, 2024"

    ' The orders show only in the charts and the cross-tab.
    report.Areas("D").Sections(1).Suppress = True

    ' The cross-tab of the regions' sums stands in a section of its own, and the charts of it in the ones below.
    report.Areas("RH").Sections.Add
    Set crossTab = report.Areas("RH").Sections(2).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    Set chart = AddChart(report, crossTabGraph, crossTab, "Regional sales")
    chart.XAxisTitle = "Region"
    chart.YAxisTitle = "Amount"
    chart.DataPoint = showValue
    chart.DataAxisGridline = majorGridlines

    ' The pie of the same sums: each slice labelled with its share, the legend naming each region with it too.
    Set pie = AddChart(report, crossTabGraph, crossTab, "Shares by region")
    pie.GraphType = pieChart
    pie.DataPoint = showValue
    pie.DataValueNumberFormat = percentOneDecimal
    pie.LegendLayout = percentLegend

    ' A point for each order: its quantity across, its amount up.
    Set orders = AddChart(report, detailGraph, Empty, "Order sizes")
    orders.EnableForEachRecord = True
    orders.SummaryFields.Add "{Orders.Quantity}"
    orders.SummaryFields.Add "{Orders.Amount}"
    orders.GraphType = scatter
    orders.MarkerSize = smallMarkers

    ' In each region's header its name, and a chart of its customers' sums.
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Region"), groupOnAnyValue, ascending
    Set region = report.Areas("GH1").Sections(1).AddFieldObject("{Orders.Region}", 0, 60)
    region.Font.Bold = True
    Set perCustomer = report.Areas("GH1").Sections(1).AddGraphObject(detailGraph, 0, 400)
    perCustomer.ConditionFields.Add "{Orders.Customer}"
    perCustomer.SummaryFields.Add "{Orders.Amount}"
    perCustomer.Title = "Customers"
    perCustomer.DataPoint = showValue
    perCustomer.Width = 8640
    perCustomer.Height = 3600

    ' A chart of the groups in the report header: a bar a region, as high as the region's sum.
    Set byGroup = AddChart(report, groupGraph, Empty, "Group sums")
    byGroup.ConditionFields.Add "{Orders.Region}"
    byGroup.SummaryFields.Add "Sum ({Orders.Amount}, {Orders.Region})"
    byGroup.DataPoint = showValue

    AddSubreportChart report, folder

    ExportTo report, pdfFormat, folder & "\charts.pdf"
    SaveWithData report, folder & "\charts.rpt"
End Sub

' A subreport in the report footer with a chart of its own: a cross-tab of the quantities by region and a bar chart of
' it. The report is saved with the subreport's records too, and the chart draws the same bars from them.
Sub AddSubreportChart(report, folder)
    Dim holder, inner, crossTab, chart
    Set holder = report.Areas("RF").Sections(1).AddSubreportObject("Quantities", 0, 0)
    holder.Width = 9000
    Set inner = holder.OpenSubreport()
    inner.Database.Tables.Add folder & "\sales.db", "Orders"
    inner.Areas("D").Sections(1).Suppress = True
    Set crossTab = inner.Areas("RH").Sections(1).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Quantity}"
    inner.Areas("RH").Sections.Add
    Set chart = inner.Areas("RH").Sections(2).AddGraphObject(crossTabGraph, 0, 200, crossTab)
    chart.Title = "Quantities by region"
    chart.Width = 8640
    chart.Height = 4320
    chart.DataPoint = showValue
End Sub

Sub YearlyCharts(application, folder)
    Dim report, crossTab, stacked, months, risers
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\yearly.db", "YearlySales"
    report.ReportTitle = "Sales by region and year"
    AddTitle report, "Sales by region and year"
    report.Areas("D").Sections(1).Suppress = True

    report.Areas("RH").Sections.Add
    Set crossTab = report.Areas("RH").Sections(2).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{YearlySales.Region}"
    crossTab.ColumnGroups.Add "{YearlySales.Year}"
    crossTab.SummaryFields.Add "{YearlySales.Amount}"

    ' A stack for each region, a part of it for each year, each part with its figure: the cross-tab's regions stand
    ' along the axis, its years are the series.
    Set stacked = AddChart(report, crossTabGraph, crossTab, "Stacked by region")
    stacked.ConditionFields.Add "{YearlySales.Year}"
    stacked.GraphType = stackedBars
    stacked.YAxisTitle = "Amount"
    stacked.DataPoint = showValue

    ' A line through each month's sum of the three years.
    Set months = AddChart(report, detailGraph, Empty, "Monthly sales")
    months.ConditionFields.Add "{YearlySales.Month}"
    months.SummaryFields.Add "{YearlySales.Amount}"
    months.GraphType = lineWithMarkers
    months.XAxisTitle = "Month"
    months.YAxisTitle = "Amount"
    months.DataPoint = showValue
    months.MarkerShape = diamonds

    ' The same as risers in three dimensions, the regions (the first condition) along the floor and the years into the
    ' depth: a chart of the details by both, as the kind's check counts a cross-tab's chart as one group over one
    ' summary.
    Set risers = AddChart(report, detailGraph, Empty, "Risers by year")
    risers.ConditionFields.Add "{YearlySales.Region}"
    risers.ConditionFields.Add "{YearlySales.Year}"
    risers.SummaryFields.Add "{YearlySales.Amount}"
    risers.GraphType = threeDRisers

    ExportTo report, pdfFormat, folder & "\charts_by_year.pdf"
    SaveWithData report, folder & "\charts_by_year.rpt"
End Sub

' More categories than the chart library's palette holds: a bar for each of the twenty countries that goods were
' shipped to, and a pie of the same sums whose slices show each country's share. Each country takes a colour of its
' own, the bars' names are turned to fit below them, and the pie's labels stand in columns beside it.
Sub CountryCharts(application, folder)
    Dim report, bars, pie
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Shipments"
    report.ReportTitle = "Shipments by country"
    AddTitle report, "Shipments by country"
    report.Areas("D").Sections(1).Suppress = True

    Set bars = AddChart(report, detailGraph, Empty, "Countries")
    bars.ConditionFields.Add "{Shipments.Country}"
    bars.SummaryFields.Add "{Shipments.Amount}"

    Set pie = AddChart(report, detailGraph, Empty, "Country shares")
    pie.ConditionFields.Add "{Shipments.Country}"
    pie.SummaryFields.Add "{Shipments.Amount}"
    pie.GraphType = pieChart
    pie.DataPoint = showValue
    pie.DataValueNumberFormat = percentOneDecimal
    pie.Height = 7200

    ExportTo report, pdfFormat, folder & "\charts_by_country.pdf"
End Sub

' Saved after the export, the report keeps the records that it read and draws its charts from them again with the
' database gone (ExportSaved).
Sub SaveWithData(report, path)
    If Not report.HasSavedData Then Err.Raise 5, "charts", "the report read no records to save"
    report.Save path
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
Dim saved
saved = WScript.Arguments.Count > 1
On Error Resume Next
If saved Then
    If WScript.Arguments(1) <> "saved" Then Err.Raise 5, "charts", "usage: charts.vbs FOLDER [saved]"
    If Err.Number = 0 Then ExportSaved WScript.Arguments(0)
Else
    Main WScript.Arguments(0)
End If
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
If saved Then
    WScript.Echo "Wrote charts_saved.pdf, charts_by_year_saved.pdf and their separated values"
Else
    WScript.Echo "Wrote charts.rpt, charts_by_year.rpt, their PDFs and charts_by_country.pdf"
End If
