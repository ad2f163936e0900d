#!/usr/bin/env bash
# Every engine header compiles on its own: a file that includes only it builds, so no header leans on
# what its includer happened to include first. Usage: headers_alone_test.sh SOURCE_ROOT CXX [FLAGS...]
set -uo pipefail
root="$(cd "$1" && pwd)"
cxx="$2"
shift 2
cd "$root"
export root cxx
export FLAGS="$*"
mapfile -t headers < <(find platform -name '*.h' | sort)
printf '%s\n' "${headers[@]}" | xargs -P 4 -I{} sh -c \
    'echo "#include \"{}\"" | "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$root" $FLAGS -x c++ - \
        2>/tmp/headers-alone-$$.err || { echo "FAILED: {} does not compile on its own"; sed "s/^/    /" /tmp/headers-alone-$$.err | head -20; rm -f /tmp/headers-alone-$$.err; exit 1; }; rm -f /tmp/headers-alone-$$.err' 
status=$?
[ "$status" -eq 0 ] && echo "${#headers[@]} headers compile on their own"
exit "$status"
