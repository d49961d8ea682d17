#pragma once
// How many device pixels make one of the logical 96-dpi pixels the forms are written in, as the
// desktop asks for it. Decided once, when a program connects to its display.

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The largest scale taken: a larger wish is a mistake, and its surfaces would not fit in memory.
constexpr int kMaxDisplayScale = 8;

// One wish for a scale, from the environment or the desktop's resources.
struct ScaleWish {
  std::optional<int> scale;  // rounded to a whole number from 1 to kMaxDisplayScale
  std::string problem;       // why the wish was not taken, when it was set but unusable
};

// A factor as a variable gives it ("2", "1.5"): rounded to the nearest whole number, at least 1.
ScaleWish ScaleFromFactor(std::string_view variable, std::string_view text);
// The Xft.dpi entry of an X resource database's text, as N = dpi / 96 rounded, at least 1.
ScaleWish ScaleFromResources(std::string_view resources);

// The variables of the environment that set the scale, first wins.
inline constexpr const char* kScaleVariables[] = {"BOARDAID_SCALE", "GDK_SCALE",
                                                  "QT_SCALE_FACTOR"};

// The scale from the environment, then from resources (the root window's RESOURCE_MANAGER
// text, empty when there is none), else 1. An unusable wish is named on the error output and
// the next source asked.
int ChooseDisplayScale(std::string_view resources);

}  // namespace ui
