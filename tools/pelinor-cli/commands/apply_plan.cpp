#include "tools/pelinor-cli/commands/apply_plan.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/pelinor-cli/output/table_output.h"

namespace pelinor::cli {

namespace {

std::uint32_t ValueOf(const DottedValue& octets) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(octets[i]);
  return FromDottedOctets(bytes);
}

std::string HexByte(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

}  // namespace

void ApplyChange(const SettingsChange& change, ConfigFormValues& form) {
  if (change.ip) {
    form.ipOctet = *change.ip;
    form.useManual = 1;
  }
  if (change.mask) form.maskOctet = *change.mask;
  if (change.gateway) form.gatewayOctet = *change.gateway;
  if (change.dhcp) form.useManual = 0;
  if (change.newMac) {
    for (std::size_t i = 0; i < kMacSize; ++i) form.macText[i] = HexByte((*change.newMac)[i]);
  }
  if (change.reset) form.resetCheck = 1;
}

BoardRecord RequestedRecord(const BoardRecord& board, const SettingsChange& change) {
  BoardRecord record = board;
  // The form opens with the board's own MAC in its texts.
  record.SetNewMac(change.newMac.value_or(board.Mac()));
  if (change.dhcp) {
    record.SetIpAddress(0);
  } else if (change.ip) {
    record.SetIpAddress(ValueOf(*change.ip));
  }
  if (change.mask) record.SetNetMask(ValueOf(*change.mask));
  if (change.gateway) record.SetGateway(ValueOf(*change.gateway));
  record.SetResetFlag(change.reset ? 1 : 0);
  return record;
}

bool AlreadyApplied(const BoardRecord& board, const BoardRecord& requested) {
  return requested.ResetFlag() == 0 && requested.NewMac() == board.Mac() &&
         requested.IpAddress() == board.IpAddress() && requested.NetMask() == board.NetMask() &&
         requested.Gateway() == board.Gateway();
}

std::vector<std::string> Differences(const BoardRecord& sent, const BoardRecord& now,
                                     bool maskAsked) {
  std::vector<std::string> differences;
  const auto describeMode = [](bool dhcp) { return dhcp ? "DHCP" : "manual settings"; };
  if (sent.UsesDhcp() != now.UsesDhcp()) {
    differences.push_back(std::string("uses ") + describeMode(now.UsesDhcp()) + ", expected " +
                          describeMode(sent.UsesDhcp()));
  }
  if (!sent.UsesDhcp() && !now.UsesDhcp() && sent.IpAddress() != now.IpAddress()) {
    differences.push_back("IP address is " + DottedText(now.IpAddress()) + ", expected " +
                          DottedText(sent.IpAddress()));
  }
  if ((!sent.UsesDhcp() || maskAsked) && sent.NetMask() != now.NetMask()) {
    differences.push_back("net mask is " + DottedText(now.NetMask()) + ", expected " +
                          DottedText(sent.NetMask()));
  }
  return differences;
}

std::string DescribeRequest(const BoardRecord& requested) {
  std::string text =
      requested.UsesDhcp() ? std::string("DHCP") : "ip " + DottedText(requested.IpAddress());
  text +=
      " mask " + DottedText(requested.NetMask()) + " gateway " + DottedText(requested.Gateway());
  if (requested.NewMac() != requested.Mac()) text += " new MAC " + MacText(requested.NewMac());
  if (requested.ResetFlag() != 0) text += " reset";
  return text;
}

std::string DescribeChange(const SettingsChange& change) {
  const auto dotted = [](const DottedValue& o) { return DottedText(ValueOf(o)); };
  std::vector<std::string> parts;
  if (change.dhcp) parts.emplace_back("DHCP");
  if (change.ip) parts.push_back("ip " + dotted(*change.ip));
  if (change.mask) parts.push_back("mask " + dotted(*change.mask));
  if (change.gateway) parts.push_back("gateway " + dotted(*change.gateway));
  if (change.newMac) parts.push_back("new MAC " + MacText(*change.newMac));
  if (change.reset) parts.emplace_back("reset");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text.empty() ? std::string("(as it is)") : text;
}

}  // namespace pelinor::cli
