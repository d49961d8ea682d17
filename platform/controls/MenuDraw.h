#pragma once
// Drawing shared by the menu bar and its drop-downs (and the captions of message box buttons):
// the menu font, captions with their mnemonic letter underlined, greyed captions and the small
// marks of drop-down rows.

#include <string>
#include <string_view>

#include "core/Types.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"

namespace ui {

// Menus keep the system's menu font whatever font their form has.
const TFont& MenuFont();
// The size of a caption as drawn (its & marks take no room).
TSize MenuTextExtent(std::string_view caption);

// The letter after a caption's single &, lower case, or 0; the first byte of a longer character.
char CaptionMnemonic(std::string_view caption);

// Draws caption at (x, y) in the canvas's font colour, its mnemonic letter underlined.
void DrawMenuCaption(TCanvas& canvas, int x, int y, std::string_view caption);
// The caption of a disabled item: grey, with a light shadow below and right of it.
void DrawDisabledMenuCaption(TCanvas& canvas, int x, int y, std::string_view caption);

// A check mark centred in box.
void DrawCheckMark(TCanvas& canvas, const TRect& box, TColor color);
// A small triangle pointing right, centred in box: the item opens a submenu.
void DrawSubmenuArrow(TCanvas& canvas, const TRect& box, TColor color);

}  // namespace ui
