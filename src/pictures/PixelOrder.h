#pragma once

// The order of a colour pixel's three bytes. A bitmap stores blue, green,
// red, and the JPEG library takes that order as it stands, so a conversion
// need not turn every pixel round; everything else works in red, green, blue.
enum class PixelOrder { Rgb, Bgr };
