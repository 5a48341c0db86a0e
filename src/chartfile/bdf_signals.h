// What a BDF+ reader is told of each series, in list order: a label of at most 16 characters that
// keeps the series' meaning, the sensor it comes from ("computed" for what the station derives),
// and the filter its values passed, by kind and order.
#pragma once

#include <array>
#include <string>

#include "base/series_table.h"
#include "signal/fir_tables.h"

namespace kalven6 {

struct BdfSignal {
  const char* label;       // at most 16 characters
  const char* transducer;  // at most 80 characters
  std::string prefilter;   // at most 80 characters; empty for an unfiltered series
};

inline constexpr char kProximitySensor[] = "VCNL4010 proximity";
inline constexpr char kAccelerometer[] = "LIS3DH accelerometer";
inline constexpr char kComputed[] = "computed";

inline std::string FirLowPass(int taps) {
  return "LP FIR " + std::to_string(taps) + " taps";
}

// FiltrVcnlHiPass passes 2 to 8 Hz with four poles.
inline constexpr char kHiPassPrefilter[] = "HP:2Hz IIR order 4";

inline const std::array<BdfSignal, kSeriesCount>& BdfSignals() {
  static const std::array<BdfSignal, kSeriesCount> signals = {{
      {"S16 VCNL raw", kProximitySensor, ""},
      {"S13 VCNL linear", kProximitySensor, "linearized"},
      {"S1 VCNL delayed", kProximitySensor, "linearized, delayed 1 s"},
      {"S2 acc X", kAccelerometer, ""},
      {"S3 acc Y", kAccelerometer, ""},
      {"S4 acc Z", kAccelerometer, ""},
      {"S5 VCNL lowpass", kProximitySensor, FirLowPass(kVcnlLowPassTaps)},
      {"S6 acc X lowpass", kAccelerometer, FirLowPass(kAccLowPassTaps)},
      {"S7 acc Y lowpass", kAccelerometer, FirLowPass(kAccLowPassTaps)},
      {"S8 acc Z lowpass", kAccelerometer, FirLowPass(kAccLowPassTaps)},
      {"S9 VCNL del-mov", kComputed, ""},
      {"S10 VCNL hipass", kComputed, kHiPassPrefilter},
      {"S11 abs(S10)*10", kComputed, ""},
      {"S15 move detect", kComputed, ""},
      {"S12 REM LP*2", kComputed, FirLowPass(kRemLowPassTaps)},
      {"S14 VCNL slow LP", kProximitySensor, FirLowPass(kLinS14Taps)},
  }};
  return signals;
}

}  // namespace kalven6
