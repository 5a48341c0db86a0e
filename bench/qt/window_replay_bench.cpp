// A day's capture replayed into the real main window (offscreen, at its full size), from the
// start of the replay until the window has shown its end: what the operator waits for after
// "Открыть запись модуля...". The capture is written to a temporary file first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryFile>

#include "day_capture.h"
#include "shell/qt/main_form.h"
#include "shell/qt/replay_loader.h"

namespace kalven6 {
namespace {

void BM_WindowReplayDay(benchmark::State& st) {
  QTemporaryFile capture;
  capture.open();
  const std::vector<uint8_t> bytes = DayCapture();
  capture.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  capture.flush();
  for (auto _ : st) {
    TForm1 form(LaunchOptions{});
    form.show();
    QEventLoop loop;
    QObject::connect(&form.replay(), &ReplayLoader::finished, &loop, &QEventLoop::quit);
    if (!form.replay().start(capture.fileName())) {
      st.SkipWithError(form.replay().error().toStdString().c_str());
      return;
    }
    loop.exec();
    QApplication::processEvents();  // the whole recording drawn
    st.counters["samples"] = form.station().sampleCount().GlobalDataLen;
  }
}
BENCHMARK(BM_WindowReplayDay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace kalven6
