' A parameter's current values are what the next run takes: in the record selection, in a formula and as the values
' of a range or a list, and again after they change; and the records that a run kept are those of its values.

' The rows of a run, a row's fields in its second index; rowCount tells how many there are.
Dim rowCount

Function ReadRows(report)
    report.ReadRecords
    rowCount = 100
    ReadRows = report.GetNextRows(0, rowCount)
End Function

Function Customers(report)
    Dim rows, i
    rows = ReadRows(report)
    For i = 0 To rowCount - 1
        Customers = Customers & rows(i, 0) & " "
    Next
End Function

Function NewReport()
    Set NewReport = NewOrdersReport()
End Function

Sub ExportTwiceThenReopen
    ' The second export filters the records that the first read: the saved report keeps that filter.
    Dim report, region, i
    Set report = NewReport()
    Set region = report.ParameterFields.Add("Region", 12)
    report.RecordSelectionFormula = "{Orders.Region} = {?Region}"
    region.SetCurrentValue "South"
    report.ExportOptions.FormatType = 5
    report.ExportOptions.DestinationType = 1
    For i = 1 To 2
        report.ExportOptions.DiskFileName = "south" & i & ".csv"
        report.Export False
    Next
    report.Save "filtered.rpt"
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport("filtered.rpt")
    CheckEqual report.HasSavedData, True, "saved with its records"
    report.ExportOptions.FormatType = 5
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = "reopened.csv"
    report.Export False
    CheckEqual CreateObject("Scripting.FileSystemObject").OpenTextFile("reopened.csv").ReadAll(), _
               "Baker" & vbCrLf & "Baker" & vbCrLf, "the saved records through the saved filter"
End Sub

Sub Main
    ExportTwiceThenReopen
    Dim report, region, minimum, chosen, rows, since
    Set report = NewReport()
    Set region = report.ParameterFields.Add("Region", 12)
    report.RecordSelectionFormula = "{Orders.Region} = {?Region}"
    region.SetCurrentValue "North"
    CheckEqual Customers(report), "Abbott Abbott ", "a text parameter in the selection"
    region.SetCurrentValue "South"
    CheckEqual Customers(report), "Baker Baker ", "the same report after the value changed"

    Set report = NewReport()
    Set minimum = report.ParameterFields.Add("Minimum", 7)
    report.FormulaFields.Add "Chosen", "{?Minimum} * 2"
    report.Areas("D").Sections(1).AddFieldObject "{@Chosen}", 3000, 0
    report.RecordSelectionFormula = "{Orders.Amount} >= {?Minimum}"
    minimum.SetCurrentValue 100
    rows = ReadRows(report)
    CheckEqual rowCount, 2, "a number parameter in the selection"
    CheckEqual rows(0, UBound(rows, 2)), 200, "a number parameter in a formula, the last of the row's fields"

    Set report = NewReport()
    Set minimum = report.ParameterFields.Add("Between", 7)
    minimum.DiscreteOrRangeKind = 1
    report.RecordSelectionFormula = "{Orders.Amount} In {?Between}"
    minimum.AddCurrentRange CDbl(40), 120.5, 3
    CheckEqual Customers(report), "Abbott Baker Abbott ", "a range parameter, both ends included"

    Set report = NewReport()
    Set region = report.ParameterFields.Add("Regions", 12)
    region.EnableMultipleValues = True
    report.RecordSelectionFormula = "{Orders.Region} In {?Regions}"
    region.AddCurrentValue "East"
    region.AddCurrentValue "South"
    CheckEqual Customers(report), "Baker Carter Baker ", "a list of values"

    ' A date, given before any formula uses its parameter, is the day that it names when one does.
    Set report = NewReport()
    Set since = report.ParameterFields.Add("Since", 10)
    since.SetCurrentValue CDate("2024-05-15")
    report.FormulaFields.Add "Day", "Year({?Since}) * 10000 + Month({?Since}) * 100 + Day({?Since})"
    report.Areas("D").Sections(1).AddFieldObject "{@Day}", 3000, 0
    rows = ReadRows(report)
    CheckEqual rows(0, UBound(rows, 2)), 20240515, "a date parameter given its value first"
    CheckEqual since.CurrentValue, CDate("2024-05-15"), "its current value"
End Sub
