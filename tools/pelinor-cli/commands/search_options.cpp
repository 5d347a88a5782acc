#include <CLI/CLI.hpp>

#include "tools/pelinor-cli/commands/search_command.h"
#include "tools/pelinor-cli/commands/shared_options.h"

namespace pelinor::cli {

namespace {

constexpr const char* kExamples = R"(Examples:
  pelinor-cli search
  pelinor-cli search --table
  pelinor-cli search --json --fast
  pelinor-cli search --csv > boards.csv
  pelinor-cli search --fast --expect 24 --json
  pelinor-cli search --all-interfaces --csv --expect 2
  pelinor-cli search --to 198.19.7.255 --to 198.19.8.20 --csv)";

class SearchOptions final : public CommandDeclaration {
 public:
  const char* Name() const override { return "search"; }
  const char* Summary() const override {
    return "Search for boards and write the log to stdout as it grows (e.g. pelinor-cli "
           "search)";
  }
  std::string Footer() const override {
    return HelpParagraphs({kExamples, kConflictsHelp, kExitStatusHelp});
  }

  void Declare(CLI::App& command) override {
    auto* json = command.add_flag(
        "--json", json_, "Instead of the log, the board table as one JSON array (e.g. --json)");
    auto* csv = command.add_flag(
        "--csv", csv_, "Instead of the log, the board table as CSV with a header row (e.g. --csv)");
    auto* raw = command.add_flag("--raw", raw_,
                                 "Write the log bytes as held, with \\r\\n line ends (e.g. --raw)");
    auto* table = command.add_flag(
        "--table", table_,
        "Instead of the log, one aligned line per board: MAC, IP or DHCP, mask, gateway, sender, "
        "text, conflicts (e.g. --table)");
    json->excludes(csv);
    raw->excludes(json)->excludes(csv);
    table->excludes(json)->excludes(csv)->excludes(raw);
    command
        .add_option("--expect", expect_,
                    "Exit 1 when fewer than N distinct boards answer; with --fast the search "
                    "ends as soon as N have answered. The receive buffer asked for holds N "
                    "replies (e.g. --expect 3)")
        ->type_name("N");
    shared_.Declare(command);
  }

  ReadCommand Read(const CLI::App&, CliEnvironment& env) override {
    SearchSettings settings;
    const auto expect = ReadCountOption("--expect", expect_);
    if (!expect) return ReadCommand::Fail(expect.Error());
    settings.expect = *expect;
    auto common = shared_.Read(env);
    if (!common) return ReadCommand::Fail(common.Error());
    settings.common = std::move(*common);
    settings.common.expect = settings.expect;
    settings.format = json_    ? TableFormat::Json
                      : csv_   ? TableFormat::Csv
                      : table_ ? TableFormat::Table
                               : TableFormat::Log;
    settings.raw = raw_;
    return ReadCommand::Ok(
        [settings](CliEnvironment& run) { return RunSearchCommand(settings, run); });
  }

 private:
  SharedOptions shared_;
  bool json_ = false, csv_ = false, raw_ = false, table_ = false;
  std::string expect_ = "0";
};

}  // namespace

std::unique_ptr<CommandDeclaration> SearchDeclaration() {
  return std::make_unique<SearchOptions>();
}

}  // namespace pelinor::cli
