#!/bin/bash
# How soon `pelinor-cli search --fast --expect N --json` ends once N boards
# answered, against a raw recvfrom receiver in the same private namespace.
#
#   bench/cli-expect-early.sh [BUILD_DIR]     (default: ./build; BOARDS=24 RUNS=20)
#
# pelinor-board plays N boards answering from loopback addresses. The raw
# receiver (written here on its own, on purpose, as the yardstick) sends one
# identify request and blocks in recvfrom until N distinct boards answered;
# its time runs from just before the send to the last reply, inside one
# process. The CLI's time runs from its fork to its exit, so it also holds
# the CLI's start-up and end. The difference is what the CLI adds after the
# last reply, at most. Medians of RUNS runs. Needs perl with Time::HiRes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/pelinor-cli
board=$build/bin/pelinor-board
boards=${BOARDS:-24}
runs=${RUNS:-20}

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] || { echo "build pelinor-cli and pelinor-board in $build first" >&2; exit 2; }
  perl -MTime::HiRes -e 1 || { echo "needs perl with Time::HiRes" >&2; exit 2; }
  PELINOR_BENCH_INSIDE=1 exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

"$board" --boards "$boards" --loopback-senders --quiet 2>/dev/null &
board_pid=$!
trap 'kill $board_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -n "$(ss -Hlun 'sport = :9999')" ] && break
  sleep 0.05
done

perl -MTime::HiRes=time -MSocket -e '
  my ($n, $runs, @cli) = @ARGV;
  sub median { my @s = sort { $a <=> $b } @_; return $s[int(@s / 2)]; }
  # Raw: one request, then recvfrom until n distinct MACs answered.
  my @raw;
  for (1 .. $runs) {
    socket(my $s, PF_INET, SOCK_DGRAM, getprotobyname("udp")) or die "socket: $!";
    setsockopt($s, SOL_SOCKET, SO_BROADCAST, 1) or die "broadcast: $!";
    bind($s, sockaddr_in(0, INADDR_ANY)) or die "bind: $!";
    my $request = "\x00Request ID from bench\x00";  # type 0, text, terminator
    my $start = time;
    send($s, $request, 0, sockaddr_in(9999, INADDR_BROADCAST)) or die "send: $!";
    my %macs;
    while (keys %macs < $n) {
      defined(recv($s, my $reply, 1500, 0)) or die "recv: $!";
      $macs{substr($reply, 1, 6)} = 1 if length($reply) == 187 && ord($reply) == 0;
    }
    push @raw, time - $start;
    close $s;
  }
  # The CLI, as a whole process, its JSON read to the end; its notes on
  # stderr are not what is measured.
  open(my $stderr, ">&", \*STDERR) or die;
  open(STDERR, ">", "/dev/null") or die;
  my (@whole, @startup);
  open(my $stdout, ">&", \*STDOUT) or die;
  open(STDOUT, ">", "/dev/null") or die;
  for (1 .. $runs) {
    my $start = time;
    system($cli[0], "--help") == 0 or die "the CLI failed: $?";
    push @startup, time - $start;
  }
  open(STDOUT, ">&", $stdout) or die;
  for (1 .. $runs) {
    my $start = time;
    my $pid = open(my $out, "-|", @cli) or die "cannot run @cli: $!";
    my $json = do { local $/; <$out> };
    close $out;
    die "the CLI failed: $?" if $? != 0;
    my $held = () = $json =~ /"mac":/g;
    die "the CLI listed $held boards, not $n" if $held != $n;
    push @whole, time - $start;
  }
  open(STDERR, ">&", $stderr) or die;
  my ($r, $c, $u) = (median(@raw), median(@whole), median(@startup));
  printf "| boards | runs | raw recvfrom receiver, send to last reply (ms) | pelinor-cli search --fast --expect %d --json, fork to exit (ms) | ratio | pelinor-cli --help, fork to exit (ms) | CLI after the last reply, less its start-up (ms) |\n", $n;
  printf "|---:|---:|---:|---:|---:|---:|---:|\n";
  printf "| %d | %d | %.2f | %.2f | %.1f | %.2f | %.2f |\n", $n, $runs, $r * 1000, $c * 1000, $c / $r, $u * 1000, ($c - $r - $u) * 1000;
' "$boards" "$runs" "$cli" search --fast --expect "$boards" --json

start=$(perl -MTime::HiRes=time -e 'printf "%.3f", time')
"$cli" search --fast --json >/dev/null 2>&1
end=$(perl -MTime::HiRes=time -e 'printf "%.3f", time')
echo
echo "Without --expect the same search runs its fifty ticks: $(awk "BEGIN { printf \"%.2f\", $end - $start }") s."
