#!/bin/sh
# The host listing against links this test makes in its private namespace:
# veth pairs (one end down, one without a peer up), addresses given with and
# without a broadcast address and an alias, a bridge, a TUN and a TAP
# device. Run with the /sys the namespace inherited (another namespace's
# links), then with one of its own, then without any privilege, as an
# ordinary user reads them.
#
#   tests/netns/run-test sh host_network.sh HOST_INTERFACES_TESTS
set -eu
tests=$1
ip link add pelv0 type veth peer name pelv1
ip addr add 198.18.5.1/24 dev pelv0
ip addr add 198.18.5.50/24 dev pelv0
ip addr add 198.18.6.1/24 brd + dev pelv0 label pelv0:1
ip link set pelv0 up
ip link add pelw0 type veth peer name pelw1
ip addr add 198.18.8.1/24 dev pelw0
ip link set pelw1 up
ip link set pelw0 up
ip link add pelbr0 type bridge
ip tuntap add peltun0 mode tun
ip tuntap add peltap0 mode tap
"$tests"
mount -t sysfs pelinor-sysfs /sys
"$tests"
PELINOR_TEST_UNPRIVILEGED=1 setpriv --bounding-set=-all --inh-caps=-all --ambient-caps=-all \
  "$tests"
