' The rows that GetNextRows hands out: the report's database fields in the order of their table's columns, then its
' formulas; a request past the last record gives the rows that remain in an array of the size asked for. The
' printing status follows the runs.

Const invalidArgument = 5 ' E_INVALIDARG, as a script sees it
Const typeMismatch = 13 ' DISP_E_TYPEMISMATCH

Function NewReport()
    Set NewReport = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    NewReport.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
End Function

Sub ColumnsInTheTablesOrder
    ' Amount is placed before Customer, but Customer comes first in the table.
    Dim report, details, rows, count
    Set report = NewReport()
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject "{Orders.Amount}", 0, 0
    details.AddFieldObject "{Orders.Customer}", 2400, 0
    report.FormulaFields.Add "Twice", "{Orders.Amount} * 2"
    details.AddFieldObject "{@Twice}", 4800, 0
    report.ReadRecords
    count = 1
    rows = report.GetNextRows(0, count)
    CheckEqual UBound(rows, 2), 2, "two database fields and a formula"
    CheckEqual rows(0, 0) & " " & rows(0, 1) & " " & rows(0, 2), "Abbott 120.5 241", "the first row"
End Sub

Sub RowsPastTheLastRecord
    Dim report, rows, count, i
    Set report = NewReport()
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    report.ReadRecords
    count = 10
    rows = report.GetNextRows(3, count)
    CheckEqual count, 2, "the rows from the second-to-last record"
    CheckEqual UBound(rows, 1), 9, "the rows asked for"
    CheckEqual rows(0, 0) & " " & rows(1, 0), "Carter Baker", "the last two records"
    For i = 2 To 9
        Check IsEmpty(rows(i, 0)), "row " & i & " is empty"
    Next
End Sub

' A script's top-level variables may lie where a VARIANT is not aligned, as the script host packs them with their
' names: each is read and filled through a copy. Names of every length meet every alignment.
Dim c, co, cou, coun, count1, count12, count123, count1234
Sub RowsIntoTopLevelVariables
    Dim report, rows
    Set report = NewReport()
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    report.ReadRecords
    c = 3: co = 10: cou = 10: coun = 10: count1 = 10: count12 = 10: count123 = 10: count1234 = 10
    rows = report.GetNextRows(c, co)
    rows = report.GetNextRows(c, cou)
    rows = report.GetNextRows(c, coun)
    rows = report.GetNextRows(c, count1)
    rows = report.GetNextRows(c, count12)
    rows = report.GetNextRows(c, count123)
    rows = report.GetNextRows(c, count1234)
    CheckEqual co & cou & coun & count1 & count12 & count123 & count1234, "2222222", "the rows given"
    CheckEqual rows(0, 0) & " " & rows(1, 0), "Carter Baker", "the last two records"
End Sub

Sub StatusFollowsTheRuns
    Dim report, status
    Set report = NewReport()
    report.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
    Check report.NeedUpdatePages, "a report never paged needs its pages"
    Set status = report.PrintingStatus
    CheckEqual status.Progress, 1, "never run"
    report.ReadRecords
    CheckEqual status.Progress, 3, "records read"
    CheckEqual status.NumberOfRecordRead, 5, "the records read"
    CheckEqual status.NumberOfRecordSelected, 5, "the records selected"
    CheckEqual status.NumberOfRecordPrinted, 0, "nothing printed"
    Check status.Parent Is report, "the status's report"
End Sub

Sub PrintArgumentsRefusedBeforeAnyRun
    ' Pages and copies are 16-bit values: a long gives its low half, so 65536 is page 0.
    Dim report, status
    Set report = NewReport()
    Set status = report.PrintingStatus
    On Error Resume Next
    report.PrintOut False, "2"
    CheckError typeMismatch, "", "copies as a text"
    report.PrintOut False, 1, True, 1, 0
    CheckError invalidArgument, "", "stop page 0"
    report.PrintOut False, 1, True, 65536
    CheckError invalidArgument, "", "start page 65536"
    report.PrintOutEx False, 65536, True, 1, -1, "out.prn"
    CheckError invalidArgument, "", "65536 copies"
    ' A dialog parent that is no window is refused; none is taken.
    report.SetDialogParentWindow 12345
    CheckError &H80047902, "Invalid  parent window.", "a handle that is no window"
    report.SetDialogParentWindow 0
    CheckError 0, "", "no parent"
    On Error GoTo 0
    CheckEqual status.Progress, 1, "nothing started"
End Sub

Sub Main
    PrintArgumentsRefusedBeforeAnyRun
    ColumnsInTheTablesOrder
    RowsPastTheLastRecord
    RowsIntoTopLevelVariables
    StatusFollowsTheRuns
End Sub
