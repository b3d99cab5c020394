#!/usr/bin/env bash
# Lists the includes between the top folders and fails when one runs upwards. The floors, bottom
# up: data and platform (neither uses the other) -> widgets, tools -> catalogue -> stock, ceny
# -> doklady -> shell -> demo -> app; the utilities of data (util/, codecs, numbers, Czech
# text, CSV) below platform too. The report engine stands beside them: it includes only the
# platform and the utilities of data, and any folder above those two may include it.
#   check_layers.sh [DIR]          checks the project in DIR (default: the project), prints the
#                                  table of includes by folder and every include that runs upwards
#   check_layers.sh --self-test    checks that a planted upward include is caught
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

declare -A patro=([data]=0 [platform]=0 [widgets]=1 [tools]=1 [catalogue]=2 [stock]=3 [ceny]=3
    [doklady]=4 [shell]=5 [demo]=6 [app]=7 [report]=-1)

check() {
    local dir="$1"
    (cd "$dir" && {
        # Every header of the project: its name, its path, its folder.
        for f in "${!patro[@]}"; do
            [ -d "$f" ] && find "$f" -name '*.h' -printf '%f %p\n'
        done
        echo "--"
        for f in "${!patro[@]}"; do
            [ -d "$f" ] || continue
            find "$f" \( -name '*.h' -o -name '*.cpp' \) -print0 |
                xargs -0 -r grep -H -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' || true
        done
    }) | awk -v floors="$(for f in "${!patro[@]}"; do printf '%s=%s ' "$f" "${patro[$f]}"; done)" '
        BEGIN {
            n = split(floors, a, " ")
            for (i = 1; i <= n; i++) { split(a[i], kv, "="); floor[kv[1]] = kv[2] }
            part = 1
        }
        $0 == "--" { part = 2; next }
        part == 1 {
            # name -> the folders holding a header of that name; path suffixes as well
            split($2, p, "/")
            headers[$1] = headers[$1] " " p[1]
            paths[$2] = p[1]
            next
        }
        {
            file = $0; sub(/:.*/, "", file)
            inc = $0; sub(/^[^"]*"/, "", inc); sub(/"$/, "", inc)
            split(file, p, "/"); from = p[1]
            # The included header: by its path under a folder, else by its name (a header of the
            # includer'"'"'s own folder first, else the lowest floor that has one).
            to = ""
            for (path in paths)
                if (path == inc || substr(path, length(path) - length(inc)) == "/" inc) {
                    if (paths[path] == from) { to = from; break }
                    if (to == "" || floor[paths[path]] < floor[to]) to = paths[path]
                }
            if (to == "") next # a header of a library outside the project
            count[from " -> " to]++
            if (from == to) next
            # The utilities of data (util/, codecs, numbers, Czech text, CSV) stand below
            # platform and the report engine too.
            base = inc; sub(/.*\//, "", base)
            utility = to == "data" && (inc ~ /^util\// || base ~ /^(codec|decimal|csv|czech)\.h$/)
            bad = 0
            if (to == "report") bad = floor[from] < 1
            else if (from == "report") bad = !(to == "platform" || utility)
            else if (from == "platform" && to == "data") bad = !utility
            else if (floor[to] > floor[from] || (floor[to] == 0 && floor[from] == 0)) bad = 1
            if (bad) { print "upward: " file " includes \"" inc "\" (" to ")" > "/dev/stderr"; failed = 1 }
        }
        END {
            for (k in count) if (split(k, x, " -> ") && x[1] != x[2]) printf "%-24s %d\n", k, count[k] | "sort"
            close("sort")
            exit failed
        }'
}

if [ "${1:-}" = "--self-test" ]; then
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/data" "$tmp/stock" "$tmp/doklady"
    echo '#pragma once' >"$tmp/doklady/rodina.h"
    echo '#include "rodina.h"' >"$tmp/stock/ok.cpp"
    echo '#pragma once' >"$tmp/stock/zasoby.h"
    echo '#include "zasoby.h"' >"$tmp/doklady/ok.cpp"
    check "$tmp" >/dev/null 2>&1 && { echo "an include of doklady from stock was not caught" >&2; exit 1; }
    rm "$tmp/stock/ok.cpp"
    check "$tmp" >/dev/null || { echo "an include of stock from doklady was refused" >&2; exit 1; }
    echo "ok"
    exit 0
fi

check "${1:-$here}"
