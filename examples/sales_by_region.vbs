' Builds a sales report through automation alone, over the database that scripts/example makes, and writes it four
' ways: the report file, a PDF, separated values and HTML.
' usage: cscript sales_by_region.vbs FOLDER   (the folder holds sales.db; the outputs go there too)

Const groupOnAnyValue = 14   ' ztGCAnyValue
Const ascending = 0
Const sumOf = 0              ' ztSTSum
Const pageNofM = 17          ' ztSVTPageNofM
Const printDate = 0          ' ztSVTPrintDate
Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const separatedValues = 5    ' ztEFTCommaSeparatedValues
Const html = 32              ' ztEFTHTML40
Const toDisk = 1             ' ztEDTDiskFile
Const fontColour = 180       ' the condition formula of a field's colour

Sub Main(folder)
    Dim application, report, orders
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    Set orders = report.Database.Tables(1)
    report.ReportTitle = "Sales by region"

    ' A title, and headings on every page.
    Dim title, heading, details, pageFooter
    Set title = report.Areas("RH").Sections(1).AddTextObject("Sales by region, 2024", 0, 60)
    title.Font.Size = 18
    title.Font.Bold = True
    title.Width = 6000
    title.Height = 440
    report.Areas("RH").Sections(1).AddSpecialVarFieldObject printDate, 7600, 120
    Set heading = report.Areas("PH").Sections(1)
    Headings heading, Array("Order", "Date", "Customer", "Quantity", "Unit price", "Amount")
    heading.AddLineObject 0, 300, 9600, 300

    ' The orders of each region, with a formula and the large amounts in red.
    report.AddGroup 0, orders.Fields.GetItemByName("Region"), groupOnAnyValue, ascending
    Dim region, unitPrice, amount
    Set region = report.Areas("GH1").Sections(1).AddFieldObject("{Orders.Region}", 0, 60)
    region.Font.Bold = True
    Set details = report.Areas("D").Sections(1)
    Set unitPrice = report.FormulaFields.Add("UnitPrice", "{Orders.Amount} / {Orders.Quantity}")
    Columns details, Array("{Orders.OrderId}", "{Orders.OrderDate}", "{Orders.Customer}", "{Orders.Quantity}", _
                           "{@UnitPrice}", "{Orders.Amount}")
    Set amount = details.ReportObjects(details.ReportObjects.Count)
    amount.ConditionFormula(fontColour) = "If {Orders.Amount} > 1000 Then Red Else Black"

    ' A subtotal under each region, a rule and the grand total at the end, and the page count in the footer.
    Dim footer
    Set footer = report.Areas("GF1").Sections(1)
    footer.AddLineObject 8000, 20, 9600, 20
    footer.AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600
    report.Areas("RF").Sections(1).AddTextObject "Total", 0, 60
    report.Areas("RF").Sections(1).AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600
    report.Areas("PF").Sections(1).AddSpecialVarFieldObject pageNofM, 8000, 60

    report.Save folder & "\sales_by_region.rpt"
    ExportTo report, pdfFormat, folder & "\sales_by_region.pdf"
    ExportTo report, separatedValues, folder & "\sales_by_region.csv"
    ExportTo report, html, folder & "\sales_by_region.html"
End Sub

' Where each column starts and how wide it is, in twips; the numbers and their headings lie to the right.
Dim columnLeft, columnWidth, columnIsNumber
columnLeft = Array(0, 1000, 2500, 4900, 6300, 8000)
columnWidth = Array(800, 1300, 2300, 1200, 1500, 1600)
columnIsNumber = Array(True, False, False, True, True, True)
Const ztRightAlign = 3

Sub Headings(section, texts)
    Dim i, heading
    For i = 0 To UBound(texts)
        Set heading = section.AddTextObject(texts(i), columnLeft(i), 60)
        heading.Font.Bold = True
        heading.Width = columnWidth(i)
        If columnIsNumber(i) Then heading.HorAlignment = ztRightAlign
    Next
End Sub

' Order numbers and quantities are whole numbers: they show no decimals.
Sub Columns(section, fields)
    Dim i, column
    For i = 0 To UBound(fields)
        Set column = section.AddFieldObject(fields(i), columnLeft(i), 0)
        column.Width = columnWidth(i)
        If i = 0 Or i = 3 Then column.DecimalPlaces = 0
    Next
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
WScript.Echo "Wrote sales_by_region.rpt, .pdf, .csv and .html"
