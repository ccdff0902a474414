# The Debian 12 packages that building and testing need.

packages=(
    ccache clang-19 clang-format-19 cmake dpkg-dev g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix gcc
    googletest libc6-dev libwine-dev libz-mingw-w64-dev lld-19 llvm-19 make mingw-w64-tools ninja-build pkg-config
    python3 tcl
    gmt-dcw iso-codes python3-netcdf4 tzdata
    fonts-liberation libx11-dev wine wine64 xauth xvfb
    ghostscript poppler-utils python3-olefile qpdf sqlite3
    chromium tidy
    libsqliteodbc odbc-postgresql postgresql unixodbc
    # The readers of the spreadsheet and document exports: an office suite without its windows, and Python's workbook
    # reader.
    libreoffice-calc-nogui libreoffice-writer-nogui python3-xlrd
    # The reader of the XML export's schema.
    libxml2-utils
)

# What running the 32-bit server needs beside them: Wine's 32-bit half, and ODBC with its drivers in 32 bits. They
# come only where the kernel starts 32-bit programs, and only when a 32-bit build is run; scripts/lib/wine.sh then
# chooses each build's loader, since plain `wine` becomes the 32-bit one.
packages32=(wine32:i386 libodbc2:i386 libsqliteodbc:i386 odbc-postgresql:i386)

# install_missing PACKAGE...
install_missing() {
    local installed missing=() package native
    native=$(dpkg --print-architecture)
    installed=$(dpkg-query -W -f '${db:Status-Abbrev}${Package}:${Architecture}\n' "$@" 2>/dev/null || true)
    # A name without an architecture is of this machine's own, or of all.
    for package in "$@"; do
        if [[ $package == *:* ]]; then
            grep -qxF "ii $package" <<<"$installed" || missing+=("$package")
        else
            grep -qE "^ii ${package//+/\\+}:($native|all)$" <<<"$installed" || missing+=("$package")
        fi
    done
    [ ${#missing[@]} = 0 ] && return

    say "Installing ${missing[*]}"
    quietly "$ZENTYR_CACHE/logs/apt-update.log" as_root apt-get update
    quietly "$ZENTYR_CACHE/logs/apt-install.log" as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

install_packages() {
    install_missing "${packages[@]}"
}

# install_packages_for PACKAGE...: packages that only one check needs, installed when it runs.
install_packages_for() {
    install_missing "$@"
}

# Whether this machine's kernel starts 32-bit programs, tried with the smallest one rather than guessed.
runs_32bit_programs() {
    python3 "$root/scripts/lib/runs_32bit.py"
}

install_32bit_packages() {
    runs_32bit_programs ||
        die "This machine's kernel does not start 32-bit programs, so the 32-bit server cannot run here."
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        say "Adding the i386 architecture"
        as_root dpkg --add-architecture i386
    fi
    install_missing "${packages32[@]}"
}
