# Cross-builds the libraries that Debian does not package for MinGW, from Debian's source packages, into the shared
# cache. zlib is packaged. cmake/Libraries.cmake reads the result.

# Raise this when a recipe changes, here and in cmake/Libraries.cmake.
libraries=$ZENTYR_CACHE/libraries-1

# Runs an apt command on a private deb-src list, so that the machine's own configuration stays as it is.
source_apt() {
    "$1" -o Dir::Etc::sourcelist="$libraries/apt/sources.list" -o Dir::Etc::sourceparts= \
        -o Dir::State::lists="$libraries/apt/lists" -o Dir::Cache="$libraries/apt/cache" \
        -o APT::Sandbox::User="$(id -un)" "${@:2}"
}

update_source_lists() {
    mkdir -p "$libraries"/apt/{lists/partial,cache/archives/partial}
    debian_sources >"$libraries/apt/sources.list"
    if [ ! -s "$libraries/apt/sources.list" ]; then
        as_root apt-get update
        debian_sources >"$libraries/apt/sources.list"
    fi
    source_apt apt-get update
}

debian_sources() {
    apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) main' 'Origin: Debian' 'Identifier: Packages' | sort -u
}

# fetch_source PACKAGE: unpacks the newest version that the mirror serves, with Debian's patches if it serves them.
fetch_source() {
    local package=$1 work=$libraries/download/$1 versions version
    [ -d "$libraries/source/$package" ] && return
    rm -rf "$work"
    mkdir -p "$work" "$libraries/source"
    cd "$work"
    versions=$(source_apt apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' | sort -urV)
    for version in $versions; do
        source_apt apt-get source --only-source "$package=$version" && break
    done
    if ! compgen -G '*/' >/dev/null; then
        source_apt apt-get source --only-source --tar-only "$package" || true
        tar xf ./*.orig.tar.?z
    fi
    mv ./*/ "$libraries/source/$package"
}

# The recipes run in an empty folder, with $host, $prefix, $source and $CFLAGS set.

with_cmake() {
    cmake -G Ninja -S "$source" -B . -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="${host%%-*}" \
        -DCMAKE_C_COMPILER="$host-gcc" -DCMAKE_CXX_COMPILER="$host-g++" -DCMAKE_RC_COMPILER="$host-windres" \
        -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/$host" -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
        -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR:PATH=lib -DCMAKE_BUILD_TYPE=None -DBUILD_SHARED_LIBS=OFF "$@"
}

with_configure() {
    PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig "$source/configure" --host="$host" --prefix="$prefix" \
        --disable-shared --enable-static --disable-dependency-tracking "$@"
}

# Patched sources look newer than their generated makefiles, which must not be generated again.
make_as_shipped() { make -j"$(nproc)" ACLOCAL=: AUTOCONF=: AUTOMAKE=: AUTOHEADER=: "$@"; }

build_sqlite3() {
    CFLAGS= "$source/configure" --disable-tcl
    make sqlite3.c
    "$host-gcc" $CFLAGS -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -c sqlite3.c
    "$host-ar" rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h "$prefix/include"
}

build_libpng1.6() {
    with_cmake -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    ninja install
}

build_libjpeg-turbo() {
    with_cmake -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    ninja install
}

build_tiff() {
    with_cmake -Dcxx=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Djbig=OFF -Dlerc=OFF \
        -Dlibdeflate=OFF -Dlzma=OFF -Dwebp=OFF -Dzstd=OFF
    ninja install
}

build_tidy-html5() {
    with_cmake -DBUILD_SHARED_LIB=OFF -DSUPPORT_CONSOLE_APP=OFF -DSUPPORT_LOCALIZATIONS=OFF
    ninja tidy-static
    cp libtidy*.a "$prefix/lib/libtidy.a"
    cp "$source"/include/{tidy,tidybuffio,tidyenum,tidyplatform}.h "$prefix/include"
}

build_pixman() {
    with_configure --disable-gtk --disable-libpng --disable-openmp --disable-mmx --disable-sse2 --disable-ssse3
    make_as_shipped -C pixman install
    make_as_shipped install-pkgconfigDATA
}

build_cairo() {
    CPPFLAGS=-DCAIRO_WIN32_STATIC_BUILD with_configure --enable-{pdf,win32,win32-font} \
        --disable-{xlib,xcb,ft,fc,png,ps,svg,script,interpreter,gobject,trace,pthread}
    make_as_shipped -C src install
}

# build_library HOST PACKAGE
build_library() {
    local host=$1 prefix=$libraries/$1 source=$libraries/source/$2 work=$libraries/work/$1/$2
    export CFLAGS="-O2 -ffunction-sections -msse2 -mfpmath=sse"
    # 32-bit callers keep the stack aligned to four bytes only.
    [ "$host" = i686-w64-mingw32 ] && CFLAGS+=" -mstackrealign"
    rm -rf "$work"
    mkdir -p "$work" "$prefix"/{include,lib}
    cd "$work"
    "build_$2"
    cd /
    rm -rf "$work"
}

# build_in_turn HOST PACKAGE...: each may need those before it.
build_in_turn() {
    local host=$1 package
    for package in "${@:2}"; do
        [ -e "$libraries/$host/$package.done" ] && continue
        quietly "$libraries/logs/$host-$package.log" build_library "$host" "$package"
        touch "$libraries/$host/$package.done"
    done
}

# install_libraries HOST, where HOST is x86_64-w64-mingw32 or i686-w64-mingw32
install_libraries() (
    local host=$1 chains=(sqlite3 "libpng1.6 tidy-html5" "libjpeg-turbo tiff" "pixman cairo") chain package jobs=() job
    [ -e "$libraries/$host/all.done" ] && exit
    mkdir -p "$libraries"
    exec 9>"$libraries/lock"
    flock 9

    say "Building the libraries for $host (once)"
    if [ ! -e "$libraries/source/all.done" ]; then
        quietly "$libraries/logs/sources.log" update_source_lists
        for package in ${chains[*]}; do
            quietly "$libraries/logs/fetch-$package.log" fetch_source "$package"
        done
        touch "$libraries/source/all.done"
    fi
    for chain in "${chains[@]}"; do
        build_in_turn "$host" $chain &
        jobs+=($!)
    done
    for job in "${jobs[@]}"; do wait "$job"; done
    touch "$libraries/$host/all.done"
)
