#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `ondamere apply` against the ripple operations of GEGL, G'MIC, ImageMagick and
# GraphicsMagick on a 12-megapixel photograph, at one thread and at all threads.
#
# Usage: bench/compare.sh [--reps N] [--threads N] [--before PATH] [--verbose]
#   --reps N       timed runs per case after one discarded warm-up (default 3; the median is shown)
#   --threads N    the "all threads" count (default: nproc)
#   --before PATH  an earlier build of the command (its bin/ondamere) to time beside this one
#   --verbose      print every command as it runs
# Environment: ONDAMERE=PATH chooses the command (default build/release/bin/ondamere).
#
# Two tables: the cost per pixel with PPM in and out, net of each tool's own decode and encode
# (ours: the filter figure of `--timing`), and whole commands on the PNG at all threads. Then our
# PNG reading and writing, against libpng's single-threaded writer (`--threads 1`) and, given
# --before, against the earlier command: whole command, reading, the filter on one core, peak memory.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
reps=3
all_threads=$(nproc)
verbose=0
before=""
preset=Pond

die() { echo "compare.sh: $*" >&2; exit 1; }
note() { echo "$*" >&2; }
whole_number() { [[ $1 =~ ^[1-9][0-9]*$ ]] || die "$2 takes a whole number above 0, not '$1'"; }

while [ $# -gt 0 ]; do
  case $1 in
    --reps) [ $# -ge 2 ] || die "--reps needs a value"; whole_number "$2" --reps; reps=$2; shift 2 ;;
    --threads) [ $# -ge 2 ] || die "--threads needs a value"; whole_number "$2" --threads; all_threads=$2; shift 2 ;;
    --before) [ $# -ge 2 ] || die "--before needs a path"; before=$2; shift 2 ;;
    --verbose) verbose=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;/SPDX-License-Identifier/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
    *) die "unknown argument '$1' (see bench/compare.sh --help)" ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ondamere-compare.XXXXXX") || die "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$work/home"

# --- The peers, from Debian's packages --------------------------------------------------------
"$root/tools/install-deps.sh" bench || die "installing the peers' packages failed"
# Debian's ImageMagick 6 by its full path: another `convert` may come first on PATH.
magick=/usr/bin/convert
for tool in gegl gmic gm "$magick" apt-get dpkg-deb; do
  command -v "$tool" >/dev/null || die "$tool is missing after the install step"
done
gegl --exists gegl:ripple gegl:waves >/dev/null 2>&1 || die "this GEGL lacks gegl:ripple or gegl:waves"

# --- The photograph: the sample's full-size original, scaled to 12 megapixels -----------------
cache=$root/build/bench
photo=$cache/dragonfly-12mp
make_photo() {
  note "Making the 12-megapixel photograph (once; kept in build/bench/)..."
  mkdir -p "$cache" "$work/deb"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  download() { (cd "$work/deb" && apt-get download -q lomiri-wallpapers-16.04 >"$work/apt.log" 2>&1); }
  download || { $sudo apt-get update -qq && download; } ||
    { cat "$work/apt.log" >&2; die "apt-get download lomiri-wallpapers-16.04 failed"; }
  dpkg-deb -x "$work"/deb/lomiri-wallpapers-16.04_*.deb "$work/deb/x" || die "cannot unpack the wallpapers package"
  local original
  original=$(find "$work/deb/x" -iname 'dragonfly*.jp*g' | head -n 1)
  [ -n "$original" ] || die "no dragonfly photograph in lomiri-wallpapers-16.04"
  local size
  size=$(gm identify -format '%w %h' "$original") || die "cannot read $original"
  # The original's aspect at 12 million pixels.
  size=$(awk -v s="$size" 'BEGIN { split(s, d, " "); k = sqrt(12e6 / (d[1] * d[2]));
                                   printf "%dx%d", int(d[1] * k + 0.5), int(d[2] * k + 0.5) }')
  gm convert "$original" -resize "$size!" "$work/photo.ppm" || die "scaling the photograph failed"
  gm convert "$work/photo.ppm" "$work/photo.png" || die "writing the PNG failed"
  mv "$work/photo.png" "$photo.png" && mv "$work/photo.ppm" "$photo.ppm"
  rm -rf "$work/deb"
}
if [ ! -s "$photo.ppm" ] || [ ! -s "$photo.png" ]; then make_photo; fi
read -r width height < <(gm identify -format '%w %h\n' "$photo.ppm") || die "cannot read $photo.ppm"
megapixels=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.3f", w * h / 1e6 }')

# --- Our command ------------------------------------------------------------------------------
ondamere=${ONDAMERE:-$root/build/release/bin/ondamere}
our_flags=(--timing)
skipped=""
help=""
[ -z "$before" ] || [ -x "$before" ] || die "no command at $before (--before)"
if [ ! -x "$ondamere" ]; then
  skipped="no command at $ondamere (build it: make demo, or set ONDAMERE=PATH)"
else
  help=$("$ondamere" apply --help) || die "$ondamere apply --help failed"
  if ! grep -q -- '--timing' <<<"$help"; then
    skipped="$ondamere has no --timing option (an older build?), so its filter time cannot be told apart"
  else
    grep -q -- '--threads' <<<"$help" || note "note: $ondamere has no --threads; ONDAMERE_THREADS sets the count"
    gm convert -size 64x48 xc:gray "$work/trial.png"
    HOME=$work/home "$ondamere" apply "$work/trial.png" "$work/trial-out.png" --preset "$preset" "${our_flags[@]}" \
      >"$work/trial.log" 2>&1 || { cat "$work/trial.log" >&2; die "a trial run of $ondamere failed"; }
  fi
fi
[ -z "$skipped" ] || note "SKIPPING ondamere: $skipped."
threads_flag() { grep -q -- '--threads' <<<"$help" && echo "--threads $1"; }

# --- Timing -----------------------------------------------------------------------------------
results=$work/results.tsv
commands=$work/commands.txt
: >"$results"
: >"$commands"

now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2];
                                              else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run_case TABLE TOOL OPERATION THREADS OUTPUT COMMAND...: a warm-up, then $reps timed runs.
# Every tool gets every thread setting; each reads its own.
run_case() {
  local table=$1 tool=$2 op=$3 threads=$4 out=$5
  shift 5
  local env=(OMP_NUM_THREADS="$threads" MAGICK_THREAD_LIMIT="$threads" ONDAMERE_THREADS="$threads"
             GEGL_THREADS="$((threads < 64 ? threads : 64))" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
             XDG_CACHE_HOME="$work/home/.cache")
  echo "${env[*]:0:4} $*" | sed "s|$work|\$TMP|g; s|$root/||g" >>"$commands"
  local run wall=() filter=() read=() write=()
  for ((run = 0; run <= reps; run++)); do
    [ "$verbose" = 1 ] && note "+ ${env[*]} $*"
    rm -f "$out"
    local start end
    start=$(now_us)
    env "${env[@]}" "$@" >"$work/run.log" 2>&1 || { tail -n 20 "$work/run.log" >&2; die "failed: $*"; }
    end=$(now_us)
    [ -s "$out" ] || { tail -n 20 "$work/run.log" >&2; die "no output from: $*"; }
    [ "$run" -eq 0 ] && continue
    wall+=($(((end - start) / 1000)))
    local timing
    if timing=$(grep -o 'timing: read [0-9]* ms, filter [0-9]* ms, write [0-9]* ms' "$work/run.log"); then
      read -r _ _ r _ _ f _ _ w _ <<<"${timing//,/}"
      read+=("$r"); filter+=("$f"); write+=("$w")
    fi
  done
  local bytes
  bytes=$(stat -c %s "$out")
  rm -f "$out"
  local m fm rm_ wm
  m=$(printf '%s\n' "${wall[@]}" | median)
  fm=$(printf '%s\n' "${filter[@]}" | median)
  rm_=$(printf '%s\n' "${read[@]}" | median)
  wm=$(printf '%s\n' "${write[@]}" | median)
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$table" "$tool" "$op" "$threads" "$m" "${fm:--}" "${rm_:--}" "${wm:--}" \
    "$bytes" >>"$results"
  note "$(printf '  %-5s %-15s %-22s %3s threads: %s ms (runs: %s)' "$table" "$tool" "$op" "$threads" "$m" "${wall[*]}")"
}

# The peers' cases on input IN writing OUT, at THREADS.
peer_cases() {
  local table=$1 in=$2 threads=$4 out=$work/out.$3
  run_case "$table" GEGL no-op "$threads" "$out" gegl "$in" -o "$out"
  run_case "$table" GEGL gegl:ripple "$threads" "$out" gegl "$in" -o "$out" -- gegl:ripple amplitude=10 period=100
  run_case "$table" GEGL gegl:waves "$threads" "$out" gegl "$in" -o "$out" -- gegl:waves amplitude=10 period=100
  run_case "$table" "G'MIC" no-op "$threads" "$out" gmic "$in" -o "$out"
  run_case "$table" "G'MIC" water "$threads" "$out" gmic "$in" water 30,1.5 -o "$out"
  run_case "$table" "G'MIC" ripple "$threads" "$out" gmic "$in" ripple 10,20 -o "$out"
  run_case "$table" ImageMagick no-op "$threads" "$out" "$magick" "$in" "$out"
  run_case "$table" ImageMagick -wave "$threads" "$out" "$magick" "$in" -wave 10x100 "$out"
  run_case "$table" GraphicsMagick no-op "$threads" "$out" gm convert "$in" "$out"
  run_case "$table" GraphicsMagick -wave "$threads" "$out" gm convert "$in" -wave 10x100 "$out"
}

# our_case TABLE THREADS [TOOL COMMAND]: ours, or the earlier build as "before".
our_case() {
  local table=$1 threads=$2 tool=${3:-ondamere} command=${4:-$ondamere} out=$work/out.png
  [ -z "$skipped" ] || return 0
  # shellcheck disable=SC2046  # the thread flag is two words or none
  run_case "$table" "$tool" "apply --preset $preset" "$threads" "$out" \
    "$command" apply "$photo.png" "$out" --preset "$preset" "${our_flags[@]}" $(threads_flag "$threads")
}
before_case() { [ -z "$before" ] || our_case "$@" before "$before"; }

# peak_memory TOOL COMMAND: the largest resident size of one whole run at all threads, in kB.
peak_memory() {
  [ -z "$skipped" ] && [ -x /usr/bin/time ] || return 0
  HOME=$work/home /usr/bin/time -f %M -o "$work/rss" "$2" apply "$photo.png" "$work/out.png" --preset "$preset" \
    $(threads_flag "$all_threads") >/dev/null 2>&1 || die "failed: $2 apply"
  printf 'memory\t%s\t-\t%s\t%s\n' "$1" "$all_threads" "$(tail -n 1 "$work/rss")" >>"$results"
}

load=$(cut -d ' ' -f 1 /proc/loadavg)
awk -v l="$load" -v n="$all_threads" 'BEGIN { exit !(l > n / 10 + 0.5) }' &&
  note "warning: the machine is busy (load $load); the figures will be noisy."
note "Timing on ${width}x$height ($megapixels MP), $reps runs per case after a warm-up:"
for threads in 1 "$all_threads"; do
  peer_cases ppm "$photo.ppm" ppm "$threads"
  our_case ppm "$threads"
  before_case ppm "$threads"
done
peer_cases png "$photo.png" png "$all_threads"
our_case png "$all_threads"
before_case png "$all_threads"
our_case png 1  # PNG written by libpng on one thread, read as at all threads
peak_memory ondamere "$ondamere"
[ -z "$before" ] || peak_memory before "$before"

# The filter on one thread, ours and the earlier build taking turns, so that a busy spell on the
# machine falls on both: the median of each and of the ratios of the pairs.
filter_ms() {
  HOME=$work/home "$1" apply "$photo.png" "$work/out.png" --preset "$preset" --timing $(threads_flag 1) 2>&1 |
    grep -o 'filter [0-9]*' | cut -d ' ' -f 2
}
if [ -n "$before" ] && [ -z "$skipped" ]; then
  note "  the filter on 1 thread, ours and the earlier build in turn, $((2 * reps + 1)) pairs"
  for ((run = 0; run < 2 * reps + 1; run++)); do
    printf 'pair\t%s\t%s\n' "$(filter_ms "$ondamere")" "$(filter_ms "$before")" >>"$results"
  done
fi

# --- Report -----------------------------------------------------------------------------------
version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo '?'; }
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "Machine: $(nproc) cores${cpu:+ ($cpu)}; all threads = $all_threads"
echo "Photograph: ${width}x$height = $megapixels MP; median of $reps runs after a warm-up"
echo "Peers: gegl $(version gegl), gmic $(version gmic), imagemagick $(version imagemagick)," \
     "graphicsmagick $(version graphicsmagick)"
awk -F '\t' -v mp="$megapixels" -v all="$all_threads" '
  { key = $1 SUBSEP $2 SUBSEP $4; n[NR] = $0 }
  $3 == "no-op" { noop[key] = $5 }
  $2 == "ondamere" { ours[$1 SUBSEP $4] = ($1 == "ppm" ? $6 : $5); io[key] = $7 + $8 }
  $2 == "ondamere" || $2 == "before" { whole[key] = $5; filter[key] = $6; rd[key] = $7; wr[key] = $8; size[key] = $9 }
  $1 == "memory" { rss[$2] = $5 }
  $1 == "pair" { pairs++; pOurs[pairs] = $2; pBefore[pairs] = $3; pRatio[pairs] = $2 / $3 }
  function row(t, tool, op, th, ms, net, ratio) {
    printf "%-15s %-22s %7s %10s %10s %9s\n", tool, op, th, ms, net, ratio }
  function middle(v, n,   i, j, t, c) {  # the median of v[1..n]
    for (i = 1; i <= n; i++) c[i] = v[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && c[j - 1] > c[j]; j--) { t = c[j]; c[j] = c[j - 1]; c[j - 1] = t }
    return n == 0 ? "-" : (n % 2 ? c[(n + 1) / 2] : (c[n / 2] + c[n / 2 + 1]) / 2)
  }
  function ratio(x, y) { return (x != "" && y > 0) ? sprintf("%.2f", x / y) : "-" }
  END {
    print "\nPer pixel, PPM in and out (ours: PNG in and out, its --timing filter figure)"
    print "net = operation minus the same tool'"'"'s no-op; 1 ms/MP = 1 ns per pixel; ratio = peer net / ours"
    row("", "tool", "operation", "threads", "median ms", "net ms/MP", "ratio")
    for (i = 1; i <= NR; i++) {
      split(n[i], f, "\t"); if (f[1] != "ppm") continue
      key = f[1] SUBSEP f[2] SUBSEP f[4]
      if (f[2] == "ondamere" || f[2] == "before") { net = f[6] / mp; ms = f[5] " (" f[6] ")" }
      else if (f[3] == "no-op") { row("", f[2], f[3], f[4], f[5], "", ""); continue }
      else { net = (f[5] - noop[key]) / mp; ms = f[5] }
      our = ours["ppm" SUBSEP f[4]]
      row("", f[2], f[3], f[4], ms, sprintf("%.1f", net), ratio(net, our == "" ? "" : our / mp))
    }
    print "\nWhole commands, PNG in and out at all threads; ratio = peer / ours"
    row("", "tool", "operation", "threads", "median ms", "", "ratio")
    for (i = 1; i <= NR; i++) {
      split(n[i], f, "\t"); if (f[1] != "png" || f[4] != all) continue
      our = ours["png" SUBSEP f[4]]
      if (f[2] == "ondamere")
        row("", f[2], "(read + write)", f[4], io[f[1] SUBSEP f[2] SUBSEP f[4]], "", "")
      row("", f[2], f[3], f[4], f[5], "", f[3] == "no-op" ? "" : ratio(f[5], our))
    }
    p1 = "ppm" SUBSEP "ondamere" SUBSEP 1; pa = "ppm" SUBSEP "ondamere" SUBSEP all
    q1 = "ppm" SUBSEP "before" SUBSEP 1; qa = "ppm" SUBSEP "before" SUBSEP all
    printf "\nThe filter at %s threads against 1 thread of the same build (speed-up): ours %s", all, ratio(filter[p1], filter[pa])
    if (filter[q1] != "") printf ", earlier build %s", ratio(filter[q1], filter[qa])
    printf "\n"
    o = "png" SUBSEP "ondamere" SUBSEP all; o1 = "png" SUBSEP "ondamere" SUBSEP 1; b = "png" SUBSEP "before" SUBSEP all
    print "\nOur PNG files, 12 MP photograph (ms, medians of the runs above)"
    printf "writing: libpng on 1 thread %s ms, %s bytes; on %s threads %s ms, %s bytes: %s times faster, size %.4f\n",
      wr[o1], size[o1], all, wr[o], size[o], ratio(wr[o1], wr[o]), (size[o1] > 0 ? size[o] / size[o1] : 0)
    picture = mp * 3e6 / 1024  # kB of RGB
    printf "peak memory at %s threads: %s kB, %s times the picture (%d kB); 2.5 times it + 30 MB: %d kB\n", all,
      rss["ondamere"], ratio(rss["ondamere"], picture), picture, 2.5 * picture + 30 * 1024
    if (whole[b] == "") exit
    print "Against the earlier command (--before), ratio = ours / earlier"
    printf "whole command at %s threads: %s ms against %s ms: %s\n", all, whole[o], whole[b], ratio(whole[o], whole[b])
    printf "reading (libpng before): %s ms against %s ms: %s times faster\n", rd[o], rd[b], ratio(rd[b], rd[o])
    printf "writing: %s ms against %s ms: %s times faster\n", wr[o], wr[b], ratio(wr[b], wr[o])
    printf "filter on 1 thread, %d runs of each in turn: median %s ms against %s ms; median ratio of the pairs %.2f\n",
      pairs, middle(pOurs, pairs), middle(pBefore, pairs), middle(pRatio, pairs)
    printf "peak memory: %s kB against %s kB\n", rss["ondamere"], rss["before"]
  }' "$results"
echo
echo "Commands (\$TMP is a temporary folder; the photograph is cached in build/bench/):"
sed 's/^/  /' "$commands"
[ -z "$skipped" ] || echo "ondamere was SKIPPED: $skipped."
