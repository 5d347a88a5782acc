#!/bin/bash
# How soon `pelinor-cli search --fast --expect N --json` ends once N boards
# answered, against a bare receiver in the same private namespace.
#
#   bench/cli-expect-early.sh [BUILD_DIR]     (default: ./build; BOARDS=24 RUNS=20)
#   CLI=other/bin/pelinor-cli bench/cli-expect-early.sh   (another build's CLI)
#
# pelinor-board plays N boards answering from loopback addresses. Both
# receivers run with the preloaded clock libpelinor_last_reply_clock.so
# (bench/drain/last_reply_clock.cpp), which notes when the last datagram the
# process took had arrived (the kernel's stamp); the time from then until the
# process has ended and is reaped is what the user waits after the last
# reply. The bare receiver (bench/raw_receiver.cpp, the floor) sends one
# identify request, blocks in its receive until N distinct boards answered
# and exits. The two take turns, RUNS runs each; medians, and their ratio.
# Needs perl with Time::HiRes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=${CLI:-$build/bin/pelinor-cli}
board=$build/bin/pelinor-board
raw_receiver=$build/bin/bench_raw_receiver
clock=$build/bin/libpelinor_last_reply_clock.so
boards=${BOARDS:-24}
runs=${RUNS:-20}

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] && [ -x "$raw_receiver" ] && [ -e "$clock" ] ||
    { echo "build pelinor-cli, pelinor-board, bench_raw_receiver and the last-reply clock in $build first (not a sanitizer build)" >&2; exit 2; }
  perl -MTime::HiRes -e 1 || { echo "needs perl with Time::HiRes" >&2; exit 2; }
  cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
  PELINOR_BENCH_INSIDE=1 CLI=$cli BOARDS=$boards RUNS=$runs exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

work=$(mktemp -d)
"$board" --boards "$boards" --loopback-senders --quiet --ready-file "$work/board.ready" 2>/dev/null &
board_pid=$!
trap 'kill $board_pid 2>/dev/null || true; rm -rf "$work"' EXIT
# The boards write the ready file once port 9999 is open.
for _ in $(seq 100); do
  [ -e "$work/board.ready" ] && break
  sleep 0.05
done

perl -MTime::HiRes=time -e '
  my ($clock, $report, $n, $runs, $raw, @cli) = @ARGV;
  sub median { my @s = sort { $a <=> $b } @_; return $s[int(@s / 2)]; }
  # One run of a receiver: seconds from the arrival of the last datagram it
  # took until it was reaped. What it prints is read to the end.
  sub after_last {
    my ($check, @cmd) = @_;
    unlink $report;
    local $ENV{LD_PRELOAD} = $clock;
    local $ENV{PELINOR_LAST_REPLY_REPORT} = $report;
    my $pid = open(my $out, "-|", @cmd) or die "cannot run @cmd: $!";
    my $text = do { local $/; <$out> };
    close $out;
    my $end = time;
    die "@cmd failed: $?" if $? != 0;
    $check->($text);
    open(my $in, "<", $report) or die "no report from @cmd";
    my ($last) = (<$in> =~ /^last (\S+)/) or die "a bad report from @cmd";
    return $end - $last;
  }
  open(my $stderr, ">&", \*STDERR) or die;
  open(STDERR, ">", "/dev/null") or die;  # the notes of the CLI on stderr are not measured
  my (@cli_after, @raw_after);
  for (1 .. $runs) {
    push @raw_after, after_last(sub { }, $raw, $n, 1);
    push @cli_after, after_last(sub {
      my $held = () = $_[0] =~ /"mac":/g;
      die "the CLI listed $held boards, not $n" if $held != $n;
    }, @cli);
  }
  open(STDERR, ">&", $stderr) or die;
  my ($c, $r) = (median(@cli_after), median(@raw_after));
  printf "| boards | runs | bare receiver, last reply to its end (ms) | pelinor-cli search --fast --expect %d --json, last reply to its end (ms) | ratio | the CLI beyond the floor (ms) |\n", $n;
  printf "|---:|---:|---:|---:|---:|---:|\n";
  printf "| %d | %d | %.3f | %.3f | %.1f | %.3f |\n", $n, $runs, $r * 1000, $c * 1000, $c / $r, ($c - $r) * 1000;
' "$clock" "$work/last.report" "$boards" "$runs" "$raw_receiver" "$cli" search --fast --expect "$boards" --json

start=$(perl -MTime::HiRes=time -e 'printf "%.3f", time')
"$cli" search --fast --json >/dev/null 2>&1
end=$(perl -MTime::HiRes=time -e 'printf "%.3f", time')
echo
echo "Without --expect the same search runs its fifty ticks: $(awk "BEGIN { printf \"%.2f\", $end - $start }") s."
