' Prints the report that sales_by_region.vbs saved on the default printer, into a file of the printer's own language
' and to the printer itself, and exports the same report as a PDF laid out for that printer, so that they can be
' compared page for page.
' usage: cscript print_sales_by_region.vbs FOLDER   (the folder holds sales_by_region.rpt; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
    Dim application, report, options
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.OpenReport(folder & "\sales_by_region.rpt")
    ' The report was made where there may have been no printer: it is laid out for the default one now.
    report.SelectPrinter "", "", ""
    report.DisplayProgressDialog = False
    ' No dialog: all pages, one copy, collated, into the file; then the same to the printer itself.
    report.PrintOutEx False, 1, True, 1, -1, folder & "\printed_sales_by_region.ps"
    WScript.Echo "Printed " & report.PrintingStatus.NumberOfPages & " pages"
    report.PrintOut False

    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = folder & "\printed_sales_by_region.pdf"
    report.Export False
End Sub

On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote printed_sales_by_region.ps and .pdf"
