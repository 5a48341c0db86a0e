/*
 * Turns the scored epochs of a night into CSV text, one line per epoch under a fixed header line.
 * The whole table is built in memory and then handed to the file writer in one call, so a failure
 * there is the only one reported.
 */
#include "chartfile/epoch_csv.h"

#include <string_view>

#include "base/csv_text.h"
#include "base/hex.h"
#include "base/replacing_file.h"
#include "chart/store_epochs.h"

namespace kalven6 {

namespace {}  // namespace

void AppendEpochCsvHeader(std::string& out) {
  out +=
      "start,samples,coverage,movement,rem_mean,rem_max,position,inactive,epoch,moving_bouts,"
      "position_name,period,state\n";
}

// The cells must keep the order of the header line. A cell without a value still gets its comma,
// so a row has thirteen cells whatever is missing.
void AppendEpochCsvRow(std::string& out, const Epoch& epoch,
                       const std::optional<LocalInstant>& start, const NightScore& score,
                       const PositionNames& names) {
  if (start) out += FormatLocalInstant(*start);
  out.push_back(',');
  AppendDecimal(out, uint64_t(epoch.samples));
  out.push_back(',');
  AppendCsvNumber(out, epoch.coverage());
  out.push_back(',');
  if (epoch.movementSamples > 0) AppendCsvNumber(out, epoch.movement());
  out.push_back(',');
  if (epoch.remSamples > 0) AppendCsvNumber(out, epoch.remMean());
  out.push_back(',');
  if (epoch.remSamples > 0) AppendCsvNumber(out, epoch.remMax);
  out.push_back(',');
  AppendCsvText(out, PositionCode(epoch.position()));
  // The literal brings the commas on both sides of its cell, so the epoch number follows directly.
  out += epoch.inactive ? ",1," : ",0,";
  AppendDecimal(out, uint64_t(epoch.index));
  out.push_back(',');
  AppendDecimal(out, uint64_t(epoch.boutStarts));
  out.push_back(',');
  const BodyPosition position = epoch.position();
  // `names` has entries for the six positions only, so Unknown must not index it; its cell stays
  // empty.
  if (position != BodyPosition::Unknown) {
    const std::string& name = names[size_t(position)];
    AppendCsvText(out, name.empty() ? PositionCode(position) : name, /*quoted=*/true);
  }
  out += score.period && score.period->contains(epoch.index) ? ",1," : ",0,";
  // Indexed by the epoch's own number, not by its row, so `score` must come from the same table.
  out += EpochStateCode(score.states[size_t(epoch.index)]);
  out.push_back('\n');
}

ChartFileResult ExportEpochCsv(const SeriesStore& store, const NightEpochs& epochs,
                               const NightScore& score, const std::string& path,
                               const PositionNames& names) {
  std::string text;
  AppendEpochCsvHeader(text);
  for (const Epoch& epoch : epochs.epochs())
    AppendEpochCsvRow(text, epoch, EpochStartTime(store, epoch), score, names);
  ChartFileResult result;
  result.path = path;
  if (const std::optional<CaptionMessage> error = WriteFileReplacing(path, text)) {
    result.message = *error;
    return result;
  }
  result.ok = true;
  result.message = {KALVEN6_CAPTION("Caption", "Сохранён %1: эпох по 30 с: %2"),
                    {path, std::to_string(epochs.epochs().size())}};
  return result;
}

}  // namespace kalven6
