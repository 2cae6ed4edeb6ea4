#!/usr/bin/env bash
# Throughput and peak memory of `veltaro-lookup --link` on a generated prose document: lines of
# about 300 bytes, a citation every ten lines, paragraphs of ten lines.
# Usage: bench/link_throughput.sh [BUILD_DIR] [MEGABYTES] [FORMAT...]
set -euo pipefail
build=${1:-build}
megabytes=${2:-100}
shift $(( $# > 2 ? 2 : $# ))
formats=("${@:-text}")
[ ${#formats[@]} -gt 0 ] || formats=(text)
lookup="$build/tools/veltaro-lookup"
[ -x "$lookup" ] || { echo "no $lookup: build first" >&2; exit 2; }

input=$(mktemp)
trap 'rm -f "$input" "$input.time"' EXIT
awk -v bytes=$((megabytes * 1024 * 1024)) 'BEGIN {
    srand(1)
    split("the old harbour town woke slowly under a pale sky and fishermen carried their " \
          "nets down to the water while gulls circled above market stalls children ran " \
          "between carts merchants argued over price of salt rope bell clock tower rang", words, " ")
    split("Quran 2:255|Bukhari 1|Sahih Muslim 1907a|Surah 1:1-7|Abu Dawud 4031|" \
          "Jami at-Tirmidhi 2516|Nasai 3104|Ibn Majah 224|Quran 112:1|Bukhari #6018", cites, "|")
    for (n = 0; written < bytes; n++) {
        line = ""
        while (length(line) < 290) line = line words[int(rand() * 40) + 1] " "
        if (n % 10 == 0) line = substr(line, 1, 120) "(" cites[n / 10 % 10 + 1] ") " substr(line, 121, 150)
        print line
        written += length(line) + 1
        if (n % 10 == 9) { print ""; written++ }
    }
}' > "$input"

size=$(stat -c %s "$input")
echo "$(awk -v s="$size" 'BEGIN { printf "%.0f MiB", s / 1048576 }') of prose, $(grep -c '(' "$input") citations"
for format in "${formats[@]}"; do
    /usr/bin/time -f "%e %M" -o "$input.time" "$lookup" --link --format "$format" "$input" > /dev/null
    read -r seconds rss_kb < <(tail -n 1 "$input.time")
    awk -v b="$size" -v s="$seconds" -v m="$rss_kb" -v f="$format" \
        'BEGIN { printf "%-8s %.2f s, %.1f MB/s, max RSS %.1f MiB\n", f, s, b / s / 1e6, m / 1024 }'
done
