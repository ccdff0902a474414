' A report links a table to another on fields given in every form that Links.Add takes, and hands the parts of its
' record selection that the database can judge to the database: the SQL query shows which.

Const equalJoin = 4          ' ztJTEqual
Const lookupProduct = 2      ' ztLTLookupProduct
Const invalidArgument = 5    ' E_INVALIDARG

Sub LinksTakeFieldsByNameObjectOrPosition
    Dim report, orders, again, links
    Set report = NewOrdersReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    Set orders = report.Database.Tables(1)
    Set again = report.Database.Tables(2)
    CheckEqual again.Name, "Orders_1", "a table added again takes the first free alias"
    Set links = report.Database.Links
    links.Add orders, again, "{Orders.Customer}", "{Orders_1.Customer}", equalJoin, lookupProduct, False, 0
    CheckEqual links.Count, 1, "fields by their formula names"
    links.Add orders, again, orders.Fields(2), again.Fields(2), equalJoin, lookupProduct, False, 0
    CheckEqual links.Count, 1, "fields by their objects, in place of the link between the same two tables"
    links.Add orders, again, Array(2, 3), Array(2, 3), equalJoin, lookupProduct, False, 0
    CheckEqual links.Count, 1, "fields by their positions from 1, two pairs in one link"
    On Error Resume Next
    links.Add orders, again, "Orders.Customer", "Orders_1.Customer", equalJoin, lookupProduct, False, 0
    CheckError invalidArgument, "", "a name without its braces"
    On Error GoTo 0
End Sub

Sub TheDatabaseSelectsWhatItCanJudge
    Dim report
    Set report = NewOrdersReport()
    report.RecordSelectionFormula = "{Orders.Region} in ['North', 'South'] and {Orders.Customer} startswith 'B'"
    Check InStr(report.SQLQueryString, "WHERE") > 0, "tests of fields against values go to the database"
    report.RecordSelectionFormula = "{Orders.Amount} >= 50 and UpperCase({Orders.Customer})[1] = 'B'"
    Check InStr(report.SQLQueryString, "Amount") > 0 And InStr(report.SQLQueryString, "UPPER") = 0, _
          "the part that the database cannot judge is judged here"
    report.RecordSelectionFormula = "{Orders.Amount} >= 50 or UpperCase({Orders.Customer})[1] = 'B'"
    CheckEqual InStr(report.SQLQueryString, "WHERE"), 0, "and all of an or that holds such a part"
    CheckEqual report.ConvertDateTimeType, 2, "date-times are read as date-times"
End Sub

Sub Main
    LinksTakeFieldsByNameObjectOrPosition
    TheDatabaseSelectsWhatItCanJudge
End Sub
