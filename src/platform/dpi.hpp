// Display scaling from a DPI value, as Windows reports it.
#pragma once

namespace platform {

// 96 DPI is a factor of 1; a missing or unusable value gives 1.
double dpi_scale_factor(long dpi);

}  // namespace platform
