' A script's variables reach members as their values, and receive what members store in typed out-arguments.

Sub Main
    Dim probe
    Set probe = CreateObject("ZentyrTest.Probe")
    VariablesArriveAsValues probe
    VariablesReceiveResults probe
    FailuresLeaveVariablesAlone probe

    Dim item, items
    For Each item In probe
        items = items & item
    Next
    CheckEqual items, "a2", "enumeration"
End Sub

Sub VariablesArriveAsValues(probe)
    Dim value
    value = "first"
    CheckEqual probe.TypeGiven(value), vbString, "the type of a variable"
    probe.Kept = value
    value = "second"
    CheckEqual probe.Kept, "first", "a property keeps the value, not the variable"
End Sub

Sub VariablesReceiveResults(probe)
    Dim seed, number, text, flag, real, colour, self, any
    seed = "41"
    number = "not a number"
    Set text = probe
    probe.Fill seed, number, text, flag, real, colour, self, any
    CheckEqual TypeName(seed), "String", "an in-argument is left alone"
    CheckEqual TypeName(number) & " " & number, "Integer 42", "short"
    CheckEqual text, "text", "string"
    CheckEqual TypeName(flag) & " " & flag, "Boolean True", "boolean"
    CheckEqual real, 1.5, "double"
    CheckEqual colour, 2, "enumeration"
    Check self Is probe, "object"
    CheckEqual any, "any", "variant"

    number = "21"
    probe.Twice number
    CheckEqual TypeName(number) & " " & number, "Long 42", "an inherited member's in-and-out argument"
End Sub

Sub FailuresLeaveVariablesAlone(probe)
    Dim number
    number = "kept"
    On Error Resume Next
    probe.Twice number
    CheckError 13, "", "a text for a number"
    probe.Refuse True, number
    CheckError &H80040300, "Refused.", "a failure with a message"
    probe.Refuse False, number
    Check Err.Description <> "Refused.", "a failure without one does not repeat it"
    CheckError &H80040300, "", "a failure without a message"
    CheckEqual number, "kept", "the variable"
End Sub
