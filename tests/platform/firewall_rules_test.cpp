/*
 * Feeds firewall listings, as iptables, nft and Windows give them, to the judging functions and
 * checks what they say becomes of a board's UDP answers. One parameterised test per firewall runs
 * a table of rows, each with its rules, the local ports the answers may come to, the verdict and a
 * piece of the reason. The reason shows which rule or policy decided, so a right verdict reached
 * through the wrong rule fails. Plain tests at the end cover failed readings and the merging of
 * several verdicts.
 */
#include "platform/firewall_rules.h"

#include <gtest/gtest.h>

namespace pelinor {
namespace {

constexpr auto kLet = ReplyVerdict::kLetThrough;
constexpr auto kDrop = ReplyVerdict::kDropped;
constexpr auto kUnsure = ReplyVerdict::kUnknown;
// Not all 65536 ports but the range Linux picks from by itself. A rule for 32768 to 60999 covers
// it, one for 9999 misses it and one for 40000 to 40100 covers only a part, and the rows below
// expect a different result for each.
constexpr PortRange kAnyPort = kLinuxEphemeralPorts;

struct ListingCase {
  // Becomes the name of the test through the lambda that ends each instantiation, so it must be
  // unique in its table and hold only letters, digits and underscores.
  const char* name;
  const char* listing;
  PortRange answerPorts;
  ReplyVerdict verdict;
  const char* reason;  // a part of it; "" for none
};

// Shared by the iptables and nft tests. Both checks print the reason given, so a failure names the
// rule that the judge stopped at.
void ExpectVerdict(const RulesVerdict& got, const ListingCase& row) {
  EXPECT_EQ(ReplyVerdictName(got.verdict), std::string(ReplyVerdictName(row.verdict)))
      << got.reason;
  EXPECT_NE(got.reason.find(row.reason), std::string::npos) << got.reason;
}

class IptablesRulesTest : public ::testing::TestWithParam<ListingCase> {};

// Connection tracking does not pair a board's answer with a question sent to the broadcast
// address, so the rows expect a RELATED,ESTABLISHED rule to let none of the answers in.
TEST_P(IptablesRulesTest, ReadsWhatBecomesOfTheAnswers) {
  ExpectVerdict(JudgeIptablesRules(GetParam().listing, GetParam().answerPorts), GetParam());
}

// As `iptables -S` prints the filter table.
constexpr const char* kUfw = R"(-P INPUT DROP
-P FORWARD DROP
-P OUTPUT ACCEPT
-N ufw-after-input
-N ufw-after-logging-input
-N ufw-before-input
-N ufw-not-local
-N ufw-skip-to-policy-input
-N ufw-user-input
-A INPUT -j ufw-before-input
-A INPUT -j ufw-after-input
-A INPUT -j ufw-after-logging-input
-A ufw-after-input -p udp -m udp --dport 137 -j ufw-skip-to-policy-input
-A ufw-after-input -m addrtype --dst-type BROADCAST -j ufw-skip-to-policy-input
-A ufw-after-logging-input -m limit --limit 3/min --limit-burst 10 -j LOG --log-prefix "[UFW BLOCK] "
-A ufw-before-input -i lo -j ACCEPT
-A ufw-before-input -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT
-A ufw-before-input -m conntrack --ctstate INVALID -j DROP
-A ufw-before-input -p icmp -m icmp --icmp-type 8 -j ACCEPT
-A ufw-before-input -p udp -m udp --sport 67 --dport 68 -j ACCEPT
-A ufw-before-input -j ufw-not-local
-A ufw-before-input -d 224.0.0.251/32 -p udp -m udp --dport 5353 -j ACCEPT
-A ufw-before-input -j ufw-user-input
-A ufw-not-local -m addrtype --dst-type LOCAL -j RETURN
-A ufw-not-local -m limit --limit 3/min --limit-burst 10 -j DROP
-A ufw-not-local -j DROP
-A ufw-skip-to-policy-input -j DROP
-A ufw-user-input -p tcp -m tcp --dport 22 -j ACCEPT
)";

// In these rows a rule that cannot match the answers is skipped, one that surely matches decides,
// and one that may match some of them, by sender, port or rate, leaves the verdict unknown.
// ufw_default_deny walks the longest path: in ufw-before-input the state and port rules miss,
// ufw-not-local returns on LOCAL, ufw-user-input takes only TCP, ufw-after-input holds nothing for
// these answers, and the LOG rule ends nothing, so the INPUT policy drops them.
INSTANTIATE_TEST_SUITE_P(
    Listings, IptablesRulesTest,
    ::testing::Values(
        // Defaults.
        ListingCase{"nothing_but_accept", "-P INPUT ACCEPT\n-P FORWARD ACCEPT\n-P OUTPUT ACCEPT\n",
                    kAnyPort, kLet, "-P INPUT ACCEPT"},
        ListingCase{"drop_with_replies_only",
                    "-P INPUT DROP\n-A INPUT -i lo -j ACCEPT\n"
                    "-A INPUT -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT\n"
                    "-A INPUT -p tcp -m tcp --dport 22 -j ACCEPT\n",
                    kAnyPort, kDrop, "-P INPUT DROP"},
        ListingCase{"ufw_default_deny", kUfw, kAnyPort, kDrop, "-P INPUT DROP"},
        // Rules that drop.
        ListingCase{"udp_dropped", "-P INPUT ACCEPT\n-A INPUT -p udp -j DROP\n", kAnyPort, kDrop,
                    "-A INPUT -p udp -j DROP"},
        ListingCase{"everything_rejected",
                    "-P INPUT ACCEPT\n-A INPUT -j REJECT --reject-with icmp-port-unreachable\n",
                    kAnyPort, kDrop, "REJECT"},
        ListingCase{"tcp_accepted_then_udp_dropped",
                    "-P INPUT ACCEPT\n-A INPUT -p tcp -j ACCEPT\n-A INPUT -p udp -j DROP\n",
                    kAnyPort, kDrop, "-p udp -j DROP"},
        ListingCase{"all_but_udp_dropped", "-P INPUT ACCEPT\n-A INPUT ! -p udp -j DROP\n", kAnyPort,
                    kLet, "-P INPUT ACCEPT"},
        // Rules that let them in.
        ListingCase{"from_the_boards_port",
                    "-P INPUT DROP\n-A INPUT -p udp -m udp --sport 9999 -j ACCEPT\n", kAnyPort,
                    kLet, "--sport 9999"},
        ListingCase{"to_every_port_the_system_picks",
                    "-P INPUT DROP\n-A INPUT -p udp -m udp --dport 32768:60999 -j ACCEPT\n",
                    kAnyPort, kLet, "--dport 32768:60999"},
        ListingCase{"to_the_chosen_port",
                    "-P INPUT DROP\n-A INPUT -p udp -m multiport --dports 53,40000 -j ACCEPT\n",
                    PortRange{40000, 40000}, kLet, "--dports 53,40000"},
        ListingCase{"to_the_boards_port_only",
                    "-P INPUT DROP\n-A INPUT -p udp -m udp --dport 9999 -j ACCEPT\n", kAnyPort,
                    kDrop, "-P INPUT DROP"},
        // A goto's chain ends the caller's walk when it falls through.
        ListingCase{"goto_falls_through_to_the_policy",
                    "-P INPUT ACCEPT\n-N quiet\n-A INPUT -p udp -g quiet\n-A INPUT -j DROP\n",
                    kAnyPort, kLet, "-P INPUT ACCEPT"},
        // Beyond this reading.
        ListingCase{"accepted_from_some_senders",
                    "-P INPUT DROP\n-A INPUT -s 198.18.0.0/15 -j ACCEPT\n", kAnyPort, kUnsure,
                    "-s 198.18.0.0/15"},
        ListingCase{"some_ports_of_the_range",
                    "-P INPUT DROP\n-A INPUT -p udp --dport 40000:40100 -j ACCEPT\n", kAnyPort,
                    kUnsure, "--dport 40000:40100"},
        ListingCase{"dropped_at_a_rate",
                    "-P INPUT ACCEPT\n-A INPUT -p udp -m limit --limit 5/sec -j DROP\n", kAnyPort,
                    kUnsure, "--limit 5/sec"},
        ListingCase{"handed_to_a_program",
                    "-P INPUT ACCEPT\n-A INPUT -p udp -j NFQUEUE --queue-num 0\n", kAnyPort,
                    kUnsure, "NFQUEUE"},
        ListingCase{"chains_in_a_loop",
                    "-P INPUT ACCEPT\n-N a\n-N b\n-A INPUT -j a\n-A a -j b\n-A b -j a\n", kAnyPort,
                    kUnsure, "too deep"},
        ListingCase{"input_without_a_policy", "-N INPUT\n-A INPUT -p tcp -j DROP\n", kAnyPort, kLet,
                    "the end of chain \"INPUT\", which names no policy"},
        ListingCase{"not_a_listing", "iptables: No chain/target/match by that name.\n", kAnyPort,
                    kUnsure, "no INPUT chain"}),
    [](const ::testing::TestParamInfo<ListingCase>& row) { return row.param.name; });

class NftRulesTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(NftRulesTest, ReadsWhatBecomesOfTheAnswers) {
  ExpectVerdict(JudgeNftRuleset(GetParam().listing, GetParam().answerPorts), GetParam());
}

// As `nft list ruleset` prints them.
constexpr const char* kDebianDefault = R"(table inet filter {
	chain input {
		type filter hook input priority filter; policy accept;
	}
	chain forward {
		type filter hook forward priority filter; policy accept;
	}
	chain output {
		type filter hook output priority filter; policy accept;
	}
}
)";

// Serves two rows that differ only in the ports. For the Linux range no rule matches, the counter
// and log line gives no verdict, and the policy drops; for port 9999 alone the udp dport rule
// accepts first. No rule uses the set, but its braces and its two lines of elements have to be
// read past to reach the chain.
constexpr const char* kWorkstation = R"(table inet filter {
	set trusted {
		type ipv4_addr
		elements = { 198.18.0.1,
			     198.18.0.2 }
	}

	chain input {
		type filter hook input priority filter; policy drop;
		ct state established,related accept
		ct state invalid drop
		iif "lo" accept
		ip protocol icmp accept
		meta l4proto ipv6-icmp accept
		tcp dport 22 accept
		udp dport 9999 accept
		counter packets 3 bytes 180 log prefix "input drop: " level info
	}
}
)";

// firewalld's public zone, in short.
constexpr const char* kFirewalld = R"(table inet firewalld {
	chain filter_INPUT {
		type filter hook input priority filter + 10; policy accept;
		ct state { established, related } accept
		ct status dnat accept
		iifname "lo" accept
		ct state invalid drop
		jump filter_INPUT_ZONES
		reject with icmpx admin-prohibited
	}

	chain filter_INPUT_ZONES {
		iifname "eth0" goto filter_IN_public
		goto filter_IN_public
	}

	chain filter_IN_public {
		jump filter_IN_public_allow
		meta l4proto { icmp, ipv6-icmp } accept
	}

	chain filter_IN_public_allow {
		tcp dport 22 ct state { new, untracked } accept
		ip6 daddr fe80::/64 udp dport 546 ct state { new, untracked } accept
		ip daddr 224.0.0.251 udp dport 5353 ct state { new, untracked } accept
	}
}
)";

// A packet passes through both input chains, and an accept ends only the chain it stands in. The
// first table's policy therefore settles nothing, and the drop in the second decides. The counter
// has no part in the match but stays in the text that the reason quotes.
constexpr const char* kTwoTables = R"(table ip filter {
	chain INPUT {
		type filter hook input priority filter; policy accept;
	}
}
table inet guard {
	chain input {
		type filter hook input priority 0; policy accept;
		meta l4proto udp counter packets 0 bytes 0 drop
	}
}
)";

// In firewalld_public the answers jump to filter_INPUT_ZONES and leave it by goto for
// filter_IN_public, whichever interface they use. Nothing there matches, and because a goto leaves
// no return point, the walk resumes in filter_INPUT behind the jump, where the reject decides. In
// state_map the answers count as new connections, which the map sends to drop. A table of family
// ip6 is passed over, since the answers are IPv4.
INSTANTIATE_TEST_SUITE_P(
    Rulesets, NftRulesTest,
    ::testing::Values(
        ListingCase{"empty", "", kAnyPort, kLet, "no chain filters"},
        ListingCase{"debian_default", kDebianDefault, kAnyPort, kLet,
                    "policy accept of chain input (table inet filter)"},
        ListingCase{"workstation", kWorkstation, kAnyPort, kDrop,
                    "policy drop of chain input (table inet filter)"},
        ListingCase{"workstation_with_the_boards_port_chosen", kWorkstation, PortRange{9999, 9999},
                    kLet, "udp dport 9999 accept"},
        ListingCase{"firewalld_public", kFirewalld, kAnyPort, kDrop,
                    "reject with icmpx admin-prohibited"},
        ListingCase{"every_input_chain_counts", kTwoTables, kAnyPort, kDrop,
                    "meta l4proto udp counter packets 0 bytes 0 drop"},
        ListingCase{"an_ipv6_table_alone",
                    "table ip6 filter {\n chain input {\n type filter hook input priority 0; "
                    "policy drop;\n }\n}\n",
                    kAnyPort, kLet, "no chain filters"},
        ListingCase{"udp_in_a_set",
                    "table inet f {\n chain input {\n type filter hook input priority 0; policy "
                    "drop;\n meta l4proto { tcp, udp } accept\n }\n}\n",
                    kAnyPort, kLet, "meta l4proto { tcp, udp } accept"},
        ListingCase{"from_the_boards_port",
                    "table inet f {\n chain input {\n type filter hook input priority 0; policy "
                    "drop;\n udp sport 9999 accept\n }\n}\n",
                    kAnyPort, kLet, "udp sport 9999 accept"},
        ListingCase{
            "state_map",
            "table inet f {\n chain input {\n type filter hook input priority 0; policy "
            "accept;\n ct state vmap { invalid : drop, new : drop, established : accept }\n "
            "}\n}\n",
            kAnyPort, kDrop, "ct state vmap"},
        ListingCase{"ports_over_two_lines",
                    "table inet f {\n chain input {\n type filter hook input priority 0; policy "
                    "drop;\n udp dport { 53,\n 32768-60999 } accept\n }\n}\n",
                    kAnyPort, kLet, "32768-60999"},
        ListingCase{"a_named_set_of_senders",
                    "table inet f {\n chain input {\n type filter hook input priority 0; policy "
                    "drop;\n ip saddr @trusted accept\n }\n}\n",
                    kAnyPort, kUnsure, "ip saddr @trusted accept"},
        ListingCase{"a_rate",
                    "table ip f {\n chain input {\n type filter hook input priority 0;\n "
                    "udp dport 32768-60999 limit rate over 10/second drop\n }\n}\n",
                    kAnyPort, kUnsure, "limit rate"}),
    [](const ::testing::TestParamInfo<ListingCase>& row) { return row.param.name; });

// Windows: the rules as the firewall's interface lists them.
struct WindowsCase {
  const char* name;
  // The profiles in force at the same time. Each must let the answers in: with Private and Public
  // both on and a rule for Private only, the row expects a drop.
  std::vector<FirewallProfileState> profiles;
  std::vector<FirewallRule> rules;
  PortRange answerPorts;
  ReplyVerdict verdict;
  const char* reason;
};

// Profiles are a bit mask. This one covers them all, while kPrivateOnly leaves out Public, so a
// rule with that mask does not help answers that arrive under the Public profile.
constexpr std::uint32_t kAll = 0x7FFFFFFF;
constexpr std::uint32_t kPrivateOnly = 2;
// The flags in order, as the rows use them: the firewall is on, it does not block all incoming
// connections, it does not let them in by default, and it lets answers to a broadcast in. A flag
// of std::nullopt means that the system did not say.
const FirewallProfileState kPublicOn{FirewallProfile::kPublic, true, false, false, true};
const FirewallProfileState kPrivateOn{FirewallProfile::kPrivate, true, false, false, true};

// Builds a rule from what a row wants to vary. The defaults fit the answers fully: protocol 17 is
// UDP, and the stars stand for any port and any sender. Rows pass 6 for TCP and 256 for any
// protocol.
FirewallRule Rule(const char* name, bool allow, int protocol = 17, const char* ports = "*",
                  std::uint32_t profiles = kAll, const char* remote = "*", bool enabled = true) {
  // The fields of FirewallRule stand in another order than the parameters: enabled comes before
  // allow, and remote before profiles. Swapping the two neighbouring booleans would still compile
  // and turn a disabled allow rule into an active block rule.
  return {name,    "C:\\Tools\\Pelinor\\pelinor-cli.exe", enabled, allow, protocol, ports, remote,
          profiles};
}

class WindowsFirewallTest : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsFirewallTest, ReadsWhatBecomesOfTheAnswers) {
  WindowsFirewall firewall;
  firewall.currentProfiles = GetParam().profiles;
  // Tells an empty list of rules from one that could not be read. Left unset, the rows without
  // rules would be judged as a failed reading, as noRules is further down.
  firewall.rulesRead = true;
  firewall.rules = GetParam().rules;
  const RulesVerdict got = JudgeWindowsFirewall(firewall, GetParam().answerPorts);
  EXPECT_EQ(ReplyVerdictName(got.verdict), std::string(ReplyVerdictName(GetParam().verdict)))
      << got.reason;
  EXPECT_NE(got.reason.find(GetParam().reason), std::string::npos) << got.reason;
}

// The rows fix an order of precedence. A firewall that is off lets the answers in, one that blocks
// all incoming connections drops even what a rule allows, and a block rule beats an allow rule. An
// allow rule counts only if it is enabled and fits the profile, protocol and ports:
// "9999,40000-40010" covers the chosen port 40005. With no rule the verdict is a drop, although
// the reason mentions the few seconds in which Windows admits answers to a broadcast.
INSTANTIATE_TEST_SUITE_P(
    Profiles, WindowsFirewallTest,
    ::testing::Values(
        WindowsCase{"no_rule",
                    {kPublicOn},
                    {},
                    kWindowsDynamicPorts,
                    kDrop,
                    "no inbound rule lets this program's UDP in on the Public profile; Windows "
                    "lets answers to a broadcast in for about three seconds"},
        WindowsCase{"answers_to_broadcasts_off",
                    {{FirewallProfile::kPublic, true, false, false, false}},
                    {},
                    kWindowsDynamicPorts,
                    kDrop,
                    "refused"},
        WindowsCase{"the_installers_rule",
                    {kPublicOn},
                    {Rule("Pelinor command line", true)},
                    kWindowsDynamicPorts,
                    kLet,
                    "the rule \"Pelinor command line\""},
        WindowsCase{"a_block_rule_wins",
                    {kPublicOn},
                    {Rule("Pelinor command line", true), Rule("pelinor-cli.exe", false, 256)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "the block rule \"pelinor-cli.exe\""},
        WindowsCase{"made_for_private_networks_only",
                    {kPublicOn},
                    {Rule("Pelinor", true, 17, "*", kPrivateOnly)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "Public"},
        WindowsCase{"one_profile_of_two_blocks",
                    {kPrivateOn, kPublicOn},
                    {Rule("Pelinor", true, 17, "*", kPrivateOnly)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "Public"},
        WindowsCase{"a_disabled_rule",
                    {kPublicOn},
                    {Rule("Pelinor", true, 17, "*", kAll, "*", false)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "no inbound rule"},
        WindowsCase{"tcp_only",
                    {kPublicOn},
                    {Rule("Pelinor", true, 6)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "no inbound rule"},
        WindowsCase{"the_boards_port_only",
                    {kPublicOn},
                    {Rule("Pelinor", true, 17, "9999")},
                    kWindowsDynamicPorts,
                    kDrop,
                    "no inbound rule"},
        WindowsCase{"the_chosen_port",
                    {kPublicOn},
                    {Rule("Pelinor", true, 17, "9999,40000-40010")},
                    PortRange{40005, 40005},
                    kLet,
                    "the rule \"Pelinor\""},
        WindowsCase{"from_the_local_subnet_only",
                    {kPublicOn},
                    {Rule("Pelinor", true, 17, "*", kAll, "LocalSubnet")},
                    kWindowsDynamicPorts,
                    kUnsure,
                    "LocalSubnet only"},
        WindowsCase{"firewall_off",
                    {{FirewallProfile::kPublic, false, std::nullopt, std::nullopt, std::nullopt}},
                    {},
                    kWindowsDynamicPorts,
                    kLet,
                    "the firewall is off for the Public profile"},
        WindowsCase{"block_all_incoming",
                    {{FirewallProfile::kPrivate, true, true, false, true}},
                    {Rule("Pelinor", true)},
                    kWindowsDynamicPorts,
                    kDrop,
                    "blocks all incoming connections"},
        WindowsCase{"inbound_allowed_by_default",
                    {{FirewallProfile::kDomain, true, false, true, true}},
                    {},
                    kWindowsDynamicPorts,
                    kLet,
                    "the Domain profile lets incoming connections in by default"},
        WindowsCase{
            "on_or_off_not_told",
            {{FirewallProfile::kPublic, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
            {},
            kWindowsDynamicPorts,
            kUnsure,
            "did not say"}),
    [](const ::testing::TestParamInfo<WindowsCase>& row) { return row.param.name; });

// A failed reading gives unknown rather than dropped or let through, and the failure text becomes
// the reason word for word.
TEST(WindowsFirewall, SaysWhyWhenItCouldNotBeAsked) {
  WindowsFirewall unread;
  unread.failure = "the firewall service is not running";
  EXPECT_EQ(JudgeWindowsFirewall(unread, kWindowsDynamicPorts),
            (RulesVerdict{kUnsure, "the firewall service is not running"}));
  // Here a profile is known but rulesRead keeps its initial value, so the reason must not claim
  // that no rule lets the answers in.
  WindowsFirewall noRules;
  noRules.currentProfiles = {kPublicOn};
  EXPECT_EQ(JudgeWindowsFirewall(noRules, kWindowsDynamicPorts).reason,
            "the firewall's rules could not be read");
}

TEST(WorstVerdict, DroppedThenUnknownThenLetThrough) {
  // Each verdict has its own reason, so the comparisons below show that the chosen one comes back
  // whole.
  const RulesVerdict let{kLet, "a"};
  const RulesVerdict unsure{kUnsure, "b"};
  const RulesVerdict drop{kDrop, "c"};
  EXPECT_EQ(WorstVerdict({let, unsure, drop, let}), drop);
  EXPECT_EQ(WorstVerdict({let, unsure}), unsure);
  EXPECT_EQ(WorstVerdict({let}), let);
  // With nothing judged there is no ground to say that answers arrive, so an empty list gives
  // unknown, not let through.
  EXPECT_EQ(WorstVerdict({}).verdict, kUnsure);
}

}  // namespace
}  // namespace pelinor
