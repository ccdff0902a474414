' The start-up measure: creates the application, opens a small saved report and exports its first page to PDF.
' usage: cscript startup.vbs REPORT OUTPUT
Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(arguments)
    Dim report, options
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(arguments(0))
    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = arguments(1)
    options.PDFExportAllPages = False
    options.PDFFirstPageNumber = 1
    options.PDFLastPageNumber = 1
    report.Export False
End Sub

On Error Resume Next
Main WScript.Arguments
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "exported"
