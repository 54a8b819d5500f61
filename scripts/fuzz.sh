#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets of tests/fuzz with clang and runs each for a
# fixed time (default 20 s) from a corpus of the shipped language file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
out="$root/build-fuzz"
mkdir -p "$out/corpus"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -DQT_NO_KEYWORDS -I"$root/src" $(pkg-config --cflags Qt6Core))
clang++ "${flags[@]}" -o "$out/language_stream_fuzz" "$root/tests/fuzz/language_stream_fuzz.cpp" \
    "$root/src/core/language/language_stream.cpp" "$root/src/core/language/language_table.cpp" \
    "$root/src/platform/storage/file_reader.cpp" \
    $(pkg-config --libs Qt6Core)
if [ -f "$root/build/bin/nx.local" ]; then
    cp "$root/build/bin/nx.local" "$out/corpus/"
fi
"$out/language_stream_fuzz" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    "$out/corpus" 2>&1 | tail -n 15
