# run_printer_tests PRESET: installs the PostScript printer in the started prefix and runs the printer tests of
# tests/ui and tests/host there (the suites named *WithPrinter), from the build folder: the printer's port "FILE:" is a
# file of that name in the folder that printing starts in. It fails when either program fails or passes no test.
run_printer_tests() {
    local bin=$root/build/$1/bin printer program log failed=0
    printer=$("$ZENTYR_WINE" "$bin/add_printer.exe" | tr -d '\r') || die "No printer could be installed: $printer"
    say "Printer: $printer"
    for program in ui_tests host_tests; do
        log=$root/build/$1/printer-$program.log
        if (cd "$root/build/$1" && ZENTYR_SOURCE_FOLDER="Z:${root//\//\\}" timeout -k 5 600 "$ZENTYR_WINE" \
            "$bin/$program.exe" --gtest_filter='*WithPrinter.*' --gtest_brief=1 </dev/null | tr -d '\r' >"$log") &&
            grep -E '^\[  PASSED  \] [1-9]' "$log" >&2; then
            continue
        fi
        tail -n 40 "$log" >&2
        say "The printer tests of $program failed (the whole output is in $log)."
        failed=1
    done
    return $failed
}
