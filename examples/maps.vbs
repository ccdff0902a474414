' Opens the report of maps that scripts/maps-example writes (out/maps.rpt: a world map of the shipments' sums by
' country and a map of the United States by state in the report header, and on the next page a map by continent,
' each continent one region made of its countries; each in five ranges of colour), points it at the sales database,
' writes its PDF and saves it with its records; examples/check_maps.py then judges each map's colours and legend by
' SQL.
' usage: cscript maps.vbs FOLDER   (the folder holds maps.rpt and sales.db; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
    Dim report, options
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(folder & "\maps.rpt")
    ' The maps take their regions from the shipments of the database, wherever it now is.
    report.Database.Tables(1).Location = folder & "\sales.db"
    report.ReportTitle = "Sales by country and by state"
    Set options = report.ExportOptions
    options.FormatType = pdfFormat
    options.DestinationType = toDisk
    options.DiskFileName = folder & "\maps.pdf"
    report.Export False
    ' Saved with its records, the report draws the same maps with the database gone: its HTML pages are written
    ' from it.
    report.Save folder & "\maps_run.rpt"
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote maps.pdf and maps_run.rpt"
