/*
 * Turns a DPI value into a scale factor; 144 gives 1.5.
 */
#include "platform/dpi.hpp"

namespace platform {

double dpi_scale_factor(long dpi) { return dpi > 0 ? static_cast<double>(dpi) / 96.0 : 1.0; }

}  // namespace platform
