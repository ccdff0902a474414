' A script sets the properties that take an object with Set, as its author writes them, and the report takes them.

Sub Main
    Dim application, report, orders, footer, total, header, sort
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    Set orders = report.Database.Tables(1)
    report.AddGroup 0, orders.Fields.GetItemByName("Customer"), 14, 0
    Set footer = report.Areas("GF1").Sections(1)
    Set total = footer.AddSummaryFieldObject("{Orders.Amount}", 0, 2400, 0)

    ' The first two customers by their totals
    Set header = report.Areas("GH1")
    header.TopOrBottomNGroupSortOrder = 2
    header.NumberOfTopOrBottomNGroups = 2
    Set header.TopOrBottomNSortField = total.Field
    CheckEqual header.TopOrBottomNSortField.Name, total.Field.Name, "the summary that ranks the groups"

    ' A sort's field, given again
    report.RecordSortFields.Add orders.Fields.GetItemByName("Amount"), 0
    Set sort = report.RecordSortFields(1)
    Set sort.Field = orders.Fields.GetItemByName("Id")
    CheckEqual sort.Field.Name, "{Orders.Id}", "a sort's field that a script Set"
    sort.Field = orders.Fields.GetItemByName("Amount")
    CheckEqual sort.Field.Name, "{Orders.Amount}", "and one it gave without Set"
End Sub
