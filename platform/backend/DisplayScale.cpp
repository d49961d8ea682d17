#include "backend/DisplayScale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ui {

namespace {

constexpr double kLogicalDpi = 96;

ScaleWish Rounded(std::string_view source, double factor) {
  if (!std::isfinite(factor) || factor <= 0) {
    return {std::nullopt, std::string(source) + " must be a positive number"};
  }
  const double rounded = std::max(1.0, std::round(factor));
  if (rounded > kMaxDisplayScale) {
    return {std::nullopt, std::string(source) + " asks for a scale of " +
                              std::to_string(static_cast<long long>(rounded)) +
                              "; at most " + std::to_string(kMaxDisplayScale) + " is taken"};
  }
  return {static_cast<int>(rounded), {}};
}

// The whole text as a number, or nothing when anything else is in it.
std::optional<double> Number(std::string_view text) {
  const std::string copy(text);
  const char* begin = copy.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

ScaleWish ScaleFromFactor(std::string_view variable, std::string_view text) {
  const std::optional<double> value = Number(text);
  if (!value) {
    return {std::nullopt, std::string(variable) + "='" + std::string(text) +
                              "' is not a number such as 2 or 1.5"};
  }
  return Rounded(variable, *value);
}

// Lines of "name:\tvalue"; the last Xft.dpi line counts, as it does for the resource manager.
ScaleWish ScaleFromResources(std::string_view resources) {
  std::optional<std::string_view> dpi;
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    if (name == "Xft.dpi" || name == "*Xft.dpi" || name == "*.Xft.dpi") {
      dpi = line.substr(colon + 1);
    }
  }
  if (!dpi) return {};
  const std::optional<double> value = Number(*dpi);
  if (!value) {
    return {std::nullopt, "the X resource Xft.dpi '" + std::string(*dpi) + "' is not a number"};
  }
  return Rounded("the X resource Xft.dpi", *value / kLogicalDpi);
}

int ChooseDisplayScale(std::string_view resources) {
  auto taken = [](const ScaleWish& wish) {
    if (!wish.problem.empty()) {
      std::fprintf(stderr, "screen scale: %s; it is left aside\n", wish.problem.c_str());
    }
    return wish.scale;
  };
  for (const char* variable : kScaleVariables) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::optional<int> scale = taken(ScaleFromFactor(variable, value))) return *scale;
  }
  return taken(ScaleFromResources(resources)).value_or(1);
}

}  // namespace ui
