#!/bin/bash
# How pelinor-cli search scales with the number of boards, with and without
# --fast. In a private network namespace, pelinor-board plays N boards
# answering from loopback addresses; for each run we note when the table held
# all N boards, how many it held at the end, how many were listed above
# "Search Complete", how long the process ran, and in milliseconds how long
# it worked to take the replies in: the drains of its socket as the preloaded
# drain timer (libpelinor_drain_timer.so, see bench/cli-intake.sh) times them,
# waits left out, summed over the run.
#
#   bench/cli-search-scaling.sh [BUILD_DIR]     (default: ./build)
#
# Without --fast a search takes one reply per 100 ms tick until "Search
# Complete" and the rest at once after it; a run is cut after PLAIN_CAP
# seconds (default 15) should it last longer. Needs perl with Time::HiRes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/pelinor-cli
board=$build/bin/pelinor-board
timer=$build/bin/libpelinor_drain_timer.so
cap=${PLAIN_CAP:-15}
sizes=${SIZES:-"10 100 1000 4000"}

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] && [ -e "$timer" ] ||
    { echo "build pelinor-cli, pelinor-board and the drain timer in $build first (not a sanitizer build)" >&2; exit 2; }
  perl -MTime::HiRes -e 1 || { echo "needs perl with Time::HiRes" >&2; exit 2; }
  PELINOR_BENCH_INSIDE=1 exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

drains=$(mktemp)
trap 'rm -f "$drains"' EXIT

# Runs one search and prints: held listedBeforeComplete secondsToComplete secondsTotal
# datagramsDrained drainMilliseconds
measure() {
  local n=$1 limit=$2
  shift 2
  : >"$drains"
  PELINOR_DRAIN_REPORT=$drains PELINOR_DRAIN_MIN=1 perl -MTime::HiRes=time -e '
    my ($n, $limit, $timer, @cmd) = @ARGV;
    my $start = time;
    my $pid = open(my $log, "-|", "env", "LD_PRELOAD=$timer", @cmd) or die "cannot run @cmd: $!";
    local $SIG{ALRM} = sub { kill "TERM", $pid };
    alarm $limit if $limit > 0;
    my ($held, $before, $complete, $full) = (0, undef, 0, "-");
    while (my $line = <$log>) {
      if ($line =~ /^Response from /) {
        $held++;
        $full = sprintf("%.2f", time - $start) if $held == $n;
      } elsif ($line =~ /^Search Complete$/ && !$complete) {
        $before = $held;
        $complete = 1;
      }
    }
    close $log;
    alarm 0;
    my $total = sprintf("%.2f", time - $start);
    $total .= " (cut)" if $limit > 0 && $total >= $limit;
    printf "%d\t%s\t%s\t%s\t", $held, defined $before ? $before : "-", $full, $total;
  ' "$n" "$limit" "$timer" "$cli" "$@"
  awk '{ n += $2; ns += $3 } END { printf "%d\t%.2f\n", n, ns / 1e6 }' "$drains"
}

ready_dir=$(mktemp -d)
trap 'rm -rf "$ready_dir"' EXIT
# The boards write their ready file once port 9999 is open.
wait_for_port() {
  for _ in $(seq 100); do
    [ -e "$ready" ] && return 0
    sleep 0.05
  done
  echo "pelinor-board did not open port 9999" >&2
  exit 1
}

printf '| boards | mode | held at the end | listed before "Search Complete" | table complete after (s) | process ran (s) | drained | drain (ms) |\n'
printf '|---:|---|---:|---:|---:|---:|---:|---:|\n'
for n in $sizes; do
  ready=$ready_dir/board.ready
  "$board" --boards "$n" --loopback-senders --quiet --ready-file "$ready" 2>/dev/null &
  board_pid=$!
  wait_for_port
  rm -f "$ready"
  for mode in plain fast; do
    limit=0
    args=(search)
    if [ "$mode" = fast ]; then
      args+=(--fast)
    elif [ "$n" -gt 100 ]; then
      limit=$cap
    fi
    IFS=$'\t' read -r held before full total drained drain_ms < <(measure "$n" "$limit" "${args[@]}")
    # A drain still going when a cut run ended was never timed.
    [ "$drained" -lt "$held" ] && drain_ms="$drain_ms (of $drained)"
    printf '| %d | %s | %d | %s | %s | %s | %s | %s |\n' "$n" "search${args[1]:+ ${args[1]}}" "$held" \
      "$before" "$full" "$total" "$drained" "$drain_ms"
  done
  kill "$board_pid"
  wait "$board_pid" 2>/dev/null || true
done
