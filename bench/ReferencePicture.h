#pragma once
// What the start-up yardsticks show, made the least costly way: the photograph decoded with
// libjpeg-turbo alone, and the window's picture composed from it.

#include <vector>

namespace reference {

struct Photograph {
  std::vector<unsigned char> pixels;  // BGRX rows, top first
  unsigned width = 0;
  unsigned height = 0;
};

constexpr unsigned kMenuBarHeight = 20;
constexpr unsigned char kBarGrey = 0xF0;

// Where the photograph goes in a window of width x height: centred below the strip.
struct Placement {
  unsigned left = 0;
  unsigned top = 0;
};
Placement Centred(const Photograph& photo, unsigned width, unsigned height);

// The JPEG file named as the only argument, into data: 0, or the exit status after saying why.
int ReadPhotographArgument(int argc, char** argv, std::vector<unsigned char>& data);

// libjpeg's own error handling ends the process on bad data, which is all a yardstick needs.
Photograph Decode(const std::vector<unsigned char>& data);

// The window's picture: a grey menu-bar strip, then white with the photograph in its middle.
Photograph Compose(const Photograph& photo, unsigned width, unsigned height);

}  // namespace reference
