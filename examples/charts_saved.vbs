' Opens the reports that examples/charts.vbs saved with their records, while their databases are away, and writes
' each one's PDF and separated values again from what it saved; examples/check_charts.py judges these as it judges
' the PDFs written from the databases, by SQL, and the separated values against SQL's sums of the regions.
'   charts.rpt -> charts_saved.pdf, charts_saved.csv; charts_by_year.rpt -> charts_by_year_saved.pdf,
'   charts_by_year_saved.csv
' usage: cscript charts_saved.vbs FOLDER   (the folder holds the two reports; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const separatedValues = 5    ' ztEFTCommaSeparatedValues
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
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
WScript.Echo "Wrote charts_saved.pdf, charts_by_year_saved.pdf and their separated values"
