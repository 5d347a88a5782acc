#include <CLI/CLI.hpp>

#include "tools/pelinor-cli/commands/apply_command.h"
#include "tools/pelinor-cli/commands/shared_options.h"

namespace pelinor::cli {

namespace {

constexpr const char* kExamples = R"(Examples:
  pelinor-cli apply boards.csv --dry-run
  pelinor-cli apply boards.csv --verify
  pelinor-cli apply boards.csv --fast --verify
  pelinor-cli apply boards.json --json --wait 10)";

class ApplyOptions final : public CommandDeclaration {
 public:
  const char* Name() const override { return "apply"; }
  const char* Summary() const override {
    return "Configure every board of a plan (the CSV or JSON of search, edited) in one run: one "
           "search, one request per board, a summary table on stdout (e.g. pelinor-cli apply "
           "boards.csv --verify)";
  }
  std::string Footer() const override {
    return HelpParagraphs({kExamples, kConflictsHelp, kExitStatusHelp});
  }

  void Declare(CLI::App& command) override {
    command.add_option("PLAN", planFile_, "The plan: a CSV or JSON file (e.g. boards.csv)")
        ->required();
    command.add_flag("--dry-run", dryRun_,
                     "Print the settings and the bytes of each request in hex; send no configure "
                     "request (e.g. --dry-run)");
    command.add_flag("--json", json_, "The summary as JSON (e.g. --json)");
    command.add_flag(
        "--verify", verify_,
        "Search once more afterwards and check every configured board (e.g. --verify)");
    command.add_flag("--force", force_,
                     "Send even the rows the checks stop: an address or a new MAC another board "
                     "holds, a mask that is not contiguous (e.g. --force)");
    command
        .add_option("--wait", wait_,
                    "Seconds to wait for each answer (with --fast: for all sent together), "
                    "default 5 (e.g. --wait 10)")
        ->type_name("SECONDS");
    shared_.Declare(command);
  }

  // The plan is read last: a bad option is told before a plan's fault.
  ReadCommand Read(const CLI::App&, CliEnvironment& env) override {
    ApplySettings settings;
    const auto wait = ReadSecondsOption("--wait", wait_);
    if (!wait) return ReadCommand::Fail(wait.Error());
    settings.waitSeconds = *wait;
    auto common = shared_.Read(env);
    if (!common) return ReadCommand::Fail(common.Error());
    settings.common = std::move(*common);
    auto plan = ReadPlanFile(planFile_);
    if (!plan) return ReadCommand::Fail(plan.Error() + "; nothing was sent");
    settings.plan = std::move(*plan);
    settings.dryRun = dryRun_;
    settings.json = json_;
    settings.verify = verify_;
    settings.force = force_;
    return ReadCommand::Ok([settings = std::move(settings)](CliEnvironment& run) {
      return RunApplyCommand(settings, run);
    });
  }

 private:
  SharedOptions shared_;
  std::string planFile_, wait_ = "5";
  bool dryRun_ = false, json_ = false, verify_ = false, force_ = false;
};

}  // namespace

std::unique_ptr<CommandDeclaration> ApplyDeclaration() {
  return std::make_unique<ApplyOptions>();
}

}  // namespace pelinor::cli
