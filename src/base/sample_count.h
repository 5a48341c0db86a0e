// `GlobalDataLen`: the samples appended to the chart series so far, the length of the recording.
// Whoever appends samples moves it (the sample pipeline 2 per frame); the chart reads it, and
// "CLEAR" sets it back to 0.
#pragma once

#include <cstdint>

namespace kalven6 {

struct SampleCount {
  int32_t GlobalDataLen = 0;
};

}  // namespace kalven6
