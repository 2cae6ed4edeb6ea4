#!/usr/bin/env bash
# Throughput and peak memory of `veltaro-lookup --lines` on a generated file.
# Usage: bench/lines_throughput.sh [BUILD_DIR] [LINES]
set -euo pipefail
build=${1:-build}
lines=${2:-1000000}
lookup="$build/tools/veltaro-lookup"
[ -x "$lookup" ] || { echo "no $lookup: build first" >&2; exit 2; }

input=$(mktemp)
trap 'rm -f "$input"' EXIT
# A mix of citations, near misses and prose, as lines of a selection or a document.
awk -v n="$lines" 'BEGIN {
    split("Quran 2:255|Bukhari 1, Muslim 1907A|see you at 5 times|Sahih al-Bukhari, Hadith No. 6018|" \
          "The harbour town woke slowly under a pale sky and the gulls circled above the stalls.|" \
          "\xd8\xb3\xd9\x88\xd8\xb1\xd8\xa9 \xd9\xa2:\xd9\xa2\xd9\xa5\xd9\xa5|Vol. 1, Book 2, Hadith 3|" \
          "Quran 2:255-257 and Ibn Majah 224|every Muslim 3|2:255", samples, "|")
    for (i = 0; i < n; i++) print samples[i % 10 + 1]
}' > "$input"

echo "$(wc -l < "$input") lines, $(du -h "$input" | cut -f1)"
for format in "" "--json"; do
    /usr/bin/time -f "%e %M" -o "$input.time" "$lookup" --lines $format < "$input" > /dev/null || true
    read -r seconds rss_kb < <(tail -n 1 "$input.time") # after any "exited with" line
    rm -f "$input.time"
    awk -v l="$lines" -v s="$seconds" -v m="$rss_kb" -v f="${format:-plain}" \
        'BEGIN { printf "%-6s %.2f s, %.0f lines/s, max RSS %.1f MiB\n", f, s, l / s, m / 1024 }'
done
