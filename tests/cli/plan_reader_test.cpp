/*
 * Gives plan texts as strings in memory to ReadPlanText and checks either the rows it returns or
 * the exact text of its refusal. A good plan becomes one row per board: where the row stood, the
 * board's MAC and a change that holds the values to be set. A bad plan gives an error that starts
 * with the file name passed in, followed by the line or entry if one is to blame. The refusals are
 * one table run by a single parameterized test, so a new case needs only a new entry there. The
 * last test goes through ReadPlanFile, which takes a path instead of a text.
 */
#include "tools/pelinor-cli/arguments/plan_reader.h"

#include <gtest/gtest.h>

namespace pelinor::testing {
namespace {

using cli::DottedValue;
using cli::ReadPlanText;

// The header `search --csv` writes.
const std::string kHeader = "mac,sender,description,ip,mask,gateway,dhcp,octet6\r\n";

TEST(PlanReader, ReadsAnEditedSearchExport) {
  const auto plan = ReadPlanText(
      "bench.csv", kHeader +
                       "02:00:00:00:00:01,127.0.0.2,\"Bench, left\",198.18.0.50,255.255.0.0,"
                       "198.18.0.254,false,1\r\n"
                       "02:00:00:00:00:02,127.0.0.3,right,0.0.0.0,255.255.255.0,198.18.0.254,"
                       "true,2\r\n");
  // Stops the test when the plan was refused, since the lines below reach into it, and prints the
  // reader's own reason.
  ASSERT_TRUE(plan) << plan.Error();
  ASSERT_EQ(plan->rows.size(), 2u);
  const auto& first = plan->rows[0];
  EXPECT_EQ(first.where, "line 2");
  EXPECT_EQ(first.mac, (MacAddress{2, 0, 0, 0, 0, 1}));
  EXPECT_EQ(first.sender, 0x7F000002u);
  EXPECT_EQ(first.change.ip, (DottedValue{198, 18, 0, 50}));
  EXPECT_EQ(first.change.mask, (DottedValue{255, 255, 0, 0}));
  EXPECT_FALSE(first.change.dhcp);
  const auto& second = plan->rows[1];
  EXPECT_TRUE(second.change.dhcp);
  EXPECT_FALSE(second.change.ip);  // DHCP: the address is not sent
}

// A plan made from search output may carry "conflicts", so the reader has to accept that field
// although it sets nothing on a board. The second entry shows that a MAC may be written with
// hyphens and that an entry need not name every field.
TEST(PlanReader, JsonOfASearchWithItsConflictsFieldAndTheOptionalFields) {
  const auto plan = ReadPlanText("plan.json", R"([
    {"mac": "02:00:00:00:00:01", "sender": "127.0.0.2", "description": "x", "ip": "198.18.0.9",
     "mask": "255.255.255.0", "gateway": "198.18.0.1", "dhcp": false, "octet6": 1,
     "conflicts": ["duplicate-ip"], "new_mac": "02:00:00:00:00:99", "reset": true},
    {"mac": "02-00-00-00-00-02", "dhcp": true}])");
  ASSERT_TRUE(plan) << plan.Error();
  const auto& first = plan->rows[0];
  // JSON rows are told by their place in the array, counted from 1, and not by line.
  EXPECT_EQ(first.where, "entry 1");
  // MAC bytes are read as hexadecimal, so "99" is 0x99 (153) and not 99.
  EXPECT_EQ(first.change.newMac, (MacAddress{2, 0, 0, 0, 0, 0x99}));
  EXPECT_TRUE(first.change.reset);
  EXPECT_TRUE(plan->rows[1].change.dhcp);
  EXPECT_FALSE(plan->rows[1].change.mask);
}

// A cell left empty, or a column left out, keeps what the board has.
TEST(PlanReader, MissingValuesAreLeftAsTheBoardHasThem) {
  // The text starts with a UTF-8 byte order mark. If it were kept, the first column would not be
  // called "mac" and the plan would be refused for having no such column. The escape \xBF ends
  // before the m, which is no hexadecimal digit.
  const auto plan = ReadPlanText("p.csv",
                                 "\xEF\xBB\xBFmac,mask\n02:00:00:00:00:01,\n"
                                 "\n02:00:00:00:00:02,255.255.0.0\n");
  ASSERT_TRUE(plan) << plan.Error();
  // The blank line must not become a row of its own, nor be refused as a row with too few cells.
  ASSERT_EQ(plan->rows.size(), 2u);
  const auto& first = plan->rows[0].change;
  EXPECT_FALSE(first.ip || first.mask || first.gateway || first.newMac || first.dhcp ||
               first.reset);
  // Header 1, first board 2, blank 3, second board 4: the number has to match what an editor
  // shows.
  EXPECT_EQ(plan->rows[1].where, "line 4");  // the blank line still counts
}

// One refused plan. The name becomes part of the test's name, so it has to be unique in the table
// and made of letters, digits or underscores. The file is only the name handed to the reader, and
// the error is the whole message expected.
struct BadPlan {
  const char* name;
  std::string file, text, error;
};

class PlanReaderRefuses : public ::testing::TestWithParam<BadPlan> {};

// The message is compared whole, so a change to any wording in the reader has to be made in the
// table too.
TEST_P(PlanReaderRefuses, NamingTheFileTheRowAndTheColumn) {
  const auto& c = GetParam();
  const auto plan = ReadPlanText(c.file, c.text);
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.Error(), c.error);
}

const std::string kRow2 = "02:00:00:00:00:02,,,198.18.0.2,255.255.255.0,198.18.0.1,false,\r\n";

// Byte positions in the JSON errors count from 1: in [{"mac": ] the closing bracket is the tenth
// byte, and without the leading bracket the ninth. The entry named is the one being read when the
// parse stops, so a fault after one complete object belongs to entry 2, and a fault outside an
// array names no entry. A number too large for a double is told by its text and not by a byte. The
// file "pl" has no extension, and its text is still read as JSON. The function at the end names
// each test after its entry.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlanReaderRefuses,
    ::testing::Values(
        // values of one cell
        BadPlan{"OctetOutOfRange", "p.csv",
                kHeader + kRow2 + "02:00:00:00:00:03,,,198.18.0.300,,,,\r\n",
                "p.csv: line 3: column ip \"198.18.0.300\": octet 4 \"300\": Please enter an "
                "integer between 0 and 255."},
        BadPlan{"ThreeOctets", "p.csv", "mac,mask\n02:00:00:00:00:01,255.255.0\n",
                "p.csv: line 2: column mask \"255.255.0\": expected four octets A.B.C.D, e.g. "
                "198.18.0.50"},
        BadPlan{"BadMac", "p.csv", "mac,ip\n02:00:00:00:01,198.18.0.1\n",
                "p.csv: line 2: column mac \"02:00:00:00:01\": expected a MAC address of six "
                "hexadecimal bytes, e.g. 00:90:e2:1a:2b:3d"},
        BadPlan{"NoMac", "p.csv", "mac,ip\n,198.18.0.1\n",
                "p.csv: line 2: column mac is empty: every row names its board's MAC"},
        BadPlan{"DhcpWord", "p.csv", "mac,dhcp\n02:00:00:00:00:01,yes\n",
                "p.csv: line 2: column dhcp \"yes\": expected true or false"},
        BadPlan{"MulticastNewMac", "p.csv", "mac,new_mac\n02:00:00:00:00:01,01:00:5e:00:00:01\n",
                "p.csv: line 2: column new_mac \"01:00:5e:00:00:01\": a board takes only a "
                "unicast address (first byte even, not all zero)"},
        // An export edited on one column and not the other: which was meant is not known.
        BadPlan{"DhcpWithAnAddress", "p.csv", "mac,ip,dhcp\n02:00:00:00:00:01,198.18.0.9,true\n",
                "p.csv: line 2: column dhcp true and column ip \"198.18.0.9\" contradict each "
                "other: DHCP gives the board its address; for this address set dhcp to false, "
                "for DHCP empty the ip or write 0.0.0.0"},
        BadPlan{"JsonDhcpWithAnAddress", "p.json",
                R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.9", "dhcp": true}])",
                "p.json: entry 1: field dhcp true and field ip \"198.18.0.9\" contradict each "
                "other: DHCP gives the board its address; for this address set dhcp to false, "
                "for DHCP empty the ip or write 0.0.0.0"},
        BadPlan{"ManualWithoutAddress", "p.csv", "mac,ip,dhcp\n02:00:00:00:00:01,0.0.0.0,false\n",
                "p.csv: line 2: column dhcp false: manual settings need an IP address other "
                "than 0.0.0.0 in \"ip\""},
        // the shape of the file
        BadPlan{"UnknownColumn", "p.csv", "mac,netmask\n02:00:00:00:00:01,255.0.0.0\n",
                "p.csv: line 1: unknown column \"netmask\"; a plan has the columns of search "
                "--csv (mac, sender, description, ip, mask, gateway, dhcp, octet6) and may add "
                "new_mac and reset"},
        BadPlan{"NoMacColumn", "p.csv", "ip,mask\n198.18.0.1,255.0.0.0\n",
                "p.csv: line 1: no \"mac\" column; the first line names the columns, e.g. "
                "mac,ip,mask,gateway,dhcp"},
        BadPlan{"ShortRow", "p.csv", kHeader + "02:00:00:00:00:01,127.0.0.2\r\n",
                "p.csv: line 2: 2 cells, the header has 8"},
        BadPlan{"OpenQuote", "p.csv", "mac,description\n02:00:00:00:00:01,\"left\n",
                "p.csv: line 2: a quoted cell is not closed"},
        BadPlan{"HeaderOnly", "p.csv", kHeader, "p.csv: the plan lists no boards"},
        BadPlan{"Empty", "p.csv", "", "p.csv: the plan lists no boards"},
        // across rows
        BadPlan{"SameMacTwice", "p.csv", kHeader + kRow2 + kRow2,
                "p.csv: line 3: mac 02:00:00:00:00:02 is already planned on line 2"},
        BadPlan{"SameAddressTwice", "p.csv",
                "mac,ip\n02:00:00:00:00:01,198.18.0.7\n02:00:00:00:00:02,198.18.0.7\n",
                "p.csv: line 3: ip 198.18.0.7 is already asked for on line 2; two boards would "
                "share it"},
        BadPlan{"SameNewMacTwice", "p.csv",
                "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:09\n"
                "02:00:00:00:00:02,02:00:00:00:00:09\n",
                "p.csv: line 3: new_mac 02:00:00:00:00:09 is already asked for on line 2; two "
                "boards would share it"},
        // JSON
        BadPlan{"JsonSyntax", "p.json", "[{\"mac\": ]",
                "p.json: entry 1: not valid JSON (byte 10); a plan is an array of objects as "
                "search --json writes them"},
        BadPlan{"JsonSyntaxOutsideTheArray", "p.json", "{\"mac\": ]",
                "p.json: not valid JSON (byte 9); a plan is an array of objects as search "
                "--json writes them"},
        BadPlan{"JsonSyntaxBetweenEntries", "p.json", R"([{"mac": "02:00:00:00:00:01"} {}])",
                "p.json: entry 2: not valid JSON (byte 31); a plan is an array of objects as "
                "search --json writes them"},
        BadPlan{"JsonNumberOutOfRange", "p.json",
                R"([{"mac": "02:00:00:00:00:01"}, {"mac": "02:00:00:00:00:02", "ip": 1e999}])",
                "p.json: entry 2: not valid JSON: number overflow parsing '1e999'; a plan is an "
                "array of objects as search --json writes them"},
        BadPlan{"JsonNumberOutOfRangeAsEntry", "p.json", "[-1e400]",
                "p.json: entry 1: not valid JSON: number overflow parsing '-1e400'; a plan is "
                "an array of objects as search --json writes them"},
        BadPlan{"JsonKeyTwice", "p.json",
                R"([{"mac": "02:00:00:00:00:01"}, {"mac": "02:00:00:00:00:02", "ip": "198.18.0.2",
                    "ip": "198.18.0.3"}])",
                "p.json: entry 2: field \"ip\" is given twice"},
        BadPlan{"JsonNullKeyTwice", "p.json",
                R"([{"mac": "02:00:00:00:00:01", "ip": null, "ip": null}])",
                "p.json: entry 1: field \"ip\" is given twice"},
        // The first key given twice is told, before what the parse meets after it.
        BadPlan{"JsonKeyTwiceThenMoreFaults", "p.json",
                R"([{"ip": null, "ip": null}, {"mask": null, "mask": null}, {] )",
                "p.json: entry 1: field \"ip\" is given twice"},
        BadPlan{"JsonNotArray", "p.json", "{\"mac\": \"02:00:00:00:00:01\"}",
                "p.json: a JSON plan is an array of objects as search --json writes them"},
        BadPlan{"JsonUnknownField", "p.json", R"([{"mac": "02:00:00:00:00:01", "netmask": "x"}])",
                "p.json: entry 1: unknown field \"netmask\"; a plan has the fields of search "
                "--json and may add new_mac and reset"},
        BadPlan{"JsonDhcpText", "p.json", R"([{"mac": "02:00:00:00:00:01", "dhcp": "true"}])",
                "p.json: entry 1: field dhcp \"true\": expected true or false"},
        BadPlan{"JsonNumberAddress", "p.json", R"([{"mac": "02:00:00:00:00:01"}, {"ip": 7}])",
                "p.json: entry 2: field ip 7: expected a text such as \"198.18.0.10\""},
        BadPlan{"JsonNotObject", "pl", "[1]", "pl: entry 1: not an object"}),
    [](const auto& row) { return std::string(row.param.name); });

// A file that cannot be opened has no line to name, so the path is followed by the system's own
// reason. That wording is the one for a missing file on Linux, and the test needs the path not to
// exist.
TEST(PlanReader, AFileThatCannotBeReadIsNamed) {
  const auto plan = cli::ReadPlanFile("/nonexistent/plan.csv");
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.Error(), "/nonexistent/plan.csv: cannot be read: No such file or directory");
}

}  // namespace
}  // namespace pelinor::testing
