' Builds an invoice report through automation alone, over the database that make_invoices_db.py makes, and writes
' the report file and a PDF of one invoice a page: the company's logo and heading, the invoice's stamp from a picture
' column, the invoice's lines in a subreport linked by the invoice's number, the amount due that the subreport passes
' back through a shared variable, and that amount in red when the invoice is overdue on the date that the report's
' parameter gives.
' usage: cscript invoices.vbs FOLDER          (the folder holds invoices.db and logo.png; the outputs go there too)
'        cscript invoices.vbs FOLDER reopen   opens the saved report again and writes invoices_reopened.pdf from the
'                                             records that it saved

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile
Const dateField = 10         ' ztDateField
Const fontColour = 180       ' the condition formula of a field's colour
Const ztRightAlign = 3
Const pageNumber = 7         ' ztSVTPageNumber

' The day on which the amounts due are judged.
Const asOfDay = "2024-05-15"

Sub Main(folder)
    Dim application, report, invoices
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\invoices.db", "Invoices"
    Set invoices = report.Database.Tables(1)
    report.ReportTitle = "Invoices"
    ' Nothing stands above the company's heading, on the first invoice as on the others.
    report.Areas("RH").Sections(1).Suppress = True

    ' The day on which amounts are due or overdue; its value is given once the formulas use it.
    Dim asOf
    Set asOf = report.ParameterFields.Add("AsOf", dateField)
    asOf.Prompt = "Amounts due on"

    ' The company in every page's header.
    Dim header, company
    Set header = report.Areas("PH").Sections(1)
    header.Height = 1200
    Dim logo
    Set logo = header.AddPictureObject(folder & "\logo.png", 0, 0)
    logo.Width = 1000
    logo.Height = 1000
    Set company = header.AddTextObject("Halvorn Joinery Supplies", 1300, 100)
    company.Font.Size = 16
    company.Font.Bold = True
    company.Width = 6000
    company.Height = 400
    header.AddTextObject("1 Timber Yard, Northam", 1300, 560).Width = 6000
    header.AddLineObject 0, 1100, 9600, 1100

    ' One invoice a page: who it is for and when it is due, its stamp, its lines, and what is due.
    Dim details, lines, invoiceNumber
    Set details = report.Areas("D").Sections(1)
    details.Height = 2000
    Dim heading
    Set heading = details.AddTextObject("Invoice", 0, 100)
    heading.Font.Size = 14
    heading.Font.Bold = True
    heading.Width = 1300
    heading.Height = 400
    Set invoiceNumber = details.AddFieldObject("{Invoices.InvoiceId}", 1400, 100)
    invoiceNumber.DecimalPlaces = 0
    invoiceNumber.ThousandsSeparators = False
    invoiceNumber.Font.Size = 14
    invoiceNumber.Font.Bold = True
    invoiceNumber.Height = 400
    details.AddFieldObject("{Invoices.Customer}", 0, 600).Width = 4000
    details.AddFieldObject("{Invoices.Address}", 0, 860).Width = 4000
    details.AddTextObject("Invoice date", 5200, 600).Width = 1500
    details.AddFieldObject("{Invoices.InvoiceDate}", 6800, 600).Width = 1400
    details.AddTextObject("Due", 5200, 860).Width = 1500
    details.AddFieldObject("{Invoices.DueDate}", 6800, 860).Width = 1400
    ' The stamp that the invoice's row holds, green when paid and red when not.
    Dim stamp
    Set stamp = details.AddBlobFieldObject(invoices.Fields.GetItemByName("Stamp"), 8600, 100)
    stamp.Width = 900
    stamp.Height = 900
    Set lines = AddLines(report, details, invoices, folder)

    ' The amount due, which the subreport's footer leaves in a shared variable; in red when it is overdue.
    Dim dueSection, due, overdue
    Set dueSection = report.Areas("D").Sections.Add()
    dueSection.Height = 500
    report.FormulaFields.Add "AmountDue", "WhilePrintingRecords; Shared NumberVar invoiceTotal; invoiceTotal"
    report.FormulaFields.Add "Overdue", "{Invoices.Paid} = 0 And {Invoices.DueDate} < {?AsOf}"
    dueSection.AddTextObject("Amount due", 5200, 100).Width = 2000
    Set due = dueSection.AddFieldObject("{@AmountDue}", 7600, 100)
    due.Width = 1900
    due.Font.Bold = True
    due.ConditionFormula(fontColour) = "If {@Overdue} Then Red Else Black"
    report.FormulaFields.Add "OverdueMark", "If {@Overdue} Then ""OVERDUE"" Else """""
    Set overdue = dueSection.AddFieldObject("{@OverdueMark}", 0, 100)
    overdue.Font.Bold = True
    overdue.Width = 2000
    overdue.ConditionFormula(fontColour) = "Red"
    dueSection.NewPageAfter = True
    asOf.SetCurrentValue CDate(asOfDay)
    report.Areas("PF").Sections(1).AddSpecialVarFieldObject pageNumber, 8600, 60

    ' Saved after the run, the report keeps the records that it read.
    ExportTo report, folder & "\invoices.pdf"
    report.Save folder & "\invoices.rpt"

End Sub

' The saved report, opened again (by a later run of the script, with the database moved away), shows the same
' invoices from the records that it saved.
Sub Reopen(folder)
    Dim report, kept
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(folder & "\invoices.rpt")
    kept = report.HasSavedData
    If Not kept Then Err.Raise 5, "invoices", "the report was not saved with its records"
    report.ParameterFields.GetItemByName("AsOf").SetCurrentValue CDate(asOfDay)
    kept = report.HasSavedData
    If Not kept Then Err.Raise 5, "invoices", "giving the parameter its value again discarded the records"
    ExportTo report, folder & "\invoices_reopened.pdf"
End Sub

' The invoice's lines: a subreport over the Lines table, linked by the invoice's number, that adds them up and leaves
' the total in a shared variable.
Function AddLines(report, details, invoices, folder)
    Dim subreportObject, lines, table, heading, row, footer, i
    Set subreportObject = details.AddSubreportObject("InvoiceLines", 0, 1300)
    subreportObject.Width = 9600
    subreportObject.Height = 600
    Set lines = subreportObject.OpenSubreport()
    lines.Database.Tables.Add folder & "\invoices.db", "Lines"
    Set table = lines.Database.Tables(1)
    subreportObject.Links.Add invoices.Fields.GetItemByName("InvoiceId"), table.Fields.GetItemByName("InvoiceId")

    Dim columnLeft, columnWidth, texts, fields
    columnLeft = Array(100, 5000, 6600, 8000)
    columnWidth = Array(4700, 1400, 1400, 1500)
    texts = Array("Item", "Quantity", "Unit price", "Amount")
    fields = Array("{Lines.Item}", "{Lines.Quantity}", "{Lines.UnitPrice}", "{Lines.Amount}")
    Set heading = lines.Areas("RH").Sections(1)
    Set row = lines.Areas("D").Sections(1)
    For i = 0 To 3
        With heading.AddTextObject(texts(i), columnLeft(i), 60)
            .Font.Bold = True
            .Width = columnWidth(i)
            If i > 0 Then .HorAlignment = ztRightAlign
        End With
        With row.AddFieldObject(fields(i), columnLeft(i), 0)
            .Width = columnWidth(i)
            If i = 1 Then .DecimalPlaces = 0
        End With
    Next
    Set footer = lines.Areas("RF").Sections(1)
    footer.AddLineObject 8000, 20, 9500, 20
    lines.FormulaFields.Add "LinesTotal", _
        "WhilePrintingRecords; Shared NumberVar invoiceTotal := Sum({Lines.Amount}); invoiceTotal"
    footer.AddTextObject "Total", 6600, 60
    footer.AddFieldObject("{@LinesTotal}", 8000, 60).Width = 1500
    Set AddLines = lines
End Function

Sub ExportTo(report, path)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = path
    report.Export False
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
If WScript.Arguments.Count > 1 Then
    Reopen WScript.Arguments(0)
Else
    Main WScript.Arguments(0)
End If
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
If WScript.Arguments.Count > 1 Then
    WScript.Echo "Wrote invoices_reopened.pdf"
Else
    WScript.Echo "Wrote invoices.rpt and invoices.pdf"
End If
