# Gives each build its own Wine prefix, since COM registration belongs to the prefix.

export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" LANG=C.UTF-8 LC_ALL=C.UTF-8

# A new prefix is slow to make, so one is made once and copied.
make_model_prefix() {
    export WINEPREFIX=$1
    rm -rf "$WINEPREFIX"
    DISPLAY= wine wineboot --init
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    wineserver -w
}

make_prefix() (
    local model
    model=$ZENTYR_CACHE/wine-$(dpkg-query -W -f '${Version}' wine64)
    mkdir -p "$ZENTYR_CACHE" "$(dirname "$WINEPREFIX")"
    exec 9>"$model.lock"
    flock 9
    if [ ! -e "$model.done" ]; then
        quietly "$ZENTYR_CACHE/logs/wine.log" make_model_prefix "$model" 9>&-
        touch "$model.done"
    fi
    rm -rf "$WINEPREFIX"
    # The system's files never change and can be shared. The registry must be the prefix's own.
    cp -al "$model" "$WINEPREFIX" 2>/dev/null || { rm -rf "$WINEPREFIX" && cp -a "$model" "$WINEPREFIX"; }
    cp --remove-destination "$model"/*.reg "$model/.update-timestamp" "$WINEPREFIX"
    touch "$WINEPREFIX/ready"
)

# Wine chooses a face that it lacks by the family that the caller asks for, not by fontconfig's aliases: "Arial" asked
# for as a Roman face came out in Liberation Serif. The Liberation faces, metrically the same, stand in for the usual
# three by name, as Windows has them; a program then also reads back the face that it asked for.
replace_fonts() {
    local face
    for face in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /t REG_SZ /d "${face#*=}" /f \
            </dev/null >/dev/null 2>&1 || die "The font replacement for ${face%%=*} could not be set."
    done
    touch "$WINEPREFIX/fonts-replaced"
}

# start_wine PRESET: the build's prefix, or ZENTYR_WINEPREFIX (a prefix of its own, such as one with a printer).
start_wine() {
    export WINEPREFIX=${ZENTYR_WINEPREFIX:-$root/build/$1/wine} FONTCONFIG_FILE=$root/scripts/lib/fonts.conf
    [ -e "$WINEPREFIX/ready" ] || make_prefix
    [ -e "$WINEPREFIX/fonts-replaced" ] || replace_fonts
    # A server that stays up makes programs start quickly. Its services are started here, where they cannot inherit a
    # pipe of the caller's and hold it open.
    if wineserver -p300 </dev/null >/dev/null 2>&1; then
        wine cmd /c exit </dev/null >/dev/null 2>&1
    fi
}

# register_servers PRESET: registers the COM servers that were built since they were last registered.
register_servers() {
    local module stamp
    for module in "$root/build/$1"/bin/*.dll; do
        stamp=$WINEPREFIX/$(basename "$module").registered
        [ "$module" -nt "$stamp" ] || continue
        if llvm-readobj-19 --coff-exports "$module" | grep DllRegisterServer >/dev/null; then
            timeout 60 wine regsvr32 /s "Z:${module//\//\\}" || die "Could not register $module"
        fi
        touch "$stamp"
    done
}
