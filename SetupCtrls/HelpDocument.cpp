// The help document and the support text. Colours 1 to 3 of the document are those of the
// yellow, blue and red rings, so that the text names each kind in the colour it is drawn in.

#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"

namespace {

constexpr const char* kCrLf = "\r\n";

constexpr const char* kHeader =
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
    R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;)"
    R"(\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0)";

constexpr const char* kIntroduction =
    "This program will help you configure the option jumpers and settings associated with this "
    R"(product. You should have the product in-hand when first using this program.\par\par)";

constexpr const char* kYellow =
    R"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.)"
    R"(\par\par)";

constexpr const char* kBlue =
    R"({\cf2\fs24\b Blue circles} are informational only. They provide information on )"
    R"(standard and optional features of the product family.\par\par)";

constexpr const char* kRed =
    R"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require )"
    "actually controlling the hardware device. Run this settings program again once the card "
    "is installed. "
    R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, )"
    R"(then perform the {\cf3 calibration circles}.\par\par)";

constexpr const char* kPopups =
    "Mouse over the highlight circles to see configuration or information popups for "
    R"({\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make )"
    "its popup remain on-screen. "
    "You can have all or as many of these popups onscreen at the same time as you desire."
    R"(\par\par)";

constexpr const char* kMultiPortNote =
    R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the )"
    "configuration options for each port are handled identically; "
    "this program only shows the setup once, but you need to perform this setup for each "
    R"(group of options on your device.\par\par)";

std::string CardListSentence(const std::string& name) {
  return "To see a list of " + name + " cards installed, click \"Display " + name +
         R"( Cards Installed" under the File menu.\par\par)";
}

}  // namespace

std::string HelpDocument(const TSetupSupporter& supporter) {
  const std::string& name = supporter.BoardName();
  std::string rtf = std::string(kHeader) + kCrLf + R"({\b )";
  rtf += supporter.CompanyName() + " " + name + (supporter.bSeries() ? " Series" : "");
  rtf += std::string(R"( Settings Program}\par\par\fs24)") + kCrLf;
  for (const char* paragraph : {kIntroduction, kYellow, kBlue, kRed, kPopups}) {
    rtf += std::string(paragraph) + kCrLf;
  }
  if (supporter.MultiPort()) rtf += std::string(kMultiPortNote) + kCrLf;
  if (supporter.OnGetCardString) rtf += CardListSentence(name) + kCrLf;
  return rtf + "}";
}

std::string TechSupportText(const TSetupSupporter& supporter) {
  const std::string& company = supporter.CompanyName();
  return "There are several ways to get technical support. First and fastest is to skim the "
         "relevant sections of the manual. However, some questions require personal "
         "assistance, and " +
         company + " stands ready to provide that help. You can call us " +
         supporter.CallHow() + " for any of your product questions." + kCrLf + kCrLf +
         "In order to provide the best and fastest support possible, we ask that you be at "
         "your computer when you call, and have the " +
         company + " product manual and Resource Disc at hand.";
}
