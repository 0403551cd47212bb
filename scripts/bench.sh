#!/usr/bin/env bash
# Release build, then: velmora-cli on a generated 10^6-line log against cp of a
# file the size of its output (warm cache, medians), peak memory for 10^3 and
# 10^6 lines, --to-edi on a 10^5-record ADIF logbook against cp of it, the
# window-hosted run against a do-nothing host, and the
# Google Benchmark suite.   scripts/bench.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev time
repetitions=${1:-11}

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-release
bin=$PWD/build-release

work=$(mktemp -d /tmp/velmora-bench-XXXXXX)
# The Google Benchmark suite keeps its generated logs in velmora-bench.
trap 'rm -rf "$work" "${TMPDIR:-/tmp}/velmora-bench"' EXIT
"$bin/bench/velmora-genlog" 1000 "$work/log1k"
"$bin/bench/velmora-genlog" 1000000 "$work/log1m"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

"$bin/app/cli/velmora-cli" "$work/log1m" >/dev/null # warm the cache
cp "$work/log1m_new.adi" "$work/copy-source"
cat "$work/copy-source" >/dev/null
convert_times=() copy_times=() adif3_times=()
for _ in $(seq "$repetitions"); do
  # Both write a new file: emptying an old one would cost the converter extra.
  rm -f "$work/log1m_new.adi"
  start=$(now); "$bin/app/cli/velmora-cli" --format adif3 "$work/log1m" >/dev/null 2>&1; end=$(now)
  adif3_times+=($(( (end - start) / 1000 )))
  rm -f "$work/log1m_new.adi"
  start=$(now); "$bin/app/cli/velmora-cli" "$work/log1m" >/dev/null; end=$(now)
  convert_times+=($(( (end - start) / 1000 )))
  start=$(now); cp "$work/copy-source" "$work/copy-target"; end=$(now)
  copy_times+=($(( (end - start) / 1000 )))
  rm -f "$work/copy-target"
done
convert=$(printf '%s\n' "${convert_times[@]}" | median)
copy=$(printf '%s\n' "${copy_times[@]}" | median)
adif3=$(printf '%s\n' "${adif3_times[@]}" | median)
input_bytes=$(stat -c %s "$work/log1m")
output_bytes=$(stat -c %s "$work/log1m_new.adi")

rss_small=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" "$work/log1k" 2>&1 >/dev/null | tail -n 1)
rss_large=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" "$work/log1m" 2>&1 >/dev/null | tail -n 1)

echo
echo "== velmora-cli on 10^6 QSO lines ($((input_bytes / 1000000)) MB in, $((output_bytes / 1000000)) MB out), median of $repetitions"
awk -v c="$convert" -v p="$copy" -v b="$input_bytes" 'BEGIN {
  printf "convert:          %.3f s (%.0f MB/s input)\n", c / 1e6, b / c
  printf "cp of the output: %.3f s\n", p / 1e6
  printf "ratio:            %.2f (target at most 2)\n", c / p }'
awk -v c="$convert" -v a="$adif3" 'BEGIN {
  printf "--format adif3:   %.3f s, %.2f times dx4win (target at most 2)\n", a / 1e6, a / c }'
echo "peak memory:      ${rss_small} KiB for 10^3 lines, ${rss_large} KiB for 10^6 lines" \
  "(difference $((rss_large - rss_small)) KiB, target at most 1024)"
echo
echo "== velmora-cli --to-edi on a 10^5-record ADIF logbook: one contest's EDI logs, median of $repetitions"
"$bin/bench/velmora-genlog" --adif 100000 "$work/book100k.adi"
"$bin/bench/velmora-genlog" --adif 1000000 "$work/book1m.adi"
period=(--from 2025-06-07T14:00 --to 2025-06-08T14:00)
cat "$work/book100k.adi" >/dev/null
edi_times=() book_copy_times=()
for _ in $(seq "$repetitions"); do
  rm -f "$work"/QY2XYZ_*.edi
  start=$(now); "$bin/app/cli/velmora-cli" --to-edi "${period[@]}" "$work/book100k.adi" >/dev/null 2>&1; end=$(now)
  edi_times+=($(( (end - start) / 1000 )))
  start=$(now); cp "$work/book100k.adi" "$work/book-copy"; end=$(now)
  book_copy_times+=($(( (end - start) / 1000 )))
  rm -f "$work/book-copy"
done
edi=$(printf '%s\n' "${edi_times[@]}" | median)
book_copy=$(printf '%s\n' "${book_copy_times[@]}" | median)
awk -v e="$edi" -v c="$book_copy" -v b="$(stat -c %s "$work/book100k.adi")" 'BEGIN {
  printf "--to-edi:         %.3f s (%.0f MB/s input)\n", e / 1e6, b / e
  printf "cp of the ADIF:   %.3f s\n", c / 1e6
  printf "ratio:            %.2f (target at most 2)\n", e / c }'
rm -f "$work"/QY2XYZ_*.edi
# Both logbooks hold the same contest: only the rest grows.
rss_book_small=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" --to-edi "${period[@]}" "$work/book100k.adi" 2>&1 >/dev/null | tail -n 1)
rm -f "$work"/QY2XYZ_*.edi
rss_book_large=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" --to-edi "${period[@]}" "$work/book1m.adi" 2>&1 >/dev/null | tail -n 1)
echo "peak memory:      ${rss_book_small} KiB for 10^5 records, ${rss_book_large} KiB for 10^6" \
  "(difference $((rss_book_large - rss_book_small)) KiB; the contest's QSOs are kept, the rest streams)"
echo
echo "== velmora-cli --check on 10^6 QSO lines in time order, scored right, against the forward conversion"
# The generated log in time order, its calls fitting their locators, mended by
# the km rule over all its days: a log whose every line stands, so the
# check's own pace is measured, not that of a million findings.
days=(--from 2003-05-20T00:00 --to 2003-05-28T00:00)
for size in 1k 1m; do
  { head -n 12 "$work/log$size"; tail -n +13 "$work/log$size" | grep -v '^\[END' | LC_ALL=C sort -s -t';' -k1,1 -k2,2 | awk -f bench/fitting_calls.awk
    grep '^\[END' "$work/log$size"; } >"$work/ordered$size.edi"
  "$bin/app/cli/velmora-cli" --check --mend --scoring km "${days[@]}" "$work/ordered$size.edi" >/dev/null
done
rm -f "$work/ordered1m_mended.adi"
"$bin/app/cli/velmora-cli" "$work/ordered1m_mended.edi" >/dev/null 2>&1
check_times=() forward_times=()
for _ in $(seq "$repetitions"); do
  start=$(now); "$bin/app/cli/velmora-cli" --check "${days[@]}" "$work/ordered1m_mended.edi" >/dev/null; end=$(now)
  check_times+=($(( (end - start) / 1000 )))
  rm -f "$work/ordered1m_mended.adi"
  start=$(now); "$bin/app/cli/velmora-cli" "$work/ordered1m_mended.edi" >/dev/null 2>&1; end=$(now)
  forward_times+=($(( (end - start) / 1000 )))
done
check=$(printf '%s\n' "${check_times[@]}" | median)
forward=$(printf '%s\n' "${forward_times[@]}" | median)
awk -v c="$check" -v f="$forward" 'BEGIN {
  printf "--check:          %.3f s\n", c / 1e6
  printf "forward:          %.3f s\n", f / 1e6
  printf "ratio:            %.2f (target at most 1.5)\n", c / f }'
rss_check_small=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" --check "${days[@]}" "$work/ordered1k_mended.edi" 2>&1 >/dev/null | tail -n 1)
rss_check_large=$(/usr/bin/time -f %M "$bin/app/cli/velmora-cli" --check "${days[@]}" "$work/ordered1m_mended.edi" 2>&1 >/dev/null | tail -n 1)
echo "peak memory:      ${rss_check_small} KiB for 10^3 lines, ${rss_check_large} KiB for 10^6" \
  "(each of its 138,240 different calls is kept, to find duplicates)"
echo
echo "== window host against a do-nothing host on 10^6 lines (target ratio at most 1.3)"
QT_QPA_PLATFORM=offscreen "$bin/bench/velmora-window-bench" "$work/log1m" "$repetitions"
echo
echo "== Google Benchmark"
"$bin/bench/conversion_bench" --benchmark_min_time=0.2
