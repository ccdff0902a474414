# The Debian 12 packages that building and testing need.

# wine32 must stay out: where 32-bit programs cannot run, the wine command would pick it and start nothing.
packages=(
    ccache clang-19 clang-format-19 cmake dpkg-dev g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix gcc
    googletest libc6-dev libwine-dev libz-mingw-w64-dev lld-19 llvm-19 make mingw-w64-tools ninja-build pkg-config
    python3 tcl
    fonts-liberation wine wine64 xauth xvfb
    ghostscript poppler-utils python3-olefile qpdf sqlite3
    libsqliteodbc odbc-postgresql postgresql unixodbc
)

install_packages() {
    local installed missing=() package
    installed=$(dpkg-query -W -f '${db:Status-Abbrev}${Package}\n' "${packages[@]}" 2>/dev/null || true)
    for package in "${packages[@]}"; do
        grep -qxF "ii $package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} = 0 ] && return

    say "Installing ${missing[*]}"
    quietly "$ZENTYR_CACHE/logs/apt-update.log" as_root apt-get update
    quietly "$ZENTYR_CACHE/logs/apt-install.log" as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# install_packages_for PACKAGE...: packages that only one check needs, installed when it runs.
install_packages_for() {
    local packages=("$@")
    install_packages
}
