#!/usr/bin/env bash
# Throughput and peak memory of `veltaro-lookup --lines`, plain and --json, on two generated
# inputs: prose lines of about 300 bytes with a citation every ten lines, and short lines of
# about 27 bytes (a mix of citations, near misses and prose, as lines of a selection).
# Prints the median of RUNS runs with the lowest and highest beside it.
# Usage: bench/lines_throughput.sh [BUILD_DIR] [MEGABYTES] [RUNS]
set -euo pipefail
build=${1:-build}
megabytes=${2:-64}
runs=${3:-5}
lookup="$build/tools/veltaro-lookup"
[ -x "$lookup" ] || { echo "no $lookup: build first" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

awk -v bytes=$((megabytes << 20)) 'BEGIN {
    n = split("The harbour town woke slowly under a pale sky, and the fishermen carried their nets " \
              "down to the water while gulls circled above the market stalls and the carts.|" \
              "Children ran between the carts, merchants argued over the price of salt and rope, " \
              "and the bell of the clock tower rang the hour twice, as it had since the storms.|" \
              "Nobody had mended it since the winter, and the old men on the bench by the quay " \
              "said that it kept better time than the new one in the square ever would do now.", \
              prose, "|")
    m = split("as narrated in Sahih al-Bukhari 6018|see Quran 2:255-257|reported in Sahih Muslim 1907a|" \
              "in Sunan Abi Dawud 4031|Jami at-Tirmidhi 2516 says|(Sunan an-Nasa\x27i 3104)|" \
              "Ibn Majah 224 and Bukhari 1", cites, "|")
    for (i = 0; total < bytes; i++) {
        line = prose[i % n + 1] " " prose[(i + 1) % n + 1]
        if (i % 10 == 0) line = line " " cites[int(i / 10) % m + 1] "."
        print line; total += length(line) + 1
    }
}' > "$dir/prose"

awk -v bytes=$((megabytes << 20)) 'BEGIN {
    split("Quran 2:255|Bukhari 1, Muslim 1907A|see you at 5 times|Sahih al-Bukhari, Hadith No. 6018|" \
          "The harbour town woke slowly under a pale sky and the gulls circled above the stalls.|" \
          "\xd8\xb3\xd9\x88\xd8\xb1\xd8\xa9 \xd9\xa2:\xd9\xa2\xd9\xa5\xd9\xa5|Vol. 1, Book 2, Hadith 3|" \
          "Quran 2:255-257 and Ibn Majah 224|every Muslim 3|2:255", samples, "|")
    for (i = 0; total < bytes; i++) { line = samples[i % 10 + 1]; print line; total += length(line) + 1 }
}' > "$dir/short"

for input in prose short; do
    size=$(stat -c %s "$dir/$input")
    lines=$(wc -l < "$dir/$input")
    echo "$input: $lines lines, $((size / lines)) bytes a line, $((size >> 20)) MiB"
    for format in "" "--json"; do
        for ((run = 0; run < runs; run++)); do
            /usr/bin/time -f "%e %M" -o "$dir/time" "$lookup" --lines $format < "$dir/$input" > /dev/null || true
            tail -n 1 "$dir/time" # after any "exited with" line
        done | sort -n | awk -v size="$size" -v f="${format:-plain}" '
            { seconds[NR] = $1; if ($2 > rss) rss = $2 }
            END {
                mb = size / 1e6; median = seconds[int((NR + 1) / 2)]
                printf "  %-6s %6.1f MB/s (%.1f to %.1f), %.3f s, max RSS %.1f MiB\n", f,
                       mb / median, mb / seconds[NR], mb / seconds[1], median, rss / 1024
            }'
    done
done
