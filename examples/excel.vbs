' Builds a report of the sales by region through automation alone, over the database that scripts/example makes, and
' exports it twice as an Excel 97 workbook: as the report lays it out, each region's total and the grand total being
' SUM formulas over the orders that they add up, and as the data alone, one row an order under column headings.
' examples/check_excel.py then judges every cell of both by SQL.
' usage: cscript excel.vbs FOLDER   (the folder holds sales.db; the outputs go there too)

Const groupOnAnyValue = 14   ' ztGCAnyValue
Const ascending = 0
Const sumOf = 0              ' ztSTSum
Const excel97 = 36           ' ztEFTExcel97
Const excelDataOnly = 38     ' ztEFTExcelDataOnly
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
    Dim application, report, orders, details
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    Set orders = report.Database.Tables(1)

    ' Each region's orders under its name, its total below them, and the grand total at the end.
    report.AddGroup 0, orders.Fields.GetItemByName("Region"), groupOnAnyValue, ascending
    report.Areas("GH1").Sections(1).AddFieldObject "{Orders.Region}", 0, 60
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject "{Orders.OrderId}", 0, 60
    details.AddFieldObject "{Orders.OrderDate}", 1000, 60
    details.AddFieldObject("{Orders.Customer}", 2500, 60).Width = 2300
    details.AddFieldObject("{Orders.Amount}", 8000, 60).Width = 1600
    report.Areas("GF1").Sections(1).AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600
    report.Areas("RF").Sections(1).AddTextObject "Total", 0, 60
    report.Areas("RF").Sections(1).AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600

    Dim options
    Set options = report.ExportOptions
    options.FormatType = excel97
    options.DestinationType = toDisk
    options.DiskFileName = folder & "\excel.xls"
    options.ExcelUseWorksheetFunctions = True
    report.Export False
    options.FormatType = excelDataOnly
    options.DiskFileName = folder & "\excel-data.xls"
    report.Export False
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote excel.xls and excel-data.xls"
