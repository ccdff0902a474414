# Gives each build its own Wine prefix, since COM registration belongs to the prefix, and runs each build's programs
# with the loader of its word size.

. "$root/scripts/lib/packages.sh"

export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" LANG=C.UTF-8 LC_ALL=C.UTF-8

# Once wine32 is installed beside wine64, the plain `wine` command is the 32-bit loader, and the hosts that it starts by
# name (cscript, regsvr32) are the 32-bit ones: a 64-bit server registered or driven through them is never found. So
# each word size names its loader and the system folder of its hosts outright. The prefix itself is always made and
# set up by the 64-bit loader, which also fills syswow64 where wine32 is installed.
wine64=/usr/lib/wine/wine64
wine32=wine

is_32bit_preset() {
    case $1 in
        win32 | checked32) return 0 ;;
        *) return 1 ;;
    esac
}

# choose_wine PRESET: ZENTYR_WINE is the loader of the preset's word size, ZENTYR_WINE_SYSTEM the folder of its hosts.
# The Python runners read both.
choose_wine() {
    if is_32bit_preset "$1"; then
        export ZENTYR_WINE=$wine32 ZENTYR_WINE_SYSTEM='C:\windows\syswow64'
    else
        export ZENTYR_WINE=$wine64 ZENTYR_WINE_SYSTEM='C:\windows\system32'
    fi
}

# host_program NAME: the preset's own script host or registration program, such as cscript or regsvr32.
host_program() {
    printf '%s\\%s.exe' "$ZENTYR_WINE_SYSTEM" "$1"
}

# A new prefix is slow to make, so one is made once and copied. The model already has the font replacements, so that a
# prefix copied from it starts no program before the one it was made for.
make_model_prefix() {
    export WINEPREFIX=$1
    rm -rf "$WINEPREFIX"
    DISPLAY= "$wine64" wineboot --init
    "$wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    replace_fonts
    add_symbol_font
    wineserver -w
}

# The model's name carries the Wine that made it: a prefix made before wine32 was installed has an empty syswow64, and
# one made after it is another prefix.
model_name() {
    local name version
    name=wine-$(dpkg-query -W -f '${Version}' wine64)
    version=$(dpkg-query -W -f '${db:Status-Abbrev}${Version}' wine32:i386 2>/dev/null) || true
    [ "${version:0:3}" != "ii " ] || name+=-with-wine32-${version:3}
    printf '%s' "$name"
}

make_prefix() (
    local model
    model=$ZENTYR_CACHE/$(model_name)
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
    basename "$model" >"$WINEPREFIX/ready"
)

# Wine chooses a face that it lacks by the family that the caller asks for, not by fontconfig's aliases: "Arial" asked
# for as a Roman face came out in Liberation Serif. The Liberation faces, metrically the same, stand in for the usual
# three by name, as Windows has them; a program then also reads back the face that it asked for.
# A prefix copied from a model made before the model had them gets them here; a first program that Wine could not start
# in a new prefix is tried once more after its server has stopped.
replace_fonts() {
    local face output
    for face in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        output=$(set_font_replacement "$face" 2>&1) ||
            { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; output=$(set_font_replacement "$face" 2>&1); } ||
            die "The font replacement for ${face%%=*} could not be set: $output"
    done
    touch "$WINEPREFIX/fonts-replaced"
}

# set_font_replacement FACE=REPLACEMENT
set_font_replacement() {
    "$wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${1%%=*}" /t REG_SZ /d "${1#*=}" /f </dev/null
}

# Wine draws the buttons of a caption with the glyphs of its symbol font, Marlett; a prefix without it shows the close
# box as the letter "r". The face comes in the distribution's package of Wine's own fonts, which is fetched once into
# the cache and unpacked there rather than installed: the package's other faces (its Tahoma and MS Sans Serif among
# them) would change how the text of every dialog measures. The prefix is given that one face in its own Fonts folder.
add_symbol_font() {
    local fonts=$ZENTYR_CACHE/wine-fonts
    mkdir -p "$fonts"
    (
        exec 7>"$fonts.lock"
        flock 7
        [ -e "$fonts/marlett.ttf" ] && exit 0
        rm -rf "$fonts/package"
        mkdir -p "$fonts/package"
        cd "$fonts/package" && apt-get download fonts-wine >/dev/null 2>&1 ||
            { as_root apt-get update >/dev/null 2>&1 && apt-get download fonts-wine >/dev/null 2>&1; } ||
            die "The package of Wine's fonts could not be fetched."
        dpkg-deb -x fonts-wine_*.deb unpacked
        cp unpacked/usr/share/wine/fonts/marlett.ttf "$fonts/marlett.ttf.new"
        mv "$fonts/marlett.ttf.new" "$fonts/marlett.ttf"
    ) 7>&- || die "Wine's symbol font could not be had."
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp "$fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
    touch "$WINEPREFIX/symbol-font"
}

# with_prefix_lock COMMAND...: runs the command while holding the prefix's lock, which lies beside the prefix, since a
# prefix made again is removed first. Programs started at once share one prefix: the first to take the lock makes,
# mends or registers into it, and the others then find it done, instead of removing a prefix in use or writing the same
# registration twice. Wine's programs, and the wineserver that they may start and that outlives the command, do not
# inherit the lock.
with_prefix_lock() (
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    "$@" 8>&-
)

# A prefix made from an older model, or before wine32 was installed, is made again.
prepare_prefix() {
    [ "$(cat "$WINEPREFIX/ready" 2>/dev/null)" = "$(model_name)" ] || make_prefix
    [ -e "$WINEPREFIX/fonts-replaced" ] || replace_fonts
    [ -e "$WINEPREFIX/symbol-font" ] || add_symbol_font
}

# start_wine PRESET: the build's prefix, or ZENTYR_WINEPREFIX (a prefix of its own, such as one with a printer), with
# the preset's loader chosen. A 32-bit preset first installs what running 32-bit programs needs.
start_wine() {
    export WINEPREFIX=${ZENTYR_WINEPREFIX:-$root/build/$1/wine} FONTCONFIG_FILE=$root/scripts/lib/fonts.conf
    if is_32bit_preset "$1"; then
        install_32bit_packages
    fi
    choose_wine "$1"
    with_prefix_lock prepare_prefix
    # A server that stays up makes programs start quickly. Its services are started here, where they cannot inherit a
    # pipe of the caller's and hold it open.
    if wineserver -p300 </dev/null >/dev/null 2>&1; then
        "$wine64" cmd /c exit </dev/null >/dev/null 2>&1
    fi
}

# register_servers PRESET: registers the COM servers that were built since they were last registered, through the
# registration program of their word size.
register_servers() {
    with_prefix_lock register_new_servers "$1"
}

register_new_servers() {
    local module stamp
    for module in "$root/build/$1"/bin/*.dll; do
        stamp=$WINEPREFIX/$(basename "$module").registered
        [ "$module" -nt "$stamp" ] || continue
        if llvm-readobj-19 --coff-exports "$module" | grep DllRegisterServer >/dev/null; then
            # On a loaded machine the registration program has failed once in a fresh prefix and passed when run again:
            # a second try tells that apart from a server that cannot register.
            timeout 60 "$ZENTYR_WINE" "$(host_program regsvr32)" /s "Z:${module//\//\\}" ||
                timeout 120 "$ZENTYR_WINE" "$(host_program regsvr32)" /s "Z:${module//\//\\}" ||
                die "Could not register $module"
        fi
        touch "$stamp"
    done
}
