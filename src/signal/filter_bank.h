// The seven filter instances of the signal chain. They live for the whole run (a night that
// replaces the chart starts them afresh); the live pipeline and the re-filtering commands step
// the same instances.
#pragma once

#include <array>

#include "signal/fir_filter.h"
#include "signal/fir_tables.h"
#include "signal/recursive_filter.h"

namespace kalven6 {

struct FilterBank {
  FirFilter FiltrVcnlLowPass{kVcnlLowPassTable};  // delayed linearized proximity -> Series5
  // Acceleration X, Y, Z -> Series6, Series7, Series8: one table, three states.
  std::array<FirFilter, 3> FiltrAccLowPass{FirFilter{kAccLowPassTable}, FirFilter{kAccLowPassTable},
                                           FirFilter{kAccLowPassTable}};
  FirFilter FiltrRemLowPass{kRemLowPassTable};               // rectified high-pass -> Series12
  FirFilter FiltrLinS14{kLinS14Table};                       // raw proximity -> Series14
  RecursiveFilter FiltrVcnlHiPass{kVcnlHiPassCoefficients};  // motion-cleaned proximity -> Series10
};

}  // namespace kalven6
