' The road of a linked subreport as a user takes it: a report of orders is imported into a report of customers and
' linked on the customer, exported to PDF, read again from its file after that file changed, saved with its records,
' and opened again, once with the records it saved and once reading the database afresh. Each customer's orders in
' each PDF are those that SQLite gives for the same question.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

' Runs SQL statements on the shop's database, and gives what they print, each row followed by "|".
Function Sqlite(statements)
    Dim script, text
    Set script = fso.CreateTextFile("judge.sql", True)
    script.WriteLine ".output " & UnixPath("judge.txt")
    script.WriteLine statements
    script.WriteLine "SELECT 'end';"
    script.Close
    text = RunUntil("/usr/bin/sqlite3 -batch -init " & UnixPath("judge.sql") & " " & UnixPath("shop.db") & " .quit", _
                    "judge.txt", "end")
    text = Replace(Replace(text, vbCr, ""), "end" & vbLf, "")
    Sqlite = Replace(text, vbLf, "|")
End Function

' Each customer, in the table's order, and then the item and amount of each of the customer's orders that the
' condition takes, in the order of the orders.
Function OrdersBySql(condition)
    OrdersBySql = Sqlite("SELECT c.Name || coalesce((SELECT group_concat(line, '') FROM (" & _
                         "SELECT '|' || o.Item || ' ' || printf('%.2f', o.Amount) AS line FROM Orders o " & _
                         "WHERE o.Customer = c.Name AND (" & condition & ") ORDER BY o.Id)), '') " & _
                         "FROM Customers c ORDER BY c.Id;")
End Function

Sub CheckPdf(report, name, condition, what)
    ExportPdf report, name
    CheckEqual PdfText(name), OrdersBySql(condition), what
End Sub

Function DataFile()
    DataFile = fso.GetAbsolutePathName("shop.db")
End Function

' The report that is imported: the item and amount of every order.
Sub SaveOrdersReport(selection)
    Dim report, details
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add DataFile(), "Orders"
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject("{Orders.Item}", 0, 0).Width = 2000
    details.AddFieldObject "{Orders.Amount}", 2200, 0
    report.RecordSelectionFormula = selection
    report.Save "orders.rpt"
End Sub

Sub Main
    Dim application, report, object, subreport
    ' Customers without orders, and names with a quote, are among them.
    Sqlite "CREATE TABLE Customers(Id INTEGER PRIMARY KEY, Name TEXT);" & _
           "INSERT INTO Customers(Name) VALUES ('Abbott'), ('Baker'), ('O''Neil'), ('Carter'), ('Dunn');" & _
           "CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Customer TEXT, Item TEXT, Amount NUMERIC);" & _
           "INSERT INTO Orders(Customer, Item, Amount) VALUES ('Baker', 'Nails', 12.5), ('Abbott', 'Glue', 120)," & _
           "('O''Neil', 'Hinges', 42.25), ('Baker', 'Screws', 310), ('Abbott', 'Nails', 8.75), ('Carter', 'Oak', 99)," & _
           "('Baker', 'Glue', 15.75), ('Nobody', 'Pine', 5);"
    CheckEqual Sqlite("SELECT count(*) FROM Orders;"), "8|", "the shop's database"

    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    SaveOrdersReport ""
    Set report = application.NewReport()
    report.Database.Tables.Add DataFile(), "Customers"
    report.Areas("D").Sections(1).AddFieldObject "{Customers.Name}", 0, 0
    Set object = report.Areas("D").Sections(1).ImportSubreport("orders.rpt", 0, 300)
    object.Links.Add "{Customers.Name}", "{Orders.Customer}"
    CheckPdf report, "linked.pdf", "1", "each customer's orders"
    ' The imported report's page header and footer are its report header and footer in the subreport: the frame
    ' ends with its rows, and the customers share pages.
    Check pdfPages < 5, "five customers on " & pdfPages & " pages"

    ' The imported report now takes some orders alone, by a selection with an "or"; read again, the subreport takes
    ' its selection along with the link's condition.
    SaveOrdersReport "{Orders.Amount} > 100 or {Orders.Item} = 'Nails'"
    CheckEqual object.ReimportSubreport, True, "read again from its file"
    CheckEqual object.Links.Count, 1, "the link is carried over"
    Set subreport = object.OpenSubreport
    CheckEqual subreport.RecordSelectionFormula, "({Orders.Customer} = {?Pm-Customers.Name})" & vbCrLf & "and(" & _
               "{Orders.Amount} > 100 or {Orders.Item} = 'Nails'" & vbCrLf & ")", "the link's condition and its own"
    Const imported = "o.Amount > 100 OR o.Item = 'Nails'"
    CheckPdf report, "reimported.pdf", imported, "each customer's large orders and nails"

    ' Saved with its records, and the database then gains an order for a customer who had none, and a customer.
    ' Opened again, the report shows what it saved until it reads afresh.
    report.Save "road.rpt"
    Dim saved
    saved = OrdersBySql(imported)
    Sqlite "INSERT INTO Orders(Customer, Item, Amount) VALUES ('Dunn', 'Nails', 3);" & _
           "INSERT INTO Customers(Name) VALUES ('Eve');"
    Set report = application.OpenReport("road.rpt")
    CheckEqual report.HasSavedData, True, "the report keeps its records"
    ExportPdf report, "saved.pdf"
    CheckEqual PdfText("saved.pdf"), saved, "the saved records, without the new order"
    report.DiscardSavedData
    CheckPdf report, "fresh.pdf", imported, "read afresh, with the new order"

    ' Read again from its file once more after the reopening: the link still narrows it.
    Set object = report.Areas("D").Sections(1).ReportObjects(2)
    SaveOrdersReport ""
    CheckEqual object.ReimportSubreport, True, "read again after the reopening"
    CheckPdf report, "all.pdf", "1", "each customer's orders, read again"
End Sub
