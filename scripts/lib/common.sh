# Shared by every script: where things are, and how to say that something failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# What is slow to make and the same for every checkout is kept outside the tree.
export ZENTYR_CACHE=${ZENTYR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zentyr}

say() { printf '%s\n' "$*" >&2; }

die() {
    say "$*"
    exit 1
}

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# quietly LOG COMMAND...: runs the command, and shows the end of its output only if it fails.
quietly() {
    local log=$1 status
    shift
    mkdir -p "$(dirname "$log")"
    # Run as a job, not as a condition, so that "set -e" stays in force inside shell functions.
    ("$@") >"$log" 2>&1 &
    wait $! && return
    status=$?
    tail -n 60 "$log" >&2
    say "Failed: $* (the whole output is in $log)"
    return "$status"
}
