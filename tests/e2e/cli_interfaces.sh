#!/bin/sh
# Two networks: this namespace's loopback with a near board, and a second
# namespace behind a veth pair (198.18.0.0/24) with a far board. Only a
# search sent to every interface, or also to the far board's address with
# --to, finds both.
. "$(dirname "$0")/e2e_lib.sh"

make_far_namespace
link_to "$FAR_HOLDER" pel0 pel1 198.18.0.1/24 198.18.0.2/24

cat >"$WORK/near.json" <<'JSON'
[{"mac": "02:00:00:00:0a:01", "description": "near side"}]
JSON
cat >"$WORK/far.json" <<'JSON'
[{"mac": "02:00:00:00:0b:01", "description": "far, \"side\" café", "ip": "198.18.0.2"}]
JSON
# With a network besides loopback up, the boards start only when told that
# every search there is meant to see them; refused, they open nothing.
expect_status 2 "$BOARD" --boards 1 --ready-file "$WORK/refused.ready" 2>"$WORK/refused.log"
grep -q '^  pel0 198.18.0.1$' "$WORK/refused.log" || fail "refusal: $(cat "$WORK/refused.log")"
grep -q -- '--on-network' "$WORK/refused.log" || fail "refusal: $(cat "$WORK/refused.log")"
[ ! -e "$WORK/refused.ready" ] || fail "refused, the boards still opened their port"

start_board "$WORK/near.log" --config "$WORK/near.json" --loopback-senders --on-network
grep -q 'on-network: every search on pel0 198.18.0.1 will see' "$WORK/near.log" ||
  fail "no word of the network: $(cat "$WORK/near.log")"
nsenter --net="$FAR" "$BOARD" --config "$WORK/far.json" --ready-file "$WORK/far.ready" \
  --on-network 2>"$WORK/far.log" &
started "$!"
wait_for_board "$WORK/far.ready"

# The last column is empty: neither board has a conflict.
NEAR_ROW='02:00:00:00:0a:01,127.0.0.2,near side,198.18.0.1,255.255.255.0,198.18.0.254,false,1,'
# The far board's text holds a comma, quotes and a Latin-1 byte (é as 0xE9 on
# the wire), so its field is quoted with doubled quotes, in UTF-8.
FAR_ROW='02:00:00:00:0b:01,198.18.0.2,"far, ""side"" café",198.18.0.2,255.255.255.0,198.18.0.254,false,1,'

search_csv() {
  out=$1
  shift
  expect_status 0 "$CLI" search --csv "$@" >"$out" 2>"$out.err"
  head -n 1 "$out" | grep -qx "mac,sender,description,ip,mask,gateway,dhcp,octet6,conflicts$(printf '\r')" ||
    fail "no CSV header row in $out"
}
has_row() {
  grep -qxF "$1$(printf '\r')" "$2"
}

# Without an interface option: 255.255.255.255, which stays on this side.
search_csv "$WORK/default.csv"
has_row "$NEAR_ROW" "$WORK/default.csv" || fail "default search misses the near board"
! has_row "$FAR_ROW" "$WORK/default.csv" || fail "default search reached the far network"

# One interface: only its network.
search_csv "$WORK/lo.csv" --interface lo
has_row "$NEAR_ROW" "$WORK/lo.csv" || fail "--interface lo misses the near board"
! has_row "$FAR_ROW" "$WORK/lo.csv" || fail "--interface lo reached the far network"
search_csv "$WORK/pel0.csv" --interface pel0 --verbose
has_row "$FAR_ROW" "$WORK/pel0.csv" || fail "--interface pel0 misses the far board: $(cat "$WORK/pel0.csv")"
grep -q "sent IdentifyRequest ([0-9]* bytes) to 198.18.0.255:9999" "$WORK/pel0.csv.err" ||
  fail "not sent to the directed broadcast: $(cat "$WORK/pel0.csv.err")"

# Every interface: both networks in one table.
search_csv "$WORK/all.csv" --all-interfaces --expect 2
has_row "$NEAR_ROW" "$WORK/all.csv" || fail "--all-interfaces misses the near board"
has_row "$FAR_ROW" "$WORK/all.csv" || fail "--all-interfaces misses the far board"

# --to: the broadcast stays on this side, the far board is asked directly
# (as across a router, which would drop the broadcast), into one table; a
# directed broadcast of the far network does as well.
search_csv "$WORK/to.csv" --to 198.18.0.2 --expect 2 --verbose
has_row "$NEAR_ROW" "$WORK/to.csv" || fail "--to lost the near board"
has_row "$FAR_ROW" "$WORK/to.csv" || fail "--to 198.18.0.2 misses the far board: $(cat "$WORK/to.csv.err")"
[ "$(count "sent IdentifyRequest" "$WORK/to.csv.err")" -eq 2 ] || fail "--to: $(cat "$WORK/to.csv.err")"
search_csv "$WORK/to-bcast.csv" --to 198.18.0.255
has_row "$FAR_ROW" "$WORK/to-bcast.csv" || fail "--to 198.18.0.255 misses the far board"
expect_status 0 "$CLI" configure --to 198.18.0.2 --mac 02:00:00:00:0b:01 --ip 198.18.0.21 \
  --verify >"$WORK/far-to.out" 2>"$WORK/far-to.err"
grep -q "Verified: board 02:00:00:00:0b:01 shows IP address 198.18.0.21" "$WORK/far-to.out" ||
  fail "far board not configured through --to: $(cat "$WORK/far-to.out" "$WORK/far-to.err")"

# The far board is configured across the link too.
expect_status 0 "$CLI" configure --all-interfaces --mac 02:00:00:00:0b:01 --ip 198.18.0.20 \
  --mask 255.255.255.0 --verify >"$WORK/far.out" 2>"$WORK/far.err"
grep -q "Verified: board 02:00:00:00:0b:01 shows IP address 198.18.0.20" "$WORK/far.out" ||
  fail "far board not verified: $(cat "$WORK/far.out" "$WORK/far.err")"

# Unknown interface: a usage error listing what exists, nothing sent.
before=$(count "in  " "$WORK/near.log")
expect_status 2 "$CLI" search --interface nosuch0 2>"$WORK/unknown.err"
grep -q 'interfaces: .*lo (127.0.0.1).*pel0 (198.18.0.1)' "$WORK/unknown.err" ||
  fail "interface list: $(cat "$WORK/unknown.err")"
[ "$(count "in  " "$WORK/near.log")" -eq "$before" ] || fail "a usage error still sent something"

# A network whose addresses were given without a broadcast address (no
# "brd +"), two of them in one /24: the request goes once to the network's
# address with all host bits set, never to this host's own addresses.
ip link add pel2 type veth peer name pel3
ip link set pel3 netns "$FAR_HOLDER"
ip addr add 198.18.7.1/24 dev pel2
ip addr add 198.18.7.50/24 dev pel2
ip link set pel2 up
nsenter --net="$FAR" sh -c 'ip addr add 198.18.7.2/24 dev pel3 && ip link set pel3 up'
for choice in "--interface pel2" "--all-interfaces"; do
  # shellcheck disable=SC2086
  search_csv "$WORK/nobrd.csv" $choice --verbose
  [ "$(count "to 198.18.7.255:9999" "$WORK/nobrd.csv.err")" -eq 1 ] ||
    fail "$choice: not sent once to 198.18.7.255: $(cat "$WORK/nobrd.csv.err")"
  ! grep -Eq "to 198\.18\.7\.(1|50):9999" "$WORK/nobrd.csv.err" ||
    fail "$choice: sent to this host's own address: $(cat "$WORK/nobrd.csv.err")"
  grep -q '^02:00:00:00:0b:01,198.18.7.2,' "$WORK/nobrd.csv" ||
    fail "$choice: the far board did not answer on pel2: $(cat "$WORK/nobrd.csv")"
done

echo "e2e interfaces: ok"
